// The emulated printer's clock values. The preview sets the printer clock once at its start
// and no timer advances it, so every preview sees the same date and time.
#pragma once

#include <cstdint>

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

// 18 January 2000, 18:32:15: the clock of every preview, whatever the PC's date.
ClockValue PreviewStartClock();

// Stores clock as the clock copy.
void SetPrinterClock(ClockValue clock);

// The daylight-saving rule's next switch time for the clock copy. Without a rule the switch
// never comes.
ClockValue DaylightSavingNextSwitch(ClockValue clock);

// Clock values back to their start: the printer clock at the preview's clock, the copy and
// the next switch time at day 0.
void ClockReset();

} // namespace vazi::emu
