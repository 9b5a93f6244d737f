#pragma once
// Single instance: a lock file in the data folder, held while the program runs.
// A lock left by a process that no longer runs is taken over.
#include <QLockFile>
#include <QString>

class TInstanceLock {
public:
    explicit TInstanceLock(const QString& dataDir);
    // True when another running instance holds the lock; otherwise this
    // process now holds it until it ends.
    bool IsAlreadyRunning();

private:
    QLockFile FLock;
};
