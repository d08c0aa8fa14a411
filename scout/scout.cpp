/*
 * Builds target list lines and checks whether a path can stand in one.
 */
#include "scout.h"

std::string targetLineOf(const TableFinding& finding, const char* path) {
    return std::string(targetNameOfBuild(finding.build)) + " " + path + " " + hexText(finding.tableOffset);
}

bool pathFitsTargetList(const char* path) {
    std::size_t length = 0;
    for (const char* p = path; *p != '\0'; ++p, ++length) {
        // Unsigned, so that bytes from 0x80 up do not compare as negative.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte <= 0x20 || byte >= 0x7F || byte == ',') return false;
    }
    return length > 0 && length <= 255;
}
