// The system variables of the emulated printer by name: setting them as the host and the
// formats do, reading them back as text, their defaults and their files "SYS" and "MECH".
#pragma once

#include "vazi/emulator/vars/SystemVariableTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vazi::emu {

// Every entry of SYS and MECH to its default (read-only ones too when includeReadOnly), then
// the format defaults from the system's.
void SystemVariablesReset(int includeReadOnly = 1);
// The entry (and with wholeList every later one of its list) to its default.
void SystemVariableDefaults(SystemVariableEntry& entry, bool wholeList, bool includeReadOnly);
void FormatDefaultsFromSystem();

// Sets a SYS or MECH variable from its text; with store, a value taken is kept in the list's
// file. Errors go to the printer error number.
void SystemVariableSet(std::string_view name, std::string_view text, int store);
void SystemVariableSetInt(std::string_view name, std::int64_t value);
void SystemVariableSetText(std::string_view name, std::string_view text);
void SystemVariableSetFloat(std::string_view name, double value);
// A format-defaults variable from a format line; never stored.
void FormatDefaultSet(std::string_view name, std::string_view text);

// The value as the replies show it.
std::string SystemVariableToText(const SystemVariableEntry& entry);
// With a name: its text (list 0: SYS then MECH; else the format defaults). Without: the next
// entry of list 0 SYS, 1 format defaults or 2 MECH as "name text"; restart goes to the first.
std::optional<std::string> SystemVariableValueText(int list, std::optional<std::string_view> name,
                                                   bool restart);
void SystemVariableRestoreDefault(bool skip, std::optional<std::string_view> name);
void SystemVariableFilesDelete();

SystemVariableEntry* SystemVariableFindByName(SysVarList list, std::string_view name);
SystemVariableEntry* SystemVariableFindByStorage(SysVarList list, const void* storage);
std::int32_t SystemVariableMinimum(const void* storage);
std::int32_t SystemVariableMaximum(const void* storage);

// The trigger table filled from SYSCOMTRIG.
struct TriggerEntry {
    std::int32_t distance = -1;
    std::uint8_t tens = 0;
    std::uint8_t units = 0;
};
struct TriggerTable {
    std::array<TriggerEntry, 10> entries{};
    std::int32_t valid = 0;
};
extern TriggerTable ComTriggers;
void ComTrigParse(std::string_view text);

// Image length in horizontal steps, and with its margin, derived from SYSILEN.
extern std::int32_t ImageLengthSteps;
extern std::int32_t ImageLengthStepsWithMargin;

// The speed code a SYSBAUD number selects (0: none).
int BaudRateCode(std::int64_t number);

// The file the default users of the emulated printer come from (the defaults file in the
// library's own folder unless a caller names another).
void SetEmulatedPrinterDefaultsFile(const std::string& path);
// The next reset of the system variables reads the defaults file again; the start of the
// emulated printer calls it, so the file is read once per start, not at every reset.
void EmulatedPrinterSettingsForget();

// Direct reads and writes of the value in memory, for the emulator's own code.
std::int32_t SystemVariableGet(std::string_view name);
double SystemVariableReal(std::string_view name);
std::string SystemVariableText(std::string_view name);
void SystemVariableSetNumber(std::string_view name, std::int32_t value);

// A system variable found by name once and read from its place after that: the lists never
// move, so what the drawing reads for every band or glyph needs no search by name. Reads as
// SystemVariableGet and SystemVariableReal do (0 for a name no list holds).
class SystemVariableSlot {
  public:
    explicit SystemVariableSlot(std::string_view name);
    std::int32_t Get() const {
        if (!entry_) return 0;
        if (entry_->type == SysVarType::Real) return static_cast<std::int32_t>(entry_->realValue);
        return entry_->type == SysVarType::Integer ? entry_->intValue : 0;
    }
    double Real() const {
        if (!entry_) return 0.0;
        if (entry_->type == SysVarType::Integer) return entry_->intValue;
        return entry_->type == SysVarType::Real ? entry_->realValue : 0.0;
    }

  private:
    const SystemVariableEntry* entry_;
};

// Shorthands of the variables the drawing reads.
inline bool NoOverflowMessages() {
    static const SystemVariableSlot noOverflowMessages("SYSNOOVERFLOWMSG");
    return noOverflowMessages.Get() != 0;
}
// The whole print is turned by 180 degrees.
inline bool PrintTurned() {
    static const SystemVariableSlot defaultRotation("SYSDEFROT");
    static const SystemVariableSlot rotate("ROTATE");
    return ((defaultRotation.Get() + rotate.Get()) % 4 + 4) % 4 == 2;
}

} // namespace vazi::emu
