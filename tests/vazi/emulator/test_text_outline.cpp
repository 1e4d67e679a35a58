// Text fields drawn with the preview's outline font, measured against FreeType: the pen runs
// on by each character's advance in font units divided by the divisor, the width percentage
// scales only across the writing direction, and double-height codes halve only along it.
#include "EmulatorRunning.h"

#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/FormatFeeder.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;
using namespace std::string_literals;

std::string number(int value, int width) {
    std::string s = std::to_string(value);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))), '0') + s;
}

class OutlineText : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        // The preview's own font, downloaded as the preview does it.
        ASSERT_EQ(emu::DownloadBuiltInFont(), 1);
        std::ifstream in(std::string(TEST_SOURCE_ROOT) + "/resources/fonts/DejaVuSans-Preview.ttf",
                         std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        font_ = bytes.str();
        ASSERT_FALSE(font_.empty());
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        ASSERT_EQ(FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(font_.data()),
                                     static_cast<FT_Long>(font_.size()), 0, &face_),
                  0);
        emu::PrinterErrorNumber = 0;
    }
    void TearDown() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
        RunningPrinter::TearDown();
    }
    // Font units a dot at this size in points.
    int divisor(double points) const {
        const double resolution = emu::SystemVariableReal("PRESOL");
        return static_cast<int>(face_->units_per_EM * 72.0f / static_cast<float>(resolution) /
                                static_cast<float>(points));
    }
    // FreeType's advance of each character in font units, divided and truncated one by one.
    int width(const std::string& text, double points) const {
        int sum = 0;
        for (const char c : text) {
            const FT_UInt glyph = FT_Get_Char_Index(face_, static_cast<unsigned char>(c));
            EXPECT_EQ(FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE), 0);
            sum += static_cast<int>(face_->glyph->metrics.horiAdvance) / divisor(points);
        }
        return sum;
    }
    static std::string textRecord(int x, int y, int size, int rotation, const std::string& text,
                                  int percent = 100) {
        std::string width;
        if (percent != 100) width = "\x01" + number(percent, 3) + "\x01";
        return command("TARIAL     " + number(x, 4) + number(y, 4) + number(size, 2) +
                       std::to_string(rotation) + "00" + width + text);
    }
    static const emu::TextFieldRecord& render(const std::string& records) {
        send(command("FOUTLINE") + records + command("K"));
        EXPECT_EQ(emu::RenderFormatFile(emu::PadName("OUTLINE"), 1, 0), 0);
        return emu::TextFieldAt(0);
    }
    // The box that all segments of the field cover.
    static emu::SegmentBox fieldBox(const emu::TextFieldRecord& f) {
        emu::SegmentBox box = f.first->box[0];
        for (const emu::TextSegment* s = f.first->next; s; s = s->next) {
            if (!s->text[0]) continue;
            box = {std::min(box.x0, s->box[0].x0), std::min(box.y0, s->box[0].y0),
                   std::max(box.x1, s->box[0].x1), std::max(box.y1, s->box[0].y1)};
        }
        return box;
    }

    std::string font_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The date code of the preview's clock: its segment texts and its drawn width.
TEST_F(OutlineText, TimeAndCounterFieldShowsItsTextsAndAddsUpTheAdvances) {
    const emu::TextFieldRecord& f = render(command("ETIME 31") + command("ECNT 40001,1,1,0,9999") +
                                           textRecord(100, 400, 12, 0, "Time \0TIME\0 n.\0CNT"s));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    std::vector<std::string> texts;
    std::string whole;
    for (const emu::TextSegment* s = f.first; s; s = s->next) {
        texts.push_back(s->text);
        whole += s->text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Time ", "18:32:15", " n.", "0001"}));
    EXPECT_EQ(whole, "Time 18:32:15 n.0001");
    ASSERT_EQ(divisor(12), static_cast<int>(face_->units_per_EM * 72.0f / 300.0f / 12.0f));
    EXPECT_EQ(f.first->startX, 100);
    EXPECT_EQ(f.last->box[0].x1 - f.first->startX, width(whole, 12));
    // Each segment starts where the one before stopped.
    int x = 100;
    for (const emu::TextSegment* s = f.first; s; s = s->next) {
        EXPECT_EQ(s->startX, x) << s->text;
        x += width(s->text, 12);
    }
}

TEST_F(OutlineText, WidthPercentScalesOnlyAcrossTheWritingDirection) {
    const std::string text = "Best before 18.01.2000";
    const emu::SegmentBox full = fieldBox(render(textRecord(100, 400, 24, 0, text)));
    const emu::SegmentBox half = fieldBox(render(textRecord(100, 400, 24, 0, text, 50)));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(full.x1 - 100, width(text, 24));
    EXPECT_EQ(half.x1 - 100, width(text, 12));
    EXPECT_LT(half.x1 - half.x0, (full.x1 - full.x0) * 6 / 10);
    EXPECT_EQ(half.y0, full.y0);
    EXPECT_EQ(half.y1, full.y1);
    // Turned a quarter, the width percentage still narrows the characters, now along y.
    const emu::SegmentBox turned = fieldBox(render(textRecord(400, 100, 24, 1, text, 50)));
    EXPECT_EQ(turned.y1 - 100, width(text, 12));
    EXPECT_EQ(turned.x1 - turned.x0, full.y1 - full.y0);
}

TEST_F(OutlineText, DoubleHeightCodesDrawAtHalfTheHeightFromHalfTheRow) {
    const std::string text = "Lot 4711";
    const emu::SegmentBox halfSize = fieldBox(render(textRecord(100, 50, 12, 0, text, 200)));
    const emu::SegmentBox fullSize = fieldBox(render(textRecord(100, 101, 24, 0, text)));
    emu::SystemVariableSetNumber("SYSCODOUBLE", 1);
    const emu::TextFieldRecord& f = render(textRecord(100, 101, 24, 0, text));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(f.first->startY, 50);
    const emu::SegmentBox doubled = fieldBox(f);
    // Across: as at 24 points; along the feed: as at 12 points from row 50.
    EXPECT_EQ(doubled.x0, fullSize.x0);
    EXPECT_EQ(doubled.x1, fullSize.x1);
    EXPECT_EQ(doubled.y0, halfSize.y0);
    EXPECT_EQ(doubled.y1, halfSize.y1);
}

} // namespace
