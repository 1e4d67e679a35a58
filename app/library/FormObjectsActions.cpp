// The library's menus and the one handler behind them: each entry carries its action id (the
// number of its language text), so the handler never has to tell entries apart by caption.
#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/WindowFrame.h"
#include "app/library/DownloadObjects.h"
#include "app/library/FormObjects.h"
#include "app/library/LibraryMenus.h"
#include "app/link/CollectionVariables.h"
#include "app/objects/ClassFirmware.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/FormProperties.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/SavedObjectActions.h"
#include "app/objects/TreeModelView.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"

#include <QMenu>

#include <exception>

namespace {

void ShowPropertiesBox(const std::string& kind, const std::string& info) {
    FormProperties box;
    box.InitializeProperties(kind, info, "");
    box.ShowModal();
}

void ShowInformationBox(const std::string& kind, const std::string& info) {
    FormProperties box;
    // The box is shown only if its preparation succeeds, unlike the properties box above, which
    // opens in any case.
    if (box.InitializePropertiesInformation(kind, info, "")) box.ShowModal();
}

} // namespace

bool FormObjects::BuildMenu() {
    if (!LocalSettings) LocalSettings = &settings_;
    MenuEntries.clear();
    // The menu is created once and refilled for each use; as a child of this window it is deleted
    // with it.
    if (!MenuRightClick) {
        MenuRightClick = new QMenu(this);
        MenuRightClick->setObjectName("MenuRightClick");
        MenuRightClick->setAccessibleName(AllTexts::GetQText(2551));
    }
    ErrorMng::FailureScope scope;
    try {
        MenuEntries = LibraryMenus::BuildMenu(LibraryMenus::ChooseMenu(Tree), *LocalSettings);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        // A failure while choosing entries counts as having no menu: the list is emptied, FillMenu
        // receives the empty list, and the method returns false.
        MenuEntries.clear();
    }
    LibraryMenus::FillMenu(*MenuRightClick, MenuEntries, true,
                           [this](int id) { MenuRightClickSymbol_Click(id); });
    return !MenuEntries.empty();
}

void FormObjects::ShowMenu(const QPoint& globalPos) {
    // popup returns at once. The chosen entry arrives later through the callback given to
    // FillMenu, and the node it applies to is the one selected at that moment.
    if (BuildMenu()) MenuRightClick->popup(globalPos);
}

void FormObjects::TreeObj_DblClick() {
    if (!Tree.Selected()) return;
    if (!LocalSettings) LocalSettings = &settings_;
    // DefaultEntry answers 0 when nothing is to be run, which is why 0 is tested before the id
    // goes down the same path as a menu click.
    const int entry = LibraryMenus::DefaultEntry(Tree, *LocalSettings);
    if (entry != 0) MenuRightClickSymbol_Click(entry);
}

void FormObjects::MenuRightClickSymbol_Click(int action) {
    TreeNode* node = Tree.Selected();
    // Menu clicks, double-click and Enter all end up here, so the selection is tested again
    // instead of relying on the caller.
    if (!node || action == LibraryMenus::kSeparator) return;
    if (!LocalSettings) LocalSettings = &settings_;
    // A download waits for its printer inside the menu's signal: the window stays meanwhile.
    CloseGuard hold(this);
    try {
        RunAction(action, *node);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("2551", "", "");
    }
    // Placed after the try block so that the cursors are restored both when an action succeeds and
    // when it throws.
    unsetCursor();
    if (main_) main_->unsetCursor();
}

