/*
 * Wraps POSIX file access in an object that holds one path and at most one open descriptor, and
 * puts overwrite and retry questions to the user. A path over the length limit is remembered as
 * refused, so that later calls stop early. Creating and writing are separate: OpenChecked settles
 * the questions about an existing target and can leave an empty file, while Open and the write
 * methods need a file that already exists. Flags changed by an answer stay with the object for
 * later calls; deletes and copies leave their outcome in LastPreviewError, which all objects
 * share.
 */
#include "vazi/commands/FileHelper.h"

#include "vazi/commands/MessageBoxText.h"
#include "platform/FdIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vazi {

// 1000 means success. Delete resets it at every attempt, while Open and the write methods leave it
// alone, so read it right after the call it belongs to.
std::int32_t LastPreviewError = 1000;

namespace {

bool hasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// Folder and name part of a pattern; a pattern without '/' lies in the current folder.
void splitPattern(const std::string& pattern, std::string& folder, std::string& name) {
    const auto pos = pattern.rfind('/');
    if (pos == std::string::npos) {
        folder.clear();
        name = pattern;
    } else {
        // "/a*" must keep "/" as its folder, because an empty folder means the current one.
        folder = pos == 0 ? std::string("/") : pattern.substr(0, pos);
        name = pattern.substr(pos + 1);
    }
    if (name == "*.*") name.assign(1, '*'); // every name, with or without a dot
}

std::vector<std::string> matchingNames(const std::string& folder, const std::string& namePattern) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        // Without FNM_PERIOD a leading dot is an ordinary character, so "*" also finds hidden
        // files.
        if (fnmatch(namePattern.c_str(), n.c_str(), 0) == 0) names.push_back(n);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the owner write permission back; a link is left alone. False on a platform failure.
bool clearAttributes(const std::string& path, bool& stillReadOnly) {
    struct stat st {};
    stillReadOnly = false;
    if (lstat(path.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) return true;
    if (!(st.st_mode & S_IWUSR)) {
        if (chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return false;
        // Read again, because a file system may accept chmod without changing the mode.
        if (lstat(path.c_str(), &st) != 0) return false;
    }
    stillReadOnly = !(st.st_mode & S_IWUSR);
    return true;
}

} // namespace

// Looks at a link itself, so a link whose target is gone still counts as present.
bool PathPresent(const std::string& path) {
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool PathIsLink(const std::string& path) {
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

FileHelper::FileHelper() = default;

FileHelper::FileHelper(const std::string& path) {
    SetPath(path);
}

FileHelper::~FileHelper() {
    Close();
    path_.clear();
}

bool FileHelper::SetPath(const std::string& path) {
    if (path.size() > kFileHelperMaxPath) {
        path_.clear();
        pathRefused_ = true;
        return false;
    }
    path_ = path;
    pathRefused_ = false;
    return true;
}

// Does more than test: success leaves an empty file, new or stripped of its old content. 1052
// means the open failed, 1050 the close.
std::int32_t FileHelper::TestOpen(const std::string& path) {
    // Never written through a link: a link standing at the target refuses the open.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return 1052;
    if (::close(fd) != 0) return 1050;
    return 1000;
}

// An existing file can raise two questions, first about itself and then about all files. 1100
// stands for a cancel and 1101 for a file to be skipped; 1050 and 1052 come from TestOpen or, for
// 1052, from a refused path.
std::int32_t FileHelper::OpenChecked(const std::string& path, bool /*binary*/) {
    std::int32_t result = 1000;
    bool goOn = true;
    bool keepFile = false;
    if (!SetPath(path)) return 1052;
    if (PathPresent(path)) {
        if (!(flags_ & FileHelper_Quiet) && (flags_ & FileHelper_AskOverwrite)) {
            const std::int32_t answer = MessageBoxText().Ask(1059, 1350, kBoxYesNoCancel, path);
            if (answer == kAnswerYes) {
                flags_ |= FileHelper_OverwriteAllowed;
            } else if (answer == kAnswerCancel) {
                result = 1100;
                goOn = false;
                flags_ &= ~FileHelper_AskOverwriteAll;
            } else {
                result = 1101;
                goOn = false;
                flags_ &= ~FileHelper_OverwriteAllowed;
            }
        }
        // Asked once per setting of the flag, since each answer clears it. A yes here after a no
        // to the first question still returns 1101 for this file, but allows overwriting from the
        // next one on.
        if (flags_ & FileHelper_AskOverwriteAll) {
            const std::int32_t answer = MessageBoxText().Ask(1059, 1351, kBoxYesNoCancel);
            if (answer == kAnswerYes) {
                flags_ |= FileHelper_OverwriteAllowed;
                flags_ &= ~(FileHelper_AskOverwriteAll | FileHelper_AskOverwrite);
            } else if (answer == kAnswerCancel) {
                flags_ &= ~(FileHelper_AskOverwriteAll | FileHelper_AskOverwrite);
                flags_ |= FileHelper_Quiet;
                SetPath(path);
                return 1100;
            } else {
                flags_ &= ~FileHelper_AskOverwriteAll;
                if (result != 1000) {
                    SetPath(path);
                    return result;
                }
                // This one file may be written: it is emptied below (not deleted), so that a
                // writer that does not truncate leaves none of the old bytes behind.
                keepFile = true;
            }
        }
        if (goOn && !keepFile && (flags_ & FileHelper_OverwriteAllowed)) {
            DeleteQuiet();
            if (LastPreviewError != 1000) goOn = false;
        }
    }
    if (goOn) result = TestOpen(path);
    SetPath(path);
    return result;
}

std::int32_t FileHelper::OpenCheckedOwnPath(bool binary) {
    if (pathRefused_) return 1052;
    // Passes a copy, because OpenChecked assigns path_ while still using its argument.
    return OpenChecked(std::string(path_), binary);
}

int FileHelper::OpenPath(const std::string& path, unsigned modeBits) {
    Close();
    if (!SetPath(path)) return 0;
    return Open(modeBits);
}

// Needs an existing file: nothing is created or cut to length. Mode bits without write, even 0,
// open for reading.
int FileHelper::Open(unsigned modeBits) {
    Close();
    if (pathRefused_ || path_.empty()) return 0;
    int access = O_RDONLY;
    const bool read = modeBits & FileHelper_ModeRead;
    const bool write = modeBits & FileHelper_ModeWrite;
    if (write) access = read ? O_RDWR : O_WRONLY;
    // Text and binary mode read the same bytes here; sharing is not enforced between processes.
    fd_ = ::open(path_.c_str(), access | O_CLOEXEC);
    if (fd_ < 0) return 0;
    // A folder is no file: its open is refused here as it is on other platforms, instead of
    // failing later at the first read.
    struct stat st {};
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        Close();
        return 0;
    }
    return 1;
}

void FileHelper::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // A closed number may be given to another file at once; -1 keeps a second Close from
        // hitting that one.
        fd_ = -1;
    }
}

std::size_t FileHelper::ReadAll(std::string& text) {
    if (path_.empty()) {
        LastPreviewError = 1052;
        return 0;
    }
    text.clear();
    if (fd_ < 0) return 0;
    text.resize(kFileHelperReadLimit);
    const ssize_t got = platform::readUpTo(fd_, text.data(), kFileHelperReadLimit);
    if (got < 0) {
        text.clear();
        return 0;
    }
    text.resize(static_cast<std::size_t>(got));
    // A full read may be the whole file or only a part, and one more byte decides. A file of
    // exactly the limit raises no error.
    if (text.size() == kFileHelperReadLimit) {
        char extra = 0;
        if (platform::readUpTo(fd_, &extra, 1) == 1) LastPreviewError = kErrorFileCut;
    }
    return text.size();
}

// Adds to the end of text instead of replacing it; the result counts only the bytes of this call.
std::size_t FileHelper::ReadFileByPath(const std::string& path, std::string& text) {
    if (!OpenPath(path, FileHelper_ModeRead | FileHelper_ModeBinary)) return 0;
    std::size_t total = 0;
    std::string block(kFileHelperBlock, '\0');
    for (;;) {
        const ssize_t n = platform::readUpTo(fd_, block.data(), block.size());
        if (n <= 0) break;
        text.append(block.data(), static_cast<std::size_t>(n));
        total += static_cast<std::size_t>(n);
    }
    Close();
    return total;
}

// Uses a descriptor of its own, so the read position of an open file does not move. Sizes past 32
// bits come back as UINT32_MAX.
std::uint32_t FileHelper::GetLength() {
    if (pathRefused_ || path_.empty()) return 0;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    std::uint32_t length = 0;
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        length = static_cast<std::uint32_t>(std::min<long long>(st.st_size, UINT32_MAX));
    ::close(fd);
    return length;
}

int FileHelper::Write(const void* bytes, std::size_t count) {
    if (fd_ < 0) return 0;
    if (count == 0) return 1;
    if (!bytes) return 0;
    return platform::writeAll(fd_, bytes, count) ? 1 : 0;
}

int FileHelper::WriteFile(const void* bytes, std::size_t count) {
    if (!Open(FileHelper_ModeRead | FileHelper_ModeWrite)) return 0;
    const int ok = Write(bytes, count);
    Close();
    return ok;
}

int FileHelper::WriteTextFile(const char* text) {
    if (!text) return WriteFile("", 0);
    return WriteFile(text, std::char_traits<char>::length(text));
}

// Overwrites from the start without shortening: "AB" over "12345" leaves "AB345". A count beyond
// the text is cut to its length.
int FileHelper::WriteToExisting(const std::string& text, std::size_t count, const std::string& path) {
    if (!OpenPath(path, FileHelper_ModeWrite | FileHelper_ModeBinary)) return 0;
    const int ok = Write(text.data(), std::min(count, text.size()));
    Close();
    return ok;
}

// A missing file counts as deleted. A return of 1 does not prove that the file is gone: in quiet
// mode, or after a no, it can remain with LastPreviewError at 1067. Only a cancel or an overlong
// path returns 0.
int FileHelper::Delete(const std::string& path) {
    if (!SetPath(path)) {
        LastPreviewError = 1067;
        return 0;
    }
    int result = 1;
    for (;;) {
        LastPreviewError = 1000;
        if (PathPresent(path)) {
            bool stillReadOnly = false;
            if (!clearAttributes(path, stillReadOnly) || ::unlink(path.c_str()) != 0) LastPreviewError = 1067;
        }
        if (LastPreviewError == 1000) break;
        if (flags_ & FileHelper_Quiet) break;
        const std::int32_t answer = MessageBoxText().Ask(1068, 1069, kBoxYesNoCancel, path);
        if (answer == kAnswerYes) continue;
        if (answer == kAnswerCancel) {
            LastPreviewError = 1065;
            result = 0;
        } else {
            flags_ |= FileHelper_Quiet;
        }
        break;
    }
    SetPath(path);
    return result;
}

// The quiet flag stays set afterwards, so later deletes with this object do not ask either.
int FileHelper::DeleteQuiet() {
    flags_ |= FileHelper_Quiet;
    if (pathRefused_) {
        LastPreviewError = 1067;
        return 0;
    }
    return Delete(std::string(path_));
}

// Reversed from the other methods: 0 is success, 1 means the file is still read-only or the
// attempt failed.
int FileHelper::ClearAttributesPath(const std::string& path) {
    bool stillReadOnly = false;
    if (!clearAttributes(path, stillReadOnly)) return 1; // nothing could be cleared
    return stillReadOnly ? 1 : 0;
}

int FileHelper::ClearAttributes() {
    if (pathRefused_) return 1;
    return ClearAttributesPath(path_);
}

int FileHelper::MoveTo(const std::string& newPath) {
    if (pathRefused_ || path_.empty() || newPath.size() > kFileHelperMaxPath) return 0;
    const std::string oldPath = path_;
    Close();
    ClearAttributesPath(oldPath);
    if (!Delete(newPath)) {
        // Delete has stored the new path; after a failure the object must name the old file again.
        SetPath(oldPath);
        return 0;
    }
    // rename works within one file system only; a move to another returns 0.
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0) {
        SetPath(oldPath);
        return 0;
    }
    SetPath(newPath);
    return 1;
}

