// Glyphlens's commands on the game's texts: layout, gxt, check, and the
// preview drawn on the game's screen in a style.
#include "text_commands.h"

#include "counted_words.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "char_map.h"
#include "command_support.h"
#include "font_faces.h"
#include "game_text.h"
#include "gxt_check.h"
#include "gxt_keys.h"
#include "gxt_text_lines.h"
#include "gxt_writer.h"
#include "gxt_reader.h"
#include "png_file.h"
#include "png_read.h"
#include "replaced_output.h"
#include "styled_preview.h"
#include "text_layout.h"
#include "text_style.h"
#include "text_uses.h"
#include "whole_file_read.h"

namespace {

// The uses (the built-in table and --uses FILE's) and how texts are printed
// (--number N, the language of the text file at gxtPath): 0, else the exit
// status after the error line.
int readPrinting(const Options& options, const char* gxtPath, TextUses& uses, PrintSettings& settings) {
    uses = builtInTextUses();
    settings = PrintSettings{gxtPath != nullptr ? languageOfTextFile(gxtPath) : "", false, 0};
    std::string why;
    if (const char* file = options.get("--uses")) {
        if (!readTextUsesFile(file, uses, why)) return failed(file, why);
    }
    if (const char* number = options.get("--number")) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(number, &end, 10);
        if (*number == '\0' || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) {
            return usage("--number takes a whole number of 32 bits");
        }
        settings.numberGiven = true;
        settings.number = static_cast<int>(value);
    }
    return 0;
}

// Without --map the map named game is loaded, so map is filled on success either way. given tells
// callers which case it was: they pass the map on for --text only when it was asked for, but print
// codes through it regardless. The error line is already out when this returns false.
bool readMap(const Options& options, CharMap& map, bool& given) {
    given = options.get("--map") != nullptr;
    std::string why;
    if (!charMapByName(given ? options.get("--map") : "game", map, why)) {
        failed("--map", why);
        return false;
    }
    return true;
}

// The codes of --gxt FILE --key KEY as the game prints them in style, or of
// --text through the map: 0, else the exit status after the error line.
int textCodes(int argc, char** argv, const Options& options, const CharMap* map, const std::string& style,
              std::vector<std::uint16_t>& codes, const char* fallbackText) {
    const char* gxt = options.get("--gxt");
    const char* key = options.get("--key");
    if ((gxt == nullptr) != (key == nullptr)) {
        return usage("--gxt and --key go together");
    }
    if (gxt != nullptr) {
        if (options.get("--text") != nullptr) {
            return usage("either --text or --gxt with --key");
        }
        GxtText text;
        std::string why;
        if (!readGxtFile(gxt, text, why)) {
            return failed(gxt, why);
        }
        const GxtEntry* entry = findGxtEntry(text, key);
        if (entry == nullptr) {
            return failed(gxt, missingKeyWhy(text, key) + " (Glyphlens gxt " + gxt + " lists its keys)");
        }
        TextUses uses;
        PrintSettings settings{};
        if (const int status = readPrinting(options, gxt, uses, settings)) return status;
        codes = entryAsPrinted(text, *entry, uses, style, settings).codes;
        return 0;
    }
    std::string text = utf8Option(argc, argv, options, "--text");
    if (options.get("--text") == nullptr) {
        if (fallbackText == nullptr) {
            return usage("--text TEXT or --gxt FILE --key KEY is needed");
        }
        text = fallbackText;
    }
    int skipped = 0;
    codes = codesOfText(text, map, skipped);
    if (skipped > 0) {
        std::printf("warning: %s no code in the game and %s left out\n",
                    counted(skipped, "character has", "characters have").c_str(), skipped == 1 ? "was" : "were");
    }
    return 0;
}

// Reports the failure itself, so callers only return 1.
bool readStyle(const char* name, TextStyle& style) {
    std::string why;
    if (textStyleByName(name, style, why)) return true;
    failed("--style", why);
    return false;
}

