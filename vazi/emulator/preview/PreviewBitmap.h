// The preview bitmap: the used area of the Canvas as a Windows 1-bit bitmap file, printed
// dots black (palette entry 0), the lowest row stored first.
#pragma once

#include <cstdint>

namespace vazi::emu {

constexpr int kBitmapHeaderBytes = 62;

// Writes the used area of the Canvas to bitmapPath (an older file there is deleted first,
// asking nothing). The outputs receive the used area as word columns and rows. 1 when
// written; 0 with LastPreviewError 1062 (nothing drawn, or the rows could not be written) or
// 1052 (the file cannot be created or opened for writing).
int WritePreviewBitmap(const char* bitmapPath, int width, int height, std::int16_t& firstColumn,
                       std::int16_t& lastColumn, std::int16_t& firstRow, std::int16_t& lastRow);

// A writer that treats the used columns as byte columns of the Canvas and assembles each
// row from bytes itself; nothing calls it.
int WritePreviewBitmapRows(const char* bitmapPath, int width, int height, std::int16_t& firstColumn,
                           std::int16_t& lastColumn, std::int16_t& firstRow, std::int16_t& lastRow);

} // namespace vazi::emu
