// Outside readers of the 1-D barcode layer: a pattern row from the kit, stretched to a bar
// height and framed by a white border, written as a PBM picture and read by zbarimg or, for the
// forms zbar lacks, by zxing-cpp through Python.
#pragma once

#include "ImageOracle.h"
#include "MatrixOracle.h"
#include "support/TempDir.h"
#include "vazi/emulator/linear/BarcodeKit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace linearoracle {

struct Settings {
    int moduleDots = 2;
    int wideSelector = 3;
    int upcENumberSystem = 0;
};

// One pattern made through the kit, as a string of '1' (bar) and '0' (space).
struct Symbol {
    int width = -99;  // the measure's answer
    int bytes = -99;  // the render's answer
    std::string bits; // empty when refused
    char check = 0;
    char secondCheck = 0;
};

inline Symbol make(int kitCode, const std::string& text, int e, const Settings& s) {
    vazi::emu::BarcodeKitState& kit = vazi::emu::BarcodeKit();
    kit.moduleDots = s.moduleDots;
    kit.wideSelector = s.wideSelector;
    kit.upcENumberSystem = s.upcENumberSystem;
    Symbol out;
    out.width = vazi::emu::BarcodeMeasure(kitCode, text.c_str(), "", 0, 0, 1, e, 1);
    std::vector<std::uint8_t> row(4096, 0);
    out.bytes = vazi::emu::BarcodeRender(row.data(), row.size(), kitCode, text.c_str(), "", 0, 0, 1, e, 1);
    out.check = kit.checkDigit;
    out.secondCheck = kit.secondCheckDigit;
    if (out.width > 0 && out.bytes > 0)
        for (int x = 0; x < out.width; ++x)
            out.bits += (row[static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1 ? '1' : '0';
    return out;
}

// The widths of the runs of equal dots, bar first.
inline std::vector<int> runs(const std::string& bits) {
    std::vector<int> out;
    for (std::size_t i = 0; i < bits.size();) {
        std::size_t j = i;
        while (j < bits.size() && bits[j] == bits[i])
            ++j;
        out.push_back(static_cast<int>(j - i));
        i = j;
    }
    return out;
}

// The pattern repeated for `height` rows inside a white border wide enough for every quiet zone.
inline void writePicture(const std::string& path, const std::string& bits, int height, int border) {
    const std::size_t rowBytes = (bits.size() + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < bits.size(); ++x)
            if (bits[x] == '1')
                rows[static_cast<std::size_t>(y) * rowBytes + x / 8] |=
                    static_cast<std::uint8_t>(0x80u >> (x % 8));
    matrixoracle::writePbm(path, rows.data(), static_cast<int>(bits.size()), height, border);
}

// zbarimg's "TYPE:data" line (UPC-A and UPC-E under their own names), without the line end.
inline std::string zbarimg(const std::string& path) {
    std::string out =
        oracle::run("zbarimg -q --nodbus -Supca.enable=1 -Supce.enable=1 '" + path + "' 2>/dev/null");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The Python that has zxing-cpp (the system one; a user's own Python may lack it).
inline std::string zxingPython() {
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(python) + " -c 'import zxingcpp, numpy' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return {};
}

// zxing-cpp's "Format:text" (text as UTF-8), or empty when it reads nothing.
inline std::string zxing(const std::string& python, const testsupport::TempDir& dir,
                         const std::string& path) {
    const std::string script = (dir / "read.py").string();
    testsupport::writeFile(script, R"(import sys, zxingcpp, numpy
data = open(sys.argv[1], 'rb').read()
head = data.split(b'\n', 2)
w, h = (int(v) for v in head[1].split())
bits = numpy.unpackbits(numpy.frombuffer(head[2], dtype=numpy.uint8)).reshape(h, -1)[:, :w]
r = zxingcpp.read_barcode(((1 - bits) * 255).astype(numpy.uint8))
sys.stdout.buffer.write((r.format.name + ':' + r.text).encode() if r else b'')
)");
    return oracle::run(python + " '" + script + "' '" + path + "' 2>/dev/null");
}

} // namespace linearoracle
