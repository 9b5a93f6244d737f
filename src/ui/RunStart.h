#pragma once
// What every page that runs a test shares: how a run starts, and how the
// answers of a menu look.
#include <QColor>
#include <QString>
#include <vector>

#include "Clock.h"
#include "PageContext.h"
#include "RunSession.h"

// Starts a run of menu (null: none chosen): the session's start, then the
// output taken during the silent lead-in, so question 1 is not late. A
// refused start beeps.
TRunSession::TStart StartRun(TPageContext& context, const TTrainingMenu* menu);

// Starts or stops a page's run timer as the run asks (TRunSession::TickInterval).
void FollowRunTimer(TClockTimer& timer, const TRunSession& session);

struct TAnswerLook {
    QString Name;
    QColor Background, Text;
    QString ColourName;  // 赤, 黄, ...; a colour of the learner's own: its #rrggbb
    bool Own = false;    // the learner chose this colour
};

// The answers of menu in their chord colours, a learner's own colour before
// the default.
std::vector<TAnswerLook> AnswerLooks(const TPageContext& context, const TTrainingMenu& menu);
