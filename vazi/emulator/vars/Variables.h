// The variables of the emulated printer: fixed texts, limits, counters, dates, times, shift
// codes and file texts that fields print by name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vazi::emu {

struct VarRecord;
using VarHandler = void (*)(VarRecord& record, int mode, std::string_view definition);

// One entry of the counter table: a counter's count lives here so that defining the
// counter again continues where it stopped.
struct CounterEntry {
    std::int32_t count = 0;
    std::string name;
    std::uint8_t scope = 0;
};

struct ShiftTimeTable {
    std::array<std::int32_t, 24> times{};
    bool inUse = false;
};

struct VarRecord {
    std::string name;
    char kind = 0;
    VarHandler handler = nullptr;
    std::string definition;
    std::string text;
    // Time kinds.
    int format = 0;
    std::int32_t offsetMinutes = 0;
    std::int32_t lastPeriod = -1;
    std::int32_t periodLength = 1;
    std::string morning;
    std::string afternoon;
    // Date kinds.
    std::int32_t rolloverMinutes = 0;
    std::int32_t dayOffset = 0;
    std::int32_t monthOffset = 0;
    std::int32_t lastDay = -1;
    // Counters.
    std::int32_t start = 0;
    std::int32_t step = 1;
    std::int32_t repeat = 0;
    std::int32_t range = 2147483647;
    int width = 0;
    int justify = 0;
    bool leadingZeros = false;
    CounterEntry* counter = nullptr;
    // Shift codes.
    ShiftTimeTable* shiftTable = nullptr;
    std::int32_t lastShift = -1;

    std::uint8_t flags = 0; // bit 0 changed, bit 7 changed by the host and not written back
    std::uint8_t scope = 0; // 0 free, 1 format, 2 global
    bool inUse = false;
};

constexpr std::size_t kVariableRecords = 100;
constexpr std::size_t kCounterEntries = 20;
constexpr std::size_t kShiftTables = 4;
constexpr std::size_t kVariableLineLimit = 280;
constexpr std::size_t kVariableTextLimit = 59;

// Mode 0: a free record of scope; 1/2: release scope 1/2; 3: release all; 4: clear in-use.
VarRecord* VarTable(int mode, int scope);
// Mode 0: the entry of name and scope (found), else a new one; 1/2: free scope 1/2; 3: all.
CounterEntry* VarNameTable(int mode, int scope, std::string_view name, bool& found);
// Mode 3 frees every table; otherwise a free table, or none.
ShiftTimeTable* ShiftTableSlot(int mode);
VarRecord* VariableFind(std::string_view name, int scope);
// The next record from start (-1: the first) whose scope has a bit in scopeMask; answers the
// index after it, or -1 when there is none.
int VariableEnumerate(int scopeMask, int start, VarRecord*& record);
// The global variable of that name with a text, or none.
VarRecord* GlobalVariableLookup(std::string_view name);
// Every record of the table, for the emulator's own walks.
std::span<VarRecord> VariableRecords();
// The record freed: its handler lets go of what it holds, the name is emptied.
void VariableRelease(VarRecord& record);
// Empties the counter and variable tables and puts the system variables back.
void VariablesReset();

// Defines the record (its name and kind set) from its definition text; answers its scope,
// 0 when the definition failed and the record was freed.
int VariableDefine(std::string_view definition, VarRecord& record, bool noStore);
// Recomputes (bit 0), counts (bit 1) or re-formats (bit 3) every variable in use.
void VariablesTick(int mode);

// The variable's text in pieces: a file text comes 10 bytes a call (1 while more follow);
// every other kind whole. No record ends an expansion in progress.
int VariableExpand(VarRecord* record, const char*& text, std::size_t& length);
// Item index of a comma list ended by LF within 200 bytes; "???" when missing or empty.
std::string ListItem(std::string_view list, int index);
std::string NumberToTextUnsigned(std::uint32_t value, int base);
std::string NumberToTextSigned(std::int32_t value, int base);
std::string NumberToTextSigned2(std::int32_t value, int base);

// Name up to the first blank (at most 10 characters), blanks, the kind character; rest is what
// follows the kind. False when the fields hold no name or no kind.
bool ReadVariableHead(std::string_view fields, std::string& name, char& kind, std::string_view& rest);

// The line of a global variable in "GVARS" written, replaced, or (no definition) removed.
void GlobalVariablesUpdate(std::string_view name, char kind, std::optional<std::string_view> definition);
// Every global variable listed in "GVARS" defined again.
void GlobalVariablesLoad();
// The host's new text (fixed text) or value (counter) for the format variable that has the
// temporary record's name and kind; mode 0 also writes a fixed text into the selected format's
// file, mode 1 changes memory only. The temporary record is freed.
void FormatVariablesStore(std::string_view text, VarRecord& temporary, int mode);
// The variable's line of a stored format replaced by the name and rest (kind, text, LF); false
// when the format or its line is missing or the rewrite failed.
bool FormatFileVariableUpdate(const std::string& formatName, std::string_view name, std::string_view rest);
// The counts of the local counters written into the format named for the counter save.
void CounterStateSave();
void SetCounterSaveFormatName(const std::string& name);
// Fixed texts changed by the host and not yet in the format file are written there.
void FixedTextFlush();
void FixedVariablesAcknowledge();
void VariableClearChanged(VarRecord& record);
// One debug line per counter-table entry.
void CounterTableList();
// The counter save's format name forgotten.
void VariableFilesReset();

// The command road's entries: a global variable definition (G E), the format variables (I)
// and their update (U E); the fields are the command's bytes after its letters.
void VariableCommandGlobal(const std::string& fields);
void VariableCommandFormat(const std::string& fields, bool fast);
void VariablesMarkFormatAfresh();
// A file that a variable reads has changed: 1 when a file text in use reads it.
int FileVariableChanged(const std::string& name);
// A variable definition record (E) of a stored format.
void VariableRecord(const std::string& fields);
// The format entries of the variable tables emptied (start of a print).
void FormatVariablesClear();

} // namespace vazi::emu
