// Text fields drawn with a hand-made bitmap soft font downloaded into the emulated printer:
// every dot of each character where the turn puts it, the pen and the segment boxes, the
// width percentage and double-height codes, the errors of fonts and glyphs, and variables.
#include "EmulatorRunning.h"
#include "SoftFont.h"

#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;
using namespace std::string_literals;

using Dot = std::pair<int, int>;

// 'A': 5 x 7 on the baseline; 'g': 4 x 6 reaching 3 below it; 'T': 18 x 20, two bands of
// rows and two words a row; the space has no bitmap and advances by the pitch.
const std::vector<softfont::Character>& characters() {
    static const std::vector<softfont::Character> set = {
        {'A', 1, 7, 8 * 4, {"####.", "#...#", "#...#", "#####", "#...#", "#...#", "#..##"}},
        {'g', 0, 3, 6 * 4, {".###", "#..#", "#..#", ".###", "...#", "###."}},
        {'T', 2, 20, 21 * 4, {"##################", "##################", "#......##.......#.",
                              ".......##.........", ".......##.........", ".......##.........",
                              ".......##.........", ".......##.........", ".......##.........",
                              ".......##.........", ".......##.........", ".......##.........",
                              ".......##.........", ".......##.........", ".......##.........",
                              ".......##.........", ".......##........#", ".......##.......##",
                              "......####.....###", ".....######...####"}},
    };
    return set;
}
constexpr int kPitch = 10;

int advanceOf(char c) {
    for (const auto& ch : characters())
        if (ch.code == c) return ch.deltaX / 4;
    return kPitch;
}

// The dots a text should set: each character's bitmap with the pen at (x, y), turned by
// quarter turns clockwise about the pen, the pen moving along the writing direction.
std::set<Dot> expectedDots(const std::string& text, int x, int y, int rotation) {
    std::set<Dot> dots;
    int pen = 0;
    for (const char c : text) {
        for (const auto& ch : characters()) {
            if (ch.code != c) continue;
            const int h = static_cast<int>(ch.rows.size());
            for (int r = 0; r < h; ++r)
                for (int col = 0; col < static_cast<int>(ch.rows[static_cast<std::size_t>(r)].size());
                     ++col) {
                    if (ch.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] != '#') continue;
                    // Upright: the dot's cell relative to the pen; a quarter turn clockwise
                    // takes the cell at (u, v) to (-v - 1, u).
                    int u = pen + ch.left + col, v = -ch.top + r;
                    for (int t = 0; t < rotation; ++t)
                        std::tie(u, v) = std::make_pair(-v - 1, u);
                    dots.insert({x + u, y + v});
                }
        }
        pen += advanceOf(c);
    }
    return dots;
}

std::set<Dot> canvasDots() {
    std::set<Dot> dots;
    for (int y = 0; y < emu::kCanvasHeight; ++y)
        for (int w = 0; w < emu::kCanvasWordsPerRow; ++w)
            if (emu::TheCanvas.Word(y, w))
                for (int b = 0; b < 16; ++b)
                    if (emu::TheCanvas.Dot(w * 16 + b, y)) dots.insert({w * 16 + b, y});
    return dots;
}

std::string number(int value, int width) {
    std::string s = std::to_string(value);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))), '0') + s;
}

class TextDrawing : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        send(softfont::download("SOFT", 12, softfont::make(kPitch * 4, characters())));
        send(softfont::download("SOFT6", 6, softfont::make(kPitch * 4, characters())));
        emu::PrinterErrorNumber = 0;
    }
    // A T record: font, x, y, size, rotation, options, width percent (100: none), text.
    static std::string textRecord(const std::string& font, int x, int y, int size, int rotation,
                                  const std::string& text, int percent = 100) {
        std::string name = font;
        name.resize(10, ' ');
        std::string width;
        if (percent != 100) width = "\x01" + number(percent, 3) + "\x01";
        return command("T" + name + number(x, 4) + number(y, 4) + number(size, 2) + std::to_string(rotation) +
                       "00" + width + text);
    }
    // Stores and draws a format of the given records on an empty canvas.
    static void render(const std::string& records, int keepVariables = 1) {
        emu::TheCanvas.Clear();
        send(command("FDRAW") + records + command("K"));
        ASSERT_EQ(emu::RenderFormatFile(emu::PadName("DRAW"), keepVariables, 0), 0);
    }
};

