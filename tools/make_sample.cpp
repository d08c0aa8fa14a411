// Makes a substitute game executable with a known font table and an
// "IntrvlAddr.dat" that lists it, in the current folder, so the editor can be
// tried without the game; and for Glyphstudio and Glyphlens a font dictionary
// the project draws, models/fonts.txd, and the executable's table as the text
// sample-game.txt. Never overwrites a file that is already there.
//   make_sample [--widths TABLE.TXT] [--texts]
// --widths: the executable's table from that table text (the widths Glyphforge
// gave the folder's dictionary) instead of the made-up one; --texts: also a
// small text file of the game's, TEXT/american.gxt.
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "gxt_builder.h"
#include "prop_table.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "sample_fonts.h"
#include "target_list.h"
#include "text_layout.h"
#include "text_style.h"

namespace {

constexpr const char* kSampleExecutable = "sample-game.exe";
constexpr const char* kSampleText = "sample-game.txt";
constexpr const char* kSampleFonts = "models/fonts.txd";
constexpr const char* kSampleGxt = "TEXT/american.gxt";
constexpr std::uint32_t kSampleSize = 0x4000;
constexpr std::uint32_t kSampleOffset = 0x2A40;

const char* const kSampleTargets =
    "# name          file name           offset\r\n"
    "sample          sample-game.exe     0x2A40\r\n";

bool exists(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file != nullptr) std::fclose(file);
    return file != nullptr;
}

// Widths a font might plausibly have: narrow punctuation, wide capitals.
PropTable sampleTable() {
    PropTable table{};
    for (int f = 0; f < kFontCount; ++f) {
        for (int k = 0; k < kPropCount; ++k) {
            const int base = k < 96 ? 8 + (k * 7) % 13 : (k < 145 ? 14 + k % 5 : 0);
            table.font[f].prop[k] = static_cast<std::uint16_t>(base == 0 ? 0 : base + 2 * f);
        }
        table.font[f].unprop = static_cast<std::uint16_t>(20 + 2 * f);
    }
    return table;
}

bool writeSampleExecutable(const PropTable& table) {
    std::FILE* file = std::fopen(kSampleExecutable, "wb");
    if (file == nullptr) return false;
    unsigned char block[kPropTableBytes];
    tableToBytes(table, block);
    std::uint32_t noise = 0x2545F491;
    for (std::uint32_t at = 0; at < kSampleSize; ++at) {
        noise = noise * 1103515245u + 12345u;
        unsigned char byte = static_cast<unsigned char>(noise >> 24);
        if (at < 2) byte = static_cast<unsigned char>("MZ"[at]);
        if (at >= kSampleOffset && at < kSampleOffset + kPropTableBytes) byte = block[at - kSampleOffset];
        std::fputc(byte, file);
    }
    return std::fclose(file) == 0;
}

bool writeSampleList() {
    std::FILE* file = std::fopen("IntrvlAddr.dat", "wb");
    if (file == nullptr) return false;
    std::fputs(kTargetListHeader, file);
    std::fputs(kSampleTargets, file);
    return std::fclose(file) == 0;
}

bool writeSampleFonts() {
    std::error_code ignored;
    std::filesystem::create_directory("models", ignored);
    const std::string txd = makeSampleFontsTxd();
    std::FILE* file = std::fopen(kSampleFonts, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(txd.data(), 1, txd.size(), file) == txd.size();
    return std::fclose(file) == 0 && written;
}

// A help text whose last word fills its box as far as the widths allow:
// one letter W wider, and the word no longer fits, which hangs the game.
std::vector<std::uint16_t> nearlyHangingText(const PropTable& table) {
    const std::string start = "Make W a little wider, and this word hangs the game: ";
    std::string word = "W";
    const TextStyle& help = *builtInStyle("help");
    while (word.size() < 200 && !layoutText(testsupport::asciiCodes(start + word + "W"), help, table).hangs) word += 'W';
    return testsupport::asciiCodes(start + word);
}

// Texts under keys the game prints this way: a help text, a subtitle, and
// a help text that hangs once W is widened.
bool writeSampleTexts(const PropTable& table) {
    std::error_code ignored;
    std::filesystem::create_directory("TEXT", ignored);
    const std::string gxt = testsupport::makeGxt({
        {"AM1_1", testsupport::asciiCodes("This is a subtitle, drawn as the game draws it at the foot of its screen.")},
        {"AMMU", testsupport::asciiCodes("This box is a help text. Change a width in the grid and watch it wrap.")},
        {"BOMB", nearlyHangingText(table)},
    });
    std::FILE* file = std::fopen(kSampleGxt, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(gxt.data(), 1, gxt.size(), file) == gxt.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    PropTable table = sampleTable();
    bool texts = false;
    for (int i = 1; i < argc; ++i) {
        std::string why;
        if (std::string(argv[i]) == "--texts") {
            texts = true;
        } else if (std::string(argv[i]) == "--widths" && i + 1 < argc) {
            if (!readPropTextInto(argv[++i], table, why)) {
                std::fprintf(stderr, "make_sample: %s: %s\n", argv[i], why.c_str());
                return 1;
            }
        } else {
            std::fprintf(stderr, "usage: make_sample [--widths TABLE.TXT] [--texts]\n");
            return 2;
        }
    }
    bool ok = true;
    if (!exists(kSampleExecutable)) ok = writeSampleExecutable(table) && ok;
    if (!exists("IntrvlAddr.dat")) ok = writeSampleList() && ok;
    if (!exists(kSampleFonts)) ok = writeSampleFonts() && ok;
    if (!exists(kSampleText)) ok = writePropText(kSampleText, kSampleText, tableSourceOf(table)) && ok;
    if (texts && !exists(kSampleGxt)) ok = writeSampleTexts(table) && ok;
    if (!ok) std::fprintf(stderr, "make_sample: cannot write the sample here\n");
    return ok ? 0 : 1;
}
