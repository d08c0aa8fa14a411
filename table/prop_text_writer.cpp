#include "prop_text_writer.h"

#include <cstdio>

#include "append_formatted.h"
#include "file_access.h"

namespace {

std::uint16_t readFromTable(const void* context, std::size_t byteOffset) {
    return tableValueAt(*static_cast<const PropTable*>(context), byteOffset);
}

constexpr std::size_t kRowLegendBytes = 128;
constexpr int kValuesPerRow = 8;
constexpr std::size_t kTemporaryPathBytes = 600;

bool appendTableText(const char* outputPath, const char* headerName, TableSource source) {
    bool ok = appendFormatted(outputPath,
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

}  // namespace

TableSource tableSourceOf(const PropTable& table) { return TableSource{readFromTable, &table}; }

bool writePropText(const char* outputPath, const char* headerName, TableSource source) {
    // The text grows in a file of its own beside the target, named for this
    // process, so that neither a crash nor a second writer can leave a part
    // of it in the target.
    char temporaryPath[kTemporaryPathBytes];
    if (!temporaryPathBeside(outputPath, temporaryPath, sizeof temporaryPath)) return false;
    std::remove(temporaryPath);  // left by a crashed process that had our number
    if (appendTableText(temporaryPath, headerName, source) && replaceFileWith(outputPath, temporaryPath)) return true;
    std::remove(temporaryPath);
    return false;
}