TEST_F(TextDrawing, EveryTurnPutsEachDotOfTheCharactersWhereThePenLeadsIt) {
    for (int rotation = 0; rotation < 4; ++rotation) {
        emu::PrinterErrorNumber = 0;
        render(textRecord("SOFT", 600, 900, 12, rotation, "AgT A"));
        EXPECT_EQ(emu::PrinterErrorNumber, 0) << rotation;
        EXPECT_EQ(canvasDots(), expectedDots("AgT A", 600, 900, rotation)) << "rotation " << rotation;
    }
}

TEST_F(TextDrawing, ATurnedLabelTurnsItsTextsWithIt) {
    emu::SystemVariableSetNumber("SYSDEFROT", 2);
    for (int rotation = 0; rotation < 4; ++rotation) {
        emu::PrinterErrorNumber = 0;
        render(textRecord("SOFT", 600, 900, 12, rotation, "AgT A"));
        EXPECT_EQ(emu::PrinterErrorNumber, 0) << rotation;
        std::set<Dot> turned;
        for (const auto& [x, y] : expectedDots("AgT A", 600, 900, rotation))
            turned.insert({emu::kCanvasWidth - 1 - x, emu::kCanvasHeight - 1 - y});
        EXPECT_EQ(canvasDots(), turned) << "rotation " << rotation;
    }
}

TEST_F(TextDrawing, SegmentsKeepTheirStartAndTheBoxTheyCovered) {
    ASSERT_NO_FATAL_FAILURE(render(textRecord("SOFT", 400, 600, 12, 0, "Ag\0EMPTY\0A"s)));
    // The variable is unknown: the field ends before anything is drawn.
    EXPECT_EQ(emu::PrinterErrorNumber, 1071);
    EXPECT_TRUE(canvasDots().empty());

    send(command("EEMPTY 0"));
    const struct {
        int rotation;
        emu::SegmentBox first;
        emu::SegmentBox last;
        int lastStartX, lastStartY;
    } cases[] = {
        // A at (400, 600), g at 408; the empty variable leaves the pen at 414 for the last A.
        {0, {401, 593, 414, 603}, {415, 593, 422, 600}, 414, 600},
        {1, {397, 601, 407, 614}, {400, 615, 407, 622}, 400, 614},
        {2, {386, 597, 399, 607}, {378, 600, 385, 607}, 386, 600},
        {3, {393, 586, 403, 599}, {393, 578, 400, 585}, 400, 586},
    };
    for (const auto& c : cases) {
        emu::PrinterErrorNumber = 0;
        ASSERT_NO_FATAL_FAILURE(
            render(command("EEMPTY 0") + textRecord("SOFT", 400, 600, 12, c.rotation, "Ag\0EMPTY\0A"s)));
        EXPECT_EQ(emu::PrinterErrorNumber, 0);
        const emu::TextFieldRecord& f = emu::TextFieldAt(0);
        ASSERT_NE(f.first, nullptr);
        const emu::TextSegment& first = *f.first;
        const emu::TextSegment& empty = *first.next;
        const emu::TextSegment& last = *f.last;
        ASSERT_EQ(empty.next, &last);
        EXPECT_EQ(std::make_pair(first.startX, first.startY), std::make_pair(400, 600));
        EXPECT_EQ(std::make_pair(empty.startX, empty.startY), std::make_pair(last.startX, last.startY));
        EXPECT_EQ(std::make_pair(last.startX, last.startY), std::make_pair(c.lastStartX, c.lastStartY))
            << c.rotation;
        for (const emu::SegmentBox* b : {&first.box[0], &first.box[1]})
            EXPECT_EQ(std::vector<int>({b->x0, b->y0, b->x1, b->y1}),
                      std::vector<int>({c.first.x0, c.first.y0, c.first.x1, c.first.y1}))
                << c.rotation;
        EXPECT_EQ(std::vector<int>({last.box[1].x0, last.box[1].y0, last.box[1].x1, last.box[1].y1}),
                  std::vector<int>({c.last.x0, c.last.y0, c.last.x1, c.last.y1}))
            << c.rotation;
        EXPECT_EQ(first.drawState, 3);
        EXPECT_EQ(last.drawState, 3);
        EXPECT_EQ(canvasDots(), expectedDots("AgA", 400, 600, c.rotation));
    }
}

