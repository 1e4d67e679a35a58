// A small Data Matrix encoder kit over libdmtx: ECC 200 symbols in ASCII encodation. It keeps
// the last symbol it made, so a caller can count a symbol first and write it afterwards
// without encoding it again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vazi::emu {

// The kit's own codes (handed back as its error code).
constexpr std::int32_t kMatrixKitFormatRefused = 1; // only the ECC 200 form is made
constexpr std::int32_t kMatrixKitSizeRefused = 2;   // a fixed size that ECC 200 does not have
constexpr std::int32_t kMatrixKitDataRefused = 3;   // the text does not fit any (or the fixed) size
constexpr std::int32_t kMatrixKitTextTooLong = 4;   // above 255 bytes
constexpr std::int32_t kMatrixKitSelfTestFailed = 5;

constexpr int kMatrixKitEcc200Format = 26;

struct MatrixSymbol {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> modules; // row by row, top row first, 1 = dark

    // Row and column count from 1.
    bool Dark(int row, int column) const {
        return modules[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column - 1)] != 0;
    }
};

std::int32_t MatrixKitInitialize();
// Encodes a known text and checks the symbol's size and finder edges; 0 when all is well.
std::int32_t MatrixKitSelfTest();
// Encodes text; 0 and the symbol kept as the last one, else a kit code and nothing kept.
// level, option and setting are accepted and do not change an ECC 200 symbol. rows and
// columns (both 0 for an automatic square size) fix the size.
std::int32_t MatrixKitEncode(int level, int format, int rows, int columns, int option, int setting,
                             std::string_view text);
// The last symbol made, or null.
const MatrixSymbol* MatrixKitLastSymbol();
void MatrixKitDropSymbol();

} // namespace vazi::emu
