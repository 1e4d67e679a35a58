/*
 * Runs the printer list window: it fills the list from the configured network, offers a menu that
 * depends on the level's rights, and turns a choice into a read-back, an import or a repair
 * command. Read-backs go through SaveDisplayPrinterData, which lends PrinterReadBack a
 * MainWindowHost as its way to the main window. A repair command uses a link of its own, closes
 * it, and then may end in WaitAndRefresh, which comes back to SaveDisplayPrinterData. Work that
 * waits on a link holds a CloseGuard on the list and reaches the main window through a QPointer,
 * because the user can close windows meanwhile.
 */
#include "app/screens/FormAllNetwork.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/Software.h"
#include "app/core/TimeModule.h"
#include "app/core/WindowFrame.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/PrinterConversation.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/FormSavePrinterMemory.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/ScreenPlacement.h"
#include "app/screens/FormImportPrinterImage.h"
#include "app/screens/FormOnePrinter.h"
#include "app/screens/PrinterReadBack.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace {

constexpr const char* kSection = "FormAllNetwork";
constexpr int kLineHeight = 300; // twips per printer, and for the frame
// Also in twips: the list ends this far short of the window's right and bottom edges.
constexpr int kListMargin = 100;

// One handler shared by all list windows. As a static inside the function it is built on the first
// call, so SetImportHandler can be called early without depending on the order in which other
// globals are initialised.
FormAllNetwork::ImportHandler& importHandler() {
    static FormAllNetwork::ImportHandler handler = [](FormAllNetwork& list, int16_t printer) {
        ImportPrinterImage::Run(list, printer);
    };
    return handler;
}

// The main window as the read-back sees it: its printer windows, the save dialog, its status bar.
class MainWindowHost : public ReadBackHost {
  public:
    MainWindowHost(CSettings& settings, MainWindowSlots* main) : settings_(settings), main_(main) {}

    // Gives null when the main window is gone or the slot holds no printer window. The other slot
    // methods build on that and turn the null into 0, -1, false or no action.
    FormOnePrinter* WindowAt(int16_t slot) const {
        return main_ ? qobject_cast<FormOnePrinter*>(main_->PrinterDocument(slot)) : nullptr;
    }
    int16_t PrinterInSlot(int16_t slot) const override {
        const FormOnePrinter* window = WindowAt(slot);
        return window ? window->GlobalNetworkPrinterIndex : int16_t{0};
    }
    int16_t OpenPrinterWindow(int16_t printerNumber) override {
        if (!main_) return -1;
        const int16_t slot = main_->LoadNewDoc(printerNumber, MainWindowSlots::DocumentKind::PrinterWindow);
        // The slot is looked up again after loading, so the caller gets either a slot that really
        // holds a printer window or -1.
        return WindowAt(slot) ? slot : int16_t{-1};
    }
    bool FillPrinterWindow(int16_t slot, std::string& reply, const std::string& request) override {
        FormOnePrinter* window = WindowAt(slot);
        return window && window->FillTreeWithEscZxx(reply, request);
    }
    void ShowPrinterWindow(int16_t slot) override {
        if (FormOnePrinter* window = WindowAt(slot)) window->ShowAfterReadBack();
    }
    std::optional<SaveImageChoice> AskSaveImage(int16_t printerNumber, bool exportJob) override {
        FormSavePrinterMemory dialog(main_);
        dialog.InitialiseDialog(printerNumber, settings_, exportJob ? "Export" : "");
        dialog.ShowModal();
        // An unconfirmed dialog gives no choice at all, which the caller can tell apart from a
        // choice with empty names.
        if (!dialog.DisplayConfirmed) return std::nullopt;
        return SaveImageChoice{dialog.GlobPrinterMemoryName, dialog.GlobDirectoryDestination};
    }
    QStatusBar* StatusBar() override { return main_ ? main_->StatusBar_Hrz : nullptr; }
    QWidget* StatusForm() override { return main_; }
    void SetHourglass(bool on) override {
        if (!main_) return;
        if (on)
            main_->setCursor(Qt::WaitCursor);
        else
            main_->unsetCursor();
    }

  private:
    CSettings& settings_;
    // Turns null by itself when the main window is destroyed, so the tests of main_ above still
    // hold in the middle of a conversation.
    QPointer<MainWindowSlots> main_;
};

} // namespace

