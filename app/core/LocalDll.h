// The program's check of its shared library (and of the outside label program) at start-up,
// and the About box that shows the program's and the library's versions.
#pragma once

#include <cstdint>
#include <string>

namespace SharedDll {

// The outside label program's executable, looked for in the program's folder.
inline constexpr const char* kLabelProgramFile = "LPPA.exe";

// The library's version as it answered it; text 514 while unknown (and when the library file
// is missing); empty when the file is there but did not answer.
std::string& SharedLibraryVersion();

// Makes the program's folder the current folder; failures are ignored.
void SetWorkingDirectoryToApp();
// 0 when the library file is in the program's folder and answered its version, else -1.
int16_t CheckSharedLibrary();
// 0 when the label program is in the program's folder, else -2.
int16_t CheckLabelProgram();
bool ReadSharedLibraryVersion();

} // namespace SharedDll

namespace LocalDll {

inline constexpr int16_t kModeAll = 0;
inline constexpr int16_t kModeLibraryOnly = -1;
inline constexpr int16_t kModeLabelProgramOnly = -2;
inline constexpr int16_t kLibraryMissing = -1;
inline constexpr int16_t kLabelProgramMissing = -10;
// Shown in the About box only; nothing compares the library's version with it.
inline constexpr const char* kMinimumLibraryVersion = "2.06.500";

// 0, kLibraryMissing or kLabelProgramMissing for the mode's checks.
int16_t CheckLibraries(int16_t mode);
// Version line 1 (the library's) or 2 (the minimum version) of the About box.
std::string GetLibraryVersionLine(int lineNumber);
// The two texts of the About box.
std::string AboutBoxHeading();
std::string AboutBoxBody();
// Shows the About box, modal.
void ShowAboutBox();

} // namespace LocalDll
