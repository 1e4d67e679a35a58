// Command heads, payloads and format definitions of the interpreter.
#include "vazi/emulator/interp/Interpreter.h"

#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vazi::emu {

namespace detail {

// Shared by the command table, the graphic update and the code below: payloadCount above 0 means
// payload is expected, definitionHandle at 0 or above means a definition is open.
InterpreterState state;

bool WriteBytes(int handle, const void* bytes, std::size_t count) {
    if (handle < 0 || count == 0) return handle >= 0;
    int err = 0;
    fs::FsWrite(handle, static_cast<const std::uint8_t*>(bytes), static_cast<std::int64_t>(count), err);
    return err == 0;
}

bool WriteText(int handle, const std::string& text) {
    return WriteBytes(handle, text.data(), text.size());
}

std::string SizeLine(std::int32_t size) {
    char text[16];
    std::snprintf(text, sizeof text, "%06ld\n", static_cast<long>(size));
    return text;
}

void ClearSelection() {
    state.currentFormatName.clear();
    state.formatSelected = false;
    state.requestedCount = 0;
    state.printedCount = 0;
    SystemVariableSetNumber("SYSACOUNT", 0);
}

} // namespace detail

using namespace detail;

namespace {

constexpr std::uint8_t kEsc = 0x1B;

bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// The end of a payload: the download file is closed and a change of what the selected
// format shows is noted.
void payloadEnd() {
    // An update also uses downloadHandle, so it must be told apart before the plain download is
    // closed.
    if (state.updateActive) {
        GraphicUpdateFinish();
        return;
    }
    // A payload inside a definition, or one passed over, has no download file; an open definition
    // stays open for its next lines.
    if (state.downloadHandle < 0) return;
    int err = 0;
    fs::FsClose(state.downloadHandle, err);
    state.downloadHandle = -1;
    if (state.currentFormatName.empty()) return;
    if (state.downloadType == fs::kTypeGraphic &&
        ObjectListMarkChanged(state.downloadName, kKindGraphicFile, 0))
        DisplayNotify(1012, 0);
    if (state.downloadType == fs::kTypeText) {
        FileVariableChanged(state.downloadName);
        DisplayNotify(1011, 0);
    }
}

// Takes one piece of a payload, which may arrive over several calls, and ends the payload when
// payloadCount reaches 0. The returned 0 is no new count, as the splitter keeps its own. Typed
// data of size 3 start at 4: dropping the ESC leaves 3, and writing three bytes leaves 0.
std::int32_t payloadPiece(const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = 0;
    if (state.skipToEsc) {
        while (i < length && state.payloadCount > 0) {
            --state.payloadCount;
            if (bytes[i++] == kEsc) {
                state.skipToEsc = false;
                break;
            }
        }
    }
    const std::size_t n = std::min(length - i, static_cast<std::size_t>(std::max(state.payloadCount, 0)));
    if (!state.passOver && n > 0) {
        if (state.downloadHandle >= 0)
            WriteBytes(state.downloadHandle, bytes + i, n);
        else if (state.definitionHandle >= 0 && !WriteBytes(state.definitionHandle, bytes + i, n))
            state.definitionWriteFailed = true;
    }
    state.payloadCount -= static_cast<std::int32_t>(n);
    if (state.payloadCount <= 0) {
        state.payloadCount = 0;
        state.passOver = false;
        payloadEnd();
    }
    return 0;
}

// The payload size a passed-over command announces, so its payload is passed over too.
std::int32_t passedOverPayload(char letter, const std::uint8_t* digit, std::size_t left) {
    std::size_t at = 0;
    if (letter == 'A')
        at = 14;
    else if (letter == 'V')
        at = 21;
    else if (letter == 'H')
        at = 18;
    else if ((letter == 'G' || letter == 'U') && left > 2 && (digit[2] == 'V' || digit[2] == 'v'))
        at = 22;
    if (at == 0 || left < at + 6) return 0;
    FieldCursor c(digit + at, 6);
    const std::int32_t size = ReadNumberField(c, 6);
    return size > 0 ? size + 1 : 1;
}

// Closes the format file and ends definition mode by setting the handle to -1. A failed write or
// close has the file deleted, so that no half-written format is kept.
void endDefinition() {
    int err = 0;
    const bool failed = state.definitionWriteFailed;
    fs::FsClose(state.definitionHandle, err);
    if (failed || err) {
        fs::FsDelete(state.definitionName, fs::kTypeFormat, err);
        SetPrinterError(kErrorDefinitionWrite);
    } else if (state.redefining) {
        // Gives back the selection that formatDefinition took away when the selected format was
        // redefined.
        state.formatSelected = true;
        state.currentFormatName = state.definitionName;
    }
    state.definitionHandle = -1;
    state.redefining = false;
    state.definitionWriteFailed = false;
    if (!failed && !err && SystemVariableGet("SYSSINGLEF") == 1) {
        // Only the format just defined stays.
        fs::FsFindRecord record;
        // Names are collected first and deleted afterwards, since deleting inside the search could
        // upset its record.
        std::vector<std::string> others;
        for (int r = fs::FsFindFirst("*", record, fs::kTypeFormat, err); r == 0;
             r = fs::FsFindNext(record, err))
            if (!fs::FsNameMatch(record.foundName, TrimName(state.definitionName), true))
                others.push_back(record.foundName);
        for (const auto& name : others)
            fs::FsDelete(name, fs::kTypeFormat, err);
        state.formatSelected = true;
        state.currentFormatName = state.definitionName;
    }
    FormatChangedHook();
}

// Stores the lines allowed in a definition with ESC in front and without a printer address;
// letters not listed raise an error and leave the definition open.
std::int32_t definitionLine(char letter, const std::uint8_t* digit, std::size_t left) {
    const auto append = [&](const std::uint8_t* bytes, std::size_t n) {
        if (!WriteBytes(state.definitionHandle, bytes, n)) state.definitionWriteFailed = true;
    };
    switch (letter) {
    case 'B':
    case 'E':
    case 'L':
    case 'P':
    case 'Q':
    case 'T':
    case 'W':
    case 'X':
    case 'Y':
        append(&kEsc, 1);
        append(digit, left);
        return 0;
    // Accepted but not stored.
    case 'O':
        return 0;
    case 'V': {
        if (left < 27) {
            SetPrinterError(kErrorBadLine);
            return 0;
        }
        append(&kEsc, 1);
        // These 21 characters are kept as sent; the size behind them is rewritten as six digits
        // and LF.
        append(digit, 21);
        FieldCursor c(digit + 21, left - 21);
        const std::int32_t size = std::max(ReadNumberField(c, 6), 0);
        const std::string sizeLine = SizeLine(size);
        append(reinterpret_cast<const std::uint8_t*>(sizeLine.data()), sizeLine.size());
        state.payloadCount = size + 1;
        return state.payloadCount;
    }
    case 'K':
        append(&kEsc, 1);
        append(digit, left);
        endDefinition();
        return 0;
    default:
        SetPrinterError(kErrorNotInDefinition);
        return 0;
    }
}

} // namespace

