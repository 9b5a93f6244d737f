#pragma once
// Starting the program at login, by the XDG autostart convention: a desktop
// entry in $XDG_CONFIG_HOME/autostart that the session starts with the user's
// login, here with the window minimized so that only the reminders show.
#include <string>

#include "DataFolder.h"

// $XDG_CONFIG_HOME/autostart/sorvenna.desktop; with XDG_CONFIG_HOME unset,
// empty or relative, $HOME/.config/autostart/sorvenna.desktop.
std::string AutostartFile(const TEnvironment& env = SystemEnvironment);

// Writes the entry (atomically), making its folder first. Throws EWriteError.
void WriteAutostart(const std::string& file);
// Removes the entry; one that is not there is fine. Throws EWriteError.
void RemoveAutostart(const std::string& file);
// Whether the entry is there and not switched off by the desktop's own
// settings (Hidden=true or X-GNOME-Autostart-enabled=false).
bool AutostartEnabled(const std::string& file);
