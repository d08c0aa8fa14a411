/*
 * Validates a TrueType font in stages, each relying on the bounds proved before it. checkFontFile
 * must succeed first: it checks the header, the table directory and the needed tables, picks a
 * Unicode character map, and leaves offsets in a FontFile that the other functions use without
 * checking them again. glyphOfCodePoint and advanceOf look values up through it. checkGlyphOutline
 * walks a glyph and, by recursion, its components, storing a GlyphCheck for each good glyph so
 * that a shared component need not be walked twice.
 */
#include "font_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Font files of a few megabytes are usual; stb_truetype keeps offsets in int.
constexpr std::uint64_t kLargestFont = 64ull << 20;
// Bounds that keep the rasterizer's memory and recursion small; real glyphs
// stay far below them.
constexpr unsigned kDeepestComposite = 8;
constexpr std::uint32_t kMostVertices = 100000;
// Limits visits, not distinct glyphs: a component used ten times counts ten times, as the
// rasterizer expands it anew at each use, although the walk here reuses its stored result.
constexpr std::uint32_t kMostComponentVisits = 10000;
// Composite coordinates are converted to 16 bits by the rasterizer: keep a
// margin below 32767 for its float arithmetic.
constexpr double kLargestCoordinate = 32000.0;

std::uint16_t be16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::int16_t beS16(const unsigned char* p) { return static_cast<std::int16_t>(be16(p)); }
std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(be16(p)) << 16) | be16(p + 2);
}

// Returns false in every case, so that callers can write return fail(...). Both numbers arrive as
// unsigned long, so a format needs the l length modifier; text beyond 199 characters is cut.
bool fail(std::string& why, const char* format, unsigned long a = 0, unsigned long b = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    why = text;
    return false;
}

// Offset and length as the directory states them, unproved until requireTable has compared them
// with the file size.
struct Table {
    bool found;
    std::uint32_t offset;
    std::uint32_t length;
};

// The first table of that tag, as the rasterizer finds it.
Table findTable(const ByteSpan& bytes, const char* tag) {
    // No bounds are checked here: the directory of 12 + 16 * count bytes must already be known to
    // fit, which checkFontFile tests before its first call.
    const unsigned count = be16(bytes.data + 4);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned char* record = bytes.data + 12 + 16 * i;
        if (record[0] == tag[0] && record[1] == tag[1] && record[2] == tag[2] && record[3] == tag[3]) {
            return Table{true, be32(record + 8), be32(record + 12)};
        }
    }
    return Table{false, 0, 0};
}

bool requireTable(const ByteSpan& bytes, const char* tag, std::uint32_t least, Table& table, std::string& why) {
    table = findTable(bytes, tag);
    if (!table.found) {
        why = std::string("the font has no '") + tag + "' table";
        return false;
    }
    // Added in 64 bits, because in 32 an offset of 0xFFFFFFF0 and a length of 0x20 would wrap to
    // 0x10 and pass.
    if (static_cast<std::uint64_t>(table.offset) + table.length > bytes.size) {
        why = std::string("the font's '") + tag + "' table runs past the end of the file";
        return false;
    }
    if (table.length < least) {
        why = std::string("the font's '") + tag + "' table is cut short";
        return false;
    }
    return true;
}

