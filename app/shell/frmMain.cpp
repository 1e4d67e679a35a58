#include "app/shell/frmMain.h"

#include "app/core/AllTexts.h"
#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/LocalDll.h"
#include "app/core/ProgramPictures.h"
#include "app/core/Software.h"
#include "app/core/TcpSocketControl.h"
#include "app/core/TimeModule.h"
#include "app/core/WindowFrame.h"
#include "app/link/PrinterConversation.h"
#include "app/settings/AllObjects.h"
#include "app/shell/MainLink.h"
#include "app/shell/MainModule.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <exception>

// The window area: light grey, with the background picture in its top left corner.
class MainArea : public QMdiArea {
  public:
    explicit MainArea(QWidget* parent) : QMdiArea(parent) { setObjectName("MdiArea"); }

    void SetPicture(const QPixmap& picture) {
        picture_ = picture;
        hasPicture_ = true;
        viewport()->update();
    }
    void ClearPicture() {
        hasPicture_ = false;
        viewport()->update();
    }
    const QPixmap* Picture() const { return hasPicture_ ? &picture_ : nullptr; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), QColor(0xE0, 0xE0, 0xE0));
        if (hasPicture_) painter.drawPixmap(0, 0, picture_);
    }

  private:
    QPixmap picture_;
    bool hasPicture_ = false;
};

namespace {

constexpr const char* kSection = "frmMain";
// The toolbar buttons that close or rebuild the windows a conversation writes to.
constexpr std::array<int, 4> kButtonsHeldDuringConversation{
    MainWindowSlots::kButtonCloseAll, MainWindowSlots::kButtonRefresh, MainWindowSlots::kButtonSettings,
    MainWindowSlots::kButtonLogOff};

// True while an action still runs: a conversation with a printer, a handler waiting in the event
// loop, or a modal window of one. Closing the program then would close windows under it.
bool ActionRunning() {
    return PrinterConversation::IsBusy() || TimeModule::YieldDepth() > 0 ||
           QThread::currentThread()->loopLevel() > 1;
}
// Defaults of the main window's placement, in twips.
constexpr int kDefaultLeft = 1000;
constexpr int kDefaultTop = 1000;
constexpr int kDefaultWidth = 6500;
constexpr int kDefaultHeight = 6500;
constexpr int kWindowStateMinimised = 1;

struct ToolbarButtonText {
    int index;
    const char* key;
    int tooltip;
};
constexpr std::array<ToolbarButtonText, 5> kToolbarButtons{{
    {frmMain::kButtonCloseAll, "CloseAll", 1322},
    {frmMain::kButtonRefresh, "Refresh", 1324},
    {frmMain::kButtonSettings, "Settings", 1301},
    {frmMain::kButtonLogOff, "LogOff", 1416},
    {frmMain::kButtonQuestion, "Question", 1304},
}};

constexpr std::array<const char*, 6> kObjectRights{"DataFirmware", "DataFonts",         "DataFormats",
                                                   "DataGraphics", "DataPrinterMemory", "DataCustomObj"};

} // namespace

frmMain::frmMain(QWidget* parent) : MainWindowSlots(parent) {
    setObjectName("frmMain");
    setWindowIcon(ProgramPictures::ProgramIcon());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    StatusBar_Hrz = new QStatusBar(central);
    StatusBar_Hrz->setObjectName("StatusBar_Hrz");
    StatusBar_Hrz->setSizeGripEnabled(false);
    MdiArea = new MainArea(central);
    MdiArea->SetPicture(ProgramPictures::BuiltInBackground());
    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->hide();
    layout->addWidget(StatusBar_Hrz);
    layout->addWidget(MdiArea, 1);
    layout->addWidget(ProgressBar1);
    setCentralWidget(central);

    BuildToolbar();
    WinsockToUse = MainLink::CreateSocketControl();
    CurrentInstance() = this;
    LoadMainPlacement();

    connect(&PrinterConversation::Notifier(), &PrinterConversationNotifier::busyChanged, this,
            [this](bool busy) { OnConversationChanged(busy); });
    OnConversationChanged(PrinterConversation::IsBusy());
    closeRetry_ = new QTimer(this);
    closeRetry_->setSingleShot(true);
    connect(closeRetry_, &QTimer::timeout, this, [this] { RetryClose(); });
}

