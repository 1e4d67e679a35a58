/*
 * Turns a menu plan and the user's rights into a list of action ids, then fills a Qt menu from
 * such a list. BuildFromPlan decides what is offered, FirstOffered picks from that result, and
 * FillMenu applies it.
 */
#include "app/objects/LibraryMenuPlan.h"

#include "app/core/AllTexts.h"
#include "app/settings/AllObjects.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace LibraryMenus {

namespace {

// A null right asks for nothing and is allowed.
bool Allowed(const char* right, const CSettings& settings) {
    return !right || AllObjects::IsAllowedForCurrentLevel(right, settings);
}

bool Allowed(const MenuEntry& entry, const CSettings& settings) {
    return Allowed(entry.right, settings) && Allowed(entry.right2, settings);
}

bool Holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

std::vector<int> BuildFromPlan(const MenuPlan& plan, const CSettings& settings) {
    std::vector<int> out;
    if (!Allowed(plan.kindRight, settings) || !Allowed(plan.kindRight2, settings)) return out;
    for (const MenuEntry& entry : plan.entries) {
        // Looks only at ids already placed, so the entry named must come earlier in the plan.
        if (entry.unlessPlaced != 0 && Holds(out, entry.unlessPlaced)) continue;
        if (Allowed(entry, settings)) out.push_back(entry.text);
    }
    if (plan.properties.text == 0 || !Allowed(plan.properties, settings)) return out;
    // Entries 5 and 7 with properties 9 give 5, 7, 0, 9; without entries, just 9.
    if (!out.empty() && !plan.single) out.push_back(kSeparator);
    out.push_back(plan.properties.text);
    return out;
}

// The order of the candidates decides, not the menu's.
int FirstOffered(const std::vector<int>& candidates, const std::vector<int>& offered) {
    for (int candidate : candidates)
        if (candidate != kSeparator && Holds(offered, candidate)) return candidate;
    return 0;
}

void FillMenu(QMenu& menu, const std::vector<int>& ids, bool enabled, const std::function<void(int)>& run) {
    menu.clear();
    for (int id : ids) {
        if (id == kSeparator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(AllTexts::GetQText(id));
        action->setData(id);
        action->setEnabled(enabled);
        // Captures copies, since the action outlives this call.
        QObject::connect(action, &QAction::triggered, &menu, [run, id] { run(id); });
    }
}

} // namespace LibraryMenus
