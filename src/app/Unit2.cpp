#include "Unit2.h"

#include <QDir>

TInstanceLock::TInstanceLock(const QString& dataDir) : FLock(QDir(dataDir).filePath("sorvenna.lock")) {
    // A session may run for hours: only a dead owner makes the lock stale, never its age.
    FLock.setStaleLockTime(0);
}

bool TInstanceLock::IsAlreadyRunning() {
    // Only a lock held by a live process means "running": a folder where no
    // lock can be made must not make the program vanish without a word (the
    // saves will say what is wrong with it).
    return !FLock.tryLock(0) && FLock.error() == QLockFile::LockFailedError;
}