// Payload is dealt with before any look at the bytes, so an ESC or LF inside it is not taken as a
// command. Otherwise a line is ESC, an optional address, one character and the command letter; the
// result is the number of payload bytes to follow.
std::int32_t ExecutePrinterCommands(const std::uint8_t* line, std::size_t length) {
    if (!line || length == 0) return 0;
    if (state.payloadCount > 0) return payloadPiece(line, length);
    if (length == 1 && line[0] == '\n') {
        state.passOver = true;
        return 0;
    }
    const bool inDefinition = state.definitionHandle >= 0;
    const std::int32_t noLetter = inDefinition ? kErrorNotInDefinition : kErrorBadLine;
    if (line[0] != kEsc) {
        SetPrinterError(noLetter);
        return 0;
    }
    std::size_t digitAt = 1;
    bool otherPrinter = false;
    // An address takes two digits and one more character, which puts the command at index 4; in an
    // unaddressed line such as ESC "0A" the second character is a letter. Address 00 is accepted
    // by any printer whose own number is not 0.
    if (length > 5 && isDigit(line[1]) && isDigit(line[2])) {
        const std::int32_t netnum = SystemVariableGet("SYSNETNUM");
        if (netnum == 0) {
            SetPrinterError(kErrorAddressed);
            return 0;
        }
        const int address = (line[1] - '0') * 10 + (line[2] - '0');
        otherPrinter = address != 0 && address != netnum;
        digitAt = 4;
    } else if (length <= 2) {
        SetPrinterError(noLetter);
        return 0;
    }
    const std::uint8_t* digit = line + digitAt;
    const std::size_t left = length - digitAt;
    if (left < 2) {
        SetPrinterError(noLetter);
        return 0;
    }
    char letter = static_cast<char>(digit[1]);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (otherPrinter) {
        // The payload meant for the other printer is counted and dropped, or its bytes would be
        // read as commands here.
        state.passOver = true;
        state.payloadCount = passedOverPayload(letter, digit, left);
        return state.payloadCount;
    }
    // A line for this printer ends any passing over.
    state.passOver = false;
    if (inDefinition) return definitionLine(letter, digit, left);
    return ExecuteTableCommand(letter, FieldCursor(digit + 2, left - 2), digit, left);
}