// The Unicode subtable the glyphs are looked up in, best first: full
// Unicode (format 12), then the Basic Multilingual Plane (format 4).
bool chooseCharacterMap(FontFile& font, std::string& why) {
    const unsigned char* cmap = font.bytes.data + font.cmap;
    const unsigned count = be16(cmap + 2);
    if (4ull + 8ull * count > font.cmapBytes) return fail(why, "the font's character map list is cut short");
    int bestRank = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned char* record = cmap + 4 + 8 * i;
        const unsigned platform = be16(record);
        const unsigned encoding = be16(record + 2);
        const std::uint32_t offset = be32(record + 4);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode) continue;
        if (static_cast<std::uint64_t>(offset) + 4 > font.cmapBytes) {
            return fail(why, "the font's character map %lu lies outside its table", i);
        }
        const std::uint16_t format = be16(cmap + offset);
        const std::uint64_t left = font.cmapBytes - offset;
        int rank = 0;
        if (format == 12) {
            if (left < 16) return fail(why, "the font's character map %lu is cut short", i);
            const std::uint64_t groups = be32(cmap + offset + 12);
            // The group count comes straight from the file: 100 groups need 16 + 1200 = 1216
            // bytes. glyphOfCodePoint relies on this test and does not check its group reads.
            if (16 + 12 * groups > left) return fail(why, "the font's character map %lu runs past its table", i);
            rank = 2;
        } else if (format == 4) {
            if (left < 14) return fail(why, "the font's character map %lu is cut short", i);
            const unsigned segmentsTimes2 = be16(cmap + offset + 6);
            if (segmentsTimes2 == 0 || segmentsTimes2 % 2 != 0) {
                return fail(why, "the font's character map %lu has a bad segment count", i);
            }
            // A 14-byte header, four arrays of segmentsTimes2 bytes and 2 bytes of padding: 40
            // segments give 80, so 16 + 320 = 336 bytes are needed. Glyph numbers behind the
            // arrays are checked by glyphOfCodePoint at each lookup.
            if (16ull + 4ull * segmentsTimes2 > left) {
                return fail(why, "the font's character map %lu runs past its table", i);
            }
            rank = 1;
        }
        // Strictly greater, so the first of two equal maps wins. Other formats keep rank 0 and are
        // passed over, whereas a damaged Unicode map of format 4 or 12 refuses the whole font.
        if (rank > bestRank) {
            bestRank = rank;
            font.characterMap = offset;
            font.characterMapFormat = format;
        }
    }
    if (bestRank == 0) return fail(why, "the font has no Unicode character map of format 4 or 12");
    return true;
}

// Short entries store half the offset: 0x0100 means byte 512. index may equal numGlyphs, because
// loca holds one entry more than there are glyphs.
std::uint32_t locaEntry(const FontFile& font, unsigned index) {
    const unsigned char* loca = font.bytes.data + font.loca;
    return font.longOffsets ? be32(loca + 4 * index) : 2u * be16(loca + 2 * index);
}

struct GlyphBytes {
    const unsigned char* at;
    std::uint32_t length;  // 0: an empty glyph
};

// A glyph's length is the distance to the next loca entry, so equal entries mean an empty glyph.
// Their order is tested before the subtraction, which could otherwise wrap. The minimum of 10
// bytes lets checkGlyph read the contour count.
bool glyphBytesOf(const FontFile& font, std::uint16_t glyph, GlyphBytes& bytes, std::string& why) {
    const std::uint32_t first = locaEntry(font, glyph);
    const std::uint32_t end = locaEntry(font, glyph + 1u);
    if (first > end || end > font.glyfBytes) return fail(why, "glyph %lu's outline lies outside the 'glyf' table", glyph);
    bytes = GlyphBytes{font.bytes.data + font.glyf + first, end - first};
    if (bytes.length != 0 && bytes.length < 10) return fail(why, "glyph %lu's outline is cut short", glyph);
    return true;
}

