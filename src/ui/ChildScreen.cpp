// The child's screen: flags, the start flag, praise and the parent's way out.
#include "ChildScreen.h"

#include <numbers>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

#include "AnswerKeys.h"
#include "Controls.h"
#include "DataStores.h"
#include "RunSession.h"
#include "RunStart.h"
#include "RunSummary.h"
#include "TodayCount.h"
#include "UiText.h"
#include "ChordPlayer.h"
#include "OutputCheck.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Frames of the praise, the pulse and the ring.
constexpr int kFrameMs = 40;
constexpr int kLeaveSide = 44;
constexpr int kReplayWidth = 120;
constexpr int kButtonRowHeight = 64;
constexpr int kNameHeight = 28;
const QColor kScreenColour(246, 242, 232);

// Ten corners, 36 degrees apart, lie in turn on the outer radius and at 0.45 of it. The first
// angle is -90 degrees, which points up because y grows downwards.
QPolygonF StarShape(QPointF centre, double outer) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : outer * 0.45;
        const double a = -kPi / 2 + i * kPi / 5;
        star << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return star;
}

// Qt can make mouse events out of touches; the device they carry tells them from those of a real
// mouse.
bool FromTouch(const QMouseEvent* e) {
    return e->device() && e->device()->type() == QInputDevice::DeviceType::TouchScreen;
}

// The start flag and the replay button: a sign, no text.
class TSignButton : public QPushButton {
public:
    enum class TSign { Start, Replay };
    TSignButton(TSign sign, QWidget* parent) : QPushButton(parent), FSign(sign) {
        // Without focus the button leaves the keys to the screen; a focused button would take the
        // space bar as a click on itself.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the outline, half of whose width falls outside the rectangle.
        const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
        const QColor fill = !isEnabled()            ? QColor(190, 190, 190)
                            : FSign == TSign::Start ? QColor(40, 160, 80)
                                                    : QColor(60, 110, 190);
        p.setPen(QPen(isDown() ? fill.darker(170) : fill.darker(140), 4));
        p.setBrush(isDown() ? fill.darker(115) : fill);
        const double side = std::min(r.width(), r.height());
        p.drawRoundedRect(r, side * 0.18, side * 0.18);
        const QPointF c = r.center();
        p.setBrush(Qt::white);
        if (FSign == TSign::Start) {
            const double s = side * 0.28;
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF{c + QPointF(-s * 0.7, -s), c + QPointF(-s * 0.7, s), c + QPointF(s * 1.05, 0)});
            return;
        }
        // A round arrow: the chord once more. Its head sits where the arc
        // starts and points the way round.
        const double s = side * 0.28;
        const QRectF ring(c.x() - s, c.y() - s, 2 * s, 2 * s);
        p.setPen(QPen(Qt::white, std::max(3.0, side * 0.09), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        constexpr int kStartDegrees = 70;
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock. The arc runs
        // from 70 to 350 degrees, which leaves a gap of 80 degrees for the head.
        p.drawArc(ring, kStartDegrees * 16, 280 * 16);
        const double a = kStartDegrees * kPi / 180;
        // The sine is negated because angles count upwards while y grows downwards.
        const QPointF at = c + QPointF(s * std::cos(a), -s * std::sin(a));
        const QPointF along(std::sin(a), std::cos(a));    // clockwise
        const QPointF across(std::cos(a), -std::sin(a));  // outward
        const double h = side * 0.2;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{at + along * h * 0.7, at + across * h * 0.6 - along * h * 0.4,
                                at - across * h * 0.6 - along * h * 0.4});
    }

private:
    TSign FSign;
};

