#include "prop_text_writer.h"

#include <cstdio>

#include "append_formatted.h"
#include "delete_file.h"

namespace {

std::uint16_t readFromTable(const void* context, std::size_t byteOffset) {
    return tableValueAt(*static_cast<const PropTable*>(context), byteOffset);
}

// An old export is deleted first so the new text does not land after it.
bool removeOldFile(const char* path) {
    std::FILE* old = std::fopen(path, "rb");
    if (old == nullptr) return true;
    std::fclose(old);
    return deleteFileByName(path);
}

constexpr std::size_t kRowLegendBytes = 128;
constexpr int kValuesPerRow = 8;

}  // namespace

TableSource tableSourceOf(const PropTable& table) { return TableSource{readFromTable, &table}; }

bool writePropText(const char* outputPath, const char* headerName, TableSource source) {
    bool ok = removeOldFile(outputPath);
    ok &= appendFormatted(outputPath,
                          "############################################\r\n"
                          "# %-40s #\r\n"
                          "# stores the proportional values for fonts #\r\n"
                          "############################################\r\n\r\n\r\n",
                          headerName);
    for (int f = 0; f < kFontCount; ++f) {
        ok &= appendFormatted(outputPath, "#\r\n# %s\r\n#\r\n\r\n", FontLabels[f]);
        ok &= appendFormatted(outputPath, "[FONT_ID]\r\n%d\r\n\r\n", f);
        ok &= appendFormatted(outputPath, "# proportional values:\r\n[PROP]\r\n");

        char rowLegend[kRowLegendBytes] = "";
        std::size_t legendLength = 0;
        for (int k = 0; k < kPropCount; ++k) {
            const unsigned value = source.readValue(source.context, propByteOffset(f, k));
            ok &= appendFormatted(outputPath, "%2u  ", value);
            rowLegend[legendLength++] = ' ';
            rowLegend[legendLength++] = static_cast<char>(CharLegend[k]);
            rowLegend[legendLength] = '\0';
            if ((k + 1) % kValuesPerRow == 0) {
                ok &= appendFormatted(outputPath, "  # %d%-2s\r\n", k + 1 - kValuesPerRow, rowLegend);
                legendLength = 0;
                rowLegend[0] = '\0';
            }
        }

        ok &= appendFormatted(outputPath, "\r\n");
        const unsigned unprop = source.readValue(source.context, unpropByteOffset(f));
        ok &= appendFormatted(outputPath, "# value for unproportional\r\n[UNPROP]\r\n%u\r\n", unprop);
        ok &= appendFormatted(outputPath, "\r\n\r\n");
    }
    ok &= appendFormatted(outputPath, "# -eof-");
    return ok;
}