FormAllNetwork::FormAllNetwork(CSettings& settings, MainWindowSlots* main, QWidget* parent)
    : QWidget(parent), settings_(settings), main_(main) {
    setObjectName("FormAllNetwork");
    LocalSettings = &settings_;
    ListNetworkPrinters = new QListWidget(this);
    ListNetworkPrinters->setObjectName("ListNetworkPrinters");
    // An item view receives its mouse events at the viewport and not at the list widget itself, so
    // the filter has to sit there.
    ListNetworkPrinters->viewport()->installEventFilter(this);
    connect(ListNetworkPrinters, &QListWidget::itemDoubleClicked, this,
            [this] { ListNetworkPrinters_DblClick(); });
    MenuRightClick = new QMenu(this);
    MenuRightClick->setObjectName("MenuRightClick");
    connect(MenuRightClick, &QMenu::triggered, this, [this](QAction* action) {
        if (action->data().isValid())
            MenuRightClickSymbol_Click(static_cast<MenuAction>(action->data().toInt()));
    });
    connect(&PrinterConversation::Notifier(), &PrinterConversationNotifier::busyChanged, this,
            [this](bool busy) { OnConversationChanged(busy); });
    {
        ErrorMng::FailureScope scope;
        Software::PrepareFormLook(this, "", "");
    }
    setWindowTitle(AllTexts::GetQText(2552));
    ListNetworkPrinters->setAccessibleName(windowTitle());
}

FormAllNetwork::~FormAllNetwork() = default;

FormAllNetwork* FormAllNetwork::Of(const MainWindowSlots* main) {
    return main ? qobject_cast<FormAllNetwork*>(main->PrinterListWindow()) : nullptr;
}

std::vector<std::string> FormAllNetwork::ListedPrinters() const {
    std::vector<std::string> lines;
    for (int i = 0; i < ListNetworkPrinters->count(); ++i)
        lines.push_back(AllTexts::FromDisplay(ListNetworkPrinters->item(i)->text()));
    return lines;
}

void FormAllNetwork::LoadPlacement() {
    // Once the window area holds the window: its frame is what the user moves.
    if (placed_) return;
    // Both showEvent and FillPrinters come here. With the flag set, a later show or fill does not
    // put the window back to its stored place after the user has moved it.
    placed_ = true;
    ErrorMng::FailureScope scope;
    ScreenPlacement::Load(WindowFrame::Of(this), kSection, "left", "top", "Width", "Height");
}

void FormAllNetwork::closeEvent(QCloseEvent* event) {
    // A window can receive several close events; the placement is stored at the first one only.
    if (!unloaded_) {
        unloaded_ = true;
        ErrorMng::FailureScope scope;
        ScreenPlacement::Save(WindowFrame::Of(this), kSection, "left", "top", "Width", "Height");
    }
    QWidget::closeEvent(event);
}

void FormAllNetwork::showEvent(QShowEvent* event) {
    // In place before the object library opens beside it.
    LoadPlacement();
    QWidget::showEvent(event);
}

void FormAllNetwork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In a window smaller than the margin the difference would be negative, so both sides stop at
    // 0.
    ListNetworkPrinters->setGeometry(0, 0, std::max(0, width() - Displays::FromTwips(kListMargin)),
                                     std::max(0, height() - Displays::FromTwips(kListMargin)));
}

// Rebuilds the list and fits the frame's height to it: one line height for the frame and one per
// printer, so three printers give 300 + 3 * 300 = 1200 twips. LoadPlacement has to come first,
// because the height set here replaces the restored one while the restored width is kept.
void FormAllNetwork::FillPrinters() {
    CloseGuard hold(this);
    LoadPlacement();
    ErrorMng::FailureScope scope;
    setWindowTitle(AllTexts::GetQText(2552));
    ListNetworkPrinters->clear();
    int height = kLineHeight;
    QWidget* frame = WindowFrame::Of(this);
    frame->resize(frame->width(), Displays::FromTwips(height));
    const int32_t count = settings_.ThePrinterNetwork.Count();
    for (int32_t n = 1; n <= count; ++n) {
        // A failure costs one printer only. If Item throws, that printer gets no line and no
        // height, and the following ones still carry their own number n; if the read-back throws,
        // the line already added stays.
        try {
            const auto number = static_cast<int16_t>(n);
            const CPrinterNetwork& printer = settings_.ThePrinterNetwork.Item(n);
            ListNetworkPrinters->addItem(
                AllTexts::ToDisplay(SavedObject::MakePrinterEntry(printer.stPrinterName, number)));
            height += kLineHeight;
            frame->resize(frame->width(), Displays::FromTwips(height));
            // The read-back runs inside the loop, so the fill takes as long as the conversations
            // with all printers marked as displayed.
            if (printer.bDisplayed) SaveDisplayPrinterData(number, "Display");
        } catch (const std::exception&) {
            ErrorMng::ClearPendingFailure();
        }
    }
}