// A glyph of contours: the contour ends, the flags and the coordinates, read
// as the rasterizer reads them, every byte inside the glyph.
bool checkSimpleGlyph(std::uint16_t glyph, const GlyphBytes& bytes, unsigned contours, GlyphCheck& check,
                      std::string& why) {
    const unsigned char* g = bytes.at;
    std::uint32_t at = 10 + 2 * contours;
    if (at + 2 > bytes.length) return fail(why, "glyph %lu's contour list is cut short", glyph);
    long previous = -1;
    for (unsigned i = 0; i < contours; ++i) {
        const long end = be16(g + 10 + 2 * i);
        // Strictly rising ends give each contour at least one point, and keep start below points
        // in the last loop of this function.
        if (end <= previous) return fail(why, "glyph %lu's contour ends are out of order", glyph);
        previous = end;
    }
    const std::uint32_t points = static_cast<std::uint32_t>(previous) + 1;
    // May move at beyond the glyph; the flag loop tests it before reading, and runs at least once
    // because points is not 0.
    at += 2 + be16(g + at);  // the instructions
    std::vector<unsigned char> flags(points);
    for (std::uint32_t i = 0; i < points;) {
        if (at >= bytes.length) return fail(why, "glyph %lu's point flags are cut short", glyph);
        const unsigned char flag = g[at++];
        flags[i++] = flag;
        if ((flag & 8) != 0) {
            if (at >= bytes.length) return fail(why, "glyph %lu's point flags are cut short", glyph);
            for (unsigned repeat = g[at++]; repeat > 0 && i < points; --repeat) flags[i++] = flag;
        }
    }
    std::int32_t extent = 0;
    // All x coordinates come before all y coordinates, so at runs on while value starts again at
    // 0. With the short bit set, the same bit gives the sign of a one-byte step; without it, the
    // same bit means no bytes and no change.
    for (int axis = 0; axis < 2; ++axis) {
        const unsigned shortBit = axis == 0 ? 2 : 4;
        const unsigned sameBit = axis == 0 ? 16 : 32;
        std::int32_t value = 0;
        for (std::uint32_t i = 0; i < points; ++i) {
            if ((flags[i] & shortBit) != 0) {
                if (at + 1 > bytes.length) return fail(why, "glyph %lu's coordinates are cut short", glyph);
                value += (flags[i] & sameBit) != 0 ? g[at] : -g[at];
                at += 1;
            } else if ((flags[i] & sameBit) == 0) {
                if (at + 2 > bytes.length) return fail(why, "glyph %lu's coordinates are cut short", glyph);
                value += beS16(g + at);
                at += 2;
            }
            // The rasterizer keeps each coordinate in 16 bits.
            const std::int32_t stored = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
            // A sum of 40000 is stored as 40000 - 65536 = -25536, so extent takes 25536.
            extent = std::max(extent, stored < 0 ? -stored : stored);
        }
    }
    // A contour that starts off the curve takes its next point as well; the
    // last one must have that point.
    std::uint32_t start = 0;
    for (unsigned i = 0; i < contours; ++i) {
        const std::uint32_t end = be16(g + 10 + 2 * i);
        if ((flags[start] & 1) == 0 && start + 1 >= points) {
            return fail(why, "glyph %lu ends with a contour of one off-curve point", glyph);
        }
        start = end + 1;
    }
    check.depth = 0;
    // An upper bound, not a count: 4 points in one contour give 6.
    check.vertices = points + 2 * contours;
    check.work = 1;
    check.extent = extent;
    if (check.vertices > kMostVertices) return fail(why, "glyph %lu has more than %lu points", glyph, kMostVertices);
    return true;
}

bool checkGlyph(const FontFile& font, std::uint16_t glyph, unsigned level, std::vector<GlyphCheck>& checks,
                std::string& why);

