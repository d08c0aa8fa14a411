#include "freetype_font.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include FT_FONT_FORMATS_H
#include FT_MULTIPLE_MASTERS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

// 2^24, or 16,777,216: two clamped values multiply to at most 2^48.
constexpr long kLargestUnits = 1L << 24;

// Takes the high byte first, so 0x77676874 reads "wght".
std::string tagText(FT_ULong tag) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((tag >> shift) & 0xFF);
    return text;
}

// The reverse of tagText for four characters. The cast keeps a byte above 0x7F from being
// sign-extended over the characters before it.
FT_ULong tagOf(const std::string& text) {
    FT_ULong tag = 0;
    for (char c : text) tag = (tag << 8) | static_cast<unsigned char>(c);
    return tag;
}

// FT_Fixed is 16.16, so 26214400 prints as 400.
std::string fixedText(FT_Fixed value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4g", value / 65536.0);
    return text;
}

// The first four bytes of a TrueType, OpenType or collection file.
bool startsLikeAFont(const ByteSpan& bytes) {
    if (bytes.size < 4) return false;
    for (const char* tag : {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"}) {
        if (std::memcmp(bytes.data, tag, 4) == 0) return true;
    }
    return false;
}

bool openFace(const ByteSpan& bytes, long index, FT_Library& library, FT_Face& face, std::string& why) {
    if (bytes.size > kLargestFontFile) {
        why = "is larger than any font this program reads (64 MB)";
        return false;
    }
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        why = "cannot be read: FreeType does not start";
        return false;
    }
    const FT_Error error = FT_New_Memory_Face(library, bytes.data, static_cast<FT_Long>(bytes.size), index, &face);
    if (error == 0) return true;
    face = nullptr;
    why = startsLikeAFont(bytes) ? "starts as a font file but is cut short or broken, so FreeType cannot open it: copy the "
                                   "font file again from where it came"
                                 : "is no font file (TrueType, OpenType or a collection of them)";
    return false;
}

// TrueType outlines are bounded by the glyph's records; CFF and CFF2 ones
// are programs, read here to be walked before FreeType runs them. Other
// formats FreeType reads (Type 1, PFR, ...) are no fonts of this program.
bool readOutlinePrograms(const ByteSpan& bytes, OpenFont& font, std::string& why) {
    const char* format = FT_Get_Font_Format(font.face);
    const std::string name = format != nullptr ? format : "unknown";
    if (name == "TrueType") return true;
    if (name != "CFF") {
        why = "is a " + name + " font, no TrueType or OpenType font";
        return false;
    }
    std::vector<unsigned char> table;
    bool cff2 = false;
    if (!FT_IS_SFNT(font.face)) {
        table.assign(bytes.data, bytes.data + bytes.size);
    } else {
        for (FT_ULong tag : {TTAG_CFF, TTAG_CFF2}) {
            FT_ULong length = 0;
            if (FT_Load_Sfnt_Table(font.face, tag, 0, nullptr, &length) != 0 || length == 0) continue;
            table.resize(length);
            if (FT_Load_Sfnt_Table(font.face, tag, 0, table.data(), &length) != 0) table.clear();
            cff2 = tag == TTAG_CFF2;
            break;
        }
    }
    if (table.empty() || !readCffPrograms(std::move(table), cff2, font.cff)) {
        why = "is a broken font file (its CFF outlines cannot be read)";
        return false;
    }
    font.charstrings = true;
    return true;
}

