// Where the printer screens keep their place: each value a size or position in twips, stored as
// the text of a number under a key of the window's own section.
#pragma once

#include <string>

class QWidget;

namespace ScreenPlacement {

// The stored value, or currentTwips when it is missing or no number.
int ReadTwips(const std::string& section, const std::string& key, int currentTwips);
// False (failure pending) when the store could not be written.
bool WriteTwips(const std::string& section, const std::string& key, int twips);

// Left, top, width and height under the four keys given (in that order), each read with the
// window's present value as default and applied at once.
void Load(QWidget* window, const std::string& section, const char* leftKey, const char* topKey,
          const char* widthKey, const char* heightKey);
void Save(QWidget* window, const std::string& section, const char* leftKey, const char* topKey,
          const char* widthKey, const char* heightKey);

} // namespace ScreenPlacement
