#include "command_support.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "font_faces.h"
#include "program_usage.h"
#include "prop_text_reader.h"
#include "same_file_check.h"
#include "text_argument.h"
#include "txd_reader.h"

int failed(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "[Error] %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

int usage(const std::string& what) { return usageFailure(kLensUsage, what); }

const char* Options::get(const char* name) const {
    for (const auto& pair : pairs) {
        if (pair.first == name) return pair.second.c_str();
    }
    return nullptr;
}

bool parseOptions(int argc, char** argv, int first, const std::vector<std::string>& allowed, Options& options,
                  std::string& why, const std::vector<std::string>& flags) {
    for (int i = first; i < argc; i += 2) {
        const std::string name = argv[i];
        bool flag = false;
        for (const std::string& option : flags) flag = flag || option == name;
        if (flag) {
            options.pairs.emplace_back(name, "");
            options.valueAt.push_back(0);
            --i;  // a flag takes no value
            continue;
        }
        bool known = false;
        for (const std::string& option : allowed) known = known || option == name;
        if (!known) {
            why = "unknown option " + name;
            return false;
        }
        if (i + 1 >= argc) {
            why = name + " needs a value";
            return false;
        }
        options.pairs.emplace_back(name, argv[i + 1]);
        options.valueAt.push_back(i + 1);
    }
    return true;
}

std::string utf8Option(int argc, char** argv, const Options& options, const char* name) {
    for (std::size_t i = 0; i < options.pairs.size(); ++i) {
        if (options.pairs[i].first == name) return options.valueAt[i] > 0 ? utf8Argument(argc, argv, options.valueAt[i]) : "";
    }
    return "";
}

// A table text into table; false after the error line.
bool readTable(const char* path, PropTable& table) {
    std::string why;
    if (readPropTextInto(path, table, why)) return true;
    failed(path, why);
    return false;
}

// True, after one line naming both, when output is one of the inputs: the
// command then reads and writes nothing.
bool outputIsAnInput(const std::string& output, std::initializer_list<Input> inputs) {
    for (const Input& input : inputs) {
        if (input.path == nullptr || inputThatIsOutput(output.c_str(), {input.path}) == nullptr) continue;
        std::fprintf(stderr, "[Error] the output %s is the %s %s itself: nothing is written\n", output.c_str(),
                     input.role, input.path);
        return true;
    }
    return false;
}

bool decodeFontTextures(const DictionaryFile& dictionary, TextureDictionary& textures, const std::vector<int>& fonts,
                        std::string& why) {
    for (int id : fonts) {
        Texture* texture = findTexture(textures, kFontFaces[id].textureName);
        if (texture != nullptr && texture->rgba.empty() && !decodeTextureOf(dictionary.bytes, *texture, why)) return false;
    }
    for (int id : fonts) {
        if (findTexture(textures, kFontFaces[id].textureName) == nullptr) {
            why = missingTextureMessage(kFontFaces[id]);
            return false;
        }
    }
    return true;
}

const char kLensUsage[] =
    "usage: Glyphlens textures FONTS.TXD [FOLDER]\n"
    "       Glyphlens preview FONTS.TXD TABLE.TXT [--font bank|pager|heading|all] [--text TEXT]\n"
    "                 [--map MAP] [--compare OTHER.TXT] [--out FILE.png]\n"
    "                 [--style STYLE] [--screen WxH] [--gxt FILE.gxt --key KEY] [--ground COLOUR|PICTURE.png]\n"
    "                 [--uses USES.TXT] [--number N]\n"
    "       Glyphlens suggest FONTS.TXD BASE.TXT [--gap N] [--out FILE.txt]\n"
    "       Glyphlens layout --style STYLE --table TABLE.TXT (--text TEXT | --gxt FILE.gxt --key KEY)\n"
    "                 [--map MAP] [--json] [--uses USES.TXT] [--number N]\n"
    "       Glyphlens gxt FILE.gxt [--map MAP] [--counts | --printed [--uses USES.TXT] [--number N]\n"
    "                 | --out TEXTS.txt [--replace]]\n"
    "       Glyphlens gxt-build TEXTS.txt --out FILE.gxt [--map MAP] [--replace]\n"
    "                 [--check --table TABLE.TXT [--fonts FONTS.TXD] [--style STYLE]... [--uses USES.TXT] [--force]]\n"
    "       Glyphlens check FILE.gxt --table TABLE.TXT [--fonts FONTS.TXD] [--map MAP] [--style STYLE]...\n"
    "                 [--uses USES.TXT] [--number N] [--all] [--strict]\n"
    "       Glyphlens COMMAND --help: the command's options and their defaults\n"
    "STYLE: help, subtitle, mission-passed, mission-title, wasted, big4, big5, big6, garage, pager, zone,\n"
    "       vehicle, clock, money, menu-item, menu-header, radio, plain, or a style file.\n"
    "A .gxt text is taken as the game prints it (key names, numbers); check without --style checks\n"
    "each text where the game prints it (its uses: built in for GTA III, and those of --uses).\n"
    "Writes the game's font textures as PNG files, draws text with a table's widths as\n"
    "the game draws it, and suggests widths from the glyphs' pixels; lays out the game's\n"
    "texts (GTA III's .gxt files) in its styles, draws them on its screen, and checks them;\n"
    "writes a text file's texts as lines of UTF-8 (KEY<TAB>text) and builds one from them.\n"
    "Defaults: preview --out preview.png, suggest --out suggested.txt, --screen 640x480,\n"
    "--map the game's own codes.\n"
    "Exit status: 0 done; 1 failed (after one [Error] line); 2 a command line it cannot take.\n";
