#include "ttf_builder.h"

#include <algorithm>

namespace {

// Keeps the low 16 bits only, so a negative number cast to 16 bits is stored in two's complement:
// -200 becomes FF 38.
void put16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>((value >> 8) & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
}

void put32(std::string& bytes, std::uint32_t value) {
    put16(bytes, value >> 16);
    put16(bytes, value & 0xFFFF);
}

// The leftmost point of a simple glyph, its left side bearing; 0 for a composite.
int leftmostOf(const TtfGlyph& glyph) {
    // Tells the first point from a minimum of 0; without it a glyph starting at x 100 would report
    // 0.
    bool any = false;
    int left = 0;
    for (const auto& contour : glyph.contours) {
        for (const TtfPoint& p : contour) {
            left = any ? std::min<int>(left, p.x) : p.x;
            any = true;
        }
    }
    return glyph.components.empty() ? left : 0;
}

std::string simpleGlyph(const TtfGlyph& glyph) {
    std::string g;
    put16(g, static_cast<std::uint16_t>(glyph.contours.size()));
    std::vector<TtfPoint> points;
    for (const auto& contour : glyph.contours) points.insert(points.end(), contour.begin(), contour.end());
    int xMin = points.empty() ? 0 : points[0].x, xMax = xMin;
    int yMin = points.empty() ? 0 : points[0].y, yMax = yMin;
    for (const TtfPoint& p : points) {
        xMin = std::min<int>(xMin, p.x), xMax = std::max<int>(xMax, p.x);
        yMin = std::min<int>(yMin, p.y), yMax = std::max<int>(yMax, p.y);
    }
    put16(g, static_cast<std::uint16_t>(xMin));
    put16(g, static_cast<std::uint16_t>(yMin));
    put16(g, static_cast<std::uint16_t>(xMax));
    put16(g, static_cast<std::uint16_t>(yMax));
    int end = -1;
    for (const auto& contour : glyph.contours) put16(g, static_cast<std::uint16_t>(end += static_cast<int>(contour.size())));
    put16(g, static_cast<std::uint16_t>(glyph.instructions.size()));
    g += glyph.instructions;
    // Flags, runs of equal ones as one flag and a repeat count.
    for (std::size_t i = 0; i < points.size();) {
        std::size_t run = 1;
        while (i + run < points.size() && points[i + run].onCurve == points[i].onCurve && run < 256) ++run;
        const char flag = points[i].onCurve ? 1 : 0;
        if (run > 1) {
            g += static_cast<char>(flag | 8);
            g += static_cast<char>(run - 1);
        } else {
            g += flag;
        }
        i += run;
    }
    int previous = 0;
    for (const TtfPoint& p : points) put16(g, static_cast<std::uint16_t>(p.x - previous)), previous = p.x;
    previous = 0;
    for (const TtfPoint& p : points) put16(g, static_cast<std::uint16_t>(p.y - previous)), previous = p.y;
    return g;
}

std::string compositeGlyph(const TtfGlyph& glyph) {
    std::string g;
    // A contour count of -1 marks a composite glyph.
    put16(g, 0xFFFF);
    for (int i = 0; i < 4; ++i) put16(g, 0);
    for (std::size_t i = 0; i < glyph.components.size(); ++i) {
        const TtfComponent& c = glyph.components[i];
        std::uint32_t flags = 1 | 2;  // word arguments, x and y offsets
        // Bit 8 announces one scale value after the offsets. It must be set under the same
        // condition that writes the value, or a reader would lose its place in the next component.
        if (c.scale != 0) flags |= 8;
        // Set on each component but the last, which is how a reader finds the end.
        if (i + 1 < glyph.components.size()) flags |= 0x20;
        put16(g, flags);
        put16(g, c.glyph);
        put16(g, static_cast<std::uint16_t>(c.dx));
        put16(g, static_cast<std::uint16_t>(c.dy));
        if (c.scale != 0) put16(g, static_cast<std::uint16_t>(c.scale));
    }
    return g;
}

std::string characterMap(const TtfFont& font) {
    // Format 4 needs its segments in ascending order, so a copy of the list is sorted.
    auto characters = font.characters;
    std::sort(characters.begin(), characters.end());
    std::string sub;
    // Each character is a segment of its own, with equal start and end, and a closing segment at
    // 0xFFFF follows. Three characters make 4 segments and a length of 16 + 32 = 48 bytes.
    const std::uint32_t segments = static_cast<std::uint32_t>(characters.size()) + 1;
    put16(sub, 4);
    put16(sub, 16 + 8 * segments);
    put16(sub, 0);
    put16(sub, 2 * segments);
    put16(sub, 0), put16(sub, 0), put16(sub, 0);  // search hints, unused
    for (const auto& c : characters) put16(sub, c.first);
    put16(sub, 0xFFFF);
    put16(sub, 0);
    for (const auto& c : characters) put16(sub, c.first);
    put16(sub, 0xFFFF);
    // The delta is added to the character modulo 65536: 'A' (65) for glyph 1 stores 0xFFC0, and 65
    // + 0xFFC0 wraps to 1.
    for (const auto& c : characters) put16(sub, (c.second - c.first) & 0xFFFF);
    // Takes the closing 0xFFFF to glyph 0 by the same wrap.
    put16(sub, 1);
    for (std::uint32_t i = 0; i < segments; ++i) put16(sub, 0);
    std::string cmap;
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3), put16(cmap, 1), put32(cmap, 12);
    return cmap + sub;
}

}  // namespace