// The axes set to the values asked, the others left at their defaults.
bool setAxes(FT_Library library, FT_Face face, const std::vector<ForgeAxis>& axes, std::string& why) {
    if (axes.empty()) return true;
    FT_MM_Var* variation = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &variation) != 0) {
        why = "has no axes (it is no variable font): --axis " + axes.front().tag + " cannot be set";
        return false;
    }
    // One value for each axis in the font's own order, since FreeType takes the coordinates by
    // position. Starting from the defaults keeps the axes nobody asked for in place.
    std::vector<FT_Fixed> coordinates(variation->num_axis);
    std::string names;
    for (FT_UInt i = 0; i < variation->num_axis; ++i) {
        const FT_Var_Axis& axis = variation->axis[i];
        coordinates[i] = axis.def;
        names += (i == 0 ? "" : ", ") + tagText(axis.tag) + " " + fixedText(axis.minimum) + " to " + fixedText(axis.maximum);
    }
    // Failures below break out of the loop rather than return, so that FT_Done_MM_Var is still
    // reached.
    bool good = true;
    for (const ForgeAxis& asked : axes) {
        // num_axis stands for "not found", as valid indices end one below it.
        FT_UInt found = variation->num_axis;
        for (FT_UInt i = 0; i < variation->num_axis; ++i) {
            if (asked.tag.size() == 4 && variation->axis[i].tag == tagOf(asked.tag)) found = i;
        }
        if (found == variation->num_axis) {
            why = "has no axis " + asked.tag + "; its axes are " + names;
            good = false;
            break;
        }
        const FT_Var_Axis& axis = variation->axis[found];
        // Both ends are allowed. An axis from 100 to 900 takes 900 and refuses 950. When a tag is
        // asked twice, the later value stands.
        if (asked.value < axis.minimum || asked.value > axis.maximum) {
            why = "takes " + asked.tag + " from " + fixedText(axis.minimum) + " to " + fixedText(axis.maximum) + ", not " +
                  fixedText(asked.value);
            good = false;
            break;
        }
        coordinates[found] = asked.value;
    }
    // Read out now, because variation is freed before the count is used.
    const FT_UInt count = variation->num_axis;
    FT_Done_MM_Var(library, variation);
    if (good && FT_Set_Var_Design_Coordinates(face, count, coordinates.data()) != 0) {
        why = "cannot be set to that instance (FreeType refuses its axes)";
        good = false;
    }
    return good;
}

}  // namespace

OpenFont::~OpenFont() {
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, and closing
    // one afterwards would touch freed memory.
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
}

std::vector<FontAxisRange> axesOf(const OpenFont& font) {
    std::vector<FontAxisRange> axes;
    FT_MM_Var* variation = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(font.face) || FT_Get_MM_Var(font.face, &variation) != 0) return axes;
    for (FT_UInt i = 0; i < variation->num_axis; ++i) {
        const FT_Var_Axis& axis = variation->axis[i];
        axes.push_back(FontAxisRange{tagText(axis.tag), static_cast<std::int32_t>(axis.minimum),
                                     static_cast<std::int32_t>(axis.def), static_cast<std::int32_t>(axis.maximum)});
    }
    FT_Done_MM_Var(font.library, variation);
    return axes;
}

bool openFaceAt(const ByteSpan& bytes, long index, OpenFont& font, std::string& why) {
    return openFace(bytes, index, font.library, font.face, why);
}

bool countFaces(const ByteSpan& bytes, long& faces, std::string& why) {
    OpenFont font;
    if (!openFaceAt(bytes, -1, font, why)) return false;
    faces = font.face->num_faces;
    return true;
}

bool openFont(const ByteSpan& bytes, unsigned faceIndex, const std::vector<ForgeAxis>& axes, OpenFont& font,
              std::string& why) {
    // Face -1 tells how many faces there are; the library stays for the face asked.
    if (!openFaceAt(bytes, -1, font, why)) return false;
    const long faces = font.face->num_faces;
    FT_Done_Face(font.face);
    font.face = nullptr;
    if (faceIndex >= static_cast<unsigned long>(faces)) {
        char text[120];
        std::snprintf(text, sizeof text, "has no face %u: its faces are 0 to %ld (Glyphforge faces lists them)", faceIndex,
                      faces - 1);
        why = text;
        return false;
    }
    if (!openFaceAt(bytes, static_cast<long>(faceIndex), font, why)) return false;
    if (!FT_IS_SCALABLE(font.face)) {
        why = "has no outlines: a bitmap-only font";
        return false;
    }
    if (font.face->units_per_EM == 0) {
        why = "is a broken font file (no units per em)";
        return false;
    }
    if (!readOutlinePrograms(bytes, font, why)) return false;
    return setAxes(font.library, font.face, axes, why);
}

