// Draws a format stored on the RAM disk into the Canvas, record by record, in file order.
#pragma once

#include "vazi/emulator/interp/FieldReaders.h"

#include <cstdint>
#include <string>

namespace vazi::emu {

constexpr std::int32_t kErrorFormatNotFound = 1062;
constexpr std::size_t kRenderWindow = 290;

// 0 when the format was read, -1 when it cannot be opened or is empty. keepVariables 0 empties
// the format variables and the counts first; charSetOverride above 0 replaces the character
// set while the format is drawn.
int RenderFormatFile(const std::string& formatName, int keepVariables, std::int32_t charSetOverride);

// The parameters of a text record (T).
struct TextRecord {
    std::string fontName; // 15 characters blank-padded
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t size = 0;
    std::int32_t rotation = 0;
    std::int32_t option1 = 0;
    std::int32_t option2 = 0;
    std::int32_t widthPercent = 100;
    std::string text;
};
// Reads the fields of a text record from the bytes after its letter.
void ReadTextRecord(FieldCursor& c, TextRecord& record);

} // namespace vazi::emu
