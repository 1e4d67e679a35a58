// Listing a store into a tree or a list box, the nodes of the store, and the properties box.
#include "app/objects/ClassPrinterMemory.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/objects/DataIni.h"
#include "app/objects/SavedObject.h"
#include "app/objects/StoreKeys.h"
#include "platform/CodePage.h"

namespace {

// Turns the store's index into tree nodes or list rows, and adds new directories to both tree and
// index. GetPrinterMemories resets the counters, GetPrinterMemoriesDetails prepares the store, and
// ListSection walks the sections depth-first, adding nodes through AddStoreNode and the saved
// replies below each added image. The counters are members and steer the listing too: the root
// node is added only while Global_GetPrinterMemoriesAndDir is 0, so calling
// GetPrinterMemoriesDetails directly carries on from earlier values. AddNewDirectory goes the
// other way, first the node and then the index entry.
constexpr int16_t kMaxNewDirAttempts = 32767;

// Marks the section on its first visit and returns true from the second on. Names differing only
// in case count as the same section.
bool AlreadyWalked(std::vector<std::string>& walked, const std::string& section) {
    for (const auto& s : walked)
        if (platform::equalsNoCase(s, section)) return true;
    walked.push_back(section);
    return false;
}

std::string StoreOrConfigured(const ClassPrinterMemory& memory, const std::string& store) {
    return store.empty() ? memory.ConfiguredStore() : store;
}

} // namespace

// Returns the number of image nodes added to the tree. A list box listing returns 0 however many
// rows it adds, since images are counted only on the tree path.
int16_t ClassPrinterMemory::GetPrinterMemories(const std::string& pstSectionToSearch,
                                               const std::string& pBaseDirectory, TreeModel* pTreeObj,
                                               ImageList* pListObj) {
    Global_GetPrinterMemories = 0;
    Global_GetPrinterMemoriesAndDir = 0;
    // A copy is passed because GetPrinterMemoriesDetails writes the root section into an empty
    // argument.
    std::string section = pstSectionToSearch;
    GetPrinterMemoriesDetails(section, pBaseDirectory, pTreeObj, pListObj, std::string(), std::string());
    return Global_GetPrinterMemories;
}

// Returns true only when the store folder for a tree cannot be created; a finished listing returns
// false. When both a tree and a list are given, only the tree is filled.
bool ClassPrinterMemory::GetPrinterMemoriesDetails(std::string& pstSectionToSearch,
                                                   const std::string& pBaseDirectory, TreeModel* pTreeObj,
                                                   ImageList* pListObj,
                                                   const std::string& psThisPrinterMemory,
                                                   const std::string& psThisDataDirectory) {
    SavedObject::TextScope texts;
    if (pstSectionToSearch.empty()) pstSectionToSearch = SavedObject::kRootSection;
    // Title and folder work only as a pair: with either one missing, the whole store is listed.
    const bool wanted = !psThisPrinterMemory.empty() && !psThisDataDirectory.empty();
    const std::string store = StoreOrConfigured(*this, pBaseDirectory);
    if (store.empty() || (!pTreeObj && !pListObj)) return false;
    const std::string ini = FileManagement::BuildFullFileName(store, DataIni::kFileName);
    if (!pTreeObj) {
        // A list box only reads: a folder without an index lists nothing and stays as it is.
        if (!FileManagement::DirectoryExists(store) || !FileManagement::FileExists(ini)) return false;
        // The rows hold just the text of the index entries, so the store they belong to is kept
        // here.
        pListObj->Tag = store;
    } else {
        if (!FileManagement::DirectoryExists(store) && !FileManagement::CreateDirectoryTree(store))
            return true;
        // A new index has no entries, so there is nothing to walk and the tree does not even get a
        // root node.
        if (!FileManagement::FileExists(ini)) {
            FileManagement::CreateEmptyFile(ini);
            return false;
        }
    }
    std::vector<std::string> walked;
    ListSection(pstSectionToSearch, store, pTreeObj, pListObj, wanted ? psThisPrinterMemory : std::string(),
                wanted ? psThisDataDirectory : std::string(), walked);
    return false;
}

