// Small TrueType files made by hand for the font engine's tests: exactly the tables the
// engine reads, a format-4 map of single characters, and glyphs given point by point.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace emutest {

inline void put16(std::string& s, int v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}

inline void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<int>(v >> 16));
    put16(s, static_cast<int>(v & 0xFFFF));
}

struct TinyPoint {
    int x;
    int y;
    bool on = true;
};

// A simple glyph: contours of points, with the box the file states.
inline std::string simpleGlyph(const std::vector<std::vector<TinyPoint>>& contours, int xMin, int yMin,
                               int xMax, int yMax) {
    std::string g;
    put16(g, static_cast<int>(contours.size()));
    put16(g, xMin);
    put16(g, yMin);
    put16(g, xMax);
    put16(g, yMax);
    int end = -1;
    std::vector<TinyPoint> points;
    for (const auto& contour : contours) {
        end += static_cast<int>(contour.size());
        put16(g, end);
        points.insert(points.end(), contour.begin(), contour.end());
    }
    put16(g, 0); // no instructions
    for (const TinyPoint& p : points)
        g += static_cast<char>(p.on ? 1 : 0);
    int last = 0;
    for (const TinyPoint& p : points) {
        put16(g, p.x - last);
        last = p.x;
    }
    last = 0;
    for (const TinyPoint& p : points) {
        put16(g, p.y - last);
        last = p.y;
    }
    return g;
}

struct TinyComponent {
    TinyComponent(int glyphIndex, int x = 0, int y = 0, bool wordOffsets = false)
        : glyph(glyphIndex), dx(x), dy(y), words(wordOffsets) {}
    int glyph;
    int dx = 0;
    int dy = 0;
    bool words = false; // offsets as 16-bit words, else as signed bytes
    std::string scale;  // raw scale bytes, with their flag in extraFlags
    int extraFlags = 0;
};

inline std::string compositeGlyph(const std::vector<TinyComponent>& parts, int xMin, int yMin, int xMax,
                                  int yMax) {
    std::string g;
    put16(g, -1);
    put16(g, xMin);
    put16(g, yMin);
    put16(g, xMax);
    put16(g, yMax);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TinyComponent& c = parts[i];
        int flags = 0x0002 | c.extraFlags | (c.words ? 0x0001 : 0) | (i + 1 < parts.size() ? 0x0020 : 0);
        put16(g, flags);
        put16(g, c.glyph);
        if (c.words) {
            put16(g, c.dx);
            put16(g, c.dy);
        } else {
            g += static_cast<char>(c.dx);
            g += static_cast<char>(c.dy);
        }
        g += c.scale;
    }
    return g;
}

struct TinyFont {
    int unitsPerEm = 64;
    std::vector<std::string> glyphs = {simpleGlyph({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, 0, 0, 4, 4)};
    std::vector<int> advances = {8};
    std::map<int, int> characters; // character (Unicode) -> glyph
    int encoding = 1;              // 0: a symbol map
    int numGlyphs = -1;            // stated in "maxp"; -1: the glyph count
    int tableCount = 10;           // tables beyond the seven used are empty fillers
    std::uint32_t version = 0x00010000;
    std::uint32_t locaShift = 0; // added to every glyph position

    int Add(const std::string& glyph, int advance) {
        glyphs.push_back(glyph);
        advances.push_back(advance);
        return static_cast<int>(glyphs.size()) - 1;
    }

    std::string Build() const {
        std::vector<std::pair<std::string, std::string>> tables;
        std::string cmap;
        put16(cmap, 0);
        put16(cmap, 1);
        put16(cmap, 3);
        put16(cmap, encoding);
        put32(cmap, 12);
        const int segments = static_cast<int>(characters.size()) + 1;
        std::string sub;
        put16(sub, 4);
        put16(sub, 16 + 8 * segments);
        put16(sub, 0);
        put16(sub, 2 * segments);
        put16(sub, 0);
        put16(sub, 0);
        put16(sub, 0);
        for (const auto& [c, g] : characters)
            put16(sub, c);
        put16(sub, 0xFFFF);
        put16(sub, 0);
        for (const auto& [c, g] : characters)
            put16(sub, c);
        put16(sub, 0xFFFF);
        for (const auto& [c, g] : characters)
            put16(sub, (g - c) & 0xFFFF);
        put16(sub, 1);
        for (int i = 0; i < segments; ++i)
            put16(sub, 0);
        cmap += sub;
        tables.push_back({"cmap", cmap});

        std::string glyf;
        std::string loca;
        for (const std::string& g : glyphs) {
            put32(loca, static_cast<std::uint32_t>(glyf.size()) + locaShift);
            glyf += g;
            if (glyf.size() % 2) glyf += '\0';
        }
        put32(loca, static_cast<std::uint32_t>(glyf.size()) + locaShift);
        tables.push_back({"glyf", glyf});
        std::string head(54, '\0');
        head[18] = static_cast<char>(unitsPerEm >> 8);
        head[19] = static_cast<char>(unitsPerEm & 0xFF);
        head[51] = 1; // long glyph positions
        tables.push_back({"head", head});
        std::string hhea(36, '\0');
        hhea[34] = static_cast<char>(advances.size() >> 8);
        hhea[35] = static_cast<char>(advances.size() & 0xFF);
        tables.push_back({"hhea", hhea});
        std::string hmtx;
        for (int a : advances) {
            put16(hmtx, a);
            put16(hmtx, 0);
        }
        tables.push_back({"hmtx", hmtx});
        tables.push_back({"loca", loca});
        std::string maxp;
        put32(maxp, 0x00005000);
        put16(maxp, numGlyphs >= 0 ? numGlyphs : static_cast<int>(glyphs.size()));
        tables.push_back({"maxp", maxp});
        for (int i = 7; i < tableCount; ++i)
            tables.push_back({"zz" + std::to_string(10 + i), "pad"});

        std::string file;
        put32(file, version);
        put16(file, static_cast<int>(tables.size()));
        put16(file, 0);
        put16(file, 0);
        put16(file, 0);
        std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
        std::string body;
        for (const auto& [tag, data] : tables) {
            file += tag.substr(0, 4);
            put32(file, 0);
            put32(file, offset + static_cast<std::uint32_t>(body.size()));
            put32(file, static_cast<std::uint32_t>(data.size()));
            body += data;
            while (body.size() % 4)
                body += '\0';
        }
        return file + body;
    }
};

} // namespace emutest
