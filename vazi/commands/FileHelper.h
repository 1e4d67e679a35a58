// One file on disk: preparing a file that is about to be written (with the overwrite
// questions), opening, reading, writing, deleting with a retry question, copying and
// existence tests. Failures come back as results and in LastPreviewError; questions and
// error boxes go through MessageBoxText.
//
// File attributes on Linux: "read-only" is a missing owner write permission; a symbolic
// link has no attributes of its own and is never changed through (its target stays as it is).
#pragma once

#include "vazi/commands/StringHelpers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vazi {

// The last error of the library's file layer and preview; 1000 when none is pending.
extern std::int32_t LastPreviewError;

// Set by FileHelper_ReadAll when the file was longer than the read limit and was cut.
constexpr std::int32_t kErrorFileCut = 1090;

// Behaviour flags (16-bit word).
constexpr std::uint16_t FileHelper_Quiet = 1;
constexpr std::uint16_t FileHelper_AskOverwrite = 2;
constexpr std::uint16_t FileHelper_AskOverwriteAll = 4;
constexpr std::uint16_t FileHelper_OverwriteAllowed = 8;
constexpr std::uint16_t FileHelper_TreeRemove = 16;
constexpr std::uint16_t FileHelper_TreeFind = 32;
constexpr std::uint16_t FileHelper_DefaultFlags = FileHelper_AskOverwrite | FileHelper_AskOverwriteAll;

// Open-mode bits of FileHelper::OpenPath.
constexpr unsigned FileHelper_ModeRead = 1;
constexpr unsigned FileHelper_ModeWrite = 2;
constexpr unsigned FileHelper_ModeText = 4;
constexpr unsigned FileHelper_ModeBinary = 8;
constexpr unsigned FileHelper_ModeExclusive = 16;
constexpr unsigned FileHelper_ModeShareAll = 32;

constexpr std::size_t kFileHelperMaxPath = 1023;
constexpr std::size_t kFileHelperReadLimit = 650000;
constexpr std::size_t kFileHelperBlock = 65000;

class FileHelper {
  public:
    FileHelper();
    explicit FileHelper(const std::string& path);
    ~FileHelper();
    FileHelper(const FileHelper&) = delete;
    FileHelper& operator=(const FileHelper&) = delete;

    // Takes a path of at most 1023 characters; a longer one is refused (false) and leaves
    // the helper without a path, so nothing works on the previous one by mistake.
    bool SetPath(const std::string& path);
    std::string GetPath() const { return path_; }
    void SetFlags(std::uint16_t flags) { flags_ = flags; }
    std::uint16_t GetFlags() const { return flags_; }
    void InitFlags() { flags_ = FileHelper_DefaultFlags; }

    // Prepares a file that is about to be written; 1000 when the caller may open and write it.
    std::int32_t OpenChecked(const std::string& path, bool binary);
    std::int32_t OpenCheckedOwnPath(bool binary);
    int OpenPath(const std::string& path, unsigned modeBits);
    int Open(unsigned modeBits);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads the open file, at most 650,000 bytes, into text; the count read.
    std::size_t ReadAll(std::string& text);
    std::size_t ReadFileByPath(const std::string& path, std::string& text);
    std::uint32_t GetLength();
    int Write(const void* bytes, std::size_t count);
    int WriteFile(const void* bytes, std::size_t count);
    int WriteTextFile(const char* text);
    int WriteToExisting(const std::string& text, std::size_t count, const std::string& path);

    int Delete(const std::string& path);
    int DeleteQuiet();
    int ClearAttributesPath(const std::string& path);
    int ClearAttributes();
    int MoveTo(const std::string& newPath);
    int Exists() const;
    int IsDirectory() const;
    std::size_t FindFiles(const std::string& pattern, std::vector<std::string>& list) const;

    int Copy(const std::string& source, const std::string& target);
    // Copies into a folder under the file's own name; the forms without a source copy the
    // helper's own file. The target path comes back through the pointer when one is given.
    int CopyToFolder(const std::string& source, const std::string& folder, std::string* target);
    int CopyToFolder(const std::string& source, const std::string& folder);
    int CopyToFolder(const std::string& folder, std::string* target);
    int CopyToFolder(const std::string& folder);

  private:
    // Creates (or empties) the file for writing and closes it again; 1000, 1052 or 1050.
    std::int32_t TestOpen(const std::string& path);

    int fd_ = -1;
    std::string path_;
    bool pathRefused_ = false;
    std::uint16_t flags_ = FileHelper_DefaultFlags;
};

// True when something (file, folder, link) stands at the path itself; no wildcards.
bool PathPresent(const std::string& path);
// True when the path names a symbolic link.
bool PathIsLink(const std::string& path);

} // namespace vazi
