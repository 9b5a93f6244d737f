#pragma once
// Where the program keeps its files, and what it does with one it cannot read.
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// $SORVENNA_DATA_DIR, else $XDG_DATA_HOME/sorvenna, else ~/.local/share/sorvenna.
QString DataFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// "records.dat" -> "records.dat.damaged-20261215-093000".
QString SetAsideName(const QString& path, const QDateTime& now);

// Renames a file that failed to load so that nothing writes over it. Returns
// the new name, or an empty text when it could not be renamed.
QString SetAside(const QString& path, const QDateTime& now = QDateTime::currentDateTime());

// True when one argument equals name in any letter case.
bool HasSwitch(const QStringList& arguments, QLatin1String name);
// True when one argument is "-canning" in any letter case.
bool ParseCommandLine(const QStringList& arguments);
// True when one argument is "-authoring" in any letter case: the menu
// authoring pages are shown.
bool AuthoringSwitch(const QStringList& arguments);
