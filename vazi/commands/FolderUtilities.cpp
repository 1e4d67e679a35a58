#include "vazi/commands/FolderUtilities.h"

#include "platform/CodePage.h"
#include "vazi/commands/FileHelper.h"
#include "vazi/commands/MessageBoxText.h"
#include "vazi/commands/StringHelpers.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vazi {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxTitle = 127;

struct SharedFolders {
    std::string selected;
    std::string start;
    std::string title;
};

SharedFolders& shared() {
    static SharedFolders s;
    return s;
}

// Whether a path is the folder itself or lies somewhere below it, both with every link resolved;
// of a path that does not exist yet, its existing part is resolved. False when the folder cannot
// be resolved (the walk then reports it).
bool liesInside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    const fs::path inner = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = root.begin();
    auto i = inner.begin();
    for (; r != root.end(); ++r, ++i)
        if (i == inner.end() || *i != *r) return false;
    return true;
}

struct Entry {
    std::string name;
    struct stat st;
};

// Lists a folder without following a link at the folder itself when noFollow is set.
bool listFolder(const std::string& folder, bool noFollow, std::vector<Entry>& entries, struct stat& self) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) return false;
    if (fstat(fd, &self) != 0) {
        ::close(fd);
        return false;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* e = readdir(dir)) {
        Entry entry{e->d_name, {}};
        if (entry.name == "." || entry.name == "..") continue;
        if (fstatat(dirfd(dir), e->d_name, &entry.st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

// The part of a walked path below the start folder. The start may be given with trailing
// separators ("src/" or "src//") while the walked paths are joined with exactly one.
std::string relativeTo(const std::string& path, const std::string& start) {
    std::string root = start;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (path.compare(0, root.size(), root) != 0) return path;
    if (path.size() == root.size()) return std::string();
    if (root == "/") return path.substr(1);
    if (path[root.size()] == '/') return path.substr(root.size() + 1);
    return path;
}

bool isSkippedSystemFolder(const std::string& path) {
    return path == "/proc" || path == "/sys" || path == "/dev";
}

} // namespace

struct FolderUtility::WalkState {
    std::set<std::pair<dev_t, ino_t>> visited; // folders already searched
};

FolderUtility::FolderUtility() {
    shared() = SharedFolders{};
}

FolderUtility::FolderUtility(const std::string& path) {
    shared() = SharedFolders{};
    shared().selected = path;
    shared().start = path;
}

void FolderUtility::SetTitle(const std::string& title) {
    shared().title = title.substr(0, kMaxTitle);
}

void FolderUtility::Browse(const std::string& startFolder) {
    shared().start = startFolder;
    std::string preselect;
    if (!startFolder.empty()) {
        // The folder without a trailing '/'.
        preselect = FileHelper_FolderOf(FileHelper_JoinPath(startFolder, "1.Txt"));
        if (preselect.empty()) preselect = std::string(1, '/');
    }
    std::string chosen;
    if (BrowseForFolder(shared().title, preselect, chosen)) shared().selected = chosen;
}

std::string FolderUtility::BrowseFrom(const std::string& startFolder) {
    Browse(startFolder);
    return shared().selected;
}

std::string FolderUtility::GetSelectedFolder() const {
    return shared().selected;
}
std::string FolderUtility::GetStartFolder() const {
    return shared().start;
}

std::string FolderUtility::BrowseItem() {
    std::string chosen;
    if (BrowseForFolder("Select the folder", std::string(), chosen)) return chosen;
    return std::string();
}

int FolderUtility::NameMatches(const std::string& name, const std::string& path) {
    if (name.find(':') != std::string::npos) return path.find(name) != std::string::npos ? 1 : 0;
    return path == name ? 1 : 0;
}

int FolderUtility::FolderExists(const std::string& path) {
    return PathPresent(path) ? 1 : 0;
}

int FolderUtility::MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        LastPreviewError = 1000;
        return 1;
    }
    if (errno == EEXIST)
        LastPreviewError = 1053;
    else if (errno == ENOENT || errno == ENOTDIR)
        LastPreviewError = 1054;
    else
        LastPreviewError = 1052; // the folder cannot be created (no permission, no space, ...)
    return 0;
}

