#include "command_help.h"

#include <cstring>

#include "char_map.h"
#include "text_style.h"

namespace {

struct CommandHelp {
    const char* command;
    const char* text;
};

constexpr const char* kExitStatuses =
    "Exit status: 0 done; 1 failed (after one [Error] line on standard error); 2 a command\n"
    "line it cannot take (after an [Error] line and the usage).\n";

// {maps} and {styles} stand for the built-in lists, filled in when printed.
constexpr CommandHelp kCommandHelp[] = {
    {"textures",
     "usage: Glyphlens textures FONTS.TXD [FOLDER]\n"
     "Writes each texture of the dictionary as a PNG file named after it into FOLDER\n"
     "(default: the current folder; made when missing), and lists them.\n"},
    {"preview",
     "usage: Glyphlens preview FONTS.TXD TABLE.TXT [options]\n"
     "Draws text with the table's widths as the game places its glyphs.\n"
     "  --font FONT       bank, pager, heading or all (default: all, one under the other)\n"
     "  --text TEXT       the text, UTF-8 (default: the letters, digits and punctuation)\n"
     "  --map MAP         which character each glyph shows: {maps} or a map file\n"
     "                    (default: the game's own codes)\n"
     "  --compare OTHER.TXT  draws OTHER's widths under each line\n"
     "  --out FILE.png    the picture (default: preview.png)\n"
     "On the game's screen instead, in one of its styles:\n"
     "  --style STYLE     a style file, or a built-in style:\n{styles}\n"
     "  --screen WxH      the screen's size, each side 1 to 8192, 7680x4320 pixels in all\n"
     "                    (default: 640x480)\n"
     "  --gxt FILE.gxt --key KEY  a text of the game's text file instead of --text\n"
     "  --ground GROUND   behind the text: #RRGGBB, R,G,B or a PNG picture\n"
     "                    (default: a dark grey-blue street)\n"
     "  --uses USES.TXT   more uses of the game's texts, for how a --gxt text is printed\n"
     "                    (default: GTA III's own)\n"
     "  --number N        the number put into each ~1~ (default: the widest its use allows)\n"
     "--screen, --gxt, --key and --ground need --style; --font and --compare do not go with it.\n"},
    {"suggest",
     "usage: Glyphlens suggest FONTS.TXD BASE.TXT [--gap N] [--out FILE.txt]\n"
     "Measures each glyph's ink in the textures and writes BASE's table with the widths\n"
     "that fit it.\n"
     "  --gap N           units added after each glyph's ink, -32767 to 32767 (default: 0)\n"
     "  --out FILE.txt    the table text written (default: suggested.txt)\n"},
    {"layout",
     "usage: Glyphlens layout --style STYLE --table TABLE.TXT (--text TEXT | --gxt FILE.gxt --key KEY)\n"
     "                        [--map MAP] [--json]\n"
     "Lays a text out as the game does: its lines, where each glyph goes, and whether it\n"
     "would hang the game.\n"
     "  --style STYLE     a style file, or a built-in style:\n{styles}\n"
     "  --table TABLE.TXT the widths\n"
     "  --text TEXT       the text, UTF-8; or --gxt FILE.gxt --key KEY for one of the game's\n"
     "  --map MAP         {maps} or a map file (default: the game's own codes)\n"
     "  --json            the layout as JSON instead of lines of text\n"
     "  --uses USES.TXT   more uses of the game's texts, for how a --gxt text is printed\n"
     "                    (default: GTA III's own)\n"
     "  --number N        the number put into each ~1~ (default: the widest its use allows)\n"},
    {"gxt",
     "usage: Glyphlens gxt FILE.gxt [--map MAP] [--counts | --printed | --out TEXTS.txt [--replace]]\n"
     "Prints each entry of the game's text file, KEY, a tab and its text in UTF-8, in the\n"
     "order the texts lie in the file (a code the map does not name as \\x{HEX}).\n"
     "  --map MAP         {maps} or a map file (default: the game's own codes)\n"
     "  --counts          how often each code is used instead: CODE COUNT lines\n"
     "  --printed         each text as the game prints it where it prints it first (key\n"
     "                    names, numbers); with --uses USES.TXT and --number N as layout's\n"
     "  --out TEXTS.txt   the lines into a file, for translating and gxt-build (default:\n"
     "                    standard output)\n"
     "  --replace         replace an existing TEXTS.txt, kept as TEXTS.txt.bak (default: refused)\n"},
    {"gxt-build",
     "usage: Glyphlens gxt-build TEXTS.txt --out FILE.gxt [--map MAP] [--replace]\n"
     "                          [--check --table TABLE.TXT [--fonts FONTS.TXD] [--style STYLE]...\n"
     "                          [--uses USES.TXT] [--force]]\n"
     "Writes the game's text file from lines of KEY, a tab and the text in UTF-8 (as gxt\n"
     "--out writes them): the texts in the order given, the keys sorted for the game.\n"
     "  --out FILE.gxt    the text file written (at most the 256 KiB the game reads)\n"
     "  --map MAP         {maps} or a map file (default: the game's own codes)\n"
     "  --replace         replace an existing FILE.gxt, kept as FILE.gxt.bak (default: refused)\n"
     "  --check           check the texts first, as check does, with --table TABLE.TXT the widths,\n"
     "                    --fonts, --style and --uses as check takes them; nothing is written\n"
     "                    when a text would hang the game\n"
     "  --force           write it all the same\n"},
    {"check",
     "usage: Glyphlens check FILE.gxt --table TABLE.TXT [--fonts FONTS.TXD] [--map MAP]\n"
     "                       [--style STYLE]... [--uses USES.TXT] [--number N] [--all] [--strict]\n"
     "Lays every text out as the game prints it, where the game prints it, with the table's\n"
     "widths, and says which would hang the game, have more lines than their style allows,\n"
     "glyphs off the screen or over the radar, or overflow the game's buffer, and which codes\n"
     "are used but have width 0 (or, with --fonts, an empty glyph cell).\n"
     "  --table TABLE.TXT the widths\n"
     "  --fonts FONTS.TXD also look at the glyph cells (default: not looked at)\n"
     "  --map MAP         {maps} or a map file (default: the game's own codes)\n"
     "  --style STYLE     check every text in this style instead, once for each (default: each\n"
     "                    text in the styles of its uses)\n"
     "  --uses USES.TXT   more uses: KEY USE... lines (default: GTA III's own)\n"
     "  --number N        the number put into each ~1~ (default: the widest its use allows)\n"
     "  --all             also list the texts the game never shows\n"
     "  --strict          exit status 1 when a text would hang the game\n"},
};

std::string builtInMapNames() {
    std::string names;
    for (int i = 0; i < kBuiltInCharMapCount; ++i) names += std::string(i > 0 ? ", " : "") + kBuiltInCharMaps[i].name;
    return names;
}

// The built-in styles' names, in lines under the options' descriptions.
std::string builtInStyleNames() {
    const std::string indent(20, ' ');
    std::string names = indent;
    std::size_t lineStart = 0;
    for (int i = 0; i < kBuiltInStyleCount; ++i) {
        const std::string name = std::string(kBuiltInStyles[i]->name) + (i + 1 < kBuiltInStyleCount ? "," : "");
        if (names.size() - lineStart + name.size() + 1 > 88) {
            names += "\n";
            lineStart = names.size();
            names += indent;
        } else if (i > 0) {
            names += " ";
        }
        names += name;
    }
    return names;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::string commandHelp(const char* command) {
    for (const CommandHelp& help : kCommandHelp) {
        if (std::strcmp(help.command, command) != 0) continue;
        std::string text = help.text;
        replaceAll(text, "{maps}", builtInMapNames());
        replaceAll(text, "{styles}", builtInStyleNames());
        return text + kExitStatuses;
    }
    return "";
}
