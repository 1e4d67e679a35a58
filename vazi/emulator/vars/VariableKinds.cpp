// The texts of the clock, date, counter and shift-code variables.
#include "vazi/emulator/vars/VariableKinds.h"

#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace vazi::emu {

namespace {

constexpr std::int32_t kDay = 86400;
// 31 December 9999: no offset a definition gives moves a date past it.
constexpr std::int32_t kLastDayNumber = 5373484;
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string threeDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", v);
    return buf;
}

// The fields of a comma-separated definition.
std::string_view field(std::string_view text, int index) {
    for (int i = 0; i < index; ++i) {
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) return {};
        text.remove_prefix(comma + 1);
    }
    return text.substr(0, text.find(','));
}

std::int32_t number(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    if (negative) v = -v;
    if (v > 2147483647) v = 2147483647;
    if (v < -2147483647) v = -2147483647;
    return static_cast<std::int32_t>(v);
}

// Division rounded toward minus infinity, so offsets of any size land in the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void markChanged(VarRecord& r) {
    r.flags |= 1;
}

// Day of year of the first Monday of the year.
int firstMonday(int year) {
    ClockValue jan1;
    ClockFromDateTime(jan1, year, 1, 1, 1, 1, 1);
    const int f = 8 - jan1.day % 7;
    return f == 8 ? 1 : f;
}

std::string listItemOf(const char* variable, int index) {
    std::string item = ListItem(SystemVariableText(variable), index);
    const auto lf = item.find('\n');
    if (lf != std::string::npos) item.resize(lf);
    return item;
}

void evaluateTime(VarRecord& r) {
    const std::int32_t now = VariablesClock.second;
    const std::int32_t period = now / r.periodLength;
    if (period == r.lastPeriod) return;
    // The offset comes from the definition text: reduced to the day in 64 bits, it cannot overflow.
    const std::int64_t shifted = std::int64_t{now} + std::int64_t{r.offsetMinutes} * 60;
    const auto s = static_cast<std::int32_t>(shifted - floorDiv(shifted, kDay) * kDay);
    TimeOfDay t = ClockToTime({0, s});
    bool afternoon = false;
    if (r.kind == '8') {
        if (t.hour >= 12) {
            t.hour -= 12;
            afternoon = true;
        }
        if (t.hour == 0) t.hour = 12;
    }
    std::string text;
    switch (r.format) {
    case 1:
        text = twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
        break;
    case 2:
        text = twoDigits(t.hour) + ":" + twoDigits(t.minute);
        break;
    case 3:
        text = twoDigits(t.hour) + twoDigits(t.minute);
        break;
    case 4:
        text = twoDigits(t.hour);
        break;
    case 5:
        text = twoDigits(t.minute);
        break;
    case 6:
        text = twoDigits(t.second);
        break;
    default:
        text = "???";
        break;
    }
    if (r.kind == '8') text += afternoon ? r.afternoon : r.morning;
    r.text = text;
    markChanged(r);
    r.lastPeriod = period;
}

void evaluateDate(VarRecord& r) {
    if (r.dayOffset != 0 && r.monthOffset != 0) {
        SetPrinterError(1140);
        return;
    }
    const std::int32_t rollover = r.rolloverMinutes != 0
                                      ? r.rolloverMinutes
                                      : static_cast<std::int32_t>(SystemVariableReal("SYSTIMEOFF"));
    // Offsets come from the definition text: worked in 64 bits, the day number stays in range.
    const std::int64_t shifted = std::int64_t{VariablesClock.second} - std::int64_t{rollover} * 60;
    const auto day = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(VariablesClock.day + floorDiv(shifted, kDay), 0, kLastDayNumber));
    if (day == r.lastDay) return;
    r.lastDay = day;
    const auto shownDay = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{day} + r.dayOffset, 0, kLastDayNumber));
    CalendarDate d = ClockToDate({shownDay, 0});
    if (r.monthOffset != 0) {
        const std::int64_t months = std::int64_t{d.month} - 1 + r.monthOffset;
        const std::int64_t years = floorDiv(months, 12);
        d.month = static_cast<std::int32_t>(months - years * 12 + 1);
        if (r.kind == '6') d.year = static_cast<std::int32_t>(d.year + years);
        if (r.kind == '5' && d.day > kMonthDays[d.month - 1]) d.day = kMonthDays[d.month - 1];
    }
    const bool leap = d.year % 4 == 0;
    const int dayOfYear = kDaysBefore[d.month - 1] + d.day;
    const int dayOfYearLeap = dayOfYear + (leap && d.month > 2 ? 1 : 0);
    std::string text = r.text;
    if (r.kind == '5') {
        switch (r.format) {
        case 1:
            text = twoDigits(d.day);
            break;
        case 2:
            text = listItemOf("SYSDAY1", shownDay % 7);
            break;
        case 3:
            text = listItemOf("SYSDAY3", shownDay % 7);
            break;
        case 4:
            text = listItemOf("SYSDAY", shownDay % 7);
            break;
        case 5:
            text = threeDigits(d.month == 2 && d.day == 29 ? 366 : dayOfYear);
            break;
        case 6:
            text = threeDigits(dayOfYearLeap);
            break;
        default:
            text = "???";
            break;
        }
    } else if (r.kind == '7') {
        if (r.format == 1) text = twoDigits(d.month);
        if (r.format == 2) text = listItemOf("SYSMON3", d.month - 1);
        if (r.format == 3) text = listItemOf("SYSMONTH", d.month - 1);
        if (r.format == 4) text = listItemOf("SYSMON1", d.month - 1);
    } else {
        if (r.format == 1) text = std::string(1, static_cast<char>('0' + d.year % 10));
        if (r.format == 2) text = twoDigits(d.year % 100);
        if (r.format == 3) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d", d.year);
            text = buf;
        }
        if (r.format == 4) text = twoDigits(WeekNumber(d.year, dayOfYearLeap));
    }
    r.text = text;
    markChanged(r);
}