int FolderUtility::MakeSubFolder(const std::string& parent, const std::string& name) {
    return MakeFolder(FileHelper_JoinPath(parent, name));
}

int FolderUtility::RemoveFolder(const std::string& path, int& ask) {
    for (;;) {
        LastPreviewError = 1000;
        if (PathPresent(path) && ::rmdir(path.c_str()) != 0) LastPreviewError = 1067;
        if (LastPreviewError == 1000) return 1;
        if (!ask) {
            LastPreviewError = 1067;
            return 1;
        }
        const std::int32_t answer = MessageBoxText().Ask(1068, 1069, kBoxYesNoCancel, path);
        if (answer == kAnswerYes) continue;
        if (answer == kAnswerCancel) {
            LastPreviewError = 1065;
            return 0;
        }
        LastPreviewError = 1067;
        ask = 0;
        return 1;
    }
}

int FolderUtility::CopyLink(const std::string& source, const std::string& target, std::uint16_t& flags) {
    std::string linkText(4096, '\0');
    const ssize_t n = ::readlink(source.c_str(), linkText.data(), linkText.size());
    FileHelper helper;
    helper.SetFlags(flags);
    std::int32_t r = n < 0 || static_cast<std::size_t>(n) >= linkText.size() ? 1052 : 1000;
    if (r == 1000) {
        linkText.resize(static_cast<std::size_t>(n));
        // The same questions as for a file; the empty file they leave makes room for the link.
        r = helper.OpenChecked(target, true);
        if (r == 1101) {
            // Skipped at the user's word, which is no failure: the answers carry over.
            flags = helper.GetFlags();
            LastPreviewError = 1101;
            return 1;
        }
        if (r == 1000 && (::unlink(target.c_str()) != 0 || ::symlink(linkText.c_str(), target.c_str()) != 0))
            r = 1052;
    }
    if (r == 1000) {
        flags = helper.GetFlags();
        return 1;
    }
    LastPreviewError = (r == 1100 || r == 1065) ? 1065 : (r == 1050 ? 1050 : 1052);
    MessageBoxText().ShowLastError(source);
    return 0;
}

