#include "vazi/emulator/vars/EmulatorClock.h"

namespace vazi::emu {

ClockValue PrinterClock{};
ClockValue ClockCopy{};
ClockValue NextSwitchTime{};

ClockValue PreviewStartClock() {
    // Julian day 2451562 is 18 January 2000; 66735 s is 18:32:15.
    return ClockValue{2451562, 18 * 3600 + 32 * 60 + 15};
}

void SetPrinterClock(ClockValue clock) {
    ClockCopy = clock;
}

ClockValue DaylightSavingNextSwitch(ClockValue /*clock*/) {
    // The default daylight-saving setting is empty: no rule, no switch.
    return ClockValue{kClockNever, 0};
}

void ClockReset() {
    PrinterClock = PreviewStartClock();
    ClockCopy = ClockValue{};
    NextSwitchTime = ClockValue{};
}

} // namespace vazi::emu
