#include "vazi/emulator/fields/QrCode.h"

#include "vazi/emulator/fields/DataMatrix.h"

#include <string>

namespace vazi::emu {

QRecLevel QrCodeLevel(char letter) {
    switch (letter) {
    case 'H':
        return QR_ECLEVEL_H;
    case 'M':
        return QR_ECLEVEL_M;
    case 'Q':
        return QR_ECLEVEL_Q;
    default:
        return QR_ECLEVEL_L;
    }
}

QRencodeMode QrCodeMode(char letter) {
    switch (letter) {
    case 'a':
        return QR_MODE_AN;
    case 'k':
        return QR_MODE_KANJI;
    case 'n':
        return QR_MODE_NUM;
    default:
        return QR_MODE_8;
    }
}

QrSymbol QrCodeEncode(std::string_view text, bool micro, int version, QRecLevel level, QRencodeMode /*mode*/,
                      int /*caseFlag*/, bool eightBit) {
    if (micro || !eightBit || text.empty()) return nullptr;
    const std::string bytes(text);
    return QrSymbol(QRcode_encodeData(static_cast<int>(bytes.size()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()), version, level));
}

bool QrCodeModule(const QRcode& symbol, int a, int b, bool transposed) {
    const int row = transposed ? b : a;
    const int column = transposed ? a : b;
    return (symbol.data[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(symbol.width) +
                        static_cast<std::size_t>(column - 1)] &
            1) != 0;
}

std::int32_t QrCodeWrite(int x, int y, int rotation, int moduleSize, const QRcode& symbol, int kind,
                         std::int32_t capacity, std::uint8_t* buffer, MatrixRect& rect) {
    const MatrixGrid grid{symbol.width, symbol.width, [&symbol](int row, int column) {
                              return QrCodeModule(symbol, row, column, false);
                          }};
    return MatrixRasterWrite(x, y, rotation, grid, moduleSize, kMatrixBits, kind, capacity, buffer, rect);
}

std::int32_t QrCodeMake(std::string_view text, int x, int y, std::int32_t& size, const QrCodeSettings& s,
                        int flags, int kind, std::uint8_t* buffer, MatrixRect& rect) {
    // Nothing is kept between calls: a call that does not encode has nothing to write.
    if (kind != kMatrixSizeOnly && !(flags & kMatrixEncode)) return kMatrixEncodeFailed;
    const QrSymbol symbol = QrCodeEncode(text, false, s.version, QrCodeLevel(s.levelLetter),
                                         QrCodeMode(s.modeLetter), s.caseFlag, true);
    if (!symbol) return kMatrixEncodeFailed;
    // The raster header holds each side in 16 bits.
    if (s.moduleSize < 1 || static_cast<long>(s.moduleSize) * symbol->width > 65535)
        return kMatrixModuleRefused;
    if (s.rotation < 0 || s.rotation > 3) return kMatrixRotationRefused;
    size = QrCodeWrite(x, y, s.rotation, s.moduleSize, *symbol, kind, size, buffer, rect);
    return 0;
}

} // namespace vazi::emu
