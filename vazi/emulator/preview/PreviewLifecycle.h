// The preview road and the start and stop of the emulated printer around it.
#pragma once

#include "vazi/emulator/vars/EmulatorClock.h"

#include <cstdint>

namespace vazi::emu {

// The six outputs of a preview; a null pointer is skipped.
struct PreviewOutputs {
    std::int16_t* width = nullptr;
    std::int16_t* height = nullptr;
    std::int16_t* firstColumn = nullptr;
    std::int16_t* lastColumn = nullptr;
    std::int16_t* firstRow = nullptr;
    std::int16_t* lastRow = nullptr;
};

// Renders the format file into the bitmap file: 1000, or the number in LastPreviewError of
// the step that failed. initFlag non-zero starts the emulated printer before and stops it
// after; 0 works on a running one, starting one first when none runs.
std::int32_t GetPreviewFromFormat(const char* formatPath, const char* bitmapPath, std::int32_t initFlag,
                                  const PreviewOutputs& outputs);

// Every piece of emulator state back to its start value, the RAM disk mounted and formatted.
void PrinterEmuStart();
// The same reset after a preview; the RAM disk's block is given back.
void PrinterEmuStop();
bool PrinterEmuRunning();

// Empties the variable name table and the variable table.
void VariableTablesClear();

} // namespace vazi::emu
