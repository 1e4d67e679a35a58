// Stand-in until the font reader lands: no font file is ever found.
#include "vazi/emulator/fonts/FontEngine.h"

namespace vazi::emu {

void FontSetResolution(float) {}

int FontLoad(const char*, float, float) {
    return kFontNotFound;
}

int FontGetGlyph(int, GlyphBitmap& glyph) {
    glyph = GlyphBitmap{};
    return 0;
}

std::uint32_t CodePageToUnicode(std::uint32_t code) {
    return code;
}

} // namespace vazi::emu
