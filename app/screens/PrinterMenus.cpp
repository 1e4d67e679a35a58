#include "app/screens/PrinterMenus.h"

#include "app/objects/LibraryMenuPlan.h"
#include "app/objects/SavedObject.h"

namespace PrinterMenus {

namespace {

using LibraryMenus::MenuPlan;

const MenuPlan* PlanOf(Menu menu) {
    // A variable's menu needs the variables right and their edit right before anything else.
    static const MenuPlan sysVariable{"DataSysVariables",
                                      {{2305, "DataSysVariables", "DataSysVariablesEdit"}},
                                      {2367, "DataSysVariablesProperties"},
                                      false,
                                      "DataSysVariablesEdit"};
    static const MenuPlan sysVariables{"DataSysVariables",
                                       {{2366, "DataSysVariables", "DataSysVariablesEdit"}},
                                       {},
                                       false,
                                       "DataSysVariablesEdit"};
    static const MenuPlan mecaVariable{"DataMecaVariables",
                                       {{2346, "DataMecaVariables", "DataMecaVariablesEdit"}},
                                       {2368, "DataMecaVariablesProperties"},
                                       false,
                                       "DataMecaVariablesEdit"};
    static const MenuPlan mecaVariables{"DataMecaVariables",
                                        {{2365, "DataMecaVariables", "DataMecaVariablesEdit"}},
                                        {},
                                        false,
                                        "DataMecaVariablesEdit"};
    // Edit and save the format, or else only preview it.
    static const MenuPlan format{"DataFormats",
                                 {{2306, "DataFormatsEdit"},
                                  {2350, "DataFormatsEdit"},
                                  {2360, "DataFormatsPreview", nullptr, 2306},
                                  {2307, "DataFormatsDelete"},
                                  {1212, "FunctionRepare"},
                                  {2304, "FunctionRepare"}},
                                 {2344, "DataFormatsProperties"}};
    static const MenuPlan allFormats{"DataFormats", {{2308, "DataFormatsDelete"}}, {}};
    static const MenuPlan graphic{
        "DataGraphics", {{2324, "DataGraphicsDelete"}}, {2343, "DataGraphicsProperties"}};
    static const MenuPlan allGraphics{"DataGraphics", {{2323, "DataGraphicsDelete"}}, {}};
    static const MenuPlan font{
        "DataFonts", {{2371, "DataFontsSend"}, {2310, "DataFontsDelete"}}, {2341, "DataFontsProperties"}};
    static const MenuPlan allFonts{"DataFonts", {{2311, "DataFontsDelete"}}, {}};
    static const MenuPlan repair{nullptr, {{2327, "FunctionRepare"}}, {}};
    switch (menu) {
    case Menu::SysVariable:
        return &sysVariable;
    case Menu::SysVariables:
        return &sysVariables;
    case Menu::MecaVariable:
        return &mecaVariable;
    case Menu::MecaVariables:
        return &mecaVariables;
    case Menu::AllFormats:
        return &allFormats;
    case Menu::AllFonts:
        return &allFonts;
    case Menu::AllGraphics:
        return &allGraphics;
    case Menu::Repair:
        return &repair;
    case Menu::Font:
        return &font;
    case Menu::Format:
        return &format;
    case Menu::Graphic:
        return &graphic;
    case Menu::None:
        break;
    }
    return nullptr;
}

} // namespace

Menu ChooseMenu(const TreeModel& tree) {
    const TreeNode* node = tree.Selected();
    if (!node) return Menu::None;
    SavedObject::TextScope texts;
    if (SavedObject::IsNodeInSysVariables(node)) return Menu::SysVariable;
    if (SavedObject::IsNodeSysVariablesFolder(node)) return Menu::SysVariables;
    if (SavedObject::IsNodeInMecaVariables(node)) return Menu::MecaVariable;
    if (SavedObject::IsNodeMecaVariablesFolder(node)) return Menu::MecaVariables;
    if (SavedObject::IsSelectedFormatsRoot(tree)) return Menu::AllFormats;
    if (SavedObject::IsSelectedFontsRoot(tree)) return Menu::AllFonts;
    if (SavedObject::IsSelectedGraphicsRoot(tree)) return Menu::AllGraphics;
    if (SavedObject::IsSelectedAnErrorNode(tree)) return Menu::Repair;
    if (!node->Parent()) return Menu::None;
    if (SavedObject::IsSelectedAFont(tree)) return Menu::Font;
    if (SavedObject::IsSelectedAFormat(tree)) return Menu::Format;
    if (SavedObject::IsSelectedAGraphic(tree)) return Menu::Graphic;
    if (SavedObject::IsSelectedInErrorNode(tree)) return Menu::Repair;
    return Menu::None;
}

std::vector<int> BuildMenu(Menu menu, const CSettings& settings) {
    const MenuPlan* plan = PlanOf(menu);
    return plan ? LibraryMenus::BuildFromPlan(*plan, settings) : std::vector<int>();
}

int DefaultEntry(const TreeModel& tree, const CSettings& settings) {
    const TreeNode* node = tree.Selected();
    if (!node || !node->Parent()) return 0;
    const Menu menu = ChooseMenu(tree);
    std::vector<int> candidates;
    switch (menu) {
    case Menu::Font:
        candidates = {2341};
        break;
    case Menu::Format:
        candidates = {2306, 2360};
        break;
    case Menu::Graphic:
        candidates = {2343};
        break;
    case Menu::SysVariable:
        candidates = {2305};
        break;
    case Menu::MecaVariable:
        candidates = {2346};
        break;
    default:
        return 0;
    }
    return LibraryMenus::FirstOffered(candidates, BuildMenu(menu, settings));
}

} // namespace PrinterMenus
