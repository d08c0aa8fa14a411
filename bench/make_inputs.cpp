// make_inputs text MEGABYTES PATH: a table text of about that size, mostly
//   comments and junk lines, with one real table at its end.
// make_inputs list ENTRIES PATH: an IntrvlAddr.dat of that many entries.
// make_inputs game PATH: a 64 KiB executable with a table at 0x800.
// make_inputs crafted-pe MEGABYTES PATH: a 32-bit PE of about that size whose
//   96 sections all map the same raw data.
// make_inputs table PATH: a table text of plausible widths.
// make_inputs txd-pal8 PATH / txd-dxt5 PATH: a font dictionary of three
//   1024 x 1024 PAL8 textures, or three 512 x 512 DXT5 ones.
// make_inputs txd-fonts PATH [EXTRA]: the game's three font textures as PAL8
//   glyph sheets (font2 1024², font1 512², pager 256²), and EXTRA more 1024² ones
//   beside them.
// make_inputs txd-glyphs SIDE PATH: the three font textures as PAL8 glyph
//   sheets of SIDE² each (512 or 1024), for Glyphstudio's figures.
// make_inputs gxt PATH: a GTA III text file of 256 KiB, the most the game
//   reads: sorted keys, sentences of words of 2 to 12 letters with colour
//   tokens, some 100 to 300 characters each.
// make_inputs gxt-shared PATH: a crafted text file of 256 KiB, all of it read
//   by the game: 10 000 keys on one text of some 71 000 characters.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gxt_builder.h"
#include "prop_table.h"
#include "prop_text_writer.h"
#include "txd_builder.h"

namespace {

PropTable benchTable() {
    PropTable table{};
    for (int f = 0; f < kFontCount; ++f) {
        for (int k = 0; k < kPropCount; ++k) table.font[f].prop[k] = static_cast<std::uint16_t>((k * 31 + f) % 1000);
        table.font[f].unprop = static_cast<std::uint16_t>(20 + f);
    }
    return table;
}

int makeText(long megabytes, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return 1;
    const std::string comment = "# a comment line that an editor of the fonts left here, " + std::string(40, '-') + "\r\n";
    const std::string junk = "junk words and numbers 1 2 3 4 5 6 7 8, [NOT_A_KEYWORD] \t\r\n";
    const long target = megabytes * 1024 * 1024;
    for (long written = 0; written < target;) {
        const std::string& line = written % 3 == 0 ? junk : comment;
        std::fwrite(line.data(), 1, line.size(), file);
        written += static_cast<long>(line.size());
    }
    std::fclose(file);
    // The real table, appended by the writer itself.
    const std::string tablePath = std::string(path) + ".table";
    writePropText(tablePath.c_str(), "bench.txt", tableSourceOf(benchTable()));
    std::FILE* table = std::fopen(tablePath.c_str(), "rb");
    file = std::fopen(path, "ab");
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, table)) > 0;) std::fwrite(chunk, 1, got, file);
    std::fclose(table);
    std::fclose(file);
    std::remove(tablePath.c_str());
    return 0;
}

int makeList(long entries, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return 1;
    std::fputs("# a target list of many entries\r\n", file);
    for (long i = 0; i < entries; ++i) std::fprintf(file, "target%ld game.exe 0x%lX\r\n", i, 0x800 + (i % 16));
    std::fclose(file);
    return 0;
}

int makeGame(const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return 1;
    unsigned char block[kPropTableBytes];
    tableToBytes(benchTable(), block);
    for (long at = 0; at < 65536; ++at) {
        const bool inBlock = at >= 0x800 && at < 0x800 + static_cast<long>(kPropTableBytes);
        std::fputc(inBlock ? block[at - 0x800] : static_cast<int>((at * 7) & 0xFF), file);
    }
    std::fclose(file);
    return 0;
}

