// The pictures the program carries with it: the toolbar and tree icons (built into the program
// from resources/icons) and the main window's built-in background picture.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>

namespace ProgramPictures {

// The icon of a picture name ("view-refresh", "printer", ...); a null icon for an unknown name.
QIcon Icon(const std::string& name);
// The picture of each toolbar button key ("CloseAll", "Refresh", "Settings", "LogOff",
// "Question"); empty for another key.
std::string ToolbarPictureName(const std::string& key);
// The program's own icon, used when the identity file names none.
QIcon ProgramIcon();
// The picture the main window shows until the settings name another one.
QPixmap BuiltInBackground();

} // namespace ProgramPictures