// Prints lines counted from 1, turning each glyph's code back into text. Colour tokens do not
// appear, since the layout no longer holds them.
std::string readableLayout(const TextLayout& layout, const CharMap& map) {
    std::string out;
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const LaidLine& line = layout.lines[n];
        std::vector<std::uint16_t> codes;
        for (const LaidGlyph& glyph : line.glyphs) codes.push_back(glyph.code);
        out += "line " + std::to_string(n + 1) + " at " + numberText(line.x) + ", " + numberText(line.y) + ", length " +
               numberText(line.length) + ": " + utf8OfCodes(codes, map) + "\n";
    }
    if (layout.hasBox) {
        out += "box " + numberText(layout.box[0]) + ", " + numberText(layout.box[1]) + " to " + numberText(layout.box[2]) +
               ", " + numberText(layout.box[3]) + "\n";
    }
    out += layout.hangs ? "hangs: the game would hang counting its lines\n" : "hangs: no\n";
    return out;
}

}  // namespace

int runLayoutCommand(int argc, char** argv) {
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 2, {"--style", "--text", "--gxt", "--key", "--table", "--map", "--uses", "--number"}, options,
                      why, {"--json"})) {
        return usage(why);
    }
    if (options.get("--style") == nullptr) return usage("layout needs --style STYLE");
    if (options.get("--table") == nullptr) return usage("layout needs --table TABLE.TXT: the widths to lay out with");
    TextStyle style{};
    if (!readStyle(options.get("--style"), style)) return 1;
    PropTable table{};
    if (!readTable(options.get("--table"), table)) return 1;
    CharMap map{};
    bool mapGiven = false;
    if (!readMap(options, map, mapGiven)) return 1;
    std::vector<std::uint16_t> codes;
    if (const int status = textCodes(argc, argv, options, mapGiven ? &map : nullptr, style.name, codes, nullptr)) {
        return status;
    }
    const TextLayout layout = layoutText(codes, style, table);
    const std::string out = options.get("--json") != nullptr ? layoutJson(layout) + "\n" : readableLayout(layout, map);
    std::fputs(out.c_str(), stdout);
    return 0;
}

namespace {

// " CODE (COUNT times)" for each glyph code the texts use that the map reads
// as no character: a sign of the wrong map, the first 16 of them.
std::string unnamedCodesText(const GxtText& text, const CharMap& map) {
    const std::vector<long> counts = gxtCodeCounts(text);
    std::string out;
    int listed = 0;
    for (int code = 33; code < 32 + kPropCount; ++code) {
        if (counts[code] == 0 || characterOfCode(map, code) != 0) continue;
        if (++listed > 16) {
            out += " ...";
            break;
        }
        out += " " + std::to_string(code) + " (" + std::to_string(counts[code]) + (counts[code] == 1 ? " time)" : " times)");
    }
    return out;
}

}  // namespace