// The way out: small, with a ring that fills while it is held.
class TLeaveButton : public QPushButton {
public:
    explicit TLeaveButton(QWidget* parent) : QPushButton(parent) { setFocusPolicy(Qt::NoFocus); }
    // Progress runs from 0 to 1 and is only drawn while the ring is shown.
    void SetRing(bool shown, double progress) {
        FShown = shown;
        FProgress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setPen(QPen(QColor(150, 150, 150), 2));
        p.setBrush(QColor(225, 222, 214));
        p.drawEllipse(r);
        // An arrow back, to the grown-ups' pages.
        const QPointF c = r.center();
        const double a = r.width() * 0.22;
        p.setPen(QPen(QColor(110, 110, 110), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(c + QPointF(a, 0), c - QPointF(a, 0));
        p.drawPolyline(QPolygonF{c + QPointF(-a * 0.2, -a * 0.8), c - QPointF(a, 0), c + QPointF(-a * 0.2, a * 0.8)});
        if (!FShown) return;
        p.setPen(QPen(QColor(30, 90, 200), 5, Qt::SolidLine, Qt::FlatCap));
        // Starts at twelve o'clock, and the negative span makes it run clockwise: a progress of
        // 0.25 gives -1440 sixteenths, a quarter turn.
        p.drawArc(r.adjusted(1, 1, -1, -1), 90 * 16, -static_cast<int>(std::lround(360 * 16 * FProgress)));
    }

private:
    bool FShown = false;
    double FProgress = 0;
};

// One dot per question; the answered ones filled.
class TDotsRow : public QWidget {
public:
    using QWidget::QWidget;
    void Set(int32_t answered, int32_t total) {
        FAnswered = answered;
        FTotal = total;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Also keeps the division by FTotal below from dividing by zero.
        if (FTotal <= 0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Dots stand 22 pixels apart at most and move closer when the row is narrow: 30 questions
        // in 300 pixels give a step of 10 and dots 6 wide. Below a step of 5 the dots stay 3 wide.
        const double step = std::min(22.0, static_cast<double>(width()) / FTotal);
        const double d = std::max(3.0, step * 0.6);
        const double left = (width() - step * FTotal) / 2;
        for (int32_t i = 0; i < FTotal; ++i) {
            const QPointF c(left + step * (i + 0.5), height() / 2.0);
            p.setPen(QPen(QColor(120, 120, 120), 1.5));
            p.setBrush(i < FAnswered ? QColor(60, 110, 190) : Qt::transparent);
            p.drawEllipse(c, d / 2, d / 2);
        }
    }

private:
    int32_t FAnswered = 0, FTotal = 0;
};

}  // namespace

// A mouse click is turned into Chosen here and a touch in event(), so a listener needs only the
// one signal.
TFlagButton::TFlagButton(int32_t answer, QWidget* parent) : QPushButton(parent), Answer(answer) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, &TFlagButton::Chosen);
}

void TFlagButton::SetLook(const QColor& background, const QColor& border, bool showName) {
    FBackground = background;
    FBorder = border;
    FShowName = showName;
    update();
}

// The phase runs from 0 to 1 over the life of the mark; TChildScreen::Animate supplies it, and
// paintEvent derives every size and opacity from it.
void TFlagButton::SetMark(TMark mark, double phase) {
    FMark = mark;
    FPhase = phase;
    update();
}

// A finger chooses on contact, a mouse only on release through clicked. The touch events must be
// accepted and kept from QPushButton, or the same touch could come back as a mouse click and
// answer twice.
bool TFlagButton::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
            // At once, on contact; taken here, the touch makes no mouse click.
            e->accept();
            emit Chosen();
            return true;
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: e->accept(); return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click made from a touch that was answered already.
            if (FromTouch(static_cast<QMouseEvent*>(e))) {
                e->accept();
                return true;
            }
            break;
        default: break;
    }
    return QPushButton::event(e);
}

