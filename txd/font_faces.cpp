#include "font_faces.h"

#include <cmath>
#include <cstring>

bool fontOptionNames(const char* option, int id) {
    return std::strcmp(option, "all") == 0 || std::strcmp(option, kFontFaces[id].option) == 0;
}

bool fontOptionNames(const std::string& option, int id) {
    return option.find('\0') == std::string::npos && fontOptionNames(option.c_str(), id);
}

std::string missingTextureMessage(const FontFace& face) {
    return std::string("the dictionary has no texture \"") + face.textureName + "\" for " + face.title;
}

double cellWidthOf(const Texture& texture) { return texture.width / static_cast<double>(kCellsPerRow); }

double cellHeightOf(const FontFace& face, const Texture& texture) { return texture.height / face.rowsPerTexture; }

CellRect cellOf(const FontFace& face, const Texture& texture, int index) {
    const double cellWidth = cellWidthOf(texture);
    const double cellHeight = cellHeightOf(face, texture);
    const int left = static_cast<int>(std::floor(index % kCellsPerRow * cellWidth));
    const int right = static_cast<int>(std::floor((index % kCellsPerRow + 1) * cellWidth));
    const int top = static_cast<int>(std::floor(index / kCellsPerRow * cellHeight));
    int bottom = static_cast<int>(std::floor((index / kCellsPerRow + 1) * cellHeight));
    if (bottom > texture.height) bottom = texture.height;
    if (top >= texture.height || right <= left) return CellRect{0, 0, 0, 0};
    return CellRect{left, top, right - left, bottom - top};
}
