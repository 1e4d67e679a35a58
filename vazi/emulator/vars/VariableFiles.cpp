// The files variables live in: the global variables in "GVARS" and the variable lines of a
// stored format, which the host's updates rewrite; and the host's variable commands.
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/RecordFiles.h"
#include "vazi/emulator/vars/VariableKinds.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace vazi::emu {

namespace {

constexpr std::int32_t kErrorTextOverflow = 1066;
constexpr std::int32_t kErrorCannotUpdate = 1081;
constexpr std::uint8_t kChanged = 0x01;
constexpr std::uint8_t kNotWrittenBack = 0x80;
constexpr std::size_t kGlobalDefinitionLimit = 60;
constexpr std::size_t kFormatNameField = 9;
constexpr char kGlobalPrefix[] = "\x1b"
                                 "0GE";
constexpr char kFormatPrefix[] = "\x1b"
                                 "0E";

std::string counterSaveFormat;

std::string_view upToLf(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

std::int64_t leadingNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return negative ? -v : v;
}

void writeBack(VarRecord& r) {
    std::string rest(1, r.kind);
    rest += r.text;
    rest += '\n';
    if (FormatFileVariableUpdate(detail::state.currentFormatName, r.name, rest))
        r.flags = static_cast<std::uint8_t>(r.flags & ~kNotWrittenBack);
}

// The definition a format file gets back for a counter.
std::string counterDumpLine(const VarRecord& r) {
    std::array<char, 160> b{};
    const int width = std::min(r.width, 10);
    const long start = r.start;
    const int n = r.leadingZeros ? std::snprintf(b.data(), b.size(), "4%0*ld", width, start)
                                 : std::snprintf(b.data(), b.size(), "4%*ld", width, start);
    std::string line(b.data(), static_cast<std::size_t>(std::max(n, 0)));
    std::snprintf(b.data(), b.size(), ",%d,%d,%d,%ld,%ld\n", r.justify, static_cast<int>(r.step),
                  static_cast<int>(r.repeat), static_cast<long>(static_cast<std::int64_t>(r.range) + r.start),
                  static_cast<long>(r.counter ? r.counter->count : 0));
    return line + b.data();
}

} // namespace

void GlobalVariablesUpdate(std::string_view name, char kind, std::optional<std::string_view> definition) {
    std::string head, rest;
    if (definition) {
        head = std::string(kGlobalPrefix) + std::string(name);
        rest =
            std::string(1, kind) + std::string(upToLf(*definition).substr(0, kGlobalDefinitionLimit)) + "\n";
    }
    RecordFileUpdate("GVARS", "GTMP1", fs::kTypeSystem, name, kGlobalPrefix, head, rest);
}

void GlobalVariablesLoad() {
    int err = 0;
    const int handle = fs::FsOpen("GVARS", 0, fs::kTypeSystem, err);
    if (handle < 0) return;
    std::string line;
    while (RecordFileReadLine(handle, line, kRecordLineLimit) == 1) {
        VarRecord* r = VarTable(0, 2);
        if (!r) break;
        std::string name;
        char kind = 0;
        std::string_view rest;
        const std::string_view fields = std::string_view(line).substr(std::min<std::size_t>(4, line.size()));
        if (!ReadVariableHead(fields, name, kind, rest)) {
            VariableRelease(*r);
            continue;
        }
        r->name = name;
        r->kind = kind;
        VariableDefine(rest, *r, true);
    }
    fs::FsClose(handle, err);
}

bool FormatFileVariableUpdate(const std::string& formatName, std::string_view name, std::string_view rest) {
    if (formatName.empty()) return false;
    int err = 0;
    const int source = fs::FsOpen(formatName, 0, fs::kTypeFormat, err);
    if (source < 0) return false;
    std::int64_t position = 0;
    if (RecordFileSearch(name, source, kFormatPrefix, position) != 2) {
        fs::FsClose(source, err);
        return false;
    }
    std::array<char, 3> first{};
    fs::FsSeek(source, position, err);
    fs::FsRead(source, reinterpret_cast<std::uint8_t*>(first.data()), 3, err);
    std::string head(first.data(), first.size());
    head += name;
    if (name.size() < kFormatNameField) head.append(kFormatNameField - name.size(), ' ');
    return RecordFileRewriteThrough(source, formatName, "FTMP1", fs::kTypeFormat, head, rest, position, 2);
}

