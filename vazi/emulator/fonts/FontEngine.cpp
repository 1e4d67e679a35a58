// Loading fonts from the emulated file system and rendering their characters.
#include "vazi/emulator/fonts/FontEngine.h"

#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fonts/FontInternal.h"
#include "vazi/emulator/fonts/GlyphCache.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <cstring>
#include <string>

namespace vazi::emu {

using namespace fontdetail;

namespace fontdetail {

std::int32_t OutlineDivisor(std::uint16_t unitsPerEm, float size) {
    const float units = static_cast<float>(unitsPerEm * 72) / resolution / size;
    // A divisor below 1 (a size above what the font's units allow) would draw nothing sensible.
    if (!(units >= 1.0f)) return 1;
    if (units >= 65535.0f) return 65535;
    return static_cast<std::int32_t>(units);
}

} // namespace fontdetail

namespace {

constexpr std::int64_t kSizeDigits = 13;

std::array<char, 16> nameKey(const char* name) {
    std::array<char, 16> key{};
    if (name) std::memcpy(key.data(), name, strnlen(name, key.size() - 1));
    return key;
}

void makeCurrent(const CacheEntry& entry, int kind, float sizeX, float sizeY) {
    current = CurrentFont{};
    current.name = entry.name;
    current.kind = kind;
    current.handle = entry.handle;
    current.tables = entry.tables;
    int err = 0;
    current.fileLength = fs::FsSize(entry.handle, err);
    if (kind == kKindOutline) {
        current.dataOffset = kHeaderSize;
        current.divisorX = OutlineDivisor(entry.tables.unitsPerEm, sizeX);
        current.divisorY = OutlineDivisor(entry.tables.unitsPerEm, sizeY);
    }
}

// The point size of a bitmap font as its header digits give it; 0 for an outline font.
bool headerPointSize(FontReader& r, int& size) {
    std::uint8_t digits[2];
    if (!r.Seek(kSizeDigits) || !r.Bytes(digits, 2)) return false;
    size = 0;
    int i = 0;
    if (digits[0] == ' ') ++i;
    for (; i < 2 && digits[i] >= '0' && digits[i] <= '9'; ++i)
        size = size * 10 + (digits[i] - '0');
    return true;
}

// The tables the last load left in the font arena. Only loads write there, so a load of the
// same, unchanged font file into the same place finds the very bytes it would read again and
// takes them as they stand: while SYSFASTFONT is clear every load starts from an emptied arena,
// and a format loads its font anew for each of its fields.
struct LastLoad {
    bool valid = false;
    std::array<char, 16> key{};
    int device = -1;
    std::uint32_t fileChanges = 0;
    std::int64_t fileLength = 0;
    int pointSize = 0;
    std::size_t arenaStart = 0;
    std::size_t arenaTop = 0;
    FontTables tables;
};
LastLoad lastLoad;

bool sameAsLastLoad(const std::array<char, 16>& key, std::int64_t length, int pointSize) {
    const BumpArena& arena = FontArena();
    return lastLoad.valid && lastLoad.key == key && lastLoad.device == fs::FsCurrentDevice() &&
           lastLoad.fileChanges == fs::FsChangeCount(fs::kTypeFont) && lastLoad.fileLength == length &&
           lastLoad.pointSize == pointSize && arena.Top() == lastLoad.arenaStart;
}

// Loads the font file into the cache entry at the cursor.
int loadFromFile(const std::array<char, 16>& key, float sizeX, float sizeY) {
    int err = 0;
    const std::string fileName(key.data());
    const int handle = fs::FsOpen(fileName, 0, fs::kTypeFont, err);
    if (handle < 0) return kFontNotFound;
    const std::int64_t length = fs::FsSize(handle, err);
    FontReader header(handle, 0, length);
    int pointSize = 0;
    const auto fail = [&](int result) {
        fs::FsClose(handle, err);
        // A font that did not load gives its arena space back, so failed loads never fill it.
        FontArena().Release();
        current = CurrentFont{};
        return result;
    };
    if (!headerPointSize(header, pointSize)) return fail(kFontMalformed);
    if (pointSize != 0 && static_cast<float>(pointSize) != sizeY) return fail(kFontBitmapSizeDiffers);
    CacheEntry& entry = cache[static_cast<std::size_t>(cacheCursor)];
    CacheEntry loaded;
    loaded.name = key;
    loaded.handle = handle;
    if (pointSize != 0) loaded.bitmapSize = sizeY;
    const std::size_t arenaStart = FontArena().Top();
    if (sameAsLastLoad(key, length, pointSize) &&
        FontArena().Allocate(lastLoad.arenaTop - lastLoad.arenaStart) != nullptr) {
        loaded.tables = lastLoad.tables;
    } else {
        lastLoad.valid = false;
        FontReader reader(handle, kHeaderSize, length);
        const int result =
            pointSize == 0 ? LoadTrueType(reader, loaded.tables) : LoadSoftFont(header, loaded.tables);
        if (result != 0) return fail(result);
        lastLoad.valid = true;
        lastLoad.key = key;
        lastLoad.device = fs::FsCurrentDevice();
        lastLoad.fileChanges = fs::FsChangeCount(fs::kTypeFont);
        lastLoad.fileLength = length;
        lastLoad.pointSize = pointSize;
        lastLoad.arenaStart = arenaStart;
        lastLoad.arenaTop = FontArena().Top();
        lastLoad.tables = loaded.tables;
    }
    entry = loaded;
    ++cacheCursor;
    makeCurrent(entry, pointSize == 0 ? kKindOutline : kKindBitmap, sizeX, sizeY);
    return kFontLoaded;
}

} // namespace

namespace fontdetail {

void ForgetLastLoad() {
    lastLoad = LastLoad{};
}

} // namespace fontdetail

void FontSetResolution(float dotsPerInch) {
    resolution = dotsPerInch;
}

int FontLoad(const char* name, float sizeX, float sizeY) {
    EnsureStarted();
    // Nothing may divide by a zero size: the caller reports a size the font cannot take.
    if (!(sizeX > 0.0f) || !(sizeY > 0.0f)) return kFontBitmapSizeDiffers;
    const std::array<char, 16> key = nameKey(name);
    static const SystemVariableSlot fastFonts("SYSFASTFONT");
    if (fastFonts.Get() != 0) {
        for (int i = 0; i < cacheCursor; ++i) {
            const CacheEntry& entry = cache[static_cast<std::size_t>(i)];
            if (entry.name != key) continue;
            if (entry.bitmapSize == 0.0f) {
                makeCurrent(entry, kKindOutline, sizeX, sizeY);
                return kFontLoaded;
            }
            if (entry.bitmapSize == sizeY) {
                makeCurrent(entry, kKindBitmap, sizeX, sizeY);
                return kFontLoaded;
            }
        }
        if (cacheCursor >= kCacheSize)
            CacheDropLast();
        else
            FontArena().SetMark();
    } else {
        CacheEmpty();
    }
    return loadFromFile(key, sizeX, sizeY);
}

int FontGetGlyph(int code, GlyphBitmap& glyph) {
    if (current.kind != kKindOutline && current.kind != kKindBitmap) {
        GlyphCacheGaveNone();
        glyph = GlyphBitmap{};
        return 0;
    }
    GlyphKey key;
    key.font = current.name;
    key.kind = current.kind;
    key.divisorX = current.divisorX;
    key.divisorY = current.divisorY;
    // Bitmap fonts draw the character code itself.
    static const SystemVariableSlot codePage("SYSCHARSET");
    key.codePage = current.kind == kKindOutline ? codePage.Get() : 0;
    key.code = code;
    std::uint32_t arenaBytes = 0;
    if (GlyphCacheFind(key, glyph, arenaBytes)) {
        // A glyph drawn again takes the glyph arena it took the first time, so one that would
        // not fit now fails just as its drawing would.
        if (arenaBytes > 0 && !GlyphArena().Allocate(arenaBytes)) {
            glyph = GlyphBitmap{};
            return kGlyphArenaFull;
        }
        return 0;
    }
    const std::size_t arenaBefore = GlyphArena().Top();
    const int result = current.kind == kKindOutline ? OutlineGlyph(code, glyph) : BitmapGlyph(code, glyph);
    if (result != 0) {
        glyph = GlyphBitmap{};
        return result;
    }
    GlyphCacheStore(key, glyph, static_cast<std::uint32_t>(GlyphArena().Top() - arenaBefore));
    return 0;
}

std::uint8_t* FontKeptGlyphRoom(int form, std::size_t bytes, bool& fresh) {
    return GlyphCacheRoom(form, bytes, fresh);
}

FontInfo FontCurrentInfo() {
    FontInfo info;
    info.kind = current.kind;
    info.unitsPerEm = current.tables.unitsPerEm;
    info.numGlyphs = current.tables.numGlyphs;
    info.divisorX = current.divisorX;
    info.divisorY = current.divisorY;
    info.cacheUsed = cacheCursor;
    info.glyphsKept = GlyphCacheCount();
    info.fontArenaTop = static_cast<std::int32_t>(FontArena().Top());
    return info;
}

int FontGlyphIndex(int code) {
    if (current.kind != kKindOutline) return -1;
    return GlyphForCode(static_cast<std::uint32_t>(code));
}

int FontGlyphUnits(int glyphIndex, GlyphUnits& units) {
    units = GlyphUnits{};
    if (current.kind != kKindOutline || glyphIndex < 0 || glyphIndex >= current.tables.numGlyphs)
        return kFontMalformed;
    const auto g = static_cast<std::uint32_t>(glyphIndex);
    units.advance = GlyphAdvance(g);
    units.empty = GlyphPosition(g) == GlyphPosition(g + 1);
    if (units.empty) return 0;
    FontReader r(current.handle, current.dataOffset, current.fileLength);
    std::int16_t box[4] = {};
    if (!r.Seek(GlyphPosition(g) + 2ll)) return kFontMalformed;
    for (std::int16_t& v : box)
        if (!r.S16(v)) return kFontMalformed;
    units.xMin = box[0];
    units.yMin = box[1];
    units.xMax = box[2];
    units.yMax = box[3];
    return 0;
}

} // namespace vazi::emu
