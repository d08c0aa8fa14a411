// The game's own character codes: which code each character it draws has.
#pragma once

// The game's own code for a character: itself below 128, the code of the
// Latin-1 letters it draws, else 0 (no glyph).
int gameCodeOf(unsigned long codePoint);
