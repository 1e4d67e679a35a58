// The right-click menus of the library tree: which menu a node gets, which entries the level's
// rights leave in it, and the entry a double-click or Enter runs. Every entry is known by its
// action id, the number of its language text; the text is only its caption, so two entries
// whose texts happen to read alike never run each other's action.
#pragma once

#include "app/objects/LibraryMenuPlan.h"

#include <string>
#include <vector>

class CSettings;
class TreeModel;
class TreeNode;

namespace LibraryMenus {

enum class Menu {
    None,
    FirmwareFile,
    FirmwareRoot,
    PrinterMemory,
    PrinterMemoryFolder,
    FormatFile,
    FormatsRoot,
    GraphicsRoot,
    GraphicFile,
    FontFile,
    FontsRoot,
    CustomDataFile,
    CustomDataRoot,
    MecaVariables,
    MecaVariable,
    SysVariables,
    SysVariable,
    FontFileNoSend,
};

// The menu of the tree's selected node. The store's own nodes are told by their Tag (and the
// root by its place) before any caption is looked at, so an image titled "x.hex" is an image.
Menu ChooseMenu(const TreeModel& tree);

// The entries the level may use, in menu order (kSeparator for a separator); empty: no menu.
std::vector<int> BuildMenu(Menu menu, const CSettings& settings);

// The entry a double-click or Enter runs on the selected node; 0 when none, or when the menu
// would not offer it.
int DefaultEntry(const TreeModel& tree, const CSettings& settings);

} // namespace LibraryMenus
