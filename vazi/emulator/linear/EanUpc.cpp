// The EAN/UPC family: UPC-A, UPC-E (number systems 0 and 1), EAN-13 and EAN-8. Their check
// digit belongs to the symbol, so it is always encoded: a text one digit short gets it
// computed, a full-length text must carry the right one (and then the caller may not ask for
// another).
#include "vazi/emulator/linear/Symbology.h"

#include <array>

namespace vazi::emu::linear {
namespace {

// Widths of the left-hand odd-parity set (space, bar, space, bar); the even set is the same
// read backwards, the right-hand set the same starting with a bar.
constexpr std::array<std::string_view, 10> kSetA = {"3211", "2221", "2122", "1411", "1132",
                                                    "1231", "1114", "1312", "1213", "3112"};
// Parity of the six left digits of EAN-13 by its first digit ('A' odd, 'B' even).
constexpr std::array<std::string_view, 10> kEan13Parity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                           "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Parity of the six UPC-E digits for number system 0 by the check digit; system 1 swaps A and B.
constexpr std::array<std::string_view, 10> kUpcEParity = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                                          "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};

void AddDigit(BarPattern& out, char digit, char parity) {
    const std::string_view w = kSetA[static_cast<std::size_t>(digit - '0')];
    if (parity == 'B')
        out.Add(std::string(w.rbegin(), w.rend()));
    else
        out.Add(w);
}

// Data digits plus the check digit: computed when one short, verified when complete.
class EanUpcBase : public LinearSymbology {
  protected:
    explicit EanUpcBase(std::size_t digits) : digits_(digits) {}

    bool Validate(std::string_view text) const override {
        return AllDigits(text) && (text.size() == digits_ || text.size() + 1 == digits_);
    }

    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        Prepared p;
        const std::string_view body = text.substr(0, digits_ - 1);
        const char check = CheckDigit(body);
        if (text.size() == digits_) {
            // The text brings its own check digit: asking for another would make one too many.
            p.ok = !addCheck && text.back() == check;
            p.data = std::string(text);
        } else {
            p.data = std::string(text) + check;
        }
        p.check = check;
        return p;
    }

    virtual char CheckDigit(std::string_view body) const { return Mod10Weighted31(body); }

  private:
    std::size_t digits_;
};

void EncodeEan13(const std::string& d, BarPattern& out) {
    const std::string_view parity = kEan13Parity[static_cast<std::size_t>(d[0] - '0')];
    out.Add("111");
    for (std::size_t i = 1; i <= 6; ++i)
        AddDigit(out, d[i], parity[i - 1]);
    out.Add("11111");
    for (std::size_t i = 7; i <= 12; ++i)
        AddDigit(out, d[i], 'A');
    out.Add("111");
}

class Ean13 : public EanUpcBase {
  public:
    Ean13() : EanUpcBase(13) {}
    bool Encode(const std::string& data, BarPattern& out) const override {
        EncodeEan13(data, out);
        return true;
    }
};

class UpcA : public EanUpcBase {
  public:
    UpcA() : EanUpcBase(12) {}
    // UPC-A is EAN-13 with a leading 0.
    bool Encode(const std::string& data, BarPattern& out) const override {
        EncodeEan13("0" + data, out);
        return true;
    }
};

class Ean8 : public EanUpcBase {
  public:
    Ean8() : EanUpcBase(8) {}
    bool Encode(const std::string& d, BarPattern& out) const override {
        out.Add("111");
        for (std::size_t i = 0; i < 4; ++i)
            AddDigit(out, d[i], 'A');
        out.Add("11111");
        for (std::size_t i = 4; i < 8; ++i)
            AddDigit(out, d[i], 'A');
        out.Add("111");
        return true;
    }
};

// Six digits of the zero-suppressed body plus the check digit of the UPC-A code it stands for.
class UpcE : public EanUpcBase {
  public:
    explicit UpcE(int numberSystem) : EanUpcBase(7), numberSystem_(numberSystem) {}

    // System 2 has no parity table.
    bool Validate(std::string_view text) const override {
        return (numberSystem_ == 0 || numberSystem_ == 1) && EanUpcBase::Validate(text);
    }

    char CheckDigit(std::string_view body) const override { return Mod10Weighted31(Expand(body)); }

    bool Encode(const std::string& d, BarPattern& out) const override {
        std::string parity(kUpcEParity[static_cast<std::size_t>(d[6] - '0')]);
        if (numberSystem_ == 1)
            for (char& c : parity)
                c = c == 'A' ? 'B' : 'A';
        out.Add("111");
        for (std::size_t i = 0; i < 6; ++i)
            AddDigit(out, d[i], parity[i]);
        out.Add("111111");
        return true;
    }

  private:
    // The UPC-A digits (number system first, no check digit) the six digits stand for.
    std::string Expand(std::string_view e) const {
        std::string a(1, static_cast<char>('0' + numberSystem_));
        const std::string_view s = e;
        switch (e[5]) {
        case '0':
        case '1':
        case '2':
            a += std::string(s.substr(0, 2)) + e[5] + "0000" + std::string(s.substr(2, 3));
            break;
        case '3':
            a += std::string(s.substr(0, 3)) + "00000" + std::string(s.substr(3, 2));
            break;
        case '4':
            a += std::string(s.substr(0, 4)) + "00000" + e[4];
            break;
        default:
            a += std::string(s.substr(0, 5)) + "0000" + e[5];
            break;
        }
        return a;
    }

    int numberSystem_;
};

} // namespace

std::unique_ptr<LinearSymbology> MakeUpcA() {
    return std::make_unique<UpcA>();
}
std::unique_ptr<LinearSymbology> MakeUpcE(int numberSystem) {
    return std::make_unique<UpcE>(numberSystem);
}
std::unique_ptr<LinearSymbology> MakeEan13() {
    return std::make_unique<Ean13>();
}
std::unique_ptr<LinearSymbology> MakeEan8() {
    return std::make_unique<Ean8>();
}

} // namespace vazi::emu::linear
