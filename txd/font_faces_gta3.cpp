// GTA III's three fonts: the texture each is drawn from, and how its glyph
// cells lie in it.
#include "font_faces.h"

const FontFace kFontFaces[3] = {
    {"bank", "BANK", "font2", 12.8, false},
    {"pager", "PAGER", "pager", 16.0, true},
    {"heading", "HEADING", "font1", 12.8, false},
};
