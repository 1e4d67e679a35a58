// ImageMagick as an outside reference for what the emulated printer draws: monochrome pictures
// drawn by ImageMagick, graphic payloads built from them in every data form, and whole-page
// comparisons of a preview bitmap with a reference page.
#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace oracle {

inline std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

// "+x" or "-x" for an ImageMagick geometry.
inline std::string signedNumber(int v) {
    return (v < 0 ? "" : "+") + std::to_string(v);
}

// A 1-bit picture: true = printed dot.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<bool> dots;
    bool at(int x, int y) const { return dots[static_cast<std::size_t>(y * width + x)]; }
};

// Reads a binary PBM file.
inline Picture readPbm(const std::string& path) {
    const std::string bytes = testsupport::readFile(path);
    Picture p;
    std::size_t at = 0;
    auto field = [&]() {
        while (at < bytes.size() &&
               (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < bytes.size() && bytes[at] > ' ')
            ++at;
        return bytes.substr(start, at - start);
    };
    if (field() != "P4") return p;
    p.width = std::stoi(field());
    p.height = std::stoi(field());
    ++at;
    const std::size_t rowBytes = static_cast<std::size_t>((p.width + 7) / 8);
    p.dots.resize(static_cast<std::size_t>(p.width * p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t byte =
                at + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8);
            if (byte < bytes.size())
                p.dots[static_cast<std::size_t>(y * p.width + x)] =
                    (static_cast<unsigned char>(bytes[byte]) >> (7 - x % 8)) & 1;
        }
    return p;
}

// A picture drawn by ImageMagick: black drawing on white, w x h.
inline Picture magickPicture(const std::string& path, int w, int h, const std::string& draw) {
    run("convert -size " + std::to_string(w) + "x" + std::to_string(h) +
        " xc:white -fill black -stroke black " + draw + " -threshold 50% pbm:'" + path + "'");
    return readPbm(path);
}

inline std::vector<std::uint8_t> rowBytes(const Picture& p, int y, std::size_t count) {
    std::vector<std::uint8_t> row(count, 0);
    for (int x = 0; x < p.width && static_cast<std::size_t>(x / 8) < count; ++x)
        if (p.at(x, y)) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return row;
}

// Graphic payloads (the bytes after the separator) in the four data forms.
inline std::string payloadRaw(const Picture& p) {
    const std::size_t length = static_cast<std::size_t>((p.width + 15) / 16 * 2);
    std::string out;
    for (int y = 0; y < p.height; ++y) {
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(length & 0xFF);
        for (auto b : rowBytes(p, y, length))
            out += static_cast<char>(b);
    }
    return out;
}

inline std::string payloadPlainRows(const Picture& p) {
    const std::size_t length = static_cast<std::size_t>((p.width + 7) / 8);
    std::string out;
    for (int y = 0; y < p.height; ++y) {
        out += static_cast<char>(length);
        for (auto b : rowBytes(p, y, length))
            out += static_cast<char>(b);
    }
    return out;
}

// Run-length rows of the inverted bytes: a printed dot is a 0 bit in this form.
inline std::string payloadRunLength(const Picture& p) {
    const std::size_t length = static_cast<std::size_t>((p.width + 7) / 8);
    std::string out;
    for (int y = 0; y < p.height; ++y) {
        std::vector<std::uint8_t> row = rowBytes(p, y, length);
        for (auto& b : row)
            b = static_cast<std::uint8_t>(~b);
        std::string code;
        for (std::size_t i = 0; i < row.size();) {
            std::size_t run = 1;
            while (i + run < row.size() && row[i + run] == row[i] && run < 63)
                ++run;
            if (run == 1 && row[i] < 0xC0) {
                code += static_cast<char>(row[i]);
            } else {
                code += static_cast<char>(0xC0 | run);
                code += static_cast<char>(row[i]);
            }
            i += run;
        }
        out += static_cast<char>(code.size());
        out += code;
    }
    return out;
}

// LZ blocks of whole rows, every byte coded as a literal.
inline std::string payloadLz(const Picture& p) {
    const std::size_t length = static_cast<std::size_t>((p.width + 7) / 8);
    std::string out;
    std::vector<std::uint8_t> block;
    auto flush = [&]() {
        if (block.empty()) return;
        std::vector<bool> bits;
        for (auto b : block) {
            bits.push_back(false);
            for (int i = 0; i < 8; ++i)
                bits.push_back((b >> i) & 1);
        }
        std::string code((bits.size() + 7) / 8, '\0');
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) code[i / 8] = static_cast<char>(code[i / 8] | (1 << (i % 8)));
        out += static_cast<char>(block.size() >> 8);
        out += static_cast<char>(block.size() & 0xFF);
        out += static_cast<char>(code.size() >> 8);
        out += static_cast<char>(code.size() & 0xFF);
        out += code;
        block.clear();
    };
    for (int y = 0; y < p.height; ++y) {
        if (block.size() + length > 700) flush();
        for (auto b : rowBytes(p, y, length))
            block.push_back(b);
    }
    flush();
    return out;
}

inline std::string digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// ESC, "0", the command and CR LF, as the editor writes a format.
inline std::string line(const std::string& body) {
    return "\x1b"
           "0" +
           body + "\r\n";
}

// The V record and payload of a graphic embedded in a format.
inline std::string embeddedGraphic(const std::string& name, const Picture& p, int compression,
                                   const std::string& payload) {
    std::string field = name;
    field.resize(10, ' ');
    return line("V" + field + digits(p.width, 4) + digits(p.height, 4) + std::to_string(compression) +
                digits(static_cast<int>(payload.size()), 6)) +
           "\x1b" + payload;
}

inline std::string graphicObject(const std::string& name, int x, int y, int magnification, int rotation) {
    std::string field = name;
    field.resize(10, ' ');
    auto coordinate = [](int v) { return v < 0 ? "-" + digits(-v, 3) : digits(v, 4); };
    return line("W" + field + coordinate(x) + coordinate(y) + std::to_string(magnification) +
                std::to_string(rotation));
}

inline std::string lineBox(int x, int y, int w, int h, int side, int top) {
    return line("L" + digits(x, 4) + digits(y, 4) + digits(w, 4) + digits(h, 4) + digits(side, 4) +
                digits(top, 4));
}

// The preview bitmap placed on a white 1280 x 2000 page, as PBM.
inline void fullPage(const std::string& bitmap, int firstColumn, int firstRow, const std::string& out) {
    run("convert -size 1280x2000 xc:white '" + bitmap + "' -geometry " + signedNumber(firstColumn * 16) +
        signedNumber(firstRow) + " -composite -threshold 50% pbm:'" + out + "'");
}

// Number of differing dots between two pages, as ImageMagick's compare counts them.
inline std::string differingDots(const std::string& a, const std::string& b) {
    return run("compare -metric AE '" + a + "' '" + b + "' null: 2>&1");
}

} // namespace oracle
