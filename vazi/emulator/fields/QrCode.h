// QR Code symbols: the whole text encoded as 8-bit data by libqrencode (regular QR Code at the
// field's version and level) and written, enlarged by a module size, into the Canvas or into
// a buffer in the same raster form as the Data Matrix symbols.
#pragma once

#include "vazi/emulator/fields/MatrixRaster.h"

#include <qrencode.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace vazi::emu {

struct QrSymbolDeleter {
    void operator()(QRcode* symbol) const { QRcode_free(symbol); }
};
using QrSymbol = std::unique_ptr<QRcode, QrSymbolDeleter>;

struct QrCodeSettings {
    int moduleSize = 1;
    char levelLetter = 'L'; // H, M, Q; anything else is level L
    int version = 0;        // 0: the smallest that holds the text
    int rotation = 0;
    char modeLetter = 'b'; // a, k, n; only for forms this program never selects
    int caseFlag = 0;
};

QRecLevel QrCodeLevel(char letter);
QRencodeMode QrCodeMode(char letter);

// size: in, the buffer's capacity (kinds 1 and 2); out, the full byte count. 0 done; -3 no
// symbol; -9 module size 0 or a side above 65,535 dots; -11 rotation over 3.
std::int32_t QrCodeMake(std::string_view text, int x, int y, std::int32_t& size,
                        const QrCodeSettings& settings, int flags, int kind, std::uint8_t* buffer,
                        MatrixRect& rect);
// Only the regular 8-bit form is built; the others give no symbol.
QrSymbol QrCodeEncode(std::string_view text, bool micro, int version, QRecLevel level, QRencodeMode mode,
                      int caseFlag, bool eightBit);
// The module at row a, column b (both from 1), or at row b, column a when transposed.
bool QrCodeModule(const QRcode& symbol, int a, int b, bool transposed);
std::int32_t QrCodeWrite(int x, int y, int rotation, int moduleSize, const QRcode& symbol, int kind,
                         std::int32_t capacity, std::uint8_t* buffer, MatrixRect& rect);

} // namespace vazi::emu
