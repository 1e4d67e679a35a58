/*
 * Carries out file operations and INI access and turns failures into messages or pending errors.
 * The INI calls first test that the file exists, show a box if it does not, and otherwise pass the
 * work to the profile engine. The file operations collect their error in one error_code, which is
 * reported in a single place after the switch.
 */
#include "app/core/ShellExe.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/UiServices.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <sys/stat.h>

#include <filesystem>

namespace ShellExe {
namespace fs = std::filesystem;

// The error_code overloads report file errors in ec instead of throwing, so one check at the end
// serves all modes. An unknown mode such as 3 sets ec itself and is reported the same way.
bool ShFileOperation(int16_t mode, const std::string& source, const std::string& target) {
    std::error_code ec;
    switch (mode) {
    case 0:
        if (fs::exists(source, ec))
            fs::copy(source, target, fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
        break;
    case 1:
        if (fs::exists(source, ec)) fs::rename(source, target, ec);
        break;
    // symlink_status looks at the link itself, so a link whose target is gone is still deleted.
    // Looking up a missing name can leave an error in ec, which is why that branch clears it.
    case 2:
        // Final deletion: nothing goes to a wastebasket and nobody is asked. A missing file is
        // no failure of the operation.
        if (fs::symlink_status(source, ec).type() != fs::file_type::not_found) fs::remove_all(source, ec);
        else ec.clear();
        break;
    default:
        ec = std::make_error_code(std::errc::invalid_argument);
        break;
    }
    if (ec) {
        ErrorMng::Trap(ErrorMng::kFailureFile, ec.message());
        ErrorMng::ReportError("800", source, "");
        return false;
    }
    return true;
}

bool ShellDeleteFile(const std::string& fullName) { return ShFileOperation(2, fullName, ""); }

std::string ReadIniString(const std::string& iniFile, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
    if (!FileExistsRaw(iniFile)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText("403"), AllTexts::GetText("406") + iniFile);
        return std::string();
    }
    // Keys A and B give four characters: A, zero, B, zero. The caller has to use the string's
    // size, since reading it as a C string would stop after A.
    if (key.empty()) {
        std::string names;
        for (const auto& name : platform::profile::keyNames(iniFile, section)) {
            names += name;
            names += '\0';
        }
        return names;
    }
    return platform::profile::readString(iniFile, section, key, defaultValue);
}

std::string ReadIniSection(const std::string& iniFile, const std::string& section) {
    return ReadIniString(iniFile, section, "", "");
}

int16_t ReadIniInteger(const std::string& iniFile, const std::string& section, const std::string& key,
                       int32_t defaultValue) {
    if (!FileExistsRaw(iniFile)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText("300"), AllTexts::GetText("406") + iniFile);
        return -1;
    }
    const long long value = platform::profile::readInt(iniFile, section, key, defaultValue);
    // The range is tested before the cast, which would otherwise change the number: 40000 would
    // become -25536. With a default of 5 the caller gets 5 and a pending failure.
    if (value < -32768 || value > 32767) {
        ErrorMng::Trap(6, "Overflow");
        return static_cast<int16_t>(defaultValue);
    }
    return static_cast<int16_t>(value);
}

bool WriteIniString(const std::string& iniFile, const std::string& section, const std::string& key,
                    const std::string& value) {
    if (!FileExistsRaw(iniFile)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText("300"), AllTexts::GetText("406") + iniFile);
        return false;
    }
    return platform::profile::writeString(iniFile, section, key, value);
}

std::string BrowseFolderDialog(QWidget* owner, const std::string& title, const std::string& startFolder) {
    std::string start = startFolder;
    // Drops one trailing slash, so "/data/" becomes "/data"; the length test keeps the root "/"
    // intact.
    if (start.size() > 1 && start.back() == '/') start.pop_back();
    return Ui().ChooseFolder(owner, title, start);
}

bool FileExistsRaw(const std::string& fullName) {
    struct stat st {};
    // stat follows links, so a link with a missing target counts as absent, and so does a name
    // that cannot be examined.
    return !fullName.empty() && ::stat(fullName.c_str(), &st) == 0;
}

} // namespace ShellExe
