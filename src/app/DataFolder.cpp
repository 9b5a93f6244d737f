/*
 * Works out the data folder from the environment, moves an unreadable file aside under a
 * time-stamped name and looks for switches among the arguments. The two switch tests share
 * HasSwitch, and nothing is kept between calls.
 */
#include "DataFolder.h"

#include <QDir>
#include <QFile>

QString DataFolder(const QProcessEnvironment& env) {
    const QString own = env.value("SORVENNA_DATA_DIR");
    if (!own.isEmpty()) return own;
    QString base = env.value("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = env.value("HOME") + "/.local/share";
    return base + "/sorvenna";
}

QString SetAsideName(const QString& path, const QDateTime& now) {
    return path + ".damaged-" + now.toString("yyyyMMdd-HHmmss");
}

QString SetAside(const QString& path, const QDateTime& now) {
    const QString base = SetAsideName(path, now);
    // Two failures within one second must not collide.
    for (int n = 1; n < 100; ++n) {
        // The first try has no number, later ones end in -2 to -99. Only a name already taken
        // leads to another try; a failed rename gives up at once with an empty text.
        const QString target = n == 1 ? base : base + "-" + QString::number(n);
        if (QFile::exists(target)) continue;
        return QFile::rename(path, target) ? target : QString();
    }
    return {};
}

bool HasSwitch(const QStringList& arguments, QLatin1String name) {
    for (const QString& a : arguments)
        if (a.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ParseCommandLine(const QStringList& arguments) { return HasSwitch(arguments, QLatin1String("-canning")); }

bool AuthoringSwitch(const QStringList& arguments) { return HasSwitch(arguments, QLatin1String("-authoring")); }
