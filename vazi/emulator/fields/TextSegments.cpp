#include "vazi/emulator/fields/TextSegments.h"

#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace vazi::emu {

namespace {

std::array<TextSegment, kTextSegmentPoolSize> segments;
int segmentsUsed = 0;

void copyLiteral(TextSegment& segment, std::string_view piece) {
    const std::size_t n = std::min(piece.size(), kSegmentTextLimit);
    std::memcpy(segment.text, piece.data(), n);
    segment.text[n] = '\0';
}

} // namespace

TextSegment* TextSegmentPoolTake(bool reset) {
    if (reset) {
        segmentsUsed = 0;
        return nullptr;
    }
    if (segmentsUsed >= kTextSegmentPoolSize) {
        SetPrinterError(kErrorSegmentPoolFull);
        return nullptr;
    }
    return &segments[static_cast<std::size_t>(segmentsUsed++)];
}

int TextSegmentPoolCount() {
    return segmentsUsed;
}

TextSegment& TextSegmentAt(int index) {
    return segments[static_cast<std::size_t>(index)];
}

void TextSegmentGather(TextSegment& segment) {
    std::size_t n = 0;
    const char* piece = nullptr;
    std::size_t length = 0;
    // A file text comes in pieces; every other kind in one.
    for (;;) {
        const int more = VariableExpand(segment.variable, piece, length);
        const std::size_t take = piece ? std::min(length, kSegmentTextLimit - n) : 0;
        if (take) std::memcpy(segment.text + n, piece, take);
        n += take;
        if (!more || n >= kSegmentTextLimit) break;
    }
    segment.text[n] = '\0';
    VariableExpand(nullptr, piece, length);
}

bool TextSegmentsBuild(const char* text, std::size_t length, TextSegment*& first, TextSegment*& last) {
    first = last = nullptr;
    // The text ends at its LF; one without LF in its first 280 bytes ends there.
    std::string_view rest(text ? text : "", text ? std::min(length, kFieldTextLimit) : 0);
    if (const auto lf = rest.find('\n'); lf != std::string_view::npos) rest = rest.substr(0, lf);
    bool variablePiece = false;
    for (;;) {
        const auto nul = rest.find('\0');
        const std::string_view piece = rest.substr(0, nul);
        TextSegment* segment = TextSegmentPoolTake(false);
        if (!segment) return false;
        *segment = TextSegment{};
        if (last)
            last->next = segment;
        else
            first = segment;
        last = segment;
        if (!variablePiece) {
            segment->kind = 0;
            copyLiteral(*segment, piece);
        } else {
            segment->kind = 1;
            VarRecord* variable = VariableFind(piece, 0);
            if (!variable) {
                SetPrinterError(kErrorNoSuchVariable);
                return false;
            }
            variable->inUse = true;
            segment->variable = variable;
            TextSegmentGather(*segment);
        }
        if (nul == std::string_view::npos) return true;
        rest.remove_prefix(nul + 1);
        variablePiece = !variablePiece;
    }
}

} // namespace vazi::emu