namespace {

// The tables every font has (cmap, head, hhea, hmtx, maxp), with the outlines' own.
std::string fontFile(const TtfFont& font, std::uint32_t version, std::vector<std::pair<std::string, std::string>> outlines) {
    std::string head;
    put32(head, 0x00010000), put32(head, 0x00010000), put32(head, 0), put32(head, 0x5F0F3CF5);
    put16(head, 0), put16(head, font.unitsPerEm);
    head += std::string(16, '\0');  // created, modified
    put16(head, 0), put16(head, static_cast<std::uint16_t>(font.descender)), put16(head, font.unitsPerEm),
        put16(head, static_cast<std::uint16_t>(font.ascender));
    put16(head, 0), put16(head, 8), put16(head, 2), put16(head, font.longOffsets ? 1 : 0), put16(head, 0);

    std::uint16_t widest = 0;
    std::string hmtx;
    for (const TtfGlyph& glyph : font.glyphs) {
        put16(hmtx, glyph.advance), put16(hmtx, static_cast<std::uint16_t>(leftmostOf(glyph)));
        widest = std::max(widest, glyph.advance);
    }
    std::string hhea;
    put32(hhea, 0x00010000);
    put16(hhea, static_cast<std::uint16_t>(font.ascender)), put16(hhea, static_cast<std::uint16_t>(font.descender));
    put16(hhea, 0), put16(hhea, widest);
    hhea += std::string(22, '\0');
    put16(hhea, static_cast<std::uint16_t>(font.glyphs.size()));

    std::string maxp;
    std::size_t longestInstructions = 0;
    for (const TtfGlyph& glyph : font.glyphs) longestInstructions = std::max(longestInstructions, glyph.instructions.size());
    if (longestInstructions == 0) {
        put32(maxp, 0x00005000);
        put16(maxp, static_cast<std::uint16_t>(font.glyphs.size()));
    } else {
        // Version 1.0, for the interpreter: generous limits but the instructions' own.
        put32(maxp, 0x00010000);
        put16(maxp, static_cast<std::uint16_t>(font.glyphs.size()));
        for (std::uint16_t value : {1000, 100, 1000, 100, 2, 16, 16, 16, 0, 256}) put16(maxp, value);
        put16(maxp, static_cast<std::uint16_t>(longestInstructions));
        put16(maxp, 16), put16(maxp, 4);
    }

    std::vector<std::pair<std::string, std::string>> tables = {
        {"cmap", characterMap(font)}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}};
    tables.insert(tables.end(), outlines.begin(), outlines.end());
    std::sort(tables.begin(), tables.end());
    std::string file;
    put32(file, version);
    put16(file, static_cast<std::uint32_t>(tables.size()));
    put16(file, 0), put16(file, 0), put16(file, 0);
    std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
    std::string bodies;
    for (const auto& table : tables) {
        file += table.first;
        put32(file, 0);  // checksum, unchecked
        put32(file, offset + static_cast<std::uint32_t>(bodies.size()));
        put32(file, static_cast<std::uint32_t>(table.second.size()));
        bodies += table.second;
        if (&table != &tables.back()) bodies.resize((bodies.size() + 3) / 4 * 4, '\0');
    }
    return file + bodies;
}

}  // namespace

