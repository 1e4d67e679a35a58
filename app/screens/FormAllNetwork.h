// The printer list: one line per configured printer ("07-Line A"). From it the user reads a
// printer into its window, saves or exports its memory as a printer image, imports an image into
// it, and sends its repair commands. Other windows use two of its services: WaitAndRefresh reads
// a printer again after they changed it, SendSimpleCommandAndDisplay sends one repair command;
// and its byte buffer RichTextBoxTemp, through which they read files.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/objects/ByteBuffer.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSettings;
class QListWidget;
class QMenu;
class MainWindowSlots;

class FormAllNetwork : public QWidget, public PrinterListScreen {
    Q_OBJECT
  public:
    // The entries of the printer menu; each caption is the language text of the same number.
    enum class MenuAction {
        Display = 1402,
        Save = 2314,
        Export = 2369,
        Import = 2370,
        Init = 2315,
        Inew = 2316,
        DeleteErrors = 2327,
        Iprog = 2331,
    };

    // main may be null (tests of the list alone).
    FormAllNetwork(CSettings& settings, MainWindowSlots* main, QWidget* parent = nullptr);
    ~FormAllNetwork() override;

    QWidget* Window() override { return this; }
    void FillPrinters() override;

    // Mode "Display", "Save" or "Export" (see PrinterReadBack). Also sets the two members below.
    bool SaveDisplayPrinterData(int16_t printerNumber, const std::string& mode);
    // Waits, then reads the printer back into its window; nothing when its window is closed, the
    // level lacks "FunctionRefresh" or the number is 0. Returns after the wait and the refresh.
    void WaitAndRefresh(double& seconds, int16_t& printerNumber) override;
    std::vector<std::string> ListedPrinters() const override;
    ByteBuffer* WorkBuffer() override { return &RichTextBoxTemp; }
    // One repair command (Init, Inew, DeleteErrors or Iprog) on its own link, then the refresh
    // its command asks for.
    void SendSimpleCommandAndDisplay(int16_t printerNumber, MenuAction command);
    // The import dialog and then a restore or an add; the import screen installs the work
    // (ImportHandler). Always false.
    bool ImportPrinterImage(int16_t printerNumber);
    using ImportHandler = std::function<void(FormAllNetwork&, int16_t printerNumber)>;
    static ImportHandler SetImportHandler(ImportHandler handler);

    // Builds the printer menu for the level's rights (entries disabled while a conversation
    // holds a link); ShowPrinterMenu pops it up at the mouse.
    QMenu* BuildPrinterMenu();
    void ShowPrinterMenu();
    void MenuRightClickSymbol_Click(MenuAction action);
    // The number of the selected entry, or a number below 1 when none is selected.
    int16_t SelectedPrinter() const;
    void ListNetworkPrinters_DblClick();

    // The list window of the main window (null when none is open).
    static FormAllNetwork* Of(const MainWindowSlots* main);

    CSettings* LocalSettings = nullptr;
    QListWidget* ListNetworkPrinters = nullptr;
    ByteBuffer RichTextBoxTemp;
    QMenu* MenuRightClick = nullptr;
    std::string Global_PrinterMemorySaved_DataName;
    std::string Global_PrinterMemorySaved_Title;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void LoadPlacement();
    void OnConversationChanged(bool busy);
    void AddMenuEntry(MenuAction action);
    void AfterSave();
    void AfterExport();

    CSettings& settings_;
    QPointer<MainWindowSlots> main_;
    bool placed_ = false;
    bool unloaded_ = false;
};
