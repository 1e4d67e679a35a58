// The emulated printer's calendar against Python's, its daylight-saving rule and its ticks.
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace emu = vazi::emu;
using emu::ClockValue;

class Clock : public ::testing::Test {
  protected:
    void SetUp() override {
        emu::ClockReset();
        emu::SystemVariablesReset();
        emu::PrinterErrorNumber = 0;
    }
    void TearDown() override {
        emu::ClockReset();
        emu::SystemVariablesReset();
        emu::PrinterErrorNumber = 0;
    }
};

ClockValue at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    ClockValue c{-1, -1};
    EXPECT_EQ(emu::ClockFromDateTime(c, y, mo, d, h, mi, s), 1) << y << "-" << mo << "-" << d;
    return c;
}

// Every day of 1901 to 2099 from Python's own calendar: day number, year, month, day.
std::string pythonCalendar() {
    const char* cmd = "python3 -c \"import datetime as t\n"
                      "d=t.date(1901,1,1)\n"
                      "while d.year<2100:\n"
                      "  print(d.toordinal()+1721425,d.year,d.month,d.day)\n"
                      "  d+=t.timedelta(1)\n\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
    std::string out;
    if (!pipe) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    return out;
}

TEST_F(Clock, EveryDayOf1901To2099MatchesPythonBothWays) {
    std::istringstream in(pythonCalendar());
    int count = 0;
    std::int32_t jd, y, m, d;
    while (in >> jd >> y >> m >> d) {
        ClockValue c = at(y, m, d, 12, 0, 0);
        ASSERT_EQ(c.day, jd) << y << "-" << m << "-" << d;
        ASSERT_EQ(emu::ClockToDate(c), (emu::CalendarDate{y, m, d})) << jd;
        ASSERT_EQ(emu::ClockToDate({jd, 86399}), (emu::CalendarDate{y, m, d})) << jd;
        ++count;
    }
    EXPECT_EQ(count, 72684);
}

