// zxing-cpp (package python3-zxing-cpp) as the outside reader of PDF417 symbols: pictures are
// written as PBM files and read in one run of the system's Python, which answers each
// symbol's data bytes in hex (or "-" when nothing was read).
#pragma once

#include "ImageOracle.h"
#include "support/TempDir.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace pdf417oracle {

// The Python that has the zxingcpp module (the system's; a user's own Python may lack it).
inline const char* python() {
    return "/usr/bin/python3";
}

inline bool available() {
    return std::system((std::string(python()) + " -c 'import zxingcpp, PIL' >/dev/null 2>&1").c_str()) == 0;
}

// dots(x, y) true = printed; the picture gets a white border of 20 dots.
template <typename Dots> void writePicture(const std::string& path, int width, int height, Dots dots) {
    const int border = 20;
    const int W = width + 2 * border;
    const int H = height + 2 * border;
    const std::size_t line = static_cast<std::size_t>((W + 7) / 8);
    std::string body(line * static_cast<std::size_t>(H), '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dots(x, y)) {
                const int X = x + border;
                body[static_cast<std::size_t>(y + border) * line + static_cast<std::size_t>(X / 8)] |=
                    static_cast<char>(0x80 >> (X % 8));
            }
    testsupport::writeFile(path, "P4\n" + std::to_string(W) + " " + std::to_string(H) + "\n" + body);
}

// The data of the PDF417 symbol in each picture, in order; "?" for a picture not read.
inline std::vector<std::string> read(const testsupport::TempDir& dir,
                                     const std::vector<std::string>& pictures) {
    const std::string script = (dir / "read_pdf417.py").string();
    testsupport::writeFile(script, "import sys, zxingcpp\n"
                                   "from PIL import Image\n"
                                   "for f in sys.argv[1:]:\n"
                                   "    r = zxingcpp.read_barcode(Image.open(f).convert('L'),\n"
                                   "                              formats=zxingcpp.BarcodeFormat.PDF417)\n"
                                   "    print(r.bytes.hex() if r and r.valid else '-')\n");
    std::string command = std::string(python()) + " '" + script + "'";
    for (const auto& p : pictures)
        command += " '" + p + "'";
    std::istringstream out(oracle::run(command + " 2>/dev/null"));
    std::vector<std::string> data;
    std::string hex;
    while (std::getline(out, hex)) {
        if (hex == "-") {
            data.push_back("?");
            continue;
        }
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        data.push_back(bytes);
    }
    data.resize(pictures.size(), "?");
    return data;
}

} // namespace pdf417oracle
