// The right-click menus of a printer window's tree: which menu the selected node gets, which
// entries the level's rights leave in it, and the entry a double-click runs. As in the library,
// every entry is known by its action id (the number of its language text), never by its caption.
#pragma once

#include <vector>

class CSettings;
class TreeModel;

namespace PrinterMenus {

enum class Menu {
    None,
    SysVariable,
    SysVariables,
    MecaVariable,
    MecaVariables,
    AllFormats,
    AllFonts,
    AllGraphics,
    Repair,
    Font,
    Format,
    Graphic,
};

// The menu of the tree's selected node (None: no menu).
Menu ChooseMenu(const TreeModel& tree);

// The entries the level may use, in menu order (LibraryMenus::kSeparator for a separator);
// empty: no menu.
std::vector<int> BuildMenu(Menu menu, const CSettings& settings);

// The entry a double-click runs on the selected node; 0 when none, or when the node's menu
// would not offer it.
int DefaultEntry(const TreeModel& tree, const CSettings& settings);

} // namespace PrinterMenus
