// Exports of the preview road and of the emulated printer's start and stop. No exception
// leaves the library: one caught on the preview road stops the emulated printer and the
// preview answers 1062.
#include "vazi/exports/Vazi_TVL.h"

#include "vazi/commands/FileHelper.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

namespace {

constexpr std::int32_t kPreviewFailed = 1062;

// Drops the upper 16 bits and sign-extends the rest, so 65537 becomes 1 and 40000 becomes -25536.
std::int32_t low16(std::int32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}

} // namespace

extern "C" {

int32_t TVL_GetPreviewFromFormat_XY(const char* formatPath, const char* bitmapPath, int32_t initFlag,
                                    int16_t* width, int16_t* height, int16_t* firstColumn,
                                    int16_t* lastColumn, int16_t* firstRow, int16_t* lastRow) {
    try {
        const vazi::emu::PreviewOutputs outputs{width, height, firstColumn, lastColumn, firstRow, lastRow};
        // Both the flag going in and the result coming out pass through low16, so an initFlag of
        // 65536 counts as 0.
        return low16(vazi::emu::GetPreviewFromFormat(formatPath, bitmapPath, low16(initFlag), outputs));
    } catch (...) {
        // The stop has its own try because an exception thrown inside this handler would otherwise
        // leave the function and skip the lines that record and return the error.
        try {
            vazi::emu::PrinterEmuStop();
        } catch (...) {
        }
        // Set after the stop, so this code is the final value whatever the stop does.
        vazi::LastPreviewError = kPreviewFailed;
        return kPreviewFailed;
    }
}

int32_t TVL_GetPreviewFromFormat(const char* formatPath, const char* bitmapPath, int32_t initFlag) {
    // Local slots take the six extents for callers that want only the result code; they are
    // discarded on return.
    int16_t outputs[6] = {0, 0, 0, 0, 0, 0};
    return TVL_GetPreviewFromFormat_XY(formatPath, bitmapPath, initFlag, &outputs[0], &outputs[1],
                                       &outputs[2], &outputs[3], &outputs[4], &outputs[5]);
}

void PrinterEmuStart(void) {
    try {
        vazi::emu::PrinterEmuStart();
    } catch (...) {
    }
}

void PrinterEmuStop(void) {
    try {
        vazi::emu::PrinterEmuStop();
    } catch (...) {
    }
}

void SetPrinterClock(VaziClockValue clock) {
    vazi::emu::SetPrinterClock(vazi::emu::ClockValue{clock.day, clock.second});
}

void VariableTablesClear(void) {
    try {
        vazi::emu::VariableTablesClear();
    } catch (...) {
    }
}

void LastDrawnRect(int32_t* extents) {
    if (!extents) return;
    // The caller's array must have room for four 32-bit values.
    for (int i = 0; i < 4; ++i)
        extents[i] = vazi::emu::LastDrawnRect[static_cast<std::size_t>(i)];
}

} // extern "C"
