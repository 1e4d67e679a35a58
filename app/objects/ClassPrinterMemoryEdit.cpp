// Deleting images, directories and the whole store from the tree, and writing the index anew
// from the tree.
#include "app/objects/ClassPrinterMemory.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/objects/DataIni.h"
#include "app/objects/SavedObject.h"
#include "app/objects/StoreKeys.h"
#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A store or an index without its owner's write permission is read-only: the program's INI
// writer never replaces such a file either.
bool Writable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

void ReportIndexNotWritten(const std::string& ini, const char* message) {
    ErrorMng::Trap(ErrorMng::kFailureFile, "the index was not written");
    ErrorMng::ReportError("300", ini, message);
}

enum class Built { Ok, Full, BadName };

// The entries of the nodes under `parent` into `section`, depth-first in the tree's order.
Built AddBranch(const TreeNode& parent, const std::string& section, DataIni::IndexText& index) {
    for (const auto& child : parent.Children()) {
        const std::string& caption = child->Caption();
        if (SavedObject::IsNodeADirectory(child.get())) {
            // A directory name that reads as an image entry would later point at an image folder.
            std::string folder;
            SavedObject::SplitDataIniKey(caption, folder);
            if (!folder.empty()) return Built::BadName;
            if (!index.Add(section, caption)) return Built::Full;
            const Built below = AddBranch(*child, SavedObject::JoinPath(section, caption), index);
            if (below != Built::Ok) return below;
        } else if (SavedObject::IsNodeAPrinterMemory(child.get())) {
            if (!SavedObject::IsImageFolderName(child->ImageFolder)) return Built::BadName;
            if (!index.Add(section, SavedObject::JoinWithComma(caption, child->ImageFolder)))
                return Built::Full;
        }
    }
    return Built::Ok;
}

bool IsImageNode(const TreeNode& node) {
    return SavedObject::IsNodeAPrinterMemory(&node);
}

} // namespace

void ClassPrinterMemory::DeleteImageFoldersBelow(const std::string& store, const TreeNode& node) const {
    if (IsImageNode(node)) {
        const std::string folder = ImageFolderPath(store, node);
        if (!folder.empty() && FileManagement::DirectoryExists(folder))
            FileManagement::DeleteFileByShell(folder);
        return; // the nodes under an image are its saved replies
    }
    for (const auto& child : node.Children())
        DeleteImageFoldersBelow(store, *child);
}

bool ClassPrinterMemory::DeletePrinterMemoryOrDirectory(bool pbWithConfirmation,
                                                        const std::string& pBaseDirectory, TreeModel& pTree) {
    SavedObject::TextScope texts;
    TreeNode* node = pTree.Selected();
    if (!node) return false;
    const bool root = storekeys::IsStoreRoot(*node);
    const bool directory = SavedObject::IsNodeADirectory(node);
    const bool image = IsImageNode(*node);
    // Only what the store shows can be deleted here: never a node under an image.
    if (!root && !directory && !image) return false;
    if (pbWithConfirmation) {
        const bool yes = root        ? Displays::AskYesNo(AllTexts::GetText(2456), std::string())
                         : directory ? Displays::AskYesNo(AllTexts::GetText(2456), node->Caption())
                                     : Displays::AskYesNo(AllTexts::GetText(2457), node->Caption());
        if (!yes) return false;
    }
    ErrorMng::FailureScope scope;
    if (image)
        FileDataIni_DeletePrinterMemoryOnly(false, pBaseDirectory, pTree);
    else
        FileDataIni_DeleteDirectoryORPrinterMemory(false, pBaseDirectory, pTree);
    if (root) {
        const std::string store = pBaseDirectory.empty() ? ConfiguredStore() : pBaseDirectory;
        const std::string ini = FileManagement::BuildFullFileName(store, DataIni::kFileName);
        if (FileManagement::FileExists(ini)) FileManagement::DeleteFileByShell(ini);
    }
    pTree.Remove(*node);
    return true;
}

bool ClassPrinterMemory::FileDataIni_DeletePrinterMemoryOnly(bool pbWithConfirmation,
                                                             const std::string& pBaseDirectory,
                                                             const TreeModel& pTree) {
    const TreeNode* node = pTree.Selected();
    if (!node || !IsImageNode(*node)) return true;
    if (pbWithConfirmation && !Displays::AskYesNo(AllTexts::GetText(2457), node->Caption())) return false;
    ErrorMng::FailureScope scope;
    DeleteImageFoldersBelow(pBaseDirectory.empty() ? ConfiguredStore() : pBaseDirectory, *node);
    return true;
}

bool ClassPrinterMemory::FileDataIni_DeleteDirectoryORPrinterMemory(bool pbWithConfirmation,
                                                                    const std::string& pBaseDirectory,
                                                                    const TreeModel& pTree) {
    const TreeNode* node = pTree.Selected();
    if (!node || !(storekeys::IsStoreRoot(*node) || SavedObject::IsNodeADirectory(node))) return true;
    if (pbWithConfirmation && !Displays::AskYesNo(AllTexts::GetText(2456), node->Caption())) return false;
    ErrorMng::FailureScope scope;
    DeleteImageFoldersBelow(pBaseDirectory.empty() ? ConfiguredStore() : pBaseDirectory, *node);
    return true;
}

bool ClassPrinterMemory::FileDataIni_UpdateFromTree(const TreeModel& pTree) {
    SavedObject::TextScope texts;
    const std::string store = ConfiguredStore();
    if (store.empty()) return false;
    const TreeNode* root = pTree.Find(SavedObject::PrinterMemoriesRootCaption());
    // Without the store's root in the tree there is nothing to write from: the index stays.
    if (!root || !storekeys::IsStoreRoot(*root)) return true;
    const std::string ini = FileManagement::BuildFullFileName(store, DataIni::kFileName);
    DataIni::IndexText index;
    const Built built = AddBranch(*root, SavedObject::kRootSection, index);
    if (built == Built::Full) {
        ReportIndexNotWritten(ini, "2620");
        return false;
    }
    if (built == Built::BadName || !index.IsStorable()) {
        ReportIndexNotWritten(ini, "2621");
        return false;
    }
    // The whole new index replaces the old one in one step; on any failure the old one stays.
    if (!FileManagement::DirectoryExists(store) || !Writable(store) || !Writable(ini) ||
        !platform::writeFileAtomically(ini, index.Text())) {
        ReportIndexNotWritten(ini, "401");
        return false;
    }
    return true;
}