// Needs LocalSettings, which the caller has set, and its TheDirectories. Exceptions are left to
// the caller, so a case that throws skips its remaining steps, including any refill.
void FormObjects::RunAction(int action, TreeNode& node) {
    CSettings& settings = *LocalSettings;
    const ClassDirectories& dirs = *settings.TheDirectories;
    // Copies: a refill below removes the node.
    const std::string text = node.Caption();
    // On nodes made by ListFiles the tag is the full file name for a file and the folder for a
    // root. The firmware root is given no tag, so firmware entries take their folder from dirs.
    const std::string tag = node.Tag.Text();
    const std::string key = node.Key();
    // Refills only after a delete that reports success; otherwise the tree is left as it stands,
    // with its nodes still valid.
    auto refillWhen = [this](bool done) {
        if (done) FillTreeObjects();
    };
    ClassFormatCommon format;
    ClassFont font;
    ClassGraphic graphic;
    ClassFirmware firmware;
    ClassPrinterMemory memory;
    switch (action) {
    case 2326:
        DownloadObjects::DownloadFirmware(text, dirs.AvailableObjFirmware);
        break;
    case 2342:
        firmware.Initialize_All_Firmware(text, dirs.AvailableObjFirmware);
        firmware.DisplayProperties();
        break;
    case 2357:
        // The folder comes from the settings because the firmware root has no tag, whereas the
        // format entry 2355 can pass its tag.
        ShowPropertiesBox(".HEX", dirs.AvailableObjFirmware);
        break;
    case 2334:
        DownloadObjects::DownloadFormat(text, tag);
        break;
    case 2306:
        SavedObject::OpenFormatInEditor(text, "", tag, settings, 0, false);
        break;
    case 2360:
        SavedObject::OpenFormatFileInEditor(text, tag, settings, 0, false);
        break;
    case 2307:
        format.Initialize_All_Format(text, tag, 0);
        refillWhen(format.DeleteTheFormat(1, 0, 1, nullptr, nullptr, nullptr));
        break;
    case 2355:
        ShowPropertiesBox(".FRM", tag);
        break;
    case 2344:
        format.Initialize_All_Format(text, tag, 0);
        format.DisplayProperties(0, nullptr, nullptr, nullptr);
        break;
    case 2308:
        // An empty name with the configured folder stands for the whole branch; the single delete,
        // 2307, passes the node's caption and tag instead.
        format.Initialize_All_Format("", dirs.AvailableObjFormats, 0);
        refillWhen(format.DeleteAllFormats(1, 0, 1, nullptr, &Tree, nullptr, nullptr));
        break;
    case 2332:
        DownloadObjects::DownloadFont(text, dirs.AvailableObjFonts, tag);
        break;
    case 2310:
        font.Initialize_All_Font(text, dirs.AvailableObjFonts, tag, 0);
        refillWhen(font.DeleteTheFont(1, 0, 1, nullptr, nullptr, nullptr));
        break;
    case 2311:
        font.Initialize_All_Font("", dirs.AvailableObjFonts, "", 0);
        refillWhen(font.DeleteAllFonts(1, 0, 1, main_, &Tree, nullptr, nullptr));
        break;
    case 2341:
        font.Initialize_All_Font(text, dirs.AvailableObjFonts, tag, 0);
        font.PropertiesTheFont(0, nullptr, nullptr, nullptr);
        break;
    case 2356:
        ShowPropertiesBox(".TTF_SFP", tag);
        break;
    // Two ids share one action. ViewFontFile takes the tag first and the caption second, the
    // reverse of most calls here.
    case 2313:
    case 2325:
        SavedObject::ViewFontFile(tag, text);
        break;
    case 2372:
        memory.Initialize_All(settings, "");
        // The new directory is added to Tree under the selected node's key first; RewriteIndex
        // then writes the index from Tree, so the two calls cannot change places.
        memory.Tree_AddNewDir(Tree, key, "", "", "", "");
        RewriteIndex();
        break;
    // One path serves two menu entries. The method receives Tree and no node, so it works out for
    // itself whether an image or a directory is meant. The index is rewritten only if it reports a
    // deletion.
    case 2320:
    case 2322:
        memory.Initialize_All(settings, "");
        if (memory.DeletePrinterMemoryOrDirectory(true, dirs.FromThePrinter, Tree)) RewriteIndex();
        break;
    case 2362:
        // The image's own folder, whatever its first child holds.
        DownloadObjects::DownloadPrinterMemory(
            text, settings, ClassPrinterMemory::ImageFolderPath(dirs.FromThePrinter, node));
        break;
    case 2358:
    case 2353:
        memory.Initialize_All(settings, "");
        memory.PropertiesPrinterMemoryOrDirectory(Tree);
        break;
    case 2324:
        graphic.Initialize_All_Graphic(text, tag);
        refillWhen(graphic.DeleteTheGraphic(1, 0, 1, nullptr, nullptr, nullptr));
        break;
    case 2323:
        graphic.Initialize_All_Graphic("", "");
        refillWhen(graphic.DeleteAllGraphics(1, 0, 1, &Tree, nullptr, nullptr, nullptr));
        break;
    case 2348:
        // Entries 2348 and 2349 call the same function, and the last argument alone decides which
        // of the two sets of variables is deleted.
        refillWhen(CollectionVariables::DeleteAllVariables(1, tag, "DataMecaVariables"));
        break;
    case 2364:
        DownloadObjects::DownloadMecaVariables(tag);
        break;
    case 2365:
        // Differs from entry 2366 only in the number passed, 2000 here and 2001 there; swapping
        // them would open the editor for the other set.
        SavedObject::OpenVariablesInEditor("", tag, 2000, settings, 0);
        break;
    case 2352:
        ShowPropertiesBox("Esc_ZY.Req", tag);
        break;
    case 2368:
        // The information box is given the caption, while the properties box for the same kind,
        // entry 2352, is given the tag.
        ShowInformationBox("Esc_ZY.Req", text);
        break;
    case 2349:
        refillWhen(CollectionVariables::DeleteAllVariables(1, tag, "DataSysVariables"));
        break;
    case 2366:
        SavedObject::OpenVariablesInEditor("", tag, 2001, settings, 0);
        break;
    case 2363:
        DownloadObjects::DownloadSysVariables(tag);
        break;
    case 2367:
        ShowInformationBox("Esc_ZX.Req", text);
        break;
    case 2351:
        ShowPropertiesBox("Esc_ZX.Req", tag);
        break;
    case 2359:
        ShowPropertiesBox(".VAR", tag);
        break;
    case 2343:
        graphic.Initialize_All_Graphic(text, tag);
        graphic.DisplayProperties(0, nullptr, nullptr, nullptr);
        break;
    case 2333:
        DownloadObjects::DownloadGraphic(text, tag);
        break;
    case 2335:
        DownloadObjects::DownloadCustomData(text, tag);
        break;
    case 2336:
        SavedObject::OpenCustomDataInEditor(text, "", tag, settings, 0);
        break;
    case 2337:
        SavedObject::OpenCustomDataFileInEditor(text, tag, settings, 0);
        break;
    case 2338:
        // Customised data goes through the same file deletion as its name gives for formats, with
        // the caption and the tag of the node.
        refillWhen(SavedObject::DeleteFormatFile(text, tag));
        break;
    case 2354:
        ShowPropertiesBox(".CTM", dirs.AvailableObjCustomizedData);
        break;
    case 2345:
        // Customised data shares ClassFormatCommon with the formats. The last argument, 1 here and
        // 0 in entry 2344, is what tells the two apart.
        format.Initialize_All_Format(text, tag, 1);
        format.DisplayProperties(0, nullptr, nullptr, nullptr);
        break;
    case 2339:
        refillWhen(SavedObject::DeleteAllCustomData(&Tree));
        break;
    // An id without a case is ignored silently, so a new menu entry does nothing until it is given
    // a case here.
    default:
        break;
    }
}
