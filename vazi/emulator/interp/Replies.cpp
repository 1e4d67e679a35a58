#include "vazi/emulator/interp/Replies.h"

#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/DisplayAccessors.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <array>
#include <cstdio>
#include <optional>

namespace vazi::emu {

namespace {

constexpr std::int32_t kErrorUnknownSystemVariable = 1026;
constexpr std::int32_t kErrorUnknownFormatDefault = 1028;
constexpr std::int32_t kErrorRequestedFileMissing = 1032;
constexpr std::int32_t kErrorDeleteFileMissing = 1033;
constexpr std::int32_t kErrorVariableMissing = 1082;
constexpr std::int32_t kErrorReplyTimeout = 3141;
constexpr std::int32_t kSecondsPerDay = 86400;
constexpr char SOH = '\x01', STX = '\x02', ETX = '\x03', EOT = '\x04', ENQ = '\x05';
constexpr int kFormatScope = 1;
constexpr int kGlobalScope = 2;

ReplySink sink;
std::int32_t deadline = 0;

template <typename... Args> std::string format(const char* form, Args... args) {
    std::array<char, 320> buffer{};
    const int n = std::snprintf(buffer.data(), buffer.size(), form, args...);
    if (n <= 0) return {};
    return std::string(buffer.data(), std::min(static_cast<std::size_t>(n), buffer.size() - 1));
}

bool isFileType(std::int32_t kind) {
    return (kind >= 0 && kind <= 15) || kind == static_cast<std::int32_t>(RequestKind::AllTypes);
}

std::uint8_t typeFilter(std::int32_t kind) {
    return kind >= 0 && kind <= 15 ? static_cast<std::uint8_t>(kind) : 0;
}

// Unlike the selection cleared by a new format, SYSACOUNT keeps its value here.
void clearSelection() {
    detail::state.currentFormatName.clear();
    detail::state.formatSelected = false;
    detail::state.requestedCount = 0;
    detail::state.printedCount = 0;
}

void forgetFormatName() {
    detail::state.currentFormatName.clear();
    detail::state.formatSelected = false;
}

fs::FsSpaceResult memoryFigures() {
    fs::FsSpaceResult space;
    fs::FsSpace(0, space);
    return space;
}

long low32(std::int64_t value) {
    return static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

void deleteFiles(const std::string& name, std::int32_t kind) {
    const std::uint8_t type = typeFilter(kind);
    if (kind == fs::kTypeFont || kind == fs::kTypeGraphic || kind == fs::kTypeFormat) {
        const bool selected =
            !name.empty() && kind == fs::kTypeFormat && name == detail::state.currentFormatName;
        if (name.empty() || kind != fs::kTypeFormat || selected) {
            FontCacheReset(false);
            clearSelection();
        }
    }
    int err = 0;
    if (!name.empty()) {
        if (fs::FsDelete(name, type, err) != 0 || err != 0) SetPrinterError(kErrorDeleteFileMissing);
        return;
    }
    // Each deletion moves the later entries, so the walk starts again after every one.
    for (;;) {
        fs::FsFindRecord record;
        if (fs::FsFindFirst("*", record, type, err) != 0) return;
        if (fs::FsDelete(record.foundName, record.foundType, err) != 0 || err != 0) return;
    }
}

void deleteGlobalVariable(const std::string& name) {
    VarRecord* r = VariableFind(name, kGlobalScope);
    if (!r) {
        SetPrinterError(kErrorVariableMissing);
        return;
    }
    const char kind = r->kind;
    // A counter's count goes with it, as when it is defined again.
    if (kind == '4' && r->counter) *r->counter = CounterEntry{};
    VariableRelease(*r);
    forgetFormatName();
    GlobalVariablesUpdate(name, kind, std::nullopt);
}

// Format variables first, then the global ones, each in table order.
template <typename Visit> void eachVariable(Visit visit) {
    for (int scope : {kFormatScope, kGlobalScope}) {
        VarRecord* r = nullptr;
        for (int i = VariableEnumerate(scope, -1, r); i >= 0; i = VariableEnumerate(scope, i, r))
            visit(*r);
    }
}

void replyGlobalVariables(const std::string& name) {
    if (!name.empty()) {
        const VarRecord* r = VariableFind(name, kGlobalScope);
        if (!r) {
            SetPrinterError(kErrorVariableMissing);
            return;
        }
        ReplyText("\x1bGE" + r->name + " " + r->definition + "\n");
        return;
    }
    VarRecord* r = nullptr;
    for (int i = VariableEnumerate(kGlobalScope, -1, r); i >= 0; i = VariableEnumerate(kGlobalScope, i, r))
        ReplyText(r->name + "\n");
}

void replyFormatVariables(const std::string& name) {
    if (!name.empty()) {
        const VarRecord* r = VariableFind(name, 0);
        if (!r) {
            SetPrinterError(kErrorVariableMissing);
            return;
        }
        ReplyText(r->name + " " + r->text + "\t");
        return;
    }
    eachVariable([](const VarRecord& r) {
        if (r.inUse) ReplyText(r.name + " " + r.text + "\t");
    });
    ReplyText("\n");
}

void deleteObjects(const std::string& name, std::int32_t kind) {
    if (isFileType(kind)) {
        deleteFiles(name, kind);
        return;
    }
    switch (static_cast<RequestKind>(kind)) {
    case RequestKind::SystemLists:
        if (!name.empty()) {
            SystemVariableRestoreDefault(false, name);
        } else {
            SystemVariablesReset(0);
            SystemVariableFilesDelete();
        }
        return;
    case RequestKind::GlobalVariables:
        if (!name.empty()) {
            deleteGlobalVariable(name);
            return;
        }
        {
            int err = 0;
            fs::FsDelete("GVARS", fs::kTypeSystem, err);
            bool found = false;
            VarNameTable(kGlobalScope, 0, {}, found);
            VarTable(kGlobalScope, 0);
        }
        forgetFormatName();
        return;
    case RequestKind::DisplayMessages:
        DisplayNotify(1017, 0);
        return;
    default:
        return;
    }
}

void listFiles(std::int32_t kind) {
    const bool allTypes = kind == static_cast<std::int32_t>(RequestKind::AllTypes);
    fs::FsFindRecord record;
    int err = 0;
    for (int found = fs::FsFindFirst("*", record, typeFilter(kind), err); found == 0;
         found = fs::FsFindNext(record, err)) {
        if (allTypes)
            ReplyText(record.foundName + std::to_string(record.foundType) + "\n");
        else
            ReplyText(record.foundName + "\n");
    }
}

void replyFile(const std::string& name, std::int32_t kind) {
    if (name.empty()) {
        listFiles(kind);
        return;
    }
    int err = 0;
    const int handle = fs::FsOpen(name, 0, typeFilter(kind), err);
    if (handle < 0) {
        SetPrinterError(kErrorRequestedFileMissing);
        return;
    }
    ReplyFileContent(handle);
    fs::FsClose(handle, err);
}

// Each dump line: ESC, "0X" and the text, with an LF unless the text holds one.
void dumpList(int list) {
    for (auto text = SystemVariableValueText(list, std::nullopt, true); text;
         text = SystemVariableValueText(list, std::nullopt, false)) {
        std::string line = "\x1b" + std::string("0X") + *text;
        if (text->find('\n') == std::string::npos) line += '\n';
        ReplyText(line);
    }
}

void replyNamedValue(int list, const std::string& name, std::int32_t missingError) {
    const auto value = SystemVariableValueText(list, std::string_view(name), false);
    if (value) {
        ReplyText("\x1bX" + name + " " + *value + "\n");
    } else {
        SetPrinterError(missingError);
        ReplyText("\x1bX" + name + " ???\n");
    }
}

void replyMemory(const std::string& name) {
    if (name.empty()) {
        const auto space = memoryFigures();
        ReplyText(format("\x1bM%ld,%ld\n", low32(space.dataBytes), low32(space.freeBytes)));
        return;
    }
    int err = 0;
    const int handle = fs::FsOpen(name, 0, 0, err);
    if (handle < 0) {
        ReplyText("OpenError:" + name + " ???\n");
        return;
    }
    ReplyText(format("%ld", static_cast<long>(fs::FsSize(handle, err))));
    fs::FsClose(handle, err);
}

std::string statusText() {
    std::int32_t code = 0;
    PrinterStatus(code);
    return format("S%d,", static_cast<int>(code));
}

void replyFullStatus() {
    const std::string soh(1, SOH), stx(1, STX);
    ReplyText(format("\x1bZ%02d", static_cast<int>(SystemVariableGet("SYSNETNUM"))));
    ReplyText(soh + PrinterTypeText() + stx + soh + PrinterVersionText() + stx);
    for (const char* name : {"SYSRLEFT", "SYSREEL", "SYSWARN", "SYSPPM"})
        ReplyText(soh + std::to_string(SystemVariableGet(name)) + stx);
    const auto space = memoryFigures();
    ReplyText(format("\x01%ld\x02\x01%ld\x02", low32(space.dataBytes), low32(space.freeBytes)));
    ReplyText(format("\x01%lu\x02",
                     static_cast<unsigned long>(static_cast<std::uint32_t>(detail::state.printedCount))));
    ReplyText(soh + statusText() + stx);
    // The display shows no messages (NextDisplayMessage never has one), so the list between
    // the two bytes is empty.
    ReplyText(soh + stx);
    ReplyText(soh + detail::state.currentFormatName + stx);
    std::string variables = soh;
    if (!detail::state.currentFormatName.empty())
        eachVariable([&variables](const VarRecord& r) {
            if (!r.inUse) return;
            for (const std::string& piece : {std::string(1, r.kind), r.name, r.text})
                variables += ETX + piece + EOT;
        });
    ReplyText(variables + stx);
    ReplyText(std::string(1, ENQ));
    ReplyText(soh + std::to_string(SystemVariableGet("SYSCASS")) + stx);
}

void answerRequest(const std::string& name, std::int32_t kind) {
    if (isFileType(kind)) {
        replyFile(name, kind);
        return;
    }
    switch (static_cast<RequestKind>(kind)) {
    case RequestKind::SystemLists:
        if (name.empty())
            dumpList(0);
        else
            replyNamedValue(0, name, kErrorUnknownSystemVariable);
        return;
    case RequestKind::MechanicalList:
        if (name.empty()) dumpList(2);
        return;
    case RequestKind::FormatDefaults:
        if (name.empty()) {
            for (auto text = SystemVariableValueText(1, std::nullopt, true); text;
                 text = SystemVariableValueText(1, std::nullopt, false))
                ReplyText("\x1bX" + *text + "\n");
        } else {
            replyNamedValue(1, name, kErrorUnknownFormatDefault);
        }
        return;
    case RequestKind::GlobalVariables:
        replyGlobalVariables(name);
        return;
    case RequestKind::FormatVariables:
        replyFormatVariables(name);
        return;
    case RequestKind::Memory:
        replyMemory(name);
        return;
    case RequestKind::Counts:
        if (name.empty())
            ReplyText(format("%ld,%ld\n", static_cast<long>(detail::state.requestedCount),
                             static_cast<long>(detail::state.printedCount)));
        return;
    case RequestKind::TotalCounter:
        if (name.empty()) ReplyText("0\n");
        return;
    case RequestKind::PrinterType:
        if (name.empty()) ReplyText("\x1bZ Type " + PrinterTypeText() + "," + PrinterVersionText() + "\n");
        return;
    case RequestKind::Status:
        if (name.empty()) ReplyText("\x1b" + statusText() + "\n");
        return;
    case RequestKind::DisplayMessages:
        if (name.empty()) ReplyText("\x1bZ\n");
        return;
    case RequestKind::SelectedFormat:
        if (name.empty()) ReplyText("\x1bZ" + detail::state.currentFormatName + "\n");
        return;
    case RequestKind::FullStatus:
        if (name.empty()) replyFullStatus();
        return;
    case RequestKind::PrintImage:
        PrintImageReply(name);
        return;
    default:
        return;
    }
}

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

void SetReplySink(ReplySink newSink) {
    sink = std::move(newSink);
}

void ReplyOutput(const std::uint8_t* bytes, std::size_t length) {
    ReplyDeadline(1);
    if (sink) sink(bytes, length);
}

// The Canvas rows of a print image reach the reply output here.
void ReplyOutputWrite(const std::uint8_t* bytes, std::size_t count) {
    ReplyOutput(bytes, count);
}

void ReplyText(const std::string& text) {
    ReplyOutput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

int ReplyFileContent(int handle) {
    std::array<std::uint8_t, 300> piece{};
    int err = 0;
    for (;;) {
        const std::int64_t got =
            fs::FsRead(handle, piece.data(), static_cast<std::int64_t>(piece.size()), err);
        if (got <= 0) break;
        ReplyOutput(piece.data(), static_cast<std::size_t>(got));
        if (err != 0) break;
    }
    return 1;
}

int ReplyDeadline(int arm) {
    const std::int32_t now = PrinterClock.second;
    if (arm) {
        deadline = now + 5;
        if (deadline > kSecondsPerDay) deadline -= kSecondsPerDay;
        return 1;
    }
    if (deadline >= now || (now > kSecondsPerDay / 2 && deadline < kSecondsPerDay / 2)) return 1;
    SetPrinterError(kErrorReplyTimeout);
    return 0;
}

std::string CutAtBlank(const std::string& text) {
    return text.substr(0, text.find(' '));
}

void PrintImageReply(const std::string&) {
    std::int16_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    CanvasFindBounds(1, kCanvasWidth, kCanvasHeight, 0, 0, firstColumn, lastColumn, firstRow, lastRow);
    if (lastRow < firstRow || lastColumn < firstColumn) {
        ReplyText(format("Memory empty!!w:%d,%d;h:%d,%d\n", firstColumn, lastColumn, firstRow, lastRow));
        return;
    }
    int words = lastColumn - firstColumn + 1;
    if (words % 2) ++words;
    const int pitch = words * 2;
    const int rows = lastRow - firstRow + 1;
    std::array<std::uint8_t, 14> file{'B', 'M'};
    put32(&file[2], static_cast<std::uint32_t>(62 + pitch * rows));
    put32(&file[10], 62);
    ReplyOutput(file.data(), file.size());
    std::array<std::uint8_t, 40> info{};
    put32(&info[0], 40);
    put32(&info[4], static_cast<std::uint32_t>(pitch * 8));
    put32(&info[8], static_cast<std::uint32_t>(rows));
    info[12] = 1;
    info[14] = 1;
    put32(&info[32], 2);
    put32(&info[36], 2);
    ReplyOutput(info.data(), info.size());
    const std::array<std::uint8_t, 4> black{0, 0, 0, 0}, white{0xFF, 0xFF, 0xFF, 0xFF};
    ReplyOutput(black.data(), black.size());
    ReplyOutput(white.data(), white.size());
    CanvasWriteRect(kCanvasWidth, kCanvasHeight, firstColumn, lastColumn, firstRow, lastRow, pitch, nullptr);
}

void BuildVariableReply(const std::string& requestName, std::int32_t kind, int mode) {
    const std::string name = isFileType(kind) ? requestName : CutAtBlank(requestName);
    if (mode == 0)
        deleteObjects(name, kind);
    else
        answerRequest(name, kind);
    ReplyText("OK\n");
}

void RepliesReset() {
    deadline = 0;
}

} // namespace vazi::emu
