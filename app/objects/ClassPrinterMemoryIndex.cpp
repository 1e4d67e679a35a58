// The store folder, its index data.ini and the searches in it.
#include "app/objects/ClassPrinterMemory.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/ShellExe.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/DataIni.h"
#include "app/objects/SavedObject.h"
#include "app/settings/CSettings.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <array>
#include <set>

namespace {

// Works out which store folder is in use, makes sure that folder and its index are there, and
// answers from the index: the next free image folder, the next free key of a section, the folder
// of an image with a given title. These methods start with PrepareWorkingFullFileName_FromPrinter,
// which hands back the store and the index path, an empty path meaning failure. Without a folder
// from the caller they depend on Initialize_All having set LocalSettings, which ConfiguredStore
// reads. Title searches share one list of visited sections per search, compared without regard to
// case.
bool SectionWalked(std::vector<std::string>& walked, const std::string& section) {
    for (const auto& s : walked)
        if (platform::equalsNoCase(s, section)) return true;
    walked.push_back(section);
    return false;
}

// Depth-first search by title; a section is searched once even when the index names it twice.
std::string SearchTitle(const std::string& ini, const std::string& store, const std::string& section,
                        const std::string& title, std::vector<std::string>& walked) {
    // A second visit gives the same empty string as a section without the title, so the caller
    // simply goes on with its next entry.
    if (SectionWalked(walked, section)) return std::string();
    for (const auto& entry : DataIni::WalkSection(ini, section)) {
        std::string folder;
        const std::string name = SavedObject::SplitDataIniKey(entry.value, folder);
        // An entry without a folder is a directory; its own entries stand in the section named by
        // the path down to it.
        if (folder.empty()) {
            std::string found = SearchTitle(ini, store, SavedObject::JoinPath(section, name), title, walked);
            if (!found.empty()) return found;
        } else if (name == title) {
            // The first match in index order wins, so a later image with the same title is not
            // reached. Titles must match in case, unlike section names, and the folder is not
            // looked up on disk here.
            return FileManagement::BuildFullFileName(store, folder);
        }
    }
    return std::string();
}

} // namespace

