// Text, byte and numeric compaction of the planned runs into codewords.
#include "vazi/emulator/pdf417/Pdf417Internal.h"
#include "vazi/emulator/pdf417/Pdf417Tables.h"

#include <algorithm>

namespace vazi::emu::pdf417 {

namespace {

// Text sub-modes and their latch and shift values.
enum class SubMode { Alpha, Lower, Mixed, Punctuation };
constexpr std::uint16_t kSpace = 26;
constexpr std::uint16_t kToLower = 27;    // ll (alpha, mixed), as (lower)
constexpr std::uint16_t kToMixed = 28;    // ml (alpha, lower), al (mixed)
constexpr std::uint16_t kToPunct = 25;    // pl (mixed)
constexpr std::uint16_t kShiftPunct = 29; // ps (alpha, lower, mixed), al (punctuation), pad

bool isUpper(std::uint8_t c) {
    return c >= 'A' && c <= 'Z';
}
bool isLower(std::uint8_t c) {
    return c >= 'a' && c <= 'z';
}
bool isMixed(std::uint8_t c) {
    return c == ' ' || Pdf417MixedValue(c) >= 0;
}
bool isPunctuation(std::uint8_t c) {
    return Pdf417PunctuationValue(c) >= 0;
}
bool isText(std::uint8_t c) {
    return isUpper(c) || isLower(c) || isMixed(c) || isPunctuation(c);
}

// The values of a text run: sub-mode values below 30, and 913 with its byte as whole codewords.
class TextValues {
  public:
    explicit TextValues(std::span<const std::uint8_t> text) : text_(text) {}

    void Build() {
        for (std::size_t i = 0; i < text_.size(); ++i)
            handle(i);
        if (halves_ % 2) half(kShiftPunct);
    }

    // Pairs the values into codewords.
    bool Emit(CodewordList& out) const {
        std::size_t i = 0;
        while (i < values_.size()) {
            if (!out.Fits(1)) return false;
            if (values_[i].whole) {
                out.Push(values_[i].value);
                ++i;
            } else {
                out.Push(static_cast<std::uint16_t>(values_[i].value * 30 + values_[i + 1].value));
                i += 2;
            }
        }
        return true;
    }

  private:
    struct Value {
        std::uint16_t value;
        bool whole;
    };

    void half(std::uint16_t v) {
        values_.push_back({v, false});
        ++halves_;
    }

    bool nextTwo(std::size_t i, bool (*test)(std::uint8_t)) const {
        return i + 2 < text_.size() && test(text_[i + 1]) && test(text_[i + 2]);
    }

    std::uint16_t valueIn(SubMode mode, std::uint8_t c) const {
        if (c == ' ' && mode != SubMode::Punctuation) return kSpace;
        switch (mode) {
        case SubMode::Alpha:
            return static_cast<std::uint16_t>(c - 'A');
        case SubMode::Lower:
            return static_cast<std::uint16_t>(c - 'a');
        case SubMode::Mixed:
            return static_cast<std::uint16_t>(Pdf417MixedValue(c));
        case SubMode::Punctuation:
            break;
        }
        return static_cast<std::uint16_t>(Pdf417PunctuationValue(c));
    }

    bool fitsMode(SubMode mode, std::uint8_t c) const {
        if (c == ' ') return mode != SubMode::Punctuation;
        switch (mode) {
        case SubMode::Alpha:
            return isUpper(c);
        case SubMode::Lower:
            return isLower(c);
        case SubMode::Mixed:
            return Pdf417MixedValue(c) >= 0;
        case SubMode::Punctuation:
            break;
        }
        return isPunctuation(c);
    }

    // Latches to mode with the given sub-mode value, then writes c there.
    void latch(std::uint16_t latchValue, SubMode mode, std::uint8_t c) {
        half(latchValue);
        mode_ = mode;
        half(valueIn(mode_, c));
    }

    // A punctuation character from alpha, lower or mixed: latch when two more follow.
    void punctuation(std::size_t i, std::uint8_t c, bool fromMixed) {
        if (nextTwo(i, isPunctuation)) {
            if (!fromMixed) half(kToMixed);
            half(kToPunct);
            mode_ = SubMode::Punctuation;
        } else {
            half(kShiftPunct);
        }
        half(static_cast<std::uint16_t>(Pdf417PunctuationValue(c)));
    }

