// Variables of the emulated printer: the texts of every kind at the preview's clock and at
// chosen times, counters, shift codes, the tables' limits and file texts.
#include "EmulatorRunning.h"

#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/VariableKinds.h"
#include "vazi/emulator/vars/Variables.h"

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

class Variables : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        emu::VariableClockSnapshot();
        emu::PrinterErrorNumber = 0;
    }
    static emu::VarRecord* define(char kind, const std::string& definition, int scope = 1,
                                  const std::string& name = "V") {
        emu::VarRecord* r = emu::VarTable(0, scope);
        if (!r) return nullptr;
        r->name = name;
        r->kind = kind;
        return emu::VariableDefine(definition + "\n", *r, true) ? r : nullptr;
    }
    static std::string textOf(char kind, const std::string& definition) {
        emu::VarRecord* r = define(kind, definition);
        std::string t = r ? r->text : "<none>";
        if (r) emu::VarTable(1, 1);
        return t;
    }
    static void at(int y, int mo, int d, int h, int mi, int s) {
        emu::ClockFromDateTime(emu::VariablesClock, y, mo, d, h, mi, s);
    }
};

TEST_F(Variables, KindsAtThePreviewClock) {
    const struct {
        char kind;
        const char* definition;
        const char* text;
    } cases[] = {
        {'3', "1", "18:32:15"},
        {'8', "2,AM,PM", "06:32PM"},
        {'5', "1", "18"},
        {'5', "4", "Tuesday"},
        {'5', "5", "018"},
        {'7', "3", "January"},
        {'6', "2", "00"},
        {'6', "4", "03"},
        {'6', "3", "2000"},
        {'6', "1", "0"},
        {'7', "1", "01"},
        {'7', "2", "JAN"},
        {'5', "3", "TUE"},
        {'5', "9", "???"},
        {'3', "9", "???"},
        {'0', "Hello", "Hello"},
        {'4', "0001,1,1,0,9999", "0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.kind, c.definition), c.text) << c.kind << " " << c.definition;
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(Variables, TimesWithOffsetsAndTwelveHourTexts) {
    const struct {
        int h, mi, s;
        char kind;
        const char* definition;
        const char* text;
    } cases[] = {
        {9, 5, 30, '3', "2", "09:05"},
        {9, 5, 30, '3', "2+60", "10:05"},
        {23, 30, 0, '3', "2+60", "00:30"},
        {0, 15, 0, '8', "2,AM,PM", "12:15AM"},
        {13, 40, 0, '8', "2,AM,PM", "01:40PM"},
        {13, 40, 7, '3', "3", "1340"},
        {13, 40, 7, '3', "4", "13"},
        {13, 40, 7, '3', "5", "40"},
        {13, 40, 7, '3', "6", "07"},
        {0, 10, 0, '3', "2-30", "23:40"},
    };
    for (const auto& c : cases) {
        at(2000, 1, 18, c.h, c.mi, c.s);
        EXPECT_EQ(textOf(c.kind, c.definition), c.text) << c.definition;
    }
}

TEST_F(Variables, DatesOffsetsAndRollover) {
    const struct {
        int y, mo, d, h, mi;
        char kind;
        const char* definition;
        const char* text;
    } cases[] = {
        {2000, 1, 1, 12, 0, '5', "2", "6"},          {2000, 1, 1, 12, 0, '5', "4", "Saturday"},
        {2000, 2, 29, 12, 0, '5', "5", "366"},       {2000, 3, 1, 12, 0, '5', "5", "060"},
        {2000, 3, 1, 12, 0, '5', "6", "061"},        {2000, 1, 1, 12, 0, '6', "4", "52"},
        {2000, 1, 3, 12, 0, '6', "4", "01"},         {2003, 12, 31, 12, 0, '6', "4", "01"},
        {2000, 1, 31, 12, 0, '5', "1,0,1", "28"},    {2000, 1, 18, 5, 59, '5', "1,360", "17"},
        {2000, 1, 18, 6, 0, '5', "1,360", "18"},     {2000, 1, 18, 12, 0, '5', "1+3", "21"},
        {2000, 11, 18, 12, 0, '6', "3,0,3", "2001"}, {2000, 11, 18, 12, 0, '7', "1,0,3", "02"},
    };
    for (const auto& c : cases) {
        at(c.y, c.mo, c.d, c.h, c.mi, 0);
        EXPECT_EQ(textOf(c.kind, c.definition), c.text)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.definition;
    }
    emu::PrinterErrorNumber = 0;
    define('5', "1+1,0,1");
    EXPECT_EQ(emu::PrinterErrorNumber, 1140);
}

// Every day of 1901 to 2099: the week number against Python's ISO calendar.
TEST_F(Variables, WeekNumberMatchesPythonIsoWeeks) {
    const char* cmd = "python3 -c \"import datetime as t\n"
                      "d=t.date(1901,1,1)\n"
                      "while d.year<2100:\n"
                      "  print(d.year,d.month,d.day,d.isocalendar()[1])\n"
                      "  d+=t.timedelta(1)\n\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    std::istringstream in(out);
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int y, m, d, week, count = 0;
    while (in >> y >> m >> d >> week) {
        const int doy = before[m - 1] + d + (y % 4 == 0 && m > 2 ? 1 : 0);
        ASSERT_EQ(emu::WeekNumber(y, doy), week) << y << "-" << m << "-" << d;
        ++count;
    }
    EXPECT_EQ(count, 72684);
}

TEST_F(Variables, CountersCountRepeatAndWrap) {
    emu::VarRecord* c = define('4', "0001,1,1,0,5");
    ASSERT_TRUE(c);
    std::string seen = c->text;
    for (int i = 0; i < 5; ++i) {
        c->handler(*c, 2, c->definition);
        seen += " " + c->text;
    }
    EXPECT_EQ(seen, "0001 0002 0003 0004 0005 0001");

    emu::VarRecord* r = define('4', "1,0,1,3", 1, "R");
    ASSERT_TRUE(r);
    std::string rep = r->text;
    for (int i = 0; i < 6; ++i) {
        r->handler(*r, 2, r->definition);
        rep += r->text;
    }
    EXPECT_EQ(rep, "1112223");

    emu::VarRecord* w = define('4', "001,1,1,0,9999,998", 1, "W");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->text, "999");
    w->handler(*w, 2, w->definition);
    EXPECT_EQ(emu::PrinterErrorNumber, 1074);
    EXPECT_EQ(w->text, "999");
    emu::VarRecord* g = define('4', "001,1,1,0,9999,999", 2, "G");
    ASSERT_TRUE(g);
    EXPECT_EQ(emu::PrinterErrorNumber, 1073);

    // Left-justified and blank-padded forms, and a step.
    EXPECT_EQ(define('4', "5   ,0,10,0,0,2", 1, "L")->text, "25  ");
    EXPECT_EQ(define('4', "   5,1,10,0,0,2", 1, "B")->text, "  25");
}

TEST_F(Variables, LocalCountersContinueUntilTheFormatStartsAfresh) {
    emu::VarRecord* c = define('4', "1,0,1", 1, "C");
    c->handler(*c, 2, c->definition);
    c->handler(*c, 2, c->definition);
    emu::VarTable(1, 1);
    c = define('4', "1,0,1", 1, "C");
    EXPECT_EQ(c->text, "3");
    emu::FormatVariablesClear();
    c = define('4', "1,0,1", 1, "C");
    EXPECT_EQ(c->text, "1");
}

// Drawing a format again keeps its counts; a rendering that starts afresh (flag 0) begins
// them at their start values, while a global counter keeps counting.
TEST_F(Variables, ARenderingWithFlag0StartsTheLocalCountersAgain) {
    send(command("GEGLOBAL 4100,1,1,0,999") + command("FCNTS") + command("ECNT 40001,1,1,0,9999") +
         command("K"));
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("CNTS"), 1, 0), 0);
    for (const char* name : {"CNT", "GLOBAL"}) {
        emu::VarRecord* c = emu::VariableFind(name, 0);
        ASSERT_TRUE(c) << name;
        c->handler(*c, 2, c->definition);
        c->handler(*c, 2, c->definition);
    }
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("CNTS"), 1, 0), 0);
    EXPECT_EQ(emu::VariableFind("CNT", 1)->text, "0003");
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("CNTS"), 0, 0), 0);
    EXPECT_EQ(emu::VariableFind("CNT", 1)->text, "0001");
    EXPECT_EQ(emu::VariableFind("GLOBAL", 2)->text, "102");
}