TEST_F(Clock, KnownDatesAndTheGregorianReform) {
    struct Case {
        int y, mo, d, h, mi, s;
        ClockValue expected;
    };
    const Case cases[] = {
        {2000, 1, 1, 0, 0, 0, {2451545, 0}},   {2000, 1, 18, 18, 32, 15, {2451562, 66735}},
        {2000, 2, 29, 0, 0, 0, {2451604, 0}},  {1582, 10, 4, 0, 0, 0, {2299160, 0}},
        {1582, 10, 15, 0, 0, 0, {2299161, 0}}, {2000, 2, 31, 0, 0, 0, {2451606, 0}},
    };
    for (const Case& c : cases) {
        ClockValue v = at(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(v, c.expected) << c.y << "-" << c.mo << "-" << c.d;
    }
    // 31 February 2000 runs on to 2 March (a leap year), 2001 to 3 March.
    EXPECT_EQ(emu::ClockToDate(at(2000, 2, 31)), (emu::CalendarDate{2000, 3, 2}));
    EXPECT_EQ(emu::ClockToDate(at(2001, 2, 31)), (emu::CalendarDate{2001, 3, 3}));
    EXPECT_EQ(at(1900, 3, 1).day - at(1900, 2, 28).day, 1);
    EXPECT_EQ(emu::ClockToDate({2299160, 0}), (emu::CalendarDate{1582, 10, 4}));
    EXPECT_EQ(emu::ClockToDate({2299161, 0}), (emu::CalendarDate{1582, 10, 15}));
    EXPECT_EQ(emu::ClockToTime({0, 66735}), (emu::TimeOfDay{18, 32, 15}));
    EXPECT_EQ(emu::PreviewStartClock(), (ClockValue{2451562, 66735}));
}

TEST_F(Clock, OutOfRangePartsAnswerZeroAndLeaveTheClock) {
    const int bad[][6] = {{2000, 13, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},  {2000, 1, 0, 0, 0, 0},
                          {2000, 1, 32, 0, 0, 0}, {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, -1, 0, 0},
                          {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60}};
    for (const auto& b : bad) {
        ClockValue c{7, 8};
        EXPECT_EQ(emu::ClockFromDateTime(c, b[0], b[1], b[2], b[3], b[4], b[5]), 0);
        EXPECT_EQ(c, (ClockValue{7, 8}));
    }
}

TEST_F(Clock, CompareDecidesByDayThenSeconds) {
    EXPECT_EQ(emu::ClockCompare({2451545, 10}, {2451545, 20}), -1);
    EXPECT_EQ(emu::ClockCompare({2451546, 0}, {2451545, 86399}), 1);
    EXPECT_EQ(emu::ClockCompare({2451545, 5}, {2451545, 5}), 0);
}

TEST_F(Clock, DaylightRuleParsing) {
    emu::DaylightRule r;
    EXPECT_EQ(emu::DaylightSavingParse(r, ""), 1);
    EXPECT_EQ(emu::DaylightSavingParse(r, "0325,1028,1"), 2);
    EXPECT_EQ(r.startMonth, 3);
    EXPECT_EQ(r.startDay, 25);
    EXPECT_EQ(r.endMonth, 10);
    EXPECT_EQ(r.endDay, 28);
    EXPECT_EQ(r.direction, 1);
    for (const char* bad :
         {"1328,1028,0", "0300,1028,0", "0325,1032,0", "0325,1028,2", "0325", "0325,1028,", "ab25,1028,0"})
        EXPECT_EQ(emu::DaylightSavingParse(r, bad), 0) << bad;
}

TEST_F(Clock, DaylightRuleMovesTheClockInsideItsPeriod) {
    ClockValue c = at(2000, 6, 1, 12);
    emu::PrinterClock = c;
    EXPECT_EQ(emu::DaylightSavingApply(c, "0325,1028,0", 0), at(2000, 10, 28, 2));
    EXPECT_EQ(c, at(2000, 6, 1, 13));

    // Late in the evening the hour runs into the next day; the other direction goes back.
    c = at(2000, 6, 1, 23, 30);
    emu::DaylightSavingApply(c, "0325,1028,0", 0);
    EXPECT_EQ(c, at(2000, 6, 2, 0, 30));
    c = at(2000, 6, 1, 0, 30);
    emu::DaylightSavingApply(c, "0325,1028,0", 1);
    EXPECT_EQ(c, at(2000, 5, 31, 23, 30));

    // Direction 1 starts at 02:00 and ends at 01:00.
    c = at(2000, 3, 25, 1, 30);
    emu::PrinterClock = c;
    EXPECT_EQ(emu::DaylightSavingApply(c, "0325,1028,1", 0), at(2000, 3, 25, 2));
    EXPECT_EQ(c, at(2000, 3, 25, 1, 30));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(Clock, DaylightRuleOutsideItsPeriodNamesTheNextStart) {
    ClockValue c = at(2000, 12, 1, 12);
    emu::PrinterClock = c;
    EXPECT_EQ(emu::DaylightSavingApply(c, "0325,1028,0", 0), at(2001, 3, 25, 1));
    EXPECT_EQ(c, at(2000, 12, 1, 12));
    c = at(2000, 2, 1, 12);
    emu::PrinterClock = c;
    EXPECT_EQ(emu::DaylightSavingApply(c, "0325,1028,0", 0), at(2000, 3, 25, 1));
    // An end before the start in the year is never inside.
    c = at(2000, 12, 1, 12);
    emu::DaylightSavingApply(c, "1028,0325,0", 0);
    EXPECT_EQ(c, at(2000, 12, 1, 12));
}

TEST_F(Clock, BadOrEmptyRuleNeverSwitches) {
    ClockValue c = at(2000, 6, 1, 12);
    EXPECT_EQ(emu::DaylightSavingApply(c, "1328,1028,0", 0).day, emu::kClockNever);
    EXPECT_EQ(emu::PrinterErrorNumber, 1083);
    EXPECT_EQ(c, at(2000, 6, 1, 12));
    emu::PrinterErrorNumber = 0;
    EXPECT_EQ(emu::DaylightSavingApply(c, "", 0).day, emu::kClockNever);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(Clock, SnapshotRefreshesTheSwitchOnceAndKeepsThePrinterClock) {
    emu::VariableClockSnapshot();
    EXPECT_EQ(emu::NextSwitchTime.day, emu::kClockNever);
    EXPECT_EQ(emu::VariablesClock, emu::PreviewStartClock());
    EXPECT_EQ(emu::PrinterClock, emu::PreviewStartClock());
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(Clock, SetClockSetsAllThreeAndRefusesInvalidValues) {
    emu::SystemVariableSet("SYSDSAVE", "0325,1028,0", 0);
    emu::SetClock(2003, 12, 1, 8, 0, 0);
    EXPECT_EQ(emu::PrinterClock, at(2003, 12, 1, 8));
    EXPECT_EQ(emu::ClockCopy, at(2003, 12, 1, 8));
    // The rule is looked at before the new value is the printer clock, so the first switch
    // time named is this year's start, already past; the next snapshot names next year's.
    EXPECT_EQ(emu::NextSwitchTime, at(2003, 3, 25, 1));
    emu::VariableClockSnapshot();
    EXPECT_EQ(emu::NextSwitchTime, at(2004, 3, 25, 1));
    EXPECT_EQ(emu::VariablesClock, at(2003, 12, 1, 8));
    emu::SetClock(2003, 2, 30, 24, 0, 0);
    EXPECT_EQ(emu::PrinterClock, at(2003, 12, 1, 8));
}

TEST_F(Clock, TicksAdvanceTheClockAndDropOneFastTickIn43) {
    emu::PrinterClock = {100, 86399};
    emu::ClockSecondTick();
    EXPECT_EQ(emu::PrinterClock, (ClockValue{101, 0}));
    for (int i = 0; i < 43; ++i)
        emu::ClockFastTick();
    EXPECT_EQ(emu::PrinterClock, (ClockValue{101, 4}));
}

TEST_F(Clock, InitRepairsAClockBefore1992AndAttachesTheSecondTick) {
    emu::PrinterClock = at(1991, 5, 5);
    emu::ClockInit();
    EXPECT_EQ(emu::PrinterClock, at(1992, 1, 1, 0, 0, 10));
    EXPECT_EQ(emu::ClockCopy, emu::PrinterClock);
    EXPECT_EQ(emu::PrinterErrorNumber, 3015);
    EXPECT_EQ(emu::TimerVectorGet(23), &emu::ClockSecondTick);
    emu::ClockReset();
    EXPECT_EQ(emu::TimerVectorGet(23), nullptr);
    emu::PrinterErrorNumber = 0;
    emu::PrinterClock = at(1993, 5, 5);
    emu::ClockInit();
    EXPECT_EQ(emu::PrinterClock, at(1993, 5, 5));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

} // namespace
