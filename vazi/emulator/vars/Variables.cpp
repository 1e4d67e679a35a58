#include "vazi/emulator/vars/Variables.h"

#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/VariableKinds.h"

#include <algorithm>
#include <charconv>

namespace vazi::emu {

namespace {

std::array<VarRecord, kVariableRecords> records{};
std::array<CounterEntry, kCounterEntries> counters{};
std::array<ShiftTimeTable, kShiftTables> shiftTables{};

// The file text being expanded.
struct Expansion {
    VarRecord* record = nullptr;
    int handle = -1;
    std::array<char, 10> piece{};
};
Expansion expansion;

void endExpansion() {
    if (expansion.handle >= 0) {
        int err = 0;
        fs::FsClose(expansion.handle, err);
    }
    expansion = Expansion{};
}

void freeRecord(VarRecord& r, bool clearName) {
    if (r.handler) r.handler(r, 4, {});
    if (expansion.record == &r) endExpansion();
    const std::string name = clearName ? std::string() : r.name;
    r = VarRecord{};
    r.name = name;
}

std::int32_t leadingInt(std::string_view text) {
    std::int32_t v = 0;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::from_chars(text.data(), text.data() + text.size(), v);
    return negative ? -v : v;
}

} // namespace

VarRecord* VarTable(int mode, int scope) {
    switch (mode) {
    case 0:
        for (VarRecord& r : records)
            if (r.scope == 0) {
                r = VarRecord{};
                r.scope = static_cast<std::uint8_t>(scope);
                return &r;
            }
        SetPrinterError(1070);
        return nullptr;
    case 1:
    case 2:
        for (VarRecord& r : records)
            if (r.scope == mode) freeRecord(r, false);
        return nullptr;
    case 3:
        endExpansion();
        // Gives shift-code tables back too, so previews never run out of them.
        for (VarRecord& r : records)
            freeRecord(r, true);
        ShiftTableSlot(3);
        return nullptr;
    case 4:
        for (VarRecord& r : records)
            r.inUse = false;
        return nullptr;
    default:
        return nullptr;
    }
}

CounterEntry* VarNameTable(int mode, int scope, std::string_view name, bool& found) {
    found = false;
    if (mode == 1 || mode == 2 || mode == 3) {
        for (CounterEntry& e : counters)
            if (mode == 3 || e.scope == mode) e = CounterEntry{};
        return nullptr;
    }
    CounterEntry* freeEntry = nullptr;
    for (CounterEntry& e : counters) {
        if (e.scope > 2) {
            e = CounterEntry{};
            SetPrinterError(3159);
        }
        if (e.scope != 0 && e.scope == scope && e.name == name) {
            found = true;
            return &e;
        }
        if (e.scope == 0 && !freeEntry) freeEntry = &e;
    }
    if (!freeEntry) {
        SetPrinterError(1069);
        return nullptr;
    }
    freeEntry->name = std::string(name.substr(0, 10));
    freeEntry->scope = static_cast<std::uint8_t>(scope);
    freeEntry->count = 0;
    return freeEntry;
}

ShiftTimeTable* ShiftTableSlot(int mode) {
    if (mode == 3) {
        for (ShiftTimeTable& t : shiftTables)
            t = ShiftTimeTable{};
        return nullptr;
    }
    for (ShiftTimeTable& t : shiftTables)
        if (!t.inUse) {
            t.inUse = true;
            return &t;
        }
    return nullptr;
}

int VariableEnumerate(int scopeMask, int start, VarRecord*& record) {
    record = nullptr;
    for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start); i < records.size(); ++i)
        if (records[i].scope != 0 && (records[i].scope & scopeMask) != 0) {
            record = &records[i];
            return static_cast<int>(i + 1);
        }
    return -1;
}

VarRecord* GlobalVariableLookup(std::string_view name) {
    for (VarRecord& r : records)
        if (r.scope == 2 && r.name == name && !r.text.empty()) return &r;
    return nullptr;
}

std::span<VarRecord> VariableRecords() {
    return records;
}

void VariableRelease(VarRecord& record) {
    freeRecord(record, true);
}

VarRecord* VariableFind(std::string_view name, int scope) {
    for (int s : {1, 2}) {
        if (scope != 0 && scope != s) continue;
        for (VarRecord& r : records)
            if (r.scope == s && r.name == name) return &r;
    }
    return nullptr;
}

void VariablesReset() {
    bool found = false;
    VarNameTable(3, 0, {}, found);
    VarTable(3, 0);
    SetMachineKind(kEmulatedMachineKind);
    SystemVariablesReset(1);
    VariableFilesReset();
    CurrentArea = AreaPair{};
}

