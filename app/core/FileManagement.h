// Path, file and folder services of the main program. Paths use '/'; a name beginning with '/'
// is absolute and never joined to a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class QWidget;

namespace FileManagement {

// folder + "/" + name (no second "/"); an absolute name comes back unchanged. An empty folder is
// a failure for the caller: pending failure set, the name returned.
std::string BuildFullFileName(const std::string& folder, const std::string& name);
std::string AddExtension(const std::string& folder, const std::string& name, const std::string& extension);
bool SplitFullFileName(const std::string& fullName, std::string& folder, std::string& fileName);
// name + extension in folder, else name000 + extension, name001 ... ; empty (and a pending
// failure) when the counter runs out.
std::string GetUniqueFileName(const std::string& folder, const std::string& name, const std::string& extension);
bool FileExists(const std::string& fullName);
bool FileExistsInDirectory(const std::string& folder, const std::string& name);
bool DirectoryExists(const std::string& folder);
bool CreateDirectoryTree(const std::string& folder);
std::string BrowseForDirectory(QWidget* owner, const std::string& title, const std::string& startFolder);

bool DeleteFileByShell(const std::string& fullName);
void DeleteFileInDirectory(const std::string& folder, const std::string& name);
// Creates the file empty (an existing file is emptied as well); false on failure. This and
// RewriteTextFile put a new file at the name (a link standing there is replaced, not followed).
bool CreateEmptyFile(const std::string& fullName);
bool ReadWholeFile(const std::string& fullName, std::string& text);
bool ReadFileUpToMarker(const std::string& fullName, const std::string& marker, std::string& text);
// Appends text + CR LF (file created when missing); failures are reported (400 / 401).
void AppendTextToFile(const std::string& fullName, const std::string& text);
// The file holds exactly text + CR LF afterwards; failures are reported (400 / 401).
void RewriteTextFile(const std::string& fullName, const std::string& text);

int64_t GetFileLength(const std::string& fullName);
std::string GetFileSizeText(int64_t& length, const std::string& fullName);
std::string GetFileSizeKText(const std::string& fullName);
bool GetFileDateAndAttribute(const std::string& fullName, std::string& created, std::string& accessed,
                             std::string& modified, std::string& attribute);
// An empty "TVL.TMP": in the program's folder, else in the fallback folder, else in the
// private per-user temporary folder.
std::string PrepareTempFile(const std::string& fallbackFolder);

} // namespace FileManagement
