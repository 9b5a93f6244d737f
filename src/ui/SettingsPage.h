#pragma once
// The settings page: the MIDI output port, the instrument and the guide.
#include <QList>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <QWidget>

#include "PageContext.h"
#include "Settings.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

class TSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit TSettingsPage(TPageContext& context);

    QScrollArea* Scroll = nullptr;  // the whole page, where the window is too short for it
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button6 = nullptr;
    QPlainTextEdit* Memo7 = nullptr;
    QLabel* PortStatus = nullptr;      // why the port could not be opened
    QLabel* InstrumentName = nullptr;  // the General MIDI name of Edit1's number
    // The reference pitch (a/pitch): the number, and the usual ones at a click.
    QSpinBox* PitchEdit = nullptr;
    QList<QPushButton*> PitchButtons;  // 440, 442, 443
    // The built-in synthesizer's soundfont (a/soundfont): automatic, the
    // installed ones by name, or one chosen from a file.
    QComboBox* SoundFontBox = nullptr;
    QLabel* SoundFontStatus = nullptr;  // what the synthesizer plays instead of the chosen file
    // Switches of the teaching features, kept in config.ini.
    QCheckBox* FeedbackCheck = nullptr;    // right/wrong after each answer
    QCheckBox* KeyboardCheck = nullptr;    // answering with the keys of the top row
    QCheckBox* SummaryCheck = nullptr;     // the score at the end of a run
    QCheckBox* ColoursCheck = nullptr;     // the chord method's colours on the answer keys
    QCheckBox* WeightedCheck = nullptr;    // practice weighted toward confusions
    QCheckBox* ChildCheck = nullptr;       // this learner starts on the child's screen
    QCheckBox* ChildNamesCheck = nullptr;  // the child's flags show their names
    QList<QCheckBox*> Switches() const {
        return {FeedbackCheck, KeyboardCheck, SummaryCheck, ColoursCheck, WeightedCheck, ChildCheck, ChildNamesCheck};
    }
    // The chord-method course: when the next chord may come, and today's goal.
    QSpinBox* GatePercentEdit = nullptr;  // accuracy over each chord's last 100 answers
    QSpinBox* GateDaysEdit = nullptr;     // days on a step at least
    QSpinBox* DailyGoalEdit = nullptr;    // runs a day; 0 hides the count
    QList<QSpinBox*> CourseFields() const { return {GatePercentEdit, GateDaysEdit, DailyGoalEdit}; }
    // The day's practice: the learner's session times and the start at login.
    QLineEdit* ReminderEdit = nullptr;    // "08:00, 12:00"; kept when editing ends
    QLabel* ReminderStatus = nullptr;     // why an entry was not kept
    QCheckBox* AutostartCheck = nullptr;  // the desktop's autostart entry, not config.ini
    QComboBox* LanguageBox = nullptr;     // a/language: auto, ja, en
    QLabel* LanguageNote = nullptr;       // a change shows from the next start
    // Shows whether the autostart entry is there (it may change outside the program).
    void ShowAutostart();
    // The learners who share this computer's data folder (学習者).
    QListWidget* LearnerList = nullptr;
    QPushButton* SwitchLearnerButton = nullptr;
    QPushButton* AddLearnerButton = nullptr;
    QPushButton* RenameLearnerButton = nullptr;
    QPushButton* RemoveLearnerButton = nullptr;
    QLabel* LearnerStatus = nullptr;
    // Fills the learner list; the current learner is marked and selected.
    void ShowLearners(const std::vector<std::string>& names, const std::string& current, bool editable);
    // What the first paint did not wait for: the guide and the learner list.
    void Fill();

    // The learners of the data folder. Each returns false after saying why
    // (a refused name, a run in progress, a file that could not be moved).
    bool AddLearner(const QString& name);
    bool RenameLearner(const QString& name, const QString& newName);
    // Moves the learner's files aside (never deletes them); asks first.
    bool RemoveLearner(const QString& name);
    // Saves everything, then works on that learner's files.
    bool SwitchLearner(const QString& name);
    // Asks for a learner's name (title, prompt); none: an input box. Empty: cancelled.
    std::function<QString(const QString&, const QString&)> NameAsker;
    // The selected learner's name; null when none.
    QString SelectedLearner() const;

    // Lists the output ports (asking the system for them takes a while).
    void ShowPorts();
    // Selects the remembered port, if it is listed.
    void SelectRemembered();
    // The selected port's name; null when none is selected.
    QString SelectedPortName() const;
    // The guide's text: shaping its many glyphs is the first page's largest
    // cost, so it comes right after the first paint.
    void FillGuide();
    QString PortNameAt(int row) const;  // the port's own name, as kept in config.ini

    void Button1Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    // The instrument number in Edit1, when it is one (0..127).
    std::optional<int> Program() const;
    // Shows a learner setting's value in its control.
    void ShowSetting(TSettingKey key);

signals:
    // The port was applied (opened or not).
    void PortChange();
    // Another learner's files are open now (by the list's 切り替え).
    void LearnerSwitched();

private:
    // Each switch and number field with the setting it shows and sets.
    void BindSettings();
    QList<QPair<QWidget*, TSettingKey>> Bindings() const;
    // A number field of the course settings, with its unit and spoken name.
    QSpinBox* NumberBox(TSettingKey key, const QString& unit, const QString& name);
    void ReminderEditFinished();
    // The soundfont's list: automatic, the installed, the kept choice, a file.
    void FillSoundFonts();
    void SoundFontChosen(int index);
    // The device as the computer's settings say: reference pitch and soundfont.
    void ApplySoundSettings();
    // Opens the built-in synthesizer again where it is the open port.
    void ReopenSynth();
    void ShowOpenNotice();
    void AutostartToggled(bool on);
    void ShowLearners();
    QString AskName(const QString& title, const QString& text);
    void SwitchClick();
    void AddClick();
    void RenameClick();
    void RemoveClick();
    // Says why a change of learners did not happen; true when it did.
    bool ShowChange(const TLearnerChange& change);
    TPageContext& FContext;
    TSubscriptions FListening;
    bool FFilled = false;             // Fill done
    bool FOutputProblemShown = false;  // the port's line says a later failure
};
