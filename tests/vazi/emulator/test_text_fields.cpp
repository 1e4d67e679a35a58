// Text fields of the emulated printer: how a field's text is cut into literal and variable
// segments, the limits of the three pools, the checks of a field's values, the printer errors
// of a font that cannot be loaded, and the report line with its reply.
#include "EmulatorRunning.h"

#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/fonts/FontEngine.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

using namespace std::string_literals;

class TextFields : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        emu::PrinterErrorNumber = 0;
    }
    static emu::VarRecord* define(const std::string& name, char kind, const std::string& definition) {
        emu::VarRecord* r = emu::VarTable(0, 1);
        if (!r) return nullptr;
        r->name = name;
        r->kind = kind;
        return emu::VariableDefine(definition + "\n", *r, true) ? r : nullptr;
    }
    // The segments of the chain as "L:text" or "V:text".
    static std::vector<std::string> chain(const emu::TextSegment* first) {
        std::vector<std::string> out;
        for (const emu::TextSegment* s = first; s; s = s->next)
            out.push_back((s->kind == 1 ? "V:"s : "L:"s) + s->text);
        return out;
    }
    static std::vector<std::string> build(const std::string& text, bool expectBuilt = true) {
        emu::TextSegment* first = nullptr;
        emu::TextSegment* last = nullptr;
        const bool built = emu::TextSegmentsBuild(text.data(), text.size(), first, last);
        EXPECT_EQ(built, expectBuilt);
        std::vector<std::string> out = chain(first);
        if (!out.empty()) {
            EXPECT_EQ(last->next, nullptr);
        }
        return out;
    }
    static emu::TextFieldRecord field(int rotation = 0, int option1 = 0, int option2 = 0) {
        emu::TextFieldRecord f;
        std::memcpy(f.fontName, "NOFONT         ", 16);
        f.x = 100;
        f.y = 200;
        f.size = 12;
        f.rotation = static_cast<std::int8_t>(rotation);
        f.option1 = static_cast<std::int8_t>(option1);
        f.option2 = static_cast<std::int8_t>(option2);
        return f;
    }
};

TEST_F(TextFields, TextsAreCutIntoLiteralAndVariableSegments) {
    ASSERT_TRUE(define("COUNT", '0', "0042"));
    ASSERT_TRUE(define("Z", '0', "cut"));
    ASSERT_TRUE(define("ZQ", '0', "whole"));
    const std::string hundred(100, 'x');
    const struct {
        std::string text;
        std::vector<std::string> segments;
    } cases[] = {
        {"Plain text\n", {"L:Plain text"}},
        {"AB\0COUNT\0CD\n"s, {"L:AB", "V:0042", "L:CD"}},
        {"AB\0COUNT\0\n"s, {"L:AB", "V:0042", "L:"}},
        {"\0COUNT\0\n"s, {"L:", "V:0042", "L:"}},
        {"\n", {"L:"}},
        {"", {"L:"}},
        {"first\nsecond\0COUNT\0\n"s, {"L:first"}},
        {std::string(150, 'x') + "\n", {"L:" + hundred}},
        // Without LF in its first 280 bytes the text ends there: the name is cut to "Z".
        {std::string(278, 'x') + "\0ZQ\0tail"s, {"L:" + hundred, "V:cut"}},
        {std::string(200, 'x') + "\0ZQ\0tail"s, {"L:" + hundred, "V:whole", "L:tail"}},
    };
    for (const auto& c : cases) {
        emu::TextSegmentPoolTake(true);
        EXPECT_EQ(build(c.text), c.segments) << c.text;
    }
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(TextFields, VariableSegmentsMarkTheirVariableAndKeepAHundredCharactersOfAFileText) {
    emu::VarRecord* count = define("COUNT", '0', "7");
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->inUse);
    // A file text comes in pieces of 10 bytes; the segment keeps the first 100.
    std::string content;
    for (int i = 0; i < 150; ++i)
        content += static_cast<char>('A' + i % 26);
    ASSERT_EQ(writeWhole("TEXTS", 9, content), 0);
    ASSERT_TRUE(define("FILE", 'A', "TEXTS"));
    const auto segments = build("\0COUNT\0 \0FILE\0\n"s);
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[1], "V:7");
    EXPECT_EQ(segments[3], "V:" + content.substr(0, 100));
    EXPECT_TRUE(count->inUse);
    EXPECT_EQ(emu::TextSegmentAt(1).variable, count);
    // The expansion was closed: the same file reads from its start again.
    emu::TextSegmentPoolTake(true);
    EXPECT_EQ(build("\0FILE\0\n"s)[1], "V:" + content.substr(0, 100));
}

