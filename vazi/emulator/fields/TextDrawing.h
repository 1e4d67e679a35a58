// The drawing of a text field's segments, shared by its first drawing and the redraw.
#pragma once

#include "vazi/emulator/fields/TextFields.h"

namespace vazi::emu::textdraw {

// Sets the font resolution and loads the field's font at its size; the printer error raised,
// 0 when the font is current.
std::int32_t LoadFieldFont(const TextFieldRecord& field);

constexpr int kBothBoxCopies = -1;

// Draws from segment on through the end of the field with the pen starting at (x, y); each
// segment's box goes into box copy boxCopy (or both). The printer error raised, 0 when none.
std::int32_t DrawSegments(const TextFieldRecord& field, TextSegment* segment, std::int32_t x, std::int32_t y,
                          int boxCopy);

} // namespace vazi::emu::textdraw
