/*
 * Builds a TForm1 on a temporary folder and works it through mouse events, as a user would. A test
 * sets the rig's fields, calls Start, clicks, moves time on with Until, and then reads the lists
 * and counters that the window's callbacks fill. Sent, ShowTab and the test page methods use the
 * port or form that Start sets, so they come after it.
 */
#include "window_rig.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSettings>
#include <QTabBar>
#include <QtTest>
#include <stdexcept>

#include "KeyButton.h"
#include "PageControl.h"
#include "TestPage.h"

namespace {

// Keeps every paint from the widget it watches: a window manager leaves a
// minimized window unexposed.
class TNoPaint : public QObject {
public:
    // Returning true ends the event's delivery, so a paint never reaches the widget; other events
    // pass on.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Paint; }
};

QString ShownText(const QObject* o) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(o)) return l->text();
    return {};
}

}  // namespace

// findChildren leaves root out, hence the prepend. type.cast accepts subclasses too, so a search
// for QAbstractButton also finds a check box, and the static_cast in Find relies on this check.
// Two buttons showing "OK" in a plain QWidget give the error: 2 of QAbstractButton "OK" in
// QWidget.
QObject* FindControl(QWidget* root, const QString& name, const QMetaObject& type) {
    const QString what = QString("%1 \"%2\"").arg(type.className(), name);
    if (!root) throw std::runtime_error(qPrintable("no window to find " + what + " in"));
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    QList<QObject*> found;
    for (QWidget* w : all)
        if (type.cast(w) && (name.isEmpty() || w->accessibleName() == name || ShownText(w) == name)) found << w;
    if (found.size() != 1)
        throw std::runtime_error(
            qPrintable(QString("%1 of %2 in %3").arg(found.size()).arg(what, root->metaObject()->className())));
    return found[0];
}

TWindowRig::TWindowRig(const std::vector<std::pair<QString, QVariant>>& config) {
    // The defaults go in first, so an entry of config with the same key replaces them, or removes
    // them if its value is invalid.
    Config("a/dev", "テスト用ポート");
    Config("a/feedback", false);
    for (const auto& [key, value] : config) Config(key, value);
}

// The window goes first, while the paint filter and the fields its callbacks write to still exist.
// Left to member order, FNoPaint, declared after form, would go before it.
TWindowRig::~TWindowRig() { form.reset(); }

void TWindowRig::Config(const QString& key, const QVariant& value) {
    QSettings ini(dir.filePath("config.ini"), QSettings::IniFormat);
    if (value.isValid())
        ini.setValue(key, value);
    else
        ini.remove(key);
}

TForm1& TWindowRig::Start(TWindowStart how) {
    auto ports = std::make_unique<TRecordingPortService>(portNames);
    // The pointer is taken before the move below empties ports; from then on the rig only borrows
    // the service.
    port = ports.get();
    TForm1Options o;
    o.DataDir = dir.path();
    o.Ports = std::move(ports);
    o.Arguments = how.Arguments;
    o.Profile = how.Profile;
    o.Seed = seed;
    o.Clock = clock;
    o.ShowError = [this](const QString& t) {
        errors << t;
        if (errorsFail) QTest::qFail(qPrintable("the window said: " + t), __FILE__, __LINE__);
    };
    o.Beep = [this] { ++beeps; };
    // answerYes is read at each question, so a test can change it while the window runs; holdLoad
    // below counts only at the time of Start.
    o.Confirm = [this](const QString& q) {
        questions << q;
        return answerYes;
    };
    o.Alert = [this] { ++alerts; };
    o.Environment = how.Environment;
    if (holdLoad) o.BeforeRecordsLoad = [this] { loadGate.tryAcquire(1, 10000); };
    form = std::make_unique<TForm1>(std::move(o));
    switch (how.How) {
        case TStartUp::Finished:
            form->show();
            form->FinishStartUp();
            break;
        case TStartUp::FirstPaint: form->show(); break;
        case TStartUp::Minimized:
            FNoPaint = std::make_unique<TNoPaint>();
            // The filter has to be in place before the window is shown, or a first paint could
            // slip through.
            form->installEventFilter(FNoPaint.get());
            form->showMinimized();
            break;
    }
    if (!how.Tab.isEmpty()) ShowTab(how.Tab);
    return *form;
}

// Each of the ten rounds lets events posted by the previous one run, and cond is asked after each,
// so it is called many times, even with ms 0. Timers get only the time left: with ms 500 from
// 1000, a clock now at 1200 leaves 300.
bool TWindowRig::Until(const std::function<bool()>& cond, int64_t ms) {
    const int64_t end = clock->NowMs() + ms;
    for (;;) {
        // What the event loop has queued (posted events, zero-time timers) runs
        // before time moves on.
        for (int round = 0; round < 10; ++round) {
            QCoreApplication::processEvents();
            if (cond()) return true;
        }
        if (!clock->RunNextTimer(end - clock->NowMs())) return cond();
    }
}

std::vector<uint32_t> TWindowRig::Sent(size_t from, size_t n) {
    port->WaitForCount(from + n, std::chrono::seconds(5));
    auto all = port->Messages();
    // The wait can end with too few messages, so the start is capped: from 4 with 3 messages gives
    // an empty list. More than n words may come back.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

void TWindowRig::ShowTab(const QString& caption) {
    QTabBar* bar = form->PageControl1->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == caption) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return;
        }
    throw std::runtime_error(qPrintable("no tab \"" + caption + "\""));
}

void TWindowRig::Click(QWidget* root, const QString& name) { Click(Find<QAbstractButton>(root, name)); }

void TWindowRig::Click(QAbstractButton* button) {
    // A check box or a radio button takes clicks on its box and its text, not
    // on the rest of its width: it is clicked on its box.
    QPoint at = button->rect().center();
    const bool radio = qobject_cast<QRadioButton*>(button), box = qobject_cast<QCheckBox*>(button);
    if (radio || box) {
        // initFrom passes on the button's rectangle and layout direction, which decide where the
        // style puts the indicator.
        QStyleOptionButton option;
        option.initFrom(button);
        at = button->style()
                 ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option,
                                  button)
                 .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

QList<TKeyButton*> TWindowRig::Keys() const { return form->TestPage->Keys(); }

void TWindowRig::SelectMenu(int row) {
    auto* list = Find<QListWidget>(form->TestPage, Tr("TTestPage", "メニュー"));
    // Mouse events of a list go to its viewport, and visualItemRect is in the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QString TWindowRig::Status() const { return Find<QLabel>(form->TestPage, Tr("TTestPage", "いまの問題"))->text(); }
