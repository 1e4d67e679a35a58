// The font cache: with SYSFASTFONT set up to three fonts stay loaded and the fourth replaces
// the one loaded last; without it every load starts afresh. Files are closed when fonts go.
#include "FontTestSupport.h"

namespace {

using namespace emutest;
namespace emu = vazi::emu;

std::vector<std::string> cacheNames() {
    return {emu::FontCacheEntryName(0), emu::FontCacheEntryName(1), emu::FontCacheEntryName(2)};
}

int openHandles() {
    int n = 0;
    for (int i = 0; i < fs::kMaxHandles; ++i)
        n += fs::FsHandleInUse(i) ? 1 : 0;
    return n;
}

class FontCacheTest : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        store("MONO", outlineFontFile("MONO", readSourceFile("resources/fonts/DejaVuSansMono-Ascii.ttf")));
        // Each bitmap font draws its own width for 'x', so the current font can be told apart.
        for (int i = 2; i <= 4; ++i) {
            SoftFont font(40);
            font.Character('x', 0, 1, {std::string(static_cast<std::size_t>(i), '#')}, 4 * i);
            store("SOFT" + std::to_string(i), font.File("SOFT" + std::to_string(i), 12));
        }
    }
    static int advanceOfX() {
        emu::GlyphBitmap g;
        emu::FontReleaseGlyphs();
        EXPECT_EQ(emu::FontGetGlyph('x', g), 0);
        return g.advance;
    }
};

TEST_F(FontCacheTest, TheFourthFontReplacesTheThirdAndTheFirstIsStillCached) {
    emu::SystemVariableSetNumber("SYSFASTFONT", 1);
    ASSERT_EQ(emu::FontLoad("MONO", 12.0f, 12.0f), 0);
    ASSERT_EQ(emu::FontLoad("SOFT2", 12.0f, 12.0f), 0);
    ASSERT_EQ(emu::FontLoad("SOFT3", 12.0f, 12.0f), 0);
    EXPECT_EQ(cacheNames(), (std::vector<std::string>{"MONO", "SOFT2", "SOFT3"}));
    EXPECT_EQ(openHandles(), 3);
    ASSERT_EQ(emu::FontLoad("SOFT4", 12.0f, 12.0f), 0);
    EXPECT_EQ(cacheNames(), (std::vector<std::string>{"MONO", "SOFT2", "SOFT4"}));
    EXPECT_EQ(openHandles(), 3);
    EXPECT_EQ(advanceOfX(), 4);

    // The first again, at another size: taken from the cache with divisors for the new size.
    const int arenaTop = emu::FontCurrentInfo().fontArenaTop;
    ASSERT_EQ(emu::FontLoad("MONO", 24.0f, 24.0f), 0);
    EXPECT_EQ(cacheNames(), (std::vector<std::string>{"MONO", "SOFT2", "SOFT4"}));
    EXPECT_EQ(openHandles(), 3);
    EXPECT_EQ(emu::FontCurrentInfo().fontArenaTop, arenaTop);
    EXPECT_EQ(emu::FontCurrentInfo().kind, 1);
    EXPECT_EQ(emu::FontCurrentInfo().divisorY, 20); // 2048 x 72 / 300 / 24 = 20.48
    ASSERT_EQ(emu::FontLoad("SOFT2", 12.0f, 12.0f), 0);
    EXPECT_EQ(advanceOfX(), 2);

    // A bitmap entry serves only its own size; the refused load gave the last entry up.
    EXPECT_EQ(emu::FontLoad("SOFT2", 12.0f, 10.0f), emu::kFontBitmapSizeDiffers);
    EXPECT_EQ(cacheNames(), (std::vector<std::string>{"MONO", "SOFT2", ""}));
    EXPECT_EQ(openHandles(), 2);
}

TEST_F(FontCacheTest, WithoutFastFontsEveryLoadEmptiesTheCacheFirst) {
    for (const char* name : {"SOFT2", "MONO", "SOFT3", "MONO"}) {
        ASSERT_EQ(emu::FontLoad(name, 12.0f, 12.0f), 0) << name;
        EXPECT_EQ(cacheNames(), (std::vector<std::string>{name, "", ""}));
        EXPECT_EQ(openHandles(), 1);
    }
}

TEST_F(FontCacheTest, ResetsCloseTheFilesAndForgetTheCurrentFont) {
    emu::SystemVariableSetNumber("SYSFASTFONT", 1);
    ASSERT_EQ(emu::FontLoad("SOFT2", 12.0f, 12.0f), 0);
    ASSERT_EQ(emu::FontLoad("SOFT3", 12.0f, 12.0f), 0);
    // Keeping the cache drops only the font loaded last.
    emu::FontCacheReset(true);
    EXPECT_EQ(cacheNames(), (std::vector<std::string>{"SOFT2", "", ""}));
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(emu::FontCurrentInfo().kind, 0);
    emu::GlyphBitmap g;
    g.advance = 5;
    EXPECT_EQ(emu::FontGetGlyph('x', g), 0);
    EXPECT_EQ(g.advance, 0);

    emu::FontCacheResetCountClear();
    emu::FontCacheReset(false);
    EXPECT_EQ(emu::FontCacheResetCount(), 1);
    EXPECT_EQ(cacheNames(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(emu::FontCurrentInfo().fontArenaTop, 0);
}

TEST_F(FontCacheTest, FailedLoadsGiveTheirArenaSpaceBack) {
    emu::SystemVariableSetNumber("SYSFASTFONT", 1);
    store("BROKEN", outlineFontFile(
                        "BROKEN", readSourceFile("resources/fonts/DejaVuSansMono-Ascii.ttf").substr(0, 500)));
    ASSERT_EQ(emu::FontLoad("SOFT2", 12.0f, 12.0f), 0);
    const int top = emu::FontCurrentInfo().fontArenaTop;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(emu::FontLoad("BROKEN", 12.0f, 12.0f), emu::kFontMalformed);
    EXPECT_EQ(emu::FontCurrentInfo().fontArenaTop, top);
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(emu::FontLoad("MONO", 12.0f, 12.0f), 0);
}

} // namespace
