// The segments a text field, a barcode field and the format's report line share: literal
// pieces and variables, each up to 100 characters, from one pool of 150.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vazi::emu {

struct VarRecord;

struct SegmentBox {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TextSegment {
    std::uint8_t kind = 0; // 0 literal, 1 variable
    char text[101] = {};
    VarRecord* variable = nullptr;
    SegmentBox box[2];
    std::int32_t startX = 0, startY = 0;
    TextSegment* next = nullptr;
    std::uint8_t changed = 0;
    std::uint8_t drawState = 0;
};

constexpr int kTextSegmentPoolSize = 150;

// reset true empties the pool and answers null; otherwise the next free segment, or null with
// printer error 1068 when all are in use.
TextSegment* TextSegmentPoolTake(bool reset);

// Cuts a field's text (ending at its first LF within 280 bytes) into segments at NUL bytes,
// alternately literal and variable name, and gathers each variable's text. Answers false when
// the field must end (the printer error is already raised: 1068 or 1071); first/last are set
// to what was built so far.
bool TextSegmentsBuild(const char* text, std::size_t length, TextSegment*& first, TextSegment*& last);

constexpr std::int32_t kErrorSegmentPoolFull = 1068;
constexpr std::int32_t kErrorNoSuchVariable = 1071;
constexpr std::size_t kSegmentTextLimit = 100;
constexpr std::size_t kFieldTextLimit = 280;

// The segments taken since the last reset, in the order they were taken.
int TextSegmentPoolCount();
TextSegment& TextSegmentAt(int index);
// The segment's variable text gathered again (up to 100 characters).
void TextSegmentGather(TextSegment& segment);

} // namespace vazi::emu