// The press made from a touch was swallowed in event(), so its release must not reach QPushButton
// either, where it could count as a click. Lifting the button by hand keeps it from being drawn as
// pressed.
void TFlagButton::mouseReleaseEvent(QMouseEvent* e) {
    if (FromTouch(e)) {
        setDown(false);
        e->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(e);
}

void TFlagButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF flag = QRectF(rect()).adjusted(6, 6, -6, -6);
    // The name gets a strip of its own below the flag, so the two never overlap.
    if (FShowName) flag.setBottom(flag.bottom() - kNameHeight);
    const double side = std::min(flag.width(), flag.height());
    auto scaled = [](const QRectF& r, double k) {
        const QPointF c = r.center();
        return QRectF(c.x() - r.width() * k / 2, c.y() - r.height() * k / 2, r.width() * k, r.height() * k);
    };
    // The mark changes the flag's rectangle before it is drawn. For praise it shrinks to 0.92 of
    // its size at phase 0.5 and is back to full size at the end.
    if (FMark == TMark::Praise) {
        // A quick pop, inside the flag's own room.
        flag = scaled(flag, 1 - 0.08 * std::sin(FPhase * kPi));
    } else if (FMark == TMark::Pulse) {
        // Breathes three times inside a ring while the chord sounds again.
        const double glow = 0.5 - 0.5 * std::cos(FPhase * 6 * kPi);
        // The glow reaches 1 at phases 1/6, 1/2 and 5/6, where the flag is smallest, at 0.96, and
        // the ring is opaque. The inset of 5 makes room for the ring drawn around the flag.
        flag = scaled(flag.adjusted(5, 5, -5, -5), 1 - 0.04 * glow);
        p.setPen(QPen(QColor(30, 90, 200, static_cast<int>(110 + 145 * glow)), 7));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(flag.adjusted(-6, -6, 6, 6), side * 0.1, side * 0.1);
    }
    p.setPen(QPen(isDown() ? FBorder.darker(140) : FBorder, 3));
    p.setBrush(isDown() ? FBackground.darker(115) : FBackground);
    p.drawRoundedRect(flag, side * 0.08, side * 0.08);
    if (FShowName) {
        p.setPen(QColor(40, 40, 40));
        p.setFont(UiFont(18));
        // Shows the accessible name, so MakeFlags sets the text just once for both uses.
        p.drawText(QRectF(0, rect().bottom() - kNameHeight - 2, width(), kNameHeight), Qt::AlignCenter,
                   accessibleName());
    }
    // Drawn last, to lie over the flag and its name. The star grows from 0.3 to 1.2 of its size by
    // phase 0.4, then settles back to 1.
    if (FMark == TMark::Praise) {
        // A star that springs up over the flag and fades.
        const double grow = FPhase < 0.4 ? 0.3 + FPhase / 0.4 * 0.9 : 1.2 - (FPhase - 0.4) / 0.6 * 0.2;
        // Opaque up to phase 0.75, then fading evenly: half gone at 0.875 and fully gone at 1, so
        // removing the mark makes no jump.
        const double fade = FPhase < 0.75 ? 1.0 : std::max(0.0, 1 - (FPhase - 0.75) / 0.25);
        p.setOpacity(fade);
        // White with a dark edge: it shows on every flag colour, yellow too.
        p.setPen(QPen(QColor(120, 80, 0), std::max(3.0, side * 0.025), Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(StarShape(flag.center(), side * 0.36 * grow));
    }
}

TChildScreen::TChildScreen(TPageContext& context) : FContext(context) {
    setAutoFillBackground(true);
    QPalette screen = palette();
    screen.setColor(QPalette::Window, kScreenColour);
    setPalette(screen);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);

    StartButton = new TSignButton(TSignButton::TSign::Start, this);
    StartButton->setAccessibleName(tr("スタート"));
    ReplayButton = new TSignButton(TSignButton::TSign::Replay, this);
    ReplayButton->setAccessibleName(tr("もう一度"));
    LeaveButton = new TLeaveButton(this);
    LeaveButton->setAccessibleName(tr("おとなへ戻る"));
    Dots = new TDotsRow(this);
    Dots->setAccessibleName(tr("進み具合"));
    StarsLabel = new QLabel(this);
    StarsLabel->setAccessibleName(tr("今日の星"));
    StarsLabel->setAlignment(Qt::AlignCenter);
    StarsLabel->setStyleSheet("color: #e0a000;");
    ScoreLabel = new QLabel(this);
    ScoreLabel->setAccessibleName(tr("点数"));
    ScoreLabel->setAlignment(Qt::AlignCenter);
    ScoreLabel->setFont(UiFont(14));
    ScoreLabel->setStyleSheet("color: #707070;");

    FRunTimer = FContext.Clock->MakeTimer([this] { FContext.Guarded([this] { TimerTick(); }); });
    FAnimTimer = FContext.Clock->MakeTimer([this] { Animate(); });
    FHoldTimer = FContext.Clock->MakeTimer([this] { FContext.Guarded([this] { HoldTick(); }); });
    connect(StartButton, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { StartClick(); }); });
    connect(ReplayButton, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { ReplayClick(); }); });
    connect(LeaveButton, &QPushButton::pressed, this, [this] { HoldPress(); });
    connect(LeaveButton, &QPushButton::released, this, [this] { HoldRelease(); });
    // Installed on the application, since a key goes to whichever widget has the focus and not
    // necessarily to this one; eventFilter picks out those that matter here.
    qApp->installEventFilter(this);
    FListening += FContext.Learner->OnSettingChange.Subscribe([this](TSettingKey key) { SettingChange(key); });
    ShowIdle();
}

