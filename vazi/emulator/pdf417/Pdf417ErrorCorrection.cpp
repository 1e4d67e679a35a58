// Reed-Solomon check codewords over GF(929).
#include "vazi/emulator/pdf417/Pdf417Internal.h"
#include "vazi/emulator/pdf417/Pdf417Tables.h"

namespace vazi::emu::pdf417 {

std::vector<std::uint16_t> ErrorCorrection(std::span<const std::uint16_t> data, int level) {
    if (level < 0 || level > 8) level = 0;
    const auto q = Pdf417Coefficients(level);
    const std::size_t k = q.size();
    std::vector<std::int32_t> e(k, 0);
    for (const std::uint16_t d : data) {
        const std::int32_t t = d + e[0];
        for (std::size_t j = 0; j < k; ++j) {
            const std::int32_t c = 929 - t * q[k - 1 - j] % 929;
            e[j] = j + 1 < k ? (e[j + 1] + c) % 929 : c % 929;
        }
    }
    std::vector<std::uint16_t> out(k);
    for (std::size_t j = 0; j < k; ++j)
        out[j] = static_cast<std::uint16_t>((929 - e[j]) % 929);
    return out;
}

int HighestLevel(int spare) {
    for (int level = 8; level >= 1; --level)
        if (spare >= (2 << level)) return level;
    return 0;
}

} // namespace vazi::emu::pdf417