std::string makeTtf(const TtfFont& font) {
    std::string glyf, loca;
    for (const TtfGlyph& glyph : font.glyphs) {
        font.longOffsets ? put32(loca, static_cast<std::uint32_t>(glyf.size())) : put16(loca, static_cast<std::uint32_t>(glyf.size() / 2));
        if (!glyph.components.empty()) glyf += compositeGlyph(glyph);
        else if (!glyph.contours.empty()) glyf += simpleGlyph(glyph);
        if (glyf.size() % 2 != 0) glyf += '\0';
    }
    font.longOffsets ? put32(loca, static_cast<std::uint32_t>(glyf.size())) : put16(loca, static_cast<std::uint32_t>(glyf.size() / 2));

    return fontFile(font, 0x00010000, {{"glyf", glyf}, {"loca", loca}});
}

std::string makeOtf(const TtfFont& font, const std::string& cff, const std::string& tag) {
    TtfFont shape = font;
    for (TtfGlyph& glyph : shape.glyphs) glyph.contours.clear(), glyph.components.clear(), glyph.instructions.clear();
    return fontFile(shape, 0x4F54544F, {{tag, cff}});
}

TtfFont tinyFont() {
    TtfFont font;
    const TtfGlyph notdef{{}, {}, 500};
    const TtfGlyph square{{{{100, 0, true}, {100, 700, true}, {600, 700, true}, {600, 0, true}}}, {}, 700};
    const TtfGlyph curved{{{{50, 0, true}, {50, 700, true}, {450, 700, false}, {450, 350, true}, {450, 0, false}},
                           {{150, 100, true}, {300, 100, false}, {300, 300, true}}},
                          {},
                          550};
    // Glyph 1 is the square; moved by 50 and -150 it covers x 150 to 650 and y -150 to 550.
    const TtfGlyph moved{{}, {{1, 50, -150, 0}}, 750};
    font.glyphs = {notdef, square, curved, moved};
    font.characters = {{'A', 1}, {'B', 2}, {'C', 3}};
    return font;
}

namespace {

std::string be32(std::uint32_t v) {
    std::string bytes;
    put32(bytes, v);
    return bytes;
}
// Each byte passes through unsigned char, since a signed char of 0x80 or more would spread ones
// over the higher bytes.
std::uint32_t readBe32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 | static_cast<unsigned char>(b[at + 1]) << 16 |
           static_cast<unsigned char>(b[at + 2]) << 8 | static_cast<unsigned char>(b[at + 3]);
}

}  // namespace

std::string makeTtc(const std::vector<std::string>& fonts) {
    std::string header = "ttcf" + be32(0x00010000) + be32(static_cast<std::uint32_t>(fonts.size()));
    std::string body;
    std::size_t at = 12 + 4 * fonts.size();
    // Taken by value because its directory is changed below.
    for (std::string font : fonts) {
        header += be32(static_cast<std::uint32_t>(at + body.size()));
        const unsigned tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
        for (unsigned i = 0; i < tables; ++i) {
            // The offset field lies 8 bytes into a record, after tag and checksum. In a collection
            // of two, the first font starts at 20, so its table at 124 moves to 144. This must
            // come before the font joins body, whose size is still the font's start.
            const std::size_t record = 12 + 16 * i + 8;
            font.replace(record, 4, be32(static_cast<std::uint32_t>(readBe32(font, record) + at + body.size())));
        }
        body += font;
        while (body.size() % 4 != 0) body += '\0';
    }
    return header + body;
}