// An existing file of the same name and type is deleted before the new one is opened. Returns the
// handle, negative on failure.
int CreateReplacingFile(const std::string& name, std::uint8_t type) {
    int err = 0;
    fs::FsFindRecord record;
    if (fs::FsFindFirst(name, record, type, err) == 0) fs::FsDelete(name, type, err);
    return fs::FsOpen(name, 1, type, err);
}

void AbortDownload() {
    int err = 0;
    state.payloadCount = 0;
    state.passOver = false;
    state.skipToEsc = false;
    // Only the temporary file goes; the selected format's own file has not been changed at this
    // point. downloadHandle belongs to the update here, hence the early return.
    if (state.updateActive) {
        fs::FsClose(state.downloadHandle, err);
        fs::FsDelete(kGraphicUpdateFile, fs::kTypeFormat, err);
        SetPrinterError(kErrorDownloadAborted);
        fs::FsClose(state.updateSource, err);
        state.downloadHandle = -1;
        state.updateSource = -1;
        state.updateActive = false;
        return;
    }
    if (state.downloadHandle >= 0) {
        fs::FsClose(state.downloadHandle, err);
        fs::FsDelete(state.downloadName, state.downloadType, err);
        state.downloadHandle = -1;
        SetPrinterError(kErrorDownloadAborted);
    }
    // A definition can be cut off between its lines or inside an embedded payload; either way its
    // file is incomplete and is deleted.
    if (state.definitionHandle >= 0) {
        fs::FsClose(state.definitionHandle, err);
        fs::FsDelete(state.definitionName, fs::kTypeFormat, err);
        state.definitionHandle = -1;
        SetPrinterError(kErrorDefinitionAborted);
    }
}

const std::string& CurrentFormatName() {
    return state.currentFormatName;
}
bool FormatSelected() {
    return state.formatSelected;
}
void SetCurrentFormatName(const std::string& name) {
    state.currentFormatName = name;
}
std::int32_t RequestedCount() {
    return state.requestedCount;
}
void SetRequestedCount(std::int32_t count) {
    state.requestedCount = count;
}
std::int32_t PrintedCount() {
    return state.printedCount;
}
bool FirstChoiceMark() {
    return state.firstChoice;
}
bool SecondChoiceMark() {
    return state.secondChoice;
}
std::int32_t PendingPayload() {
    return state.payloadCount;
}

// Resets the fields only: no file is closed or deleted here, which is the work of AbortDownload.
void InterpreterReset() {
    state = InterpreterState{};
}

} // namespace vazi::emu
