// Setting system variables by name, with their side effects and their files.
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/MessageTables.h"
#include "vazi/emulator/vars/RecordFiles.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vazi::emu {

namespace {

constexpr std::size_t kListLineLimit = 200;
constexpr std::uint8_t kSystemFileType = 5;

// The leading decimal number of a text, read under the C locale; 0 when there is none.
double leadingNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc()) value = 0.0;
    return negative ? -value : value;
}

int twoDigitNumber(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    return static_cast<int>(leadingNumber(text.substr(pos, 2)));
}

std::string_view upToLf(std::string_view text) {
    const auto lf = text.find('\n');
    if (lf != std::string_view::npos) text = text.substr(0, lf);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

// The clock took a new value: the clock copy and the daylight-saving check follow it.
void clockChanged() {
    SetPrinterClock(PrinterClock);
    DaylightSwitchRefresh(PrinterClock);
}

int takeInteger(SystemVariableEntry& e, std::string_view text) {
    // Read wide and compare as unsigned 32-bit numbers, as the printer does.
    const double number = leadingNumber(text);
    if (!e.settable) return 0;
    const auto value = std::isfinite(number) && std::fabs(number) < 9.2e18 ? static_cast<std::int64_t>(number)
                                                                           : std::int64_t{-1};
    const auto u = static_cast<std::uint32_t>(value);
    const auto lo = static_cast<std::uint32_t>(SystemVariableMinInt(e));
    const auto hi = static_cast<std::uint32_t>(SystemVariableMaxInt(e));
    if (u < lo || u > hi) {
        SetPrinterError(1084);
        return 0;
    }
    const std::string_view name = e.name;
    if ((name == "SYSREL1" || name == "SYSREL2" || name == "SYSREL3") && value >= 10) {
        SetRelayOutput(name[6] - '0', value == 11 || value == 13 ? 1 : 0);
        if (value >= 12) return 0;
    }
    e.intValue = static_cast<std::int32_t>(u);
    if (name == "SYSNETNUM") {
        ApplySettingsGroup(3);
        SetNetworkAddress(e.intValue);
    } else if (name == "SYSILEN") {
        const double step = SystemVariableReal("PSTEPHORIZ");
        // A step of 0 is within its limits; the lengths are then 0 rather than a division by 0.
        if (e.intValue != 0 && step > 0.0) {
            ImageLengthSteps = static_cast<std::int32_t>(e.intValue / step);
            ImageLengthStepsWithMargin = static_cast<std::int32_t>((e.intValue + 5) / step);
        } else {
            ImageLengthSteps = 0;
            ImageLengthStepsWithMargin = 0;
        }
        SystemVariableSetNumber("SYSINUM", 0);
    } else if (name == "SYSRHEIGHT") {
        DisplayNotify(1025, 0);
        return 0;
    } else if (name == "SYSLANG") {
        SetDisplayLanguage();
    } else if (name == "SYSCASS" || name == "SYSVPSET") {
        return 0;
    }
    return 1;
}

int takeReal(SystemVariableEntry& e, std::string_view text) {
    const double number = leadingNumber(text);
    if (!e.settable) return 0;
    const auto value = static_cast<float>(number);
    if (value < static_cast<float>(SystemVariableMinFloat(e)) ||
        value > static_cast<float>(SystemVariableMaxFloat(e))) {
        SetPrinterError(1084);
        return 0;
    }
    e.realValue = value;
    return 1;
}

int takeTime(std::string_view text) {
    const int hours = twoDigitNumber(text, 0);
    const int minutes = twoDigitNumber(text, 2);
    const int s = hours * 3600 + minutes * 60;
    if (s < 0 || s > 86400) {
        SetPrinterError(1079);
        return 0;
    }
    // 24:00 is midnight at the start of the next day.
    PrinterClock.second = s % 86400;
    if (s == 86400) ++PrinterClock.day;
    clockChanged();
    return 0;
}

int takeDate(std::string_view text) {
    const TimeOfDay t = ClockToTime(PrinterClock);
    ClockValue clock;
    const int day = twoDigitNumber(text, 0);
    const int month = twoDigitNumber(text, 2);
    const int year = text.size() > 4 ? static_cast<int>(leadingNumber(text.substr(4, 4))) : 0;
    if (!ClockFromDateTime(clock, year, month, day, t.hour, t.minute, t.second)) {
        SetPrinterError(1080);
        return 0;
    }
    PrinterClock = clock;
    clockChanged();
    return 0;
}

int takeText(SystemVariableEntry& e, std::string_view text) {
    if (!e.settable) return 0;
    const auto lf = text.find('\n');
    const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
    if (length > static_cast<std::size_t>(e.maxLength())) {
        SetPrinterError(1029);
        return 0;
    }
    const int kind = e.textKind();
    const bool list = (kind >= 3 && kind <= 8) || kind == 19;
    if (list) {
        if (lf == std::string_view::npos || lf >= kListLineLimit) {
            SetPrinterError(1029);
            return 0;
        }
        e.text = std::string(text.substr(0, lf + 1));
        return 1;
    }
    const std::string_view plain = upToLf(text);
    switch (kind) {
    case 1:
        return takeTime(plain);
    case 2:
        return takeDate(plain);
    case 20: {
        const bool printable = !plain.empty() && static_cast<unsigned char>(plain[0]) > ' ' &&
                               static_cast<unsigned char>(plain[0]) < 0x7F;
        e.text.clear();
        if (printable && plain.size() <= 15) {
            e.text = std::string(plain);
            e.text.resize(15, ' ');
        }
        return 1;
    }
    case 21:
    case 24:
    case 25:
        SetPrinterError(4095);
        return 0;
    case 22:
        if (e.text.empty() || e.text[0] != '0') return 0;
        if (!plain.empty() && plain[0] >= '1' && plain[0] <= '4') {
            e.text = std::string(plain);
            UnlockCommands();
        }
        return 0;
    case 23:
        // The address goes to the network settings; it is kept in memory, not in "SYS".
        e.text = std::string(plain);
        ApplySettingsGroup(e.name == std::string_view("SYSIPADDR")   ? 8
                           : e.name == std::string_view("SYSIPMASK") ? 9
                                                                     : 10);
        return 0;
    case 26:
        e.text = std::string(plain);
        ComTrigParse(e.text);
        return 1;
    case 27:
        e.text = std::string(plain);
        return 2;
    case 28: {
        const int code = BaudRateCode(static_cast<std::int64_t>(leadingNumber(plain)));
        if (code) MachineSettingCode(14);
        return 0;
    }
    default:
        break;
    }
    e.text = std::string(plain);
    if (kind == 17) ApplySettingsGroup(2);
    return 1;
}

bool sysChanged = false;
bool mechChanged = false;

} // namespace