// A glyph made of other glyphs, each moved and scaled.
bool checkCompositeGlyph(const FontFile& font, std::uint16_t glyph, const GlyphBytes& bytes, unsigned level,
                         std::vector<GlyphCheck>& checks, std::string& why) {
    const unsigned char* g = bytes.at;
    std::uint32_t at = 10;
    GlyphCheck result;
    result.work = 1;
    for (bool more = true; more;) {
        if (at + 4 > bytes.length) return fail(why, "glyph %lu's component list is cut short", glyph);
        const unsigned flags = be16(g + at);
        const std::uint16_t component = be16(g + at + 2);
        at += 4;
        if ((flags & 2) == 0) return fail(why, "glyph %lu places a component by its points, which is not supported", glyph);
        // The flags decide the size of the record: two offsets of one or two bytes each, then
        // none, one, two or four scale values of two bytes.
        const unsigned argumentBytes = (flags & 1) != 0 ? 4 : 2;
        const unsigned scaleBytes = (flags & 8) != 0 ? 2 : (flags & 0x40) != 0 ? 4 : (flags & 0x80) != 0 ? 8 : 0;
        if (at + argumentBytes + scaleBytes > bytes.length) {
            return fail(why, "glyph %lu's component list is cut short", glyph);
        }
        double dx = 0, dy = 0;
        if (argumentBytes == 4) {
            dx = beS16(g + at);
            dy = beS16(g + at + 2);
        } else {
            dx = static_cast<signed char>(g[at]);
            dy = static_cast<signed char>(g[at + 1]);
        }
        at += argumentBytes;
        double m[4] = {1, 0, 0, 1};
        // Fixed point with 14 fraction bits: 0x6000 is 24576 / 16384 = 1.5. It reads through at,
        // which has already moved past the offsets when it is called.
        const auto f2dot14 = [&](unsigned offset) { return beS16(g + at + offset) / 16384.0; };
        if (scaleBytes == 2) {
            m[0] = m[3] = f2dot14(0);
        } else if (scaleBytes == 4) {
            m[0] = f2dot14(0);
            m[3] = f2dot14(2);
        } else if (scaleBytes == 8) {
            for (unsigned i = 0; i < 4; ++i) m[i] = f2dot14(2 * i);
        }
        at += scaleBytes;
        more = (flags & 0x20) != 0;

        // Tested on the way down, which bounds the recursion. The test of part.depth below is
        // needed as well, because a component checked earlier returns at once without descending.
        if (level + 1 > kDeepestComposite) {
            return fail(why, "glyph %lu nests components deeper than %lu levels", glyph, kDeepestComposite);
        }
        if (!checkGlyph(font, component, level + 1, checks, why)) return false;
        const GlyphCheck& part = checks[component];
        if (part.depth + 1u > kDeepestComposite) {
            return fail(why, "glyph %lu nests components deeper than %lu levels", glyph, kDeepestComposite);
        }
        result.depth = static_cast<unsigned char>(std::max<unsigned>(result.depth, part.depth + 1u));
        // Each part is already within the limits, so these sums cannot overflow before they are
        // tested.
        result.vertices += part.vertices;
        result.work += part.work;
        if (result.vertices > kMostVertices) return fail(why, "glyph %lu has more than %lu points", glyph, kMostVertices);
        if (result.work > kMostComponentVisits) {
            return fail(why, "glyph %lu is made of more than %lu components", glyph, kMostComponentVisits);
        }
        if (part.vertices == 0) continue;
        // Where the rasterizer's transform can take the component's points.
        const double e = part.extent;
        // The scale enters twice because the rasterizer also multiplies the moved point by this
        // length. With scale 0.5, dx 100 and extent 1000, reachX is 0.5 * (0.5 * 1000 + 100) =
        // 300.
        const double scaleX = std::sqrt(m[0] * m[0] + m[1] * m[1]);
        const double scaleY = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        const double reachX = scaleX * ((std::fabs(m[0]) + std::fabs(m[2])) * e + std::fabs(dx));
        const double reachY = scaleY * ((std::fabs(m[1]) + std::fabs(m[3])) * e + std::fabs(dy));
        const double reach = std::max(reachX, reachY);
        if (!(reach <= kLargestCoordinate)) return fail(why, "glyph %lu places a component too far out", glyph);
        // Rounded up so that extent stays an upper bound for glyphs that use this one in turn.
        result.extent = std::max(result.extent, static_cast<std::int32_t>(std::ceil(reach)));
    }
    result.state = GlyphCheck::good;
    checks[glyph] = result;
    return true;
}

// Returns a stored result where there is one. Otherwise the contour count decides: 0 is an empty
// glyph, a positive number a simple one, a negative number a composite. A result is stored as good
// only after its check has passed.
bool checkGlyph(const FontFile& font, std::uint16_t glyph, unsigned level, std::vector<GlyphCheck>& checks,
                std::string& why) {
    if (glyph >= font.numGlyphs) return fail(why, "a component names glyph %lu, which the font does not have", glyph);
    GlyphCheck& check = checks[glyph];
    if (check.state == GlyphCheck::good) return true;
    if (check.state == GlyphCheck::walking) return fail(why, "glyph %lu is made of itself", glyph);
    GlyphBytes bytes{};
    if (!glyphBytesOf(font, glyph, bytes, why)) return false;
    if (bytes.length == 0) {
        check = GlyphCheck{GlyphCheck::good, 0, 0, 1, 0};
        return true;
    }
    const int contours = beS16(bytes.at);
    if (contours == 0) {
        check = GlyphCheck{GlyphCheck::good, 0, 0, 1, 0};
        return true;
    }
    if (contours > 0) {
        GlyphCheck simple;
        if (!checkSimpleGlyph(glyph, bytes, static_cast<unsigned>(contours), simple, why)) return false;
        simple.state = GlyphCheck::good;
        checks[glyph] = simple;
        return true;
    }
    // Marked before descending, so that a component leading back to this glyph is recognised as a
    // cycle instead of recursing again.
    check.state = GlyphCheck::walking;
    if (checkCompositeGlyph(font, glyph, bytes, level, checks, why)) return true;
    // Cleared so that a later call finds the real fault again rather than reporting a cycle.
    checks[glyph].state = GlyphCheck::unchecked;
    return false;
}

}  // namespace

