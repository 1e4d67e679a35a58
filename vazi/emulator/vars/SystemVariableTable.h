// The system-variable lists of the emulated printer: the printer's settings (SYS), the
// defaults a format's objects start from, and the mechanism's parameters (MECH).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vazi::emu {

enum class SysVarType : std::uint8_t { Integer = 0, Text = 1, Real = 2 };

// One system variable with its first value set: for integers and reals the limits and default,
// for texts the maximum length (counting the ending LF) and the text kind. The few entries whose
// second or third set differs are listed beside the lists.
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

constexpr std::uint8_t kEmulatedMachineKind = 2;
// The machine-kind byte selects the value set: bit 8 the third, else bit 1 the second, else the
// first. The emulated printer's kind is 2; only the emulator's tests set another.
std::uint8_t MachineKind();
void SetMachineKind(std::uint8_t kind);
// Index 0, 1 or 2 of the value set the machine kind selects.
int ValueSetIndex();

// Limits and default of an integer or real entry in the current value set.
double SystemVariableMinFloat(const SystemVariableEntry& entry);
double SystemVariableMaxFloat(const SystemVariableEntry& entry);
double SystemVariableDefaultFloat(const SystemVariableEntry& entry);
std::int32_t SystemVariableMinInt(const SystemVariableEntry& entry);
std::int32_t SystemVariableMaxInt(const SystemVariableEntry& entry);
std::int32_t SystemVariableDefaultInt(const SystemVariableEntry& entry);

} // namespace vazi::emu
