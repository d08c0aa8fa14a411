#include "commands.h"

#include "counted_words.h"

#include "command_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "char_map.h"
#include "font_faces.h"
#include "game_text.h"
#include "path_name.h"
#include "png_file.h"
#include "preview.h"
#include "program_usage.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "text_argument.h"
#include "text_commands.h"
#include "same_file_check.h"
#include "txd_reader.h"
#include "whole_file.h"
#include "width_suggest.h"

namespace {

// Changes ASCII letters only and does not depend on the locale. That is enough for the names
// compared here, since pngNameOf lets no other letters through.
std::string lowerCase(std::string text) {
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// The stem of a texture's file name: the name the dictionary gives it may hold
// anything, so only letters, digits, '-', '_' and '.' are kept.
std::string pngNameOf(const Texture& texture, std::size_t position) {
    std::string name;
    for (const char* p = texture.name; *p != '\0'; ++p) {
        const char c = *p;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        // Folder separators become '_' too, so a texture named "a/b" gives a_b and its file stays
        // directly in the chosen folder.
        name += plain ? c : '_';
    }
    // A name that is empty or made only of dots says nothing as a file name, so the position
    // stands in: ".." at position 3 becomes texture3.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "texture" + std::to_string(position);
    return name;
}

// A file name of its own for every texture, also where names differ only in
// case (one file on Windows): a later texture of a taken name gets its
// position in the dictionary added ("font2" at 3: font2-3.png), and a number
// after that when even that is taken.
std::vector<std::string> pngNamesOf(const TextureDictionary& textures) {
    std::vector<std::string> names;
    std::set<std::string> taken;  // in lower case
    const auto isTaken = [&taken](const std::string& name) { return taken.count(lowerCase(name)) != 0; };
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const std::string stem = pngNameOf(textures[i], i);
        std::string name = stem + ".png";
        if (isTaken(name)) name = stem + "-" + std::to_string(i) + ".png";
        // Reached with a taken name only when an earlier texture already owns the name with the
        // position in it. If "font2" at 3 finds font2-3.png taken, it tries font2-3-2.png, then
        // font2-3-3.png, until one is free.
        for (unsigned number = 2; isTaken(name); ++number) {
            name = stem + "-" + std::to_string(i) + "-" + std::to_string(number) + ".png";
        }
        taken.insert(lowerCase(name));
        names.push_back(name);
    }
    return names;
}

}  // namespace

int runTexturesCommand(int argc, char** argv) {
    if (argc < 3 || argc > 4) return usage("textures needs a dictionary and at most a folder");
    const char* path = argv[2];
    const std::string folder = argc == 4 ? argv[3] : ".";
    DictionaryFile dictionary;
    TextureDictionary textures;
    std::string why;
    if (!openTextureDictionary(path, dictionary, textures, why)) return failed(path, why);
    std::vector<std::string> outputs;
    // All names are settled before the first file is written, so a clash with the dictionary is
    // found while nothing has been changed yet, not even the folder.
    for (const std::string& name : pngNamesOf(textures)) outputs.push_back(folder + "/" + name);
    for (const std::string& out : outputs) {
        if (outputIsAnInput(out, {{path, "dictionary"}})) return 1;
    }
    if (!createFolders(folder.c_str(), why)) return failed(folder, "cannot be created: " + why);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        Texture& texture = textures[i];
        const std::string& out = outputs[i];
        if (!decodeTextureOf(dictionary.bytes, texture, why)) return failed(path, why);
        if (!writePngFile(out.c_str(), texture.width, texture.height, texture.rgba.data(), why)) {
            return failed(out, "cannot be written: " + why);
        }
        // Swapping with an empty temporary gives the memory back, where clear() would keep the
        // capacity. It has to follow writePngFile, which reads these pixels; the line printed next
        // needs only the name, size and format.
        std::vector<unsigned char>().swap(texture.rgba);  // one texture's pixels at a time
        std::printf("%-32s %5u x %-5u %-12s %s\n", texture.name, texture.width, texture.height,
                    pixelFormatName(texture).c_str(), out.c_str());
    }
    return 0;
}