namespace {

// What a glyph asks FreeType to assemble: its components at every level (one
// used twice counts twice) and the points of all their outlines, each
// counted only up to just past its cap; or nesting deeper than allowed.
struct GlyphCost {
    long components = 0;
    long points = 0;
    bool tooDeep = false;
};

long cappedSum(long a, long b, long cap) { return a > cap - b ? cap + 1 : a + b; }

// Walks the composite's records one level at a time (each glyph's own record
// loaded unassembled), every glyph once: a tree 500 wide and three deep costs
// a few loads, not the 125 million FreeType would assemble.
GlyphCost costOf(FT_Face face, unsigned glyph, int depth, std::map<unsigned, GlyphCost>& known) {
    const auto found = known.find(glyph);
    if (found != known.end()) return found->second;
    GlyphCost cost;
    if (depth > kDeepestComponents) {
        cost.tooDeep = true;
        return cost;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) != 0) return cost;
    if (face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE) {
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) cost.points = face->glyph->outline.n_points;
        known[glyph] = cost;
        return cost;
    }
    std::vector<unsigned> parts;
    for (FT_UInt i = 0; i < face->glyph->num_subglyphs && parts.size() <= kMostGlyphComponents; ++i) {
        FT_Int index = 0, arg1 = 0, arg2 = 0;
        FT_UInt flags = 0;
        FT_Matrix transform{};
        if (FT_Get_SubGlyph_Info(face->glyph, i, &index, &flags, &arg1, &arg2, &transform) == 0 && index >= 0) {
            parts.push_back(static_cast<unsigned>(index));
        }
    }
    cost.components = static_cast<long>(face->glyph->num_subglyphs);
    for (unsigned part : parts) {
        if (cost.components > static_cast<long>(kMostGlyphComponents) || cost.points > kMostGlyphPoints) break;
        const GlyphCost inner = costOf(face, part, depth + 1, known);
        cost.tooDeep = cost.tooDeep || inner.tooDeep;
        if (cost.tooDeep) break;
        cost.components = cappedSum(cost.components, inner.components, kMostGlyphComponents);
        cost.points = cappedSum(cost.points, inner.points, kMostGlyphPoints);
    }
    // Depth is where a glyph was reached: only a complete count is kept.
    if (!cost.tooDeep) known[glyph] = cost;
    return cost;
}

}  // namespace

bool glyphBoxOf(const OpenFont& font, unsigned glyph, GlyphBox& box, std::string& why) {
    FT_Face face = font.face;
    char text[200];
    if (font.charstrings && charstringSteps(font.cff, glyph) > kMostCharstringSteps) {
        std::snprintf(text, sizeof text,
                      "glyph %u runs more than %ld steps of its outline's program (subroutines calling each other)", glyph,
                      kMostCharstringSteps);
        why = text;
        return false;
    }
    // The work first, counted from the unassembled records, so that an absurd
    // composite is refused before FreeType assembles it.
    std::map<unsigned, GlyphCost> known;
    const GlyphCost cost = costOf(face, glyph, 0, known);
    if (cost.tooDeep) {
        std::snprintf(text, sizeof text, "glyph %u nests its components more than %d deep", glyph, kDeepestComponents);
        why = text;
        return false;
    }
    if (cost.components > static_cast<long>(kMostGlyphComponents)) {
        std::snprintf(text, sizeof text, "glyph %u is made of more than %u components", glyph, kMostGlyphComponents);
        why = text;
        return false;
    }
    if (cost.points > kMostGlyphPoints) {
        std::snprintf(text, sizeof text, "glyph %u has more than %ld points", glyph, kMostGlyphPoints);
        why = text;
        return false;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        std::snprintf(text, sizeof text, "glyph %u is broken (FreeType cannot load its outline)", glyph);
        why = text;
        return false;
    }
    const FT_Outline& outline = face->glyph->outline;
    if (outline.n_points > kMostGlyphPoints) {
        std::snprintf(text, sizeof text, "glyph %u has more than %ld points", glyph, kMostGlyphPoints);
        why = text;
        return false;
    }
    // Clamped far beyond any real font's units, so that the rule's products stay in 64 bits.
    const auto bounded = [](FT_Pos v) -> long { return v < -kLargestUnits ? -kLargestUnits : v > kLargestUnits ? kLargestUnits : v; };
    box = GlyphBox{outline.n_points > 0, 0, 0, 0, 0, bounded(face->glyph->metrics.horiAdvance)};
    for (int i = 0; i < outline.n_points; ++i) {
        const FT_Vector p{bounded(outline.points[i].x), bounded(outline.points[i].y)};
        if (i == 0 || p.x < box.left) box.left = p.x;
        if (i == 0 || p.x > box.right) box.right = p.x;
        if (i == 0 || p.y < box.bottom) box.bottom = p.y;
        if (i == 0 || p.y > box.top) box.top = p.y;
    }
    return true;
}