// The number is read out of the entry's text, as 7 from "07-Line A", and not from the row. The
// text must therefore keep the form that MakePrinterEntry gave it.
int16_t FormAllNetwork::SelectedPrinter() const {
    const QListWidgetItem* item = ListNetworkPrinters->currentItem();
    // In a Qt list an item can be current without being selected, so both are tested.
    if (!item || !item->isSelected()) return -1;
    return SavedObject::GetPrinterNumberFromEntry(AllTexts::FromDisplay(item->text()));
}

bool FormAllNetwork::SaveDisplayPrinterData(int16_t printerNumber, const std::string& mode) {
    // The list stays while the link waits, even when the user closes it meanwhile.
    CloseGuard hold(this);
    MainWindowHost host(settings_, main_);
    PrinterReadBack readBack(settings_, host);
    const bool result = readBack.SaveDisplayPrinterData(printerNumber, mode);
    // Copied before readBack goes out of scope: AfterSave takes the names of the saved image from
    // these two members. Each call overwrites them, whatever its result.
    Global_PrinterMemorySaved_DataName = readBack.Global_PrinterMemorySaved_DataName;
    Global_PrinterMemorySaved_Title = readBack.Global_PrinterMemorySaved_Title;
    return result;
}

// All reasons to do nothing are tested before the pause, so the user does not wait for a refresh
// that will not come. A number that Item refuses with an exception counts like a printer that is
// not displayed.
void FormAllNetwork::WaitAndRefresh(double& seconds, int16_t& printerNumber) {
    if (printerNumber == settings_.ThePrinterNetwork.ConstIndexPrinterNoNetwork) return;
    try {
        if (!settings_.ThePrinterNetwork.Item(printerNumber).bDisplayed) return;
    } catch (const std::exception&) {
        return;
    }
    if (!AllObjects::IsAllowedForCurrentLevel("FunctionRefresh", settings_)) return;
    // The program is about to end: its printers are not read again first.
    if (main_ && main_->CloseAsked()) return;
    CloseGuard hold(this);
    QPointer<MainWindowSlots> main = main_;
    {
        // The pause belongs to the action that asked for it: no other conversation meanwhile.
        PrinterConversation pause;
        TimeModule::WaitWithHourglass(seconds, false, main);
    }
    // The main window may have been closed during the wait, so the pointer is tested again, and
    // once more after the read-back.
    if (main) main->setCursor(Qt::WaitCursor);
    SaveDisplayPrinterData(printerNumber, "Display");
    if (main) main->unsetCursor();
}

