#pragma once
// Single instance: a lock file in the data folder, held (flock) while the
// program runs. The kernel drops the hold when its process ends, however it
// ends, so only a live process counts as "running": whatever a crash or a
// power loss leaves in the file (nothing, garbage, another program's lock)
// is taken over.
#include <QString>

class TInstanceLock {
public:
    enum class TResult {
        Acquired,  // this process holds the lock until it ends
        Running,   // a live process holds it
        Failed,    // no lock could be had: Error() says why
    };
    explicit TInstanceLock(const QString& dataDir);
    ~TInstanceLock();  // removes the lock file when this process holds it
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    TResult Acquire();
    QString Error() const;  // in the language installed when it is asked for

private:
    QString FPath;
    const char* FWhy = nullptr;  // untranslated, may hold %1 for FDetail
    QString FDetail;
    int FFd = -1;
};
