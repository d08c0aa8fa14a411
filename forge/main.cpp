// Glyphforge: a font drawn into the game's font textures, with the
// widths that match them.
#include "forge_command.h"

int main(int argc, char** argv) { return runForge(argc, argv); }