void put(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

int makeCraftedPe(long megabytes, const char* path) {
    constexpr std::size_t kPeAt = 0x80;
    constexpr std::size_t kSectionsAt = kPeAt + 24 + 224;
    constexpr int kSections = 96;
    constexpr std::uint32_t kRawAt = 0x1200;
    const auto rawSize = static_cast<std::uint32_t>(megabytes) << 20;
    std::string headers(kRawAt, '\0');
    headers[0] = 'M';
    headers[1] = 'Z';
    put(headers, 0x3C, kPeAt, 4);
    headers.replace(kPeAt, 4, std::string("PE\0\0", 4));
    put(headers, kPeAt + 4, 0x14C, 2);
    put(headers, kPeAt + 6, kSections, 2);
    put(headers, kPeAt + 20, 224, 2);
    put(headers, kPeAt + 24, 0x10B, 2);
    put(headers, kPeAt + 24 + 28, 0x400000, 4);
    put(headers, kPeAt + 24 + 32, 0x1000, 4);
    put(headers, kPeAt + 24 + 36, 0x200, 4);
    for (int i = 0; i < kSections; ++i) {
        const std::size_t at = kSectionsAt + 40 * static_cast<std::size_t>(i);
        headers.replace(at, 5, ".same");
        put(headers, at + 8, rawSize, 4);
        put(headers, at + 12, 0x1000 + 0x10000 * static_cast<std::uint32_t>(i), 4);
        put(headers, at + 16, rawSize, 4);
        put(headers, at + 20, kRawAt, 4);
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return 1;
    std::fwrite(headers.data(), 1, headers.size(), file);
    const std::string chunk(1 << 20, '\x90');
    for (long i = 0; i < megabytes; ++i) std::fwrite(chunk.data(), 1, chunk.size(), file);
    return std::fclose(file) == 0 ? 0 : 1;
}

int writeBytes(const char* path, const std::string& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}

// Pseudo-random bytes: glyph-like noise is all the figures need.
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

int makeDictionary(bool dxt5, const char* path) {
    std::vector<TxdTexture> textures;
    const char* names[] = {"font2", "pager", "font1"};
    for (int i = 0; i < 3; ++i) {
        if (dxt5) {
            textures.push_back(TxdTexture{names[i], "", 0x300, 512, 512, 16, 5, "", noise(512 / 4 * 512 / 4 * 16, 7u + i)});
        } else {
            const std::string palette = noise(1024, 11u + i);
            const std::string indices = noise(1024 * 1024, 13u + i);
            textures.push_back(texturePal8(names[i], 1024, 1024, std::vector<unsigned char>(palette.begin(), palette.end()),
                                           std::vector<unsigned char>(indices.begin(), indices.end())));
        }
    }
    return writeBytes(path, makeTxd(textures));
}

// A PAL8 sheet of 16 glyph-like cells a row: a few strokes each, solid
// inside and half transparent at their edges, on a transparent ground.
TxdTexture glyphSheet(const char* name, int side, std::uint32_t seed) {
    std::vector<unsigned char> palette(1024, 0);
    for (int i = 1; i < 256; ++i) {
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = 255;
        palette[4 * i + 3] = static_cast<unsigned char>(i);
    }
    std::vector<unsigned char> indices(static_cast<std::size_t>(side) * side, 0);
    const int cell = side / 16;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int cy = 0; cy < 16; ++cy) {
        for (int cx = 0; cx < 16; ++cx) {
            for (int stroke = next(3) + 2; stroke > 0; --stroke) {
                const int left = next(cell / 2), top = next(cell / 2);
                const int width = 1 + next(cell / 2), height = 1 + next(cell / 2);
                for (int y = top; y < top + height && y < cell; ++y) {
                    for (int x = left; x < left + width && x < cell; ++x) {
                        const bool edge = y == top || x == left || y == top + height - 1 || x == left + width - 1;
                        unsigned char& pixel = indices[static_cast<std::size_t>(cy * cell + y) * side + cx * cell + x];
                        pixel = std::max<unsigned char>(pixel, edge ? 128 : 255);
                    }
                }
            }
        }
    }
    return texturePal8(name, side, side, palette, indices);
}

int makeFontDictionary(const char* path, int extra) {
    std::vector<TxdTexture> textures = {glyphSheet("font2", 1024, 1), glyphSheet("pager", 256, 2),
                                        glyphSheet("font1", 512, 3)};
    for (int i = 0; i < extra; ++i) {
        const std::string name = "extra" + std::to_string(i);
        textures.push_back(glyphSheet(name.c_str(), 1024, 100u + static_cast<std::uint32_t>(i)));
    }
    return writeBytes(path, makeTxd(textures));
}

int makeSharedGxt(const char* path) {
    constexpr std::size_t kKeys = 10000;
    // What is left of 256 KiB after the chunks' heads, the keys and the final 0.
    const std::size_t length = (256 * 1024 - 16 - 12 * kKeys - 2) / 2;
    std::string text;
    while (text.size() < length) text += "Word ";
    text.resize(length);
    std::vector<std::uint16_t> data = testsupport::asciiCodes(text);
    data.push_back(0);
    std::vector<testsupport::GxtKeyAt> keys;
    for (std::size_t i = 0; i < kKeys; ++i) keys.push_back({"S" + std::to_string(i), 0});
    return writeBytes(path, testsupport::makeGxtAt(keys, data));
}

int makeGxt(const char* path) {
    constexpr std::size_t kSize = 256 * 1024;
    std::vector<std::string> sentences;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    // Each entry costs 12 bytes of key, two a character and two for its end.
    std::size_t size = 16;
    while (true) {
        std::string sentence;
        const std::size_t length = 100 + next(201);
        while (sentence.size() < length) {
            if (!sentence.empty()) sentence += ' ';
            if (next(10) == 0) sentence += next(2) == 0 ? "~r~" : "~w~";
            const std::size_t letters = 2 + next(11);
            for (std::size_t i = 0; i < letters; ++i) sentence += static_cast<char>((i == 0 ? 'A' : 'a') + next(26));
        }
        if (size + 12 + 2 * sentence.size() + 2 > kSize) break;
        size += 12 + 2 * sentence.size() + 2;
        sentences.push_back(sentence);
    }
    std::vector<testsupport::GxtSample> entries;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        char key[9];
        std::snprintf(key, sizeof key, "K%05u", static_cast<unsigned>(i));
        entries.push_back(testsupport::GxtSample{key, testsupport::asciiCodes(sentences[i])});
    }
    return writeBytes(path, testsupport::makeGxt(entries));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "text") == 0) return makeText(std::atol(argv[2]), argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "list") == 0) return makeList(std::atol(argv[2]), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "game") == 0) return makeGame(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "crafted-pe") == 0) return makeCraftedPe(std::atol(argv[2]), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "table") == 0) {
        PropTable plausible{};
        for (FontProps& font : plausible.font) {
            for (int k = 0; k < kPropCount; ++k) font.prop[k] = static_cast<std::uint16_t>(10 + k * 7 % 20);
            font.unprop = 20;
        }
        return writePropText(argv[2], "table.txt", tableSourceOf(plausible)) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "txd-pal8") == 0) return makeDictionary(false, argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "txd-dxt5") == 0) return makeDictionary(true, argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "txd-glyphs") == 0 &&
        (std::strcmp(argv[2], "512") == 0 || std::strcmp(argv[2], "1024") == 0)) {
        const int side = std::atoi(argv[2]);
        return writeBytes(argv[3], makeTxd({glyphSheet("font2", side, 1), glyphSheet("pager", side, 2),
                                            glyphSheet("font1", side, 3)}));
    }
    if (argc == 3 && std::strcmp(argv[1], "gxt") == 0) return makeGxt(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "gxt-shared") == 0) return makeSharedGxt(argv[2]);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "txd-fonts") == 0) {
        return makeFontDictionary(argv[2], argc == 4 ? std::atoi(argv[3]) : 0);
    }
    std::fprintf(stderr, "usage: make_inputs text MEGABYTES PATH | list ENTRIES PATH | game PATH | crafted-pe MEGABYTES PATH |\n"
                         "       table PATH | txd-pal8 PATH | txd-dxt5 PATH | txd-fonts PATH [EXTRA] |\n"
                         "       txd-glyphs 512|1024 PATH | gxt PATH | gxt-shared PATH\n");
    return 2;
}
