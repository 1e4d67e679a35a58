/*
 * Turns one format file into a bitmap file and brings the emulated printer to a known state around
 * that work. GetPreviewFromFormat starts the printer when needed, loads the format, writes the
 * used area of the Canvas out and stops the printer if asked to. Start and stop share one reset,
 * because the state lives in globals such as TheCanvas, DrawnAreaBounds and PrinterErrorNumber and
 * would otherwise carry over. A failing step leaves its number in LastPreviewError, which becomes
 * the return value.
 */
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "vazi/commands/FileHelper.h"
#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/DataMatrix.h"
#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fs/Devices.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/CommandBuffer.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/interp/Replies.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/FormatFeeder.h"
#include "vazi/emulator/preview/HostLink.h"
#include "vazi/emulator/preview/PreviewBitmap.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/MessageTables.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

namespace vazi::emu {

namespace {

bool running = false;

// Nothing of one preview may reach the next: every piece of state goes back to its start.
void resetEmulatorState() {
    EmulatedPrinterReceiveReset();
    CommandBufferClear();
    InterpreterReset();
    ObjectListsReset();
    TextFieldPoolsReset();
    PreviewFontSlotsReset();
    FontReleaseGlyphs();
    FontCacheReset(false);
    FontCacheResetCountClear();
    TheCanvas.Clear();
    DrawnAreaBounds = DrawnAreaBoundsValues{};
    LastDrawnRect = {0, 0, 0, 0};
    PrinterErrorNumber = 0;
    fs::FsHandlesReset();
    ClockReset();
    MachineReset();
    // The variable tables and the system variables to their start state.
    VariablesReset();
    MessageTablesReset();
    RepliesReset();
    DisplayOperationsReset();
    DataMatrixReset();
    BarcodeFieldPoolTake(true);
}

void setOutput(std::int16_t* out, std::int16_t value) {
    if (out) *out = value;
}

} // namespace

void VariableTablesClear() {
    bool found = false;
    VarNameTable(3, 0, {}, found);
    VarTable(3, 0);
}

void PrinterEmuStart() {
    // The settings are forgotten at the start only; the reset shared with PrinterEmuStop does not
    // include them.
    EmulatedPrinterSettingsForget();
    resetEmulatorState();
    fs::MountRamDisk();
    // Drawing is clipped at the Canvas edges in a preview instead of raising errors.
    SystemVariableSetNumber("SYSNOOVERFLOWMSG", 1);
    running = true;
}

void PrinterEmuStop() {
    resetEmulatorState();
    fs::MountRamDisk();
    fs::RamDiskFree();
    running = false;
}

bool PrinterEmuRunning() {
    return running;
}

std::int32_t GetPreviewFromFormat(const char* formatPath, const char* bitmapPath, std::int32_t initFlag,
                                  const PreviewOutputs& out) {
    // Zeroed before any work, so a format that fails to load leaves zeros and not the caller's old
    // values.
    for (std::int16_t* p :
         {out.width, out.height, out.firstColumn, out.lastColumn, out.firstRow, out.lastRow})
        setOutput(p, 0);
    // 1000 means success; it stays the result unless loading or writing fails.
    LastPreviewError = 1000;
    std::int32_t result = 1000;
    // No call works on an unmounted file system: with flag 0 and nothing running, start one.
    if (initFlag != 0 || !running) PrinterEmuStart();
    if (!PreviewLoadFormat(formatPath)) {
        // Copied now, so that the reset in PrinterEmuStop below cannot affect the number returned.
        result = LastPreviewError;
    } else {
        // The size is handed out before the bitmap is written, so the caller has it even when
        // writing fails.
        setOutput(out.width, kCanvasWidth);
        setOutput(out.height, kCanvasHeight);
        std::int16_t fc = 0, lc = 0, fr = 0, lr = 0;
        const int written = WritePreviewBitmap(bitmapPath, kCanvasWidth, kCanvasHeight, fc, lc, fr, lr);
        setOutput(out.firstColumn, fc);
        setOutput(out.lastColumn, lc);
        setOutput(out.firstRow, fr);
        setOutput(out.lastRow, lr);
        if (!written) result = LastPreviewError;
    }
    // This also runs after a failed load. With flag 0 the printer stays running, even one started
    // by this call, and the next call with flag 0 works on the state left here.
    if (initFlag != 0) PrinterEmuStop();
    return result;
}

} // namespace vazi::emu