// Works in two phases. The first opens the link, sends the command and closes the link within one
// conversation; the second, after that conversation has ended, waits and reads the printer back.
// For Init that means sending, a wait of 2.0 seconds and a refresh if the printer is displayed;
// for Iprog the second phase does nothing.
void FormAllNetwork::SendSimpleCommandAndDisplay(int16_t printerNumber, MenuAction commandAction) {
    if (PrinterConversation::IsBusy()) return;
    CloseGuard hold(this);
    QPointer<MainWindowSlots> main = main_;
    CSettings& settings = settings_;
    QStatusBar* bar = main ? main->StatusBar_Hrz : nullptr;
    // An exception ends only the step it came from: the user gets a message, and the code after
    // the step still runs, down to the resets at the end.
    auto step = [](auto work) {
        try {
            work();
        } catch (const std::exception&) {
            ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(300));
        }
    };
    std::string command;
    double wait = 0;
    {
        PrinterConversation conversation;
        Displays::SetStatusPanelText("ON", AllTexts::GetText(2400), bar);
        if (main) main->setCursor(Qt::WaitCursor);
        ClassComm* link = nullptr;
        try {
            link = &settings.ThePrinterNetwork.Item(printerNumber).TheComm;
        } catch (const std::exception&) {
        }
        // OpenComm reports success with -1. A null link means that Item threw and nothing was
        // opened, so there is nothing to close; after a failed opening CloseComm is still called.
        // This early return skips the end of the method, so it resets the cursor and the status
        // panel itself.
        if (!link ||
            CommAllDevices2004::OpenComm(*link, settings.TheCommGeneral.get(), main, nullptr, 0) != -1) {
            if (link) CommAllDevices2004::CloseComm();
            if (main) main->unsetCursor();
            Displays::SetStatusPanelText("OFF", "$", bar);
            return;
        }
        step([&] {
            switch (commandAction) {
            case MenuAction::DeleteErrors:
                command = TVL_Serie2::CONST_GetDeleteErrors_ESC_DZ(0, 0);
                wait = 3.0;
                break;
            case MenuAction::Init:
                command = TVL_Serie2::CONST_GetInit_ESC_CINIT(0, 0);
                wait = 2.0;
                break;
            case MenuAction::Inew:
                command = TVL_Serie2::CONST_GetInew_ESC_CINEW(0, 0);
                wait = 4.0;
                break;
            case MenuAction::Iprog:
                command = TVL_Serie2::CONST_GetIprog_ESC_CIPROG(0, 0);
                break;
            // The other menu actions have no command here. The text stays empty, so nothing is
            // sent and no refresh follows.
            default:
                break;
            }
            if (!command.empty()) CommAllDevices2004::SendString(command);
        });
        // Kept apart from the sending step, so that the link is closed even when building or
        // sending the command throws.
        step([] { CommAllDevices2004::CloseComm(); });
        // The printer is in its firmware load mode now: it cannot be read back.
        if (commandAction == MenuAction::Iprog) command.clear();
    }
    // Runs outside the block above because WaitAndRefresh starts a conversation of its own. The
    // displayed mark is read only now, since the printer's window may have been closed while the
    // command was under way; if Item throws, it counts as not displayed.
    step([&] {
        bool displayed = false;
        try {
            displayed = settings.ThePrinterNetwork.Item(printerNumber).bDisplayed;
        } catch (const std::exception&) {
        }
        if (command.empty() || !displayed) return;
        WaitAndRefresh(wait, printerNumber);
    });
    // Needed even after a refresh was due: WaitAndRefresh can return early, for instance for a
    // missing right, without touching the cursor.
    if (main) main->unsetCursor();
    Displays::SetStatusPanelText("OFF", "$", bar);
}

// Hands back the replaced handler so that the caller can restore it later. An empty handler is
// allowed and makes ImportPrinterImage do nothing.
FormAllNetwork::ImportHandler FormAllNetwork::SetImportHandler(ImportHandler handler) {
    ImportHandler previous = std::move(importHandler());
    importHandler() = std::move(handler);
    return previous;
}

bool FormAllNetwork::ImportPrinterImage(int16_t printerNumber) {
    CloseGuard hold(this);
    if (importHandler()) importHandler()(*this, printerNumber);
    return false;
}

// One number serves twice: for Display, 1402 fetches the caption and, kept as the entry's data,
// comes back as MenuAction::Display on a click. Changing an enum value therefore changes the
// caption too.
void FormAllNetwork::AddMenuEntry(MenuAction action) {
    QAction* entry = MenuRightClick->addAction(AllTexts::GetQText(static_cast<int>(action)));
    entry->setData(static_cast<int>(action));
    entry->setEnabled(!PrinterConversation::IsBusy());
}

// Built anew each time, so a change of level shows at the next opening; clear() also deletes the
// old entries, so no pointer to them may be kept. Display is offered at every level. A level with
// both memory rights but neither "DataPrinterMemorySend" nor "FunctionRepare" gets Display, Save
// and Export.
QMenu* FormAllNetwork::BuildPrinterMenu() {
    MenuRightClick->clear();
    auto allowed = [this](const char* right) {
        return AllObjects::IsAllowedForCurrentLevel(right, settings_);
    };
    AddMenuEntry(MenuAction::Display);
    if (allowed("DataPrinterMemory") && allowed("DataPrinterMemorySave")) {
        AddMenuEntry(MenuAction::Save);
        MenuRightClick->addSeparator();
        AddMenuEntry(MenuAction::Export);
        // An import writes to the printer.
        if (allowed("DataPrinterMemorySend")) AddMenuEntry(MenuAction::Import);
    }
    if (allowed("FunctionRepare")) {
        MenuRightClick->addSeparator();
        AddMenuEntry(MenuAction::Init);
        AddMenuEntry(MenuAction::Inew);
        AddMenuEntry(MenuAction::DeleteErrors);
        AddMenuEntry(MenuAction::Iprog);
    }
    return MenuRightClick;
}