TChildScreen::~TChildScreen() = default;

// The flags are looked up among the direct children each time, so there is no second list to keep
// in step when MakeFlags replaces them.
QList<TFlagButton*> TChildScreen::Flags() const { return findChildren<TFlagButton*>(Qt::FindDirectChildrenOnly); }

// The index can outlive its menu when the store shrinks, so it is checked on each call. Callers
// fetch the pointer anew instead of keeping it, and must expect null.
const TTrainingMenu* TChildScreen::Menu() const {
    const TMenuManager& menus = FContext.Stores().Menus();
    return FMenuIndex >= 0 && FMenuIndex < menus.Count() ? &menus.Menus(FMenuIndex) : nullptr;
}

// Refused during a run, whose answers belong to the flags now on the screen.
void TChildScreen::ShowMenu(int32_t menuIndex) {
    if (FRunning) return;
    FMenuIndex = menuIndex;
    MakeFlags();
    StarsLabel->hide();
    ScoreLabel->hide();
    ShowIdle();
}

void TChildScreen::MakeFlags() {
    const QList<TFlagButton*> old = Flags();
    // Deleted at once and not later, because Flags() searches the children and would otherwise
    // still find the old flags when PaintFlags and PlaceAll run below.
    for (auto it = old.rbegin(); it != old.rend(); ++it) delete *it;
    FMarked = -1;
    FMark = TFlagButton::TMark::None;
    const TTrainingMenu* menu = Menu();
    if (!menu) return;
    const std::vector<TAnswerLook> looks = AnswerLooks(FContext, *menu);
    for (int32_t a = 0; a < static_cast<int32_t>(looks.size()); ++a) {
        auto* flag = new TFlagButton(a, this);
        flag->setAccessibleName(looks[a].Name);
        flag->setAccessibleDescription(looks[a].ColourName);
        // The flags exist before a run but stay hidden until StartClick shows them.
        flag->setVisible(FRunning);
        connect(flag, &TFlagButton::Chosen, this, [this, a] { FContext.Guarded([this, a] { Choose(a); }); });
    }
    PaintFlags();
    PlaceAll();
}

// Recolours the flags in place, so it can run in the middle of a run without disturbing marks or
// answers. The menu may have changed since the flags were made, hence the check of each index
// against the looks.
void TChildScreen::PaintFlags() {
    const TTrainingMenu* menu = Menu();
    if (!menu) return;
    const std::vector<TAnswerLook> looks = AnswerLooks(FContext, *menu);
    const bool names = FContext.Settings().Bool(TSettingKey::ChildNames);
    for (TFlagButton* flag : Flags()) {
        const size_t a = static_cast<size_t>(flag->Answer);
        if (a < looks.size()) flag->SetLook(looks[a].Background, looks[a].Background.darker(160), names);
    }
}

void TChildScreen::SettingChange(TSettingKey key) {
    if (key == TSettingKey::ChildNames || key == TSettingKey::Colours) PaintFlags();
}

