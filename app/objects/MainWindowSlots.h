// The main window as the folders below the shell use it: the settings object of the run, the
// status bar and the progress bar long printer operations write to, the toolbar buttons a
// conversation holds, and the openers and open windows of the other screens. The main window
// itself (frmMain, in the shell) is the one class that implements it.
#pragma once

#include "app/settings/CSettings.h"

#include <QMainWindow>

#include <cstdint>

class QAction;
class QProgressBar;
class QStatusBar;
class QToolBar;
class TcpSocketControl;
class PrinterListScreen;

class MainWindowSlots : public QMainWindow {
    Q_OBJECT
  public:
    // The kinds of window LoadNewDoc opens.
    enum class DocumentKind { PrinterList, PrinterWindow, VariablesEditor, FormatEditor, ObjectViewer };

    // Index of each toolbar button (1-based; the others are separators).
    static constexpr int kButtonCount = 17;
    static constexpr int kButtonCloseAll = 2;
    static constexpr int kButtonRefresh = 5;
    static constexpr int kButtonSettings = 11;
    static constexpr int kButtonLogOff = 13;
    static constexpr int kButtonQuestion = 17;

    ~MainWindowSlots() override;

    // The main window of the run (null before it is made and after it is gone).
    static MainWindowSlots* Instance();

    CSettings GlobalSettings;

    // Opens a window of the kind. Printer window: the slot it got (the caller shows it);
    // editors and viewer: -1; the printer list and anything else: 0.
    virtual int16_t LoadNewDoc(int16_t piNetworkNumber, DocumentKind pFormType) = 0;

    // Printer windows: the window of a slot (null when the slot is free) and the number of
    // slots that hold an open printer window.
    virtual QWidget* PrinterDocument(int16_t slot) const = 0;
    virtual int16_t PrinterDocumentCount() const = 0;
    // A printer window gives its slot back when it closes; a slot another window holds by now
    // stays with that one.
    virtual void ReleasePrinterSlot(int16_t slot, const QWidget* window) = 0;
    // Shows a child window that was opened hidden, with its frame in the window area.
    virtual void ShowChild(QWidget* window) = 0;

    // The open screens (null when there is none).
    virtual QWidget* PrinterListWindow() const = 0;
    virtual QWidget* ObjectLibraryWindow() const = 0;
    virtual QWidget* CurrentFormatEditor() const = 0;
    virtual QWidget* CurrentObjectViewer() const = 0;
    virtual QWidget* CurrentVariablesEditor() const = 0;
    // The printer list as the other screens use it (null when none is open).
    PrinterListScreen* PrinterList() const;

    // The toolbar button at a 1-based index (separators included).
    virtual QAction* ToolbarButton(int index) const = 0;
    virtual TcpSocketControl* SocketControl() const = 0;
    // True once the program's close was asked for and waits for the running action to end: no
    // new reading of a printer starts then.
    virtual bool CloseAsked() const { return false; }

    QToolBar* tbToolBar = nullptr;
    QStatusBar* StatusBar_Hrz = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

  protected:
    explicit MainWindowSlots(QWidget* parent);
    // Where Instance() is kept; the main window registers itself once it is built and takes
    // itself out when it goes.
    static MainWindowSlots*& CurrentInstance();
};
