#include "vazi/emulator/fonts/FontCache.h"

namespace vazi::emu {

namespace {
int resets = 0;
} // namespace

// No font is ever loaded yet: emptying the cache only counts.
void FontCacheReset(bool) {
    ++resets;
}

void FontReleaseGlyphs() {}

int FontCacheResetCount() {
    return resets;
}

void FontCacheResetCountClear() {
    resets = 0;
}

} // namespace vazi::emu