// Two file texts of one field are read one after the other, each from its own start.
TEST_F(TextFields, TwoFileTextsOfOneFieldReadTheirFilesInTurn) {
    ASSERT_EQ(writeWhole("FIRST", 9, "first file, more than ten bytes"), 0);
    ASSERT_EQ(writeWhole("SECOND", 9, "second"), 0);
    ASSERT_TRUE(define("ONE", 'A', "FIRST"));
    ASSERT_TRUE(define("TWO", 'A', "SECOND"));
    ASSERT_TRUE(define("AGAIN", 'A', "FIRST"));
    EXPECT_EQ(build("<\0ONE\0|\0TWO\0|\0AGAIN\0>\n"s),
              (std::vector<std::string>{"L:<", "V:first file, more than ten bytes", "L:|", "V:second", "L:|",
                                        "V:first file, more than ten bytes", "L:>"}));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(TextFields, AnUnknownVariableEndsTheFieldWithItsSegmentsTaken) {
    ASSERT_TRUE(define("COUNT", '0', "1"));
    EXPECT_EQ(build("AB\0NOPE\0CD\n"s, false), (std::vector<std::string>{"L:AB", "V:"}));
    EXPECT_EQ(emu::PrinterErrorNumber, 1071);
    EXPECT_EQ(emu::TextSegmentPoolCount(), 2);
}

TEST_F(TextFields, PoolsRefuseTheRecordBeyondTheirSize) {
    for (int i = 0; i < emu::kTextFieldPoolSize; ++i)
        ASSERT_NE(emu::TextFieldPoolTake(false), nullptr) << i;
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::TextFieldPoolTake(false), nullptr);
    EXPECT_EQ(emu::PrinterErrorNumber, 1067);

    // Text and barcode fields share the segments: with 149 taken, a third piece is refused.
    for (int i = 0; i < emu::kTextSegmentPoolSize - 1; ++i)
        ASSERT_NE(emu::TextSegmentPoolTake(false), nullptr) << i;
    emu::PrinterErrorNumber = 0;
    ASSERT_TRUE(define("COUNT", '0', "1"));
    EXPECT_EQ(build("AB\0COUNT\0CD\n"s, false), (std::vector<std::string>{"L:AB"}));
    EXPECT_EQ(emu::PrinterErrorNumber, 1068);

    emu::PrinterErrorNumber = 0;
    ASSERT_NE(emu::ReportPoolTake(false), nullptr);
    EXPECT_EQ(emu::ReportPoolTake(false), nullptr);
    EXPECT_EQ(emu::PrinterErrorNumber, 1145);

    emu::TextFieldPoolsReset();
    EXPECT_EQ(emu::TextFieldPoolCount(), 0);
    EXPECT_EQ(emu::TextSegmentPoolCount(), 0);
    EXPECT_FALSE(emu::ReportRecordInUse());
    EXPECT_NE(emu::TextFieldPoolTake(false), nullptr);
    EXPECT_NE(emu::ReportPoolTake(false), nullptr);
}

TEST_F(TextFields, FieldValuesOutOfRangeEndTheFieldBeforeItsText) {
    const struct {
        int rotation, option1, option2;
        std::int32_t error;
    } cases[] = {
        {4, 0, 0, 1045},  {-1, 0, 0, 1045}, {0, 2, 0, 1064},
        {3, -1, 0, 1064}, {1, 1, 2, 1065},  {2, 0, 9, 1065},
    };
    for (const auto& c : cases) {
        emu::TextFieldPoolsReset();
        emu::PrinterErrorNumber = 0;
        emu::TextFieldRecord f = field(c.rotation, c.option1, c.option2);
        EXPECT_EQ(emu::TextFieldParse("Text\n", &f, nullptr, 0), c.error)
            << c.rotation << c.option1 << c.option2;
        EXPECT_EQ(emu::PrinterErrorNumber, c.error);
        EXPECT_EQ(emu::TextSegmentPoolCount(), 0);
        EXPECT_EQ(f.first, nullptr);
    }
}

TEST_F(TextFields, FontLoadResultsBecomePrinterErrors) {
    const std::pair<int, std::int32_t> cases[] = {
        {emu::kFontLoaded, 0},       {emu::kFontNotFound, 1075},       {emu::kFontBitmapSizeDiffers, 1076},
        {emu::kFontMalformed, 1077}, {emu::kFontArenaExhausted, 1078}, {-1, 1078},
    };
    for (const auto& [result, error] : cases)
        EXPECT_EQ(emu::FontLoadError(result), error) << result;
}

