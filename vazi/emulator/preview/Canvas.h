// The emulated printer's page: 1280 dots by 2000 rows, one bit a dot, rows of 80 16-bit
// words. Bit 15 of a word is its leftmost dot; a set bit is a printed dot. Also the bounds
// of everything drawn and the search for the used area.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vazi::emu {

constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 2000;
constexpr int kCanvasWordsPerRow = kCanvasWidth / 16;
constexpr std::size_t kCanvasWords = static_cast<std::size_t>(kCanvasWordsPerRow) * kCanvasHeight;
constexpr std::size_t kCanvasBytes = kCanvasWords * 2;

struct Canvas {
    std::array<std::uint16_t, kCanvasWords> words{};
    // Geometry, set when the RAM disk's block is taken; readers take width / 16 words a row.
    int width = 0;
    int height = 0;

    std::uint16_t& Word(int row, int column) {
        return words[static_cast<std::size_t>(row) * kCanvasWordsPerRow + column];
    }
    // The page as bytes in memory order (each word low byte first).
    std::span<std::uint8_t> Bytes();
    void SetDot(int x, int y);
    bool Dot(int x, int y) const;
    void Clear();
    void ClearRows(int firstRow, int rowCount);
};

extern Canvas TheCanvas;

// Bounds of everything drawn, in dots.
struct DrawnAreaBoundsValues {
    std::int32_t maxRow = 0;
    std::int32_t minRow = 65000;
    std::int32_t maxColumn = 0;
    std::int32_t minColumn = 65000;
};
extern DrawnAreaBoundsValues DrawnAreaBounds;

// The extents of the last rectangle drawn by the canvas blit.
extern std::array<std::int32_t, 4> LastDrawnRect;

// The used area of the first rowCount rows as word columns (0 to 79) and dot rows. The
// outputs start as startFirstColumn, 0, rowCount, 0 and keep those values when scan is 0 or
// nothing is set.
void CanvasFindBounds(int scan, int startFirstColumn, int rowCount, int unused1, int unused2,
                      std::int16_t& firstColumn, std::int16_t& lastColumn, std::int16_t& firstRow,
                      std::int16_t& lastRow);

// Writes the bitmap rows of a rectangle (lowest row first, inverted, pitch bytes a row):
// appended to the file at path, or to the printer's reply output when path is null.
// 0 when the file cannot be opened or written or the rectangle does not lie on the Canvas.
int CanvasWriteRect(int pageWidth, int pageHeight, int firstColumn, int lastColumn, int firstRow, int lastRow,
                    int pitch, const char* path);

// CanvasFindBounds with scan 0 into values of its own; nothing calls it.
void CanvasBoundsProbe(int startFirstColumn, int rowCount, int x, int y);

// Where rows go when CanvasWriteRect has no path: the printer's reply output.
void ReplyOutputWrite(const std::uint8_t* bytes, std::size_t count);

} // namespace vazi::emu
