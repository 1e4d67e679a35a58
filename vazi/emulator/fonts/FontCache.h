// The font cache of the emulated printer as the interpreter and the preview's stop use it.
#pragma once

#include <string>

namespace vazi::emu {

// Empties the cache of loaded fonts (keepCache false) whenever fonts or memory change.
void FontCacheReset(bool keepCache);
// Gives back the memory of rendered glyphs.
void FontReleaseGlyphs();
// How many times the cache was emptied since the start (lets the interpreter's rules be seen).
int FontCacheResetCount();
void FontCacheResetCountClear();
// The font file name held by cache entry index (0 to 2); empty when the entry is free.
std::string FontCacheEntryName(int index);

} // namespace vazi::emu
