// make_inputs text MEGABYTES PATH: a table text of about that size, mostly
//   comments and junk lines, with one real table at its end.
// make_inputs list ENTRIES PATH: an IntrvlAddr.dat of that many entries.
// make_inputs game PATH: a 64 KiB executable with a table at 0x800.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "prop_table.h"
#include "prop_text_writer.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "text") == 0) return makeText(std::atol(argv[2]), argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "list") == 0) return makeList(std::atol(argv[2]), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "game") == 0) return makeGame(argv[2]);
    std::fprintf(stderr, "usage: make_inputs text MEGABYTES PATH | list ENTRIES PATH | game PATH\n");
    return 2;
}