int VariableDefine(std::string_view definition, VarRecord& record, bool noStore) {
    // A definition ends at its LF, or after 280 bytes when it has none.
    definition = definition.substr(0, kVariableLineLimit);
    const auto lf = definition.find('\n');
    if (lf != std::string_view::npos) definition = definition.substr(0, lf);
    if (!definition.empty() && definition.back() == '\r') definition.remove_suffix(1);

    VarRecord* target = &record;
    bool replaced = false;
    if (record.scope == 2) {
        for (VarRecord& r : records)
            if (&r != &record && r.scope == 2 && r.name == record.name && !r.text.empty()) {
                if (r.counter) *r.counter = CounterEntry{};
                if (r.handler) r.handler(r, 4, {});
                r.kind = record.kind;
                r.handler = nullptr;
                r.counter = nullptr;
                freeRecord(record, true);
                target = &r;
                replaced = true;
                break;
            }
    }
    VarRecord& r = *target;
    r.definition = std::string(definition);
    switch (r.kind) {
    case '0':
    case 'A':
        if (definition.size() > kVariableTextLimit) {
            SetPrinterError(1066);
            freeRecord(r, true);
            return 0;
        }
        r.text = std::string(definition);
        r.flags = 0;
        break;
    case '1': {
        // Value, minimum and maximum separated by zero bytes.
        const auto z1 = definition.find('\0');
        const std::string_view value = definition.substr(0, z1);
        std::string_view rest = z1 == std::string_view::npos ? std::string_view() : definition.substr(z1 + 1);
        const auto z2 = rest.find('\0');
        const std::int32_t v = leadingInt(value);
        const std::int32_t lo = leadingInt(rest.substr(0, z2));
        const std::int32_t hi = z2 == std::string_view::npos ? 0 : leadingInt(rest.substr(z2 + 1));
        if (v < lo || v > hi)
            SetPrinterError(1072);
        else
            r.text = std::string(value.substr(0, kVariableTextLimit));
        r.flags = 0;
        break;
    }
    case '2':
        break;
    case '3':
    case '8':
        r.handler = &TimeHandler;
        break;
    case '4':
    case 'B':
        r.handler = &CounterHandler;
        break;
    case '5':
    case '6':
    case '7':
        r.handler = &DateHandler;
        break;
    case '9':
        r.handler = &ShiftHandler;
        break;
    case 'W':
        // The area of the objects that follow.
        CurrentArea.mode = static_cast<std::uint8_t>(definition.size() > 0 ? definition[0] - '0' : 0);
        CurrentArea.index = static_cast<std::uint8_t>(definition.size() > 1 ? definition[1] - '0' : 0);
        freeRecord(r, true);
        return 0;
    default:
        SetPrinterError(1146);
        freeRecord(r, true);
        return 0;
    }
    if (r.handler) r.handler(r, 0, r.definition);
    if (r.scope == 2) {
        if (!noStore) GlobalVariablesUpdate(r.name, r.kind, r.definition);
        if (replaced) r.flags |= 1;
    }
    return r.scope;
}

void VariablesTick(int mode) {
    VariableClockSnapshot();
    for (VarRecord& r : records)
        if (r.scope != 0 && r.handler && r.inUse) r.handler(r, mode, r.definition);
}

int VariableExpand(VarRecord* record, const char*& text, std::size_t& length) {
    text = nullptr;
    length = 0;
    if (!record) {
        endExpansion();
        return 0;
    }
    if (record->kind != 'A') {
        text = record->text.c_str();
        length = record->text.size();
        return 0;
    }
    if (expansion.record != record) {
        endExpansion();
        int err = 0;
        const int h = fs::FsOpen(record->text, 0, 9, err);
        if (h < 0) {
            SetPrinterError(1147);
            return 0;
        }
        expansion.record = record;
        expansion.handle = h;
    }
    int err = 0;
    const auto got = fs::FsRead(expansion.handle, reinterpret_cast<std::uint8_t*>(expansion.piece.data()),
                                static_cast<std::int64_t>(expansion.piece.size()), err);
    // A short last piece may come with an end-of-file error; the bytes still count.
    if (got <= 0) {
        endExpansion();
        return 0;
    }
    text = expansion.piece.data();
    length = static_cast<std::size_t>(got);
    return 1;
}

int FileVariableChanged(const std::string& name) {
    for (VarRecord& r : records)
        if (r.scope != 0 && r.inUse && r.kind == 'A' && !r.text.empty() &&
            name.compare(0, r.text.size(), r.text) == 0) {
            r.flags |= 1;
            return 1;
        }
    return 0;
}

bool ReadVariableHead(std::string_view f, std::string& name, char& kind, std::string_view& rest) {
    const auto blank = f.find(' ');
    if (blank == std::string_view::npos || blank == 0) return false;
    name = std::string(f.substr(0, std::min<std::size_t>(blank, 10)));
    f.remove_prefix(blank);
    while (!f.empty() && f.front() == ' ')
        f.remove_prefix(1);
    if (f.empty()) return false;
    kind = f.front();
    rest = f.substr(1);
    return true;
}

void VariableRecord(const std::string& fields) {
    std::string name;
    char kind = 0;
    std::string_view rest;
    if (!ReadVariableHead(fields, name, kind, rest)) return;
    VarRecord* r = VarTable(0, 1);
    if (!r) return;
    r->name = name;
    r->kind = kind;
    VariableDefine(rest, *r, true);
}

void CounterTableList() {
    for (const CounterEntry& e : counters) {
        const char scope = e.scope == 2 ? 'G' : e.scope == 1 ? 'L' : e.scope == 0 ? 'N' : 'Z';
        DebugText(std::string(1, scope) + "," + e.name);
    }
}

void FormatVariablesClear() {
    // Local counts restart with the format's variables.
    bool found = false;
    VarNameTable(1, 0, {}, found);
    VarTable(1, 1);
    VarTable(4, 0);
    CurrentArea = AreaPair{};
}

} // namespace vazi::emu
