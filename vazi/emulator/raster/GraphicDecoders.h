// The three data forms of a graphic (raw rows, run-length rows, LZ blocks) drawn from a file
// of the flash file system, and the line and box drawer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vazi::emu {

struct ObjectEntry;

constexpr std::int32_t kErrorMagnification = 1046;
constexpr std::int32_t kErrorGraphicRow = 1055;
constexpr std::int32_t kErrorBoxWidth = 1042;
constexpr std::int32_t kErrorBoxHeight = 1043;
constexpr std::int32_t kErrorBoxTooWide = 1044;
constexpr std::size_t kLzBlockLimit = 800;

// The magnification factor of a magnification digit (digits outside the table draw at 1).
int MagnificationFactor(int digit);

// Draw from an open file handle positioned at the graphic's data; 0 when an error ended the
// drawing, else 1.
int GraphicRawDraw(int height, int wordsPerRow, int file, const ObjectEntry& object);
int GraphicRleDraw(int compression, int height, int bytesPerRow, int file, const ObjectEntry& object,
                   bool redraw);
int GraphicLzDraw(int bytesPerRow, std::int32_t size, int file, const ObjectEntry& object);

// One run-length row decoded (at most 255 bytes).
std::vector<std::uint8_t> RleDecodeRow(const std::uint8_t* code, std::size_t length);
// One LZ block decoded into at most n bytes; stops early at a bad reference or the code's end.
std::vector<std::uint8_t> LzDecodeBlock(const std::uint8_t* code, std::size_t length, std::size_t n);

struct LineBoxRecord {
    std::int32_t x = 0, y = 0, width = 0, height = 0, sideBorder = 0, topBorder = 0;
};
void LineBoxDraw(const LineBoxRecord& record);

} // namespace vazi::emu