frmMain::~frmMain() {
    // The child windows outlive this body; they must not call back into a window half gone.
    for (const PrinterSlot& entry : PrinterDocuments)
        if (entry.window) disconnect(entry.window, nullptr, this, nullptr);
    if (CurrentInstance() == this) CurrentInstance() = nullptr;
}

frmMain* frmMain::Instance() {
    // Only the main window registers itself.
    return static_cast<frmMain*>(CurrentInstance());
}

void frmMain::BuildToolbar() {
    tbToolBar = addToolBar(QString());
    tbToolBar->setObjectName("tbToolBar");
    tbToolBar->setMovable(false);
    tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbToolBar->setIconSize(QSize(32, 32));
    for (int index = 1; index <= kButtonCount; ++index) {
        const ToolbarButtonText* button = nullptr;
        for (const auto& b : kToolbarButtons)
            if (b.index == index) button = &b;
        if (!button) {
            buttons_.push_back(tbToolBar->addSeparator());
            continue;
        }
        const std::string key = button->key;
        QAction* action =
            tbToolBar->addAction(ProgramPictures::Icon(ProgramPictures::ToolbarPictureName(key)), QString());
        action->setObjectName(QString::fromStdString(key));
        connect(action, &QAction::triggered, this, [this, key] { OnToolbarButton(key); });
        buttons_.push_back(action);
    }
}

QAction* frmMain::ToolbarButton(int index) const {
    if (index < 1 || index > static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index - 1)];
}

void frmMain::LoadMainPlacement() {
    ErrorMng::FailureScope scope;
    move(Displays::FromTwips(kDefaultLeft), Displays::FromTwips(kDefaultTop));
    resize(Displays::FromTwips(kDefaultWidth), Displays::FromTwips(kDefaultHeight));
    Displays::LoadFormPlacement(this, kSection, false);
}

bool frmMain::IsItFirstRun() {
    ErrorMng::FailureScope scope;
    return AppSettings::GetSetting(kSection, "MainLeft", "").empty();
}

