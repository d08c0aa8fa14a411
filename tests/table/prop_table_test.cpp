/*
 * Checks the character legend, the font labels and the table's byte form, which tableToBytes
 * writes and tableFromBytes reads back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "prop_table.h"

TEST(CharLegend, LabelsThePositionsTheGameUses) {
    EXPECT_EQ(CharLegend[0], ' ');
    EXPECT_EQ(CharLegend[12], 'C');  // no comma in the fonts
    EXPECT_EQ(CharLegend[32], '-');  // no at sign either
    EXPECT_EQ(CharLegend[33], 'A');
    EXPECT_EQ(CharLegend[95], 0x7F);
    EXPECT_EQ(CharLegend[96], 0xC0);
    EXPECT_EQ(CharLegend[140], 0xFC);
    EXPECT_EQ(CharLegend[141], 'N');
    EXPECT_EQ(CharLegend[142], 'n');
    EXPECT_EQ(CharLegend[143], '?');
    EXPECT_EQ(CharLegend[144], '!');
    for (int k = 145; k < kPropCount; ++k) EXPECT_EQ(CharLegend[k], ' ') << k;
    for (int k = 0; k < kPropCount; ++k) EXPECT_NE(CharLegend[k], 0) << k;
}

TEST(FontLabels, HaveTwoBlanksBeforeTheName) {
    EXPECT_STREQ(FontLabels[0], "1st font...  BANK");
    EXPECT_STREQ(FontLabels[1], "2nd font...  PAGER");
    EXPECT_STREQ(FontLabels[2], "3rd font...  HEADING");
}

TEST(PropTableLayout, IsLittleEndianWithoutGaps) {
    PropTable table{};
    // The two bytes of each value differ, so that a swapped order would show.
    table.font[0].prop[0] = 0x0102;
    table.font[1].prop[191] = 0x0304;
    table.font[2].unprop = 0xABCD;
    unsigned char bytes[kPropTableBytes];
    tableToBytes(table, bytes);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x01);
    // A font takes 386 bytes, 192 prop values and unprop at two bytes each, so font 1's last prop
    // value starts at 386 + 2 * 191 = 768.
    EXPECT_EQ(bytes[386 + 382], 0x04);
    EXPECT_EQ(bytes[386 + 383], 0x03);
    EXPECT_EQ(bytes[1156], 0xCD);
    EXPECT_EQ(bytes[1157], 0xAB);  // the block's last byte

    // Starting from zeros, a value that was not read back would show in the comparison.
    PropTable back{};
    tableFromBytes(back, bytes);
    EXPECT_EQ(std::memcmp(&back, &table, sizeof table), 0);
    EXPECT_EQ(tableValueAt(table, unpropByteOffset(2)), 0xABCD);
    EXPECT_EQ(tableValueAt(table, propByteOffset(1, 191)), 0x0304);
}