void ClassPrinterMemory::ListSection(const std::string& section, const std::string& store, TreeModel* tree,
                                     ImageList* list, const std::string& wantedTitle,
                                     const std::string& wantedFolder, std::vector<std::string>& walked) {
    // A section named twice in the index is listed once: its nodes could not be added twice,
    // and an index naming a directory over and over must not make the listing run for ever.
    if (AlreadyWalked(walked, section)) return;
    const bool wanted = !wantedTitle.empty();
    const std::string ini = FileManagement::BuildFullFileName(store, DataIni::kFileName);
    for (const auto& entry : DataIni::WalkSection(ini, section)) {
        ErrorMng::FailureScope scope;
        std::string folder;
        const std::string name = SavedObject::SplitDataIniKey(entry.value, folder);
        // The list box is flat: a directory is walked but gets no row of its own, and an image's
        // row is its whole index entry, title and folder together.
        if (!tree) {
            if (folder.empty())
                ListSection(SavedObject::JoinPath(section, name), store, tree, list, wantedTitle,
                            wantedFolder, walked);
            else
                list->Items.push_back(entry.value);
            continue;
        }
        // The root waits for the first entry, so an empty index shows none. The counter leaves 0
        // before any recursion, which makes the section here the one the listing started at.
        // Directories are not counted: one directory and two images end with 3 here and 2 in
        // Global_GetPrinterMemories.
        if (Global_GetPrinterMemoriesAndDir == 0) {
            if (!wanted) Tree_AddNewDir(*tree, std::string(), std::string(), section, std::string(), store);
            ++Global_GetPrinterMemoriesAndDir;
        }
        // The directory's node goes in before its section is walked, because the nodes below are
        // added under its key. A search for one image adds no directory nodes but still walks
        // them.
        if (folder.empty()) {
            if (!wanted) Tree_AddNewDir(*tree, section, std::string(), std::string(), name, std::string());
            ListSection(SavedObject::JoinPath(section, name), store, tree, list, wantedTitle, wantedFolder,
                        walked);
            continue;
        }
        // Titles can repeat within a store, so the folder has to match as well.
        if (wanted && (name != wantedTitle || folder != wantedFolder)) continue;
        // Only a node this entry added gets its replies: a key already taken by another node
        // must not receive this image's data.
        if (const TreeNode* image =
                AddStoreNode(*tree, section, folder, std::string(), name, std::string())) {
            ++Global_GetPrinterMemories;
            ++Global_GetPrinterMemoriesAndDir;
            AddImageReplies(*tree, image->Key(), FileManagement::BuildFullFileName(store, folder));
        }
        // This ends the current section only; the sections above it go on with their next entries.
        if (wanted) break;
    }
}

// A father section with neither name nor folder asks for a brand-new directory, which gets a
// generated name and an index entry, and that result is returned. Any other combination only shows
// what the index already holds and returns true even if no node was added.
bool ClassPrinterMemory::Tree_AddNewDir(TreeModel& pTree, const std::string& pBasisKeyFather,
                                        const std::string& pstDataDirName, const std::string& pstKey1st,
                                        const std::string& pstSubDir, const std::string& pstTxtValue) {
    if (!pBasisKeyFather.empty() && pstSubDir.empty() && pstDataDirName.empty())
        return AddNewDirectory(pTree, storekeys::DisplayKey(pBasisKeyFather));
    AddStoreNode(pTree, pBasisKeyFather, pstDataDirName, pstKey1st, pstSubDir, pstTxtValue);
    return true;
}