int runGxtCommand(int argc, char** argv) {
    if (argc < 3) return usage("gxt needs a text file");
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 3, {"--map", "--uses", "--number", "--out"}, options, why,
                      {"--counts", "--printed", "--replace"})) {
        return usage(why);
    }
    const bool printed = options.get("--printed") != nullptr;
    const char* outPath = options.get("--out");
    if (printed && options.get("--counts") != nullptr) return usage("--counts counts the stored texts: not with --printed");
    if (outPath != nullptr && options.get("--counts") != nullptr) return usage("--counts and --out do not go together");
    if (outPath != nullptr && printed) {
        return usage("--out writes the texts as stored, for gxt-build: not with --printed, which shows them as drawn");
    }
    if (outPath == nullptr && options.get("--replace") != nullptr) return usage("--replace goes with --out");
    TextUses uses;
    PrintSettings settings{};
    if (const int status = readPrinting(options, argv[2], uses, settings)) return status;
    CharMap map{};
    bool mapGiven = false;
    if (!readMap(options, map, mapGiven)) return 1;
    if (outPath != nullptr && outputIsAnInput(outPath, {{argv[2], "text file"}, {options.get("--map"), "map"}})) return 1;
    GxtText text;
    if (!readGxtFile(argv[2], text, why)) return failed(argv[2], why);
    std::string out;
    if (options.get("--counts") != nullptr) {
        const std::vector<long> counts = gxtCodeCounts(text);
        for (std::size_t code = 0; code < counts.size(); ++code) {
            if (counts[code] != 0) out += std::to_string(code) + " " + std::to_string(counts[code]) + "\n";
        }
    } else {
        std::vector<GxtEntry> listed = entriesInTextOrder(text);
        // As printed: as in the style of its first use the game draws; stored when none.
        if (printed) {
            for (GxtEntry& entry : listed) {
                entry.codes = entryAsPrinted(text, entry, uses, styleOfFirstUse(uses, entry.key), settings).codes;
            }
        }
        out = gxtTextLines(listed, map);
    }
    const std::string keys = keyFindingsText(keyFindingsOf(text));
    if (outPath != nullptr) {
        if (!writeCommandOutput(outPath, out, options.get("--replace") != nullptr)) return 1;
        std::printf("wrote %s: %lu texts\n", outPath, static_cast<unsigned long>(text.entries.size()));
    } else {
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    if (outPath != nullptr || options.get("--counts") == nullptr) {
        const std::string unnamed = unnamedCodesText(text, map);
        if (!unnamed.empty()) {
            std::fprintf(stderr, "warning: the texts use codes the map gives no character (written \\x{HEX}):%s\n", unnamed.c_str());
        }
    }
    if (!keys.empty()) {
        std::fprintf(stderr, "warning: the game may not find these keys (it looks them up by halves, in ASCII):\n%s",
                     keys.c_str());
    }
    if (!text.unseenKeys.empty()) {
        std::fprintf(stderr, "warning: %lu entries lie past the 256 KiB the game reads, and are left out\n",
                     static_cast<unsigned long>(text.unseenKeys.size()));
    }
    return 0;
}

namespace {

// What a check reads besides the text: the --style styles (none: where the
// game prints each text), the --table widths and the --fonts textures (with
// no style, every font the dictionary has); 0, else the exit status after
// the error line.
struct CheckInputs {
    std::vector<TextStyle> styles;
    PropTable table{};
    DictionaryFile dictionary;
    TextureDictionary textures;
    bool fonts = false;
};

int readCheckInputs(const Options& options, CheckInputs& inputs) {
    for (const auto& pair : options.pairs) {
        if (pair.first != "--style") continue;
        inputs.styles.emplace_back();
        if (!readStyle(pair.second.c_str(), inputs.styles.back())) return 1;
    }
    if (!readTable(options.get("--table"), inputs.table)) return 1;
    const char* fonts = options.get("--fonts");
    inputs.fonts = fonts != nullptr;
    if (fonts != nullptr) {
        std::string why;
        if (!openTextureDictionary(fonts, inputs.dictionary, inputs.textures, why)) return failed(fonts, why);
        std::vector<int> ids;
        for (const TextStyle& style : inputs.styles) ids.push_back(style.font);
        // By uses: every font the dictionary has; one it lacks leaves its cells unlooked at.
        if (inputs.styles.empty()) {
            for (int id = 0; id < kFontCount; ++id) {
                if (findTexture(inputs.textures, kFontFaces[id].textureName) != nullptr) ids.push_back(id);
            }
        }
        if (!decodeFontTextures(inputs.dictionary, inputs.textures, ids, why)) return failed(fonts, why);
    }
    return 0;
}

// The check of text: in the given styles, else where the game prints each.
GxtCheck checkWith(const GxtText& text, const CheckInputs& inputs, const TextUses& uses, const PrintSettings& settings) {
    const TextureDictionary* cells = inputs.fonts ? &inputs.textures : nullptr;
    return inputs.styles.empty() ? checkGxtUses(text, uses, inputs.table, cells, settings)
                                 : checkGxt(text, inputs.styles, inputs.table, cells, settings);
}

}  // namespace

