// The program's main window: a window area for the child windows of every screen, the toolbar,
// the status bar (at the top) and the progress bar (at the bottom) that long printer operations
// write to, and the socket control of the TCP link. It owns the one settings object.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/objects/MainWindowSlots.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MainArea;
class QAction;
class QMdiSubWindow;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;
class TcpSocketControl;

class frmMain : public MainWindowSlots {
    Q_OBJECT
  public:
    // The window's load step: controls, placement from the settings store (defaults 1000, 1000,
    // 6500, 6500 twips), no printer window.
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The main window of the run (null before it is made and after it is gone).
    static frmMain* Instance();

    // True when the main window's placement has never been stored under this title.
    static bool IsItFirstRun();

    // Opens a window of the kind. Printer window: the slot it got (the caller shows it);
    // editors and viewer: -1; the printer list and anything else: 0.
    int16_t LoadNewDoc(int16_t piNetworkNumber, DocumentKind pFormType) override;
    void RefreshAllScreens();
    void CallSettings();
    void Initialize_Allocation();
    bool LoadAllSettings();
    void PrepareMainScreens();
    void PrepareConnectedPrintersSCreen();

    // Printer windows: the window of a slot (null when the slot is free) and the number of
    // slots that hold an open printer window.
    QWidget* PrinterDocument(int16_t slot) const override;
    int16_t PrinterDocumentCount() const override;
    // A printer window gives its slot back when it closes; a slot another window holds by now
    // stays with that one.
    void ReleasePrinterSlot(int16_t slot, const QWidget* window) override;
    // Shows a child window that was opened hidden, with its frame in the window area.
    void ShowChild(QWidget* window) override;

    // The open screens (null when there is none).
    QWidget* PrinterListWindow() const override;
    QWidget* ObjectLibraryWindow() const override;
    QWidget* CurrentFormatEditor() const override;
    QWidget* CurrentObjectViewer() const override;
    QWidget* CurrentVariablesEditor() const override;
    // The picture the window area shows (null when it shows none).
    const QPixmap* BackgroundPicture() const;

    // The toolbar button at a 1-based index (separators included).
    QAction* ToolbarButton(int index) const override;
    TcpSocketControl* SocketControl() const override { return WinsockToUse.get(); }
    bool CloseAsked() const override { return closeAsked_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct PrinterSlot {
        QPointer<QWidget> window;
        PrinterScreen* screen = nullptr;   // the same object as window
        const QObject* identity = nullptr; // the window, only compared once it is gone
        int16_t printerNumber = 0;
        bool taken = false;
    };

    void SaveMainPlacement();
    // False when a window with unsaved changes was kept open (its user answered No): the
    // caller stops there.
    bool CloseAllDocuments();
    void CloseAllAndRefresh();
    void RefreshScreensFromToolbar();
    void OpenSettingsDialog();
    void ShowBackgroundPicture();
    void SetToolbarTooltips();
    void LogOffAndLogin();
    // The buttons that close or rebuild windows are off while a printer conversation runs.
    void OnConversationChanged(bool busy);
    // A close put off while an action ran: carried out once it has ended.
    void RetryClose();
    bool HasAnyObjectRight() const;
    void OnToolbarButton(const std::string& key);

    void BuildToolbar();
    void LoadMainPlacement();
    QMdiSubWindow* Adopt(QWidget* window);
    void CloseChild(QPointer<QWidget>& window);
    void OpenPrinterList();
    int16_t OpenPrinterWindow(int16_t printerNumber);
    void ForgetPrinterSlot(std::size_t slot);
    void OnPrinterWindowGone(QObject* window);

    MainArea* MdiArea = nullptr;
    std::vector<QAction*> buttons_; // index 0 = button 1
    std::unique_ptr<TcpSocketControl> WinsockToUse;
    std::vector<PrinterSlot> PrinterDocuments;
    QPointer<QWidget> printerList_;
    PrinterListScreen* printerListScreen_ = nullptr;
    QPointer<QWidget> objectLibrary_;
    QPointer<QWidget> formatEditor_;
    QPointer<QWidget> objectViewer_;
    QPointer<QWidget> variablesEditor_;
    bool closeAsked_ = false;
    QTimer* closeRetry_ = nullptr;         // owned by the window
    static constexpr int kCloseRetry = 10; // ms between tries while a handler finishes
};
