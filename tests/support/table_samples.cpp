/*
 * Makes property tables for the tests by rule, from a seed or from the substitute game's values,
 * and turns a table into its block bytes or its written text. Each maker starts from a zeroed
 * table and fills the prop values and unprop of every font.
 */
#include "table_samples.h"

#include <random>
#include <stdexcept>

#include "prop_text_writer.h"
#include "scratch.h"
#include "substitute_table.h"

namespace testsamples {

PropTable variedTable() {
    PropTable table{};
    const std::uint16_t widths[] = {0, 7, 10, 99, 100, 999, 1000, 65535};
    for (int f = 0; f < kFontCount; ++f) {
        for (int k = 0; k < kPropCount; ++k) {
            // Every ninth position holds a number made from font and position, such as 200 for
            // font 1 and position 8. The others cycle through the list, shifted by one per font,
            // so that mixed-up fonts show.
            table.font[f].prop[k] = k % 9 == 8 ? static_cast<std::uint16_t>(f * 192 + k) : widths[(k + f) % 8];
        }
        table.font[f].unprop = static_cast<std::uint16_t>(10 + f);
    }
    return table;
}

PropTable randomTable(std::uint32_t seed) {
    std::mt19937 random(seed);
    // The standard does not fix this distribution's algorithm, so a seed can give other values
    // with another standard library.
    std::uniform_int_distribution<int> value(0, 65535);
    PropTable table{};
    for (auto& font : table.font) {
        for (auto& prop : font.prop) prop = static_cast<std::uint16_t>(value(random));
        font.unprop = static_cast<std::uint16_t>(value(random));
    }
    return table;
}

PropTable uniformTable(std::uint16_t value) {
    PropTable table{};
    for (auto& font : table.font) {
        for (auto& prop : font.prop) prop = value;
        font.unprop = value;
    }
    return table;
}

std::string blockBytes(const PropTable& table) {
    unsigned char block[kPropTableBytes];
    tableToBytes(table, block);
    return std::string(reinterpret_cast<const char*>(block), kPropTableBytes);
}

PropTable substituteTable(int build) {
    PropTable table{};
    for (int f = 0; f < kFontCount; ++f) {
        for (int k = 0; k < kPropCount; ++k) table.font[f].prop[k] = substituteTableValue(build, f, k);
        // Index 192, one past the last prop, selects unprop.
        table.font[f].unprop = substituteTableValue(build, f, 192);
    }
    return table;
}

std::string goldenPath(const std::string& name) { return std::string(GLYPH_GOLDEN_DIR) + "/" + name; }

std::string tableText(const PropTable& table, const std::string& headerName) {
    testsupport::ScratchDir scratch;
    const std::string path = scratch.file("expected.txt");
    if (!writePropText(path.c_str(), headerName.c_str(), tableSourceOf(table))) throw std::runtime_error("writer failed");
    return testsupport::readFile(path);
}

}  // namespace testsamples
