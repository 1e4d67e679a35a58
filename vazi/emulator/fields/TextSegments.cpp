// Stand-in until text fields land: the pool is always empty.
#include "vazi/emulator/fields/TextSegments.h"

namespace vazi::emu {

TextSegment* TextSegmentPoolTake(bool) {
    return nullptr;
}

bool TextSegmentsBuild(const char*, std::size_t, TextSegment*& first, TextSegment*& last) {
    first = last = nullptr;
    return false;
}

} // namespace vazi::emu
