/*
 * Both named switches go through one test that compares whole arguments, so "-CANNING" counts but
 * "-canning=1" does not.
 */
#include "CommandLine.h"

bool HasSwitch(const QStringList& arguments, QLatin1String name) {
    for (const QString& a : arguments)
        if (a.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ParseCommandLine(const QStringList& arguments) { return HasSwitch(arguments, QLatin1String("-canning")); }

bool AuthoringSwitch(const QStringList& arguments) { return HasSwitch(arguments, QLatin1String("-authoring")); }
