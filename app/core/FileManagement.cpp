/*
 * Builds paths and creates, reads, writes, measures and deletes files, mostly through direct
 * system calls. Joined names pass through BuildFullFileName, which leaves a failure pending for an
 * empty folder; some callers wrap it in a FailureScope to drop that. Whole-file writes go through
 * replaceFile, while appending writes into the existing file. Functions that report a failure trap
 * errno first and call ErrorMng::ReportError straight after, because later calls may change errno.
 */
#include "app/core/FileManagement.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/ShellExe.h"
#include "app/core/Software.h"
#include "app/core/TextFunctions.h"
#include "platform/CodePage.h"
#include "platform/FdIo.h"
#include "platform/Paths.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace FileManagement {
namespace {

bool isAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

// to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes no
// terminating zero, hence the length taken from result.ptr.
std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Writes text + CR LF into the file opened with `flags`; failures reported 400 (open) / 401 (write).
void writeTextLine(const std::string& fullName, const std::string& text, int flags) {
    if (fullName.empty()) return;
    const int fd = ::open(fullName.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        ErrorMng::TrapErrno(errno);
        ErrorMng::ReportError("400", fullName, "");
        return;
    }
    const std::string line = text + "\r\n";
    const bool written = platform::writeAll(fd, line.data(), line.size());
    // Saved before close, which may set errno itself. The trap below then names the write's error
    // if the write failed, else the one from close.
    const int writeErrno = errno;
    // Some file systems deliver a delayed write error only at close, so its result counts as part
    // of the write.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ErrorMng::TrapErrno(written ? errno : writeErrno);
        ErrorMng::ReportError("401", fullName, "");
    }
}

