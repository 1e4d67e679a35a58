/*
 * Keeps the program's identity (titles, folder, icon, variables file and section names) in one
 * static object that the accessors read. LoadSoftwareIdentity fills it from an INI file found by
 * name in the program folder. The folder and program name decide where that file is sought and
 * which section is read, so overrides of them must be set before loading. PrepareFormLook then
 * applies title, icon and character set to a window.
 */
#include "app/core/Software.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/ShellExe.h"
#include "platform/Paths.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <filesystem>

namespace Software {
namespace {

struct Identity {
    std::string applicationTitle = "Brevik";
    std::string appPath;
    std::string exeName;
    std::string windowTitleBase;
    std::string comments;
    std::string iconFileName;
    std::string variablesFileName;
    std::string mechanicalSection;
    std::string systemSection;
};

Identity& identity() {
    static Identity id;
    return id;
}

// With an empty default, a missing key and an empty value look alike; the loader treats both as
// not given.
std::string valueOrEmpty(const std::string& iniFile, const std::string& section, const std::string& key) {
    return ShellExe::ReadIniString(iniFile, section, key, "");
}

} // namespace

const std::string& ApplicationTitle() { return identity().applicationTitle; }
void SetApplicationTitle(const std::string& title) { identity().applicationTitle = title; }

std::string GetAppPath() {
    // Asked anew on each call while no folder is set, so setting an empty folder returns to the
    // executable's own.
    if (identity().appPath.empty()) return platform::executableFolder();
    return identity().appPath;
}

// Keeps a closing slash on any folder that is not empty: "/opt/app" is stored as "/opt/app/".
void SetAppPath(const std::string& folder) {
    identity().appPath = folder;
    if (!folder.empty() && folder.back() != '/') identity().appPath += '/';
}

std::string GetExeName() {
    if (!identity().exeName.empty()) return identity().exeName;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The stem drops the folder and the last extension, so "/usr/bin/tool.bin" gives "tool". The
    // fixed name is used when the link cannot be read.
    return ec ? std::string("Brevik") : exe.stem().string();
}

void SetExeName(const std::string& name) { identity().exeName = name; }

// Tries the given name, the program name, the title and then the general name, and returns the
// first that exists. A name without ".ini" gets it added, so "Brevik" is sought as "Brevik.ini".
// Empty when none is found.
std::string FindSoftwareIniFile(const std::string& fileName) {
    for (std::string candidate : {fileName, GetExeName(), ApplicationTitle(), std::string("Software.ini")}) {
        if (candidate.empty()) continue;
        if (candidate.find(".ini") == std::string::npos) candidate += ".ini";
        const std::string full = FileManagement::BuildFullFileName(GetAppPath(), candidate);
        if (FileManagement::FileExists(full)) return full;
    }
    return std::string();
}

void LoadSoftwareIdentity(const std::string& fileName, const std::string& variablesSection,
                          const std::string& mechanicalPrefix, const std::string& systemPrefix) {
    Identity& id = identity();
    const std::string iniFile = FindSoftwareIniFile(fileName.empty() ? std::string("Software.ini") : fileName);
    // Set only after the search, because FindSoftwareIniFile still tries the previous title as a
    // file name. This title also stands when no file is found; the other fields then keep what
    // they had.
    id.applicationTitle = GetExeName();
    if (iniFile.empty()) return;

    const std::string section = GetExeName();
    if (const std::string title = valueOrEmpty(iniFile, section, "Title"); !title.empty()) {
        id.windowTitleBase = title;
        id.applicationTitle = title;
    }
    if (const std::string comments = valueOrEmpty(iniFile, section, "Comments"); !comments.empty())
        id.comments = comments;
    if (const std::string icon = valueOrEmpty(iniFile, section, "Icon"); !icon.empty()) {
        const std::string full = FileManagement::BuildFullFileName(GetAppPath(), icon);
        // An icon that does not exist is not stored, so an earlier icon name stays.
        if (FileManagement::FileExists(full)) id.iconFileName = full;
    }

    // The language must be known before the names below are built, as it is both a key and part of
    // the section names.
    if (AllTexts::CurrentLanguageSection().empty()) AllTexts::InitLanguage();
    const std::string language = AllTexts::CurrentLanguageSection();

    // The INI file itself serves as variables file unless the language names another one that
    // exists.
    id.variablesFileName = iniFile;
    if (!variablesSection.empty() && !language.empty()) {
        const std::string named = valueOrEmpty(iniFile, variablesSection, language);
        if (!named.empty()) {
            const std::string full = FileManagement::BuildFullFileName(GetAppPath(), named);
            if (FileManagement::FileExists(full)) id.variablesFileName = full;
        }
    }
    // A section name is prefix plus language: "Sys" and "English" give "SysEnglish". If that
    // section lists no keys, the first language's name is used instead, without a test that it has
    // any.
    id.mechanicalSection = mechanicalPrefix + language;
    id.systemSection = systemPrefix + language;
    if (ShellExe::ReadIniSection(id.variablesFileName, id.mechanicalSection).empty())
        id.mechanicalSection = mechanicalPrefix + AllTexts::GetFirstLanguage();
    if (ShellExe::ReadIniSection(id.variablesFileName, id.systemSection).empty())
        id.systemSection = systemPrefix + AllTexts::GetFirstLanguage();
}

// Call it once the window's controls exist, since the logo label is sought among its children and
// the character set is applied to the form last. A null window is ignored.
void PrepareFormLook(QWidget* window, const std::string& text1, const std::string& text2) {
    if (!window) return;
    window->setWindowTitle(AllTexts::ToDisplay(Displays::BuildWindowTitle(text1, text2)));
    if (!IconFileName().empty()) {
        const QString file = QString::fromLocal8Bit(IconFileName().c_str());
        const QIcon icon(file);
        if (!icon.isNull()) window->setWindowIcon(icon);
        if (auto* logo = window->findChild<QLabel*>("ImageEntreprise")) {
            const QPixmap picture(file);
            if (!picture.isNull()) logo->setPixmap(picture);
        }
    }
    AllTexts::ApplyCharsetToForm(window);
}

// Gives a reference that can be written, so a caller can change the stored title base directly.
std::string& WindowTitleBase() { return identity().windowTitleBase; }
const std::string& Comments() { return identity().comments; }
const std::string& IconFileName() { return identity().iconFileName; }
const std::string& VariablesFileName() { return identity().variablesFileName; }
const std::string& MechanicalVariablesSection() { return identity().mechanicalSection; }
const std::string& SystemVariablesSection() { return identity().systemSection; }

void ResetIdentity() {
    // Copies, not references: the assignment below overwrites the whole object. Folder and program
    // name survive because they say where to load from; the rest returns to its defaults.
    const std::string appPath = identity().appPath;
    const std::string exeName = identity().exeName;
    identity() = Identity{};
    identity().appPath = appPath;
    identity().exeName = exeName;
}

} // namespace Software
