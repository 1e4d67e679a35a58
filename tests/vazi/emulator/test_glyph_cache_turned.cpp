// Text drawn from the turned glyphs kept with the glyph cache's glyphs has the dots of text
// turned at every drawing: at every turn, with the whole print turned, astride the Canvas
// edges, and whether the cache keeps a glyph with its turned forms, keeps the glyph alone
// (the room for turned forms used up) or keeps nothing (its memory full).
#include "FontTestSupport.h"

#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"

#include <string>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

std::string number(int value, int digits) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(digits) - std::min<std::size_t>(text.size(), digits), '0') +
           text;
}

std::string textRecord(int x, int y, int points, int rotation, const std::string& text) {
    return command("TSANS      " + number(x, 4) + number(y, 4) + number(points, 2) +
                   std::to_string(rotation) + "00" + text);
}

// Each turn once inside the page and once astride an edge, every field twice: the second
// drawing takes what the first kept.
std::string testFields() {
    const std::string text = "AbgW@%";
    std::string records;
    const int inside[4][2] = {{300, 400}, {900, 300}, {1000, 1500}, {300, 1700}};
    const int astride[4][2] = {{1150, 900}, {640, 1850}, {120, 1100}, {800, 150}};
    for (int rotation = 0; rotation < 4; ++rotation)
        for (const auto* at : {inside[rotation], astride[rotation]})
            for (int twice = 0; twice < 2; ++twice)
                records += textRecord(at[0], at[1], 48, rotation, text);
    return records;
}

// Glyphs kept before the test fields, drawn where no dot reaches the page: the first `count`
// of the letters and digits at 70, 80 and 90 points, each far larger than a 48-point glyph.
std::string fillerFields(int count) {
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string records;
    for (const int points : {70, 80, 90}) {
        const int n = std::min<int>(count, static_cast<int>(all.size()));
        if (n > 0) records += textRecord(100, 9000, points, 0, all.substr(0, static_cast<std::size_t>(n)));
        count -= n;
    }
    return records;
}

class KeptTurnedGlyphs : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        store("SANS", outlineFontFile("SANS", readSourceFile("resources/fonts/DejaVuSans-Preview.ttf")));
    }
    // The page of a format; storing it again empties the glyph cache, so every page starts
    // with nothing kept.
    static std::vector<std::uint16_t> page(const std::string& records) {
        emu::TheCanvas.Clear();
        send(command("FKEPT") + records + command("K"));
        EXPECT_EQ(emu::RenderFormatFile(emu::PadName("KEPT"), 0, 0), 0);
        EXPECT_EQ(emu::PrinterErrorNumber, 0);
        return {emu::TheCanvas.words.begin(), emu::TheCanvas.words.end()};
    }
};

TEST_F(KeptTurnedGlyphs, EveryFillingOfTheCacheGivesTheDotsOfTheTextAlone) {
    for (const int turnedPrint : {0, 2}) {
        SCOPED_TRACE(turnedPrint ? "whole print turned" : "upright print");
        emu::SystemVariableSetNumber("SYSDEFROT", turnedPrint);
        const std::vector<std::uint16_t> alone = page(testFields());
        ASSERT_NE(alone, std::vector<std::uint16_t>(alone.size()));
        // As the filler grows the test glyphs are kept with their turned forms, then without
        // them, then not at all.
        int keptWithFillerAlone = 0;
        for (int filler = 4; filler <= 184; filler += 4) {
            SCOPED_TRACE(testing::Message() << filler << " glyphs kept before");
            EXPECT_EQ(page(fillerFields(filler) + testFields()), alone);
            if (filler == 184) {
                const int keptWithText = emu::FontCurrentInfo().glyphsKept;
                page(fillerFields(filler));
                keptWithFillerAlone = emu::FontCurrentInfo().glyphsKept;
                EXPECT_EQ(keptWithText, keptWithFillerAlone) << "the cache is full before the text";
            }
        }
        EXPECT_GT(keptWithFillerAlone, 0);
    }
}

} // namespace
