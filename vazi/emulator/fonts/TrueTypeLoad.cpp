// Reading the tables of an outline font (the TrueType subset the printer accepts) into the
// font arena. The font data are never trusted: a table that is missing, too short or outside
// the file refuses the font.
#include "vazi/emulator/fonts/FontInternal.h"

#include <cstring>

namespace vazi::emu::fontdetail {

namespace {

constexpr std::uint32_t kVersion1 = 0x00010000;
constexpr int kMinTables = 10;
constexpr int kMaxTables = 25;
constexpr int kRecordSize = 16;
constexpr int kPlatformWindows = 3;
constexpr std::uint16_t kCharacterMapFormat = 4;

struct Table {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The record of a tag (a repeated tag: the last one); an absent tag gives offset 0.
Table findTable(const FontTables& t, const char* tag) {
    Table found;
    for (int i = 0; i < t.numTables; ++i) {
        const std::uint8_t* record = t.tableDirectory + i * kRecordSize;
        if (std::memcmp(record, tag, 4) == 0) {
            found.offset = be32(record + 8);
            found.length = be32(record + 12);
        }
    }
    return found;
}

// A table the engine reads must be present, hold at least minimum bytes and lie in the file.
bool usable(const Table& table, std::uint64_t minimum, std::int64_t dataLength) {
    return table.offset != 0 && table.length >= minimum &&
           static_cast<std::uint64_t>(table.offset) + table.length <= static_cast<std::uint64_t>(dataLength);
}

bool readU16At(FontReader& r, std::int64_t position, std::uint16_t& v) {
    return r.Seek(position) && r.U16(v);
}

int loadCharacterMap(FontReader& r, const Table& cmap, FontTables& t) {
    std::uint16_t version = 0;
    std::uint16_t count = 0;
    if (!readU16At(r, cmap.offset, version) || !r.U16(count)) return kFontMalformed;
    if (version != 0 || count == 0 || 4 + 8ull * count > cmap.length) return kFontMalformed;
    std::uint32_t chosenOffset = 0;
    std::uint16_t chosenEncoding = 0;
    for (int i = 0; i < count; ++i) {
        std::uint16_t platform = 0;
        std::uint16_t encoding = 0;
        std::uint32_t offset = 0;
        if (!r.U16(platform) || !r.U16(encoding) || !r.U32(offset)) return kFontMalformed;
        chosenOffset = offset;
        chosenEncoding = encoding;
        if (platform == kPlatformWindows) break;
    }
    if (chosenOffset == 0 || chosenOffset > cmap.length || cmap.length - chosenOffset < 6)
        return kFontMalformed;
    const std::int64_t subtable = static_cast<std::int64_t>(cmap.offset) + chosenOffset;
    std::uint16_t format = 0;
    std::uint16_t length = 0;
    if (!readU16At(r, subtable, format) || !r.U16(length)) return kFontMalformed;
    if (format != kCharacterMapFormat || length < 6 || length > cmap.length - chosenOffset)
        return kFontMalformed;
    const std::uint32_t words = (length - 6u) / 2u;
    std::uint8_t* map = FontArena().Allocate(words * 2ull);
    if (!map) return kFontArenaExhausted;
    if (!r.Seek(subtable + 6) || !r.Bytes(map, words * 2ll)) return kFontMalformed;
    for (std::uint32_t i = 0; i < words; ++i) {
        std::uint8_t* p = map + 2 * i;
        StoreAt<std::uint16_t>(p, static_cast<std::uint16_t>(p[0] << 8 | p[1]));
    }
    // segCountX2, three search words, then four arrays of segCount words and the pad word.
    const std::uint32_t segCountX2 = words > 0 ? LoadAt<std::uint16_t>(map) : 0;
    if (segCountX2 == 0 || segCountX2 % 2 != 0 || words < 5 + 2 * segCountX2) return kFontMalformed;
    t.characterMap = map;
    t.characterMapWords = words;
    t.unicode = chosenEncoding != 0 ? 1 : 0;
    return kFontLoaded;
}

int loadGlyphPositions(FontReader& r, const Table& loca, const Table& glyf, std::int16_t locFormat,
                       FontTables& t) {
    if (locFormat != 0 && locFormat != 1) return kFontMalformed;
    const std::uint32_t count = t.numGlyphs + 1u;
    const std::uint32_t entrySize = locFormat == 1 ? 4 : 2;
    if (loca.length < count * entrySize) return kFontMalformed;
    std::uint8_t* positions = FontArena().Allocate(count * 4ull);
    if (!positions) return kFontArenaExhausted;
    if (!r.Seek(loca.offset)) return kFontMalformed;
    const std::uint64_t glyfEnd = static_cast<std::uint64_t>(glyf.offset) + glyf.length;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t entry = 0;
        if (locFormat == 1) {
            std::uint32_t v = 0;
            if (!r.U32(v)) return kFontMalformed;
            entry = v;
        } else {
            std::uint16_t v = 0;
            if (!r.U16(v)) return kFontMalformed;
            entry = 2ull * v;
        }
        // A glyph outside the glyph table would be read from whatever lies there.
        const std::uint64_t position = glyf.offset + entry;
        if (position > glyfEnd) return kFontMalformed;
        StoreAt<std::uint32_t>(positions + 4 * i, static_cast<std::uint32_t>(position));
    }
    t.glyphPositions = positions;
    return kFontLoaded;
}

int loadAdvances(FontReader& r, const Table& hmtx, std::uint16_t metrics, FontTables& t) {
    const std::uint32_t stored = metrics < t.numGlyphs ? metrics : t.numGlyphs;
    if (metrics == 0 || hmtx.length < 4ull * stored) return kFontMalformed;
    std::uint8_t* advances = FontArena().Allocate(2ull * t.numGlyphs);
    if (!advances) return kFontArenaExhausted;
    std::uint16_t last = 0;
    for (std::uint32_t i = 0; i < t.numGlyphs; ++i) {
        if (i < stored) {
            std::int16_t bearing = 0;
            if (!readU16At(r, hmtx.offset + 4ll * i, last) || !r.S16(bearing)) return kFontMalformed;
        }
        StoreAt<std::uint16_t>(advances + 2 * i, last);
    }
    t.advances = advances;
    return kFontLoaded;
}

} // namespace

int LoadTrueType(FontReader& r, FontTables& t) {
    if (!r.Seek(0)) return kFontMalformed;
    const std::int64_t dataLength = r.Remaining();
    std::uint32_t version = 0;
    std::uint16_t numTables = 0;
    if (!r.U32(version) || !r.U16(numTables)) return kFontMalformed;
    if (version != kVersion1 || numTables < kMinTables || numTables > kMaxTables) return kFontMalformed;
    std::uint8_t* directory = FontArena().Allocate(numTables * static_cast<std::uint64_t>(kRecordSize));
    if (!directory) return kFontArenaExhausted;
    if (!r.Seek(12) || !r.Bytes(directory, numTables * static_cast<std::int64_t>(kRecordSize)))
        return kFontMalformed;
    t.tableDirectory = directory;
    t.numTables = numTables;

    const Table cmap = findTable(t, "cmap");
    const Table head = findTable(t, "head");
    const Table maxp = findTable(t, "maxp");
    const Table loca = findTable(t, "loca");
    const Table glyf = findTable(t, "glyf");
    const Table hhea = findTable(t, "hhea");
    const Table hmtx = findTable(t, "hmtx");
    if (!usable(cmap, 4, dataLength) || !usable(head, 54, dataLength) || !usable(maxp, 6, dataLength) ||
        !usable(loca, 2, dataLength) || !usable(glyf, 0, dataLength) || !usable(hhea, 36, dataLength) ||
        !usable(hmtx, 4, dataLength))
        return kFontMalformed;

    if (const int result = loadCharacterMap(r, cmap, t)) return result;
    std::uint16_t locFormat = 0;
    std::uint16_t numGlyphs = 0;
    std::uint16_t metrics = 0;
    if (!readU16At(r, head.offset + 50ll, locFormat) || !readU16At(r, maxp.offset + 4ll, numGlyphs) ||
        !readU16At(r, hhea.offset + 34ll, metrics) || !readU16At(r, head.offset + 18ll, t.unitsPerEm))
        return kFontMalformed;
    // Glyph 0 stands in for every unmapped character, so it must exist.
    if (numGlyphs == 0) return kFontMalformed;
    t.numGlyphs = numGlyphs;
    if (const int result = loadGlyphPositions(r, loca, glyf, static_cast<std::int16_t>(locFormat), t))
        return result;
    return loadAdvances(r, hmtx, metrics, t);
}

} // namespace vazi::emu::fontdetail