int FolderUtility::WalkFolder(const std::string& folder, std::uint16_t& flags, WalkState& state, bool root) {
    const bool removeMode = flags & FileHelper_TreeRemove;
    const bool searchMode = !removeMode && (flags & FileHelper_TreeFind);
    int result = 1;
    std::vector<Entry> entries;
    struct stat self {};
    // A removal never goes through a link, not even at its root.
    if (!listFolder(folder, removeMode || !root, entries, self)) {
        LastPreviewError = 1058;
        if (removeMode) return 1;
        if (!searchMode && !(flags & FileHelper_Quiet)) MessageBoxText().ShowLastError(folder);
        return 0;
    }
    if (searchMode && !state.visited.insert({self.st_dev, self.st_ino}).second) return 0;

    for (const Entry& e : entries) {
        const std::string path = FileHelper_JoinPath(folder, e.name);
        const bool isFolder = S_ISDIR(e.st.st_mode);
        const bool isLink = S_ISLNK(e.st.st_mode);
        if (removeMode) {
            if (isFolder) {
                if (WalkFolder(path, flags, state, false) == 0) return 0;
                int ask = (flags & FileHelper_Quiet) ? 0 : 1;
                const int asked = ask;
                if (RemoveFolder(path, ask) == 0) return 0;
                if (asked && !ask) flags |= FileHelper_Quiet;
            } else {
                // Without a start folder there is no tree to be relative to: the file's own path
                // is used as it stands (joined to an empty folder it would name a file under the
                // current directory).
                const std::string target =
                    shared().start.empty()
                        ? path
                        : FileHelper_JoinPath(shared().selected, relativeTo(path, shared().start));
                if (!PathPresent(target)) break;
                FileHelper helper;
                helper.SetFlags(flags);
                const int r = helper.Delete(target);
                flags = helper.GetFlags();
                if (r == 0) return 0;
            }
        } else if (searchMode) {
            if (!isFolder || isSkippedSystemFolder(path)) continue;
            if (platform::toUpper(path).find(shared().start) != std::string::npos) {
                shared().selected = path;
                return 1;
            }
            if (WalkFolder(path, flags, state, false) == 1) return 1;
        } else {
            const std::string target =
                FileHelper_JoinPath(shared().selected, relativeTo(path, shared().start));
            if (isFolder) {
                struct stat st {};
                if (lstat(target.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
                    // Something else (a link, a file) stands where the folder belongs: nothing
                    // is written through it.
                    LastPreviewError = 1053;
                    shared().selected = target;
                    shared().start = path;
                    return 0;
                }
                MakeFolder(target);
                if (WalkFolder(path, flags, state, false) == 0) return 0;
            } else if (isLink || S_ISREG(e.st.st_mode)) {
                int done = 0;
                if (isLink) {
                    done = CopyLink(path, target, flags);
                } else {
                    FileHelper helper;
                    helper.SetFlags(flags);
                    done = helper.Copy(path, target);
                    if (done) flags = helper.GetFlags();
                }
                if (!done) {
                    shared().selected = target;
                    shared().start = path;
                    return 0;
                }
            }
            // Pipes, devices and sockets are not copied: reading them could wait for ever.
        }
    }
    return searchMode ? 0 : result;
}

int FolderUtility::Walk(const std::string& folder, std::uint16_t* flags) {
    std::uint16_t local = 0;
    WalkState state;
    return WalkFolder(folder, flags ? *flags : local, state, true);
}

int FolderUtility::CopyTree(const std::string& source, const std::string& target, std::uint16_t* flags) {
    shared().selected = target;
    shared().start = source;
    std::uint16_t local = FileHelper_DefaultFlags;
    std::uint16_t& word = flags ? *flags : local;
    word &= static_cast<std::uint16_t>(~(FileHelper_TreeRemove | FileHelper_TreeFind));
    // A target inside its own source would be walked as part of the source and copied into
    // itself again and again until the path is too long: nothing is copied.
    if (liesInside(target, source)) {
        LastPreviewError = 1050;
        if (!(word & FileHelper_Quiet)) MessageBoxText().ShowLastError(target);
        return 0;
    }
    return Walk(source, &word);
}

int FolderUtility::RemoveTree(const std::string& folder, std::uint16_t* flags) {
    std::uint16_t local = FileHelper_TreeRemove;
    std::uint16_t& word = flags ? *flags : local;
    if (!(word & FileHelper_Quiet)) {
        if (!FolderExists(folder)) {
            MessageBoxText().AskNamedCaption("ButtonRemove", 1057, kBoxOk, folder);
            LastPreviewError = 1002;
            return 0;
        }
        const std::int32_t answer =
            MessageBoxText().AskNamedCaption("ButtonRemove", 1352, kBoxYesNoCancel, folder);
        if (answer != kAnswerYes) {
            LastPreviewError = 1002;
            return 1;
        }
    }
    int ask = 1;
    shared().selected = folder;
    shared().start = folder;
    word |= FileHelper_TreeRemove;
    const int result = Walk(folder, &word);
    if (word & FileHelper_Quiet) ask = 0;
    RemoveFolder(folder, ask);
    return result;
}

int FolderUtility::RemoveTreeAsking(const std::string& folder) {
    std::uint16_t flags = FileHelper_TreeRemove;
    return RemoveTree(folder, &flags);
}

std::string FolderUtility::FindFolderUnder(const std::string& root, const std::string& name) {
    std::uint16_t flags = FileHelper_Quiet | FileHelper_TreeFind;
    shared().start = platform::toUpper(name);
    if (Walk(root, &flags) == 1) return shared().selected;
    return root;
}

std::string FolderUtility::FindFolderOnC(const std::string& name) {
    return FindFolderUnder("/", name);
}

} // namespace vazi