// Replaces the file with exactly these bytes: a temporary file beside it, then a rename over
// the name, so a link standing at the name is replaced, never written through, and a failure
// leaves the old file whole. `made` tells whether the temporary file could be made; errno
// tells why it failed.
bool replaceFile(const std::string& fullName, const std::string& bytes, bool& made) {
    // mkstemp needs the six X at the end and overwrites them with the name it chose. Staying in
    // the target's folder keeps both names on one file system, which rename requires.
    std::string temporary = fullName + ".tmpXXXXXX";
    const int fd = ::mkstemp(temporary.data());
    made = fd >= 0;
    if (!made) return false;
    // A regular file keeps its permissions; a new one (or one replacing a link) gets the usual.
    struct stat st {};
    // lstat looks at the name itself, so a link is not taken for the regular file it points to and
    // the new file gets 0644. mkstemp creates with 0600, so the mode has to be set either way.
    const bool regular = ::lstat(fullName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    bool ok = ::fchmod(fd, regular ? (st.st_mode & 0777) : 0644) == 0;
    ok = ok && platform::writeAll(fd, bytes.data(), bytes.size());
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    // Reached only after writing and closing succeeded; until this point the old file is
    // untouched.
    if (ok && ::rename(temporary.c_str(), fullName.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        // unlink may have changed errno, and RewriteTextFile reads it right after the return.
        errno = failure;
    }
    return ok;
}

// A folder opens for reading on this system, but it is no file to read.
bool isFolder(const std::string& name) {
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string dateText(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d/%m/%Y %H:%M:%S", &t);
    return buffer;
}

} // namespace

std::string BuildFullFileName(const std::string& folder, const std::string& name) {
    if (isAbsolute(name)) return name;
    if (folder.empty()) {
        // Only trapped, not shown: the caller decides whether to report it or let its FailureScope
        // drop it.
        ErrorMng::Trap(5, "Invalid procedure call or argument");
        return name;
    }
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string AddExtension(const std::string& folder, const std::string& name, const std::string& extension) {
    // A dot anywhere in the extension means it is appended as it stands: "log" and ".log" both
    // turn "a" into "a.log".
    if (extension.find('.') != std::string::npos) return BuildFullFileName(folder, name + extension);
    return BuildFullFileName(folder, name + "." + extension);
}

bool SplitFullFileName(const std::string& fullName, std::string& folder, std::string& fileName) {
    const auto slash = fullName.rfind('/');
    // "/a/b.txt" splits into "/a/" and "b.txt". A name without a slash, or one directly under the
    // root such as "/b.txt", is refused and both outputs are emptied.
    if (slash == std::string::npos || slash == 0) {
        folder.clear();
        fileName.clear();
        return false;
    }
    folder = fullName.substr(0, slash + 1);
    fileName = fullName.substr(slash + 1);
    return true;
}

std::string GetUniqueFileName(const std::string& folder, const std::string& name, const std::string& extension) {
    std::string base = TextFunctions::TrimTrailingBlanks(name);
    const std::string upperBase = platform::toUpper(base);
    // Cuts the name where the extension first occurs, ignoring case: "REPORT.TXT" with ".txt"
    // leaves "REPORT", so the extension is not doubled below.
    if (const auto at = upperBase.find(platform::toUpper(extension)); !extension.empty() && at != std::string::npos)
        base = base.substr(0, at);
    std::string candidate = AddExtension(folder, base, extension);
    // With "REPORT" and ".txt" the names tried are REPORT.txt, REPORT000.txt, REPORT001.txt and so
    // on. The counter trails the name under test by one step, so the last number tried is 32767.
    for (int counter = 0; FileExists(candidate); ++counter) {
        if (counter > 32767) {
            ErrorMng::Trap(6, "Overflow");
            return std::string();
        }
        candidate = BuildFullFileName(folder, base + platform::toDecimalZeroFilled(counter, 3) + extension);
    }
    return candidate;
}

bool FileExists(const std::string& fullName) { return ShellExe::FileExistsRaw(fullName); }

bool FileExistsInDirectory(const std::string& folder, const std::string& name) {
    // Drops the failure that BuildFullFileName leaves for an empty folder and keeps one the caller
    // already had pending.
    ErrorMng::FailureScope scope;
    return FileExists(BuildFullFileName(folder, name));
}

bool DirectoryExists(const std::string& folder) {
    struct stat st {};
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryTree(const std::string& folder) {
    if (folder.empty()) return false;
    // Starts behind the first character so that a leading "/" is not taken as a level of its own.
    // "/a/b" is handled as "/a/" and then "/a/b".
    std::size_t position = 1;
    while (true) {
        const auto slash = folder.find('/', position);
        const std::string level = slash == std::string::npos ? folder : folder.substr(0, slash + 1);
        // The second check accepts a folder that appeared between the first check and mkdir.
        // Levels made before a failure stay in place.
        if (!DirectoryExists(level) && ::mkdir(level.c_str(), 0755) != 0 && !DirectoryExists(level)) return false;
        // The end is reached when no slash is left or when the slash is the last character, so
        // "/a/" does not search beyond itself.
        if (slash == std::string::npos || slash + 1 >= folder.size()) return true;
        position = slash + 1;
    }
}

std::string BrowseForDirectory(QWidget* owner, const std::string& title, const std::string& startFolder) {
    return ShellExe::BrowseFolderDialog(owner, title, startFolder);
}

bool DeleteFileByShell(const std::string& fullName) { return ShellExe::ShellDeleteFile(fullName); }

void DeleteFileInDirectory(const std::string& folder, const std::string& name) {
    // The result of unlink is ignored, so a missing file passes silently.
    ErrorMng::FailureScope scope;
    const std::string full = BuildFullFileName(folder, name);
    ::unlink(full.c_str());
}

bool CreateEmptyFile(const std::string& fullName) {
    bool made = false;
    // No failure is reported here; the caller has only the false result, and `made` is needed just
    // for the call.
    return !fullName.empty() && replaceFile(fullName, std::string(), made);
}

bool ReadWholeFile(const std::string& fullName, std::string& text) {
    text.clear();
    if (fullName.empty()) return false;
    // A stream need not set errno when opening fails, so an old value must not be taken for the
    // cause; ENOENT stands in when none is set.
    errno = 0;
    std::ifstream in(fullName, std::ios::binary);
    if (!in || isFolder(fullName)) {
        ErrorMng::TrapErrno(in ? EISDIR : (errno ? errno : ENOENT));
        ErrorMng::ReportError("400", "", "");
        return false;
    }
    std::ostringstream content;
    // An empty file sets the fail bit of `content`, not of `in`, so it comes back as true with an
    // empty text.
    content << in.rdbuf();
    if (in.bad()) {
        ErrorMng::TrapErrno(errno ? errno : EIO);
        ErrorMng::ReportError("403", "", "");
    }
    text = content.str();
    return true;
}

bool ReadFileUpToMarker(const std::string& fullName, const std::string& marker, std::string& text) {
    if (!ReadWholeFile(fullName, text)) return false;
    // The cut keeps the marker's first character: "AB#CD" with marker "#" becomes "AB#". An empty
    // marker is skipped because find would match it at position 0 and leave one character; a
    // marker not found leaves the text whole.
    if (!marker.empty())
        if (const auto at = text.find(marker); at != std::string::npos) text.resize(at + 1);
    return true;
}

void AppendTextToFile(const std::string& fullName, const std::string& text) {
    writeTextLine(fullName, text, O_APPEND);
}

void RewriteTextFile(const std::string& fullName, const std::string& text) {
    if (fullName.empty()) return;
    bool made = false;
    if (replaceFile(fullName, text + "\r\n", made)) return;
    // replaceFile has kept the errno of the step that failed; `made` tells a file that could not
    // be created (400) from one that could not be finished (401).
    ErrorMng::TrapErrno(errno);
    ErrorMng::ReportError(made ? "401" : "400", fullName, "");
}

int64_t GetFileLength(const std::string& fullName) {
    const bool folder = isFolder(fullName);
    // A folder is given -1 here so that it shares the failure branch below. That branch returns 0,
    // the same value as for an empty file.
    const int fd = folder ? -1 : ::open(fullName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ErrorMng::TrapErrno(folder ? EISDIR : errno);
        ErrorMng::ReportError("400", "", "");
        return 0;
    }
    struct stat st {};
    const int64_t length = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    ::close(fd);
    return length;
}

std::string GetFileSizeText(int64_t& length, const std::string& fullName) {
    // With a name the file is measured and the caller's variable updated; with an empty name the
    // length passed in is formatted. 1536 bytes give "1.5" in the first part, as the divisor is
    // 1024.
    if (!fullName.empty()) length = GetFileLength(fullName);
    return fixed(static_cast<double>(length) / 1024.0, 1) + " " + AllTexts::GetText("352") + " (" +
           platform::toDecimal(length) + " " + AllTexts::GetText("353") + ")";
}

std::string GetFileSizeKText(const std::string& fullName) {
    // The divisor here is 1000, unlike GetFileSizeText: 1536 bytes give "1.54".
    return fixed(static_cast<double>(GetFileLength(fullName)) / 1000.0, 2);
}

bool GetFileDateAndAttribute(const std::string& fullName, std::string& created, std::string& accessed,
                             std::string& modified, std::string& attribute) {
    created.clear();
    accessed.clear();
    modified.clear();
    // Result is true on every path, so a failed lookup shows only as empty date texts and the
    // attribute "N", besides the reported failure.
    attribute = "N";
    struct stat st {};
    if (::stat(fullName.c_str(), &st) == 0) {
        created = accessed = modified = dateText(st.st_mtime);
    } else {
        ErrorMng::TrapErrno(errno);
        ErrorMng::ReportError("386", "", "");
    }
    struct stat at {};
    if (::stat(fullName.c_str(), &at) != 0) {
        ErrorMng::TrapErrno(errno);
        ErrorMng::ReportError("386", "", "");
        return true;
    }
    // Attribute value as the letters know it: read-only 1, hidden 2 (a dot name), folder 16.
    int value = 0;
    // Only the owner's write bit is looked at, not whether this user may write.
    if ((at.st_mode & S_IWUSR) == 0) value |= 1;
    std::string folder;
    std::string name;
    if (SplitFullFileName(fullName, folder, name) && !name.empty() && name.front() == '.') value |= 2;
    if (S_ISDIR(at.st_mode)) value |= 16;
    // Only single attributes have a letter. A folder with a dot name adds up to 2 + 16 = 18 and
    // gets "?".
    switch (value) {
    case 0: attribute = "N"; break;
    case 1: attribute = "R"; break;
    case 2: attribute = "H"; break;
    case 16: attribute = "D"; break;
    default: attribute = "?"; break;
    }
    return true;
}

// Tries each folder by really creating the file there, since that shows whether the folder can be
// written. The returned path does not prove success: when no private folder is available, or
// creation there fails, a path still comes back.
std::string PrepareTempFile(const std::string& fallbackFolder) {
    const std::string inProgramFolder = BuildFullFileName(Software::GetAppPath(), "TVL.TMP");
    DeleteFileByShell(inProgramFolder);
    if (CreateEmptyFile(inProgramFolder)) return inProgramFolder;
    if (!fallbackFolder.empty()) {
        const std::string inFallback = BuildFullFileName(fallbackFolder, "TVL.TMP");
        DeleteFileByShell(inFallback);
        if (CreateEmptyFile(inFallback)) return inFallback;
    }
    const std::string privateFolder = platform::privateTempFolder();
    if (privateFolder.empty()) return fallbackFolder.empty() ? inProgramFolder : BuildFullFileName(fallbackFolder, "TVL.TMP");
    const std::string inPrivate = BuildFullFileName(privateFolder, "TVL.TMP");
    ::unlink(inPrivate.c_str());
    CreateEmptyFile(inPrivate);
    return inPrivate;
}

} // namespace FileManagement
