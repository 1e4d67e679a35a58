// The glyphs a preview has drawn, kept so that a character drawn again is not outlined and
// scan-converted again. Only the font engine uses it.
#pragma once

#include "vazi/emulator/fonts/FontEngine.h"

#include <array>
#include <cstdint>

namespace vazi::emu::fontdetail {

// Everything that decides a glyph's dots: the font file, its kind, the divisors its size and the
// resolution give on both axes (a turned double-height field halves the other axis), the code
// page that maps the character, and the character.
struct GlyphKey {
    std::array<char, 16> font{};
    std::int32_t kind = 0;
    std::int32_t divisorX = 0;
    std::int32_t divisorY = 0;
    std::int32_t codePage = 0;
    std::int32_t code = 0;

    bool operator==(const GlyphKey&) const = default;
};

// The glyph kept under key, its bits in the cache's own memory; arenaBytes: the glyph arena
// its drawing took (bitmap and scratch), which a reuse takes again so the arena's limit holds
// as before. False when it is not kept.
bool GlyphCacheFind(const GlyphKey& key, GlyphBitmap& glyph, std::uint32_t& arenaBytes);
// Keeps a glyph just drawn; nothing is kept once the cache's fixed memory is full.
void GlyphCacheStore(const GlyphKey& key, const GlyphBitmap& glyph, std::uint32_t arenaBytes);
// Room kept with the glyph that the last find or store gave (FontKeptGlyphRoom); none after
// GlyphCacheGaveNone.
std::uint8_t* GlyphCacheRoom(int form, std::size_t bytes, bool& fresh);
void GlyphCacheGaveNone();
void GlyphCacheEmpty();
int GlyphCacheCount();

} // namespace vazi::emu::fontdetail
