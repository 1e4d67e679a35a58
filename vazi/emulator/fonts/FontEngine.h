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
// Room kept with the glyph that FontGetGlyph gave last, for what its callers make of the glyph
// once and use again while it is kept (its bands turned for drawing, say): `bytes` bytes
// under `form` (0 to kKeptGlyphForms - 1), starting on 8 bytes, in the glyph cache's fixed
// memory, gone when the cache is emptied. fresh: true when the room was just taken and the
// caller must fill it. Null when that glyph is not kept, or the memory the cache leaves to
// such rooms is used up: the caller then makes what it needs each time.
constexpr int kKeptGlyphForms = 5;
std::uint8_t* FontKeptGlyphRoom(int form, std::size_t bytes, bool& fresh);
// Maps a character code through the code page that SYSCHARSET selects.
std::uint32_t CodePageToUnicode(std::uint32_t code);

// What the current font is, for tests and diagnostics. kind: 0 none, 1 outline, 2 bitmap.
struct FontInfo {
    int kind = 0;
    int unitsPerEm = 0;
    int numGlyphs = 0;
    int divisorX = 1;
    int divisorY = 1;
    int cacheUsed = 0;             // cache entries in use
    int glyphsKept = 0;            // glyphs kept for reuse within the preview
    std::int32_t fontArenaTop = 0; // bytes of the font arena in use
};
FontInfo FontCurrentInfo();
// Outline fonts: the glyph a character code selects (-1 without a current outline font).
int FontGlyphIndex(int code);
// Outline fonts: a glyph's advance and bounding box in font units; 0, or -4 when it cannot be read.
struct GlyphUnits {
    int advance = 0;
    bool empty = false; // no outline data
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
};
int FontGlyphUnits(int glyphIndex, GlyphUnits& units);

} // namespace vazi::emu