// The arguments decide the kind of node: no parent section makes a root, no folder makes a
// directory, and both together make an image. The tree owns the returned node; nullptr means that
// nothing was added.
TreeNode* ClassPrinterMemory::AddStoreNode(TreeModel& tree, const std::string& parentSection,
                                           const std::string& folder, const std::string& firstKey,
                                           const std::string& name, const std::string& tagText) {
    try {
        if (parentSection.empty()) {
            TreeNode& root = tree.Add(std::string(), storekeys::DisplayKey(firstKey),
                                      SavedObject::PrinterMemoriesRootCaption());
            // A root for another section gets the same caption but is neither expanded nor sorted.
            if (firstKey.empty() || firstKey == SavedObject::kRootSection) {
                tree.SetExpanded(root, true);
                tree.SetSorted(&root, true);
            }
            root.Tag = TreeTag(tagText);
            tree.NotifyChanged(root);
            return &root;
        }
        const std::string parentKey = storekeys::DisplayKey(parentSection);
        if (folder.empty()) {
            // The key is the parent's key joined with the name, so a second directory of the same
            // name under one parent collides with the first and is dropped.
            TreeNode& dir = tree.Add(parentKey, SavedObject::JoinPath(parentKey, name), name);
            dir.Tag = TreeTag(SavedObject::DirectoryTag());
            tree.NotifyChanged(dir);
            return &dir;
        }
        // An image node always carries a folder that lies directly in the store.
        if (!SavedObject::IsImageFolderName(folder)) return nullptr;
        TreeNode& image = tree.Add(parentKey, storekeys::ImageKey(parentKey, name, folder), name);
        image.Tag = TreeTag(SavedObject::PrinterMemoryTag());
        // Deleting the image, showing its properties and writing the index from the tree all take
        // the folder from this field.
        image.ImageFolder = folder;
        tree.NotifyChanged(image);
        return &image;
    } catch (const TreeError&) {
        // A key already in the tree: that node is not added, and nothing is said.
        return nullptr;
    }
}

// Returns false when the parent is not in the tree, when no free name is found or when the
// parent's section is full.
bool ClassPrinterMemory::AddNewDirectory(TreeModel& tree, const std::string& parentKey) {
    SavedObject::TextScope texts;
    TreeNode* parent = tree.Find(parentKey);
    if (!parent) return false;
    int16_t counter = 0;
    TreeNode* added = nullptr;
    std::string name;
    // Names are tried from number 0 upwards, so with 0 and 1 taken the new directory gets 2. At
    // most 32767 tries use the numbers 0 to 32766 and leave the counter at 32767, the largest
    // value an int16_t holds.
    for (int attempt = 0; attempt < kMaxNewDirAttempts && !added; ++attempt) {
        name = GenerateNewDirName(counter);
        const std::string key = SavedObject::JoinPath(parentKey, name);
        if (!tree.Contains(key)) added = &tree.Add(parentKey, key, name);
    }
    if (!added) return false;
    added->Tag = TreeTag(SavedObject::DirectoryTag());
    tree.NotifyChanged(*added);
    ErrorMng::FailureScope scope;
    // The bare name without a folder is what marks the entry as a directory when the index is read
    // again. The empty last argument selects the configured store.
    if (FileDataIni_Add_NewDir(storekeys::SectionOf(*parent), name, std::string()) == IndexWrite::IndexFull) {
        // Without an index entry the directory would be gone at the next listing, so its node goes
        // too.
        tree.Remove(*added);
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(300), AllTexts::GetText(2620));
        return false;
    }
    return true;
}

// An image is shown with its own folder and a directory with the store. Any other selected node,
// be it the root or a saved reply, shows the store itself.
void ClassPrinterMemory::PropertiesPrinterMemoryOrDirectory(const TreeModel& pTree) const {
    const TreeNode* node = pTree.Selected();
    if (!node) return;
    const std::string store = ConfiguredStore();
    if (SavedObject::IsNodeADirectory(node))
        StoreProperties::Show("*.*", node->Caption(), store);
    else if (SavedObject::IsNodeAPrinterMemory(node))
        StoreProperties::Show("*.*", node->Caption(), ImageFolderPath(store, *node));
    else
        StoreProperties::Show("*.*", store, std::string());
}
