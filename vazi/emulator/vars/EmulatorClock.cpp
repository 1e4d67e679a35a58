#include "vazi/emulator/vars/EmulatorClock.h"

#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <array>
#include <cmath>

namespace vazi::emu {

ClockValue PrinterClock{};
ClockValue ClockCopy{};
ClockValue NextSwitchTime{};
ClockValue VariablesClock{};

namespace {

constexpr std::int32_t kSecondsPerDay = 86400;
constexpr int kSecondTickVector = 23;
constexpr int kFastTickDropEvery = 43;

std::uint32_t tickCount = 0;
std::uint8_t dropCounter = 0;
std::uint32_t ticksTaken = 0;
std::array<TimerRoutine, 64> timerVectors{};

// The clock one second on.
void advanceOneSecond() {
    if (++PrinterClock.second >= kSecondsPerDay) {
        PrinterClock.second = 0;
        ++PrinterClock.day;
    }
}

// Two decimal digits at text[pos], or -1.
int twoDigits(std::string_view text, std::size_t pos) {
    if (pos + 2 > text.size()) return -1;
    const char a = text[pos], b = text[pos + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

} // namespace

int ClockFromDateTime(ClockValue& clock, std::int32_t year, std::int32_t month, std::int32_t day,
                      std::int32_t hour, std::int32_t minute, std::int32_t second) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return 0;
    std::int32_t y = year, m = month;
    if (month <= 2) {
        y = year - 1;
        m = month + 12;
    }
    // The Gregorian reform: dates before 15 October 1582 are Julian calendar dates.
    const bool julian = year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day < 15)));
    std::int32_t b = 0;
    if (!julian) {
        const std::int32_t a = y / 100;
        b = 2 - a + a / 4;
    }
    const auto yearDays = static_cast<std::int32_t>(std::trunc(365.25 * (y + 4716)));
    const auto monthDays = static_cast<std::int32_t>(std::trunc(30.6001 * (m + 1)));
    clock.day = day + yearDays + monthDays + b - 1524;
    clock.second = second + 60 * (minute + 60 * hour);
    return 1;
}

CalendarDate ClockToDate(ClockValue clock) {
    const double z = clock.day;
    const double f = clock.second / 86400.0;
    double a = z;
    if (z >= 2299161) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    CalendarDate date;
    date.day = static_cast<std::int32_t>(std::trunc(b - d - std::floor(30.6001 * e) + f));
    const auto ei = static_cast<std::int32_t>(e);
    date.month = ei < 14 ? ei - 1 : ei - 13;
    const auto ci = static_cast<std::int32_t>(c);
    date.year = date.month > 2 ? ci - 4716 : ci - 4715;
    return date;
}

TimeOfDay ClockToTime(ClockValue clock) {
    return TimeOfDay{clock.second / 3600, (clock.second / 60) % 60, clock.second % 60};
}

int ClockCompare(ClockValue a, ClockValue b) {
    if (a.day != b.day) return a.day < b.day ? -1 : 1;
    if (a.second != b.second) return a.second < b.second ? -1 : 1;
    return 0;
}

ClockValue PreviewStartClock() {
    ClockValue clock;
    ClockFromDateTime(clock, 2000, 1, 18, 18, 32, 15);
    return clock;
}

void SetPrinterClock(ClockValue clock) {
    ClockCopy = clock;
}

int DaylightSavingParse(DaylightRule& rule, std::string_view text) {
    if (text.empty()) return 1;
    DaylightRule r;
    r.startMonth = twoDigits(text, 0);
    r.startDay = twoDigits(text, 2);
    r.endMonth = twoDigits(text, 5);
    r.endDay = twoDigits(text, 7);
    // The direction is the number from the eleventh character on.
    if (text.size() < 11) return 0;
    std::size_t pos = 10;
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return 0;
    std::int32_t direction = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && direction < 10)
        direction = direction * 10 + (text[pos++] - '0');
    r.direction = direction;
    if (r.startMonth < 1 || r.startMonth > 12 || r.startDay < 1 || r.startDay > 31 || r.endMonth < 1 ||
        r.endMonth > 12 || r.endDay < 1 || r.endDay > 31 || r.direction > 1)
        return 0;
    rule = r;
    return 2;
}

