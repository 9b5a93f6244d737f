#include "Unit2.h"

#include <QDir>

TInstanceLock::TInstanceLock(const QString& dataDir) : FLock(QDir(dataDir).filePath("sorvenna.lock")) {
    // A session may run for hours: only a dead owner makes the lock stale, never its age.
    FLock.setStaleLockTime(0);
}

bool TInstanceLock::IsAlreadyRunning() { return !FLock.tryLock(0); }
