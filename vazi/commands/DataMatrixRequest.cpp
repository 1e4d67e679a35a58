/*
 * Answers text requests through one buffer used both ways: on entry it holds an output path or a
 * byte capacity, on return the symbol, the name of the written file or an error text. The settings
 * are cut from fixed columns of the request, and what follows them is the data to encode. File
 * output calls the symbol maker twice, first for the size and then for the bytes; buffer output
 * needs one call. Failures carry three numbers: the general error, its detail and the kit's code.
 */
#include "vazi/commands/DataMatrixRequest.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "vazi/commands/FileHelper.h"
#include "vazi/commands/StringHelpers.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace vazi {
namespace {

constexpr std::int32_t kDone = 1000;
constexpr std::int32_t kRequestShort = 2100;
constexpr std::int32_t kRequestFailed = 2000;
// 1051 has two meanings, told apart by place: as the error it is an unknown output kind, as the
// detail a missing buffer or an empty or overlong path.
constexpr std::int32_t kBadKind = 1051;
constexpr std::int32_t kBadKindCode = 2300;
constexpr std::int32_t kNoPath = 1051;
constexpr std::int32_t kNoMemory = 2200;
constexpr std::int32_t kNoFile = 1050;

// A field of the request: leading blanks skipped, an optional sign, then digits up to the
// first other character; no digits read as 0.
std::int32_t fieldNumber(std::string_view request, std::size_t position, std::size_t width) {
    // substr throws when position lies past the end, so the length of the request must be checked
    // before its columns are read.
    std::string_view field = request.substr(position, width);
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    std::int32_t value = 0;
    // The bound prevents overflow: at most 99999999 is multiplied, which gives 999999999 at most,
    // and further digits are ignored.
    while (i < field.size() && field[i] >= '0' && field[i] <= '9' && value < 100000000)
        value = value * 10 + (field[i++] - '0');
    return negative ? -value : value;
}

// The settings and sizes of a request are held as 8-bit values.
int byteValue(std::int32_t v) {
    // Wraps instead of refusing: "-1" becomes 255.
    return static_cast<std::uint8_t>(v);
}

void writeText(char* buffer, const std::string& text) {
    if (!buffer) return;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

std::string fallbackPath() {
    const std::string folder = platform::privateTempFolder();
    if (folder.empty()) return std::string();
    return folder + "/" + kDataMatrixFallbackName;
}

} // namespace

std::int32_t DataMatrixToFile(const std::string& data, int outputForm, int outputKind,
                              const emu::DataMatrixSettings& settings, char* pathBuffer,
                              std::int32_t& kitCode) {
    kitCode = 0;
    if (!pathBuffer) return kNoPath;
    TrimRightBlanks(pathBuffer);
    const std::size_t pathLength = std::strlen(pathBuffer);
    if (pathLength == 0 || pathLength > kDataMatrixMaxPath) return kNoPath;
    std::int32_t size = 0;
    emu::MatrixRect rect;
    std::int32_t r = emu::DataMatrixMake(data, 0, 0, size, settings, kitCode, outputForm,
                                         emu::kMatrixSizeOnly, nullptr, rect);
    if (r != 0) return kRequestFailed + r;
    std::vector<std::uint8_t> bytes;
    try {
        // The extra byte keeps data() non-null when the size is 0.
        bytes.resize(static_cast<std::size_t>(size) + 1);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    std::int32_t capacity = size;
    // Writes the symbol just counted, without encoding it again.
    r = emu::DataMatrixMake(data, 0, 0, capacity, settings, kitCode, outputForm, outputKind, bytes.data(),
                            rect);
    if (r != 0) return kRequestFailed + r;
    FileHelper file{std::string(pathBuffer)};
    if (file.Exists()) file.DeleteQuiet();
    // Creates the file empty, which WriteFile needs because it opens existing files only.
    if (file.OpenCheckedOwnPath(true) != kDone) {
        // Never a shared fixed path: the fallback lives in the user's private folder.
        const std::string fallback = fallbackPath();
        if (fallback.empty() || fallback.size() > kDataMatrixMaxPath) return kNoFile;
        // Tells the caller the path really used, since the answer text is built from this buffer.
        writeText(pathBuffer, fallback);
        if (!file.SetPath(fallback) || file.OpenCheckedOwnPath(true) != kDone) return kNoFile;
    }
    file.WriteFile(bytes.data(), static_cast<std::size_t>(size));
    return 0;
}

// A null buffer gives 1051; a failure of the symbol maker becomes a plain 2000, so only kitCode
// can say more.
std::int32_t DataMatrixToBuffer(const std::string& data, std::int32_t& capacity, int outputFlags,
                                int outputKind, const emu::DataMatrixSettings& settings, char* buffer,
                                std::int32_t& kitCode) {
    if (!buffer) return kNoPath;
    emu::MatrixRect rect;
    const std::int32_t r = emu::DataMatrixMake(data, 0, 0, capacity, settings, kitCode, outputFlags,
                                               outputKind, reinterpret_cast<std::uint8_t*>(buffer), rect);
    return r != 0 ? kRequestFailed : 0;
}

// Needs 16 characters of settings; exactly 16 means empty data, and a null request counts as too
// short. In "21 00000 0 0 0 4ABC" the form is 2, the kind 1, the module size 4 and the data "ABC".
// The result is a byte count or text length on success, otherwise the error number.
std::int32_t DataMatrixAnswerRequest(const char* request, char* buffer) {
    const std::string_view text = request ? std::string_view(request) : std::string_view();
    std::int32_t error = kDone;
    std::int32_t detail = 0;
    std::int32_t kitCode = 0;
    int outputKind = 0;
    if (text.size() < 16) {
        error = kRequestShort;
    } else {
        const int outputDigit = byteValue(fieldNumber(text, 0, 1));
        outputKind = byteValue(fieldNumber(text, 1, 1));
        emu::DataMatrixSettings s;
        s.format = byteValue(fieldNumber(text, 2, 2));
        s.level = byteValue(fieldNumber(text, 4, 1));
        s.rotation = byteValue(fieldNumber(text, 5, 1));
        s.option = byteValue(fieldNumber(text, 6, 1));
        // The fixed-size switch is read but always passed as off: the kit chooses the size.
        (void)fieldNumber(text, 7, 1);
        s.sizeGiven = false;
        s.size1 = fieldNumber(text, 8, 2);
        s.size2 = fieldNumber(text, 10, 2);
        s.kitSetting = byteValue(fieldNumber(text, 12, 2));
        s.moduleSize = byteValue(fieldNumber(text, 14, 2));
        // A path starts with '/' or '.' here; the letters-and-digits test alone would take
        // every absolute path for an empty buffer.
        const std::string held = buffer ? std::string(buffer) : std::string();
        if (held.empty() || LeadingAlnumOr(held, "/.").empty()) outputKind = emu::kMatrixSizeOnly;
        const std::string data(text.substr(16));
        const int outputForm = outputDigit == 2 ? 2 : emu::kMatrixBits;
        if (outputKind == emu::kMatrixSizeOnly) {
            std::int32_t size = 0;
            emu::MatrixRect rect;
            if (emu::DataMatrixMake(data, 0, 0, size, s, kitCode, outputForm, emu::kMatrixSizeOnly, nullptr,
                                    rect) == 0)
                return size;
            error = kRequestFailed;
        } else if (outputKind == emu::kMatrixToBuffer) {
            detail = DataMatrixToFile(data, outputForm, outputKind, s, buffer, kitCode);
            if (detail == 0) {
                // Built apart from the buffer, which still holds the path being read. "/tmp/a.bin"
                // has 10 characters, so the answer has 6 + 10 + 1 = 17.
                const std::string answer = "[File:" + std::string(buffer) + "]";
                writeText(buffer, answer);
                return static_cast<std::int32_t>(answer.size());
            }
            error = kRequestFailed;
        } else if (outputKind == emu::kMatrixToBufferToo) {
            // Here the buffer holds its own size as digits: "4096" allows 4096 bytes. It is read
            // before the symbol overwrites it.
            std::int32_t capacity = fieldNumber(held, 0, held.size());
            detail = DataMatrixToBuffer(data, capacity, outputForm + emu::kMatrixEncode, outputKind, s,
                                        buffer, kitCode);
            if (detail == 0) return capacity;
            error = kRequestFailed;
        } else {
            error = kBadKind;
            kitCode = kBadKindCode;
        }
    }
    // A size-only request gets its error by return value alone. For the others, a file that could
    // not be opened reads as "[2000,1050,0]" when the kit code is 0.
    if (outputKind != emu::kMatrixSizeOnly) {
        char answer[48];
        std::snprintf(answer, sizeof answer, "[%d,%d,%d]", static_cast<int>(error), static_cast<int>(detail),
                      static_cast<int>(kitCode));
        writeText(buffer, answer);
    }
    return error;
}

// An unknown code gives an empty text and 0. With '(' a null buffer is accepted and the length is
// still returned.
std::int32_t GetOneString(std::int32_t code, const char* text, char* buffer) {
    if (code == '(') {
        std::string value = platform::profile::readString(platform::winIniPath(), "CS", "PATH", "PATH");
        if (value.size() > kOneStringMax - 1) value.resize(kOneStringMax - 1);
        writeText(buffer, value);
        return static_cast<std::int32_t>(value.size());
    }
    if (code == ')') return DataMatrixAnswerRequest(text, buffer);
    if (buffer) buffer[0] = '\0';
    return 0;
}

} // namespace vazi
