// A right-click menu as a plan: the right(s) a level needs for the menu at all, the entries each
// under its own right(s), and a properties entry that a separator sets apart. The plan gives the
// list of action ids the level may use; a Qt menu is filled from that list with each action
// carrying its id, so a handler never has to tell entries apart by their captions. The library
// window and the printer windows build their menus through it.
#pragma once

#include <functional>
#include <vector>

class CSettings;
class QMenu;

namespace LibraryMenus {

// The separator's caption and id.
inline constexpr const char* kSeparatorCaption = "__________";
inline constexpr int kSeparator = 0;

struct MenuEntry {
    int text = 0; // the action id, which is also the number of the caption; 0: no entry
    const char* right = nullptr;
    const char* right2 = nullptr; // a second right the entry needs as well
    int unlessPlaced = 0;         // the entry stands only when this one was not placed
};

struct MenuPlan {
    const char* kindRight = nullptr; // none: the menu has no precondition
    std::vector<MenuEntry> entries;  // before the properties entry
    MenuEntry properties;            // text 0: the menu has none
    bool single = false;             // the properties entry alone, without a separator
    const char* kindRight2 = nullptr;
};

// The entries the level may use, in menu order (kSeparator for a separator); empty: no menu.
std::vector<int> BuildFromPlan(const MenuPlan& plan, const CSettings& settings);

// The first of the candidates that the menu offers; 0 when none.
int FirstOffered(const std::vector<int>& candidates, const std::vector<int>& offered);

// Fills the menu anew: one action per id, captioned with its language text and carrying the id
// as its data; choosing it calls run(id).
void FillMenu(QMenu& menu, const std::vector<int>& ids, bool enabled, const std::function<void(int)>& run);

} // namespace LibraryMenus
