// Where the printer screens keep their place: each value a size or position in twips, stored as
// the text of a number under a key of the window's own section.
//
// A window of the main window's area lies wholly inside that area: a place stored on a larger
// screen, or a window opened at its design size where there is no room for it, is moved in, and
// made smaller only where it is larger than the area.
#pragma once

#include <string>

class QRect;
class QWidget;

namespace ScreenPlacement {

// The stored value, or currentTwips when it is missing or no number.
int ReadTwips(const std::string& section, const std::string& key, int currentTwips);
// False (failure pending) when the store could not be written.
bool WriteTwips(const std::string& section, const std::string& key, int twips);

// Left, top, width and height under the four keys given (in that order), each read with the
// window's present value as default and applied at once; then the window is kept inside its area.
void Load(QWidget* window, const std::string& section, const char* leftKey, const char* topKey,
          const char* widthKey, const char* heightKey);
// Left and top only, for a window whose size is its own.
void LoadPosition(QWidget* window, const std::string& section, const char* leftKey, const char* topKey);
void Save(QWidget* window, const std::string& section, const char* leftKey, const char* topKey,
          const char* widthKey, const char* heightKey);

// The placement moved wholly inside the area: each side no larger than the area's, then the
// corner moved as little as takes. An empty area (not laid out yet) leaves it as it is.
QRect FitInside(const QRect& placement, const QRect& area);
// Keeps a child window's frame inside the area it lies in: at once, when that area is shown (so
// has its size), and again whenever the frame is shown; until the main window is first shown
// its area has no size yet. A minimised or maximised frame, and a window of its own, are left
// as they are.
void KeepInsideArea(QWidget* frame);

} // namespace ScreenPlacement
