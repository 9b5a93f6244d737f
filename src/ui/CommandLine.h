#pragma once
// The program's switches.
#include <QLatin1String>
#include <QStringList>

// True when one argument equals name in any letter case.
bool HasSwitch(const QStringList& arguments, QLatin1String name);
// True when one argument is "-canning" in any letter case.
bool ParseCommandLine(const QStringList& arguments);
// True when one argument is "-authoring" in any letter case: the menu
// authoring pages are shown.
bool AuthoringSwitch(const QStringList& arguments);
