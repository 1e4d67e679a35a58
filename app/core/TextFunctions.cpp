/*
 * Cuts, searches and pads byte strings, keeping no state between calls. The two scanning routines
 * take a 1-based position by reference and move it past what they consumed, so a caller can loop
 * on one variable until the result is false. std::string offsets are 0-based, hence the steady
 * adding and subtracting of 1. A missing end marker or separator is no failure there: the rest of
 * the text becomes the value.
 */
#include "app/core/TextFunctions.h"

namespace TextFunctions {
namespace {

// Plain ASCII ranges, so the answer does not depend on the locale and accented letters do not
// count.
bool letterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsLetterOrDigit(const std::string& text) {
    return !text.empty() && letterOrDigit(static_cast<unsigned char>(text.front()));
}

bool IsDigit(const std::string& text) { return !text.empty() && text.front() >= '0' && text.front() <= '9'; }

std::size_t FindFirstLetterOrDigit(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (letterOrDigit(static_cast<unsigned char>(text[i]))) return i + 1;
    return 0;
}

std::string ReplaceAll(const std::string& searched, const std::string& replacement, const std::string& text) {
    if (searched.empty()) return text;
    auto onePass = [&](const std::string& in) {
        std::string out;
        std::size_t position = 0;
        while (true) {
            const auto found = in.find(searched, position);
            if (found == std::string::npos) break;
            out.append(in, position, found - position);
            out += replacement;
            // Resuming behind the match keeps the replacement from being searched in the same
            // pass: "a" to "aa" ends normally.
            position = found + searched.size();
        }
        out.append(in, position, std::string::npos);
        return out;
    };
    // Replacing two blanks by one in a run of four leaves two after this pass and one after the
    // next.
    std::string result = onePass(text);
    // Only a shorter replacement can make the repetition end.
    if (replacement.size() < searched.size())
        while (result.find(searched) != std::string::npos) result = onePass(result);
    return result;
}

bool ExtractBetween(const std::string& startMarker, const std::string& endMarker, std::size_t& position,
                    const std::string& text, std::string& value, bool backward) {
    value.clear();
    if (startMarker.empty() || (!backward && position == 0)) return false;
    std::size_t a = 0; // 1-based place of the start marker, 0 = none
    if (backward) {
        const auto found = text.rfind(startMarker);
        if (found != std::string::npos) a = found + 1;
    } else if (position <= text.size()) {
        const auto found = text.find(startMarker, position - 1);
        if (found != std::string::npos) a = found + 1;
    }
    // A start marker on the very last character counts as not found; position then keeps its
    // value.
    if (a == 0 || a >= text.size()) return false;
    const std::size_t begin = a - 1 + startMarker.size(); // 0-based start of the value
    if (endMarker.empty()) {
        value = begin < text.size() ? text.substr(begin) : std::string();
        // Going forward, 0 makes the next call return false, since the value took all the text.
        position = backward ? a : 0;
        return true;
    }
    const auto e = begin <= text.size() ? text.find(endMarker, begin) : std::string::npos;
    if (e != std::string::npos) {
        value = text.substr(begin, e - begin);
        // With "[" and "]" in "a[bc]d" from position 1, the value is "bc" and position becomes 6,
        // the "d".
        position = e + 1 + endMarker.size();
    } else {
        value = begin < text.size() ? text.substr(begin) : std::string();
        // This lies beyond the text, so a further forward call finds nothing.
        position = text.size() + endMarker.size();
    }
    return true;
}

bool ReadField(const std::string& separator, std::size_t& position, const std::string& text, std::string& field,
               bool /*backward*/) {
    field.clear();
    if (position == 0) position = 1;
    // "a;b" gives "a" (position 3), "b" (position 4), then false. A separator at the end yields no
    // extra empty field.
    if (position > text.size()) return false;
    if (separator.empty()) {
        field = text.substr(position - 1);
        position = text.size();
        return true;
    }
    const auto s = text.find(separator, position - 1);
    if (s != std::string::npos) {
        field = text.substr(position - 1, s - (position - 1));
        position = s + 1 + separator.size();
    } else {
        field = text.substr(position - 1);
        position = text.size() + separator.size();
    }
    return true;
}

std::string PadText(const std::string& text, std::size_t width, const std::string& fill, bool fillLeft) {
    if (text.size() > width) return text.substr(0, width);
    const std::string pad(width, fill.empty() ? ' ' : fill.front());
    if (fillLeft) {
        // "42" filled with "0" to width 5 becomes "0000042", whose last five characters are
        // "00042".
        const std::string joined = pad + text;
        return joined.substr(joined.size() - width);
    }
    return (text + pad).substr(0, width);
}

std::string TrimTrailingBlanks(const std::string& text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TextBefore(const std::string& text, const std::string& separator) {
    if (separator.empty()) return std::string();
    const auto found = text.find(separator);
    // Without the separator both this and TextAfter return the whole text.
    return found == std::string::npos ? text : text.substr(0, found);
}

std::string TextAfter(const std::string& text, const std::string& separator) {
    if (separator.empty()) return text;
    const auto found = text.find(separator);
    return found == std::string::npos ? text : text.substr(found + separator.size());
}

} // namespace TextFunctions