void FormAllNetwork::ShowPrinterMenu() {
    // popup returns at once, unlike exec; the choice arrives later through the menu's triggered
    // signal.
    BuildPrinterMenu()->popup(QCursor::pos());
}

void FormAllNetwork::MenuRightClickSymbol_Click(MenuAction action) {
    const int16_t printer = SelectedPrinter();
    // Tested again although the menu was opened on a valid entry: the selection or the state of
    // the link may have changed before the click.
    if (printer < 1 || PrinterConversation::IsBusy()) return;
    CloseGuard hold(this);
    switch (action) {
    case MenuAction::Display:
        SaveDisplayPrinterData(printer, "Display");
        break;
    case MenuAction::Save:
        if (SaveDisplayPrinterData(printer, "Save")) AfterSave();
        break;
    case MenuAction::Export:
        if (SaveDisplayPrinterData(printer, "Export")) AfterExport();
        break;
    case MenuAction::Import:
        ImportPrinterImage(printer);
        break;
    // The confirmation depends on the command: Init and Inew ask with the current level's password
    // and differ only in the question's text, Iprog asks a plain yes or no, and DeleteErrors is
    // sent at once.
    case MenuAction::Init:
    case MenuAction::Inew: {
        std::string password;
        try {
            password = settings_.TheLevels.Item(settings_.iCurrentLevel).stPassword;
        } catch (const std::exception&) {
        }
        if (Displays::AskYesNoWithPassword(AllTexts::GetText(2451),
                                           AllTexts::GetText(action == MenuAction::Init ? 2500 : 2502),
                                           password))
            SendSimpleCommandAndDisplay(printer, action);
        break;
    }
    case MenuAction::DeleteErrors:
        SendSimpleCommandAndDisplay(printer, action);
        break;
    case MenuAction::Iprog:
        if (Displays::AskYesNo(AllTexts::GetText(2463), "")) SendSimpleCommandAndDisplay(printer, action);
        break;
    }
}

// Passes on just the image saved last, by the title and data name that SaveDisplayPrinterData left
// behind, together with the tree of the open object library. Without a library window there is no
// tree to update, and the next opening is not prepared here.
void FormAllNetwork::AfterSave() {
    if (Global_PrinterMemorySaved_DataName.empty() || !main_) return;
    auto* library = dynamic_cast<ObjectLibraryScreen*>(main_->ObjectLibraryWindow());
    TreeModel* tree = library ? library->TreeObj() : nullptr;
    if (!tree || !settings_.TheDirectories) return;
    ErrorMng::FailureScope scope;
    ClassPrinterMemory memory;
    memory.Initialize_All(settings_, std::string());
    std::string section;
    memory.GetPrinterMemoriesDetails(section, settings_.TheDirectories->FromThePrinter, tree, nullptr,
                                     Global_PrinterMemorySaved_Title, Global_PrinterMemorySaved_DataName);
}

// Unlike AfterSave, this hands over no names: an open library is asked to fill its tree itself.
void FormAllNetwork::AfterExport() {
    if (!main_) return;
    if (auto* library = dynamic_cast<ObjectLibraryScreen*>(main_->ObjectLibraryWindow()))
        library->FillTreeObjects();
}

void FormAllNetwork::ListNetworkPrinters_DblClick() {
    const int16_t printer = SelectedPrinter();
    if (printer < 1 || PrinterConversation::IsBusy()) return;
    // The double-click signal of the list runs this: neither may go while the link waits.
    CloseGuard hold(this);
    SaveDisplayPrinterData(printer, "Display");
}

// Returning true keeps an event from the list. This is done for a right press even when no entry
// is selected and no menu opens, so the press never changes the selection.
bool FormAllNetwork::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListNetworkPrinters->viewport()) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The right button keeps the selection: the menu works on the selected entry.
            if (SelectedPrinter() > 0) ShowPrinterMenu();
            return true;
        }
        // A right click also brings a context menu event with the reason Mouse, which the press
        // above has already served. Only the other reasons, such as the menu key, open the menu
        // here.
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse) {
            if (SelectedPrinter() > 0) ShowPrinterMenu();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Keeps a menu that is already open in step with the link. Separators carry no data and are passed
// over.
void FormAllNetwork::OnConversationChanged(bool busy) {
    for (QAction* action : MenuRightClick->actions())
        if (action->data().isValid()) action->setEnabled(!busy);
}
