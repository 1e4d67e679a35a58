#include "vazi/commands/PrinterCommandNumbers.h"

#include "vazi/commands/PrinterCommandFrame.h"

#include <array>
#include <optional>

namespace vazi::PrinterCommandNumbers {

namespace {

using namespace vazi::PrinterCommandFrame;

// How the bytes after the command letters are made from the parameter.
enum class Body {
    Fixed,          // letters, CR LF
    Bare,           // letters alone, no ending
    Text,           // letters, P (when given), CR LF
    TextBare,       // letters, P, no ending
    Name15,         // letters, P as name15, CR LF
    Name15IfAny,    // letters, then P as name15 only when given, no ending
    Quantity,       // letters, qty6, CR LF
    DownloadHeader, // command 42
    Variable,       // command 43
    Fallback,       // the low byte as a letter, then P when given, CR LF
};

struct Row {
    std::string_view letters;
    Body body;
};

constexpr Row kFallback{"", Body::Fallback};

// Index = command number; row 0 is never used (0 and 1..45 outside the table fall back).
constexpr std::array<Row, 46> kTable{{
    kFallback,
    {"CIPROG", Body::Fixed},     // 1 firmware load mode
    {"CINEW", Body::Fixed},      // 2
    {"CINIT", Body::Fixed},      // 3 initialise
    {"GP", Body::Fixed},         // 4 print
    {"ZS", Body::Fixed},         // 5 status
    {"ZM", Body::Fixed},         // 6 memory
    {"Z", Body::Fixed},          // 7 version
    {"DZ", Body::Fixed},         // 8 clear the errors
    {"ZZ", Body::Fixed},         // 9 current errors
    {"Q", Body::Quantity},       // 10 print quantity
    {"K", Body::Fixed},          // 11 end of format
    {"CC", Body::Fixed},         // 12 pause printing
    {"ZA", Body::Fixed},         // 13 list of fonts
    {"A", Body::Name15IfAny},    // 14 start of a font download
    {"ZF", Body::Fixed},         // 15 list of formats
    kFallback,                   // 16
    {"DV", Body::Fixed},         // 17 delete all graphics
    {"DV", Body::Text},          // 18 delete one graphic
    {"DA", Body::Text},          // 19 delete one font
    {"DF", Body::Text},          // 20 delete one format
    kFallback,                   // 21
    {"ZN", Body::Fixed},         // 22 active format
    {"ZT", Body::Fixed},         // 23 total prints
    {"ZI", Body::Fixed},         // 24 current variables
    kFallback,                   // 25
    {"DZ", Body::Fixed},         // 26 delete the errors
    {"ZQ", Body::Fixed},         // 27 quantity
    {"ZF", Body::Name15},        // 28 upload one format
    {"Z9", Body::Fixed},         // 29 group information
    {"ZH", Body::Fixed},         // 30 object list
    {"ZA", Body::Text},          // 31 upload one font
    {"ZV", Body::Text},          // 32 upload one graphic
    {"V", Body::TextBare},       // 33
    {"GV", Body::TextBare},      // 34
    {"", Body::Bare},            // 35 the frame alone
    {"S", Body::Name15},         // 36 select the active format
    {"ZY", Body::Fixed},         // 37 mechanical variables
    {"XP", Body::Text},          // 38 set a mechanical variable
    {"XSYS", Body::Text},        // 39 set a system variable
    kFallback,                   // 40
    kFallback,                   // 41
    {"H", Body::DownloadHeader}, // 42 data download header
    {"E", Body::Variable},       // 43
    {"Y0", Body::TextBare},      // 44
    {"GQ", Body::Quantity},      // 45
}};

// "H" name15 "9" size CR LF ESC; the header stops early when its parts are missing.
void AppendDownloadHeader(std::string& command, std::string_view parameter) {
    const auto comma = parameter.find(',');
    if (comma == std::string_view::npos || comma == 0) return;
    command += Name15(parameter.substr(0, comma));
    command += '9';
    const std::string_view size = parameter.substr(comma + 1);
    if (size.empty()) return;
    const std::int32_t value = TextToLong(size);
    if (value > 0)
        command += ZeroPadded(value, 6);
    else
        command += size;
    command += kCrLf;
    command += kEsc;
}

// "E", the name (up to its first blank) in 10 bytes, or its first 10 and a blank when it is
// longer, "A", then the text as name15 and CR LF when there is one.
void AppendVariable(std::string& command, std::string_view parameter) {
    const auto comma = parameter.find(',');
    if (comma == std::string_view::npos || comma == 0) return;
    std::string_view name = parameter.substr(0, comma);
    name = name.substr(0, name.find(' '));
    command += Name10(name);
    if (name.size() >= 10) command += ' ';
    command += 'A';
    const std::string_view text = parameter.substr(comma + 1);
    if (text.empty()) return;
    command += Name15(text);
    command += kCrLf;
}

} // namespace

std::string GetOneCommand(bool networkFlag, std::uint16_t networkNumber, std::uint16_t command,
                          std::string_view parameter) {
    const Row& row = command < kTable.size() ? kTable[command] : kFallback;
    if (row.body == Body::Fallback && (command & 0xFF) == 0) return {};

    std::string text = Build(networkFlag, networkNumber);
    text += row.letters;
    switch (row.body) {
    case Body::Fixed:
        text += kCrLf;
        break;
    case Body::Bare:
        break;
    case Body::Text:
        text += parameter;
        text += kCrLf;
        break;
    case Body::TextBare:
        text += parameter;
        break;
    case Body::Name15:
        text += Name15(parameter);
        text += kCrLf;
        break;
    case Body::Name15IfAny:
        if (!parameter.empty()) text += Name15(parameter);
        break;
    case Body::Quantity:
        text += Qty6(parameter);
        text += kCrLf;
        break;
    case Body::DownloadHeader:
        AppendDownloadHeader(text, parameter);
        break;
    case Body::Variable:
        AppendVariable(text, parameter);
        break;
    case Body::Fallback:
        text += static_cast<char>(command & 0xFF);
        text += parameter;
        text += kCrLf;
        break;
    }
    return text;
}

} // namespace vazi::PrinterCommandNumbers
