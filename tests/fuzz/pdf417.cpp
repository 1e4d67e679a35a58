// Any text and settings into the PDF417 encoder and the field that draws it: the first eight
// bytes are the options, the data columns and rows, the given columns and rows, the error
// level, the aspect ratio and the module; the rest is the text. The symbol is either refused
// with nothing left behind or has the rows, columns and bitmap its numbers say.
#include "support/FuzzSupport.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/pdf417/Pdf417.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include <string_view>

namespace emu = vazi::emu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);

    emu::Pdf417Params p;
    emu::Pdf417Init(p);
    p.options = data[0] & ~emu::kPdf417RawCodewords;
    p.columns = data[1] % 40;
    p.rows = data[2];
    p.givenColumns = data[3] % 40;
    p.givenRows = data[4] % 100;
    p.errorLevel = static_cast<std::int8_t>(data[5]) % 12;
    p.aspectRatio = static_cast<float>(data[6]) / 16.0f;
    p.text = text;
    emu::Pdf417Paint(p);
    if (p.error == emu::kPdf417NoError) {
        FUZZ_CHECK(p.rows >= 1 && p.columns >= 1);
        FUZZ_CHECK(p.codewordCount == p.rows * p.columns && p.codewordCount <= 928);
        FUZZ_CHECK(p.errorLevel >= 0 && p.errorLevel <= 8);
        FUZZ_CHECK(p.bitColumns == p.columns * 17 + 69);
        FUZZ_CHECK(p.bits.size() == static_cast<std::size_t>(p.BytesPerRow() * p.rows));
        for (int i = 0; i < p.codewordCount; ++i)
            FUZZ_CHECK(p.codewords[static_cast<std::size_t>(i)] < 929);
    } else {
        FUZZ_CHECK(p.bits.empty() && p.bitLength == 0);
    }
    emu::Pdf417FreeBits(p);

    static const bool started = [] {
        emu::PrinterEmuStart();
        return true;
    }();
    (void)started;
    emu::Pdf417Field f;
    f.x = data[1] * 5;
    f.y = data[2] * 8;
    f.rotation = data[0] % 10;
    f.module = data[7] % 6;
    f.rowHeight = data[6] % 40;
    f.errorLevel = p.errorLevel;
    f.givenColumns = data[3] % 40;
    f.givenRows = data[4] % 100;
    emu::PrinterErrorNumber = 0;
    emu::Pdf417FieldDraw(text, f);
    FUZZ_CHECK(emu::PrinterErrorNumber == 0 || emu::PrinterErrorNumber == 1161 ||
               (emu::PrinterErrorNumber >= 1056 && emu::PrinterErrorNumber <= 1059));
    return 0;
}
