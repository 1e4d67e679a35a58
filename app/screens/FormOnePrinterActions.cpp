// The printer window's actions: its right-click menu, double-click, a library node dropped on it,
// and its two one-shot commands. Each entry carries its action id; the handler never compares
// captions, so two texts that read alike in a language file never run each other's action.
#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/WindowFrame.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/PrinterConversation.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/ClassFirmware.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/EditorSlots.h"
#include "app/objects/FormProperties.h"
#include "app/objects/LibraryMenuPlan.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/SavedObjectActions.h"
#include "app/objects/TreeModelView.h"
#include "app/screens/FormAllNetwork.h"
#include "app/screens/FormOnePrinter.h"
#include "app/screens/PrinterMenus.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "app/settings/Captions.h"
#include "app/settings/ClassDirectories.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <exception>

namespace {

// The editor comes from the main window's opener; it is shown once it holds the variable.
void OpenVariableEditorOfMain(int16_t printer, bool mechanical, const std::string& name,
                              const std::string& commandName, const std::string& value) {
    // Without an editor nothing is shown. Initialize sets the printer and the kind of variable
    // before the variable itself is handed over.
    VariablesEditorEntries* editor = EditorSlots::OpenVariablesEditor(printer);
    if (!editor) return;
    editor->Initialize(printer, mechanical);
    editor->ChangeAVariable(name, commandName, value);
    // The window area took it hidden: the editor shows itself, not its frame.
    if (MainWindowSlots* main = MainWindowSlots::Instance()) main->ShowChild(main->CurrentVariablesEditor());
}

// Holds the replaceable opener. The default is in place from first use, so SetVariableEditorOpener
// can return it even if no editor was opened yet.
FormOnePrinter::VariableEditorOpener& VariableEditor() {
    static FormOnePrinter::VariableEditorOpener opener = &OpenVariableEditorOfMain;
    return opener;
}

// The box appears only when its initialisation returns true; otherwise the entry ends without a
// window.
void ShowInformationBox(const std::string& kind, const std::string& text) {
    FormProperties box;
    if (box.InitializePropertiesInformation(kind, text, "")) box.ShowModal();
}

// Reads the printer back into its window after the pause, when the list window is there.
void Refresh(MainWindowSlots* main, double seconds, int16_t printer) {
    // 0 is what an action returns when no read-back should follow.
    if (seconds <= 0) return;
    // The callers hold the main window in a QPointer, so one destroyed during the action arrives
    // here as null and not as a dangling pointer.
    if (FormAllNetwork* list = FormAllNetwork::Of(main)) list->WaitAndRefresh(seconds, printer);
}

bool Allowed(const char* right, const CSettings& settings) {
    return AllObjects::IsAllowedForCurrentLevel(right, settings);
}

} // namespace

// RunAction calls the opener without testing it. With an empty function set, that call throws, and
// MenuRightClickSymbol_Click reports it as a failed action.
FormOnePrinter::VariableEditorOpener FormOnePrinter::SetVariableEditorOpener(VariableEditorOpener opener) {
    VariableEditorOpener previous = std::move(VariableEditor());
    VariableEditor() = std::move(opener);
    return previous;
}

// Callers test this before they create their own PrinterConversation, so that only a conversation
// of someone else can refuse them.
bool FormOnePrinter::RefusedDuringConversation() {
    if (!PrinterConversation::IsBusy()) return false;
    Displays::ShowRemark(AllTexts::GetText(1317), AllTexts::GetText(2743), "", "", AllTexts::GetText(1317),
                         "");
    return true;
}

// Clears the cursor of this window and of the main window, where SelectAndPrintFormat sets the
// wait cursor. The handlers call it after their catch block, so a failed action does not leave the
// wait cursor behind.
void FormOnePrinter::RestorePointer() {
    unsetCursor();
    if (main_) main_->unsetCursor();
}

// Menu ------------------------------------------------------------------------------------------