bool checkFontFile(const ByteSpan& bytes, FontFile& font, std::string& why) {
    font = FontFile{};
    font.bytes = bytes;
    if (bytes.size > kLargestFont) return fail(why, "is larger than any font this program reads (64 MB)");
    if (bytes.size < 12) return fail(why, "is no TrueType font (too short)");
    const std::uint32_t version = be32(bytes.data);
    if (version == 0x4F54544Fu) {  // "OTTO"
        return fail(why, "is an OpenType font of CFF outlines; only TrueType outlines (glyf) are supported");
    }
    if (version == 0x74746366u) return fail(why, "is a font collection (.ttc); give one TrueType font (.ttf)");
    if (version != 0x00010000u && version != 0x74727565u) return fail(why, "is no TrueType font");
    const unsigned count = be16(bytes.data + 4);
    if (12ull + 16ull * count > bytes.size) return fail(why, "the font's table directory is cut short");
    // Asked before the tables are required, so that such a font gets this message and not one
    // about a missing 'glyf' table.
    if (!findTable(bytes, "glyf").found && findTable(bytes, "CFF ").found) {
        return fail(why, "is an OpenType font of CFF outlines; only TrueType outlines (glyf) are supported");
    }
    Table head{}, hhea{}, maxp{}, hmtx{}, loca{}, glyf{}, cmap{};
    // The least lengths cover the fixed reads below, such as bytes 50 and 51 of head. Tables given
    // 0 have needs that depend on the glyph count, or are tested glyph by glyph.
    if (!requireTable(bytes, "head", 54, head, why) || !requireTable(bytes, "hhea", 36, hhea, why) ||
        !requireTable(bytes, "maxp", 6, maxp, why) || !requireTable(bytes, "hmtx", 0, hmtx, why) ||
        !requireTable(bytes, "loca", 0, loca, why) || !requireTable(bytes, "glyf", 0, glyf, why) ||
        !requireTable(bytes, "cmap", 4, cmap, why)) {
        return false;
    }
    const unsigned char* d = bytes.data;
    font.unitsPerEm = be16(d + head.offset + 18);
    if (font.unitsPerEm < 16 || font.unitsPerEm > 16384) return fail(why, "the font's units per em (%lu) lie outside 16 to 16384", font.unitsPerEm);
    const int locaFormat = beS16(d + head.offset + 50);
    if (locaFormat != 0 && locaFormat != 1) return fail(why, "the font's 'loca' format (%lu) is neither 0 nor 1", static_cast<unsigned>(locaFormat) & 0xFFFF);
    font.longOffsets = locaFormat == 1;
    font.ascender = beS16(d + hhea.offset + 4);
    font.descender = beS16(d + hhea.offset + 6);
    if (font.ascender <= font.descender) return fail(why, "the font's ascender does not lie above its descender");
    font.longMetrics = be16(d + hhea.offset + 34);
    if (font.longMetrics == 0) return fail(why, "the font's 'hhea' table gives no glyph metrics");
    font.numGlyphs = be16(d + maxp.offset + 4);
    if (font.numGlyphs == 0) return fail(why, "the font has no glyphs");
    // Glyphs with a long entry take 4 bytes, the others 2: 300 glyphs with 250 long entries need
    // 1000 + 100 = 1100 bytes.
    std::uint64_t metricBytes = 4ull * font.longMetrics;
    if (font.numGlyphs > font.longMetrics) metricBytes += 2ull * (font.numGlyphs - font.longMetrics);
    if (metricBytes > hmtx.length) return fail(why, "the font's 'hmtx' table is cut short");
    // The extra entry marks the end of the last glyph: 300 glyphs in the short format need 602
    // bytes.
    if ((font.numGlyphs + 1ull) * (font.longOffsets ? 4 : 2) > loca.length) return fail(why, "the font's 'loca' table is cut short");
    font.hmtx = hmtx.offset;
    font.loca = loca.offset;
    font.glyf = glyf.offset;
    font.glyfBytes = glyf.length;
    font.cmap = cmap.offset;
    font.cmapBytes = cmap.length;
    return chooseCharacterMap(font, why);
}

