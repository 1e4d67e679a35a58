/*
 * Turns typed escape notations in bar code data into single bytes or tilde codes, and reports
 * which of them occur. One token table serves both the conversion and the presence test, with the
 * caller choosing between its two spellings; the brace names have their own path, selected by a
 * mode. Replacements run one after another over the whole text, so the output of one step is the
 * input of the next.
 */
#include "vazi/commands/Code128Data.h"

#include <cstdio>

namespace vazi::code128 {
namespace {

struct Token {
    const char* at;
    const char* backslash;
    unsigned char byte;
};

constexpr Token kTokens[] = {
    {"@A", "\\CA", 0x8D},  {"@B", "\\CB", 0x8E},  {"@C", "\\CC", 0x8F},  {"@1", "\\FN1", 0x7F},
    {"@2", "\\FN2", 0x80}, {"@3", "\\FN3", 0x81}, {"@4", "\\FN4", 0x9D}, {"@S", "\\SH", 0x90},
};

// The index is the control code itself: entry 9, "{HT}", stands for byte 9, so the order must not
// change.
constexpr const char* kControlNames[32] = {
    "{NUL}", "{SOH}", "{STX}", "{ETX}", "{EOT}", "{ENQ}", "{ACK}", "{BEL}", "{BS}",  "{HT}",  "{LF}",
    "{VT}",  "{FF}",  "{CR}",  "{SO}",  "{SI}",  "{DLE}", "{DC1}", "{DC2}", "{DC3}", "{DC4}", "{NAK}",
    "{SYN}", "{ETB}", "{CAN}", "{EM}",  "{SUB}", "{ESC}", "{FS}",  "{GS}",  "{RS}",  "{US}",
};

// Left to right, occurrences not overlapping.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would be found at every position without moving on, and the loop would
    // not end.
    if (from.empty()) return;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

} // namespace

void Bc128TokenToByte(std::string& text, const char* atToken, const char* backslashToken, unsigned char byte,
                      bool atForm) {
    replaceAll(text, atForm ? atToken : backslashToken, std::string(1, static_cast<char>(byte)));
}

std::string Bc128EscapesToBytes(const std::string& data, bool atForm) {
    std::string text = data;
    for (const Token& t : kTokens)
        Bc128TokenToByte(text, t.at, t.backslash, t.byte, atForm);
    return text;
}

int Bc128TokensPresent(const std::string& data, std::string& out, bool atForm) {
    // Empty data leaves out as it was; the returned 0 is the only sign.
    if (data.empty()) return 0;
    out.clear();
    for (const Token& t : kTokens) {
        if (data.find(atForm ? t.at : t.backslash) != std::string::npos) out += static_cast<char>(t.byte);
    }
    return static_cast<int>(out.size());
}

int Bc128Fnc1Present(const std::string& data, std::string& out, bool atForm) {
    if (data.empty()) return 0;
    out = data.find(atForm ? "~1" : "\\FN1") != std::string::npos ? "~1" : "";
    return static_cast<int>(out.size());
}

int Bc128BracesConvert(const std::string& data, std::string& out, int mode) {
    std::string text = data;
    if (mode == 0) {
        static const unsigned char fnc[4] = {0x7F, 0x80, 0x81, 0x9D};
        for (int i = 0; i < 4; ++i)
            replaceAll(text, "{FNC" + std::to_string(i + 1) + "}", std::string(1, static_cast<char>(fnc[i])));
        for (const Token& t : kTokens)
            Bc128TokenToByte(text, t.at, t.backslash, t.byte, true);
        // "{NUL}" goes away: its byte would end the text.
        replaceAll(text, kControlNames[0], "");
        for (int c = 1; c < 32; ++c)
            replaceAll(text, kControlNames[c], std::string(1, static_cast<char>(c)));
    } else if (mode == 1) {
        // Must come first, or the tildes put in by the later steps would be doubled too: "~{FNC1}"
        // becomes "~~{FNC1}" and then "~~~1".
        replaceAll(text, "~", "~~");
        for (int i = 1; i <= 6; ++i)
            replaceAll(text, "{FNC" + std::to_string(i) + "}", "~" + std::to_string(i));
        replaceAll(text, "@1", "~1");
        for (int c = 0; c < 32; ++c) {
            // The longest code, "~d031", needs six bytes with its NUL.
            char code[8];
            std::snprintf(code, sizeof code, "~d%03d", c);
            replaceAll(text, kControlNames[c], code);
        }
    }
    // Applies in every mode: a NUL already in the data cuts the text there.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    out = text;
    return static_cast<int>(out.size());
}

} // namespace vazi::code128