// The printer's update between prints: a changed variable is drawn again in its place and the
// segments after it move with it; nothing before it is touched.
TEST_F(TextDrawing, AChangedVariableIsRedrawnWithTheSegmentsAfterIt) {
    ASSERT_NO_FATAL_FAILURE(render(command("EV 0g") + textRecord("SOFT", 400, 600, 12, 0, "A\0V\0A"s)));
    ASSERT_EQ(canvasDots(), expectedDots("AgA", 400, 600, 0));
    emu::TextSegmentsRefresh(false);
    emu::TextFieldDraw(0);
    EXPECT_EQ(canvasDots(), expectedDots("AgA", 400, 600, 0));

    emu::VarRecord* v = emu::VariableFind("V", 0);
    ASSERT_NE(v, nullptr);
    v->text = "TT";
    v->flags |= 1;
    emu::TextSegmentsRefresh(false);
    const emu::TextSegment& segment = *emu::TextFieldAt(0).first->next;
    EXPECT_STREQ(segment.text, "TT");
    EXPECT_EQ(segment.changed, 1);
    emu::TextFieldDraw(0);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(canvasDots(), expectedDots("ATTA", 400, 600, 0));
    EXPECT_EQ(segment.changed, 0);
    EXPECT_EQ(emu::TextFieldAt(0).last->startX, 408 + 2 * 21);
    EXPECT_EQ(emu::TextFieldAt(0).last->box[0].x1, 408 + 2 * 21 + 8);
    // Box copy 1 still holds what the first drawing covered.
    EXPECT_EQ(emu::TextFieldAt(0).last->box[1].x1, 422);
}

// One whole field update at a later second: the time is drawn again as a fresh print of the
// format at that second would show it.
TEST_F(TextDrawing, TheFieldUpdateDrawsTheNewTimeWhereTheOldOneWas) {
    send(softfont::download("DIGITS", 12, softfont::boxes(7, 11, 9, "0123456789:")));
    const std::string records = command("ETIME 31") + textRecord("DIGITS", 200, 300, 12, 0, "\0TIME\0:"s);
    ASSERT_NO_FATAL_FAILURE(render(records, 0));
    const std::set<Dot> before = canvasDots();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(emu::ClockFromDateTime(emu::PrinterClock, 2000, 1, 18, 18, 32, 47));
    emu::FieldsRefresh();
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_STREQ(emu::TextFieldAt(0).first->next->text, "18:32:47");
    const std::set<Dot> updated = canvasDots();
    EXPECT_NE(updated, before);
    ASSERT_NO_FATAL_FAILURE(render(records, 0));
    EXPECT_STREQ(emu::TextFieldAt(0).first->next->text, "18:32:47");
    EXPECT_EQ(canvasDots(), updated);
}

TEST_F(TextDrawing, DoubleHeightCodesHalveTheVerticalSizeAndThePlace) {
    // Width 50 % changes only the horizontal size: the 12-point bitmap font still matches.
    ASSERT_NO_FATAL_FAILURE(render(textRecord("SOFT", 300, 101, 12, 0, "A", 50)));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(canvasDots(), expectedDots("A", 300, 101, 0));

    emu::SystemVariableSetNumber("SYSCODOUBLE", 1);
    // Upright, the vertical size is halved: the 12-point font no longer matches, the 6-point
    // font does, and the field at y 101 is drawn from y 50.
    ASSERT_NO_FATAL_FAILURE(render(textRecord("SOFT", 300, 101, 12, 0, "A")));
    EXPECT_EQ(emu::PrinterErrorNumber, 1076);
    EXPECT_TRUE(canvasDots().empty());
    emu::PrinterErrorNumber = 0;
    ASSERT_NO_FATAL_FAILURE(render(textRecord("SOFT6", 300, 101, 12, 0, "A")));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(canvasDots(), expectedDots("A", 300, 50, 0));
    // Turned a quarter, the horizontal size is halved instead.
    ASSERT_NO_FATAL_FAILURE(render(textRecord("SOFT", 300, 101, 12, 1, "A")));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(canvasDots(), expectedDots("A", 300, 50, 1));
}

