#include "vazi/emulator/vars/DisplayOperations.h"

#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/vars/CNumberLocale.h"
#include "vazi/emulator/vars/DisplayAccessors.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vazi::emu {

namespace {

constexpr int kMachineKind = 2;

bool kindHas(int bits) {
    return (kMachineKind & bits) == bits;
}

// The shared buffer the numbered display texts are loaded into; this library loads none, so
// it keeps what it holds (nothing).
std::string displayText;
bool overrideSet = false;
char overrideState = 0;
bool online = false;
bool counterSavePending = false;

const std::string& fetchDisplayText(int number) {
    DisplayTextFetch(number);
    return displayText;
}

char firstChoice() {
    const std::string& t = fetchDisplayText(112);
    return t.empty() ? '\0' : t[0];
}

char secondChoice() {
    const std::string& t = fetchDisplayText(113);
    return t.empty() ? '\0' : t[0];
}

bool oneConversion(const std::string& format, std::string_view kinds) {
    return FormatHasOneConversion(format, kinds, true);
}

std::string printInt(const std::string& format, long value) {
    std::array<char, 128> b{};
    const bool isLong = format.find('l') != std::string::npos;
    if (!oneConversion(format, "di"))
        std::snprintf(b.data(), b.size(), "%ld", value);
    else if (isLong)
        std::snprintf(b.data(), b.size(), format.c_str(), value);
    else
        std::snprintf(b.data(), b.size(), format.c_str(), static_cast<int>(value));
    return b.data();
}

std::string printReal(const std::string& format, double value) {
    std::array<char, 128> b{};
    const CNumberLocale cNumbers;
    if (oneConversion(format, "fFgGeE") && format.find('l') == std::string::npos)
        std::snprintf(b.data(), b.size(), format.c_str(), value);
    else
        std::snprintf(b.data(), b.size(), "%.1f", value);
    return b.data();
}

std::string printText(const std::string& format, const std::string& text) {
    const auto at = format.find("%s");
    if (at == std::string::npos) return text;
    return format.substr(0, at) + text + format.substr(at + 2);
}

std::string cut18(std::string text) {
    if (text.size() > 18) text.resize(18);
    return text;
}

char dateSeparator() {
    const std::string& t = fetchDisplayText(165);
    return t.empty() ? '\0' : t[0];
}

std::string passName(int n) {
    return "SYSPASS" + std::to_string(n);
}

} // namespace

int UserEntry(int n, int& enabled, std::string& name, std::string& code) {
    if (n == 0) {
        code = SystemVariableText("SYSPASS0");
        enabled = 1;
        name.clear();
        return 1;
    }
    if (n < 1 || n > 9) return 0;
    // The three fields are read one after the other through the keypad's confirmation, which
    // nobody gives in this library.
    std::string field = SystemVariableText(passName(n));
    FillText(field, static_cast<std::int32_t>(field.size()), ' ');
    if (!KeypadConfirm()) return 0;
    const auto comma1 = field.find(',');
    enabled = !field.empty() && field[0] == '1';
    if (!KeypadConfirm() || comma1 == std::string::npos) return 0;
    const auto comma2 = field.find(',', comma1 + 1);
    name = field.substr(comma1 + 1, comma2 == std::string::npos ? std::string::npos : comma2 - comma1 - 1);
    code = comma2 == std::string::npos ? std::string() : field.substr(comma2 + 1);
    return 1;
}

int UserEntryStore(int n, int enabled, const std::string& name, const std::string& code) {
    if (n < 0 || n > 9) return 0;
    if (n == 0)
        SystemVariableSetText("SYSPASS0", code);
    else
        SystemVariableSetText(passName(n), std::to_string(enabled) + "," + name + "," + code);
    return 1;
}

int UserEnabled(int n) {
    if (n == 0) return 1;
    int enabled = 0;
    std::string name, code;
    return UserEntry(n, enabled, name, code) && enabled ? 1 : 0;
}

int UserCodeCheck(const std::string& code, int n) {
    if (code.empty()) return 0;
    int enabled = 0;
    std::string name, stored;
    if (n == 0) return UserEntry(0, enabled, name, stored) && stored == code ? 1 : 0;
    if (n < 1 || n > 9) return 0;
    for (int user = n; user <= 9; ++user)
        if (UserEntry(user, enabled, name, stored) && !stored.empty() && stored == code) return 1;
    return 0;
}

int SupervisorUnlock(const std::string& code) {
    if (!UserCodeCheck(code, 0)) return 0;
    UnlockCommands();
    return 1;
}

