#include "SyncWatcher.h"

#include <QFileSystemWatcher>
#include <QStringList>
#include <QWidget>

#include "Clock.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "UiText.h"

TSyncWatcher::TSyncWatcher(TPageContext& context, TResultsPage* results, TSettingsPage* settings, QWidget* window)
    : QObject(window),
      FContext(context),
      FResults(results),
      FSettings(settings),
      FWindow(window),
      FWatcher(new QFileSystemWatcher(this)),
      FSettle(context.Clock->MakeTimer([this] { Check(); })) {
    // Every change starts the wait over: the look comes once the engine is done.
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        FSettle->Start(kSettleMs);
        emit FolderChanged();
    });
}

TSyncWatcher::~TSyncWatcher() { FContext.Learner->Stores().SetOnSyncNews({}); }

QStringList TSyncWatcher::Folders() const { return FWatcher->directories(); }

void TSyncWatcher::LearnerOpened() {
    TLearnerSession& learner = *FContext.Learner;
    QStringList folders{FromUtf8(learner.Stores().Folder())};
    // learners.txt lives in the data folder, the first learner's own.
    if (const TProfiles* profiles = learner.Profiles(); profiles && profiles->Folder() != learner.Stores().Folder())
        folders << FromUtf8(profiles->Folder());
    if (!FWatcher->directories().isEmpty()) FWatcher->removePaths(FWatcher->directories());
    FWatcher->addPaths(folders);
    // What the last learner's files brought is theirs.
    FResults->ShowSyncNote({});
    learner.Stores().SetOnSyncNews([this](const TSyncNews& news) { ShowNews(news); });
    Check();
}

void TSyncWatcher::Check() {
    FSettle->Stop();
    FContext.Guarded([this] { ShowNews(FContext.Learner->CheckSync()); });
}

void TSyncWatcher::ShowNews(const TSyncNews& news) {
    QStringList lines;
    if (news.Runs > 0) lines << tr("別のコンピューターで行ったテスト %1 回分を成績に加えました。").arg(news.Runs);
    if (news.Menus > 0) lines << tr("別のコンピューターのメニュー %1 件を加えました。").arg(news.Menus);
    if (!news.Learners.empty()) {
        QStringList names;
        for (const std::string& name : news.Learners) names << FromUtf8(name);
        lines << tr("別のコンピューターで加えられた学習者: %1").arg(names.join(tr("、")));
        TLearnerSession& learner = *FContext.Learner;
        FSettings->ShowLearners(learner.Learners(), learner.Learner(), learner.Profiles() != nullptr);
        FWindow->setWindowTitle(FromUtf8(learner.Title()));
    }
    // Copies that brought nothing new go aside without a word.
    if (!lines.isEmpty()) FResults->ShowSyncNote(lines.join(' '));
}