bool FormOnePrinter::BuildMenu() {
    // The entries are chosen anew on each call, from the selection of that moment. The QMenu
    // itself is created once, belongs to the window and is filled again each time.
    MenuEntries.clear();
    if (!MenuRightClick) {
        MenuRightClick = new QMenu(this);
        MenuRightClick->setObjectName("MenuRightClick");
    }
    MenuRightClick->setAccessibleName(windowTitle());
    ErrorMng::FailureScope scope;
    try {
        MenuEntries = PrinterMenus::BuildMenu(PrinterMenus::ChooseMenu(TreePrinterData), settings_);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("32000", "", "");
        // FillMenu still runs after a failure, but with no entries, and the method returns false,
        // so the right button does not pop up a half-built menu.
        MenuEntries.clear();
    }
    // While another conversation holds a link the entries are there but greyed.
    LibraryMenus::FillMenu(*MenuRightClick, MenuEntries, !PrinterConversation::IsBusy(),
                           [this](int id) { MenuRightClickSymbol_Click(id); });
    return !MenuEntries.empty();
}

// popup() returns at once; the user's choice arrives later through the callback that BuildMenu
// gave to FillMenu.
void FormOnePrinter::TreePrinterData_MouseDown(Qt::MouseButton button, const QPoint& globalPos) {
    if (button != Qt::RightButton || !TreePrinterData.Selected()) return;
    if (BuildMenu()) MenuRightClick->popup(globalPos);
}

// Finds the entry without building the menu; 0 means there is none. The entry then runs through
// the menu's handler, so a double-click meets the same refusal during a conversation.
void FormOnePrinter::TreePrinterData_DblClick() {
    if (!TreePrinterData.Selected()) return;
    const int entry = PrinterMenus::DefaultEntry(TreePrinterData, settings_);
    if (entry != 0) MenuRightClickSymbol_Click(entry);
}

// Runs one entry in a fixed order: refuse, hold the window, copy the node's data, act within a
// conversation, restore the pointer, read back. An exception leaves refresh at 0, so a failed
// action is reported and no read-back follows.
void FormOnePrinter::MenuRightClickSymbol_Click(int action) {
    TreeNode* node = TreePrinterData.Selected();
    // The conversation test stands last because it shows a message; a missing selection or a
    // separator ends silently.
    if (!node || action == LibraryMenus::kSeparator || RefusedDuringConversation()) return;
    // The entry's menu belongs to the window and its signal runs this: the window stays until
    // the action and its refresh have ended, whoever closes it meanwhile.
    CloseGuard hold(this);
    // Copies: the refresh rebuilds the tree.
    const std::string text = node->Caption();
    const std::string key = node->Key();
    const int16_t printer = GlobalNetworkPrinterIndex;
    QPointer<MainWindowSlots> main = main_;
    double refresh = 0;
    if (action == static_cast<int>(FormAllNetwork::MenuAction::DeleteErrors)) {
        // The list's repair command holds its own conversation and refreshes on its own.
        if (FormAllNetwork* list = FormAllNetwork::Of(main))
            list->SendSimpleCommandAndDisplay(printer, FormAllNetwork::MenuAction::DeleteErrors);
        return;
    }
    try {
        // Ends with the try block, also when RunAction throws, so this conversation is over before
        // Refresh starts the read-back.
        PrinterConversation talking;
        refresh = RunAction(action, text, key);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("372", "", "");
    }
    RestorePointer();
    Refresh(main, refresh, printer);
}