TEST_F(TextFields, AMissingFontEndsTheFieldAfterItsSegments) {
    emu::TextFieldRecord f = field();
    EXPECT_EQ(emu::TextFieldParse("One\0COUNT\0two\n"s, &f, nullptr, 0), 1071);
    emu::TextFieldPoolsReset();
    ASSERT_TRUE(define("COUNT", '0', "1"));
    f = field();
    EXPECT_EQ(emu::TextFieldParse("One\0COUNT\0two\n"s, &f, nullptr, 0), 1075);
    EXPECT_EQ(emu::PrinterErrorNumber, 1075);
    EXPECT_EQ(chain(f.first), (std::vector<std::string>{"L:One", "V:1", "L:two"}));
    EXPECT_EQ(f.last, &emu::TextSegmentAt(2));
    EXPECT_EQ(emu::TextSegmentAt(0).drawState, 0);
}

// A stored format with T records: 121 fields raise 1067 and the records after them are read.
TEST_F(TextFields, TheFormatTakesAFieldForEveryTextRecord) {
    std::string format = command("FTEXTS");
    for (int i = 0; i < 121; ++i)
        format += command("TNOFONT    0100020012000" + std::to_string(i));
    format += command("EAFTER 0late") + command("K");
    send(format);
    emu::PrinterErrorNumber = 0;
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("TEXTS"), 0, 0), 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 1067);
    EXPECT_EQ(emu::TextFieldPoolCount(), 120);
    EXPECT_EQ(emu::TextSegmentPoolCount(), 120);
    EXPECT_STREQ(emu::TextSegmentAt(119).text, "119");
    EXPECT_EQ(std::string(emu::TextFieldAt(0).fontName, 15), "NOFONT         ");
    EXPECT_EQ(emu::TextFieldAt(0).x, 100);
    EXPECT_EQ(emu::TextFieldAt(0).y, 200);
    EXPECT_EQ(emu::TextFieldAt(0).size, 12);
    EXPECT_EQ(emu::TextFieldAt(0).widthPercent, 100);
    ASSERT_NE(emu::VariableFind("AFTER", 0), nullptr);
    // The next format starts with empty pools.
    send(command("FOTHER") +
         command("TNOFONT    0100020012000\x01"
                 "050\x01"
                 "wide") +
         command("K"));
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("OTHER"), 0, 0), 0);
    EXPECT_EQ(emu::TextFieldPoolCount(), 1);
    EXPECT_EQ(emu::TextFieldAt(0).widthPercent, 50);
    EXPECT_STREQ(emu::TextSegmentAt(0).text, "wide");
}

class ReportLine : public TextFields {
  protected:
    // The report line of a stored format with digits d1 d2 and text.
    void render(const std::string& digits, const std::string& text) {
        ASSERT_TRUE(define("LOT", '0', "L-17"));
        send(command("FREPORT") + command("Q000005") + command("Y" + digits + text) + command("K"));
        ASSERT_EQ(emu::RenderFormatFile(emu::PadName("REPORT"), 1, 0), 0);
    }
    std::string reply(int length) {
        std::string buffer(static_cast<std::size_t>(length), '\0');
        buffer.resize(static_cast<std::size_t>(emu::ReportReplyBuild(buffer.data(), length)));
        return buffer;
    }
};

TEST_F(ReportLine, TheReplyCarriesTheTextsAndTheStatusWhenTheSecondDigitAsksForIt) {
    EXPECT_EQ(reply(200), "");
    render("12", "Lot \0LOT\0 done"s);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::TextFieldPoolCount(), 0);
    EXPECT_EQ(emu::TextSegmentAt(1).drawState, 0);
    EXPECT_EQ(reply(200), "\x1bY12Lot L-17 done\n6108:;Qty:000000/000005/000000\nOK\n");
    // Too little room for the status part plus 32 characters: the texts alone.
    EXPECT_EQ(reply(60), "\x1bY12Lot L-17 done\nOK\n");
    // The texts stop 5 characters before the end of the buffer.
    EXPECT_EQ(reply(15), "\x1bY12Lot L-\nOK\n");
}

TEST_F(ReportLine, WithoutTheSecondDigitOnlyTheTextsAreSent) {
    render("30", "Lot \0LOT\0"s);
    EXPECT_EQ(reply(200), "\x1bY30Lot L-17\nOK\n");
}

TEST_F(ReportLine, ASecondReportLineIsRefused) {
    send(command("FTWICE") + command("Y11first") + command("Y11second") + command("K"));
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("TWICE"), 0, 0), 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 1145);
    EXPECT_EQ(reply(100), "\x1bY11first\n6108:;Qty:000000/000000/000000\nOK\n");
}

} // namespace
