#include "Unit2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TInstanceLock::TInstanceLock(const QString& dataDir) : FPath(QDir(dataDir).filePath("sorvenna.lock")) {}

TInstanceLock::~TInstanceLock() {
    if (FFd < 0) return;
    // Removed while still held: a process that opened it meanwhile finds
    // after its flock that the name now leads elsewhere, and tries again.
    ::unlink(QFile::encodeName(FPath).constData());
    ::close(FFd);
}

TInstanceLock::TResult TInstanceLock::Acquire() {
    const QByteArray path = QFile::encodeName(FPath);
    // The texts are put together when asked for, so they come in the
    // language installed by then.
    auto fail = [&](const char* why, const QString& detail = QString()) {
        FWhy = why;
        FDetail = detail;
        return TResult::Failed;
    };
    for (int attempt = 0; attempt < 10; ++attempt) {
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                return fail(QT_TRANSLATE_NOOP("TInstanceLock",
                                              "シンボリックリンクになっています。リンクの先には書き込みません。取り除い"
                                              "てから起動してください。"));
            if (S_ISDIR(st.st_mode))
                return fail(
                    QT_TRANSLATE_NOOP("TInstanceLock", "フォルダーになっています。取り除いてから起動してください。"));
            if (!S_ISREG(st.st_mode))
                return fail(QT_TRANSLATE_NOOP("TInstanceLock",
                                              "通常のファイルではありません。取り除いてから起動してください。"));
        }
        // O_NOFOLLOW: a link put there after the check is not followed either.
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            // An unreadable lock that no live process can be holding open for
            // us to see: replace it.
            if (::unlink(path.constData()) != 0)
                return fail(QT_TRANSLATE_NOOP("TInstanceLock", "開けず、消すこともできません (%1)。"),
                            QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        if (fd < 0)
            return fail(QT_TRANSLATE_NOOP("TInstanceLock", "開けません (%1)。"),
                        QString::fromLocal8Bit(std::strerror(errno)));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK) return TResult::Running;
            return fail(QT_TRANSLATE_NOOP("TInstanceLock", "ロックできません (%1)。"),
                        QString::fromLocal8Bit(std::strerror(e)));
        }
        // The holder before us may have removed the name between our open and
        // our flock: then we hold a file nobody else will see.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) != 0 || ::lstat(path.constData(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        // What a crash left in it does not matter; say who holds it now.
        const std::string content = std::to_string(::getpid()) + "\nsorvenna\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, content.data(), content.size(), 0) < 0) {
            // Only informative: the hold is what counts.
        }
        FFd = fd;
        return TResult::Acquired;
    }
    return fail(QT_TRANSLATE_NOOP("TInstanceLock", "ほかのプロセスと取り合いになり、ロックできませんでした。"));
}

QString TInstanceLock::Error() const {
    if (!FWhy) return QString();
    QString why = QCoreApplication::translate("TInstanceLock", FWhy);
    if (!FDetail.isEmpty()) why = why.arg(FDetail);
    return QCoreApplication::translate("TInstanceLock", "ロックファイル「%1」を使えないため、起動できません。\n%2")
        .arg(FPath, why);
}