// Turns an action id into its operation and returns the seconds to wait before the read-back.
// Entries that only open or show something return 0; deletions return 1.0 when the operation
// reports success. Example: 2307 with a successful delete gives 1.0 and Refresh calls
// WaitAndRefresh(1.0, printer); after a failed one it receives 0 and returns at once.
double FormOnePrinter::RunAction(int action, const std::string& text, const std::string& key) {
    CSettings& settings = settings_;
    const ClassDirectories& dirs = *settings.TheDirectories;
    ClassComm* link = LocalComm;
    ClassGeneralComm* general = settings.TheCommGeneral.get();
    QWidget* form = main_;
    const int16_t printer = GlobalNetworkPrinterIndex;
    ClassFormatCommon format;
    ClassFont font;
    ClassGraphic graphic;
    switch (action) {
    // Both ids use the same opener; 2346 passes true for mechanical, 2305 passes false.
    case 2305:
    case 2346:
        // In a printer window a variable's key is its name.
        VariableEditor()(printer, action == 2346, key, key, AllObjects::Tree_CaptionForKey(1, key, text, ""));
        return 0;
    // These six share one call, which receives the id itself to tell them apart. The cast loses
    // nothing: the largest, 2371, fits into int16_t. Without a link the entry does nothing.
    case 2366:
    case 2365:
    case 2306:
    case 2360:
    case 2350:
    case 2371:
        if (link)
            SavedObject::GetObjectFromPrinterAndOpen(text, settings, printer, static_cast<int16_t>(action),
                                                     *link, form);
        return 0;
    // This entry and the next differ only in the request name handed to the box.
    case 2367:
        ShowInformationBox("Esc_ZX.Req", text);
        return 0;
    case 2368:
        ShowInformationBox("Esc_ZY.Req", text);
        return 0;
    case 2307:
        // The node's caption serves as the name of the format to delete.
        format.Initialize_All_Format(text, "", 0);
        return format.DeleteTheFormat(1, 1, 0, form, link, general) ? 1.0 : 0;
    case 1212:
        // The refresh follows also when the link did not open.
        SelectAndPrintFormat(text, false);
        return 1.0;
    // Waits twice as long as after a mere selection, since the printer also prints. Here too the
    // refresh follows whether or not the link opened.
    case 2304:
        SelectAndPrintFormat(text, true);
        return 2.0;
    case 2308:
        // The name stays empty because the operation concerns all formats and not the selected
        // one; fonts and graphics do the same below.
        format.Initialize_All_Format("", "", 0);
        return format.DeleteAllFormats(1, 1, 0, form, nullptr, link, general) ? 1.0 : 0;
    case 2344:
        format.Initialize_All_Format(text, "", 0);
        format.DisplayProperties(1, link, general, form);
        return 0;
    case 2310:
        font.Initialize_All_Font(text, dirs.AvailableObjFonts, "", 1);
        return font.DeleteTheFont(1, 1, 0, form, link, general) ? 1.0 : 0;
    case 2341:
        font.Initialize_All_Font(text, dirs.AvailableObjFonts, "", 1);
        font.PropertiesTheFont(1, form, link, general);
        return 0;
    case 2311:
        font.Initialize_All_Font("", dirs.AvailableObjFonts, "", 1);
        return font.DeleteAllFonts(1, 1, 0, form, nullptr, link, general) ? 1.0 : 0;
    case 2324:
        graphic.Initialize_All_Graphic(text, "");
        return graphic.DeleteTheGraphic(1, 1, 0, link, general, form) ? 1.0 : 0;
    case 2343:
        graphic.Initialize_All_Graphic(text, "");
        graphic.DisplayProperties(1, link, general, form);
        return 0;
    case 2323:
        graphic.Initialize_All_Graphic("", "");
        return graphic.DeleteAllGraphics(1, 1, 0, nullptr, link, general, form) ? 1.0 : 0;
    // An id without a case changes nothing and asks for no refresh.
    default:
        return 0;
    }
}

// Drop ------------------------------------------------------------------------------------------

void FormOnePrinter::TreePrinterData_DragDrop(TreeModel* library, const std::string& draggedKey) {
    // A missing library, an empty key or a key the library no longer holds all give null, and the
    // drop ends without a message.
    TreeNode* dragged = library && !draggedKey.empty() ? library->Find(draggedKey) : nullptr;
    if (!dragged || RefusedDuringConversation()) return;
    // The dragged node is the library's selected node, on which the kind tests work.
    library->Select(dragged);
    CloseGuard hold(this);
    const int16_t printer = GlobalNetworkPrinterIndex;
    QPointer<MainWindowSlots> main = main_;
    double refresh = 0;
    try {
        // As in the menu handler, the conversation ends with this block and the read-back comes
        // after it; an exception leaves refresh at 0.
        PrinterConversation talking;
        refresh = DropNode(*library, *dragged);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("372", "", "");
    }
    RestorePointer();
    Refresh(main, refresh, printer);
}