namespace StoreProperties {
namespace {
// The one opener that SetOpener and Show share. It is created on the first call, so it can be set
// even while other static objects are still being built.
Opener& CurrentOpener() {
    static Opener opener;
    return opener;
}
} // namespace

// Hands back the opener that was in place, so a caller can install its own for a while and restore
// the former one afterwards.
Opener SetOpener(Opener opener) {
    Opener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

// Does nothing while no opener is set.
void Show(const std::string& kind, const std::string& text1, const std::string& text2) {
    if (CurrentOpener()) CurrentOpener()(kind, text1, text2);
}
} // namespace StoreProperties

// Only the address of the settings is kept, so they must outlive this object's use of them. Each
// call puts new font, format and graphic objects in place.
void ClassPrinterMemory::Initialize_All(const CSettings& pLocalSettings, const std::string& pstName) {
    LocalSettings = &pLocalSettings;
    LocalComm = nullptr;
    GlobalNetworkPrinter = pLocalSettings.ThePrinterNetwork.ConstIndexPrinterNoNetwork;
    GlobalName = pstName;
    GlobObjectFont = std::make_shared<ClassFont>();
    GlobObjectFormat = std::make_shared<ClassFormatCommon>();
    GlobObjectGrafic = std::make_shared<ClassGraphic>();
}

// Empty when there are no settings or no directories in them; callers take that as having no
// store.
std::string ClassPrinterMemory::ConfiguredStore() const {
    if (!LocalSettings || !LocalSettings->TheDirectories) return std::string();
    return LocalSettings->TheDirectories->FromThePrinter;
}

// Fills pstWorkingDirectoryDest in every case, even when it then returns an empty path. A returned
// path does not prove that the index exists, because the result of creating it is not looked at
// here; callers ask FileExists again.
std::string
ClassPrinterMemory::PrepareWorkingFullFileName_FromPrinter(std::string& pstWorkingDirectoryDest,
                                                           const std::string& pstWorkDirectorySrc) const {
    pstWorkingDirectoryDest = pstWorkDirectorySrc.empty() ? ConfiguredStore() : pstWorkDirectorySrc;
    if (pstWorkingDirectoryDest.empty()) return std::string();
    if (!FileManagement::DirectoryExists(pstWorkingDirectoryDest) &&
        !FileManagement::CreateDirectoryTree(pstWorkingDirectoryDest))
        return std::string();
    ErrorMng::FailureScope scope;
    const std::string ini = FileManagement::BuildFullFileName(pstWorkingDirectoryDest, DataIni::kFileName);
    // Only a missing index is created: an existing one keeps every entry.
    if (!FileManagement::FileExists(ini)) FileManagement::CreateEmptyFile(ini);
    return ini;
}

// Gives the lowest-numbered image folder that is free both in the index and on disk, without
// creating it. With 1 and 3 named in the index and 2 present on disk, the result is number 4. When
// no number is left it returns an empty string and leaves pstSubDir as it was.
std::string ClassPrinterMemory::Find_FullPathSubDir_Data(std::string& pstSubDir,
                                                         const std::string& pstWorkDirectorySrc) const {
    std::string store;
    const std::string ini = PrepareWorkingFullFileName_FromPrinter(store, pstWorkDirectorySrc);
    if (ini.empty()) return std::string();
    // A number the index names is taken even when its folder is missing on disk: two images
    // must never share a folder.
    std::array<bool, 1000> named{};
    if (FileManagement::FileExists(ini)) {
        for (const auto& value : DataIni::AllValues(ini)) {
            std::string folder;
            SavedObject::SplitDataIniKey(value, folder);
            // The number is read from the fifth character of the folder name onwards and must lie
            // between 0 and 999 to have a place in the array.
            if (!folder.empty())
                named[static_cast<std::size_t>(platform::leadingInteger(folder.substr(4)))] = true;
        }
    }
    for (int16_t n = 1; n <= DataIni::kMaxKeys; ++n) {
        if (named[static_cast<std::size_t>(n)]) continue;
        const std::string name = SavedObject::MakeDataDirName(n);
        const std::string path = FileManagement::BuildFullFileName(store, name);
        // A path present on disk is passed over even if the index does not name it, so a new image
        // does not land among left-over files.
        if (ShellExe::FileExistsRaw(path)) continue;
        pstSubDir = name;
        return path;
    }
    return std::string();
}

// Stores the text under the lowest free key of the section: with keys 1, 2 and 4 in use it writes
// key 3. A full section is reported apart from a failed write, because AddNewDirectory takes its
// new node back on a full one.
ClassPrinterMemory::IndexWrite
ClassPrinterMemory::FileDataIni_Add_NewDir(const std::string& pstCurrentSectionFather,
                                           const std::string& pstDirOrMemoryName,
                                           const std::string& pstWorkDirectorySrc) const {
    std::string store;
    const std::string ini = PrepareWorkingFullFileName_FromPrinter(store, pstWorkDirectorySrc);
    if (ini.empty() || !FileManagement::FileExists(ini)) return IndexWrite::Failed;
    std::array<bool, DataIni::kMaxKeys + 1> used{};
    for (const auto& [name, value] : platform::profile::sectionEntries(ini, pstCurrentSectionFather)) {
        // Only a plain decimal name with a value occupies a key. A name such as "01" is not equal
        // to "1" and leaves key 1 free, and so does a key whose value is empty.
        const auto key = platform::parseInteger(name);
        if (key && *key >= 1 && *key <= DataIni::kMaxKeys && !value.empty() &&
            platform::toDecimal(*key) == name)
            used[static_cast<std::size_t>(*key)] = true;
    }
    for (int key = 1; key <= DataIni::kMaxKeys; ++key) {
        if (used[static_cast<std::size_t>(key)]) continue;
        return ShellExe::WriteIniString(ini, pstCurrentSectionFather, platform::toDecimal(key),
                                        pstDirOrMemoryName)
                   ? IndexWrite::Written
                   : IndexWrite::Failed;
    }
    return IndexWrite::IndexFull;
}

std::string
ClassPrinterMemory::FindPrinterMemoryFullDirectory(const std::string& pstPrinterMemoryName,
                                                   const std::string& pstSectionKeyFatherToExplore,
                                                   const std::string& pstDirSrc) const {
    return FindPrinterMemoryFullDirectory_Recursive(pstPrinterMemoryName, pstSectionKeyFatherToExplore,
                                                    pstDirSrc);
}

std::string
ClassPrinterMemory::FindPrinterMemoryFullDirectory_Recursive(const std::string& pstPrinterMemoryName,
                                                             const std::string& pstSectionKeyFatherToExplore,
                                                             const std::string& pstDirSrc) const {
    ErrorMng::FailureScope scope;
    std::string store;
    const std::string ini = PrepareWorkingFullFileName_FromPrinter(store, pstDirSrc);
    if (ini.empty() || !FileManagement::FileExists(ini)) return std::string();
    // Without a starting section the search begins at the root caption and so covers the store
    // from the top.
    const std::string start = SavedObject::ConvertFunctionGetCaption(
        pstSectionKeyFatherToExplore.empty() ? SavedObject::PrinterMemoriesRootCaption()
                                             : pstSectionKeyFatherToExplore,
        true);
    std::vector<std::string> walked;
    return SearchTitle(ini, store, start, pstPrinterMemoryName, walked);
}

// Returns a name and moves the counter on for the next try. From 0 the name ends in 0 and the
// counter becomes 1; from -1 the name has no number and the counter also becomes 1, so the next
// name ends in 1.
std::string ClassPrinterMemory::GenerateNewDirName(int16_t& pCurrentNum) const {
    std::string name = "_" + AllTexts::GetText(2372);
    if (pCurrentNum >= 0) {
        const std::string number = platform::toDecimal(pCurrentNum);
        name += "  " + number;
    } else {
        ++pCurrentNum;
    }
    ++pCurrentNum;
    return name;
}

// Takes the part after the last slash or backslash. Text without a separator gives an empty
// string, not the text itself, and so does text ending in one.
std::string ClassPrinterMemory::Tree_ExtractDataXXXFromTag(const std::string& pstTagFullDirectory) {
    const auto last = pstTagFullDirectory.find_last_of("/\\");
    return last == std::string::npos ? std::string() : pstTagFullDirectory.substr(last + 1);
}

// An empty result means that the node has no usable folder. DeleteImageFoldersBelow relies on this
// to pass over such a node instead of deleting a path built from a bad name.
std::string ClassPrinterMemory::ImageFolderPath(const std::string& storeFolder, const TreeNode& imageNode) {
    if (storeFolder.empty() || !SavedObject::IsImageFolderName(imageNode.ImageFolder)) return std::string();
    ErrorMng::FailureScope scope;
    return FileManagement::BuildFullFileName(storeFolder, imageNode.ImageFolder);
}
