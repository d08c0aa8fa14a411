#include "forge_command.h"
#include "forge_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "char_map.h"
#include "font_faces.h"
#include "font_file.h"
#include "font_scale.h"
#include "forge_options.h"
#include "forged_texture.h"
#include "glyph_draw.h"
#include "file_access.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "same_file_check.h"
#include "txd_reader.h"
#include "txd_writer.h"
#include "whole_file.h"
#include "whole_file_read.h"

namespace {

constexpr std::uint64_t kLargestFontFile = 64ull << 20;
constexpr std::uint64_t kLargestDictionary = 512ull << 20;
// New dictionaries: the sizes of the translation dictionaries, by font id.
constexpr int kNewTextureSize[3] = {1024, 256, 512};
// ... and their order in the file: font1, pager, font2.
constexpr int kNewTextureOrder[3] = {2, 1, 0};

int failed(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "[Error] %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

int usage(const std::string& what) {
    std::fprintf(stderr,
                 "[Error] %s\n"
                 "usage: Glyphforge FONT.TTF --map MAP --out NEW.TXD --widths NEW.TXT [--base OLD.TXD]\n"
                 "                  [--base-table OLD.TXT] [--font bank|pager|heading|all] [--em FONT=PX]...\n"
                 "       Glyphforge maps\n",
                 what.c_str());
    return 2;
}

// The outputs must be none of the inputs, nor each other, however spelled.
bool outputsAreNoInputs(const ForgeRequest& request) {
    for (const char* output : {request.out, request.widths}) {
        const char* clash = inputThatIsOutput(output, {request.font, request.map, request.base, request.baseTable});
        if (clash == nullptr && std::strcmp(output, request.font) == 0) clash = request.font;
        if (clash != nullptr) {
            failed(output, std::string("is also an input (") + clash + "); nothing was written");
            return false;
        }
    }
    if (std::strcmp(request.out, request.widths) == 0 || isSameFile(request.out, request.widths)) {
        failed(request.out, "is given for both --out and --widths; nothing was written");
        return false;
    }
    return true;
}

// An input read whole; false, with why, when it cannot be.
bool readInput(const char* path, std::uint64_t largest, const char* tooLarge, std::vector<unsigned char>& bytes,
               std::string& why) {
    switch (readWholeFile(path, largest, bytes)) {
        case WholeFileRead::read: return true;
        case WholeFileRead::missing: why = "cannot be opened (no regular file)"; return false;
        case WholeFileRead::unreadable: why = "cannot be read"; return false;
        case WholeFileRead::tooLarge: why = tooLarge; return false;
    }
    return false;
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct FontReport {
    int drawn = 0;
    int missing = 0;
    int cutOff = 0;
    float scale = 0;
};

// Draws every mapped slot the font has into the texture, and sets its width.
bool drawFont(const FontFile& font, const CharMap& map, const std::vector<std::uint16_t>& glyphs, long em,
              ForgedTexture& texture, FontProps& widths, bool keepWidths, FontReport& report, std::string& why) {
    const FontFace& face = *texture.face;
    Texture shape{};
    shape.width = static_cast<std::uint16_t>(texture.width);
    shape.height = static_cast<std::uint16_t>(texture.height);
    const double cellWidth = cellWidthOf(shape);
    const double cellHeight = cellHeightOf(face, shape);
    FontMetrics metrics{font.ascender, font.descender, 0};
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (glyphs[slot] != 0) metrics.widestAdvance = std::max<int>(metrics.widestAdvance, advanceOf(font, glyphs[slot]));
    }
    const float scale = em > 0 ? static_cast<float>(static_cast<double>(em) / font.unitsPerEm)
                               : fittingScale(metrics, cellWidth, cellHeight);
    report.scale = scale;
    std::uint16_t widest = 0;
    std::vector<unsigned char> coverage;
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (map.codePoint[slot] == 0) continue;
        if (glyphs[slot] == 0) {
            ++report.missing;
            continue;
        }
        const CellRect cell = cellOf(face, shape, slot);
        if (cell.width == 0 || cell.height == 0) continue;
        const CellDrawing drawing{cell.width, cell.height, scale, baselineOf(metrics, scale),
                                  static_cast<unsigned char>(face.drawsWidthOnly ? 128 : 1)};
        bool cutOff = false;
        if (!drawGlyph(font, glyphs[slot], drawing, coverage, cutOff, why)) return false;
        paintCell(texture, cell, coverage);
        ++report.drawn;
        if (cutOff) ++report.cutOff;
        const std::uint16_t width = widthOfAdvance(advanceOf(font, glyphs[slot]), scale, cellWidth);
        widths.prop[slot] = width;
        widest = std::max(widest, width);
    }
    if (!keepWidths) widths.unprop = widest;
    return true;
}

int listMaps() {
    for (int i = 0; i < kBuiltInCharMapCount; ++i) {
        std::printf("%-8s %s\n", kBuiltInCharMaps[i].name, kBuiltInCharMaps[i].description);
    }
    std::printf("or a map file: lines CODE U+XXXX (CODE a game text code 32-223), # comments\n");
    return 0;
}

std::string failureOf(const std::string& file, const std::string& what) { return "[Error] " + file + ": " + what; }

}  // namespace