int runPreviewCommand(int argc, char** argv) {
    if (argc < 4) return usage("preview needs a dictionary and a table text");
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 4, {"--font", "--text", "--map", "--compare", "--out", "--style", "--screen", "--gxt", "--key", "--ground",
                                            "--uses", "--number"},
                      options, why)) {
        return usage(why);
    }
    if (asksForStyledPreview(options)) return runStyledPreviewCommand(argc, argv, options);
    PreviewRequest request{};
    const char* font = options.get("--font") != nullptr ? options.get("--font") : "all";
    for (int id = 0; id < 3; ++id) {
        if (fontOptionNames(font, id)) request.fonts.push_back(id);
    }
    if (request.fonts.empty()) return usage("--font takes bank, pager, heading or all");
    request.text = kDefaultPreviewText;
    for (int i = 4; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--text") == 0) request.text = utf8Argument(argc, argv, i + 1);
    }
    const std::string out = options.get("--out") != nullptr ? options.get("--out") : "preview.png";
    if (outputIsAnInput(out, {{argv[2], "dictionary"}, {argv[3], "table text"}, {options.get("--compare"), "--compare text"}})) {
        return 1;
    }

    DictionaryFile dictionary;
    TextureDictionary textures;
    if (!openTextureDictionary(argv[2], dictionary, textures, why)) return failed(argv[2], why);
    PropTable table{};
    PropTable other{};
    if (!readTable(argv[3], table)) return 1;
    if (options.get("--compare") != nullptr && !readTable(options.get("--compare"), other)) return 1;
    CharMap map{};
    if (options.get("--map") != nullptr) {
        if (!charMapByName(options.get("--map"), map, why)) return failed("--map", why);
        request.map = &map;
    }
    if (!decodeFontTextures(dictionary, textures, request.fonts, why)) return failed(argv[2], why);
    request.textures = &textures;
    request.table = &table;
    request.compare = options.get("--compare") != nullptr ? &other : nullptr;

    Canvas canvas{};
    int skipped = 0;
    if (!renderPreview(request, canvas, skipped, why)) return failed(argv[2], why);
    if (!writePngFile(out.c_str(), canvas.width, canvas.height, canvas.rgba.data(), why)) {
        return failed(out, "cannot be written: " + why);
    }
    if (skipped > 0) {
        std::printf("warning: %s no glyph in the game and %s skipped\n",
                    counted(skipped, "character has", "characters have").c_str(), skipped == 1 ? "was" : "were");
    }
    if (canvas.cutFrom > 0) std::printf("warning: %s\n", previewCutMessage(canvas).c_str());
    std::printf("wrote %s\n", out.c_str());
    return 0;
}

int runSuggestCommand(int argc, char** argv) {
    if (argc < 4) return usage("suggest needs a dictionary and a base table text");
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, 4, {"--gap", "--out"}, options, why)) return usage(why);
    long gap = 0;
    if (options.get("--gap") != nullptr) {
        char* end = nullptr;
        gap = std::strtol(options.get("--gap"), &end, 10);
        // The empty value needs its own test, because strtol then stops at the terminating NUL
        // just as it does after a good number. Text such as "12x" leaves end on the x. A number
        // too large for long comes back as the largest or smallest long, which the range test
        // refuses.
        if (*options.get("--gap") == '\0' || *end != '\0' || gap < -32767 || gap > 32767) {
            return usage("--gap takes a whole number from -32767 to 32767");
        }
    }
    const std::string out = options.get("--out") != nullptr ? options.get("--out") : "suggested.txt";
    if (outputIsAnInput(out, {{argv[2], "dictionary"}, {argv[3], "base text"}})) return 1;

    DictionaryFile dictionary;
    TextureDictionary textures;
    if (!openTextureDictionary(argv[2], dictionary, textures, why)) return failed(argv[2], why);
    PropTable table{};
    if (!readTable(argv[3], table)) return 1;
    // The table covers all three fonts, so each one's texture must be present here, unlike in
    // preview.
    if (!decodeFontTextures(dictionary, textures, {0, 1, 2}, why)) return failed(argv[2], why);
    int changed[3] = {0, 0, 0};
    for (int id = 0; id < 3; ++id) {
        // The pointer can be dereferenced without a test because decodeFontTextures has just
        // returned true, which it does only when every listed font has its texture.
        const Texture& texture = *findTexture(textures, kFontFaces[id].textureName);
        changed[id] = suggestWidths(kFontFaces[id], texture, static_cast<int>(gap), table.font[id]);
    }
    // Only the file's own name goes into the call as the header, without the folders given in
    // --out.
    const std::string header = baseNameOf(out);
    if (!writePropText(out.c_str(), header.c_str(), tableSourceOf(table), why)) {
        return failed(out, "cannot be written: " + why);
    }
    for (int id = 0; id < 3; ++id) std::printf("%s: %d widths changed\n", kFontFaces[id].title, changed[id]);
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
