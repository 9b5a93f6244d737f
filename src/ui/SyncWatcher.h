#pragma once
// Another computer's files, seen as they arrive: the current learner's folder
// and the data folder are watched (a sync engine writes what it brings beside
// and renames it into place), and the core looks once the folders have stayed
// still for a moment. What the look brought comes through the learner
// session's OnSyncNews, to the pages that show it.
#include <QObject>
#include <QStringList>
#include <memory>

#include "Notify.h"
#include "PageContext.h"

class QFileSystemWatcher;
class TClockTimer;

class TSyncWatcher : public QObject {
    Q_OBJECT

public:
    // How long the folders must stay still before a look: an engine often
    // brings several files in a row.
    static constexpr int kSettleMs = 1500;

    // Watches the current learner's folders and looks at once; follows every
    // learner opened after.
    TSyncWatcher(TPageContext& context, QObject* parent);
    ~TSyncWatcher() override;

    // Looks now (what the settle timer runs).
    void Check();
    // The folders watched.
    QStringList Folders() const;

signals:
    // A watched folder changed; the look follows kSettleMs after the last change.
    void FolderChanged();

private:
    // A learner's stores were opened: their folder is watched from now on.
    void LearnerOpened();

    TPageContext& FContext;
    QFileSystemWatcher* FWatcher;
    std::unique_ptr<TClockTimer> FSettle;
    TSubscriptions FListening;
};
