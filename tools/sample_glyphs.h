// A small bitmap font for the sample textures: 5 columns of 8 rows for each
// character from the blank to the tilde, bit 0 the top row.
#pragma once

extern const unsigned char kSampleGlyphs[95][5];
