/*
 * Folder changes restart one timer, whose end runs Check; opening a learner replaces the watched
 * folders and looks at once, without that wait. The constructor takes up the learner already open
 * by a direct call, since the subscription reports later ones.
 */
#include "SyncWatcher.h"

#include <QFileSystemWatcher>

#include "Clock.h"
#include "UiText.h"

TSyncWatcher::TSyncWatcher(TPageContext& context, QObject* parent)
    : QObject(parent),
      FContext(context),
      FWatcher(new QFileSystemWatcher(this)),
      FSettle(context.Clock->MakeTimer([this] { Check(); })) {
    // Every change starts the wait over: the look comes once the engine is done.
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        FSettle->Start(kSettleMs);
        emit FolderChanged();
    });
    FListening += FContext.Learner->OnLearnerOpened.Subscribe([this] { LearnerOpened(); });
    LearnerOpened();
}

TSyncWatcher::~TSyncWatcher() = default;

QStringList TSyncWatcher::Folders() const { return FWatcher->directories(); }

void TSyncWatcher::LearnerOpened() {
    TLearnerSession& learner = *FContext.Learner;
    QStringList folders{FromUtf8(learner.Stores().Folder())};
    // learners.txt lives in the data folder, the first learner's own.
    if (const TProfiles* profiles = learner.Profiles(); profiles && profiles->Folder() != learner.Stores().Folder())
        folders << FromUtf8(profiles->Folder());
    // Qt warns about removePaths on an empty list, as it would be on the first call.
    if (!FWatcher->directories().isEmpty()) FWatcher->removePaths(FWatcher->directories());
    FWatcher->addPaths(folders);
    Check();
}

void TSyncWatcher::Check() {
    // A pending timed look is dropped, because this one already covers the changes it waited for.
    FSettle->Stop();
    FContext.Guarded([this] { FContext.Learner->CheckSync(); });
}
