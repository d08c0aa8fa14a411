// Glyphforge's command line: `Glyphforge maps`, and the drawing of a
// TrueType font into the game's font textures and widths.
#pragma once

int runForge(int argc, char** argv);