int RelayModeText(int relay, int mode, const std::string& format, std::string& out) {
    if (mode < 0) {
        mode = SystemVariableGet("SYSREL" + std::to_string(relay));
        if (relay == 1 && (mode < 0 || (mode > 2 && mode != 4))) mode = 0;
        if (relay == 2 && (mode < 0 || mode > 4)) mode = 1;
        if (relay == 3 && (mode < 0 || (mode > 1 && mode != 4))) mode = 1;
    }
    int text = 189;
    if (relay == 1 && mode >= 0 && mode <= 2)
        text = 136 + mode;
    else if (relay == 1 && mode == 4)
        text = 189;
    else if (relay == 2 && mode >= 0 && mode <= 2)
        text = 139 + mode;
    else if (relay == 2 && (mode == 3 || mode == 4))
        text = 189;
    else if (relay == 3 && (mode == 0 || mode == 1))
        text = 142 + mode;
    else
        mode = 4;
    out = printText(format, fetchDisplayText(text));
    return mode;
}

void TwoStateText(char& state, const std::string& format, std::string& out) {
    if (state != firstChoice() && state != secondChoice())
        state = overrideSet ? overrideState : secondChoice();
    out = printText(format, fetchDisplayText(state == firstChoice() ? 35 : 185));
}

void TwoStateOverride(char character) {
    overrideSet = true;
    overrideState = character != firstChoice() ? secondChoice() : firstChoice();
}

void DaylightSavingStore(int startDay, int startMonth, int endDay, int endMonth, char sign) {
    std::array<char, 64> b{};
    std::snprintf(b.data(), b.size(), "%02d%02d,%02d%02d,%c", startMonth, startDay, endMonth, endDay,
                  sign == '+' ? '0' : '1');
    SystemVariableSetText("SYSDSAVE", b.data());
}

namespace {
// Day, separator and month of the rule's start (offset 0) or end (offset 5).
std::string ruleDate(std::size_t offset) {
    const std::string rule = SystemVariableText("SYSDSAVE");
    const char sep = dateSeparator();
    if (rule.size() < offset + 4) return std::string("  ") + sep + "  ";
    return rule.substr(offset + 2, 2) + sep + rule.substr(offset, 2);
}
} // namespace

std::string DaylightSavingStartText() {
    return ruleDate(0);
}

std::string DaylightSavingEndText() {
    return ruleDate(5);
}

char DaylightSavingDirection() {
    const std::string rule = SystemVariableText("SYSDSAVE");
    if (rule.size() < 11) return 0;
    return rule[10] == '0' ? '+' : '-';
}

std::string DisplayDateTimeText(int flags) {
    DaylightSwitchRefresh(ClockValue{});
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 64> b{};
    const char sep = dateSeparator();
    if (flags & (1 << 10))
        std::snprintf(b.data(), b.size(), "%2.2d%c%2.2d%c%4.4d", local.tm_mday, sep, local.tm_mon + 1, sep,
                      local.tm_year + 1900);
    else if (flags & (1 << 13))
        std::snprintf(b.data(), b.size(), "%2.2d:%2.2d:%2.2d", local.tm_hour, local.tm_min, local.tm_sec);
    return b.data();
}

std::string DisplayStatusLine(int line) {
    if (line < 0 || line > 5) return {};
    const std::string text = fetchDisplayText(125 + line);
    std::array<char, 96> b{};
    const char sep = dateSeparator();
    std::int32_t value = 0;
    switch (line) {
    case 0:
    case 2:
    case 5:
        ReadCounterGroup(3, line == 0 ? 2 : line == 2 ? 6 : 10, value);
        std::snprintf(b.data(), b.size(), "%s %ld", text.c_str(), static_cast<long>(value));
        break;
    case 1:
        std::snprintf(b.data(), b.size(), "%s %s", text.c_str(), CountText2().c_str());
        break;
    default: {
        // The counter group leaves the caller's clock value as it was, and the caller starts
        // from the printer clock, so both lines show its date.
        ClockValue when = PrinterClock;
        ReadCounterGroup(3, line == 3 ? 8 : 9, when.day);
        const CalendarDate d = ClockToDate(when);
        if (line == 3)
            std::snprintf(b.data(), b.size(), "%s%2.2d%c%2.2d%c%4.4d", text.c_str(), d.day, sep, d.month, sep,
                          d.year);
        else
            std::snprintf(b.data(), b.size(), "%s%2.2d%c%2.2d%c%2.2d", text.c_str(), d.day, sep, d.month, sep,
                          d.year);
    }
    }
    return cut18(b.data());
}