bool fontFileOpens(const std::vector<unsigned char>& bytes, std::string& why) {
    FontFile font{};
    return checkFontFile(ByteSpan{bytes.data(), bytes.size()}, font, why);
}

bool forgeInMemory(const ForgeInput& input, ForgeOutput& output, std::string& failure) {
    const CharMap& map = *input.map;
    std::string why;
    FontFile font{};
    if (!checkFontFile(ByteSpan{input.font->data(), input.font->size()}, font, why)) {
        failure = failureOf(input.fontName, why + "; nothing was written");
        return false;
    }
    // Every glyph that will be drawn is walked before any is drawn.
    std::vector<std::uint16_t> glyphs(kPropCount, 0);
    std::vector<GlyphCheck> checks;
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (map.codePoint[slot] == 0) continue;
        if (!glyphOfCodePoint(font, map.codePoint[slot], glyphs[slot], why) ||
            (glyphs[slot] != 0 && !checkGlyphOutline(font, glyphs[slot], checks, why))) {
            failure = failureOf(input.fontName, why + "; nothing was written");
            return false;
        }
    }

    // The base's textures are listed; only those drawn over are decoded, the
    // others are copied as they are, whatever their format.
    TextureDictionary baseTextures;
    const ByteSpan baseFile = input.base != nullptr ? ByteSpan{input.base->data(), input.base->size()} : ByteSpan{nullptr, 0};
    const FileBytes baseReads = fileBytesOf(baseFile);
    if (input.base != nullptr && !listTextureDictionary(baseReads, baseTextures, why)) {
        failure = failureOf(input.baseName, why + "; nothing was written");
        return false;
    }
    PropTable table = input.baseTable != nullptr ? *input.baseTable : PropTable{};

    std::vector<ForgedTexture> textures;
    textures.reserve(3);
    for (int id = 0; id < 3; ++id) {
        const FontFace& face = kFontFaces[id];
        if (input.base == nullptr) {
            textures.push_back(newForgedTexture(face, kNewTextureSize[id], kNewTextureSize[id]));
            continue;
        }
        Texture* base = findTexture(baseTextures, face.textureName);
        if (!input.drawn[id]) {
            textures.push_back(ForgedTexture{&face, 0, 0, false, {}, {}, nullptr, false, {}});
            continue;
        }
        if (base == nullptr) {
            failure = failureOf(input.baseName, std::string("has no texture \"") + face.textureName + "\" for " +
                                                    face.title + "; nothing was written");
            return false;
        }
        if (!decodeTextureOf(baseReads, *base, why)) {
            failure = failureOf(input.baseName, why + "; nothing was written");
            return false;
        }
        textures.push_back(forgedTextureOver(face, *base, baseFile));
    }

    FontReport reports[3];
    for (int id = 0; id < 3; ++id) {
        if (!input.drawn[id]) continue;
        if (!drawFont(font, map, glyphs, input.em[id], textures[id], table.font[id], input.baseTable != nullptr,
                      reports[id], why)) {
            failure = failureOf(input.fontName, why + "; nothing was written");
            return false;
        }
    }

    std::vector<unsigned char> dictionary;
    if (input.base == nullptr) {
        std::vector<const ForgedTexture*> inOrder;
        for (int id : kNewTextureOrder) inOrder.push_back(&textures[id]);
        dictionary = newDictionary(inOrder, kNewDictionaryStamp);
    } else {
        std::vector<const ForgedTexture*> redrawn;
        for (const ForgedTexture& texture : textures) {
            if (texture.redrawn) redrawn.push_back(&texture);
        }
        if (!dictionaryOverBase(baseFile, redrawn, dictionary, why)) {
            failure = failureOf(input.baseName, why + "; nothing was written");
            return false;
        }
    }

    output = ForgeOutput{};
    output.dictionary = std::move(dictionary);
    output.widths = table;
    std::string missing;
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (map.codePoint[slot] == 0 || glyphs[slot] != 0) continue;
        char entry[40];
        std::snprintf(entry, sizeof entry, "%s%d U+%04X", missing.empty() ? "" : ", ", slot + 32,
                      static_cast<unsigned>(map.codePoint[slot]));
        missing += entry;
    }
    if (!missing.empty()) output.report.push_back("missing from the font (code and character, left as they were): " + missing);
    for (int id = 0; id < 3; ++id) {
        if (!input.drawn[id]) continue;
        const FontReport& report = reports[id];
        char line[160];
        std::snprintf(line, sizeof line, "%s: %d glyphs drawn, %d missing, %d cut off, scale %.6g pixels a font unit",
                      kFontFaces[id].title, report.drawn, report.missing, report.cutOff, static_cast<double>(report.scale));
        output.report.push_back(line);
        output.ppem[id] = static_cast<double>(report.scale) * font.unitsPerEm;
    }
    return true;
}

