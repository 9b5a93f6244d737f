#pragma once
// The settings page: the MIDI output port, the instrument and the guide.
#include <QList>
#include <QWidget>

#include "PageContext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit TSettingsPage(TPageContext& context);

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button6 = nullptr;
    QPlainTextEdit* Memo7 = nullptr;
    QLabel* PortStatus = nullptr;  // why the port could not be opened
    // Switches of the teaching features, kept in config.ini.
    QCheckBox* FeedbackCheck = nullptr;  // right/wrong after each answer
    QCheckBox* KeyboardCheck = nullptr;  // answering with the keys of the top row
    QCheckBox* SummaryCheck = nullptr;   // the score at the end of a run
    QCheckBox* ColoursCheck = nullptr;   // the chord method's colours on the answer keys
    QList<QCheckBox*> Switches() const { return {FeedbackCheck, KeyboardCheck, SummaryCheck, ColoursCheck}; }

    // Selects the port named in config.ini, if it is listed.
    void SelectRemembered(const QString& configPath);
    // The selected port's name; null when none is selected.
    QString SelectedPortName() const;

    void Button1Click(QObject* Sender);
    void Button6Click(QObject* Sender);

private:
    TPageContext& FContext;
};
