// The read-back of one printer: in one conversation over the printer's own link it asks for the
// group information, the object list (or, from older printers, the separate format, font and
// graphic lists), the system and the mechanical variables, and either shows them in the
// printer's window ("Display") or writes them as a printer image with a copy of every stored
// object ("Save" into the configured store, "Export" into a folder the user picks).
//
// The sequencer is plain code: the windows it needs (the printer window, the save dialog, the
// status bar) are reached through ReadBackHost, so tests drive it without a screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CSettings;
class QStatusBar;
class QWidget;

// What the user confirmed in the save dialog.
struct SaveImageChoice {
    std::string title;
    std::string folder; // the export folder; empty for a save
};

class ReadBackHost {
  public:
    virtual ~ReadBackHost() = default;
    // The printer whose window holds the slot; 0 when the slot holds no printer window.
    virtual int16_t PrinterInSlot(int16_t slot) const = 0;
    // Opens a new hidden window for the printer; its slot, or -1 when none could be opened.
    virtual int16_t OpenPrinterWindow(int16_t printerNumber) = 0;
    // The printer window's tree fill with one reply; false when the window is gone.
    virtual bool FillPrinterWindow(int16_t slot, std::string& reply, const std::string& request) = 0;
    // Sorts, shows and focuses the filled window, its first entry selected.
    virtual void ShowPrinterWindow(int16_t slot) = 0;
    // The save dialog (export: with its folder); nothing when it was not confirmed.
    virtual std::optional<SaveImageChoice> AskSaveImage(int16_t printerNumber, bool exportJob) = 0;
    virtual QStatusBar* StatusBar() = 0;
    // The window whose status bar the link layer writes to (may be null).
    virtual QWidget* StatusForm() = 0;
    virtual void SetHourglass(bool on) = 0;
};

class PrinterReadBack {
  public:
    PrinterReadBack(CSettings& settings, ReadBackHost& host) : settings_(settings), host_(host) {}

    // Mode "Display", "Save" or "Export". False when the save dialog was not confirmed, the
    // printer's link did not open, the number names no printer or another conversation holds a
    // link; true in every other case (what went wrong was shown to the user).
    bool SaveDisplayPrinterData(int16_t printerNumber, const std::string& mode);
    // The slot of the printer's window: its own when the window there still shows this printer,
    // else a new hidden window's.
    int16_t GetPrinterWindowIndex(int16_t printerNumber);

    // After a save (not an export): the image folder and the title of the new image.
    std::string Global_PrinterMemorySaved_DataName;
    std::string Global_PrinterMemorySaved_Title;

    // The request names, which are also the request files of an image.
    static constexpr const char* kZ9 = "Esc_Z9.Req";
    static constexpr const char* kZH = "Esc_ZH.Req";
    static constexpr const char* kZF = "Esc_ZF.Req";
    static constexpr const char* kZA = "Esc_ZA.Req";
    static constexpr const char* kZV = "Esc_ZV.Req";
    static constexpr const char* kZX = "Esc_ZX.Req";
    static constexpr const char* kZY = "Esc_ZY.Req";

  private:
    CSettings& settings_;
    ReadBackHost& host_;
};