int runForge(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "maps") == 0) return listMaps();
    if (argc < 2 || argv[1][0] == '-') return usage("Glyphforge needs a font file");
    ForgeRequest request;
    std::string why;
    if (!parseForgeRequest(argc, argv, request, why)) return usage(why);
    if (!outputsAreNoInputs(request)) return 1;

    CharMap map{};
    if (!charMapByName(request.map, map, why)) {
        std::fprintf(stderr, "[Error] %s; nothing was written\n", why.c_str());
        return 1;
    }
    std::vector<unsigned char> fontBytes;
    if (!readInput(request.font, kLargestFontFile, "is larger than any font this program reads (64 MB)", fontBytes, why)) {
        return failed(request.font, why + "; nothing was written");
    }
    std::vector<unsigned char> baseBytes;
    if (request.base != nullptr &&
        !readInput(request.base, kLargestDictionary, "is larger than any texture dictionary of the game (512 MB)",
                   baseBytes, why)) {
        return failed(request.base, why + "; nothing was written");
    }
    PropTable table{};
    if (request.baseTable != nullptr && !readPropTextInto(request.baseTable, table, why)) {
        return failed(request.baseTable, why + "; nothing was written");
    }
    ForgeInput input;
    input.font = &fontBytes;
    input.fontName = request.font;
    input.map = &map;
    input.base = request.base != nullptr ? &baseBytes : nullptr;
    input.baseName = request.base != nullptr ? request.base : "";
    input.baseTable = request.baseTable != nullptr ? &table : nullptr;
    for (int id = 0; id < 3; ++id) {
        input.drawn[id] = request.drawn[id];
        input.em[id] = request.em[id];
    }
    ForgeOutput output;
    std::string failure;
    if (!forgeInMemory(input, output, failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    if (!writeWholeFile(request.out, output.dictionary.data(), output.dictionary.size(), why)) {
        return failed(request.out, "cannot be written: " + why);
    }
    const std::string header = baseNameOf(request.widths);
    if (!writePropText(request.widths, header.c_str(), tableSourceOf(output.widths), why)) {
        return failed(request.widths, "cannot be written: " + why + " (" + request.out + " was written)");
    }
    for (const std::string& line : output.report) std::printf("%s\n", line.c_str());
    std::printf("wrote %s and %s\n", request.out, request.widths);
    return 0;
}
