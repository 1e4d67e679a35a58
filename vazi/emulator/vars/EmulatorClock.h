// The emulated printer's clock values and calendar. The preview sets the printer clock once at
// its start and no timer advances it, so every preview sees the same date and time.
#pragma once

#include <cstdint>
#include <string_view>

namespace vazi::emu {

// A point in time: Julian day number and seconds since midnight.
struct ClockValue {
    std::int32_t day = 0;
    std::int32_t second = 0;
    friend bool operator==(const ClockValue&, const ClockValue&) = default;
};

// Day value of a switch time that never comes.
constexpr std::int32_t kClockNever = 2147483647;

// The live date and time that date and time fields start from.
extern ClockValue PrinterClock;
// What the printer's real-time clock would hold (written by SetPrinterClock).
extern ClockValue ClockCopy;
// When the daylight-saving rule must be looked at again.
extern ClockValue NextSwitchTime;
// The clock as the variables see it during one print.
extern ClockValue VariablesClock;

struct CalendarDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

struct TimeOfDay {
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// Date and time to a clock value. Answers 0 and leaves clock alone when a part is out of
// range; the day is not checked against the month (31 February runs on into March).
int ClockFromDateTime(ClockValue& clock, std::int32_t year, std::int32_t month, std::int32_t day,
                      std::int32_t hour, std::int32_t minute, std::int32_t second);
CalendarDate ClockToDate(ClockValue clock);
TimeOfDay ClockToTime(ClockValue clock);
// -1, 0 or 1: the day decides, then the seconds.
int ClockCompare(ClockValue a, ClockValue b);

// 18 January 2000, 18:32:15: the clock of every preview, whatever the PC's date.
ClockValue PreviewStartClock();

// Stores clock as the clock copy.
void SetPrinterClock(ClockValue clock);

// The daylight-saving rule "MMDD,MMDD,F".
struct DaylightRule {
    std::int32_t startMonth = 0;
    std::int32_t startDay = 0;
    std::int32_t endMonth = 0;
    std::int32_t endDay = 0;
    std::int32_t direction = 0;
};
// 2 valid, 1 no rule (empty text), 0 invalid.
int DaylightSavingParse(DaylightRule& rule, std::string_view text);
// 1 when start <= clock < end in the clock's year.
int DaylightSavingPeriod(const DaylightRule& rule, ClockValue clock, ClockValue& start, ClockValue& end);
// Moves clock by an hour when it lies inside the period; answers the next switch time.
ClockValue DaylightSavingApply(ClockValue& clock, std::string_view ruleText, int direction);

// Takes the variables' view of the clock, looking at the daylight-saving rule first when its
// switch time has come.
void VariableClockSnapshot();

// Sets the printer clock, its copy and the next switch time; an invalid value changes nothing.
void SetClock(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
              std::int32_t second);

// The printer's timer routines. Nothing attaches them in the preview, so its clock stands.
using TimerRoutine = void (*)();
void ClockSecondTick();
void ClockFastTick();
void ClockInit();
void TimerVectorSet(int vector, TimerRoutine routine);
TimerRoutine TimerVectorGet(int vector);

// Clock values, tick counters and timer vectors back to their start: the printer clock at
// the preview's clock, the copy and the next switch time at day 0.
void ClockReset();

} // namespace vazi::emu
