// make_sample_fonts FOLDER: writes a font dictionary the project draws itself,
// FOLDER/fonts.txd (BANK's font2 in 8888, PAGER's pager in PAL4, HEADING's
// font1 in PAL8, glyphs from a small bitmap font), and FOLDER/base.txt, a
// table text of 16 for every width, for Glyphlens to start from.
#include <cstdio>
#include <string>

#include "prop_table.h"
#include "prop_text_writer.h"
#include "sample_fonts.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_fonts FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string txd = makeSampleFontsTxd();
    std::FILE* file = std::fopen((folder + "/fonts.txd").c_str(), "wb");
    if (file == nullptr || std::fwrite(txd.data(), 1, txd.size(), file) != txd.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s/fonts.txd\n", folder.c_str());
        return 1;
    }
    PropTable base{};
    for (FontProps& font : base.font) {
        for (std::uint16_t& width : font.prop) width = 16;
        font.unprop = 20;
    }
    if (!writePropText((folder + "/base.txt").c_str(), "base.txt", tableSourceOf(base))) {
        std::fprintf(stderr, "cannot write %s/base.txt\n", folder.c_str());
        return 1;
    }
    return 0;
}
