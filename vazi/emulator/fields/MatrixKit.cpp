#include "vazi/emulator/fields/MatrixKit.h"

#include <dmtx.h>

#include <memory>
#include <optional>

namespace vazi::emu {
namespace {

std::optional<MatrixSymbol> lastSymbol;

struct EncodeDeleter {
    void operator()(DmtxEncode* e) const { dmtxEncodeDestroy(&e); }
};

// The libdmtx size index of an ECC 200 symbol of rows x columns, or -1.
int sizeIndexOf(int rows, int columns) {
    for (int index = DmtxSymbol10x10; index <= DmtxSymbol16x48; ++index) {
        if (dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, index) == rows &&
            dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, index) == columns)
            return index;
    }
    return -1;
}

std::int32_t encodeInto(int sizeRequest, std::string_view text, MatrixSymbol& symbol) {
    std::unique_ptr<DmtxEncode, EncodeDeleter> encode(dmtxEncodeCreate());
    if (!encode) return kMatrixKitDataRefused;
    dmtxEncodeSetProp(encode.get(), DmtxPropScheme, DmtxSchemeAscii);
    dmtxEncodeSetProp(encode.get(), DmtxPropSizeRequest, sizeRequest);
    dmtxEncodeSetProp(encode.get(), DmtxPropMarginSize, 0);
    dmtxEncodeSetProp(encode.get(), DmtxPropModuleSize, 1);
    std::vector<unsigned char> bytes(text.begin(), text.end());
    if (dmtxEncodeDataMatrix(encode.get(), static_cast<int>(bytes.size()), bytes.data()) != DmtxPass)
        return kMatrixKitDataRefused;
    const int index = encode->region.sizeIdx;
    symbol.rows = dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, index);
    symbol.columns = dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, index);
    symbol.modules.assign(static_cast<std::size_t>(symbol.rows) * static_cast<std::size_t>(symbol.columns),
                          0);
    // libdmtx counts rows from the bottom of the symbol; ours count from the top.
    for (int r = 0; r < symbol.rows; ++r)
        for (int c = 0; c < symbol.columns; ++c) {
            const int status = dmtxSymbolModuleStatus(encode->message, index, symbol.rows - 1 - r, c);
            symbol.modules[static_cast<std::size_t>(r) * static_cast<std::size_t>(symbol.columns) +
                           static_cast<std::size_t>(c)] = (status & DmtxModuleOnRed) ? 1 : 0;
        }
    return 0;
}

} // namespace

std::int32_t MatrixKitInitialize() {
    return 0;
}

std::int32_t MatrixKitSelfTest() {
    MatrixSymbol symbol;
    if (encodeInto(DmtxSymbolSquareAuto, "123456", symbol) != 0) return kMatrixKitSelfTestFailed;
    if (symbol.rows != 10 || symbol.columns != 10) return kMatrixKitSelfTestFailed;
    // Solid left column and bottom row; alternating top row and right column.
    for (int i = 1; i <= 10; ++i) {
        if (!symbol.Dark(i, 1) || !symbol.Dark(10, i)) return kMatrixKitSelfTestFailed;
        if (symbol.Dark(1, i) != (i % 2 == 1) || symbol.Dark(i, 10) != (i % 2 == 0))
            return kMatrixKitSelfTestFailed;
    }
    return 0;
}

std::int32_t MatrixKitEncode(int /*level*/, int format, int rows, int columns, int /*option*/,
                             int /*setting*/, std::string_view text) {
    // A failed call leaves no symbol behind to be written by mistake later.
    lastSymbol.reset();
    if (format != kMatrixKitEcc200Format) return kMatrixKitFormatRefused;
    if (text.size() > 255) return kMatrixKitTextTooLong;
    // A symbol of padding only says nothing a reader could check; libdmtx makes none either.
    if (text.empty()) return kMatrixKitDataRefused;
    int sizeRequest = DmtxSymbolSquareAuto;
    if (rows != 0 || columns != 0) {
        sizeRequest = sizeIndexOf(rows, columns);
        if (sizeRequest < 0) return kMatrixKitSizeRefused;
    }
    MatrixSymbol symbol;
    const std::int32_t code = encodeInto(sizeRequest, text, symbol);
    if (code != 0) return code;
    lastSymbol = std::move(symbol);
    return 0;
}

const MatrixSymbol* MatrixKitLastSymbol() {
    return lastSymbol ? &*lastSymbol : nullptr;
}

void MatrixKitDropSymbol() {
    lastSymbol.reset();
}

} // namespace vazi::emu