// Lays out everything, hidden widgets included, so most of them can be shown later without moving.
// The top row holds the way out, the dots and the replay button; the area below serves the flags
// during a run and the stars and start flag outside it. Widths and heights are held at 0 or more
// for a very small window.
void TChildScreen::PlaceAll() {
    const int w = width(), h = height();
    LeaveButton->setGeometry(kMargin, kMargin + (kButtonRowHeight - kLeaveSide) / 2, kLeaveSide, kLeaveSide);
    ReplayButton->setGeometry(w - kMargin - kReplayWidth, kMargin, kReplayWidth, kButtonRowHeight);
    const int dotsLeft = kMargin + kLeaveSide + kMargin;
    Dots->setGeometry(dotsLeft, kMargin, std::max(0, w - dotsLeft - kReplayWidth - 2 * kMargin), kButtonRowHeight);
    const QRect area(kMargin, kTopRow + kMargin, std::max(0, w - 2 * kMargin), std::max(0, h - kTopRow - 2 * kMargin));

    const QList<TFlagButton*> flags = Flags();
    const int32_t n = static_cast<int32_t>(flags.size());
    const TFlagGrid grid = FlagGrid(n, area.width(), area.height(), kFlagGap);
    for (TFlagButton* flag : flags) {
        const TFlagRect r = FlagRect(grid, flag->Answer, n);
        flag->setGeometry(area.x() + r.X, area.y() + r.Y, r.Width, r.Height);
    }

    // Outside a run: the stars of today over the start flag.
    int top = area.y();
    int height = area.height();
    // Asks whether the label would show once the screen does; plain isVisible() would be false
    // while the screen itself is still hidden.
    if (StarsLabel->isVisibleTo(this)) {
        const int starsHeight = std::min(area.height() / 4, 110);
        const int count = std::max<int>(1, StarsLabel->text().size());
        // The font is limited by the height of the row and by the width each star may take. With
        // an area of 600 by 400 and 10 stars the row is 100 high, the limits are 80 and 54, and 54
        // is used. The count is at least 1, so an empty text does not divide by zero.
        QFont font = UiFont(std::max(16, std::min(starsHeight * 4 / 5, area.width() * 9 / (10 * count))));
        StarsLabel->setFont(font);
        StarsLabel->setGeometry(area.x(), top, area.width(), starsHeight);
        ScoreLabel->setGeometry(area.x(), top + starsHeight, area.width(), 28);
        top += starsHeight + 28 + kMargin;
        height -= starsHeight + 28 + kMargin;
    }
    // Takes three fifths of the smaller side of the room that is left, but no less than the least
    // flag side, and is then centred in that room.
    const int side = std::max(kMinFlagSide, std::min(height, area.width()) * 3 / 5);
    StartButton->setGeometry(area.x() + (area.width() - side) / 2, top + (height - side) / 2, side, side);
}

void TChildScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    PlaceAll();
}

void TChildScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The keys are this screen's, not a button's left behind.
    setFocus();
}

// Leaves the stars and the score as they are: ShowMenu hides them and ShowEnd shows them before
// calling this. PlaceAll comes last, as the place of the start flag depends on them.
void TChildScreen::ShowIdle() {
    for (TFlagButton* flag : Flags()) flag->hide();
    StartButton->show();
    ReplayButton->hide();
    Dots->hide();
    PlaceAll();
}

void TChildScreen::StartClick() {
    TRunSession& session = *FContext.Session;
    // The session belongs to the shared context, so a run may be going on that this screen did not
    // start.
    if (session.Running()) return;
    // Feedback is what this screen is made of; the learner's own choice
    // comes back after the run.
    FSavedFeedback = session.Feedback();
    // Switched on before the run starts. If the start fails it is put back right here, because
    // EndRun restores it only when FRunning was set.
    session.SetFeedback(true);
    if (StartRun(FContext, Menu()) != TRunSession::TStart::Started) {
        session.SetFeedback(FSavedFeedback);
        return;
    }
    FRunning = true;
    StartButton->hide();
    StarsLabel->hide();
    ScoreLabel->hide();
    ClearMarks();
    for (TFlagButton* flag : Flags()) flag->show();
    ReplayButton->show();
    static_cast<TDotsRow*>(Dots)->Set(0, session.Record().NumRecords());
    Dots->show();
    PlaceAll();
    setFocus();
    FollowRun();
}

