// Data Matrix symbols: a text encoded by the matrix kit and written, enlarged by a module
// size, into the Canvas (barcode fields) or into a caller's buffer behind a size header.
#pragma once

#include "vazi/emulator/fields/MatrixRaster.h"

#include <cstdint>
#include <string_view>

namespace vazi::emu {

struct DataMatrixSettings {
    int format = 13;  // 0-13; 13 is the ECC 200 form
    int level = 1;    // 1-7
    int rotation = 0; // 0-3
    int option = 0;
    bool sizeGiven = false;
    std::int32_t size1 = 0; // rows, 8-148 when given
    std::int32_t size2 = 0; // columns
    int kitSetting = 1;     // 1-15
    int moduleSize = 1;     // 1-99
};

constexpr std::int32_t kMatrixKitInitFailed = -1;
constexpr std::int32_t kMatrixKitTestFailed = -2;
constexpr std::int32_t kMatrixEncodeFailed = -3;
constexpr std::int32_t kMatrixFormatRefused = -5;
constexpr std::int32_t kMatrixSizeRefused = -7;
constexpr std::int32_t kMatrixSettingRefused = -8;
constexpr std::int32_t kMatrixModuleRefused = -9;
constexpr std::int32_t kMatrixLevelRefused = -10;
constexpr std::int32_t kMatrixRotationRefused = -11;

// size: in, the buffer's capacity (kinds 1 and 2); out, the full byte count of the raster
// (header included). kitError is 0 on entry and takes the kit's code for -1 to -3.
std::int32_t DataMatrixMake(std::string_view text, int x, int y, std::int32_t& size,
                            const DataMatrixSettings& settings, std::int32_t& kitError, int flags, int kind,
                            std::uint8_t* buffer, MatrixRect& rect);
std::int32_t DataMatrixEncode(std::string_view text, const DataMatrixSettings& settings,
                              std::int32_t& kitError);
// Writes the kit's last symbol; -3 when there is none.
std::int32_t DataMatrixWrite(int x, int y, int rotation, int moduleSize, int flags, int kind,
                             std::int32_t capacity, std::uint8_t* buffer, MatrixRect& rect);
// Forgets the kit's last symbol (the emulated printer's start).
void DataMatrixReset();

} // namespace vazi::emu
