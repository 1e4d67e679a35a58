// Any bytes as a stored font file: loading answers one of its results, every character of a
// loaded font renders or is refused, nothing reads or writes outside the font engine's memory.
#include "support/FuzzSupport.h"
#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fonts/FontEngine.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

namespace emu = vazi::emu;
namespace fs = vazi::emu::fs;

namespace {

void renderAll() {
    for (int code = 0; code < 256; ++code) {
        emu::FontReleaseGlyphs();
        emu::GlyphBitmap g;
        const int result = emu::FontGetGlyph(code, g);
        FUZZ_CHECK(result == 0 || result == 2 || result == -1 || result == -4 || result == -9);
        if (result != 0) FUZZ_CHECK(g.bits == nullptr && g.width == 0);
        if (!g.bits) continue;
        FUZZ_CHECK(g.width > 0 && g.width % 16 == 0 && g.height > 0);
        unsigned sum = 0;
        for (int i = 0; i < g.width / 8 * g.height; ++i)
            sum += g.bits[i];
        (void)sum;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        emu::PrinterEmuStart();
        return true;
    }();
    (void)started;
    emu::FontCacheReset(false);
    int err = 0;
    fs::FsDelete("FUZZFONT", fs::kTypeFont, err);
    const int h = fs::FsOpen("FUZZFONT", 1, fs::kTypeFont, err);
    FUZZ_CHECK(h >= 0);
    fs::FsWrite(h, data, static_cast<std::int64_t>(size), err);
    const bool written = err == 0;
    fs::FsClose(h, err);
    if (!written || err != 0) return 0;
    emu::FontSetResolution(300.0f);
    emu::SystemVariableSetNumber("SYSFASTFONT", 0);
    // Every character once, then the same font again through the cache at another size.
    const int result = emu::FontLoad("FUZZFONT", 12.0f, 12.0f);
    FUZZ_CHECK(result == 0 || result == -2 || result == -4 || result == -9);
    if (result == 0) renderAll();
    emu::SystemVariableSetNumber("SYSFASTFONT", 1);
    const int again = emu::FontLoad("FUZZFONT", 12.0f, 12.0f);
    FUZZ_CHECK(again == result);
    if (again == 0 && emu::FontLoad("FUZZFONT", 30.0f, 30.0f) == 0) renderAll();
    emu::SystemVariableSetNumber("SYSFASTFONT", 0);
    emu::FontReleaseGlyphs();
    emu::FontCacheReset(false);
    return 0;
}