    void handle(std::size_t i) {
        const std::uint8_t c = text_[i];
        if (!isText(c)) {
            if (halves_ % 2) {
                half(kShiftPunct);
                if (mode_ == SubMode::Punctuation) mode_ = SubMode::Alpha;
            }
            values_.push_back({kShiftByte, true});
            values_.push_back({c, true});
            return;
        }
        if (fitsMode(mode_, c)) {
            half(valueIn(mode_, c));
            return;
        }
        switch (mode_) {
        case SubMode::Alpha:
            if (isLower(c)) {
                latch(kToLower, SubMode::Lower, c);
            } else if (isMixed(c)) {
                latch(kToMixed, SubMode::Mixed, c);
            } else {
                punctuation(i, c, false);
            }
            break;
        case SubMode::Lower:
            if (isUpper(c)) {
                if (nextTwo(i, isUpper)) {
                    half(kToMixed);
                    half(kToMixed);
                    mode_ = SubMode::Alpha;
                } else {
                    half(kToLower);
                }
                half(valueIn(SubMode::Alpha, c));
            } else if (isMixed(c)) {
                latch(kToMixed, SubMode::Mixed, c);
            } else {
                punctuation(i, c, false);
            }
            break;
        case SubMode::Mixed:
            if (isLower(c)) {
                latch(kToLower, SubMode::Lower, c);
            } else if (isUpper(c)) {
                latch(kToMixed, SubMode::Alpha, c);
            } else {
                punctuation(i, c, true);
            }
            break;
        case SubMode::Punctuation:
            half(kShiftPunct);
            mode_ = SubMode::Alpha;
            handle(i);
            break;
        }
    }

    std::span<const std::uint8_t> text_;
    std::vector<Value> values_;
    int halves_ = 0;
    SubMode mode_ = SubMode::Alpha;
};

// Divides a big number held as base-`from` digits (most significant first) by 900 in place
// and answers the remainder.
std::uint16_t divide900(std::vector<std::uint32_t>& number, std::uint32_t from) {
    std::uint32_t rest = 0;
    for (auto& digit : number) {
        const std::uint32_t value = rest * from + digit;
        digit = value / 900;
        rest = value % 900;
    }
    while (!number.empty() && number.front() == 0)
        number.erase(number.begin());
    return static_cast<std::uint16_t>(rest);
}

// Writes number in base 900, most significant first, as exactly n codewords.
void pushBase900(std::vector<std::uint32_t> number, std::uint32_t from, int n, CodewordList& out) {
    std::vector<std::uint16_t> digits(static_cast<std::size_t>(n), 0);
    for (int i = n - 1; i >= 0 && !number.empty(); --i)
        digits[static_cast<std::size_t>(i)] = divide900(number, from);
    for (auto d : digits)
        out.Push(d);
}

} // namespace

bool CompactText(std::span<const std::uint8_t> text, bool first, CodewordList& out) {
    if (!first) {
        if (!out.Fits(1)) return false;
        out.Push(kLatchText);
    }
    TextValues values(text);
    values.Build();
    return values.Emit(out);
}

bool CompactBytes(std::span<const std::uint8_t> bytes, CodewordList& out) {
    const int groups = static_cast<int>(bytes.size() / 6);
    const int rest = static_cast<int>(bytes.size() % 6);
    if (!out.Fits(1 + groups * 5 + rest)) return false;
    out.Push(rest == 0 ? kLatchByteSix : kLatchByte);
    for (int g = 0; g < groups; ++g) {
        const auto group = bytes.subspan(static_cast<std::size_t>(g) * 6, 6);
        pushBase900({group.begin(), group.end()}, 256, 5, out);
    }
    for (auto b : bytes.last(static_cast<std::size_t>(rest)))
        out.Push(b);
    return true;
}

bool CompactNumeric(std::span<const std::uint8_t> digits, CodewordList& out) {
    int needed = 1;
    for (std::size_t at = 0; at < digits.size(); at += 44)
        needed += static_cast<int>(std::min<std::size_t>(44, digits.size() - at)) / 3 + 1;
    if (!out.Fits(needed)) return false;
    out.Push(kLatchNumeric);
    for (std::size_t at = 0; at < digits.size(); at += 44) {
        const std::size_t length = std::min<std::size_t>(44, digits.size() - at);
        std::vector<std::uint32_t> number{1};
        for (auto d : digits.subspan(at, length))
            number.push_back(static_cast<std::uint32_t>(d - '0'));
        pushBase900(std::move(number), 10, static_cast<int>(length) / 3 + 1, out);
    }
    return true;
}

bool Compact(std::span<const std::uint8_t> text, CodewordList& out) {
    const auto plan = PlanSegments(text);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto run =
            text.subspan(static_cast<std::size_t>(plan[i].start), static_cast<std::size_t>(plan[i].Length()));
        const bool ok = plan[i].kind == 'N'   ? CompactNumeric(run, out)
                        : plan[i].kind == 'B' ? CompactBytes(run, out)
                                              : CompactText(run, i == 0, out);
        if (!ok) return false;
    }
    return true;
}

} // namespace vazi::emu::pdf417
