// What the main window needs of the windows of the other screens: the printer list and the
// window of one printer, the object library, the variables and format editors, the object
// viewer and the settings dialog.
//
// Each screen is a window class of its own folder that implements one of these interfaces;
// the screen's code hands the main window a maker for it in InstallProgramScreens
// (ProgramScreens.cpp). A kind without a maker is simply not opened.
//
// Ownership: a maker returns the new window; Window() answers the widget that is the screen
// itself (normally `this`). The main window puts that widget into its window area, which owns
// it from then on and deletes it when it closes. Only the settings dialog stays with its caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ByteBuffer;
class MainWindowSlots;
class QWidget;
class TreeModel;

// The printer list (FormAllNetwork).
class PrinterListScreen {
  public:
    virtual ~PrinterListScreen() = default;
    virtual QWidget* Window() = 0;
    // Lists the configured printers; a printer whose window is open has its data read again.
    virtual void FillPrinters() = 0;
    // Waits, then reads the printer back into its window (other windows call it after they
    // changed a printer). Nothing by default.
    virtual void WaitAndRefresh(double& seconds, int16_t& printerNumber) {
        static_cast<void>(seconds);
        static_cast<void>(printerNumber);
    }
    // The lines of the list as it shows them (none by default).
    virtual std::vector<std::string> ListedPrinters() const { return {}; }
    // The list's byte buffer, through which other windows read files (null: none).
    virtual ByteBuffer* WorkBuffer() { return nullptr; }
};

// The window of one printer (FormOnePrinter). It stays hidden until its caller shows it
// (MainWindowSlots::ShowChild). When it closes it gives its slot back
// (MainWindowSlots::ReleasePrinterSlot) and
// marks its printer as no longer displayed.
class PrinterScreen {
  public:
    virtual ~PrinterScreen() = default;
    virtual QWidget* Window() = 0;
    // Takes the settings and the printer's link, restores its placement, titles itself.
    virtual void Initialize(int16_t printerNumber) = 0;
};

// The object library (FormObjects).
class ObjectLibraryScreen {
  public:
    // A node dragged from the library carries its key under this type to a printer window.
    static constexpr const char* kDragMimeType = "application/x-brevik-library-node";

    virtual ~ObjectLibraryScreen() = default;
    virtual QWidget* Window() = 0;
    virtual void Initialize() = 0;
    // True when at least one kind of object was listed (the window is then shown).
    virtual bool FillTreeObjects() = 0;
    // The library's tree, into which a printer image just saved is listed (null: none).
    virtual TreeModel* TreeObj() { return nullptr; }
};

// The variables editor (FormEditVariables).
class VariablesEditorScreen {
  public:
    virtual ~VariablesEditorScreen() = default;
    virtual QWidget* Window() = 0;
    virtual void Initialize(int16_t printerNumber, bool mechanicalVariables) = 0;
};

// The format editor (FormEditFormat) and the font and file viewer (FormEditObject): the main
// window only creates them; their caller initialises and shows them.
class EditorScreen {
  public:
    virtual ~EditorScreen() = default;
    virtual QWidget* Window() = 0;
};

// The settings dialog (TheseSettings), shown modal.
class SettingsDialogScreen {
  public:
    virtual ~SettingsDialogScreen() = default;
    // Takes the main window's settings and fills the dialog from them.
    virtual void InitializeValues() = 0;
    // Shows the dialog modal; returns when it closed (confirmed: saved; cancelled: the
    // language of its opening is back).
    virtual void ShowModal() = 0;
};

template <typename Screen> using ScreenMaker = std::function<std::unique_ptr<Screen>(MainWindowSlots&)>;

struct ScreenMakers {
    ScreenMaker<PrinterListScreen> printerList;
    ScreenMaker<PrinterScreen> printerWindow;
    ScreenMaker<ObjectLibraryScreen> objectLibrary;
    ScreenMaker<VariablesEditorScreen> variablesEditor;
    ScreenMaker<EditorScreen> formatEditor;
    ScreenMaker<EditorScreen> objectViewer;
    ScreenMaker<SettingsDialogScreen> settingsDialog;
};

// The makers the main window uses (tests put their own there).
ScreenMakers& Screens();
// Puts the program's own screens into Screens(); start-up calls it once.
void InstallProgramScreens();
