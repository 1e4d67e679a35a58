// The command table of the interpreter: the commands outside a format definition.
#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/interp/Replies.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>

namespace vazi::emu::detail {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

bool fileExists(const std::string& name, std::uint8_t type) {
    int err = 0;
    fs::FsFindRecord record;
    return fs::FsFindFirst(name, record, type, err) == 0;
}

// Opens a download file; on failure the payload is passed over so its bytes are never read as
// commands.
std::int32_t startDownload(const std::string& name, std::uint8_t type, std::int32_t size,
                           std::int32_t error) {
    // The count is one more than the size because an ESC stands between the command line and the
    // data: a size field of 000500 gives 501 bytes to take. The field has six characters, so the
    // addition cannot overflow.
    const std::int32_t count = std::max(size, 0) + 1;
    const int handle = CreateReplacingFile(name, type);
    if (handle < 0) {
        SetPrinterError(error);
        // payloadPiece drops bytes while passOver is set but still counts them, so the next
        // command is found right behind the payload.
        state.passOver = true;
        state.payloadCount = count;
        return count;
    }
    state.downloadHandle = handle;
    state.downloadName = name;
    state.downloadType = type;
    state.payloadCount = count;
    return count;
}

// The characters of a line without the LF that ends it.
std::size_t heldLength(const std::uint8_t* line, std::size_t length) {
    return length > 0 && line[length - 1] == '\n' ? length - 1 : length;
}

// The head of a stored download: ESC and the first width characters of the line; a shorter
// line is filled with blanks as its short name is, so no byte beyond the line is ever taken.
void writeDownloadHead(int handle, const std::uint8_t* line, std::size_t length, std::size_t width) {
    const std::size_t held = std::min(heldLength(line, length), width);
    WriteBytes(handle, &kEsc, 1);
    WriteBytes(handle, line, held);
    WriteText(handle, std::string(width - held, ' '));
}

// Reads the name, two characters and the size in field order, then stores a head rebuilt from
// them; the payload follows later through payloadPiece. A failed open has been reported by
// startDownload, and its payload count is returned all the same.
std::int32_t fontDownload(FieldCursor c, const std::uint8_t* line, std::size_t length) {
    // "0A" and at least one character of the name.
    if (heldLength(line, length) < 3) {
        SetPrinterError(kErrorBadLine);
        return 0;
    }
    const std::string name = ReadName10(c);
    FieldCursor two = c;
    SkipField(c, 2);
    const std::int32_t size = std::max(ReadNumberField(c, 6), 0);
    // A font about to be replaced may be in use: the cache is reset and the selected format
    // dropped before startDownload deletes the old file.
    if (fileExists(name, fs::kTypeFont)) {
        FontCacheReset(false);
        ClearSelection();
    }
    const std::int32_t count = startDownload(name, fs::kTypeFont, size, kErrorFontFile);
    if (state.downloadHandle >= 0) {
        // 12 is "0A" and the 10 characters of the name.
        writeDownloadHead(state.downloadHandle, line, length, 12);
        WriteBytes(state.downloadHandle, two.p, std::min<std::size_t>(2, two.left));
        WriteText(state.downloadHandle, SizeLine(size));
    }
    return count;
}

// Works as fontDownload does, with three characters before the name and nine between name and
// size, but a replaced graphic leaves the font cache and the selection alone.
std::int32_t graphicDownload(FieldCursor c, const std::uint8_t* line, std::size_t length) {
    // "0GV" and at least one character of the name.
    if (heldLength(line, length) < 4) {
        SetPrinterError(kErrorBadLine);
        return 0;
    }
    const std::string name = ReadName10(c);
    FieldCursor nine = c;
    SkipField(c, 9);
    const std::int32_t size = std::max(ReadNumberField(c, 6), 0);
    const std::int32_t count = startDownload(name, fs::kTypeGraphic, size, kErrorDownloadAborted);
    if (state.downloadHandle >= 0) {
        writeDownloadHead(state.downloadHandle, line, length, 13);
        WriteBytes(state.downloadHandle, nine.p, std::min<std::size_t>(9, nine.left));
        WriteText(state.downloadHandle, SizeLine(size));
    }
    return count;
}

// Stores the bare data: no head is written, and skipToEsc makes payloadPiece drop everything up to
// and including the first ESC. The type is one digit, so it lies in 0 to 9, and a character that
// is no digit gives type 0.
std::int32_t typedDownload(FieldCursor c) {
    const std::string name = ReadName15(c);
    const std::int32_t type = ReadNumberField(c, 1);
    const std::int32_t size = std::max(ReadNumberField(c, 6), 0);
    const int handle = CreateReplacingFile(name, static_cast<std::uint8_t>(type & 0x0F));
    if (handle < 0) {
        SetPrinterError(kErrorTypedFile);
        return 0;
    }
    state.downloadHandle = handle;
    state.downloadName = name;
    state.downloadType = static_cast<std::uint8_t>(type & 0x0F);
    state.payloadCount = size + 1;
    state.skipToEsc = true;
    return state.payloadCount;
}

// Opens the format file and leaves definitionHandle set, which sends the following lines to
// definitionLine until a K line closes the file. The first line is stored like the rest, with ESC
// in front and any printer address left out.
void formatDefinition(FieldCursor c, const std::uint8_t* line, std::size_t length) {
    const std::string name = ReadName15(c);
    if (fileExists(name, fs::kTypeFormat)) FontCacheReset(false);
    if (state.formatSelected && TrimName(name) == TrimName(state.currentFormatName)) {
        // The selected format is being rewritten, so its selection is taken away for the time of
        // the definition. redefining lets endDefinition give it back; redefinedSelection lets the
        // next selectFormat skip marking the variables afresh.
        state.redefining = true;
        state.redefinedSelection = true;
        ClearSelection();
    }
    const int handle = CreateReplacingFile(name, fs::kTypeFormat);
    if (handle < 0) {
        SetPrinterError(kErrorFormatFile);
        return;
    }
    state.definitionHandle = handle;
    state.definitionName = name;
    state.definitionWriteFailed = false;
    if (!WriteBytes(handle, &kEsc, 1) || !WriteBytes(handle, line, length))
        state.definitionWriteFailed = true;
}

// ReadName15 pads with blanks, so a missing name, or one starting with a character not allowed in
// names, arrives as 15 blanks and ends the selection.
void selectFormat(FieldCursor c) {
    const std::string name = ReadName15(c);
    if (name.empty() || name[0] == ' ') {
        state.currentFormatName.clear();
        state.formatSelected = false;
        FontCacheReset(false);
        return;
    }
    state.currentFormatName = name;
    // The mark left by formatDefinition serves for one selection and is then used up.
    if (!state.redefinedSelection)
        VariablesMarkFormatAfresh();
    else
        state.redefinedSelection = false;
    state.formatSelected = true;
    FormatChangedHook();
}

void deleteAll(std::uint8_t type) {
    int err = 0;
    while (fs::FsDelete("*", type, err) == 0) {
    }
}

// The variables and their counters go with the memory they were defined for.
void emptyVariables() {
    bool found = false;
    VarNameTable(3, 0, {}, found);
    VarTable(3, 0);
}

// Formats, graphics and fonts go; files of other types stay. The cache is reset first so that no
// cached font outlives its file.
void initMemory() {
    FontCacheReset(false);
    deleteAll(fs::kTypeFormat);
    deleteAll(fs::kTypeGraphic);
    deleteAll(fs::kTypeFont);
    ClearSelection();
    emptyVariables();
}

// Puts the settings back but, unlike initMemory, does not itself delete formats, graphics or
// fonts. The order counts: the network number must be read before SystemVariablesReset and written
// back after it, and SYSRLEFT is set after the machine files and settings group 4 have been
// applied.
void initNew() {
    FontCacheReset(false);
    MechanismResetHook();
    // The emulated printer has no address switch: it keeps its network number.
    const std::int32_t netnum = SystemVariableGet("SYSNETNUM");
    SystemVariablesReset();
    SystemVariableSetNumber("SYSNETNUM", netnum);
    SystemVariableSetNumber("SYSNOOVERFLOWMSG", 1);
    LoadMachineFiles(1);
    ApplySettingsGroup(4);
    SetNetworkAddress(netnum);
    ClearSelection();
    emptyVariables();
    SystemVariableSetNumber("SYSRLEFT", 0);
    fs::FsSelectDevice(0);
}

// D (mode 0) and Z (mode 1).
void deleteOrRequest(FieldCursor c, int mode) {
    const char sub = ReadCharField(c);
    const char upper = sub >= 'a' && sub <= 'z' ? static_cast<char>(sub - 'a' + 'A') : sub;
    auto name10 = [&] { return ReadName10(c); };
    auto named = [&](std::string name, std::int32_t kind) {
        if (!name.empty() && name[0] == ' ') name.clear();
        BuildVariableReply(name, kind, mode);
    };
    const std::int32_t refused = mode == 0 ? kErrorBadDelete : kErrorBadRequest;
    // Takes the reader as a function so that a refused D reads nothing; the kinds sent through
    // here can be requested but not deleted.
    auto onlyRequest = [&](auto read, RequestKind kind) {
        if (mode == 0) {
            SetPrinterError(kErrorBadDelete);
            return;
        }
        named(read(), static_cast<std::int32_t>(kind));
    };
    switch (upper) {
    case 'A':
        named(name10(), fs::kTypeFont);
        return;
    case 'E':
        named(ReadWordField(c), static_cast<std::int32_t>(RequestKind::GlobalVariables));
        return;
    case 'F':
        named(ReadName15(c), fs::kTypeFormat);
        return;
    case 'V':
        named(name10(), fs::kTypeGraphic);
        return;
    case 'X':
        named(ReadWordField(c), static_cast<std::int32_t>(RequestKind::SystemLists));
        return;
    case 'Z':
        named(name10(), static_cast<std::int32_t>(RequestKind::DisplayMessages));
        return;
    // Three forms: nothing behind the H means files of all types, a single digit means one type,
    // and otherwise a 15-character name and a type character follow. So "H3" at the end of a line
    // means type 3, while "H3AB" starts a name. The first two forms are refused for D.
    case 'H': {
        const std::uint8_t next = c.left > 0 ? c.p[0] : '\n';
        const bool allTypes = next < ' ';
        const bool oneType = next >= '0' && next <= '9' && (c.left < 2 || c.p[1] < ' ');
        if (allTypes || oneType) {
            if (mode == 0) {
                SetPrinterError(kErrorBadRequest);
                return;
            }
            BuildVariableReply("", allTypes ? static_cast<std::int32_t>(RequestKind::AllTypes) : next - '0',
                               mode);
            return;
        }
        FieldCursor typeAt = c;
        const std::string name = ReadName15(c);
        SkipField(typeAt, 15);
        // Types above 9 use the characters behind '9' in ASCII: ':' is 10 and '?' is 15.
        const int type = typeAt.left > 0 ? typeAt.p[0] - '0' : -1;
        if (type < 0 || type > 15) {
            SetPrinterError(kErrorBadRequest);
            return;
        }
        named(name, type);
        return;
    }
    case 'I':
        onlyRequest(name10, RequestKind::FormatVariables);
        return;
    case 'M':
        onlyRequest([&] { return ReadWordField(c); }, RequestKind::Memory);
        return;
    case 'N':
        onlyRequest([&] { return ReadName15(c); }, RequestKind::SelectedFormat);
        return;
    case 'P':
        onlyRequest([&] { return ReadWordField(c); }, RequestKind::FormatDefaults);
        return;
    case 'Q':
        onlyRequest(name10, RequestKind::Counts);
        return;
    case 'S':
        onlyRequest(name10, RequestKind::Status);
        return;
    case 'T':
        onlyRequest(name10, RequestKind::TotalCounter);
        return;
    case 'Y':
        onlyRequest([&] { return ReadWordField(c); }, RequestKind::MechanicalList);
        return;
    case '7':
        onlyRequest([&] { return ReadWordField(c); }, RequestKind::PrintImage);
        return;
    case '8':
        onlyRequest(name10, RequestKind::PrintImage);
        return;
    case '9':
        onlyRequest(name10, RequestKind::FullStatus);
        return;
    default:
        // The command letter stands alone: sub is then the LF, or 0 at the end of the bytes. The
        // cast keeps bytes from 0x80 up from counting as negative and so as control characters.
        if (static_cast<unsigned char>(sub) < ' ') {
            onlyRequest(name10, RequestKind::PrinterType);
            return;
        }
        SetPrinterError(refused);
    }
}

std::string restText(FieldCursor c) {
    return ReadRestOfLine(c);
}

} // namespace