int BaudRateCode(std::int64_t n) {
    if (n > 4000 && n < 5000) return 4;
    if (n > 9000 && n < 10000) return 5;
    if (n > 19000 && n < 22000) return 6;
    if (n > 37000 && n < 40000) return 7;
    if (n > 56000 && n < 60000) return 8;
    if (n > 114000 && n < 120000) return 9;
    if (n > 200000 && n < 250000) return 10;
    return 0;
}

void SystemVariableSet(std::string_view name, std::string_view text, int store) {
    const char* file = "SYS";
    bool* changed = &sysChanged;
    SystemVariableEntry* e = SystemVariableFindByName(SysVarList::Sys, name);
    if (!e) {
        e = SystemVariableFindByName(SysVarList::Mech, name);
        file = "MECH";
        changed = &mechChanged;
    }
    if (!e) {
        SetPrinterError(1026);
        return;
    }
    int result = 0;
    switch (e->type) {
    case SysVarType::Integer:
        result = takeInteger(*e, text);
        break;
    case SysVarType::Real:
        result = takeReal(*e, text);
        break;
    case SysVarType::Text:
        result = takeText(*e, text);
        break;
    }
    if (result == 0 || store == 0) return;
    if (result == 1) *changed = true;
    const std::string stored = SystemVariableToText(*e);
    // A list keeps its own LF as the line's end.
    const std::string line =
        std::string(upToLf(e->type == SysVarType::Text ? std::string_view(e->text) : stored)) + "\n";
    RecordFileUpdate(file, "TMP1", kSystemFileType, e->name, {}, e->name, line);
}

