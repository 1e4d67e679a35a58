// The narrow/wide symbologies besides Code 39: Interleaved 2 of 5, Codabar and MSI.
#include "vazi/emulator/linear/Symbology.h"

#include <array>

namespace vazi::emu::linear {
namespace {

// Interleaved 2 of 5: five elements a digit, '1' = wide; a pair of digits interleaves bars
// (first digit) and spaces (second).
constexpr std::array<std::string_view, 10> kTwoOfFive = {"00110", "10001", "01001", "11000", "00101",
                                                         "10100", "01100", "00011", "10010", "01010"};

class Interleaved2of5 : public LinearSymbology {
  public:
    WidthRule Rule() const override { return WidthRule::NarrowWide; }

  protected:
    bool Validate(std::string_view text) const override { return AllDigits(text); }

    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        Prepared p;
        p.data = std::string(text);
        if (addCheck) {
            p.check = Mod10Weighted31(text);
            p.data += p.check;
        }
        // Digits go in pairs: an odd count gets a leading 0.
        if (p.data.size() % 2 == 1) p.data.insert(p.data.begin(), '0');
        return p;
    }

    bool Encode(const std::string& data, BarPattern& out) const override {
        out.AddNarrowWide("0000");
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const std::string_view bars = kTwoOfFive[static_cast<std::size_t>(data[i] - '0')];
            const std::string_view spaces = kTwoOfFive[static_cast<std::size_t>(data[i + 1] - '0')];
            for (std::size_t k = 0; k < 5; ++k) {
                out.AddNarrowWide(bars.substr(k, 1));
                out.AddNarrowWide(spaces.substr(k, 1));
            }
        }
        out.AddNarrowWide("100");
        return true;
    }
};

// Codabar: seven elements a character, bar first, '1' = wide; one narrow space between
// characters.
constexpr std::string_view kCodabarChars = "0123456789-$:/.+ABCD";
constexpr std::array<std::string_view, 20> kCodabar = {"0000011", "0000110", "0001001", "1100000", "0010010",
                                                       "1000010", "0100001", "0100100", "0110000", "1001000",
                                                       "0001100", "0011000", "1000101", "1010001", "1010100",
                                                       "0010101", "0011010", "0101001", "0001011", "0001110"};

bool IsStartStop(char c) {
    return c >= 'A' && c <= 'D';
}

class Codabar : public LinearSymbology {
  public:
    WidthRule Rule() const override { return WidthRule::NarrowWide; }

  protected:
    // Start and stop letters only at both ends together; everything between from the data set.
    bool Validate(std::string_view text) const override {
        const bool framed = text.size() >= 2 && IsStartStop(text.front()) && IsStartStop(text.back());
        const std::string_view body = framed ? text.substr(1, text.size() - 2) : text;
        for (const char c : body)
            if (IsStartStop(c) || kCodabarChars.find(c) == std::string_view::npos) return false;
        return true;
    }

    // A text without its start and stop letters gets A at both ends; the check character
    // (mod 16 over all characters) goes before the stop.
    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        Prepared p;
        const bool framed = text.size() >= 2 && IsStartStop(text.front()) && IsStartStop(text.back());
        p.data = framed ? std::string(text) : "A" + std::string(text) + "A";
        if (addCheck) {
            std::size_t sum = 0;
            for (const char c : p.data)
                sum += kCodabarChars.find(c);
            p.check = kCodabarChars[(16 - sum % 16) % 16];
            p.data.insert(p.data.size() - 1, 1, p.check);
        }
        return p;
    }

    bool Encode(const std::string& data, BarPattern& out) const override {
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i > 0) out.Add(BarPattern::kNarrow);
            out.AddNarrowWide(kCodabar[kCodabarChars.find(data[i])]);
        }
        return true;
    }
};

// MSI: four bits a digit, most significant first; a 1 is a wide bar and a narrow space, a 0 a
// narrow bar and a wide space. The check digit is the mod-10 (Luhn) digit.
class Msi : public LinearSymbology {
  public:
    WidthRule Rule() const override { return WidthRule::NarrowWide; }

  protected:
    bool Validate(std::string_view text) const override { return AllDigits(text); }

    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        Prepared p;
        p.data = std::string(text);
        if (addCheck) {
            int sum = 0;
            bool twice = true;
            for (auto it = text.rbegin(); it != text.rend(); ++it, twice = !twice) {
                int v = *it - '0';
                if (twice) v = v * 2 > 9 ? v * 2 - 9 : v * 2;
                sum += v;
            }
            p.check = static_cast<char>('0' + (10 - sum % 10) % 10);
            p.data += p.check;
        }
        return p;
    }

    bool Encode(const std::string& data, BarPattern& out) const override {
        out.AddNarrowWide("10");
        for (const char c : data) {
            const int v = c - '0';
            for (int bit = 3; bit >= 0; --bit)
                out.AddNarrowWide((v >> bit) & 1 ? "10" : "01");
        }
        out.AddNarrowWide("010");
        return true;
    }
};

} // namespace

std::unique_ptr<LinearSymbology> MakeInterleaved2of5() {
    return std::make_unique<Interleaved2of5>();
}
std::unique_ptr<LinearSymbology> MakeCodabar() {
    return std::make_unique<Codabar>();
}
std::unique_ptr<LinearSymbology> MakeMsi() {
    return std::make_unique<Msi>();
}

} // namespace vazi::emu::linear