std::string DisplayUserLine(int n) {
    int enabled = 0;
    std::string name, code;
    if (!UserEntry(n, enabled, name, code)) return cut18(std::to_string(n) + " --");
    return cut18(name + "," + code);
}

std::int32_t ScaledMachineNumber() {
    const std::int32_t q = FirmwareVersionNumber() / 12;
    if (kindHas(8 | 2)) return q;
    if (kindHas(2)) return std::min(q, 99);
    if (kindHas(1)) return std::min(q, 999);
    return q;
}

int AutoPrintCheck(const std::string& text) {
    const int result = text.compare("Auto Print");
    if (result == 0) DisplayNotify(1006, 0);
    return result;
}

int OnlineStateSet(int state) {
    if (state == 0 || state == 1) {
        online = state == 1;
        counterSavePending = true;
    } else if (state == 1001) {
        online = true;
    }
    return state;
}

bool OnlineState() {
    return online;
}

bool CounterSavePending() {
    return counterSavePending;
}

void CounterSavePendingSet(bool pending) {
    counterSavePending = pending;
}

std::string SelectedFormatName() {
    const std::string& name = detail::state.currentFormatName;
    if (name.find_first_not_of(' ') == std::string::npos) return {};
    return name;
}

void SelectFormatName(const std::string& name) {
    detail::state.currentFormatName = name.substr(0, 15);
    counterSavePending = true;
}

std::int32_t LanguageLetterGet(std::int32_t selector, std::int32_t& letter) {
    letter = DisplayLanguageLetter(selector, letter);
    return letter;
}

int ValueEditStep(std::string& text, std::int32_t low, std::int32_t high, const std::string& format,
                  std::uint32_t kind, int step) {
    auto has = [&](int bit) { return (kind >> bit) & 1u; };
    if (has(15)) {
        if (text.empty()) text = std::string(1, static_cast<char>(low));
        int c = static_cast<unsigned char>(text[0]) + step;
        int result = 1;
        if (c < low) {
            c = high;
            result = 0;
        } else if (c > high) {
            c = low;
            result = 0;
        }
        text = std::string(1, static_cast<char>(c));
        return result;
    }
    if (has(16)) {
        const char c = text.empty() ? '\0' : text[0];
        if (c == static_cast<char>(low))
            text = std::string(1, static_cast<char>(high));
        else
            text = std::string(1, static_cast<char>(low));
        return 1;
    }
    if (has(17)) {
        const char c = text.empty() ? '\0' : text[0];
        if (c == firstChoice())
            text = std::string(1, secondChoice());
        else if (c == secondChoice())
            text = std::string(1, firstChoice());
        return 1;
    }
    if (has(6) || has(19) || has(11)) {
        double value = 0.1 * step;
        {
            const CNumberLocale cNumbers;
            value += std::atof(text.c_str());
        }
        const double lo = low / 10.0, hi = high / 10.0;
        int result = 1;
        // Half a tenth of slack, so a value on a limit counts as inside.
        if (value < lo - 0.05) {
            value = lo;
            result = 0;
        } else if (value > hi + 0.05) {
            value = hi;
            result = 0;
        }
        text = printReal(format, value);
        return result;
    }
    if (has(5) && has(8)) return 1;
    if (has(5) || has(20)) {
        const long value = std::atol(text.c_str()) + step;
        const long held = std::clamp<long>(value, low, high);
        text = printInt(format, held);
        return value >= low && value <= high ? 1 : 0;
    }
    if (has(9)) {
        FillText(text, static_cast<std::int32_t>(text.size()), '0');
        std::int32_t outs[6] = {};
        return KeypadEntry(0, text, outs) == -1 ? 1 : 0;
    }
    return 1;
}

void DisplayOperationsReset() {
    overrideSet = false;
    overrideState = 0;
    online = false;
    counterSavePending = false;
}

// A caller's format is used only when it holds exactly one conversion of the wanted kind, so
// no format can read past its arguments.
bool FormatHasOneConversion(const std::string& format, std::string_view kinds, bool allowLong) {
    const std::string_view flags = allowLong ? "-+ 0#.0123456789l" : "-+ 0#.0123456789";
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && flags.find(format[j]) != std::string_view::npos)
            ++j;
        if (j >= format.size() || kinds.find(format[j]) == std::string_view::npos) return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

} // namespace vazi::emu
