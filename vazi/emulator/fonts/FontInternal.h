// State and helpers shared by the font engine's own source files.
#pragma once

#include "vazi/emulator/fonts/FontArena.h"
#include "vazi/emulator/fonts/FontEngine.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vazi::emu::fontdetail {

constexpr int kKindNone = 0;
constexpr int kKindOutline = 1;
constexpr int kKindBitmap = 2;
// The font-load command's header in front of the font data.
constexpr std::int64_t kHeaderSize = 23;
constexpr int kCacheSize = 3;
constexpr int kBitmapCodes = 256;

// Glyph results beyond those of the public header.
constexpr int kGlyphNoContours = 2;
constexpr int kGlyphTooManyContours = -1;
constexpr int kGlyphMalformed = -4;
constexpr int kGlyphArenaFull = -9;

// What a loaded font keeps in the font arena and beside it. Outline fonts use the tables,
// bitmap fonts the character positions and the descriptor position.
struct FontTables {
    const std::uint8_t* tableDirectory = nullptr; // numTables records of 16 bytes, file order
    const std::uint8_t* characterMap = nullptr;   // format-4 words from segCountX2, host order
    std::uint32_t characterMapWords = 0;
    const std::uint8_t* glyphPositions = nullptr; // 32-bit positions: numGlyphs + 1, or 256 codes
    const std::uint8_t* advances = nullptr;       // numGlyphs 16-bit advances
    std::uint16_t unitsPerEm = 0;
    std::uint16_t numTables = 0;
    std::uint16_t numGlyphs = 0;
    std::uint16_t unicode = 0;
    std::int32_t descriptorPosition = 0;
};

struct CacheEntry {
    std::array<char, 16> name{};
    std::int32_t handle = -1;
    float bitmapSize = 0.0f;
    FontTables tables;
};

struct CurrentFont {
    std::array<char, 16> name{};
    int kind = kKindNone;
    std::int32_t handle = -1;
    std::int64_t dataOffset = 0;
    std::int64_t fileLength = 0;
    FontTables tables;
    std::int32_t divisorX = 1;
    std::int32_t divisorY = 1;
};

extern CurrentFont current;
extern float resolution;
extern std::array<CacheEntry, kCacheSize> cache;
extern int cacheCursor;

// The cache's own steps; unlike FontCacheReset they are not counted as resets from outside.
void EnsureStarted();
void CacheEmpty();
void CacheDropLast();
void CloseHandle(std::int32_t handle);

// Buffered reads of a font file at positions counted from base; every read is checked
// against the file's end, and a short read is a failure.
class FontReader {
  public:
    FontReader(std::int32_t handle, std::int64_t base, std::int64_t fileLength)
        : handle_(handle), base_(base), fileLength_(fileLength), end_(fileLength - base) {}
    bool Seek(std::int64_t position);
    std::int64_t Tell() const { return position_; }
    // Bytes left from the current position to the end of what may be read.
    std::int64_t Remaining() const { return end_ - position_; }
    // Reads stop at end (a glyph's own data), never past the file's end; answers the old end.
    std::int64_t Limit(std::int64_t end) {
        const std::int64_t old = end_;
        end_ = std::min(end, fileLength_ - base_);
        return old;
    }
    bool Bytes(std::uint8_t* target, std::int64_t n);
    bool U8(std::uint8_t& v);
    bool U16(std::uint16_t& v);
    bool S16(std::int16_t& v);
    bool U32(std::uint32_t& v);

  private:
    std::int32_t handle_;
    std::int64_t base_;
    std::int64_t fileLength_;
    std::int64_t end_;
    std::int64_t position_ = 0;
    std::array<std::uint8_t, 256> buffer_{};
    std::int64_t bufferStart_ = 0;
    std::int64_t bufferLength_ = 0;
};

// The next load reads its font file again, whatever the last load left in the font arena.
void ForgetLastLoad();

// Loaders: 0, or the FontLoad result of the failure.
int LoadTrueType(FontReader& reader, FontTables& tables);
int LoadSoftFont(FontReader& reader, FontTables& tables);
// Divisor of one axis: font units a dot, at least 1.
std::int32_t OutlineDivisor(std::uint16_t unitsPerEm, float size);

int OutlineGlyph(int code, GlyphBitmap& glyph);
int BitmapGlyph(int code, GlyphBitmap& glyph);
// The glyph a character code selects in the current outline font (glyph 0 when unmapped).
std::uint16_t GlyphForCode(std::uint32_t code);
std::uint32_t GlyphPosition(std::uint32_t glyph);
std::uint16_t GlyphAdvance(std::uint32_t glyph);

} // namespace vazi::emu::fontdetail

namespace vazi::emu::fontdetail {

// One non-horizontal outline segment in dots, oriented from its lower to its upper end.
// Links are offsets into the glyph arena; 0 is none, since every edge follows its bitmap.
// Dots fit 16 bits: no bitmap the glyph arena can hold is wider or taller than kDotLimit.
constexpr std::int32_t kDotLimit = 16000;
struct Edge {
    std::int16_t x = 0;
    std::int16_t xTop = 0;
    std::int16_t yLow = 0;
    std::int16_t yHigh = 0;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    std::int16_t acc = 0;
    std::uint16_t nextInBucket = 0;
    std::uint16_t nextActive = 0;
};

// The glyph being filled: its bitmap and one bucket of edges per scan line.
struct RasterTarget {
    std::uint8_t* bits = nullptr;
    std::int32_t rowBytes = 0;
    std::int32_t lines = 0; // H: scan lines 0 to H - 1, drawn bottom up
    std::uint8_t* buckets = nullptr;
};

// Adds the edge between two points in dots (nothing when they share a scan line); false when
// the glyph arena is exhausted. Edges are clipped to the scan lines of the bitmap.
bool AddEdge(const RasterTarget& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
void ScanConvert(const RasterTarget& target);

} // namespace vazi::emu::fontdetail
