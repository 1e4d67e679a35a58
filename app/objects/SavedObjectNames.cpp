// Object file names, image folder names, index values and the checks on names that become
// file names or index entries.
#include "app/objects/SavedObject.h"

#include "app/core/FileManagement.h"
#include "app/core/TextFunctions.h"
#include "platform/CodePage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace SavedObject {
namespace {

constexpr std::size_t kMaxTypedName = 255;

bool HasControlByte(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

} // namespace

std::string MakeObjectFullFileName(const std::string& folder, std::string& objectName,
                                   const std::string& extension) {
    objectName = platform::toUpper(TextFunctions::TrimTrailingBlanks(objectName));
    if (extension == ".FRM" || extension == ".VAR" || extension == ".CTM" || extension == ".HEX") {
        if (objectName.find(extension) == std::string::npos) objectName += extension;
    } else if (extension == ".TTF_SFP") {
        if (objectName.find(".SFP") == std::string::npos && objectName.find(".TTF") == std::string::npos)
            objectName += extension;
    }
    return FileManagement::BuildFullFileName(folder, objectName);
}

std::string MakeDataDirName(int16_t imageNumber) {
    return "Data" + platform::toDecimalZeroFilled(imageNumber, 3);
}

std::string JoinWithComma(const std::string& a, const std::string& b) {
    return a + "," + b;
}

std::string MakeDataIniKey(int16_t imageNumber, std::string& folderName) {
    folderName = MakeDataDirName(imageNumber);
    return JoinWithComma(TreeKeyPrefix(), folderName);
}

bool IsImageFolderName(const std::string& name) {
    if (name.size() != 7 || !platform::equalsNoCase(name.substr(0, 4), "Data")) return false;
    int number = 0;
    for (std::size_t i = 4; i < 7; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        number = number * 10 + (name[i] - '0');
    }
    return number >= 1;
}

std::string SplitDataIniKey(const std::string& value, std::string& folderName) {
    folderName.clear();
    // An image entry is "title,DataNNN": a comma, then "Data" (any case) and a number from 001 to
    // 999 ending the value. Anything else, even a value holding ",Data" elsewhere, names a
    // directory, so no path is ever built from it.
    const auto comma = platform::toUpper(value).find(",DATA");
    if (comma == std::string::npos || value.size() < comma + 8) return value;
    const std::string folder = value.substr(value.size() - 7);
    if (value[value.size() - 8] != ',' || !IsImageFolderName(folder)) return value;
    folderName = folder;
    return value.substr(0, value.size() - 8);
}

std::string SplitDataIniKey_Old(const std::string& value, std::string& folderName) {
    return SplitDataIniKey(value, folderName);
}

bool IsSafeFileName(const std::string& name) {
    if (platform::trim(name).empty() || HasControlByte(name)) return false;
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

std::optional<std::string> CleanTypedName(const std::string& typed, TypedName kind) {
    // Only blanks are trimmed: a tab or line end stays in and refuses the name.
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string name = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    if (name.size() > kMaxTypedName || HasControlByte(name)) return std::nullopt;
    if (kind == TypedName::Directory) {
        if (name.find_first_of("\\[]") != std::string::npos) return std::nullopt;
        std::string folder;
        SplitDataIniKey(name, folder);
        if (!folder.empty()) return std::nullopt;
    }
    return name;
}

std::string FindFileInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || !IsSafeFileName(name)) return std::string();
    const std::string exact = FileManagement::BuildFullFileName(folder, name);
    if (IsRegularFile(exact)) return exact;
    // Images copied from other systems or FAT media may spell their files in another case.
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return std::string();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!platform::equalsNoCase(entry->d_name, name)) continue;
        const std::string path = FileManagement::BuildFullFileName(folder, entry->d_name);
        if (IsRegularFile(path)) return path;
    }
    return std::string();
}

} // namespace SavedObject