int FileHelper::Exists() const {
    if (pathRefused_ || path_.empty()) return 0;
    std::string folder, name;
    // Wildcards count in the name part only; in the folder part they are taken literally.
    splitPattern(path_, folder, name);
    if (!hasWildcard(name)) return PathPresent(path_) ? 1 : 0;
    return matchingNames(folder, name).empty() ? 0 : 1;
}

int FileHelper::IsDirectory() const {
    struct stat st {};
    if (pathRefused_ || path_.empty() || stat(path_.c_str(), &st) != 0) return 0;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

// Adds to list without clearing it and returns the number added.
std::size_t FileHelper::FindFiles(const std::string& pattern, std::vector<std::string>& list) const {
    std::string folder, name;
    splitPattern(pattern, folder, name);
    std::size_t count = 0;
    if (!hasWildcard(name)) {
        if (PathPresent(pattern)) {
            list.push_back(pattern);
            ++count;
        }
        return count;
    }
    for (const auto& n : matchingNames(folder, name)) {
        list.push_back(FileHelper_JoinPath(folder, n));
        ++count;
    }
    return count;
}

int FileHelper::Copy(const std::string& source, const std::string& target) {
    int result = 1;
    if (!SetPath(source)) {
        LastPreviewError = 1052;
        MessageBoxText().ShowLastError(source);
        return 0;
    }
    // A target that is the source file itself (the same path, or a hard link to it) already
    // holds the bytes; preparing it would delete or empty the source before it is read.
    struct stat src {}, dst {};
    if (stat(source.c_str(), &src) == 0 && lstat(target.c_str(), &dst) == 0 && S_ISREG(dst.st_mode) &&
        src.st_dev == dst.st_dev && src.st_ino == dst.st_ino) {
        SetPath(source);
        return 1;
    }
    const std::int32_t r = OpenChecked(target, true);
    if (r == 1050 || r == 1052) {
        LastPreviewError = r;
        MessageBoxText().ShowLastError(source);
        return 0;
    }
    if (r == 1065 || r == 1100) {
        LastPreviewError = 1065;
        MessageBoxText().ShowLastError(source);
        return 0;
    }
    // A no to overwriting is not treated as a failure: the result is 1 as for a finished copy, and
    // only LastPreviewError 1101 marks the skipped file.
    if (r == 1101) {
        LastPreviewError = 1101;
        SetPath(source);
        return 1;
    }
    // Kept outside fd_, which OpenPath closes and then uses for the source.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        LastPreviewError = 1052;
        MessageBoxText().ShowLastError(source);
        return 0;
    }
    if (!OpenPath(source, 0)) {
        ::close(out);
        LastPreviewError = 1052;
        MessageBoxText().ShowLastError(source);
        return 0;
    }
    std::string block(kFileHelperBlock, '\0');
    for (;;) {
        const ssize_t n = platform::readUpTo(fd_, block.data(), block.size());
        if (n < 0 || (n > 0 && !platform::writeAll(out, block.data(), static_cast<std::size_t>(n)))) {
            result = 0;
            break;
        }
        if (n == 0) break;
    }
    // The times are set after the last write, which would otherwise change the modification time
    // again.
    if (result == 1) {
        struct stat st {};
        if (fstat(fd_, &st) == 0) {
            const timespec times[2] = {st.st_atim, st.st_mtim};
            futimens(out, times);
        }
    }
    // close can be the first to report a failed write, for instance on a network file system, so
    // it decides the result too.
    if (::close(out) != 0) result = 0;
    Close();
    if (result == 0) {
        LastPreviewError = 1050;
        MessageBoxText().ShowLastError(source);
    }
    return result;
}

int FileHelper::CopyToFolder(const std::string& source, const std::string& folder, std::string* target) {
    const std::string path = FileHelper_JoinPath(folder, FileHelper_FileNameOf(source));
    // Set before copying, so the caller knows the path even when Copy fails.
    if (target) *target = path;
    return Copy(source, path);
}

int FileHelper::CopyToFolder(const std::string& source, const std::string& folder) {
    return CopyToFolder(source, folder, nullptr);
}

int FileHelper::CopyToFolder(const std::string& folder, std::string* target) {
    // The copy of path_ is needed: Copy stores the target in path_ while it still reads its source
    // argument, which would change with it.
    return CopyToFolder(std::string(path_), folder, target);
}

int FileHelper::CopyToFolder(const std::string& folder) {
    return CopyToFolder(std::string(path_), folder, nullptr);
}

} // namespace vazi