// Sends the node by the operation of its kind and returns the seconds before the read-back. The
// kinds are tested one after the other and the first match decides. Each has its own right, tested
// before anything is sent; without it the drop ends with 0 and no message from here. A node that
// matches no kind also gives 0.
double FormOnePrinter::DropNode(const TreeModel& library, const TreeNode& node) {
    CSettings& settings = settings_;
    const ClassDirectories& dirs = *settings.TheDirectories;
    ClassComm* link = LocalComm;
    ClassGeneralComm* general = settings.TheCommGeneral.get();
    QWidget* form = main_;
    QProgressBar* progress = main_ ? main_->ProgressBar1 : nullptr;
    const std::string text = node.Caption();
    // For the file kinds the Tag holds the path of the file to send, while the caption is the text
    // shown in the library.
    const std::string tag = node.Tag.Text();
    SavedObject::TextScope texts;
    // The store's own nodes first: a title or a directory name may read like a file name, and
    // their Tags are no file paths.
    if (SavedObject::IsNodeAPrinterMemory(&node)) {
        if (!Allowed("DataPrinterMemorySend", settings)) return 0;
        ClassPrinterMemory memory;
        memory.Initialize_All(settings, "");
        // The add needs a buffer: the list window's own when that window exists, otherwise the
        // local one, which lives until the call has returned.
        FormAllNetwork* list = FormAllNetwork::Of(main_);
        ByteBuffer scratch;
        // The image's own folder: the add refuses, with a message, a folder it cannot replay.
        memory.AddToPrinter(GlobalNetworkPrinterIndex, text, list ? list->RichTextBoxTemp : scratch, form,
                            progress, ClassPrinterMemory::ImageFolderPath(dirs.FromThePrinter, node), false);
        // The outcome of the add is not looked at, so the read-back follows unless an exception
        // was thrown.
        return 1.0;
    }
    // Directories and the root of the stored images have nothing to send. The caption is compared
    // only for a node without a parent, so a deeper node that happens to read the same still
    // reaches the kind tests.
    if (SavedObject::IsNodeADirectory(&node) || (!node.Parent() && SavedObject::IsPrinterMemoriesRoot(text)))
        return 0;
    // This test and the ones below judge the library's selection, while text and tag come from
    // node. A caller therefore has to select that same node first, or the kind and the file would
    // not belong together.
    if (SavedObject::IsSelectedAFirmware(library)) {
        if (!Allowed("DataFirmwareSend", settings)) return 0;
        ClassFirmware firmware;
        firmware.Initialize_All_Firmware(tag, dirs.AvailableObjFirmware);
        return firmware.SendAFirmware(1, form, progress, link, general) ? 1.0 : 0;
    }
    if (SavedObject::IsSelectedAFont(library)) {
        if (!Allowed("DataFontsSend", settings)) return 0;
        ClassFont font;
        font.Initialize_All_Font(tag, dirs.AvailableObjFonts, tag, 1);
        return font.SendTheFont(1, form, progress, link, general) ? 1.0 : 0;
    }
    if (SavedObject::IsSelectedAFormat(library)) {
        if (!Allowed("DataFormatsSend", settings)) return 0;
        return SavedObject::SendFormatFile(true, text, tag, settings, GlobalNetworkPrinterIndex, false, form,
                                           progress)
                   ? 1.0
                   : 0;
    }
    if (SavedObject::IsSelectedAGraphic(library)) {
        if (!Allowed("DataGraphicsSend", settings)) return 0;
        ClassGraphic graphic;
        graphic.Initialize_All_Graphic(text, tag);
        return graphic.SendTheGraphic(1, form, progress, link, general) ? 1.0 : 0;
    }
    if (SavedObject::IsSelectedACustomData(library)) {
        if (!Allowed("DataCustomObjSend", settings)) return 0;
        return SavedObject::SendCustomDataFile(true, text, tag, settings, GlobalNetworkPrinterIndex, form,
                                               progress)
                   ? 1.0
                   : 0;
    }
    return 0;
}

