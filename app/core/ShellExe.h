// Shell and INI-file services: deletion, the program's only INI reader and writer (on the
// profile engine; neither creates a missing INI file), the folder chooser, the existence test.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace ShellExe {

// mode 0 copy, 1 move, 2 delete; silent, final, never asks. False only when the operation
// itself could not run (reported with title "800"); a missing source still answers true.
bool ShFileOperation(int16_t mode, const std::string& source, const std::string& target);
bool ShellDeleteFile(const std::string& fullName);

// A missing file: box (titles 403 / 406 + file name) and "". An empty key answers the
// section's key names, each followed by a zero character.
std::string ReadIniString(const std::string& iniFile, const std::string& section, const std::string& key,
                          const std::string& defaultValue);
std::string ReadIniSection(const std::string& iniFile, const std::string& section);
// -1 and a box when the file is missing; a value outside 16 bits is a failure for the caller
// (pending failure set, the default returned).
int16_t ReadIniInteger(const std::string& iniFile, const std::string& section, const std::string& key,
                       int32_t defaultValue);
// Writes only into an existing file; a missing file gives a box (300 / 406 + name). False when
// nothing was written (missing file, or the file could not be written).
bool WriteIniString(const std::string& iniFile, const std::string& section, const std::string& key,
                    const std::string& value);

std::string BrowseFolderDialog(QWidget* owner, const std::string& title, const std::string& startFolder);

// A file or folder of that name exists.
bool FileExistsRaw(const std::string& fullName);

} // namespace ShellExe
