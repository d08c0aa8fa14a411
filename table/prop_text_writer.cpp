#include "prop_text_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "append_formatted.h"
#include "temporary_file_system.h"
#include "whole_file.h"

namespace {

std::uint16_t readFromTable(const void* context, std::size_t byteOffset) {
    return tableValueAt(*static_cast<const PropTable*>(context), byteOffset);
}

// A row's legend takes 17 bytes: a blank and a label for each of 8 values, and the NUL.
constexpr std::size_t kRowLegendBytes = 128;
constexpr int kValuesPerRow = 8;

bool appendTableText(std::FILE* output, const char* headerName, TableSource source) {
    bool ok = appendFormatted(output,
                          "############################################\r\n"
                          "# %-40s #\r\n"
                          "# stores the proportional values for fonts #\r\n"
                          "############################################\r\n\r\n\r\n",
                          headerName);
    for (int f = 0; f < kFontCount; ++f) {
        // The &= does not short-circuit: later fragments are still attempted after a failure, but
        // ok stays false.
        ok &= appendFormatted(output, "#\r\n# %s\r\n#\r\n\r\n", FontLabels[f]);
        ok &= appendFormatted(output, "[FONT_ID]\r\n%d\r\n\r\n", f);
        ok &= appendFormatted(output, "# proportional values:\r\n[PROP]\r\n");

        char rowLegend[kRowLegendBytes] = "";
        std::size_t legendLength = 0;
        for (int k = 0; k < kPropCount; ++k) {
            const unsigned value = source.readValue(source.context, propByteOffset(f, k));
            ok &= appendFormatted(output, "%2u  ", value);
            rowLegend[legendLength++] = ' ';
            rowLegend[legendLength++] = static_cast<char>(CharLegend[k]);
            rowLegend[legendLength] = '\0';
            if ((k + 1) % kValuesPerRow == 0) {
                // The number is the row's first position: k = 15 closes the second row and prints
                // 8. The width 2 is only a minimum, so all 16 legend characters appear.
                ok &= appendFormatted(output, "  # %d%-2s\r\n", k + 1 - kValuesPerRow, rowLegend);
                legendLength = 0;
                rowLegend[0] = '\0';
            }
        }

        ok &= appendFormatted(output, "\r\n");
        const unsigned unprop = source.readValue(source.context, unpropByteOffset(f));
        ok &= appendFormatted(output, "# value for unproportional\r\n[UNPROP]\r\n%u\r\n", unprop);
        ok &= appendFormatted(output, "\r\n\r\n");
    }
    ok &= appendFormatted(output, "# -eof-");
    return ok;
}

}  // namespace

// Only the address of table is kept, so the table must outlive the source.
TableSource tableSourceOf(const PropTable& table) { return TableSource{readFromTable, &table}; }

bool writePropText(const char* outputPath, const char* headerName, TableSource source, std::string& why) {
    // The text grows in a file of its own beside the target, created new for
    // this run and kept open for every fragment, so that neither a crash, a
    // second writer nor a name planted beside it can put a part of it anywhere.
    TemporaryFile temporary;
    if (!createTemporaryFor(outputPath, temporary, why)) return false;
    errno = 0;
    if (appendTableText(temporary.file, headerName, source)) return replaceTargetWith(temporary, why);
    why = writeFailureText();
    discardTemporary(temporary);
    return false;
}

bool writePropText(const char* outputPath, const char* headerName, TableSource source) {
    std::string why;
    return writePropText(outputPath, headerName, source, why);
}

bool writeNewPropText(const char* outputPath, const char* headerName, TableSource source, bool& nameTaken, std::string& why) {
    std::FILE* file = createNewFile(outputPath, nameTaken, why);
    if (file == nullptr) return false;
    errno = 0;
    bool written = appendTableText(file, headerName, source) && std::fflush(file) == 0;
    if (!written) why = std::strerror(errno != 0 ? errno : EIO);
    if (std::fclose(file) != 0 && written) {
        written = false;
        why = std::strerror(errno != 0 ? errno : EIO);
    }
    if (!written) std::remove(outputPath);
    return written;
}
