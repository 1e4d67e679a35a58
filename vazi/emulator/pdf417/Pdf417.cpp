#include "vazi/emulator/pdf417/Pdf417.h"

#include "vazi/emulator/interp/PrinterError.h"

namespace vazi::emu {

namespace {
constexpr std::int32_t kErrorPdf417 = 1161;
}

void Pdf417Init(Pdf417Params& p) {
    p = Pdf417Params{};
}

// Stand-in until the encoder lands: every symbol is refused as too long.
void Pdf417Paint(Pdf417Params& p) {
    Pdf417FreeBits(p);
    p.error = kPdf417DataTooLong;
}

void Pdf417FreeBits(Pdf417Params& p) {
    p.bits = {};
    p.bitLength = 0;
}

void Pdf417FieldDraw(std::string_view text, const Pdf417Field& field) {
    Pdf417Params p;
    Pdf417Init(p);
    p.text = text;
    p.options = kPdf417UseErrorLevel;
    p.errorLevel = field.errorLevel;
    Pdf417Paint(p);
    Pdf417FreeBits(p);
    if (p.error != kPdf417NoError) SetPrinterError(kErrorPdf417);
}

} // namespace vazi::emu
