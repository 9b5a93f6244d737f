#pragma once
// Another computer's files, seen as they arrive: the current learner's folder
// and the data folder are watched (a sync engine writes what it brings beside
// and renames it into place), the core looks once the folders have stayed
// still for a moment, and what came from the other computer is said once, in
// a line on the results page.
#include <QObject>
#include <QString>
#include <memory>

#include "PageContext.h"

class QFileSystemWatcher;
class QWidget;
class TClockTimer;
class TResultsPage;
class TSettingsPage;

class TSyncWatcher : public QObject {
    Q_OBJECT

public:
    // How long the folders must stay still before a look: an engine often
    // brings several files in a row.
    static constexpr int kSettleMs = 1500;

    // results shows the line; settings and window show the list of learners
    // and the title when another computer added one.
    TSyncWatcher(TPageContext& context, TResultsPage* results, TSettingsPage* settings, QWidget* window);
    ~TSyncWatcher() override;

    // A learner's stores were opened (the start, a switch, a rename): their
    // folder is watched from now on, and looked at now.
    void LearnerOpened();
    // Looks now (what the settle timer runs).
    void Check();
    // The folders watched.
    QStringList Folders() const;

signals:
    // A watched folder changed; the look follows kSettleMs after the last change.
    void FolderChanged();

private:
    void ShowNews(const TSyncNews& news);

    TPageContext& FContext;
    TResultsPage* FResults;
    TSettingsPage* FSettings;
    QWidget* FWindow;
    QFileSystemWatcher* FWatcher;
    std::unique_ptr<TClockTimer> FSettle;
};
