// Outside decoders of two-dimensional symbols: a module raster (bits, most significant first)
// written as a PBM picture with a white border, then read by dmtxread or zbarimg.
#pragma once

#include "ImageOracle.h"
#include "support/TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace matrixoracle {

inline bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// rows of packed bits, each (width + 7) / 8 bytes.
inline void writePbm(const std::string& path, const std::uint8_t* rows, int width, int height, int border) {
    const int W = width + 2 * border;
    const int H = height + 2 * border;
    const std::size_t inBytes = static_cast<std::size_t>((width + 7) / 8);
    const std::size_t outBytes = static_cast<std::size_t>((W + 7) / 8);
    std::string out = "P4\n" + std::to_string(W) + " " + std::to_string(H) + "\n";
    std::string body(outBytes * static_cast<std::size_t>(H), '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((rows[static_cast<std::size_t>(y) * inBytes + static_cast<std::size_t>(x / 8)] >>
                 (7 - x % 8)) &
                1) {
                const int X = x + border;
                body[static_cast<std::size_t>(y + border) * outBytes + static_cast<std::size_t>(X / 8)] |=
                    static_cast<char>(0x80 >> (X % 8));
            }
    testsupport::writeFile(path, out + body);
}

// shape: "s" squares only, "r" rectangles only; without it dmtxread now and then misses a
// large square symbol turned by a quarter.
inline std::string dmtxread(const std::string& path, const std::string& shape = "s") {
    return oracle::run("dmtxread -m 5000 -s " + shape + " '" + path + "' 2>/dev/null");
}

// zbarimg's data of the first symbol, without its "QR-Code:" prefix and the line end.
inline std::string zbarimg(const std::string& path) {
    std::string out = oracle::run("zbarimg -q --raw -Sbinary '" + path + "' 2>/dev/null");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

} // namespace matrixoracle
