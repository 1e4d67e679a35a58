#include "vazi/commands/StringHelpers.h"

#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace vazi {

std::string SplitFirstFolder(std::string& text) {
    const auto pos = text.find('/');
    if (pos == std::string::npos) {
        std::string whole = std::move(text);
        text.clear();
        return whole;
    }
    std::string first = text.substr(0, pos);
    text.erase(0, pos + 1);
    return first;
}

std::string StringBeforeMarker(const std::string& text, const std::string& marker) {
    const auto pos = text.find(marker);
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string StringAfterMarker(const std::string& text, const std::string& marker) {
    const auto pos = text.find(marker);
    return pos == std::string::npos ? std::string() : text.substr(pos + marker.size());
}

void TrimRightBlanks(char* buffer) {
    if (!buffer) return;
    std::size_t n = std::strlen(buffer);
    while (n > 0 && buffer[n - 1] == ' ')
        buffer[--n] = '\0';
}

static bool isAsciiAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string LeadingAlnumOr(const std::string& text, const std::string& extra) {
    std::size_t i = 0;
    while (i < text.size() && (isAsciiAlnum(text[i]) || extra.find(text[i]) != std::string::npos))
        ++i;
    return text.substr(0, i);
}

std::string LeadingAlnum(const std::string& text) {
    return LeadingAlnumOr(text, std::string());
}

std::string BytesToText(const void* bytes, std::size_t count) {
    if (!bytes || count == 0) return std::string();
    return std::string(static_cast<const char*>(bytes), count);
}

std::string FileHelper_GetModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FileHelper_GetModuleFolder), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        if (!path.empty() && path.front() != '/') {
            // A relative load path: resolve it against the current folder.
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) path = FileHelper_JoinPath(cwd, path);
        }
        const auto pos = path.rfind('/');
        if (pos != std::string::npos) return path.substr(0, pos + 1);
    }
    return "./";
}

std::string FileHelper_JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    std::string left = folder;
    while (left.size() > 1 && left.back() == '/')
        left.pop_back();
    std::size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    if (left == "/") return "/" + name.substr(start);
    return left + "/" + name.substr(start);
}

std::string FileHelper_FileNameOf(const std::string& path) {
    const auto pos = path.rfind('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string FileHelper_FolderOf(const std::string& path) {
    const auto pos = path.rfind('/');
    if (pos == std::string::npos) return path;
    // A file in the root folder: the root itself, so that joining a name keeps it absolute.
    return pos == 0 ? std::string("/") : path.substr(0, pos);
}

} // namespace vazi
