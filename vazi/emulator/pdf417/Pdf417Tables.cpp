#include "vazi/emulator/pdf417/Pdf417Tables.h"

#include <string_view>
#include <vector>

namespace vazi::emu {

namespace {

constexpr int kField = 929;

// The generator polynomials of all nine levels, built once.
const std::array<std::vector<std::uint16_t>, 9>& generators() {
    static const std::array<std::vector<std::uint16_t>, 9> polys = [] {
        std::array<std::vector<std::uint16_t>, 9> out;
        for (int level = 0; level < 9; ++level) {
            const int k = 2 << level;
            // g holds the coefficients lowest power first, leading 1 included.
            std::vector<std::int32_t> g{1};
            std::int32_t root = 1;
            for (int i = 1; i <= k; ++i) {
                root = root * 3 % kField;
                std::vector<std::int32_t> next(g.size() + 1, 0);
                for (std::size_t j = 0; j < g.size(); ++j) {
                    next[j + 1] = (next[j + 1] + g[j]) % kField;
                    next[j] = (next[j] + (kField - root) * g[j]) % kField;
                }
                g = std::move(next);
            }
            out[static_cast<std::size_t>(level)].assign(g.begin(), g.end() - 1);
        }
        return out;
    }();
    return polys;
}

// Positions 0-24 of the mixed sub-mode (25-29 are latches and shifts, 26 the space).
constexpr std::string_view kMixed = "0123456789&\r\t,:#-.$/+%*=^";
// Positions 0-28 of the punctuation sub-mode (29 latches back to alpha).
constexpr std::string_view kPunctuation = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

int position(std::string_view table, std::uint8_t c) {
    const auto at = table.find(static_cast<char>(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

std::span<const std::uint16_t> Pdf417Coefficients(int level) {
    if (level < 0 || level > 8) level = 0;
    return generators()[static_cast<std::size_t>(level)];
}

int Pdf417MixedValue(std::uint8_t c) {
    return position(kMixed, c);
}

int Pdf417PunctuationValue(std::uint8_t c) {
    return position(kPunctuation, c);
}

} // namespace vazi::emu
