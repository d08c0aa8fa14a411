// Glyphlens's commands on the game's texts: layout, gxt, check, and the
// preview drawn on the game's screen in a style.
#include "text_commands.h"

#include "counted_words.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "char_map.h"
#include "command_support.h"
#include "font_faces.h"
#include "game_text.h"
#include "gxt_check.h"
#include "gxt_reader.h"
#include "png_file.h"
#include "png_read.h"
#include "styled_preview.h"
#include "text_layout.h"
#include "text_style.h"

namespace {

bool readMap(const Options& options, CharMap& map, bool& given) {
    given = options.get("--map") != nullptr;
    std::string why;
    if (!charMapByName(given ? options.get("--map") : "game", map, why)) {
        failed("--map", why);
        return false;
    }
    return true;
}

// The codes of --gxt FILE --key KEY, or of --text through the map: 0, else
// the exit status after the error line.
int textCodes(int argc, char** argv, const Options& options, const CharMap* map, std::vector<std::uint16_t>& codes,
              const char* fallbackText) {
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
        codes = entry->codes;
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

bool readStyle(const char* name, TextStyle& style) {
    std::string why;
    if (textStyleByName(name, style, why)) return true;
    failed("--style", why);
    return false;
}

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
    if (!parseOptions(argc, argv, 2, {"--style", "--text", "--gxt", "--key", "--table", "--map"}, options, why, {"--json"})) {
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
    if (const int status = textCodes(argc, argv, options, mapGiven ? &map : nullptr, codes, nullptr)) return status;
    const TextLayout layout = layoutText(codes, style, table);
    const std::string out = options.get("--json") != nullptr ? layoutJson(layout) + "\n" : readableLayout(layout, map);
    std::fputs(out.c_str(), stdout);
    return 0;
}

int runGxtCommand(int argc, char** argv) {
    if (argc < 3) return usage("gxt needs a text file");
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 3, {"--map"}, options, why, {"--counts"})) return usage(why);
    CharMap map{};
    bool mapGiven = false;
    if (!readMap(options, map, mapGiven)) return 1;
    GxtText text;
    if (!readGxtFile(argv[2], text, why)) return failed(argv[2], why);
    std::string out;
    if (options.get("--counts") != nullptr) {
        const std::vector<long> counts = gxtCodeCounts(text);
        for (std::size_t code = 0; code < counts.size(); ++code) {
            if (counts[code] != 0) out += std::to_string(code) + " " + std::to_string(counts[code]) + "\n";
        }
    } else {
        for (const GxtEntry& entry : text.entries) {
            std::vector<std::uint16_t> key(entry.key.begin(), entry.key.end());
            out += utf8OfCodes(key, map) + "\t" + utf8OfCodes(entry.codes, map) + "\n";
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!text.unseenKeys.empty()) {
        std::fprintf(stderr, "warning: %lu entries lie past the 256 KiB the game reads, and are left out\n",
                     static_cast<unsigned long>(text.unseenKeys.size()));
    }
    return 0;
}

int runCheckCommand(int argc, char** argv) {
    if (argc < 3) return usage("check needs a text file");
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 3, {"--table", "--fonts", "--map", "--style"}, options, why, {"--strict"})) {
        return usage(why);
    }
    if (options.get("--table") == nullptr) return usage("check needs --table TABLE.TXT");
    std::vector<TextStyle> styles;
    for (const auto& pair : options.pairs) {
        if (pair.first != "--style") continue;
        styles.emplace_back();
        if (!readStyle(pair.second.c_str(), styles.back())) return 1;
    }
    if (styles.empty()) styles = {*builtInStyle("help"), *builtInStyle("subtitle")};
    PropTable table{};
    if (!readTable(options.get("--table"), table)) return 1;
    CharMap map{};
    bool mapGiven = false;
    if (!readMap(options, map, mapGiven)) return 1;
    GxtText text;
    if (!readGxtFile(argv[2], text, why)) return failed(argv[2], why);
    DictionaryFile dictionary;
    TextureDictionary textures;
    const char* fonts = options.get("--fonts");
    if (fonts != nullptr) {
        if (!openTextureDictionary(fonts, dictionary, textures, why)) return failed(fonts, why);
        std::vector<int> ids;
        for (const TextStyle& style : styles) ids.push_back(style.font);
        if (!decodeFontTextures(dictionary, textures, ids, why)) return failed(fonts, why);
    }
    const GxtCheck check = checkGxt(text, styles, table, fonts != nullptr ? &textures : nullptr);
    const std::string out = gxtCheckText(check);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!text.unseenKeys.empty()) {
        std::printf("warning: %lu entries lie past the 256 KiB the game reads and were not checked\n",
                    static_cast<unsigned long>(text.unseenKeys.size()));
    }
    if (fonts == nullptr) std::printf("note: without --fonts, glyph cells were not looked at\n");
    return options.get("--strict") != nullptr && check.hangs ? 1 : 0;
}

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
    if (const int status = textCodes(argc, argv, options, mapGiven ? &map : nullptr, request.codes, kDefaultPreviewText)) {
        return status;
    }
    DictionaryFile dictionary;
    TextureDictionary textures;
    if (!openTextureDictionary(argv[2], dictionary, textures, why)) return failed(argv[2], why);
    if (!decodeFontTextures(dictionary, textures, {request.style.font}, why)) return failed(argv[2], why);
    request.textures = &textures;
    request.table = &table;
    Canvas canvas{};
    if (!renderStyledPreview(request, canvas, why)) return failed(argv[2], why);
    if (!writePngFile(out.c_str(), canvas.width, canvas.height, canvas.rgba.data(), why)) {
        return failed(out, "cannot be written: " + why);
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