// Relies on the bounds chooseCharacterMap proved. found stays 0 for unmapped code points,
// including those above 0xFFFF in a format 4 map; glyph is written only on success.
bool glyphOfCodePoint(const FontFile& font, std::uint32_t codePoint, std::uint16_t& glyph, std::string& why) {
    const unsigned char* map = font.bytes.data + font.cmap + font.characterMap;
    std::uint32_t found = 0;
    if (font.characterMapFormat == 12) {
        const std::uint32_t groups = be32(map + 12);
        for (std::uint32_t i = 0; i < groups; ++i) {
            const unsigned char* group = map + 16 + 12 * static_cast<std::uint64_t>(i);
            const std::uint32_t first = be32(group);
            const std::uint32_t last = be32(group + 4);
            if (codePoint >= first && codePoint <= last) {
                found = be32(group + 8) + (codePoint - first);
                break;
            }
        }
    } else if (codePoint <= 0xFFFF) {
        const unsigned segments = be16(map + 6) / 2u;
        const unsigned char* ends = map + 14;
        const unsigned char* starts = ends + 2 * segments + 2;
        const unsigned char* deltas = starts + 2 * segments;
        const unsigned char* rangeOffsets = deltas + 2 * segments;
        for (unsigned i = 0; i < segments; ++i) {
            // Segments are taken to be in rising order: the first whose end reaches codePoint
            // decides, and if it starts later the code point has no glyph.
            if (codePoint > be16(ends + 2 * i)) continue;
            const std::uint32_t start = be16(starts + 2 * i);
            if (codePoint < start) break;
            const unsigned delta = be16(deltas + 2 * i);
            const unsigned rangeOffset = be16(rangeOffsets + 2 * i);
            if (rangeOffset == 0) {
                // The sum wraps at 16 bits, which lets delta act as a negative number: 0x41 +
                // 0xFFE3 = 0x10024 gives glyph 0x24.
                found = (codePoint + delta) & 0xFFFF;
            } else {
                // The glyph number lies rangeOffset bytes on from the offset's own place.
                const std::uint64_t place = static_cast<std::uint64_t>(rangeOffsets + 2 * i - (font.bytes.data + font.cmap)) +
                                            rangeOffset + 2ull * (codePoint - start);
                // With the offset's own place at byte 200 of cmap, rangeOffset 8 and a code point
                // 3 after start, place is 200 + 8 + 6 = 214.
                if (place + 2 > font.cmapBytes) {
                    return fail(why, "the font's character map points outside its table for U+%04lX", codePoint);
                }
                const unsigned value = be16(font.bytes.data + font.cmap + place);
                // 0 means no glyph and is kept as it is; adding delta would turn it into some
                // other glyph.
                found = value == 0 ? 0 : (value + delta) & 0xFFFF;
            }
            break;
        }
    }
    if (found >= font.numGlyphs) {
        return fail(why, "the font's character map gives U+%04lX glyph %lu, which the font does not have", codePoint, found);
    }
    glyph = static_cast<std::uint16_t>(found);
    return true;
}

// Glyphs past the last long entry share its advance: with 3 long entries, glyph 10 reads entry 2,
// at byte 8. longMetrics is not 0 after checkFontFile, so the subtraction cannot wrap.
std::uint16_t advanceOf(const FontFile& font, std::uint16_t glyph) {
    const unsigned entry = glyph < font.longMetrics ? glyph : font.longMetrics - 1u;
    return be16(font.bytes.data + font.hmtx + 4 * entry);
}

// Sizes checks before the walk, since the recursion keeps references into it. Later calls find the
// same size and reuse the stored results, so one vector must serve one font only.
bool checkGlyphOutline(const FontFile& font, std::uint16_t glyph, std::vector<GlyphCheck>& checks, std::string& why) {
    checks.resize(font.numGlyphs);
    return checkGlyph(font, glyph, 0, checks, why);
}