// Brings the run timer, the replay button and the dots into line with the session. It is called
// after each step that may have moved the session on, so none of the callers sets these by itself.
void TChildScreen::FollowRun() {
    const TRunSession& session = *FContext.Session;
    FollowRunTimer(*FRunTimer, session);
    ReplayButton->setEnabled(session.AwaitingAnswer());
    static_cast<TDotsRow*>(Dots)->Set(session.Answered(), session.Record().NumRecords());
}

// A tick can still arrive once the run has ended, hence the check. The chord of a tick may be
// empty, and Play then does nothing.
void TChildScreen::TimerTick() {
    if (!FRunning) return;
    const TRunSession::TTick tick = FContext.Session->Tick();
    Play(tick.Play);
    FollowRun();
}

// The session decides whether a replay is possible now and gives no chord if it is not, so a key
// press at the wrong moment does no harm.
void TChildScreen::ReplayClick() {
    if (!FRunning) return;
    if (const auto chord = FContext.Session->Replay()) Play(*chord);
}

// Flags and keys both end up here. The answer is only passed on; marks, sound and dots follow in
// ShowAnswer.
void TChildScreen::Choose(int32_t answer) {
    if (FRunning) FContext.Answers->Answer(answer);
}

void TChildScreen::ShowAnswer(const TAnswerShown& shown) {
    using K = TAnswerShown::TKind;
    if (!FRunning) return;
    // Practice and refused answers leave the screen as it is. Continued takes the old mark away
    // before the next question. The other three count as answers and go on to the feedback.
    switch (shown.Kind) {
        case K::Practice:
        case K::Refused: return;
        case K::Continued:
            ClearMarks();
            FollowRun();
            return;
        case K::Right:
        case K::Wrong:
        case K::Taken: break;
    }
    // Comes before the end is shown, so the last answer still gets its sound even though ShowEnd
    // then hides the flags.
    ShowFeedback(shown);
    if (shown.Finished)
        ShowEnd();
    else
        FollowRun();
}

void TChildScreen::ShowFeedback(const TAnswerShown& shown) {
    ClearMarks();
    const bool right = shown.Kind == TAnswerShown::TKind::Right;
    // A taken answer gets neither mark nor sound; only the earlier mark is cleared.
    if (!right && shown.Kind != TAnswerShown::TKind::Wrong) return;
    // After a wrong answer the correct flag is marked, not the one that was pressed.
    FMarked = right ? shown.Given : shown.Correct;
    FMark = right ? TFlagButton::TMark::Praise : TFlagButton::TMark::Pulse;
    // Set before Animate, which measures the phase from it.
    FMarkStart = FContext.Clock->NowMs();
    Animate();
    Play(shown.Sound);
}

void TChildScreen::ClearMarks() {
    FAnimTimer->Stop();
    FMarked = -1;
    FMark = TFlagButton::TMark::None;
    // Only flags that carry a mark are touched, which spares the others a repaint.
    for (TFlagButton* flag : Flags())
        if (flag->Mark() != TFlagButton::TMark::None) flag->SetMark(TFlagButton::TMark::None, 0);
}

// Draws one frame and starts the timer for the next. The phase comes from the clock and not from a
// count of frames, so late frames make the motion coarser but not longer: 400 ms into a mark of
// 1000 ms is always 0.4.
void TChildScreen::Animate() {
    if (FMark == TFlagButton::TMark::None) return;
    // The pulse is as long as the session's pause after a wrong answer, so the two end together.
    const int length = FMark == TFlagButton::TMark::Praise ? kPraiseMs : TRunSession::kWrongAnswerPauseMs;
    const double phase = static_cast<double>(FContext.Clock->NowMs() - FMarkStart) / length;
    if (phase >= 1) {
        ClearMarks();
        return;
    }
    for (TFlagButton* flag : Flags())
        if (flag->Answer == FMarked) flag->SetMark(FMark, phase);
    FAnimTimer->Start(kFrameMs);
}

void TChildScreen::Play(const TChord& c) {
    // An empty chord stands for no sound; NoteSent must not be told of a note that was not played.
    if (c.empty()) return;
    FContext.Player->Play(c);
    FContext.Output->NoteSent();
}

