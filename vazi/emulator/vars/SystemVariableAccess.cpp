#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <array>
#include <charconv>

namespace vazi::emu {

namespace {

struct NumberVariable {
    const char* name;
    std::int32_t defaultValue;
    std::int32_t value;
};

std::array<NumberVariable, 16> variables{{
    {"SYSNOOVERFLOWMSG", 0, 0},
    {"SYSNETNUM", 0, 0},
    {"SYSDEFROT", 0, 0},
    {"ROTATE", 0, 0},
    {"SYSCHARSET", 0, 0},
    {"SYSSFG", 0, 0},
    {"SYSUPMOD", 0, 0},
    {"SYSCODOUBLE", 0, 0},
    {"SYSILEN", 0, 0},
    {"SYSSINGLEF", 0, 0},
    {"SYSUPFAST", 0, 0},
    {"SYSACOUNT", 0, 0},
    {"SYSRLEFT", 0, 0},
    {"SYSHS", 0, 0},
    {"SYSFASTFONT", 0, 0},
    {"SYSRBARST", 0, 0},
}};

bool sameName(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return i == a.size() && b[i] == '\0';
}

NumberVariable* find(std::string_view name) {
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    for (auto& v : variables)
        if (sameName(name, v.name)) return &v;
    return nullptr;
}

struct TextVariable {
    const char* name;
    const char* defaultValue;
    std::string value;
};

// SYSDSAVE: the daylight-saving rule "MMDD,MMDD,F"; empty means no rule.
std::array<TextVariable, 1> texts{{
    {"SYSDSAVE", "", ""},
}};

TextVariable* findText(std::string_view name) {
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    for (auto& v : texts)
        if (sameName(name, v.name)) return &v;
    return nullptr;
}

} // namespace

void SystemVariablesReset() {
    for (auto& v : variables)
        v.value = v.defaultValue;
    for (auto& v : texts)
        v.value = v.defaultValue;
}

std::string SystemVariableText(std::string_view name) {
    const TextVariable* v = findText(name);
    return v ? v->value : std::string();
}

void SystemVariableSetText(std::string_view name, std::string_view value) {
    if (TextVariable* v = findText(name)) v->value = std::string(value);
}

std::int32_t SystemVariableGet(std::string_view name) {
    const NumberVariable* v = find(name);
    return v ? v->value : 0;
}

void SystemVariableSetNumber(std::string_view name, std::int32_t value) {
    if (NumberVariable* v = find(name)) v->value = value;
}

void SystemVariableSet(std::string_view name, std::string_view value, int) {
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    std::int32_t number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    SystemVariableSetNumber(name, number);
}

} // namespace vazi::emu
