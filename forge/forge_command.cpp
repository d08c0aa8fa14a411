#include "forge_command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "char_map.h"
#include "file_access.h"
#include "forge_in_memory.h"
#include "folder_target_table.h"
#include "forge_options.h"
#include "freetype_font.h"
#include "path_name.h"
#include "program_usage.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "same_file_check.h"
#include "whole_file.h"
#include "whole_file_read.h"

namespace {

// In bytes; the message passed along with this limit states it as 512 MB, so the two must change
// together.
constexpr std::uint64_t kLargestDictionary = 512ull << 20;

// Returns 1 so that a caller can print and leave with the exit code in one statement.
int failed(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "[Error] %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

constexpr const char* kUsage =
    "usage: Glyphforge FONT --map MAP --out NEW.TXD --widths NEW.TXT [options]\n"
    "       Glyphforge faces FONT\n"
    "       Glyphforge maps\n"
    "Draws a font into the game's font textures and writes the widths that match them;\n"
    "faces lists a font file's faces, maps the built-in character maps.\n"
    "  FONT                 a TrueType or OpenType font (.ttf, .otf) or a collection (.ttc, .otc)\n"
    "  --map MAP            which character each glyph gets: a built-in map (Glyphforge maps)\n"
    "                       or a map file\n"
    "  --out NEW.TXD        the texture dictionary written\n"
    "  --widths NEW.TXT     the table text of widths written\n"
    "  --base OLD.TXD       draw into this dictionary's textures (default: new textures)\n"
    "  --base-table OLD.TXT the widths kept for the glyphs not drawn (default with --base: those\n"
    "                       of IntrvlAddr.dat's executable here, else it is refused)\n"
    "  --font FONT          bank, pager, heading or all: which fonts to draw, once a font\n"
    "                       (default: all)\n"
    "  --em FONT=PX         a font's pixels per em, decimals allowed (63.5), once a font;\n"
    "                       only for a font drawn (default: the size that fits the font's cells)\n"
    "  --face N             a collection's face, 0 the first (default: 0; Glyphforge faces FONT)\n"
    "  --axis TAG=VALUE     a variable font's axis, once an axis (wght=700) (default: its default)\n"
    "Exit status: 0 written; 1 failed (after one [Error] line; nothing is written); 2 a command\n"
    "line it cannot take.\n";

int usage(const std::string& what) { return usageFailure(kUsage, what); }

// The outputs must be none of the inputs, nor each other, however spelled.
bool outputsAreNoInputs(const ForgeRequest& request) {
    for (const char* output : {request.out, request.widths}) {
        // The base entries may be null, when their options were not given.
        const char* clash = inputThatIsOutput(output, {request.font, request.map, request.base, request.baseTable});
        if (clash == nullptr && std::strcmp(output, request.font) == 0) clash = request.font;
        if (clash != nullptr) {
            failed(output, std::string("is also an input (") + clash + "); nothing was written");
            return false;
        }
    }
    // The text comparison needs no file on disk, so it catches two equal paths to a file that does
    // not exist yet.
    if (std::strcmp(request.out, request.widths) == 0 || isSameFile(request.out, request.widths)) {
        failed(request.out, "is given for both --out and --widths; nothing was written");
        return false;
    }
    return true;
}

bool readFont(const char* path, std::vector<unsigned char>& bytes, std::string& why) {
    return readWholeInput(path, kLargestFontFile, "is larger than any font this program reads (64 MB)", bytes, why);
}

int listMaps() {
    for (int i = 0; i < kBuiltInCharMapCount; ++i) {
        std::printf("%-8s %s\n", kBuiltInCharMaps[i].name, kBuiltInCharMaps[i].description);
    }
    std::printf("or a map file: lines CODE U+XXXX (CODE a game text code 32-223), # comments\n");
    return 0;
}

int listFaces(const char* path) {
    std::vector<unsigned char> bytes;
    std::vector<ForgeFaceName> faces;
    std::string why;
    // Whichever step fails has set why. Printing waits until the whole file is listed, so a broken
    // face leaves no partial list on stdout.
    if (!readFont(path, bytes, why) || !listForgeFaces(ByteSpan{bytes.data(), bytes.size()}, faces, why)) {
        return failed(path, why);
    }
    for (const ForgeFaceName& face : faces) {
        std::printf("%u  %s  %s\n", face.index, face.family.c_str(), face.style.c_str());
    }
    return 0;
}

}  // namespace

int runForge(int argc, char** argv) {
    if (asksForUsageFrom(argc, argv, 1)) return printUsage(kUsage);
    if (argc == 2 && std::strcmp(argv[1], "maps") == 0) return listMaps();
    if (argc == 3 && std::strcmp(argv[1], "faces") == 0) return listFaces(argv[2]);
    if (argc < 2) return usage("a font file is needed");
    if (argv[1][0] == '-') return usage(std::string("the font file comes first, before ") + argv[1]);
    ForgeRequest request;
    std::string why;
    if (!parseForgeRequest(argc, argv, request, why)) return usage(why);
    if (!outputsAreNoInputs(request)) return 1;

    ForgeInput input;
    if (!charMapByName(request.map, input.map, why)) {
        std::fprintf(stderr, "[Error] %s; nothing was written\n", why.c_str());
        return 1;
    }
    std::vector<unsigned char> fontBytes;
    if (!readFont(request.font, fontBytes, why)) return failed(request.font, why + "; nothing was written");
    std::vector<unsigned char> baseBytes;
    if (request.base != nullptr &&
        !readWholeInput(request.base, kLargestDictionary, "is larger than any texture dictionary of the game (512 MB)",
                   baseBytes, why)) {
        return failed(request.base, why + "; nothing was written");
    }
    PropTable baseTable{};
    if (request.baseTable != nullptr && !readPropTextInto(request.baseTable, baseTable, why)) {
        return failed(request.baseTable, why + "; nothing was written");
    }
    // A base's slots that are not drawn keep its letters: their widths must
    // come from somewhere, never be written as 0.
    std::string tableSource;
    const bool tableFromTarget = request.base != nullptr && request.baseTable == nullptr;
    if (tableFromTarget && !tableOfFolderTarget(baseTable, tableSource, why)) {
        return failed(request.base, "the widths of the slots not drawn are needed: name them with --base-table OLD.TXT (" + why +
                                        "); nothing was written");
    }

    const ByteSpan baseSpan{baseBytes.data(), baseBytes.size()};
    input.font = ByteSpan{fontBytes.data(), fontBytes.size()};
    input.fontName = request.font;
    input.face = request.face;
    input.axes = request.axes;
    for (int id = 0; id < 3; ++id) {
        input.drawn[id] = request.drawn[id];
        input.em64[id] = request.em64[id];
    }
    if (request.base != nullptr) {
        input.base = &baseSpan;
        input.baseName = request.base;
    }
    if (request.baseTable != nullptr || tableFromTarget) input.baseTable = &baseTable;
    ForgeOutput output;
    if (!forgeInMemory(input, output)) {
        std::fprintf(stderr, "[Error] %s\n", output.error.c_str());
        return 1;
    }

    if (!writeWholeFile(request.out, output.dictionary.data(), output.dictionary.size(), why)) {
        return failed(request.out, "cannot be written: " + why);
    }
    const std::string header = baseNameOf(request.widths);
    if (!writePropText(request.widths, header.c_str(), tableSourceOf(output.table), why)) {
        return failed(request.widths, "cannot be written: " + why + " (" + request.out + " was written)");
    }
    if (tableFromTarget) std::printf("widths of the slots not drawn: from %s\n", tableSource.c_str());
    for (const std::string& line : output.report) std::printf("%s\n", line.c_str());
    std::printf("wrote %s and %s\n", request.out, request.widths);
    return 0;
}
