#include "app/library/LibraryMenus.h"

#include "app/objects/SavedObject.h"

namespace LibraryMenus {

namespace {

const MenuPlan* PlanOf(Menu menu) {
    static const MenuPlan firmwareFile{
        "DataFirmware", {{2326, "DataFirmwareSend"}}, {2342, "DataFirmwareProperties"}};
    static const MenuPlan firmwareRoot{"DataFirmware", {}, {2357, "DataFirmwareProperties"}, true};
    static const MenuPlan image{"DataPrinterMemory",
                                {{2362, "DataPrinterMemorySend"}, {2320, "DataPrinterMemoryDelete"}},
                                {2353, "DataPrinterMemoryProperties"}};
    static const MenuPlan folder{"DataPrinterMemory",
                                 {{2372, "DataPrinterMemoryDelete"}, {2322, "DataPrinterMemoryDelete"}},
                                 {2358, "DataPrinterMemoryProperties"}};
    static const MenuPlan formatFile{"DataFormats",
                                     {{2306, "DataFormatsEdit"},
                                      {2360, "DataFormatsPreview"},
                                      {2334, "DataFormatsSend"},
                                      {2307, "DataFormatsDelete"}},
                                     {2344, "DataFormatsProperties"}};
    static const MenuPlan formatsRoot{
        "DataFormats", {{2308, "DataFormatsDelete"}}, {2355, "DataFormatsProperties"}};
    static const MenuPlan graphicsRoot{
        "DataGraphics", {{2323, "DataGraphicsDelete"}}, {2359, "DataGraphicsProperties"}};
    static const MenuPlan graphicFile{
        "DataGraphics",
        {{2325, "DataGraphicsView"}, {2333, "DataGraphicsSend"}, {2324, "DataGraphicsDelete"}},
        {2343, "DataGraphicsProperties"}};
    static const MenuPlan fontFile{
        "DataFonts",
        {{2313, "DataFontsView"}, {2332, "DataFontsSend"}, {2310, "DataFontsDelete"}},
        {2341, "DataFontsProperties"}};
    static const MenuPlan fontFileNoSend{
        "DataFonts", {{2313, "DataFontsView"}, {2310, "DataFontsDelete"}}, {2341, "DataFontsProperties"}};
    static const MenuPlan fontsRoot{"DataFonts", {{2311, "DataFontsDelete"}}, {2356, "DataFontsProperties"}};
    static const MenuPlan customFile{
        "DataCustomObj",
        {{2336, "DataCustomObjEdit"}, {2335, "DataCustomObjSend"}, {2338, "DataCustomObjDelete"}},
        {2345, "DataCustomObjProperties"}};
    static const MenuPlan customRoot{
        "DataCustomObj", {{2339, "DataCustomObjDelete"}}, {2354, "DataCustomObjProperties"}};
    static const MenuPlan mecaVariables{"DataMecaVariables",
                                        {{2365, "DataMecaVariablesEdit"},
                                         {2364, "DataMecaVariablesSend"},
                                         {2348, "DataMecaVariablesEditDelete"}},
                                        {2352, "DataMecaVariablesProperties"}};
    static const MenuPlan mecaVariable{"DataMecaVariables", {}, {2368, "DataMecaVariablesProperties"}, true};
    static const MenuPlan sysVariables{
        "DataSysVariables",
        {{2366, "DataSysVariablesEdit"}, {2363, "DataSysVariablesSend"}, {2349, "DataSysVariablesDelete"}},
        {2351, "DataSysVariablesProperties"}};
    static const MenuPlan sysVariable{"DataSysVariables", {}, {2367, "DataSysVariablesProperties"}, true};
    switch (menu) {
    case Menu::FirmwareFile:
        return &firmwareFile;
    case Menu::FirmwareRoot:
        return &firmwareRoot;
    case Menu::PrinterMemory:
        return &image;
    case Menu::PrinterMemoryFolder:
        return &folder;
    case Menu::FormatFile:
        return &formatFile;
    case Menu::FormatsRoot:
        return &formatsRoot;
    case Menu::GraphicsRoot:
        return &graphicsRoot;
    case Menu::GraphicFile:
        return &graphicFile;
    case Menu::FontFile:
        return &fontFile;
    case Menu::FontFileNoSend:
        return &fontFileNoSend;
    case Menu::FontsRoot:
        return &fontsRoot;
    case Menu::CustomDataFile:
        return &customFile;
    case Menu::CustomDataRoot:
        return &customRoot;
    case Menu::MecaVariables:
        return &mecaVariables;
    case Menu::MecaVariable:
        return &mecaVariable;
    case Menu::SysVariables:
        return &sysVariables;
    case Menu::SysVariable:
        return &sysVariable;
    case Menu::None:
        break;
    }
    return nullptr;
}

bool IsStoreRoot(const TreeNode& node) {
    return !node.Parent() && SavedObject::IsPrinterMemoriesRoot(node.Caption());
}

} // namespace

Menu ChooseMenu(const TreeModel& tree) {
    const TreeNode* node = tree.Selected();
    if (!node) return Menu::None;
    SavedObject::TextScope texts;
    // The store's nodes first: a title or directory name may read like a file name.
    if (SavedObject::IsPrinterMemoriesRoot(node->Caption()) || SavedObject::IsNodeADirectory(node))
        return Menu::PrinterMemoryFolder;
    if (SavedObject::IsNodeAPrinterMemory(node)) return Menu::PrinterMemory;
    if (SavedObject::IsSelectedFirmwareRoot(tree)) return Menu::FirmwareRoot;
    if (SavedObject::IsSelectedAFirmware(tree)) return Menu::FirmwareFile;
    if (SavedObject::IsSelectedFormatsRoot(tree)) return Menu::FormatsRoot;
    if (SavedObject::IsSelectedAFont(tree)) return Menu::FontFile;
    if (SavedObject::IsSelectedFontsRoot(tree)) return Menu::FontsRoot;
    if (SavedObject::IsSelectedGraphicsRoot(tree)) return Menu::GraphicsRoot;
    if (SavedObject::IsNodeSysVariablesFolder(node)) return Menu::SysVariables;
    if (SavedObject::IsNodeInSysVariables(node)) return Menu::SysVariable;
    if (SavedObject::IsNodeMecaVariablesFolder(node)) return Menu::MecaVariables;
    if (SavedObject::IsNodeInMecaVariables(node)) return Menu::MecaVariable;
    if (SavedObject::IsSelectedCustomDataRoot(tree)) return Menu::CustomDataRoot;
    if (!node->Parent()) return Menu::None;
    if (SavedObject::IsSelectedAFormat(tree)) return Menu::FormatFile;
    if (SavedObject::IsSelectedAGraphic(tree)) return Menu::GraphicFile;
    if (SavedObject::IsSelectedACustomData(tree)) return Menu::CustomDataFile;
    return Menu::None;
}

std::vector<int> BuildMenu(Menu menu, const CSettings& settings) {
    const MenuPlan* plan = PlanOf(menu);
    return plan ? BuildFromPlan(*plan, settings) : std::vector<int>();
}

int DefaultEntry(const TreeModel& tree, const CSettings& settings) {
    const TreeNode* node = tree.Selected();
    if (!node) return 0;
    SavedObject::TextScope texts;
    if (IsStoreRoot(*node) || SavedObject::IsNodeADirectory(node) || SavedObject::IsNodeAPrinterMemory(node))
        return 0;
    std::vector<int> candidates;
    Menu menu = Menu::None;
    if (SavedObject::IsSelectedAFirmware(tree)) {
        menu = Menu::FirmwareFile;
        candidates = {2342};
    } else if (!node->Parent()) {
        return 0;
    } else if (SavedObject::IsSelectedAFont(tree)) {
        menu = Menu::FontFile;
        candidates = {2341};
    } else if (SavedObject::IsSelectedAFormat(tree)) {
        menu = Menu::FormatFile;
        candidates = {2306, 2360, 2344};
    } else if (SavedObject::IsSelectedAGraphic(tree)) {
        menu = Menu::GraphicFile;
        candidates = {2343};
    } else if (SavedObject::IsSelectedACustomData(tree)) {
        menu = Menu::CustomDataFile;
        candidates = {2336};
    } else if (SavedObject::IsNodeInSysVariables(node)) {
        menu = Menu::SysVariable;
        candidates = {2367};
    } else if (SavedObject::IsNodeInMecaVariables(node)) {
        menu = Menu::MecaVariable;
        candidates = {2368};
    }
    // Only an entry that the node's own menu would offer.
    return FirstOffered(candidates, BuildMenu(menu, settings));
}

} // namespace LibraryMenus