TEST_F(Variables, ShiftCodesFollowTheClock) {
    const struct {
        int h, mi;
        const char* text;
    } cases[] = {{5, 0, "S3"}, {6, 0, "S1"}, {14, 0, "S2"}, {22, 30, "S3"}};
    for (const auto& c : cases) {
        at(2000, 1, 18, c.h, c.mi, 0);
        EXPECT_EQ(textOf('9', "0600,1400,2200"), c.text) << c.h << ":" << c.mi;
    }
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(define('9', "0600", 1, "S" + std::to_string(i)));
    define('9', "0600", 1, "S5");
    EXPECT_EQ(emu::PrinterErrorNumber, 1126);
    // The full reset gives the tables back.
    emu::VarTable(3, 0);
    emu::PrinterErrorNumber = 0;
    EXPECT_TRUE(define('9', "0600"));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(Variables, TableLimitsAndRefusedDefinitions) {
    EXPECT_EQ(textOf('0', std::string(59, 'x')), std::string(59, 'x'));
    EXPECT_FALSE(define('0', std::string(60, 'x')));
    EXPECT_EQ(emu::PrinterErrorNumber, 1066);
    EXPECT_EQ(emu::VariableFind("V", 0), nullptr);
    EXPECT_FALSE(define('Z', "x"));
    EXPECT_EQ(emu::PrinterErrorNumber, 1146);
    EXPECT_EQ(textOf('1', std::string("5\0"
                                      "1\0"
                                      "9",
                                      5)),
              "5");
    emu::PrinterErrorNumber = 0;
    EXPECT_EQ(textOf('1', std::string("12\0"
                                      "1\0"
                                      "9",
                                      6)),
              "");
    EXPECT_EQ(emu::PrinterErrorNumber, 1072);

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(define('4', "1", 1, "C" + std::to_string(i)));
    emu::PrinterErrorNumber = 0;
    define('4', "1", 1, "C20");
    EXPECT_EQ(emu::PrinterErrorNumber, 1069);
    emu::VarTable(3, 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(emu::VarTable(0, 1));
    EXPECT_EQ(emu::VarTable(0, 1), nullptr);
    EXPECT_EQ(emu::PrinterErrorNumber, 1070);
}

TEST_F(Variables, ListItemsAndNumbers) {
    EXPECT_EQ(emu::ListItem("A,B\n", 0), "A");
    EXPECT_EQ(emu::ListItem("A,B\n", 1), "B");
    EXPECT_EQ(emu::ListItem("A,B\n", 2), "???");
    EXPECT_EQ(emu::ListItem("A,,B\n", 1), "???");
    EXPECT_EQ(emu::ListItem("A,B", 0), "???");
    EXPECT_EQ(emu::ListItem("ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", 0), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(emu::NumberToTextSigned(-255, 16), "-FF");
    EXPECT_EQ(emu::NumberToTextUnsigned(4294967295u, 10), "4294967295");
    EXPECT_EQ(emu::NumberToTextSigned(-2147483647 - 1, 10), "-2147483648");
}

TEST_F(Variables, FileTextsComeInPiecesAndAMissingFileGives1147) {
    ASSERT_EQ(writeWhole("NOTE", 9, "0123456789abcdef"), 0);
    emu::VarRecord* r = define('A', "NOTE");
    ASSERT_TRUE(r);
    std::string all;
    const char* t = nullptr;
    std::size_t len = 0;
    int more = 0;
    while ((more = emu::VariableExpand(r, t, len)) == 1)
        all.append(t, len);
    EXPECT_EQ(all, "0123456789abcdef");
    emu::VariableExpand(nullptr, t, len);

    emu::VarRecord* missing = define('A', "NONE", 1, "M");
    EXPECT_EQ(emu::VariableExpand(missing, t, len), 0);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(emu::PrinterErrorNumber, 1147);

    emu::VarRecord* fixed = define('0', "abc", 1, "F");
    EXPECT_EQ(emu::VariableExpand(fixed, t, len), 0);
    EXPECT_EQ(std::string(t, len), "abc");
}

// Formats outside 1 to 4 of a month or a year leave the text as it was (a new variable's is
// empty); the other date and time kinds show "???", a 12-hour time with its text after it.
TEST_F(Variables, UnknownFormatsOfEachDateAndTimeKind) {
    const struct {
        char kind;
        const char* definition;
        const char* text;
    } cases[] = {
        {'7', "5", ""},
        {'7', "0", ""},
        {'6', "5", ""},
        {'6', "0", ""},
        {'5', "0", "???"},
        {'3', "0", "???"},
        {'8', "9,AM,PM", "???PM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.kind, c.definition), c.text) << c.kind << " " << c.definition;
}

TEST_F(Variables, AreaDefinitionSetsTheAreaOfFollowingObjects) {
    EXPECT_FALSE(define('W', "13"));
    EXPECT_EQ(vazi::emu::CurrentArea.mode, 1);
    EXPECT_EQ(vazi::emu::CurrentArea.index, 3);
    emu::FormatVariablesClear();
    EXPECT_EQ(vazi::emu::CurrentArea.index, 0);
}

} // namespace

namespace {

// Offsets and counter fields at the ends of 32 bits give the arithmetic result, never an
// overflow or a long loop.
TEST_F(Variables, ExtremeFieldsAreWorkedWide) {
    const struct {
        char kind;
        const char* definition;
        const char* text;
    } cases[] = {
        {'3', "2+1440", "18:32"},       {'3', "2+2147483647", "20:39"}, {'3', "2-2147483647", "16:25"},
        {'5', "3,40000020", "SUN"}, // 30 December 1923
        {'6', "3,40000020", "1923"},    {'7', "1,0,2147483647", "08"},  {'6', "3,0,2147483647", "178958970"},
        {'7', "1,0,-2147483647", "06"}, {'5', "1+2147483647", "31"}, // held at the last day number
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.kind, c.definition), c.text) << c.kind << " " << c.definition;

    // A count at the top of 32 bits wraps to the start instead of overflowing.
    emu::VarRecord* c = define('4', "1,0,1,0,-5,2147483647", 1, "TOP");
    ASSERT_TRUE(c);
    c->handler(*c, 2, c->definition);
    EXPECT_EQ(c->counter->count, 0);
    EXPECT_EQ(c->text, "1");
}

} // namespace