TEST_F(TextDrawing, FontsThatCannotBeLoadedRaiseTheirErrors) {
    std::string damaged = softfont::make(kPitch * 4, characters());
    damaged[7] = 0x41; // the font descriptor's size no longer 64
    send(softfont::download("DAMAGED", 12, damaged));
    const struct {
        const char* font;
        int size;
        std::int32_t error;
    } cases[] = {
        {"MISSING", 12, 1075},
        {"SOFT", 10, 1076},
        {"DAMAGED", 12, 1077},
    };
    for (const auto& c : cases) {
        emu::PrinterErrorNumber = 0;
        ASSERT_NO_FATAL_FAILURE(render(textRecord(c.font, 300, 300, c.size, 0, "A")));
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << c.font;
        EXPECT_TRUE(canvasDots().empty());
        EXPECT_EQ(emu::TextSegmentPoolCount(), 1);
    }
}

TEST_F(TextDrawing, AGlyphThatCannotBeRenderedEndsTheFieldAndKeepsWhatWasDrawn) {
    std::vector<softfont::Character> set = characters();
    std::string font = softfont::make(kPitch * 4, set);
    // The descriptor of 'g' (the second character) claims another format.
    const std::size_t g = font.find("\x1b*c103E");
    ASSERT_NE(g, std::string::npos);
    font[font.find('W', g + 7) + 1] = 0x05;
    send(softfont::download("BADG", 12, font));
    ASSERT_NO_FATAL_FAILURE(render(textRecord("BADG", 200, 200, 12, 0, "AAgA")));
    EXPECT_EQ(emu::PrinterErrorNumber, 4102);
    EXPECT_EQ(canvasDots(), expectedDots("AA", 200, 200, 0));
}

// The field of the preview's date code: its segments and the pen's run over them.
TEST_F(TextDrawing, TimeAndCounterSegmentsShowTheirTextsAndAddUpTheAdvances) {
    std::vector<softfont::Character> set;
    const std::string shown = "Time 18:32:15 n.0001";
    for (const char c : std::string("Tim18:325n.0e")) {
        softfont::Character ch;
        ch.code = static_cast<unsigned char>(c);
        ch.top = 9;
        ch.deltaX = (5 + c % 7) * 4;
        ch.rows.assign(9, std::string(static_cast<std::size_t>(3 + c % 5), '#'));
        set.push_back(ch);
    }
    send(softfont::download("CODE", 12, softfont::make(7 * 4, set)));
    ASSERT_NO_FATAL_FAILURE(render(command("ETIME 31") + command("ECNT 40001,1,1,0,9999") +
                                   textRecord("CODE", 100, 500, 12, 0, "Time \0TIME\0 n.\0CNT"s)));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    const emu::TextFieldRecord& f = emu::TextFieldAt(0);
    std::vector<std::string> texts;
    std::string whole;
    for (const emu::TextSegment* s = f.first; s; s = s->next) {
        texts.push_back(s->text);
        whole += s->text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Time ", "18:32:15", " n.", "0001"}));
    EXPECT_EQ(whole, shown);
    int width = 0;
    for (const char c : shown)
        width += c == ' ' ? 7 : 5 + c % 7;
    // Upright, a segment's box ends where the pen stopped after its last character.
    EXPECT_EQ(f.last->box[0].x1 - f.first->startX, width);
    EXPECT_EQ(f.first->startX, 100);
}

} // namespace
