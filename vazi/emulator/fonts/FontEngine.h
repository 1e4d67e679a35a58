// The printer's font engine: outline (TrueType subset) and bitmap (PCL soft font) fonts read
// from the emulated file system, rendered into 1-bit glyph bitmaps.
#pragma once

#include <cstdint>

namespace vazi::emu {

// One rendered character. bits: width / 8 bytes a row, top row first, leftmost dot in the
// most significant bit; null when the character has nothing to draw. The bits stay valid until
// the next FontReleaseGlyphs.
struct GlyphBitmap {
    std::int32_t width = 0; // dots, a multiple of 16
    std::int32_t height = 0;
    std::int32_t xOffset = 0; // pen to the bitmap's left column
    std::int32_t yOffset = 0; // baseline up to the bitmap's bottom row
    std::int32_t advance = 0;
    std::uint8_t* bits = nullptr;
};

// Results of FontLoad.
constexpr int kFontLoaded = 0;
constexpr int kFontBitmapSizeDiffers = -2;
constexpr int kFontNotFound = -3;
constexpr int kFontMalformed = -4;
constexpr int kFontArenaExhausted = -9;

// The resolution in dots per inch that the next FontLoad scales outline fonts for (the
// callers set it from PRESOL first).
void FontSetResolution(float dotsPerInch);
// Makes a font current. name: the font file name as field records hold it (15 characters
// blank-padded); sizes in points.
int FontLoad(const char* name, float sizeX, float sizeY);
// Renders character code (0-255) of the current font: 0 done (maybe empty), 2 outline without
// contours, -1 more than 100 contours, -4 malformed bitmap character, -9 glyph arena exhausted.
int FontGetGlyph(int code, GlyphBitmap& glyph);
// Maps a character code through the code page that SYSCHARSET selects.
std::uint32_t CodePageToUnicode(std::uint32_t code);

} // namespace vazi::emu
