// Where per-user files live.
#pragma once

#include <string>

namespace platform {

// $XDG_CONFIG_HOME, else $HOME/.config (created when missing).
std::string configRoot();
// The folder of one application title's settings: <configRoot>/<title> (created when missing).
std::string settingsFolder(const std::string& applicationTitle);
// The per-user stand-in for WIN.INI: <configRoot>/win.ini.
std::string winIniPath();
// A private per-user folder for temporary files (mode 0700), created when missing:
// $XDG_RUNTIME_DIR/brevik if usable, else <tmp>/brevik-<uid>. Empty when none can be made.
std::string privateTempFolder();
// The folder of the running executable, ending in '/'.
std::string executableFolder();

} // namespace platform