void SystemVariableSetInt(std::string_view name, std::int64_t value) {
    SystemVariableSet(name, std::to_string(static_cast<std::uint32_t>(value)) + "\n", 1);
}

void SystemVariableSetText(std::string_view name, std::string_view text) {
    std::string t(text.substr(0, 278));
    if (t.empty() || t.back() != '\n') t += '\n';
    SystemVariableSet(name, t, 1);
}

void SystemVariableSetFloat(std::string_view name, double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed, 6);
    *r.ptr = '\0';
    SystemVariableSet(name, std::string(buf) + "\n", 1);
}

void FormatDefaultSet(std::string_view name, std::string_view text) {
    SystemVariableEntry* e = SystemVariableFindByName(SysVarList::FormatDefaults, name);
    if (!e) {
        SetPrinterError(1028);
        return;
    }
    if (e->type == SysVarType::Integer)
        takeInteger(*e, text);
    else
        takeReal(*e, text);
}

void ComTrigParse(std::string_view text) {
    ComTriggers = TriggerTable{};
    std::size_t pos = 0;
    std::size_t count = 0;
    for (;;) {
        const auto comma = text.find(',', pos);
        if (comma == std::string_view::npos) break;
        // A distance the table's signed 32-bit entries cannot hold makes the list invalid.
        const double number = std::trunc(leadingNumber(text.substr(pos, comma - pos)));
        if (number < INT32_MIN || number > INT32_MAX) {
            SetPrinterError(1148);
            break;
        }
        const auto distance = static_cast<std::int32_t>(number);
        if (distance == 0) {
            // Nine distances of up to 2^31 each: the sum and the loop length are taken in 64 bits.
            std::int64_t sum = 0;
            for (std::size_t i = 1; i < ComTriggers.entries.size(); ++i) {
                if (ComTriggers.entries[i].distance <= 0) break;
                sum += ComTriggers.entries[i].distance;
            }
            const std::int64_t first = ComTriggers.entries[0].distance;
            const std::int64_t loop = first - (sum + first / 100);
            if (loop < 10) SetPrinterError(1149);
            // Only a loop far below 10 can leave the 32-bit range; the entry keeps it below 10.
            ComTriggers.entries[0].distance =
                static_cast<std::int32_t>(std::max<std::int64_t>(loop, INT32_MIN));
            ComTriggers.valid = 1;
            break;
        }
        const std::size_t codeStart = comma + 1;
        auto codeEnd = text.find(',', codeStart);
        if (codeEnd == std::string_view::npos) codeEnd = text.size();
        if (codeEnd - codeStart < 2 || count >= ComTriggers.entries.size()) {
            SetPrinterError(1148);
            break;
        }
        // Only the code's last two digits are kept, so they are taken from the number as read,
        // whatever its size.
        const double code = std::trunc(leadingNumber(text.substr(codeStart, codeEnd - codeStart)));
        TriggerEntry& t = ComTriggers.entries[count++];
        t.distance = distance;
        t.tens = static_cast<std::uint8_t>(static_cast<int>(std::fmod(std::trunc(code / 10), 10)));
        t.units = static_cast<std::uint8_t>(static_cast<int>(std::fmod(code, 10)));
        pos = codeEnd < text.size() ? codeEnd + 1 : text.size();
    }
    if (count > 0 && SystemVariableGet("SYSILEN") == 0) SetPrinterError(1151);
}

} // namespace vazi::emu
