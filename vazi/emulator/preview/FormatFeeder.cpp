#include "vazi/emulator/preview/FormatFeeder.h"

#include "vazi/commands/FileHelper.h"
#include "vazi/emulator/interp/CommandBuffer.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/HostLink.h"

#include <algorithm>

namespace vazi::emu {

PreviewFontSlots TheFontSlots;

namespace {

constexpr char kEsc = '\x1b';

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Puts one line into the receive buffer (what does not fit is dropped) and runs the printer.
void feedLine(const std::string& line) {
    EmulatedPrinterReceivePut(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    ProcessReceivedBytes();
}

// The six digits `at` characters after the command digit before the letter.
std::int32_t sizeAfterDigit(const std::string& line, std::size_t letter, std::size_t at) {
    if (letter == 0) return 0;
    const std::size_t from = letter - 1 + at;
    if (from + 6 > line.size()) return 0;
    return LeadingNumber(std::string_view(line).substr(from, 6));
}

// Moves past (pass 0) or feeds (pass 1) a payload of size + 1 bytes, never past the text.
void payload(const std::string& text, std::int32_t size, std::size_t& position, bool feed) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(size, 0)) + 1;
    const std::size_t count = std::min(wanted, text.size() - position);
    EmulatedPrinterFeed(reinterpret_cast<const std::uint8_t*>(text.data()), count, position, feed);
}

} // namespace

void PreviewFontSlotsReset() {
    TheFontSlots = PreviewFontSlots{};
}

void PreviewFontSlotsRecord(const std::string& line, std::size_t n) {
    if (TheFontSlots.count != 0) return;
    if (PreviewRecordFontName(line, n, TheFontSlots.record)) TheFontSlots.count = 1;
}

void PreviewFontSlotsSetName(const std::string& name) {
    if (TheFontSlots.count != 1) return;
    TheFontSlots.record.fontName = PadName(name);
    TheFontSlots.record.option2 = 0;
}

bool PreviewRecordFontName(const std::string& line, std::size_t n, TextRecord& record) {
    const std::string head = line.substr(0, n);
    const std::size_t at = head.find("0T");
    if (at == std::string::npos || at == 0) return false;
    std::string rest = head.substr(at + 2);
    rest = rest.substr(0, rest.find('\0'));
    FieldCursor c(rest);
    ReadTextRecord(c, record);
    return true;
}

std::string PreviewRebuildFontCommand(const std::string& line, std::size_t n, const TextRecord& record) {
    const std::string head = line.substr(0, n);
    const std::size_t b = head.find("0T");
    // A line too short for the rewrite is fed as it stands.
    if (b == std::string::npos || b == 0 || b + 25 > head.size()) return head;
    std::string name = TrimName(record.fontName).substr(0, 10);
    name.resize(10, ' ');
    return head.substr(0, b + 2) + name + head.substr(b + 12, 12) + (record.option2 != 0 ? "1" : "0") +
           head.substr(b + 25);
}

std::size_t CommandLetterIndexRaw(const std::uint8_t* bytes, std::size_t n) {
    if (!bytes) return 0;
    std::size_t i = 0;
    while (i < n && bytes[i] != 0x1B)
        ++i;
    if (i == n) return 0;
    if (n < i + 4) return i + 1;
    if (isDigit(static_cast<char>(bytes[i + 2]))) return i + 5;
    return i + 2;
}

std::size_t CommandLetterIndexOf(const char* bytes, std::size_t length) {
    return CommandLetterIndexRaw(reinterpret_cast<const std::uint8_t*>(bytes), length);
}

std::size_t CommandLetterIndex(const std::string& text, std::size_t n) {
    return CommandLetterIndexOf(text.data(), std::min(n, text.size()));
}

std::size_t ReadCommandLine(const std::string& text, std::size_t& position, std::size_t total) {
    total = std::min(total, text.size());
    if (position >= total) return 0;
    const std::size_t start = position;
    ++position;
    if (text[start] != '\n' && text[start] != '\r') {
        while (position < total) {
            const char c = text[position++];
            if (c == '\n' || c == '\r') break;
        }
    }
    if (position < total && (text[position] == '\n' || text[position] == '\r')) ++position;
    return position - start;
}

int FormatBeginsWithCommand(const std::string& text, std::size_t n) {
    n = std::min(n, text.size());
    // Only an ESC before the letter makes a command: a plain text is no format.
    if (text.substr(0, n).find(kEsc) == std::string::npos) return 0;
    const std::size_t k = CommandLetterIndex(text, n);
    if (k > 5 || k >= n || text[k] < 'A' || text[k] > 'Z') return 0;
    std::size_t position = 0;
    return ReadCommandLine(text, position, n) < n ? 1 : 0;
}

std::int32_t PayloadSizeAfterH(const std::string& line, std::size_t n) {
    const std::string head = line.substr(0, n);
    const std::size_t h = head.find('H');
    if (h == std::string::npos || h + 17 + 6 > head.size()) return 0;
    return LeadingNumber(std::string_view(head).substr(h + 17, 6));
}