int runCheckCommand(int argc, char** argv) {
    if (argc < 3) return usage("check needs a text file");
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 3, {"--table", "--fonts", "--map", "--style", "--uses", "--number"}, options, why,
                      {"--strict", "--all"})) {
        return usage(why);
    }
    if (options.get("--table") == nullptr) return usage("check needs --table TABLE.TXT");
    TextUses uses;
    PrintSettings settings{};
    if (const int status = readPrinting(options, argv[2], uses, settings)) return status;
    CheckInputs inputs;
    if (const int status = readCheckInputs(options, inputs)) return status;
    CharMap map{};
    bool mapGiven = false;
    if (!readMap(options, map, mapGiven)) return 1;
    GxtText text;
    if (!readGxtFile(argv[2], text, why)) return failed(argv[2], why);
    const GxtCheck check = checkWith(text, inputs, uses, settings);
    const std::string out = keyFindingsText(keyFindingsOf(text)) + gxtCheckText(check, options.get("--all") != nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!text.unseenKeys.empty()) {
        std::printf("warning: %lu entries lie past the 256 KiB the game reads and were not checked\n",
                    static_cast<unsigned long>(text.unseenKeys.size()));
    }
    if (!inputs.fonts) std::printf("note: without --fonts, glyph cells were not looked at\n");
    return options.get("--strict") != nullptr && check.hangs ? 1 : 0;
}

int runGxtBuildCommand(int argc, char** argv) {
    if (argc < 3) return usage("gxt-build needs a file of texts, KEY<TAB>text a line");
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 3, {"--map", "--out", "--table", "--fonts", "--style", "--uses"}, options, why,
                      {"--replace", "--check", "--force"})) {
        return usage(why);
    }
    const char* outPath = options.get("--out");
    if (outPath == nullptr) return usage("gxt-build needs --out FILE.gxt");
    const bool checked = options.get("--check") != nullptr;
    if (checked != (options.get("--table") != nullptr)) return usage("--check and --table TABLE.TXT go together");
    if (!checked && (options.get("--fonts") != nullptr || options.get("--style") != nullptr ||
                     options.get("--uses") != nullptr)) {
        return usage("--fonts, --style and --uses go with --check");
    }
    if (outputIsAnInput(outPath, {{argv[2], "file of texts"}, {options.get("--map"), "map"},
                                  {options.get("--table"), "table text"}, {options.get("--fonts"), "dictionary"}})) {
        return 1;
    }
    CharMap map{};
    bool mapGiven = false;
    if (!readMap(options, map, mapGiven)) return 1;
    std::vector<unsigned char> lines;
    if (!readWholeInput(argv[2], kLargestGxtFile, "is larger than any file of texts (64 MiB)", lines, why)) {
        return failed(argv[2], why);
    }
    std::vector<GxtEntry> entries;
    if (!parseGxtTextLines(std::string(lines.begin(), lines.end()), map, entries, why)) return failed(argv[2], why);
    if (!fitsTheGame(entries, why)) return failed(outPath, why + "; nothing is written");
    const std::vector<unsigned char> bytes = gxtBytesOf(entries);
    if (checked) {
        TextUses uses;
        PrintSettings settings{};
        if (const int status = readPrinting(options, outPath, uses, settings)) return status;
        CheckInputs inputs;
        if (const int status = readCheckInputs(options, inputs)) return status;
        GxtText text;
        if (!readGxt(ByteSpan{bytes.data(), bytes.size()}, text, why)) return failed(outPath, why);
        const GxtCheck check = checkWith(text, inputs, uses, settings);
        const std::string out = gxtCheckText(check);
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (check.hangs && options.get("--force") == nullptr) {
            return failed(outPath, "not written: a text would hang the game (--force writes it all the same)");
        }
    }
    if (!writeCommandOutput(outPath, std::string(bytes.begin(), bytes.end()), options.get("--replace") != nullptr)) {
        return 1;
    }
    std::printf("wrote %s: %lu texts, %lu bytes\n", outPath, static_cast<unsigned long>(entries.size()),
                static_cast<unsigned long>(bytes.size()));
    return 0;
}

