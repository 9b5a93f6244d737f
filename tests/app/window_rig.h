#pragma once
// The window tests' one window: TForm1 offscreen over a fresh data folder,
// on a clock the test moves by hand, with a recording MIDI port, and what
// the window says (errors, beeps, questions, requests for attention) caught
// instead of shown. Controls are found as a learner finds them: by their
// accessible names or the text they show.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"
#include "FakeClock.h"
#include "RecordingPort.h"
#include "Unit1.h"

class QWidget;
class TKeyButton;

// The one control under root (root included) of type T whose accessible name,
// or the text it shows (a button's, a label's), is name; an empty name: the
// one control of type T. Throws, naming what was looked for, when there is
// none or more than one: a test never goes on with the wrong control.
QObject* FindControl(QWidget* root, const QString& name, const QMetaObject& type);
template <class T>
T* Find(QWidget* root, const QString& name = {}) {
    return static_cast<T*>(FindControl(root, name, T::staticMetaObject));
}

// A text of the window in the language it shows (the Japanese until a
// translator is installed).
inline QString Tr(const char* context, const char* source) { return QCoreApplication::translate(context, source); }

// How the window starts.
enum class TStartUp {
    Finished,    // shown, the rest of the start-up at once (as right after the first paint)
    FirstPaint,  // shown, the rest left to the event loop (the first paint and what follows it)
    Minimized,   // shown minimized as at login and never painted; the rest left to the window
};

struct TWindowStart {
    QStringList Arguments;  // the command line after the program's path
    QString Profile;        // --profile
    TStartUp How = TStartUp::Finished;
    QString Tab;               // the tab clicked once started, by its caption; empty: the first
    TEnvironment Environment;  // the desktop's language; none: the test's environment
};

class TWindowRig {
public:
    // config.ini of the data folder holds the test port as the output and the
    // run's feedback off (the run as it always was), then these values.
    explicit TWindowRig(const std::vector<std::pair<QString, QVariant>>& config = {});
    virtual ~TWindowRig();
    TWindowRig(const TWindowRig&) = delete;
    TWindowRig& operator=(const TWindowRig&) = delete;

    // A value of the data folder's config.ini ("a/feedback"); an invalid value removes the key.
    void Config(const QString& key, const QVariant& value);
    QString File(const QString& name) const { return dir.filePath(name); }

    TForm1& Start(TWindowStart how = {});

    // Runs the event loop's queued work and the clock's timers, in the order
    // they run out, until cond holds or ms of the clock's time have passed;
    // cond's last value. The wall clock is never waited on.
    bool Until(const std::function<bool()>& cond, int64_t ms);
    // The words the port was sent since from, once at least n have come (the
    // MIDI worker sends them on its own thread).
    std::vector<uint32_t> Sent(size_t from, size_t n);

    // A tab clicked by its caption.
    void ShowTab(const QString& caption);
    // A button under root clicked by its name or text; a button clicked.
    void Click(QWidget* root, const QString& name);
    void Click(QAbstractButton* button);
    // The test page: its answer keys, a line of its menu list clicked, its
    // question line (what the run says: the count, the lead-in, the right answer).
    QList<TKeyButton*> Keys() const;
    void SelectMenu(int row);
    QString Status() const;

    QTemporaryDir dir;
    std::shared_ptr<TFakeClock> clock = std::make_shared<TFakeClock>();
    uint32_t seed = 12345;
    std::vector<std::string> portNames = {"テスト用ポート"};
    TRecordingPortService* port = nullptr;  // the open window's
    QStringList errors;                     // the error boxes the window showed
    bool errorsFail = false;                // every error box fails the test
    int beeps = 0;
    QStringList questions;  // what the window asked
    bool answerYes = true;  // and what it is told
    int alerts = 0;         // requests for the user's attention
    // holdLoad: records.dat's load waits for loadGate (at most 10 s, so that a
    // failed check cannot hang the window's destruction).
    bool holdLoad = false;
    QSemaphore loadGate;
    std::unique_ptr<TForm1> form;

private:
    std::unique_ptr<QObject> FNoPaint;
};

// Moves the rig's clock until actual equals expected (at most ms of its
// time), then compares them. The rig is `f`.
#define CLOCK_COMPARE(actual, expected, ms)                    \
    do {                                                       \
        f.Until([&] { return (actual) == (expected); }, (ms)); \
        QCOMPARE(actual, expected);                            \
    } while (0)
