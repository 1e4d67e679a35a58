// Code 128 and UCC/EAN-128. The printer's data carries its special symbols as single bytes:
// 7Fh FNC1, 80h FNC2, 81h FNC3, 9Dh FNC4, 8Dh/8Eh/8Fh code set A/B/C, 90h SHIFT. A code set
// byte fixes the set for what follows (a character the set cannot hold is refused); without
// one the encoder picks the sets itself.
#include "vazi/emulator/linear/Symbology.h"

#include <array>
#include <optional>
#include <vector>

namespace vazi::emu::linear {
namespace {

// Six element widths a value (0 to 105), then the stop with its final bar.
constexpr std::array<std::string_view, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr unsigned char kFnc1 = 0x7F, kFnc2 = 0x80, kFnc3 = 0x81, kFnc4 = 0x9D;
constexpr unsigned char kSetA = 0x8D, kSetB = 0x8E, kSetC = 0x8F, kShift = 0x90;
constexpr int kStop = 106;

enum class Set { None, A, B, C };

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsPlain(unsigned char c) {
    return c < 0x7F;
}
bool InA(unsigned char c) {
    return c < 0x60;
}
bool InB(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}
int ValueIn(Set set, unsigned char c) {
    return set == Set::A && c < 0x20 ? c + 64 : c - 32;
}

class Code128Encoder {
  public:
    explicit Code128Encoder(std::string_view data) : d_(data) {}

    std::optional<std::vector<int>> Run() {
        while (i_ < d_.size())
            if (!Step()) return std::nullopt;
        if (set_ == Set::None) return std::nullopt;
        return values_;
    }

  private:
    unsigned char At(std::size_t k) const { return static_cast<unsigned char>(d_[k]); }

    std::size_t DigitRun(std::size_t from) const {
        std::size_t n = 0;
        while (from + n < d_.size() && IsDigit(At(from + n)))
            ++n;
        return n;
    }

    // A or B for what follows: A when a control character comes before any lower-case letter.
    Set LetterSetFrom(std::size_t from) const {
        for (std::size_t k = from; k < d_.size(); ++k) {
            const unsigned char c = At(k);
            if (!IsPlain(c)) continue;
            if (c < 0x20) return Set::A;
            if (c >= 0x60) return Set::B;
        }
        return Set::B;
    }

    void SwitchTo(Set set) {
        if (set == set_) return;
        if (set_ == Set::None)
            values_.push_back(set == Set::A ? 103 : set == Set::B ? 104 : 105);
        else
            values_.push_back(set == Set::A ? 101 : set == Set::B ? 100 : 99);
        set_ = set;
    }

    // A function character or SHIFT needs set A or B.
    bool EnsureLetterSet(std::size_t from) {
        if (set_ == Set::A || set_ == Set::B) return true;
        if (forced_ && set_ == Set::C) return false;
        SwitchTo(LetterSetFrom(from));
        return true;
    }

    bool Step() {
        const unsigned char c = At(i_);
        switch (c) {
        case kSetA:
        case kSetB:
        case kSetC:
            SwitchTo(c == kSetA ? Set::A : c == kSetB ? Set::B : Set::C);
            forced_ = true;
            ++i_;
            return true;
        case kFnc1:
            if (set_ == Set::None) PickStart(i_ + 1);
            values_.push_back(102);
            ++i_;
            return true;
        case kFnc2:
        case kFnc3:
        case kFnc4:
            if (!EnsureLetterSet(i_ + 1)) return false;
            values_.push_back(c == kFnc2 ? 97 : c == kFnc3 ? 96 : set_ == Set::A ? 101 : 100);
            ++i_;
            return true;
        case kShift:
            return Shifted();
        default:
            break;
        }
        if (!IsPlain(c)) return false;
        return forced_ ? Forced(c) : Automatic(c);
    }

    bool Shifted() {
        if (!EnsureLetterSet(i_ + 1) || i_ + 1 >= d_.size()) return false;
        const unsigned char next = At(i_ + 1);
        const Set other = set_ == Set::A ? Set::B : Set::A;
        if (!IsPlain(next) || !(other == Set::A ? InA(next) : InB(next))) return false;
        values_.push_back(98);
        values_.push_back(ValueIn(other, next));
        i_ += 2;
        return true;
    }

