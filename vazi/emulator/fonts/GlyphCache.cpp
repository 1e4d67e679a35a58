// Fixed memory for the glyphs of a preview: a table of keys and a pool of bitmaps, both
// static, so nothing is allocated while a format is drawn.
#include "vazi/emulator/fonts/GlyphCache.h"

#include "vazi/emulator/fs/FlashFs.h"

#include <cstring>

namespace vazi::emu::fontdetail {

namespace {

// A 48-point glyph takes about 2.5 KB, so the pool holds some two hundred; the table stays
// at most three quarters full so that a search ends soon.
constexpr std::size_t kPoolBytes = 512 * 1024;
constexpr std::size_t kSlots = 2048;
constexpr int kMaxEntries = static_cast<int>(kSlots * 3 / 4);
// The rooms kept with glyphs never take the last quarter of the pool: it stays for glyphs,
// which cost far more to draw again than a room costs to make again.
constexpr std::size_t kRoomsUpTo = kPoolBytes * 3 / 4;
// Everything in the pool starts on 8 bytes, so a room can be read in words of any size.
constexpr std::size_t kPoolAlign = 8;

struct Slot {
    std::uint32_t epoch = 0; // in use when equal to the cache's epoch
    GlyphKey key;
    GlyphBitmap glyph; // bits: offset into the pool plus one, 0 for none
    std::uint32_t bitsAt = 0;
    std::uint32_t arenaBytes = 0;
    std::array<std::uint32_t, kKeptGlyphForms> roomAt{}; // offset into the pool plus one, 0 for none
};

alignas(kPoolAlign) std::array<std::uint8_t, kPoolBytes> pool;
std::array<Slot, kSlots> slots;
std::uint32_t epoch = 1;
std::size_t poolTop = 0;
int entries = 0;
// The font files' change count the kept glyphs were drawn under.
std::uint32_t fontFilesSeen = 0;
// The slot of the glyph the last find or store gave; null when that glyph is not kept.
Slot* lastGiven = nullptr;

std::size_t hashOf(const GlyphKey& key) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint32_t v) { h = (h ^ v) * 1099511628211ull; };
    for (std::size_t i = 0; i < key.font.size(); i += 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, key.font.data() + i, 4);
        mix(v);
    }
    for (std::int32_t v : {key.kind, key.divisorX, key.divisorY, key.codePage, key.code})
        mix(static_cast<std::uint32_t>(v));
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// A font file replaced or deleted since the glyphs were drawn makes them all stale.
void forgetStale() {
    const std::uint32_t now = fs::FsChangeCount(fs::kTypeFont);
    if (now == fontFilesSeen) return;
    GlyphCacheEmpty();
    fontFilesSeen = now;
}

// The slot holding key, or the free slot where it would go.
Slot& slotFor(const GlyphKey& key) {
    std::size_t i = hashOf(key) % kSlots;
    while (slots[i].epoch == epoch && !(slots[i].key == key))
        i = (i + 1) % kSlots;
    return slots[i];
}

std::size_t bitsBytes(const GlyphBitmap& g) {
    // The engine's bitmaps are whole bands of 16 rows, the rows past the height left clear.
    return static_cast<std::size_t>(g.width / 8) * static_cast<std::size_t>((g.height + 15) / 16 * 16);
}

std::size_t aligned(std::size_t bytes) {
    return (bytes + kPoolAlign - 1) / kPoolAlign * kPoolAlign;
}

} // namespace

bool GlyphCacheFind(const GlyphKey& key, GlyphBitmap& glyph, std::uint32_t& arenaBytes) {
    forgetStale();
    lastGiven = nullptr;
    Slot& slot = slotFor(key);
    if (slot.epoch != epoch) return false;
    lastGiven = &slot;
    glyph = slot.glyph;
    glyph.bits = slot.bitsAt ? pool.data() + (slot.bitsAt - 1) : nullptr;
    arenaBytes = slot.arenaBytes;
    return true;
}

void GlyphCacheStore(const GlyphKey& key, const GlyphBitmap& glyph, std::uint32_t arenaBytes) {
    forgetStale();
    lastGiven = nullptr;
    if (entries >= kMaxEntries) return;
    const std::size_t bytes = glyph.bits ? bitsBytes(glyph) : 0;
    if (aligned(bytes) > pool.size() - poolTop) return;
    Slot& slot = slotFor(key);
    if (slot.epoch == epoch) return;
    slot.epoch = epoch;
    slot.key = key;
    slot.glyph = glyph;
    slot.glyph.bits = nullptr;
    slot.bitsAt = 0;
    slot.arenaBytes = arenaBytes;
    slot.roomAt.fill(0);
    if (bytes > 0) {
        std::memcpy(pool.data() + poolTop, glyph.bits, bytes);
        slot.bitsAt = static_cast<std::uint32_t>(poolTop + 1);
        poolTop += aligned(bytes);
    }
    ++entries;
    lastGiven = &slot;
}

void GlyphCacheGaveNone() {
    lastGiven = nullptr;
}

std::uint8_t* GlyphCacheRoom(int form, std::size_t bytes, bool& fresh) {
    fresh = false;
    if (!lastGiven || lastGiven->epoch != epoch || form < 0 || form >= kKeptGlyphForms) return nullptr;
    std::uint32_t& at = lastGiven->roomAt[static_cast<std::size_t>(form)];
    if (at != 0) return pool.data() + (at - 1);
    if (aligned(bytes) > kRoomsUpTo || poolTop > kRoomsUpTo - aligned(bytes)) return nullptr;
    at = static_cast<std::uint32_t>(poolTop + 1);
    poolTop += aligned(bytes);
    fresh = true;
    return pool.data() + (at - 1);
}

void GlyphCacheEmpty() {
    // A new epoch frees every slot at once; the pool is taken again from its start.
    if (++epoch == 0) {
        for (Slot& slot : slots)
            slot.epoch = 0;
        epoch = 1;
    }
    poolTop = 0;
    entries = 0;
    lastGiven = nullptr;
}

int GlyphCacheCount() {
    return entries;
}

} // namespace vazi::emu::fontdetail