void frmMain::SaveMainPlacement() {
    ErrorMng::FailureScope scope;
    // A minimised window's size says nothing about the window the user works with.
    if (isMinimized())
        AppSettings::SaveSetting(kSection, "WindowState", std::to_string(kWindowStateMinimised));
    else
        Displays::SaveFormPlacement(this, kSection);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // While an action runs, nothing is closed under it: the close is carried out once it has
    // ended, with this window still standing for the questions of changed editors.
    if (ActionRunning()) {
        event->ignore();
        closeAsked_ = true;
        closeRetry_->start(kCloseRetry);
        return;
    }
    closeAsked_ = false;
    SaveMainPlacement();
    // An editor whose changes the user chose to keep keeps the program running too.
    if (!CloseAllDocuments()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window, whatever other windows of its own are still up.
    // Only the program's own event loop is ended (outside it an exit would stop every later
    // modal window of the process at once).
    if (QThread::currentThread()->loopLevel() == 1) QCoreApplication::exit(0);
}

void frmMain::OnConversationChanged(bool busy) {
    for (int index : kButtonsHeldDuringConversation)
        if (QAction* button = ToolbarButton(index)) button->setEnabled(!busy);
    // A close put off by the conversation is tried as soon as the event loop is back.
    if (!busy && closeAsked_) closeRetry_->start(0);
}

void frmMain::RetryClose() {
    if (!closeAsked_) return;
    // The conversation's end starts the next try; until then the action's own waits go on.
    if (PrinterConversation::IsBusy()) return;
    if (ActionRunning()) {
        closeRetry_->start(kCloseRetry);
        return;
    }
    close();
}

void frmMain::Initialize_Allocation() {
    GlobalSettings.Initialize_Allocation();
}

bool frmMain::LoadAllSettings() {
    if (!GlobalSettings.LoadIinitValues()) return false;
    MainLink::PrepareComm(*GlobalSettings.TheCommGeneral, WinsockToUse.get());
    GlobalSettings.TheDirectories->CheckDirectories();
    return true;
}

void frmMain::OnToolbarButton(const std::string& key) {
    // Each action reports its own failures; what is left over is dropped.
    ErrorMng::FailureScope scope;
    try {
        if (key == "Settings")
            OpenSettingsDialog();
        else if (key == "CloseAll")
            CloseAllAndRefresh();
        else if (key == "Refresh")
            RefreshScreensFromToolbar();
        else if (key == "LogOff")
            LogOffAndLogin();
        else if (key == "Question")
            LocalDll::ShowAboutBox();
    } catch (const std::exception&) {
    }
}

void frmMain::OpenSettingsDialog() {
    if (!CloseAllDocuments()) return;
    CallSettings();
    MainModule::SetApplicationIdentity();
    PrepareMainScreens();
}

void frmMain::CloseAllAndRefresh() {
    if (!CloseAllDocuments()) return;
    PrepareMainScreens();
}

void frmMain::RefreshScreensFromToolbar() {
    PrepareMainScreens();
}

void frmMain::RefreshAllScreens() {
    PrepareMainScreens();
}

void frmMain::CallSettings() {
    if (!Screens().settingsDialog) return;
    std::unique_ptr<SettingsDialogScreen> dialog = Screens().settingsDialog(*this);
    if (!dialog) return;
    dialog->InitializeValues();
    dialog->ShowModal();
}

void frmMain::LogOffAndLogin() {
    if (!CloseAllDocuments()) return;
    setWindowTitle(QString());
    if (GlobalSettings.GetTheLoginLevel(false, std::string())) {
        PrepareMainScreens();
        show();
        return;
    }
    // No one logged in: the program ends with its main window.
    close();
}

void frmMain::PrepareMainScreens() {
    Software::PrepareFormLook(this, "", "");
    if (Software::IconFileName().empty()) setWindowIcon(ProgramPictures::ProgramIcon());
    PrepareConnectedPrintersSCreen();
    hide();
    SetToolbarTooltips();
    ShowBackgroundPicture();
    show();
}

void frmMain::PrepareConnectedPrintersSCreen() {
    Displays::SetStatusPanelText("ON", AllTexts::GetText(2400), StatusBar_Hrz);
    LoadNewDoc(0, DocumentKind::PrinterList);
    if (printerList_ && printerListScreen_) printerListScreen_->FillPrinters();
    Displays::SetStatusPanelText("OFF", std::string(), StatusBar_Hrz);
}

void frmMain::SetToolbarTooltips() {
    for (const auto& b : kToolbarButtons) {
        QAction* action = ToolbarButton(b.index);
        const QString tip = AllTexts::GetQText(b.tooltip);
        action->setToolTip(tip);
        action->setText(tip);
        // A picture-only button is known to screen readers by its tooltip.
        if (QWidget* button = tbToolBar->widgetForAction(action)) button->setAccessibleName(tip);
    }
    ToolbarButton(kButtonLogOff)->setVisible(GlobalSettings.iCurrentLevel != 1);
}

void frmMain::ShowBackgroundPicture() {
    if (GlobalSettings.stBackgroundPresent != 1) {
        MdiArea->ClearPicture();
        return;
    }
    // The option on without a file keeps the picture there is.
    if (GlobalSettings.stBackgroundImage.empty()) return;
    const QPixmap picture(QString::fromLocal8Bit(GlobalSettings.stBackgroundImage.c_str()));
    if (picture.isNull()) {
        ErrorMng::Trap(ErrorMng::kFailureFile, "The picture cannot be loaded");
        ErrorMng::ReportError("414", GlobalSettings.stBackgroundImage, "");
        return;
    }
    MdiArea->SetPicture(picture);
}

const QPixmap* frmMain::BackgroundPicture() const {
    return MdiArea->Picture();
}

bool frmMain::HasAnyObjectRight() const {
    for (const char* right : kObjectRights)
        if (AllObjects::IsAllowedForCurrentLevel(right, GlobalSettings)) return true;
    return false;
}

QMdiSubWindow* frmMain::Adopt(QWidget* window) {
    QMdiSubWindow* frame = MdiArea->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->hide();
    return frame;
}

void frmMain::ShowChild(QWidget* window) {
    if (!window) return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->show();
    window->show();
}

void frmMain::CloseChild(QPointer<QWidget>& window) {
    if (!window) return;
    WindowFrame::Close(window);
    window = nullptr;
}

int16_t frmMain::LoadNewDoc(int16_t piNetworkNumber, DocumentKind pFormType) {
    switch (pFormType) {
    case DocumentKind::PrinterList:
        OpenPrinterList();
        return 0;
    case DocumentKind::PrinterWindow:
        return OpenPrinterWindow(piNetworkNumber);
    case DocumentKind::VariablesEditor: {
        variablesEditor_ = nullptr;
        if (!Screens().variablesEditor) return -1;
        std::unique_ptr<VariablesEditorScreen> editor = Screens().variablesEditor(*this);
        if (!editor) return -1;
        QWidget* window = editor->Window();
        Adopt(window);
        variablesEditor_ = window;
        editor.release()->Initialize(piNetworkNumber, false); // the window area owns it now
        return -1;
    }
    case DocumentKind::FormatEditor:
    case DocumentKind::ObjectViewer: {
        const bool format = pFormType == DocumentKind::FormatEditor;
        const ScreenMaker<EditorScreen>& make = format ? Screens().formatEditor : Screens().objectViewer;
        // The opener's caller takes the current one: never one opened before.
        (format ? formatEditor_ : objectViewer_) = nullptr;
        if (!make) return -1;
        std::unique_ptr<EditorScreen> editor = make(*this);
        if (!editor) return -1;
        QWidget* window = editor->Window();
        Adopt(window);
        static_cast<void>(editor.release()); // the window area owns it now
        (format ? formatEditor_ : objectViewer_) = window;
        return -1;
    }
    }
    return 0;
}

void frmMain::OpenPrinterList() {
    ProgressBar1->hide();
    CloseChild(printerList_);
    printerListScreen_ = nullptr;
    if (Screens().printerList) {
        if (std::unique_ptr<PrinterListScreen> list = Screens().printerList(*this)) {
            QWidget* window = list->Window();
            Adopt(window);
            printerListScreen_ = list.release(); // the window area owns it now
            printerList_ = window;
            ShowChild(window);
        }
    }
    if (!HasAnyObjectRight()) return;
    CloseChild(objectLibrary_);
    if (!Screens().objectLibrary) return;
    std::unique_ptr<ObjectLibraryScreen> library = Screens().objectLibrary(*this);
    if (!library) return;
    QWidget* window = library->Window();
    QPointer<QWidget> adopted = window;
    Adopt(window);
    ObjectLibraryScreen* screen = library.release(); // the window area owns it now
    screen->Initialize();
    if (!adopted) return;
    if (screen->FillTreeObjects() && adopted) {
        window->setWindowTitle(AllTexts::GetQText(2551));
        objectLibrary_ = window;
        ShowChild(window);
    } else {
        CloseChild(adopted);
    }
}

int16_t frmMain::OpenPrinterWindow(int16_t printerNumber) {
    // The lowest slot no open printer window holds, so that no open window is handed to
    // another printer.
    std::size_t slot = 0;
    while (slot < PrinterDocuments.size() && PrinterDocuments[slot].taken && PrinterDocuments[slot].window)
        ++slot;
    if (slot == PrinterDocuments.size()) PrinterDocuments.emplace_back();
    PrinterSlot& entry = PrinterDocuments[slot];
    if (!entry.window) {
        entry.screen = nullptr;
        if (!Screens().printerWindow) return -1;
        std::unique_ptr<PrinterScreen> made = Screens().printerWindow(*this);
        if (!made) return -1;
        QWidget* window = made->Window();
        Adopt(window);
        entry.screen = made.release(); // the window area owns it now
        entry.window = window;
        entry.identity = window;
        // A window that goes away frees its slot, whoever closed it.
        connect(window, &QObject::destroyed, this, &frmMain::OnPrinterWindowGone);
    }
    entry.taken = true;
    entry.printerNumber = printerNumber;
    const auto slotNumber = static_cast<int16_t>(slot);
    try {
        CPrinterNetwork& printer = GlobalSettings.ThePrinterNetwork.Item(printerNumber);
        printer.bDisplayed = true;
        printer.iDocumentNumber = slotNumber;
    } catch (const std::exception&) {
        // Printer 0 or a number outside the list: the window has no printer to mark.
    }
    entry.screen->Initialize(printerNumber);
    return slotNumber;
}

void frmMain::ForgetPrinterSlot(std::size_t slot) {
    PrinterSlot& entry = PrinterDocuments[slot];
    entry.taken = false;
    try {
        CPrinterNetwork& printer = GlobalSettings.ThePrinterNetwork.Item(entry.printerNumber);
        if (printer.iDocumentNumber == static_cast<int16_t>(slot)) {
            printer.bDisplayed = false;
            printer.iDocumentNumber = -1;
        }
    } catch (const std::exception&) {
    }
}

void frmMain::OnPrinterWindowGone(QObject* window) {
    for (std::size_t i = 0; i < PrinterDocuments.size(); ++i) {
        if (PrinterDocuments[i].identity != window) continue;
        if (PrinterDocuments[i].taken) ForgetPrinterSlot(i);
        PrinterDocuments[i].identity = nullptr;
        PrinterDocuments[i].screen = nullptr;
    }
}

void frmMain::ReleasePrinterSlot(int16_t slot, const QWidget* window) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= PrinterDocuments.size()) return;
    const PrinterSlot& entry = PrinterDocuments[static_cast<std::size_t>(slot)];
    if (entry.taken && entry.window == window) ForgetPrinterSlot(static_cast<std::size_t>(slot));
}

