/*
 * Builds the opening bytes of a command and its text and number fields. No function keeps state,
 * so they can be called in any order. Text fields have an exact width, while number fields have
 * only a minimum and grow when the value needs more.
 */
#include "vazi/commands/PrinterCommandFrame.h"

#include <charconv>
#include <limits>

namespace vazi::PrinterCommandFrame {

std::string Build(bool networkFlag, std::uint16_t networkNumber) {
    std::string frame(1, kEsc);
    if (networkFlag && networkNumber >= 1 && networkNumber <= 99) {
        // Network number 7 gives ESC and "07,0"; without the flag the frame is ESC and "0".
        frame += ZeroPadded(networkNumber, 2);
        frame += ',';
    }
    frame += '0';
    return frame;
}

std::string FixedWidth(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    return field;
}

std::int32_t TextToLong(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Magnitude limit: 2^31 for a negative value, 2^31 - 1 for a positive one.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<std::int32_t>::min())
                                     : std::numeric_limits<std::int32_t>::max();
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Magnitude is below 2^31 before each step, so ten times it plus a digit fits a long long
        // however long the text is. "3000000000" stops at 2147483647.
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string ZeroPadded(long long value, int minDigits) {
    // Magnitude as unsigned so that the most negative value has one too.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<int>(end - digits);
    std::string text;
    if (value < 0) text += '-';
    // The sign isn't counted in the digits: -5 with three digits gives "-005".
    if (count < minDigits) text.append(static_cast<std::size_t>(minDigits - count), '0');
    text.append(digits, end);
    return text;
}

std::string FixedOneDecimal(double value, std::size_t width) {
    // Room for the longest double written in full: sign, 309 digits, point and one decimal.
    char digits[std::numeric_limits<double>::max_exponent10 + 8];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
    if (error != std::errc()) return std::string(width, '0');
    std::string text(digits, end);
    // 12.34 with width 6 becomes "12.3" and then "0012.3"; a longer number is left uncut.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string Qty6(std::string_view text) {
    constexpr std::int32_t kCap = 999999;
    std::int32_t quantity = TextToLong(text);
    // "1234567" becomes "999999". There is no lower bound, so "-5" gives "-000005", which is seven
    // bytes.
    if (quantity > kCap) quantity = kCap;
    return ZeroPadded(quantity, 6);
}

} // namespace vazi::PrinterCommandFrame
