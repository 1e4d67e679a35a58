/*
 * Reads the number at the start of a text and rounds it within given limits, so that "7 days" ends
 * as 7; neither step throws.
 */
#include "app/settings/CaptionsNumber.h"

#include <cmath>
#include <string>

namespace captionsnumber {

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    double sign = 1.0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') sign = -1.0;
        ++i;
    }
    double whole = 0.0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') whole = whole * 10.0 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Each digit adds a tenth of the weight before it: "-2.5x" gives 2, then 2.5, and the
            // sign is applied at the end.
            whole += (text[i++] - '0') * scale;
            scale /= 10.0;
        }
    }
    return sign * whole;
}

std::optional<long long> RoundToWhole(double value, long long low, long long high) {
    // A NaN would pass both range comparisons below, and casting it is undefined.
    if (!std::isfinite(value)) return std::nullopt;
    // Halves go to the even neighbour, as the program has always rounded typed numbers.
    const double r = value - std::remainder(value, 1.0);
    // Tested before the cast, which is undefined for a value that does not fit. By here 2.5 has
    // become 2 and 3.5 has become 4.
    if (r < static_cast<double>(low) || r > static_cast<double>(high)) return std::nullopt;
    return static_cast<long long>(r);
}

} // namespace captionsnumber