std::int32_t PayloadSizeAtLineEnd(const std::string& line, std::size_t n) {
    const std::string head = line.substr(0, n);
    std::size_t i = 0;
    while (i < head.size() && (head[i] == '\n' || head[i] == '\r'))
        ++i;
    std::size_t end = head.find_first_of("\r\n", i);
    if (end == std::string::npos) end = head.size();
    if (end < 8) return 0;
    return LeadingNumber(std::string_view(head).substr(end - 6, 6));
}

std::string PreviewFormatName(const std::string& line, std::size_t n) {
    std::string name = StringAfterMarker(line.substr(0, n), "0F");
    name = StringBeforeMarker(name, "\r");
    name = StringBeforeMarker(name, "\n");
    return LeadingAlnumOr(name, " _");
}

std::string TextAfterMarker(const std::string& text, const std::string& marker) {
    const std::size_t at = text.size() > 1 ? text.find(marker, 1) : std::string::npos;
    return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

void PreviewReset() {
    SetCurrentFormatName("");
    // The whole Canvas: nothing of an earlier preview may show in this one.
    TheCanvas.Clear();
    PreviewFontSlotsReset();
}

namespace {

// The format file's text and its length n; null when the file does not open. The reader takes
// room for the largest format and fills it at every read: kept from call to call, that room is
// taken only once.
const std::string* readFormatFile(const char* formatPath, std::size_t& n) {
    static std::string room;
    FileHelper file;
    if (!formatPath || !*formatPath ||
        !file.OpenPath(formatPath, FileHelper_ModeRead | FileHelper_ModeBinary))
        return nullptr;
    n = file.ReadAll(room);
    file.Close();
    return &room;
}

// One walk of the format text (pass 0 looks, pass 1 feeds).
int feedFormatText(const std::string& text, std::size_t n, int pass) {
    int result = 1;
    if (!FormatBeginsWithCommand(text, n)) {
        LastPreviewError = 1063;
        return 0;
    }
    const bool feed = pass == 1;
    std::string formatName;
    std::int32_t rbarst = 0;
    std::size_t position = 0;
    while (position < n) {
        const std::size_t start = position;
        const std::size_t len = ReadCommandLine(text, position, n);
        if (len == 0) break;
        const std::string line = text.substr(start, len);
        const std::size_t k = CommandLetterIndexOf(line.data(), len);
        const char letter = k < len ? line[k] : '\0';
        const char sub = k + 1 < len ? line[k + 1] : '\0';
        switch (letter) {
        case '\n':
        case '\r':
        case 'P':
        case 'Q':
        case 'Z':
            break;
        case 'A':
            // Never fed; its payload is no command text either.
            payload(text, sizeAfterDigit(line, k, 14), position, false);
            break;
        case 'F':
            if (feed) {
                formatName = PreviewFormatName(line, len);
                feedLine(line);
            }
            break;
        case 'G':
        case 'U':
            if (sub == 'V') {
                if (feed) feedLine(line);
                payload(text, sizeAfterDigit(line, k, 22), position, feed);
            } else if (feed) {
                feedLine(line);
            }
            break;
        case 'H':
            if (feed) feedLine(line);
            payload(text, PayloadSizeAfterH(line, len), position, feed);
            break;
        case 'T':
            if (feed)
                feedLine(PreviewRebuildFontCommand(line, len, TheFontSlots.record));
            else
                PreviewFontSlotsRecord(line, len);
            break;
        case 'V':
            if (feed) feedLine(line);
            payload(text, PayloadSizeAtLineEnd(line, len), position, feed);
            break;
        case 'X': {
            const std::string value = TextAfterMarker(line, "SYSRBARST");
            if (!value.empty()) rbarst = LeadingNumber(value);
            break;
        }
        default:
            if (feed) feedLine(line);
            break;
        }
    }
    if (feed) {
        if (formatName.empty()) formatName = TrimName(CurrentFormatName());
        if (!formatName.empty()) {
            RenderFormatFile(formatName, 0, rbarst);
            result = 1;
        }
    }
    return result;
}

} // namespace

int PreviewFeedFormatFile(const char* formatPath, int pass) {
    std::size_t n = 0;
    const std::string* text = readFormatFile(formatPath, n);
    return text ? feedFormatText(*text, n, pass) : 1;
}

int PreviewLoadFormat(const char* formatPath) {
    LastPreviewError = 1000;
    PreviewReset();
    // Both walks take the text of one read: every read fills the room of the largest format.
    std::size_t n = 0;
    const std::string* text = readFormatFile(formatPath, n);
    if (!text) return 1;
    if (!feedFormatText(*text, n, 0)) return 0;
    if (TheFontSlots.count > 0 && !DownloadBuiltInFont()) {
        LastPreviewError = 1060;
        return 0;
    }
    feedFormatText(*text, n, 1);
    return 1;
}

} // namespace vazi::emu