QWidget* frmMain::PrinterDocument(int16_t slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= PrinterDocuments.size()) return nullptr;
    const PrinterSlot& entry = PrinterDocuments[static_cast<std::size_t>(slot)];
    return entry.taken ? entry.window.data() : nullptr;
}

int16_t frmMain::PrinterDocumentCount() const {
    int16_t count = 0;
    for (const PrinterSlot& entry : PrinterDocuments)
        if (entry.taken && entry.window) ++count;
    return count;
}

bool frmMain::CloseAllDocuments() {
    // The most recently opened first. The editors go first of all: each may ask about its
    // changes, and a No leaves every other window as it was. An editor whose handler still runs
    // (a send) cannot be asked now: nothing is closed then.
    const QList<QMdiSubWindow*> frames = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* frame : frames)
        if (dynamic_cast<EditorScreen*>(frame->widget()) && CloseGuard::IsHeld(frame)) return false;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (!dynamic_cast<EditorScreen*>((*it)->widget())) continue;
        if (!(*it)->close()) return false;
    }
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (!dynamic_cast<EditorScreen*>((*it)->widget())) (*it)->close();
    for (std::size_t i = 0; i < PrinterDocuments.size(); ++i) {
        if (PrinterDocuments[i].taken) ForgetPrinterSlot(i);
        if (PrinterDocuments[i].window) disconnect(PrinterDocuments[i].window, nullptr, this, nullptr);
    }
    PrinterDocuments.clear();
    printerList_ = nullptr;
    printerListScreen_ = nullptr;
    objectLibrary_ = nullptr;
    formatEditor_ = nullptr;
    objectViewer_ = nullptr;
    variablesEditor_ = nullptr;
    return true;
}

QWidget* frmMain::PrinterListWindow() const {
    return printerList_.data();
}
QWidget* frmMain::ObjectLibraryWindow() const {
    return objectLibrary_.data();
}
QWidget* frmMain::CurrentFormatEditor() const {
    return formatEditor_.data();
}
QWidget* frmMain::CurrentObjectViewer() const {
    return objectViewer_.data();
}
QWidget* frmMain::CurrentVariablesEditor() const {
    return variablesEditor_.data();
}
