// Makes a substitute game executable with a known font table and an
// "IntrvlAddr.dat" that lists it, in the current folder, so the editor can be
// tried without the game; and for Glyphstudio and Glyphlens a font dictionary
// the project draws, models/fonts.txd, and the executable's table as the text
// sample-game.txt. Never overwrites a file that is already there.
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "prop_table.h"
#include "prop_text_writer.h"
#include "sample_fonts.h"
#include "target_list.h"

namespace {

constexpr const char* kSampleExecutable = "sample-game.exe";
constexpr const char* kSampleText = "sample-game.txt";
constexpr const char* kSampleFonts = "models/fonts.txd";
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

bool writeSampleExecutable() {
    std::FILE* file = std::fopen(kSampleExecutable, "wb");
    if (file == nullptr) return false;
    unsigned char block[kPropTableBytes];
    tableToBytes(sampleTable(), block);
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

}  // namespace

int main() {
    bool ok = true;
    if (!exists(kSampleExecutable)) ok = writeSampleExecutable() && ok;
    if (!exists("IntrvlAddr.dat")) ok = writeSampleList() && ok;
    if (!exists(kSampleFonts)) ok = writeSampleFonts() && ok;
    if (!exists(kSampleText)) ok = writePropText(kSampleText, kSampleText, tableSourceOf(sampleTable())) && ok;
    if (!ok) std::fprintf(stderr, "make_sample: cannot write the sample here\n");
    return ok ? 0 : 1;
}