void FormatVariablesStore(std::string_view text, VarRecord& temporary, int mode) {
    VarRecord* target = nullptr;
    for (VarRecord& r : VariableRecords())
        if (&r != &temporary && r.scope == 1 && r.name == temporary.name) {
            target = &r;
            break;
        }
    bool changed = false;
    if (!target || target->kind != temporary.kind) {
        SetPrinterError(kErrorCannotUpdate);
    } else if (target->kind == '0') {
        const std::string_view t = upToLf(text);
        if (t.size() > kVariableTextLimit) {
            SetPrinterError(kErrorTextOverflow);
        } else {
            target->text = std::string(t);
            target->flags = kChanged | kNotWrittenBack;
            changed = true;
        }
    } else if (target->kind == '4' && target->counter && target->step != 0) {
        // A value is turned back into the count that prints it.
        const std::int64_t value = std::clamp<std::int64_t>(leadingNumber(text), INT32_MIN, INT32_MAX);
        const std::int64_t steps = (value - target->start) / target->step;
        const std::int64_t count = target->repeat ? steps * target->repeat : steps;
        target->counter->count = static_cast<std::int32_t>(count);
        CounterHandler(*target, 8, target->definition);
        target->flags = kChanged | kNotWrittenBack;
    } else {
        // Also a counter of step 0: no count prints the value given.
        SetPrinterError(kErrorCannotUpdate);
    }
    VariableRelease(temporary);
    if (changed && mode == 0) writeBack(*target);
}

void FixedTextFlush() {
    for (VarRecord& r : VariableRecords())
        if (r.scope != 0 && r.kind == '0' && (r.flags & kNotWrittenBack)) writeBack(r);
    for (VarRecord& r : VariableRecords())
        r.flags = static_cast<std::uint8_t>(r.flags & ~kNotWrittenBack);
}

void FixedVariablesAcknowledge() {
    for (VarRecord& r : VariableRecords())
        if (r.scope != 0 && (r.kind == '0' || r.kind == '1' || r.kind == 'A'))
            r.flags = static_cast<std::uint8_t>(r.flags & ~kChanged);
}

void VariableClearChanged(VarRecord& record) {
    record.flags = 0;
}

void SetCounterSaveFormatName(const std::string& name) {
    counterSaveFormat = name.substr(0, 15);
}

void CounterStateSave() {
    if (!CounterSavePending() || counterSaveFormat.empty()) return;
    for (VarRecord& r : VariableRecords())
        if (r.scope == 1 && r.kind == '4')
            FormatFileVariableUpdate(counterSaveFormat, r.name, counterDumpLine(r));
    CounterSavePendingSet(false);
}

void VariableCommandGlobal(const std::string& fields) {
    VarRecord* r = VarTable(0, 2);
    if (!r) return;
    std::string name;
    char kind = 0;
    std::string_view rest;
    if (!ReadVariableHead(fields, name, kind, rest)) {
        VariableRelease(*r);
        return;
    }
    r->name = name;
    r->kind = kind;
    VariableDefine(rest, *r, false);
    const VarRecord* defined = VariableFind(name, 2);
    if (!defined || !defined->inUse) DisplayNotify(1011, 0);
}

void VariableCommandFormat(const std::string& fields, bool fast) {
    VarRecord* r = VarTable(0, 1);
    if (!r) return;
    std::string name;
    char kind = 0;
    std::string_view rest;
    if (!ReadVariableHead(fields, name, kind, rest)) {
        VariableRelease(*r);
        return;
    }
    r->name = name;
    r->kind = kind;
    FormatVariablesStore(rest, *r, fast ? 1 : 0);
}

void VariablesMarkFormatAfresh() {
    CounterSavePendingSet(true);
}

void VariableFilesReset() {
    counterSaveFormat.clear();
}

} // namespace vazi::emu
