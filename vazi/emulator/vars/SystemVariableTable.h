// The system-variable lists of the emulated printer: the printer's settings (SYS), the
// defaults a format's objects start from, and the mechanism's parameters (MECH).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vazi::emu {

enum class SysVarType : std::uint8_t { Integer = 0, Text = 1, Real = 2 };

// One system variable. The machine kind of the emulated printer is fixed, so only the value
// set it selects is kept: for integers and reals the limits and default, for texts the
// maximum length (counting the ending LF) and the text kind.
struct SystemVariableEntry {
    const char* name;
    SysVarType type;
    bool settable;
    double minimum; // texts: maximum length
    double maximum;
    double byDefault; // texts: text kind
    bool stored = true;
    // Value storage.
    std::int32_t intValue = 0;
    float realValue = 0.0f;
    std::string text;

    int maxLength() const { return static_cast<int>(minimum); }
    int textKind() const { return static_cast<int>(byDefault); }
};

enum class SysVarList { Sys = 0, FormatDefaults = 1, Mech = 2 };

// The entries of a list in their enumeration order.
std::span<SystemVariableEntry> SystemVariableList(SysVarList list);

} // namespace vazi::emu
