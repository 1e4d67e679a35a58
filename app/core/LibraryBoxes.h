// The shared library owns no window: at start-up the program hands it its own message box and
// folder chooser, so that the library's questions and errors appear as the program's boxes.
#pragma once

#include <cstdint>
#include <string>

namespace LibraryBoxes {

// Registers the boxes with the loaded library; false when the library or its export is missing
// (a pending failure is then set for the caller).
bool Register();

// What the registered functions do, callable without the library (the answers are the
// library's codes: 1 OK, 6 Yes, 7 No, 2 Cancel; the folder function answers 1 or 0).
int32_t ShowLibraryBox(const std::string& caption, const std::string& text, int32_t boxType);
int32_t ChooseLibraryFolder(const std::string& title, const std::string& startFolder, char* chosen,
                            int32_t chosenSize);

} // namespace LibraryBoxes