    bool Forced(unsigned char c) {
        if (set_ == Set::C) {
            if (DigitRun(i_) < 2) return false;
            PushPair();
            return true;
        }
        if (!(set_ == Set::A ? InA(c) : InB(c))) return false;
        values_.push_back(ValueIn(set_, c));
        ++i_;
        return true;
    }

    void PushPair() {
        values_.push_back((At(i_) - '0') * 10 + (At(i_ + 1) - '0'));
        i_ += 2;
    }

    // Set C when the digits ahead pay for it, else A or B by what comes first.
    void PickStart(std::size_t from) {
        const std::size_t run = DigitRun(from);
        if (run >= 4 || (run == 2 && from + run == d_.size()))
            SwitchTo(Set::C);
        else
            SwitchTo(LetterSetFrom(from));
    }

    bool Automatic(unsigned char c) {
        if (set_ == Set::None) PickStart(i_);
        const std::size_t run = DigitRun(i_);
        if (set_ == Set::C) {
            if (run >= 2) {
                PushPair();
                return true;
            }
            SwitchTo(LetterSetFrom(i_));
        } else if (run >= 4) {
            // An odd run leaves its first digit in the current set.
            if (run % 2 == 1) {
                values_.push_back(ValueIn(set_, c));
                ++i_;
            }
            SwitchTo(Set::C);
            PushPair();
            return true;
        }
        const bool fits = set_ == Set::A ? InA(c) : InB(c);
        if (fits) {
            values_.push_back(ValueIn(set_, c));
            ++i_;
            return true;
        }
        // One character of the other set is shifted; more switch the set.
        const Set other = set_ == Set::A ? Set::B : Set::A;
        const bool nextFits = i_ + 1 >= d_.size() || !IsPlain(At(i_ + 1)) ||
                              (set_ == Set::A ? InA(At(i_ + 1)) : InB(At(i_ + 1)));
        if (nextFits) {
            values_.push_back(98);
        } else {
            SwitchTo(other);
        }
        values_.push_back(ValueIn(other, c));
        ++i_;
        return true;
    }

    std::string_view d_;
    std::size_t i_ = 0;
    Set set_ = Set::None;
    bool forced_ = false;
    std::vector<int> values_;
};

class Code128 : public LinearSymbology {
  protected:
    bool Validate(std::string_view text) const override {
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (!IsPlain(c) && c != kFnc1 && c != kFnc2 && c != kFnc3 && c != kFnc4 && c != kSetA &&
                c != kSetB && c != kSetC && c != kShift)
                return false;
        }
        return true;
    }

    // The symbol's own check character is always there and is no digit to show.
    Prepared Preprocess(std::string_view text, bool) const override { return Prepared{std::string(text)}; }

    bool Encode(const std::string& data, BarPattern& out) const override {
        const auto values = Code128Encoder(data).Run();
        if (!values) return false;
        int sum = (*values)[0];
        for (std::size_t k = 1; k < values->size(); ++k)
            sum += static_cast<int>(k) * (*values)[k];
        for (const int v : *values)
            out.Add(kPatterns[static_cast<std::size_t>(v)]);
        out.Add(kPatterns[static_cast<std::size_t>(sum % 103)]);
        out.Add(kPatterns[kStop]);
        return true;
    }
};

// Digits only, FNC1 first; the check digit asked for is the mod-10 digit of the EAN/UPC family
// over all digits, appended.
class UccEan128 : public Code128 {
  protected:
    bool Validate(std::string_view text) const override { return AllDigits(text); }

    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        Prepared p;
        p.data = std::string(1, static_cast<char>(kFnc1)) + std::string(text);
        if (addCheck) {
            p.check = Mod10Weighted31(text);
            p.data += p.check;
        }
        return p;
    }
};

} // namespace

std::unique_ptr<LinearSymbology> MakeCode128() {
    return std::make_unique<Code128>();
}
std::unique_ptr<LinearSymbology> MakeUccEan128() {
    return std::make_unique<UccEan128>();
}

} // namespace vazi::emu::linear
