// Text fields drawn with the preview's own TrueType font: the pen runs by FreeType's advances
// scaled down by the divisor, one character at a time, and sizes of 0 are refused before
// anything is scaled.
#include "FontTestSupport.h"

#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/EmulatorClock.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;
using namespace std::string_literals;

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

std::string digits(int value, int width) {
    std::string s = std::to_string(value);
    return std::string(static_cast<std::size_t>(width > static_cast<int>(s.size()) ? width - s.size() : 0),
                       '0') +
           s;
}

class TrueTypeText : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        bytes_ = readSourceFile("resources/fonts/DejaVuSans-Preview.ttf");
        ASSERT_FALSE(bytes_.empty());
        store("ARIAL", outlineFontFile("ARIAL", bytes_));
        FT_Library library = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        library_.reset(library);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                     static_cast<FT_Long>(bytes_.size()), 0, &face),
                  0);
        face_.reset(face);
        emu::PrinterErrorNumber = 0;
    }
    void TearDown() override {
        face_.reset();
        library_.reset();
        FontTest::TearDown();
    }
    // FreeType's advance of a character in font units.
    long advanceUnits(char c) {
        const FT_UInt glyph = FT_Get_Char_Index(face_.get(), static_cast<unsigned char>(c));
        if (FT_Load_Glyph(face_.get(), glyph, FT_LOAD_NO_SCALE) != 0) return -1;
        return face_->glyph->metrics.horiAdvance;
    }
    // A T record in the preview font: x, y, size, rotation 0, the width code and the text.
    static std::string textRecord(int x, int y, const std::string& size, const std::string& width,
                                  const std::string& text) {
        return command("TARIAL     " + digits(x, 4) + digits(y, 4) + size + "000" + width + text);
    }
    static void render(const std::string& records) {
        emu::TheCanvas.Clear();
        send(command("FDRAW") + records + command("K"));
        ASSERT_EQ(emu::RenderFormatFile(emu::PadName("DRAW"), 1, 0), 0);
    }

    std::string bytes_;
    std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter> library_;
    std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter> face_;
};

// The preview's date-code field: its segment texts, and a run of the pen equal to the sum of
// FreeType's advances each divided by the divisor and truncated.
TEST_F(TrueTypeText, TheTimeAndCounterFieldRunsByFreeTypesAdvancesTruncatedPerCharacter) {
    const std::string shown = "Time 18:32:15 n.0001";
    for (const char* size : {"08", "12", "24", "48"}) {
        emu::TextFieldPoolsReset();
        emu::PrinterErrorNumber = 0;
        ASSERT_NO_FATAL_FAILURE(render(command("ETIME 31") + command("ECNT 40001,1,1,0,9999") +
                                       textRecord(100, 900, size, "", "Time \0TIME\0 n.\0CNT"s)));
        ASSERT_EQ(emu::PrinterErrorNumber, 0) << size;
        ASSERT_EQ(emu::TextFieldPoolCount(), 1) << size;
        const emu::TextFieldRecord& f = emu::TextFieldAt(0);
        std::vector<std::string> texts;
        for (const emu::TextSegment* s = f.first; s; s = s->next)
            texts.push_back(s->text);
        EXPECT_EQ(texts, (std::vector<std::string>{"Time ", "18:32:15", " n.", "0001"})) << size;

        const int divisor = emu::FontCurrentInfo().divisorX;
        ASSERT_GE(divisor, 1);
        long width = 0;
        for (const char c : shown) {
            const long units = advanceUnits(c);
            ASSERT_GT(units, 0) << c;
            width += units / divisor;
        }
        EXPECT_EQ(f.last->box[0].x1 - f.first->startX, width) << size << " points, divisor " << divisor;
        EXPECT_EQ(f.first->startX, 100);
    }
}

// A size of 0 on either axis cannot be scaled: the font answers -2 and the field raises 1076,
// with nothing drawn.
TEST_F(TrueTypeText, ASizeOfZeroIsRefusedWithMinus2AndError1076) {
    const std::pair<float, float> loads[] = {{0.0f, 12.0f}, {12.0f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& [x, y] : loads)
        EXPECT_EQ(emu::FontLoad("ARIAL", x, y), emu::kFontBitmapSizeDiffers) << x << " x " << y;
    ASSERT_EQ(emu::FontLoad("ARIAL", 12.0f, 12.0f), 0);

    const struct {
        const char* size;
        std::string width;
        std::int32_t error;
    } cases[] = {
        {"00", "", 1076},
        {"12",
         "\x01"
         "000\x01",
         1076},
        {"12",
         "\x01"
         "050\x01",
         0},
        {"12", "", 0},
    };
    for (const auto& c : cases) {
        emu::TextFieldPoolsReset();
        emu::PrinterErrorNumber = 0;
        ASSERT_NO_FATAL_FAILURE(render(textRecord(200, 300, c.size, c.width, "Lot 42")));
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << c.size << " " << c.width.size();
        std::int16_t fc, lc, fr, lr;
        emu::CanvasFindBounds(1, emu::kCanvasWidth, emu::kCanvasHeight, 0, 0, fc, lc, fr, lr);
        EXPECT_EQ(fr == emu::kCanvasHeight, c.error != 0) << "drawn: " << c.size << " " << c.width.size();
    }
}

} // namespace
