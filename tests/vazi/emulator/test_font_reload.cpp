// A font loaded again takes the tables its last load left in the font arena only when they are
// what reading the file would give: whatever happened between the two loads, the font and its
// glyphs are those of a load from an emptied cache.
#include "FontTestSupport.h"

#include "vazi/emulator/fonts/FontArena.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

const std::string& sansBytes() {
    static const std::string bytes = readSourceFile("resources/fonts/DejaVuSans-Preview.ttf");
    return bytes;
}

// The same font file, as long, with half the units an em in its "head" table: every glyph
// comes out twice as large.
std::string withHalfTheUnits(std::string font) {
    const auto be = [&font](std::size_t at, int n) {
        unsigned v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | static_cast<unsigned char>(font[at + static_cast<std::size_t>(i)]);
        return v;
    };
    for (unsigned i = 0; i < be(4, 2); ++i) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
        if (font.compare(record, 4, "head") != 0) continue;
        const std::size_t units = be(record + 8, 4) + 18;
        const unsigned half = be(units, 2) / 2;
        font[units] = static_cast<char>(half >> 8);
        font[units + 1] = static_cast<char>(half & 0xFF);
    }
    return font;
}

struct Loaded {
    int result = 0;
    int kind = 0, unitsPerEm = 0, numGlyphs = 0, divisorX = 0, divisorY = 0, fontArenaTop = 0;
    std::vector<std::vector<std::string>> glyphs;
    bool operator==(const Loaded&) const = default;
};

class FontReload : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        store("SANS", outlineFontFile("SANS", sansBytes()));
        store("MONO", outlineFontFile("MONO", readSourceFile("resources/fonts/DejaVuSansMono-Ascii.ttf")));
    }
    // The font current after a load, and a few of its glyphs.
    static Loaded load(const char* name) {
        Loaded l;
        l.result = emu::FontLoad(name, 24.0f, 24.0f);
        const emu::FontInfo info = emu::FontCurrentInfo();
        l.kind = info.kind;
        l.unitsPerEm = info.unitsPerEm;
        l.numGlyphs = info.numGlyphs;
        l.divisorX = info.divisorX;
        l.divisorY = info.divisorY;
        l.fontArenaTop = info.fontArenaTop;
        for (const int code : {int{'A'}, int{'g'}, int{'7'}, 0xE9}) {
            emu::FontReleaseGlyphs();
            emu::GlyphBitmap g;
            EXPECT_EQ(emu::FontGetGlyph(code, g), 0);
            l.glyphs.push_back(glyphRows(g));
        }
        return l;
    }
    // What a load of name from an emptied cache gives now.
    static Loaded fresh(const char* name) {
        emu::FontCacheReset(false);
        return load(name);
    }
};

TEST_F(FontReload, ASecondLoadGivesWhatALoadFromAnEmptiedCacheGives) {
    struct Between {
        const char* what;
        std::function<void()> step;
    };
    const auto replaceSans = [] {
        // A font that is not there empties the cache (closing the file) and takes no arena.
        EXPECT_EQ(emu::FontLoad("NONE", 24.0f, 24.0f), emu::kFontNotFound);
        int err = 0;
        vazi::emu::fs::FsDelete("SANS", 3, err);
        ASSERT_EQ(writeWhole("SANS", 3, outlineFontFile("SANS", withHalfTheUnits(sansBytes()))), 0);
    };
    const Between cases[] = {
        {"nothing", [] {}},
        {"another font loaded", [] { emu::FontLoad("MONO", 24.0f, 24.0f); }},
        {"the cache emptied", [] { emu::FontCacheReset(false); }},
        {"the file replaced by one as long, the arena untouched", replaceSans},
        {"another font loaded beside it with fast fonts",
         [] {
             emu::SystemVariableSetNumber("SYSFASTFONT", 1);
             emu::FontLoad("MONO", 24.0f, 24.0f);
             emu::SystemVariableSetNumber("SYSFASTFONT", 0);
         }},
    };
    for (const Between& c : cases) {
        SCOPED_TRACE(c.what);
        emu::FontCacheReset(false);
        ASSERT_EQ(load("SANS").result, 0);
        c.step();
        const Loaded again = load("SANS");
        EXPECT_EQ(again, fresh("SANS"));
    }
}

} // namespace
