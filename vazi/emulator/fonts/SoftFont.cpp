// Bitmap soft fonts (the PCL 5 bitmap soft-font format): the character table built at load
// time and the characters read from the file when drawn.
#include "vazi/emulator/fonts/FontInternal.h"

namespace vazi::emu::fontdetail {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Shortest character record: ESC "*c" code "E" ESC "(s" count "W" and a descriptor start.
constexpr std::int64_t kMinCharacterRecord = 15;
constexpr std::int64_t kMaxDecimal = 0x7FFFFFFF;

// Decimal digits up to a terminating letter, which must be terminator. At least one digit.
bool readNumber(FontReader& r, char terminator, std::int64_t& value) {
    value = 0;
    int digits = 0;
    std::uint8_t c = 0;
    while (r.U8(c)) {
        if (c < '0' || c > '9') return digits > 0 && c == static_cast<std::uint8_t>(terminator);
        value = value * 10 + (c - '0');
        if (value > kMaxDecimal) return false;
        ++digits;
    }
    return false;
}

bool expect(FontReader& r, const char* bytes, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint8_t c = 0;
        if (!r.U8(c) || c != static_cast<std::uint8_t>(bytes[i])) return false;
    }
    return true;
}

// Moves past the next ESC; false when the file holds none.
bool skipToEscape(FontReader& r) {
    std::uint8_t c = 0;
    while (r.U8(c))
        if (c == kEsc) return true;
    return false;
}

std::int32_t pitchQuarterDots() {
    FontReader r(current.handle, 0, current.fileLength);
    std::uint16_t pitch = 0;
    if (!r.Seek(current.tables.descriptorPosition + 16ll) || !r.U16(pitch)) return 0;
    return pitch;
}

} // namespace

int LoadSoftFont(FontReader& r, FontTables& t) {
    std::int64_t descriptorSize = 0;
    if (!r.Seek(kHeaderSize) || !expect(r, "\x1b)s", 3) || !readNumber(r, 'W', descriptorSize))
        return kFontMalformed;
    const std::int64_t descriptor = r.Tell();
    if (!expect(r, "\x00\x40\x00", 3)) return kFontMalformed;
    std::uint8_t* positions = FontArena().AllocateCleared(4ull * kBitmapCodes);
    if (!positions) return kFontArenaExhausted;
    t.glyphPositions = positions;
    t.descriptorPosition = static_cast<std::int32_t>(descriptor);
    std::int64_t position = descriptor + descriptorSize;
    for (;;) {
        if (!r.Seek(position) || r.Remaining() < kMinCharacterRecord) break;
        // Bytes with no further ESC end the character list.
        if (!skipToEscape(r)) break;
        position = r.Tell();
        std::uint8_t star = 0;
        std::uint8_t c = 0;
        if (!r.U8(star) || !r.U8(c) || star != '*' || c != 'c') continue;
        std::int64_t code = 0;
        std::int64_t count = 0;
        if (!readNumber(r, 'E', code) || !expect(r, "\x1b(s", 3) || !readNumber(r, 'W', count))
            return kFontMalformed;
        if (code < kBitmapCodes)
            StoreAt<std::uint32_t>(positions + 4 * code, static_cast<std::uint32_t>(r.Tell()));
        position = r.Tell() + count;
    }
    return kFontLoaded;
}

int BitmapGlyph(int code, GlyphBitmap& glyph) {
    glyph = GlyphBitmap{};
    const std::uint32_t position = code >= 0 && code < kBitmapCodes
                                       ? LoadAt<std::uint32_t>(current.tables.glyphPositions + 4 * code)
                                       : 0;
    if (position == 0) {
        if (code == ' ') glyph.advance = pitchQuarterDots() / 4;
        return 0;
    }
    FontReader r(current.handle, 0, current.fileLength);
    std::uint8_t head[6];
    if (!r.Seek(position) || !r.Bytes(head, 6)) return kGlyphMalformed;
    const bool withDelta = head[2] == 0x0E;
    if (head[0] != 0x04 || head[1] != 0x00 || (head[2] != 0x0E && head[2] != 0x0C) || head[3] != 0x01)
        return kGlyphMalformed;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t delta = 0;
    if (!r.S16(left) || !r.S16(top) || !r.U16(width) || !r.U16(height) || (withDelta && !r.S16(delta)))
        return kGlyphMalformed;
    const std::int64_t dataStart = r.Tell();
    glyph.xOffset = left;
    glyph.yOffset = top - height;
    glyph.advance = withDelta ? delta / 4 : pitchQuarterDots() / 4;
    const std::int32_t stored = (width + 7) / 8;
    glyph.width = (width + 15) / 16 * 16;
    glyph.height = height;
    if (width == 0 || height == 0) return 0;
    const std::int32_t rowBytes = glyph.width / 8;
    const std::int64_t rows = (height + 15) / 16 * 16;
    std::uint8_t* bits = GlyphArena().AllocateCleared(static_cast<std::uint64_t>(rowBytes) * rows);
    if (!bits) return kGlyphArenaFull;
    if (!r.Seek(dataStart)) return kGlyphMalformed;
    for (std::int32_t row = 0; row < height; ++row)
        if (!r.Bytes(bits + static_cast<std::int64_t>(row) * rowBytes, stored)) return kGlyphMalformed;
    glyph.bits = bits;
    return 0;
}

} // namespace vazi::emu::fontdetail