// Returns how many payload bytes follow the line, 0 for none; the line splitter hands that many on
// without looking for line ends. c starts behind the command letter, while line starts one
// character before it and is what the download commands store.
std::int32_t ExecuteTableCommand(char letter, FieldCursor c, const std::uint8_t* line, std::size_t length) {
    switch (letter) {
    case '?':
        DisplayNotify(1022, 0);
        return 0;
    case 'A':
        return fontDownload(c, line, length);
    case 'C': {
        // The rest still holds the LF, so the words are compared as prefixes, in capitals only; a
        // word that fits none is passed by without an error.
        const std::string rest = restText(c);
        if (rest.rfind("C", 0) == 0)
            state.firstChoice = true;
        else if (rest.rfind("R", 0) == 0)
            state.secondChoice = true;
        else if (rest.rfind("INIT", 0) == 0)
            initMemory();
        else if (rest.rfind("INEW", 0) == 0)
            initNew();
        // Firmware programming mode does not exist here: the fonts are let go, nothing else.
        else if (rest.rfind("IPROG", 0) == 0)
            FontCacheReset(false);
        return 0;
    }
    case 'D':
        deleteOrRequest(c, 0);
        return 0;
    case 'F':
        formatDefinition(c, line, length);
        return 0;
    case 'G': {
        const char sub = ReadCharField(c);
        if (sub == 'E')
            VariableCommandGlobal(restText(c));
        else if (sub == 'P')
            DisplayNotify(1006, 0);
        else if (sub == 'Q') {
            state.requestedCount = ReadNumberField(c, 6);
            state.printedCount = 0;
            SystemVariableSetNumber("SYSACOUNT", 0);
        } else if (sub == 'V')
            return graphicDownload(c, line, length);
        else
            SetPrinterError(kErrorBadLine);
        return 0;
    }
    case 'H':
        return typedDownload(c);
    case 'I':
        VariableCommandFormat(restText(c), SystemVariableGet("SYSUPFAST") == 2);
        DisplayNotify(1011, 0);
        return 0;
    case 'N':
    case 'O':
        return 0;
    case 'S':
        selectFormat(c);
        return 0;
    case 'U': {
        const char sub = ReadCharField(c);
        if (!state.formatSelected) {
            SetPrinterError(kErrorNoFormatSelected);
            // The bytes of an update's payload must not be read as commands.
            if (sub == 'V') {
                // Ten characters of name and nine behind them precede the size, the same fields
                // GraphicUpdateStart reads.
                SkipField(c, 19);
                state.passOver = true;
                state.payloadCount = std::max(ReadNumberField(c, 6), 0) + 1;
                return state.payloadCount;
            }
            return 0;
        }
        if (sub == 'E')
            VariableCommandFormat(restText(c), SystemVariableGet("SYSUPFAST") == 2);
        else if (sub == 'V')
            return GraphicUpdateStart(c);
        return 0;
    }
    case 'X': {
        const std::string name = ReadWordField(c);
        SystemVariableSet(name, ReadRestOfLine(c), 1);
        return 0;
    }
    case 'Z':
        deleteOrRequest(c, 1);
        return 0;
    default:
        SetPrinterError(kErrorBadLine);
        return 0;
    }
}

} // namespace vazi::emu::detail