void counterText(VarRecord& r) {
    if (r.kind != '4' || !r.counter) return;
    const std::int64_t n = r.repeat ? std::int64_t{r.counter->count} / r.repeat : r.counter->count;
    const auto value = static_cast<std::int32_t>(static_cast<std::int64_t>(r.start) + n * r.step);
    std::string digits = NumberToTextSigned2(value, 10);
    if (digits.size() > static_cast<std::size_t>(r.width)) {
        SetPrinterError(r.scope == 2 ? 1073 : 1074);
        return;
    }
    const std::size_t pad = static_cast<std::size_t>(r.width) - digits.size();
    if (r.justify == 0)
        r.text = digits + std::string(pad, ' ');
    else
        r.text = std::string(pad, r.leadingZeros ? '0' : ' ') + digits;
}

} // namespace

int WeekNumber(int year, int d) {
    const int leapLimit = year % 4 == 0 ? 363 : 362;
    const int nextF = firstMonday(year + 1);
    if (d > 362 && nextF > 4 && d - (nextF - 5) > leapLimit) return 1;
    int f = firstMonday(year);
    if (d < 4 && f <= 4 && f > d) {
        d += (year - 1) % 4 == 0 ? 366 : 365;
        f = firstMonday(year - 1);
    }
    d -= 1;
    f -= 1;
    if (f < 4)
        d -= f;
    else
        d -= f - 7;
    return d / 7 + 1;
}

void TimeHandler(VarRecord& r, int mode, std::string_view definition) {
    if (mode == 4) return;
    r.flags &= static_cast<std::uint8_t>(~1u);
    if (mode == 0) {
        const std::string_view head = field(definition, 0);
        r.format = head.empty() ? 0 : head[0] - '0';
        r.offsetMinutes = head.size() > 1 ? number(head.substr(1)) : 0;
        r.periodLength = r.format == 4 ? 3600 : (r.format == 2 || r.format == 3 || r.format == 5) ? 60 : 1;
        r.lastPeriod = -1;
        if (r.kind == '8') {
            r.morning = std::string(field(definition, 1).substr(0, 9));
            r.afternoon = std::string(field(definition, 2).substr(0, 9));
        }
    }
    if (mode == 0 || (mode & 1)) evaluateTime(r);
}

void DateHandler(VarRecord& r, int mode, std::string_view definition) {
    if (mode == 4) return;
    r.flags &= static_cast<std::uint8_t>(~1u);
    if (mode == 0) {
        const std::string_view head = field(definition, 0);
        r.format = head.empty() ? 0 : head[0] - '0';
        r.dayOffset = head.size() > 1 ? number(head.substr(1)) : 0;
        r.rolloverMinutes = number(field(definition, 1));
        r.monthOffset = number(field(definition, 2));
        r.lastDay = -1;
    }
    if (mode == 0 || (mode & 1)) evaluateDate(r);
}

