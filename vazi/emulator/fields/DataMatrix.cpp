#include "vazi/emulator/fields/DataMatrix.h"

#include "vazi/emulator/fields/MatrixKit.h"

namespace vazi::emu {
namespace {

MatrixGrid gridOf(const MatrixSymbol& symbol) {
    return MatrixGrid{symbol.rows, symbol.columns,
                      [&symbol](int row, int column) { return symbol.Dark(row, column); }};
}

} // namespace

std::int32_t DataMatrixEncode(std::string_view text, const DataMatrixSettings& s, std::int32_t& kitError) {
    if (s.level < 1 || s.level > 7) return kMatrixLevelRefused;
    if (s.format < 0 || s.format > 13) return kMatrixFormatRefused;
    const int kitFormat = s.format == 13 ? kMatrixKitEcc200Format : s.format;
    if (s.sizeGiven && (s.size1 < 8 || s.size1 > 148 || s.size2 < 8 || s.size2 > 148))
        return kMatrixSizeRefused;
    if (s.kitSetting < 1 || s.kitSetting > 15) return kMatrixSettingRefused;
    if (const std::int32_t code = MatrixKitInitialize(); code != 0) {
        kitError = code;
        return kMatrixKitInitFailed;
    }
    if (const std::int32_t code = MatrixKitSelfTest(); code != 0) {
        kitError = code;
        return kMatrixKitTestFailed;
    }
    const int rows = s.sizeGiven ? static_cast<int>(s.size1) : 0;
    const int columns = s.sizeGiven ? static_cast<int>(s.size2) : 0;
    if (const std::int32_t code =
            MatrixKitEncode(s.level, kitFormat, rows, columns, s.option != 0 ? 1 : 0, s.kitSetting, text);
        code != 0) {
        kitError = code;
        return kMatrixEncodeFailed;
    }
    return 0;
}

std::int32_t DataMatrixWrite(int x, int y, int rotation, int moduleSize, int flags, int kind,
                             std::int32_t capacity, std::uint8_t* buffer, MatrixRect& rect) {
    const MatrixSymbol* symbol = MatrixKitLastSymbol();
    if (!symbol) return kMatrixEncodeFailed;
    return MatrixRasterWrite(x, y, rotation, gridOf(*symbol), moduleSize, flags, kind, capacity, buffer,
                             rect);
}

std::int32_t DataMatrixMake(std::string_view text, int x, int y, std::int32_t& size,
                            const DataMatrixSettings& s, std::int32_t& kitError, int flags, int kind,
                            std::uint8_t* buffer, MatrixRect& rect) {
    kitError = 0;
    if (kind == kMatrixSizeOnly || (flags & kMatrixEncode)) {
        if (const std::int32_t result = DataMatrixEncode(text, s, kitError); result != 0) return result;
    }
    const MatrixSymbol* symbol = MatrixKitLastSymbol();
    if (!symbol) return kMatrixEncodeFailed;
    if (s.moduleSize < 1 || s.moduleSize > 99) return kMatrixModuleRefused;
    // Lines are built in one row of the Canvas's width at most.
    if (MatrixLineBytes(gridOf(*symbol), s.rotation % 4, s.moduleSize, flags) > kMatrixMaxLineBytes)
        return kMatrixModuleRefused;
    if (s.rotation < 0 || s.rotation > 3) return kMatrixRotationRefused;
    size = DataMatrixWrite(x, y, s.rotation, s.moduleSize, flags, kind, size, buffer, rect);
    return 0;
}

void DataMatrixReset() {
    MatrixKitDropSymbol();
}

} // namespace vazi::emu
