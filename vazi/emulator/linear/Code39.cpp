// Code 39, its full ASCII form and HIBC (Code 39 with a leading "+" and its mandatory check
// character). Elements are narrow or wide; one narrow space separates the characters.
#include "vazi/emulator/linear/Symbology.h"

#include <array>

namespace vazi::emu::linear {
namespace {

constexpr std::string_view kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Nine elements a character, bar first, '1' = wide; the same order as kChars, then '*'.
constexpr std::array<std::string_view, 44> kPatterns = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010", "010010100"};
constexpr std::size_t kStartStop = 43;

// The full ASCII pairs for bytes 0 to 127.
constexpr std::array<std::string_view, 128> kFullAscii = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T"};

bool InSet(std::string_view text) {
    for (const char c : text)
        if (kChars.find(c) == std::string_view::npos) return false;
    return true;
}

char Mod43(std::string_view data) {
    std::size_t sum = 0;
    for (const char c : data)
        sum += kChars.find(c);
    return kChars[sum % 43];
}

class Code39 : public LinearSymbology {
  public:
    WidthRule Rule() const override { return WidthRule::NarrowWide; }

  protected:
    bool Validate(std::string_view text) const override { return InSet(text); }

    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        Prepared p;
        p.data = std::string(text);
        if (addCheck) {
            p.check = Mod43(p.data);
            p.data += p.check;
        }
        return p;
    }

    bool Encode(const std::string& data, BarPattern& out) const override {
        out.AddNarrowWide(kPatterns[kStartStop]);
        for (const char c : data) {
            out.Add(BarPattern::kNarrow);
            out.AddNarrowWide(kPatterns[kChars.find(c)]);
        }
        out.Add(BarPattern::kNarrow);
        out.AddNarrowWide(kPatterns[kStartStop]);
        return true;
    }
};

class Code39FullAscii : public Code39 {
  protected:
    bool Validate(std::string_view text) const override {
        for (const char c : text)
            if (static_cast<unsigned char>(c) > 127) return false;
        return true;
    }

    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        std::string pairs;
        for (const char c : text)
            pairs += kFullAscii[static_cast<unsigned char>(c)];
        return Code39::Preprocess(pairs, addCheck);
    }
};

// The health-industry form: "+" first, and its check character is part of the standard, so it
// is always there; it is reported when asked for.
class Hibc : public Code39 {
  protected:
    Prepared Preprocess(std::string_view text, bool) const override {
        Prepared p = Code39::Preprocess("+" + std::string(text), true);
        return p;
    }
};

} // namespace

std::unique_ptr<LinearSymbology> MakeCode39() {
    return std::make_unique<Code39>();
}
std::unique_ptr<LinearSymbology> MakeCode39FullAscii() {
    return std::make_unique<Code39FullAscii>();
}
std::unique_ptr<LinearSymbology> MakeHibc() {
    return std::make_unique<Hibc>();
}

} // namespace vazi::emu::linear
