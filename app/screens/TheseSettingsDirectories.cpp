// The directories tab: the five folders of the object library and the folder of the printer
// images, set one at a time or all six below one base folder.
#include "app/screens/TheseSettingsTrees.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/settings/CSettings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// One row of the tree. A heading has a text number and a null folder; a value node has text 0 and
// points to the member it shows, so a test of folder tells the two apart.
struct DirectoryNode {
    const char* key;
    const char* parent;
    int text;                              // heading text, 0 for a value node
    std::string ClassDirectories::*folder; // the folder of a value node
};

// Parents stand before their children because FillTreeDirectories adds the rows in this order. For
// example DirFormats is a heading with text 2556, and DirFormatsVal below it shows
// AvailableObjFormats.
const std::array<DirectoryNode, 13> kDirectoryNodes = {{
    {"DirTitle", "", 2553, nullptr},
    {"DirFirmware", "DirTitle", 2555, nullptr},
    {"DirFirmwareVal", "DirFirmware", 0, &ClassDirectories::AvailableObjFirmware},
    {"DirFormats", "DirTitle", 2556, nullptr},
    {"DirFormatsVal", "DirFormats", 0, &ClassDirectories::AvailableObjFormats},
    {"DirFonts", "DirTitle", 1901, nullptr},
    {"DirFontsVal", "DirFonts", 0, &ClassDirectories::AvailableObjFonts},
    {"DirGraphics", "DirTitle", 2560, nullptr},
    {"DirGraphicsVal", "DirGraphics", 0, &ClassDirectories::AvailableObjGraphics},
    {"DirCustomObj", "DirTitle", 2554, nullptr},
    {"DirCustomObjVal", "DirCustomObj", 0, &ClassDirectories::AvailableObjCustomizedData},
    {"DirFromThePrinter", "", 2319, nullptr},
    {"DirFromThePrinterVal", "DirFromThePrinter", 0, &ClassDirectories::FromThePrinter},
}};

} // namespace

// Collects the keys of the rows with a folder, six of the thirteen. The list is built on the first
// call and shared afterwards, so the returned reference stays valid.
const std::vector<std::string>& TheseSettingsTrees::DirectoryValueKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& node : kDirectoryNodes)
            if (node.folder) k.emplace_back(node.key);
        return k;
    }();
    return keys;
}

void TheseSettingsTrees::FillTreeDirectories() {
    TreeDirectories.Clear();
    const ClassDirectories& dirs = *LocalSettings.TheDirectories;
    for (const auto& row : kDirectoryNodes)
        Silently([&] {
            // A value node's caption is the bare path with no words around it;
            // FillSettingsFromTreeDir relies on this when it takes the caption back as the folder.
            TreeDirectories.Add(row.parent, row.key,
                                row.folder ? dirs.*(row.folder) : AllTexts::GetText(row.text));
        });
    // A second pass, so that the children are there when a node is expanded. Find guards against a
    // row that could not be added.
    for (const auto& row : kDirectoryNodes)
        if (TreeNode* node = TreeDirectories.Find(row.key)) TreeDirectories.SetExpanded(*node, true);
}

// Offers one entry, on DirTitle and on the value nodes. Other headings, DirFromThePrinter among
// them, get an empty list and so no menu.
std::vector<SettingsMenuEntry> TheseSettingsTrees::ShowMenuDirectories(const std::string& key) const {
    const auto& values = DirectoryValueKeys();
    if (key != "DirTitle" && std::find(values.begin(), values.end(), key) == values.end()) return {};
    return {{AllTexts::GetText(2300), ""}};
}

// Needs a selected node. The menu has a single entry, so the node's key alone decides what is
// browsed for.
void TheseSettingsTrees::ChooseDirectory() {
    const std::string key = TreeDirectories.Selected()->Key();
    const auto& values = DirectoryValueKeys();
    if (key == "DirTitle")
        TreeDirectoriesBrowseGeneralDirectory();
    else if (std::find(values.begin(), values.end(), key) != values.end())
        TreeDirectoriesBrowseDirectory(key);
}

void TheseSettingsTrees::TreeDirectoriesBrowseGeneralDirectory() {
    std::string base =
        FileManagement::BrowseForDirectory(Owner, AllTexts::GetText(2150), Software::GetAppPath());
    // Cancelling keeps the six folders as they are.
    if (base.empty()) return;
    // A scratch object works out the six default folders below base. Just the captions are changed
    // from it; LocalSettings is not touched here.
    ClassDirectories below;
    below.SetDefaultValue(base);
    for (const auto& row : kDirectoryNodes)
        if (row.folder)
            if (TreeNode* node = TreeDirectories.Find(row.key))
                TreeDirectories.SetCaption(*node, below.*(row.folder));
}

// Changes the caption of one value node; an empty answer from the folder dialog leaves it alone.
void TheseSettingsTrees::TreeDirectoriesBrowseDirectory(const std::string& pUniqueKey) {
    const std::string folder =
        FileManagement::BrowseForDirectory(Owner, AllTexts::GetText(2151), Software::GetAppPath());
    if (folder.empty()) return;
    if (TreeNode* node = TreeDirectories.Find(pUniqueKey)) TreeDirectories.SetCaption(*node, folder);
}

void TheseSettingsTrees::FillSettingsFromTreeDir(ClassDirectories& out) const {
    // Each folder is read in its own step, so a missing node leaves that member of out as the
    // caller passed it and the rest are still read.
    for (const auto& row : kDirectoryNodes)
        if (row.folder) Silently([&] { out.*(row.folder) = TreeDirectories.Item(row.key).Caption(); });
}
