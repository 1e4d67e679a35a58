/*
 * Works out per-user paths from the environment and the running process. The configuration paths
 * all build on configRoot, which creates its folder on the way; errors in creating folders are
 * dropped there, so a caller meets them only on using the path. The temporary folder is held to
 * more: each candidate is checked after its creation, and one that fails is passed over.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;

std::string configRoot() {
    std::string root;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') root = x;
    else if (const char* h = std::getenv("HOME"); h && *h) root = std::string(h) + "/.config";
    else root = "/tmp/brevik-config-" + std::to_string(getuid());
    std::error_code ec;
    fs::create_directories(root, ec);
    return root;
}

std::string settingsFolder(const std::string& applicationTitle) {
    const std::string folder = configRoot() + "/" + applicationTitle;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

std::string winIniPath() { return configRoot() + "/win.ini"; }

static bool privateFolderUsable(const std::string& folder) {
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    // This check decides, not mkdir, which also fails when the folder already exists. lstat does
    // not follow a symbolic link, so a link is refused.
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Must be a real folder of ours that nobody else can write into.
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string privateTempFolder() {
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/') {
        const std::string folder = std::string(r) + "/brevik";
        if (privateFolderUsable(folder)) return folder;
    }
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    const std::string folder = (tmp / ("brevik-" + std::to_string(getuid()))).string();
    if (privateFolderUsable(folder)) return folder;
    return std::string();
}

std::string executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return exe.parent_path().string() + "/";
}

} // namespace platform