void CounterHandler(VarRecord& r, int mode, std::string_view definition) {
    if (mode == 4) return;
    r.flags &= static_cast<std::uint8_t>(~1u);
    if (mode == 0) {
        const std::string_view startField = field(definition, 0);
        r.width = static_cast<int>(startField.size());
        r.leadingZeros = !startField.empty() && startField[0] == '0';
        r.start = number(startField);
        const std::string_view j = field(definition, 1), st = field(definition, 2),
                               rep = field(definition, 3), lim = field(definition, 4);
        r.justify = j.empty() ? 0 : number(j);
        r.step = st.empty() ? 1 : number(st);
        r.repeat = rep.empty() ? 0 : number(rep);
        const std::int32_t limit = lim.empty() ? 2147483647 : number(lim);
        // Worked wide: the fields of a definition may lie anywhere in 32 bits.
        r.range = limit != 0 && r.start != 0 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                   std::int64_t{limit} - r.start, INT32_MIN, INT32_MAX))
                                             : limit;
        bool found = false;
        r.counter = VarNameTable(0, r.scope, r.name, found);
        if (!r.counter) return;
        if (!found) {
            const std::string_view c = r.kind == '4' ? field(definition, 5) : std::string_view();
            r.counter->count = c.empty() ? 0 : number(c);
        }
        markChanged(r);
        counterText(r);
        return;
    }
    if (!r.counter) return;
    if (mode & 2) {
        const std::int64_t old = r.counter->count;
        std::int64_t next = old + 1;
        if (r.repeat) {
            if (next / r.repeat > r.range) next = 0;
            r.counter->count = static_cast<std::int32_t>(next);
            if (old / r.repeat != next / r.repeat) markChanged(r);
        } else {
            if (next > r.range) next = 0;
            r.counter->count = static_cast<std::int32_t>(next);
            markChanged(r);
        }
    }
    if (mode & 8) markChanged(r);
    if (r.flags & 1) counterText(r);
}

void ShiftHandler(VarRecord& r, int mode, std::string_view definition) {
    if (mode == 4) {
        if (r.shiftTable) r.shiftTable->inUse = false;
        r.shiftTable = nullptr;
        return;
    }
    r.flags &= static_cast<std::uint8_t>(~1u);
    if (mode == 0) {
        r.shiftTable = ShiftTableSlot(0);
        if (!r.shiftTable) {
            SetPrinterError(1126);
            return;
        }
        r.shiftTable->times.fill(-1);
        for (std::size_t i = 0; i < r.shiftTable->times.size(); ++i) {
            const std::string_view f = field(definition, static_cast<int>(i));
            if (f.size() < 4) break;
            r.shiftTable->times[i] = number(f.substr(0, 2)) * 3600 + number(f.substr(2, 2)) * 60;
        }
        r.lastShift = -1;
    }
    if (!r.shiftTable || !(mode == 0 || (mode & 1))) return;
    const auto& times = r.shiftTable->times;
    std::size_t count = 0;
    while (count < times.size() && times[count] >= 0)
        ++count;
    std::size_t i = 0;
    while (i < count && times[i] <= VariablesClock.second)
        ++i;
    if (i == count || i == 0) i = count;
    if (static_cast<std::int32_t>(i) != r.lastShift) {
        r.text = listItemOf("SYSSHIFT", static_cast<int>(i) - 1);
        r.lastShift = static_cast<std::int32_t>(i);
        markChanged(r);
    }
}

std::string ListItem(std::string_view list, int index) {
    const auto lf = list.find('\n');
    if (lf == std::string_view::npos || lf >= 200 || index < 0) return "???";
    list = list.substr(0, lf + 1);
    for (int i = 0; i < index; ++i) {
        const auto comma = list.find(',');
        if (comma == std::string_view::npos) return "???";
        list.remove_prefix(comma + 1);
    }
    const auto end = list.find_first_of(",\n");
    std::string item(list.substr(0, end));
    // Items are kept in 19 characters.
    if (item.size() > 19) item.resize(19);
    return item.empty() ? "???" : item;
}

std::string NumberToTextUnsigned(std::uint32_t value, int base) {
    if (base < 2 || base > 36) base = 10;
    char buf[40];
    int n = 0;
    do {
        const auto digit = static_cast<int>(value % static_cast<std::uint32_t>(base));
        buf[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
        value /= static_cast<std::uint32_t>(base);
    } while (value && n < 39);
    std::string out;
    while (n > 0)
        out += buf[--n];
    return out;
}

std::string NumberToTextSigned(std::int32_t value, int base) {
    if (value >= 0) return NumberToTextUnsigned(static_cast<std::uint32_t>(value), base);
    return "-" + NumberToTextUnsigned(0u - static_cast<std::uint32_t>(value), base);
}

// The counters' own conversion; the texts come back by value, so it needs no buffer of its own.
std::string NumberToTextSigned2(std::int32_t value, int base) {
    return NumberToTextSigned(value, base);
}

} // namespace vazi::emu
