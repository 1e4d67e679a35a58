#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/vars/CNumberLocale.h"
#include "vazi/emulator/vars/DisplayAccessors.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/MessageTables.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace vazi::emu {

namespace {

constexpr int kMachineKind = 2;

bool kindHas(int bits) {
    return (kMachineKind & bits) == bits;
}

// Shared with the display operations: the numbered texts load nothing here.
char choiceCharacter(int number) {
    DisplayTextFetch(number);
    return '\0';
}

bool oneConversion(const std::string& format, std::string_view kinds) {
    return FormatHasOneConversion(format, kinds, false);
}

std::string printInt(const std::string& format, std::int32_t value) {
    std::array<char, 128> b{};
    if (oneConversion(format, "di"))
        std::snprintf(b.data(), b.size(), format.c_str(), static_cast<int>(value));
    else
        std::snprintf(b.data(), b.size(), "%d", static_cast<int>(value));
    return b.data();
}

std::string printReal(const std::string& format, double value) {
    std::array<char, 128> b{};
    const CNumberLocale cNumbers;
    if (oneConversion(format, "fFgGeE"))
        std::snprintf(b.data(), b.size(), format.c_str(), value);
    else
        std::snprintf(b.data(), b.size(), "%.1f", value);
    return b.data();
}

SystemVariableEntry* entryOf(std::string_view name) {
    SystemVariableEntry* e = SystemVariableFindByName(SysVarList::Sys, name);
    return e ? e : SystemVariableFindByName(SysVarList::Mech, name);
}

void setIntThenStore(std::string_view name, std::int32_t value) {
    SystemVariableSetNumber(name, value);
    SystemVariableSetInt(name, value);
}

void setRealThenStore(std::string_view name, double value) {
    if (SystemVariableEntry* e = entryOf(name)) e->realValue = static_cast<float>(value);
    SystemVariableSetFloat(name, value);
}

// On: the first choice character and display text 117; off: the second and text 116.
std::string twoState(bool on, char* choice) {
    if (choice) *choice = choiceCharacter(on ? 112 : 113);
    DisplayTextFetch(on ? 117 : 116);
    return {};
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::string DisplayValueGet(std::string_view name, const std::string& format, std::int32_t low,
                            std::int32_t high, int state, char* choice) {
    if (isOneOf(name, {"SYSWARN", "SYSREEL", "SYSPDEL", "SYSNETNUM", "SYSDEFBA", "SYSDEFP", "SYSDEFS",
                       "SYSDEFQ", "SYSCORNUM", "SYSDEFROT"}))
        return printInt(format, SystemVariableGet(name));
    if (isOneOf(name, {"SYSHEIGHT", "SYSREV", "SYSDEFHO", "SYSIOFFSET", "SYSCORLEN"}))
        return printReal(format, SystemVariableReal(name));
    if (name == "SYSRIBGAP") {
        const int v = static_cast<int>(SystemVariableReal(name));
        return std::string(1, v >= 0 && v <= 9 ? static_cast<char>('0' + v) : '0');
    }
    if (name == "SYSRELDEL") return printInt(format, static_cast<std::int32_t>(SystemVariableReal(name)));
    if (isOneOf(name, {"SYSREL1", "SYSREL2", "SYSREL3"})) {
        std::string out;
        RelayModeText(name[6] - '0', -1, format, out);
        return out;
    }
    if (name == "SYSDEFO") {
        if (kindHas(2)) return printReal(format, SystemVariableGet(name) / 10.0);
        if (kindHas(1))
            return format.find('f') != std::string::npos ? printReal(format, SystemVariableGet(name))
                                                         : printInt(format, SystemVariableGet(name));
        return {};
    }
    if (name == "SYSMIRROR") {
        const char c = choiceCharacter(SystemVariableGet(name) == 1 ? 112 : 113);
        return c ? std::string(1, c) : std::string();
    }
    if (name == "SYSROLLER")
        return printReal(format,
                         std::clamp(SystemVariableReal(name), low / 10.0, std::max(low, high) / 10.0));
    if (name == "SYSCORFAST") return twoState(SystemVariableGet(name) != 0, choice);
    if (name == "PRUNNOCAS") return twoState((state < 0 ? SystemVariableGet(name) : state) != 0, choice);
    if (name == "SYSLANG") return printInt(format, LanguageGet());
    return {};
}

void DisplayValueSet(std::string_view name, const std::string& text, char offChoice) {
    const CNumberLocale cNumbers;
    const double real = std::atof(text.c_str());
    const auto integer = static_cast<std::int32_t>(std::atol(text.c_str()));
    if (isOneOf(name, {"SYSWARN", "SYSREEL", "SYSPDEL", "SYSDEFP", "SYSCORNUM"})) {
        setIntThenStore(name, integer);
    } else if (isOneOf(name, {"SYSRIBGAP", "SYSHEIGHT", "SYSRELDEL", "SYSREV", "SYSDEFHO", "SYSIOFFSET",
                              "SYSROLLER", "SYSCORLEN"})) {
        setRealThenStore(name, real);
    } else if (isOneOf(name, {"SYSREL1", "SYSREL2", "SYSREL3"})) {
        setIntThenStore(name, text.empty() ? 0 : text[0] - '0');
    } else if (name == "SYSNETNUM") {
        setIntThenStore(name, integer);
        SetNetworkAddress(integer);
        ApplySettingsGroup(3);
    } else if (name == "SYSDEFO") {
        if (kindHas(2))
            SystemVariableSetFloat(name, static_cast<std::int32_t>(real * 10));
        else if (kindHas(1))
            setIntThenStore(name, integer);
    } else if (name == "SYSDEFBA") {
        setIntThenStore("SYSDEFAB", integer);
        setIntThenStore("SYSDEFBA", integer);
    } else if (isOneOf(name, {"SYSDEFS", "SYSDEFQ", "SYSDEFROT"})) {
        setIntThenStore(name, static_cast<std::int32_t>(real));
    } else if (name == "SYSMIRROR") {
        const char first = choiceCharacter(112);
        setIntThenStore(name, !text.empty() && text[0] == first ? 1 : 0);
    } else if (name == "SYSCORFAST" || name == "PRUNNOCAS") {
        setIntThenStore(name, !text.empty() && text[0] != offChoice ? 1 : 0);
    } else if (name == "SYSLANG") {
        SetLanguageByIndex(integer);
    }
}

std::string RotationText(std::int32_t rotation) {
    if (rotation == 0) return "(0)";
    if (rotation == 2) return "(180)";
    return {};
}

} // namespace vazi::emu
