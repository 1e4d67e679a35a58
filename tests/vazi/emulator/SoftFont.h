// Hand-made bitmap soft fonts (PCL 5 LaserJet character format) and the command that
// downloads one into the emulated printer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace softfont {

struct Character {
    int code = 0;
    int left = 0;   // pen to the bitmap's left column, dots
    int top = 0;    // baseline up to the bitmap's top row, dots
    int deltaX = 0; // advance in quarter dots
    // One string a row, '#' a set dot; all rows as wide as the first.
    std::vector<std::string> rows;
};

inline void put16(std::string& out, int value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// The font: its descriptor (64 bytes, pitch in quarter dots at offset 16), then every
// character with its 16-byte descriptor and rows of (width + 7) / 8 bytes.
inline std::string make(int pitchQuarterDots, const std::vector<Character>& characters) {
    std::string descriptor(64, '\0');
    descriptor[1] = 0x40;
    descriptor[16] = static_cast<char>((pitchQuarterDots >> 8) & 0xFF);
    descriptor[17] = static_cast<char>(pitchQuarterDots & 0xFF);
    std::string font = "\x1b)s64W" + descriptor;
    for (const Character& c : characters) {
        const int width = c.rows.empty() ? 0 : static_cast<int>(c.rows.front().size());
        const int height = static_cast<int>(c.rows.size());
        std::string data("\x04\x00\x0e\x01\x00\x00", 6);
        put16(data, c.left);
        put16(data, c.top);
        put16(data, width);
        put16(data, height);
        put16(data, c.deltaX);
        for (const std::string& row : c.rows) {
            std::string bytes(static_cast<std::size_t>((width + 7) / 8), '\0');
            for (int x = 0; x < width; ++x)
                if (row[static_cast<std::size_t>(x)] == '#')
                    bytes[static_cast<std::size_t>(x / 8)] =
                        static_cast<char>(bytes[static_cast<std::size_t>(x / 8)] | (0x80 >> (x % 8)));
            data += bytes;
        }
        font += "\x1b*c" + std::to_string(c.code) + "E\x1b(s" + std::to_string(data.size()) + "W" + data;
    }
    return font;
}

// The font-load command: ESC "0A", the name (10), the point size (2 digits), the byte count
// (6 digits), the line end, then the separator ESC and the font.
inline std::string download(const std::string& name, int points, const std::string& font) {
    std::string field = name;
    field.resize(10, ' ');
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, "%02d%06d", points, static_cast<int>(font.size()));
    return "\x1b"
           "0A" +
           field + numbers + "\r\n\x1b" + font;
}

// A font whose characters (each code of codes but the space) are filled boxes of width x
// height dots standing on the baseline, advancing by advance dots; the space has no bitmap
// and takes the pitch.
inline std::string boxes(int width, int height, int advance, const std::string& codes) {
    std::vector<Character> characters;
    for (const char ch : codes) {
        const int code = static_cast<unsigned char>(ch);
        if (code == ' ') continue;
        Character c;
        c.code = code;
        c.top = height;
        c.deltaX = advance * 4;
        // A notch that differs by character keeps the glyphs apart in a picture.
        for (int r = 0; r < height; ++r) {
            std::string row(static_cast<std::size_t>(width), '#');
            if (r == height / 2) row[static_cast<std::size_t>(code % width)] = '.';
            c.rows.push_back(row);
        }
        characters.push_back(c);
    }
    return make(advance * 4, characters);
}

} // namespace softfont
