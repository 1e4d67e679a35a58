// Small text operations of the library and the path operations of its file helper.
// Paths are Linux paths: the separator is '/'.
#pragma once

#include <cstddef>
#include <string>

namespace vazi {

// Part before the first '/'; the argument keeps the part after it (empty when there is none).
std::string SplitFirstFolder(std::string& text);
std::string StringBeforeMarker(const std::string& text, const std::string& marker);
std::string StringAfterMarker(const std::string& text, const std::string& marker);
// Removes trailing blanks (character 32) in place from a NUL-terminated buffer.
void TrimRightBlanks(char* buffer);
std::string LeadingAlnumOr(const std::string& text, const std::string& extra);
std::string LeadingAlnum(const std::string& text);
std::string BytesToText(const void* bytes, std::size_t count);

// Folder of the loaded library file itself, ending in '/'.
std::string FileHelper_GetModuleFolder();
// Folder and name with exactly one '/' between them; an empty folder gives the name.
std::string FileHelper_JoinPath(const std::string& folder, const std::string& name);
// Part after the last '/'; the whole path when it has none.
std::string FileHelper_FileNameOf(const std::string& path);
// Part before the last '/' (the root "/" for a file in the root); the whole path when it has none.
std::string FileHelper_FolderOf(const std::string& path);

} // namespace vazi