// Any one of these options is enough to choose the screen preview; --text alone is not.
bool asksForStyledPreview(const Options& options) {
    for (const char* name : {"--style", "--screen", "--gxt", "--key", "--ground"}) {
        if (options.get(name) != nullptr) return true;
    }
    return false;
}

int runStyledPreviewCommand(int argc, char** argv, const Options& options) {
    if (options.get("--compare") != nullptr || options.get("--font") != nullptr) {
        return usage("--compare and --font do not go with a preview on the game's screen: the style names the font");
    }
    if (options.get("--style") == nullptr) {
        return usage("--screen, --gxt, --key and --ground draw on the game's screen: give --style STYLE too "
                     "(Glyphlens preview --help lists the styles)");
    }
    StyledPreviewRequest request{};
    if (!readStyle(options.get("--style"), request.style)) return 1;
    request.width = 640;
    request.height = 480;
    if (options.get("--screen") != nullptr &&
        (!parseScreenSize(options.get("--screen"), request.width, request.height) ||
         static_cast<long long>(request.width) * request.height > kLargestScreenArea)) {
        return usage("--screen takes WxH, each from 1 to " + std::to_string(kLargestScreenSide) + " and " +
                     std::to_string(kLargestScreenArea) + " pixels in all (7680x4320)");
    }
    request.ground = kStreetGround;
    const char* ground = options.get("--ground");
    const bool picture = ground != nullptr && !parseGroundColour(ground, request.ground);
    const std::string out = options.get("--out") != nullptr ? options.get("--out") : "preview.png";
    if (outputIsAnInput(out, {{argv[2], "dictionary"}, {argv[3], "table text"}, {options.get("--gxt"), "--gxt text"},
                              {picture ? ground : nullptr, "--ground picture"}})) {
        return 1;
    }
    std::string why;
    Canvas groundPicture{};
    if (picture) {
        if (!readPngFile(ground, groundPicture, why)) {
            return failed(ground, why + " (--ground takes #RRGGBB, R,G,B or a PNG picture)");
        }
        request.picture = &groundPicture;
    }
    PropTable table{};
    if (!readTable(argv[3], table)) return 1;
    CharMap map{};
    bool mapGiven = false;
    if (!readMap(options, map, mapGiven)) return 1;
    if (const int status =
            textCodes(argc, argv, options, mapGiven ? &map : nullptr, request.style.name, request.codes, kDefaultPreviewText)) {
        return status;
    }
    DictionaryFile dictionary;
    TextureDictionary textures;
    if (!openTextureDictionary(argv[2], dictionary, textures, why)) return failed(argv[2], why);
    if (!decodeFontTextures(dictionary, textures, {request.style.font}, why)) return failed(argv[2], why);
    request.textures = &textures;
    request.table = &table;
    request.gameText = options.get("--gxt") != nullptr || options.get("--text") != nullptr;
    Canvas canvas{};
    bool hangs = false;
    if (!renderStyledPreview(request, canvas, why, &hangs)) return failed(argv[2], why);
    if (!writePngFile(out.c_str(), canvas.width, canvas.height, canvas.rgba.data(), why)) {
        return failed(out, "cannot be written: " + why);
    }
    std::printf("wrote %s\n", out.c_str());
    if (hangs) std::printf("hangs: the game would hang counting this text's lines; drawn up to where it stops\n");
    return 0;
}