int DaylightSavingPeriod(const DaylightRule& rule, ClockValue clock, ClockValue& start, ClockValue& end) {
    const std::int32_t year = ClockToDate(clock).year;
    const std::int32_t startHour = rule.direction == 0 ? 1 : 2;
    const std::int32_t endHour = rule.direction == 0 ? 2 : 1;
    ClockFromDateTime(start, year, rule.startMonth, rule.startDay, startHour, 0, 0);
    ClockFromDateTime(end, year, rule.endMonth, rule.endDay, endHour, 0, 0);
    return ClockCompare(start, clock) <= 0 && ClockCompare(clock, end) < 0 ? 1 : 0;
}

ClockValue DaylightSavingApply(ClockValue& clock, std::string_view ruleText, int direction) {
    const ClockValue never{kClockNever, 0};
    DaylightRule rule;
    const int parsed = DaylightSavingParse(rule, ruleText);
    if (parsed == 0) {
        SetPrinterError(1083);
        return never;
    }
    if (parsed == 1) return never;
    ClockValue start, end;
    if (DaylightSavingPeriod(rule, clock, start, end)) {
        const bool forward =
            (direction == 0 && rule.direction == 0) || (direction == 1 && rule.direction == 1);
        clock.second += (forward ? 1 : -1) * 3600;
        if (clock.second < 0) {
            clock.second += kSecondsPerDay;
            --clock.day;
        } else if (clock.second >= kSecondsPerDay) {
            clock.second -= kSecondsPerDay;
            ++clock.day;
        }
        return end;
    }
    if (ClockCompare(PrinterClock, start) > 0) {
        const std::int32_t year = ClockToDate(clock).year;
        ClockFromDateTime(start, year + 1, rule.startMonth, rule.startDay, rule.direction == 0 ? 1 : 2, 0, 0);
    }
    return start;
}

void VariableClockSnapshot() {
    if (ClockCompare(PrinterClock, NextSwitchTime) >= 0) DaylightSwitchRefresh(ClockCopy);
    VariablesClock = PrinterClock;
}

void SetClock(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
              std::int32_t second) {
    ClockValue clock;
    if (!ClockFromDateTime(clock, year, month, day, hour, minute, second)) return;
    SetPrinterClock(clock);
    DaylightSwitchRefresh(clock);
    PrinterClock = clock;
}

void ClockSecondTick() {
    advanceOneSecond();
}

void ClockFastTick() {
    ++tickCount;
    if (++dropCounter >= kFastTickDropEvery) {
        dropCounter = 0;
        return;
    }
    if (++ticksTaken % 10 == 0) advanceOneSecond();
    ClockTickHook();
}

void ClockInit() {
    DaylightSwitchRefresh(ClockCopy);
    const CalendarDate date = ClockToDate(PrinterClock);
    if (date.year < 1992 || (date == CalendarDate{1992, 1, 1})) {
        ClockFromDateTime(PrinterClock, 1992, 1, 1, 0, 0, 10);
        SetPrinterClock(PrinterClock);
        SetPrinterError(3015);
    }
    TimerVectorSet(kSecondTickVector, &ClockSecondTick);
}

void TimerVectorSet(int vector, TimerRoutine routine) {
    if (vector >= 0 && static_cast<std::size_t>(vector) < timerVectors.size())
        timerVectors[static_cast<std::size_t>(vector)] = routine;
}

TimerRoutine TimerVectorGet(int vector) {
    if (vector < 0 || static_cast<std::size_t>(vector) >= timerVectors.size()) return nullptr;
    return timerVectors[static_cast<std::size_t>(vector)];
}

void ClockReset() {
    PrinterClock = PreviewStartClock();
    ClockCopy = ClockValue{};
    NextSwitchTime = ClockValue{};
    VariablesClock = ClockValue{};
    tickCount = 0;
    dropCounter = 0;
    ticksTaken = 0;
    timerVectors.fill(nullptr);
}

} // namespace vazi::emu
