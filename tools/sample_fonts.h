// The font dictionary the project draws itself: BANK's font2 in 8888, PAGER's
// pager in PAL4, HEADING's font1 in PAL8, glyphs from a small bitmap font.
#pragma once
#include <string>

// The whole fonts.txd file.
std::string makeSampleFontsTxd();