// One-shot commands -----------------------------------------------------------------------------

bool FormOnePrinter::SelectAndPrintFormat(const std::string& formatName, bool print) {
    // The command is complete before the link opens, so opening, sending and closing follow each
    // other directly. The method takes no conversation of its own; on the way through the menu,
    // MenuRightClickSymbol_Click already holds one.
    CloseGuard hold(this);
    if (main_) main_->setCursor(Qt::WaitCursor);
    std::string command = TVL_Serie2::CONST_GetSelectActiveFormat_ESC_S(0, 0, formatName);
    // Both in one string, so that nothing can come between the selection and the print.
    if (print) command += TVL_Serie2::CONST_SendPrint_ESC_GP(0, 0);
    // OpenComm reports success with -1; on any other value nothing is sent. The result therefore
    // says that the link opened, not that the printer accepted the format.
    bool opened = false;
    if (LocalComm)
        opened =
            CommAllDevices2004::OpenComm(*LocalComm, settings_.TheCommGeneral.get(), main_, nullptr, 0) == -1;
    if (opened) CommAllDevices2004::SendString(command);
    // A failed open also leaves the link current: closing it undoes what the open began.
    if (LocalComm) CommAllDevices2004::CloseComm();
    RestorePointer();
    return opened;
}

// Sends the command itself and holds its own conversation, unlike menu entry 2308, which goes
// through ClassFormatCommon. False covers an empty command, a No, a missing link, a running
// conversation and a failed open; true means that the command was handed to the link.
bool FormOnePrinter::DeleteAllFormatsOnPrinter() {
    const std::string command = TVL_Serie2::CONST_GetDeleteAllFormats_ESC_DF(0, 1);
    if (command.empty()) return false;
    if (!Displays::AskYesNo(AllTexts::GetText(2453), "")) return false;
    // Tested after the question, because another conversation may have started while the box was
    // open.
    if (!LocalComm || RefusedDuringConversation()) return false;
    CloseGuard hold(this);
    // Held to the end of the method, so that opening, exchange and closing all fall within one
    // conversation.
    PrinterConversation talking;
    if (CommAllDevices2004::OpenComm(*LocalComm, settings_.TheCommGeneral.get(), main_, nullptr, 0) != -1) {
        // A failed open is closed as well, as in SelectAndPrintFormat.
        CommAllDevices2004::CloseComm();
        return false;
    }
    CommAllDevices2004::SendAndReceive(command, 0);
    CommAllDevices2004::CloseComm();
    return true;
}

// Events ----------------------------------------------------------------------------------------

bool FormOnePrinter::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps an event from the tree; the cases that break, such as a left press,
    // leave it to the tree's own handling.
    if (watched != TreeView->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The menu is the selected node's: a right press selects nothing.
            TreePrinterData_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Consumed, so that the tree does not add its own double-click handling to the entry that
        // has just run.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            TreePrinterData_DblClick();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Only the data type
        // counts here; the node's kind and the user's right are tested after the drop.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasFormat(ObjectLibraryScreen::kDragMimeType))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Data of another type is consumed without being accepted, so neither this window nor the
        // tree acts on it.
        if (!drop->mimeData()->hasFormat(ObjectLibraryScreen::kDragMimeType)) return true;
        drop->acceptProposedAction();
        // The drag carries only the node's key, which is looked up in the library tree that exists
        // at the moment of the drop. With no main window or no library window the library is null,
        // and TreePrinterData_DragDrop returns without sending anything.
        const std::string key = drop->mimeData()->data(ObjectLibraryScreen::kDragMimeType).toStdString();
        auto* library = main_ ? dynamic_cast<ObjectLibraryScreen*>(main_->ObjectLibraryWindow()) : nullptr;
        TreePrinterData_DragDrop(library ? library->TreeObj() : nullptr, key);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