// The feedback setting is restored only while FRunning is still set, so the flag is cleared after
// it. A second call then cannot write back an old choice.
void TChildScreen::EndRun() {
    FRunTimer->Stop();
    if (FRunning) FContext.Session->SetFeedback(FSavedFeedback);
    FRunning = false;
}

void TChildScreen::ShowEnd() {
    // The run is stored by now: the session hands it to the learner's stores.
    EndRun();
    const TRunSummary sum = SummarizeRun(FContext.Session->Record());
    // Taken after the run was stored, so today's count includes the run that has just ended.
    const TTodayCount today = TodayCount(FContext.Stores().Records(), FContext.Clock->LocalNow());
    StarsLabel->setText(FromUtf8(StarsLine(today.Runs, FContext.Settings().Int(TSettingKey::DailyGoal))));
    ScoreLabel->setText(FromUtf8(ScoreLine(sum.Right, sum.Questions)));
    StarsLabel->show();
    ScoreLabel->show();
    // The labels must be shown by now, because the layout makes room only for labels that are.
    ShowIdle();
}

void TChildScreen::Leave() {
    TRunSession& session = *FContext.Session;
    // The question is asked only while the session is really running. If the abort is declined,
    // nothing has been changed yet and the run goes on.
    if (FRunning && session.Running() &&
        !FContext.Answers->Abort([this](const std::string& q) { return FContext.Confirm(FromUtf8(q)); }))
        return;
    EndRun();
    ClearMarks();
    ShowIdle();
    emit LeaveRequested();
}

// The button and the Escape key share this hold. The tick that follows at once updates the ring
// and, if one is shown, starts the timer.
void TChildScreen::HoldPress() {
    FHold.Press(FContext.Clock->NowMs());
    HoldTick();
}

void TChildScreen::HoldRelease() {
    FHold.Release(FContext.Clock->NowMs());
    HoldTick();
}

// One reading of the clock serves all the questions to FHold, so they agree with each other. Leave
// comes last: it may wait for the answer to a question, and by then the ring and the timer are up
// to date.
void TChildScreen::HoldTick() {
    const int64_t now = FContext.Clock->NowMs();
    const bool due = FHold.TakeDue(now);
    static_cast<TLeaveButton*>(LeaveButton)->SetRing(FHold.RingShown(now), FHold.Progress(now));
    if (FHold.RingShown(now))
        FHoldTimer->Start(kFrameMs);
    else
        FHoldTimer->Stop();
    if (due) {
        // The button may still be down: its release must not start a new hold.
        LeaveButton->setDown(false);
        Leave();
    }
}

bool TChildScreen::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // This sees the events of the whole application, so all but key events are let go first, and
    // those too while the screen is hidden.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !isVisible()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys sent to this screen, to something inside it or to its window count. A dialog in a
    // window of its own keeps its keys.
    if (!w || (w != this && !isAncestorOf(w) && w != window())) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Escape) {
        // Repeats of a held key are swallowed: each one would press again and start the hold anew,
        // so it could not complete.
        if (!key->isAutoRepeat())
            FContext.Guarded([this, type] { type == QEvent::KeyPress ? HoldPress() : HoldRelease(); });
        return true;
    }
    if (type != QEvent::KeyPress || !FRunning) return false;
    // Combinations with these keys are left to shortcuts. Shift is not among them, so a shifted
    // key can still be an answer.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Tested before the answer keys, so R always means a replay during a run.
    if (key->key() == Qt::Key_Space || key->key() == Qt::Key_R) {
        FContext.Guarded([this] { ReplayClick(); });
        return true;
    }
    // Keys without text, such as the arrows, are consumed too, so they cannot move the focus
    // during a run.
    if (key->text().isEmpty()) return true;
    // A key counts only if its answer has a flag: with three flags the indices 0 to 2 pass, and 3
    // is swallowed without an answer.
    if (const auto answer = AnswerOfKey(key->text().at(0).unicode()); answer && *answer < Flags().size())
        FContext.Guarded([this, a = *answer] { Choose(a); });
    return true;  // during a run every key is the run's
}
