// Font files for the font engine's tests: the header the font-load command writes, hand-made
// bitmap soft fonts and the shipped TrueType fonts.
#pragma once

#include "EmulatorRunning.h"

#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fonts/FontEngine.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace emutest {

// The 23 bytes in front of every stored font: ESC, "0A", the name in 10 characters, the two
// size digits, the payload count in six digits and LF, then the ESC that ended the command.
inline std::string fontHeader(const std::string& name, const std::string& sizeDigits, std::size_t payload) {
    char text[64];
    std::snprintf(text, sizeof text,
                  "\x1b"
                  "0A%-10.10s%2.2s%06zu\n\x1b",
                  name.c_str(), sizeDigits.c_str(), payload);
    return text;
}

inline std::string be16(int v) {
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// A bitmap soft font: the 64-byte font descriptor with its pitch, then characters.
class SoftFont {
  public:
    explicit SoftFont(int pitchQuarterDots) {
        std::string descriptor(64, '\0');
        descriptor[1] = 0x40;
        descriptor.replace(16, 2, be16(pitchQuarterDots));
        bytes_ = "\x1b)s64W" + descriptor;
    }
    // rows: one string of '#' and '.' a row, all of the same width.
    SoftFont& Character(int code, int left, int top, const std::vector<std::string>& rows, int deltaX = -1) {
        const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
        const int height = static_cast<int>(rows.size());
        std::string data = {4, 0, static_cast<char>(deltaX >= 0 ? 14 : 12), 1, 0, 0};
        data += be16(left) + be16(top) + be16(width) + be16(height);
        if (deltaX >= 0) data += be16(deltaX);
        for (const std::string& row : rows) {
            std::string packed((width + 7) / 8, '\0');
            for (int x = 0; x < width; ++x)
                if (row[static_cast<std::size_t>(x)] == '#')
                    packed[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            data += packed;
        }
        return Raw("\x1b*c" + std::to_string(code) + "E\x1b(s" + std::to_string(data.size()) + "W" + data);
    }
    SoftFont& Raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }
    // The whole stored file under a header of the given point size.
    std::string File(const std::string& name, int points) const {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", points);
        return fontHeader(name, digits, bytes_.size()) + bytes_;
    }

  private:
    std::string bytes_;
};

inline std::string readSourceFile(const std::string& relative) {
    std::ifstream in(std::string(TEST_SOURCE_ROOT) + "/" + relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string outlineFontFile(const std::string& name, const std::string& trueType) {
    return fontHeader(name, "00", trueType.size()) + trueType;
}

// A running emulated printer at the default resolution with the font cache empty.
class FontTest : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        vazi::emu::FontSetResolution(300.0f);
        vazi::emu::SystemVariableSetNumber("SYSFASTFONT", 0);
    }
    void TearDown() override {
        vazi::emu::FontReleaseGlyphs();
        vazi::emu::FontCacheReset(false);
        RunningPrinter::TearDown();
    }
    static void store(const std::string& name, const std::string& bytes) {
        ASSERT_EQ(writeWhole(name, 3, bytes), 0) << name;
    }
};

// The glyph's rows as '#' and '.', width dots each.
inline std::vector<std::string> glyphRows(const vazi::emu::GlyphBitmap& g) {
    std::vector<std::string> rows;
    if (!g.bits) return rows;
    for (int y = 0; y < g.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x)
            row += (g.bits[y * (g.width / 8) + x / 8] & (0x80 >> (x % 8))) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace emutest
