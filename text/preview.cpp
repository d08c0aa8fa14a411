#include "preview.h"

#include <algorithm>
#include <cmath>

#include "font_faces.h"
#include "game_text.h"

namespace {

constexpr int kMargin = 8;
constexpr int kLineGap = 4;
constexpr int kPairGap = 10;
constexpr int kMarkHeight = 3;
constexpr unsigned char kBackground[4] = {20, 22, 30, 255};
constexpr unsigned char kMark[4] = {255, 72, 72, 255};

struct Line {
    int font;
    std::vector<int> glyphs;
    const PropTable* table;
    const PropTable* other;  // the table whose widths mark differences, or nullptr
    const Texture* texture;
    int y;
    int height;
};

// Advance of a glyph in pixels: its width value in units of 1/32 cell.
double advanceOf(const Texture& texture, const PropTable& table, int font, int index) {
    return table.font[font].prop[index] * cellWidthOf(texture) / 32.0;
}

int drawnWidthOf(const FontFace& face, const Texture& texture, const PropTable& table, int font, int index) {
    const CellRect cell = cellOf(face, texture, index);
    if (!face.drawsWidthOnly) return cell.width;
    return std::min(cell.width, static_cast<int>(std::lround(advanceOf(texture, table, font, index))));
}

// In 64 bits: a million glyphs of the widest width reach far beyond an int.
// drawing grows by the pixels the line's glyphs blend, of those that start
// where a picture can reach.
long long lineWidth(const Line& line, long long& drawing) {
    const FontFace& face = kFontFaces[line.font];
    const Texture& texture = *line.texture;
    double pen = 0;
    long long right = 0;
    for (int index : line.glyphs) {
        const long long x = std::llround(pen);
        const int drawn = drawnWidthOf(face, texture, *line.table, line.font, index);
        if (x < kLargestPreviewWidth) drawing += static_cast<long long>(drawn) * cellOf(face, texture, index).height;
        right = std::max(right, x + drawn);
        pen += advanceOf(texture, *line.table, line.font, index);
        right = std::max(right, std::llround(pen));
    }
    return right;
}

void blend(Canvas& canvas, int x, int y, const unsigned char* source) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    unsigned char* target = &canvas.rgba[(static_cast<std::size_t>(y) * canvas.width + x) * 4];
    const unsigned alpha = source[3];
    for (int c = 0; c < 3; ++c) target[c] = static_cast<unsigned char>((source[c] * alpha + target[c] * (255 - alpha)) / 255);
}

void drawLine(Canvas& canvas, const Line& line) {
    const FontFace& face = kFontFaces[line.font];
    const Texture& texture = *line.texture;
    double pen = kMargin;
    for (int index : line.glyphs) {
        // The pen only moves right: the rest of a cut line lies beyond the picture.
        if (pen >= canvas.width) break;
        const int x = static_cast<int>(std::lround(pen));
        const CellRect cell = cellOf(face, texture, index);
        const int drawn = drawnWidthOf(face, texture, *line.table, line.font, index);
        for (int dy = 0; dy < cell.height; ++dy) {
            for (int dx = 0; dx < drawn; ++dx) {
                const std::size_t at = (static_cast<std::size_t>(cell.y + dy) * texture.width + cell.x + dx) * 4;
                blend(canvas, x + dx, line.y + dy, &texture.rgba[at]);
            }
        }
        const double advance = advanceOf(texture, *line.table, line.font, index);
        if (line.other != nullptr && line.other->font[line.font].prop[index] != line.table->font[line.font].prop[index]) {
            const int markWidth = std::min(canvas.width - x, std::max(2, static_cast<int>(std::lround(std::max(advance, 1.0)))));
            for (int dy = 0; dy < kMarkHeight; ++dy) {
                for (int dx = 0; dx < markWidth; ++dx) blend(canvas, x + dx, line.y + line.height - kMarkHeight + dy, kMark);
            }
        }
        pen += advance;
    }
}

// The text's lines as glyph indices.
std::vector<std::vector<int>> textLines(const std::string& text, const CharMap* map, int& skipped) {
    std::vector<std::vector<int>> lines(1);
    for (int index : glyphIndicesOf(text, skipped, map)) {
        if (index == kLineBreak) lines.emplace_back();
        else lines.back().push_back(index);
    }
    return lines;
}

std::vector<int> titleGlyphs(const FontFace& face) {
    int none = 0;
    return glyphIndicesOf(face.title, none);
}

}  // namespace

std::string previewCutMessage(const Canvas& canvas) {
    return "the preview is " + std::to_string(canvas.cutFrom) + " pixels wide: it is cut at " +
           std::to_string(canvas.width);
}

bool renderPreview(const PreviewRequest& request, Canvas& canvas, int& skipped, std::string& why) {
    const std::vector<std::vector<int>> text = textLines(request.text, request.map, skipped);
    const std::size_t drawnPerFont = request.compare != nullptr ? 2 : 1;
    // The height first, from the number of lines alone: too many are refused
    // before any of them is laid out.
    long long height = kMargin;
    std::vector<const Texture*> textures;  // by the request's fonts
    std::vector<int> lineHeights;
    for (int font : request.fonts) {
        const FontFace& face = kFontFaces[font];
        const Texture* texture = findTexture(*request.textures, face.textureName);
        if (texture == nullptr) {
            why = missingTextureMessage(face);
            return false;
        }
        const int lineHeight = static_cast<int>(std::ceil(cellHeightOf(face, *texture))) + kLineGap;
        textures.push_back(texture);
        lineHeights.push_back(lineHeight);
        const long long textLineCount = static_cast<long long>(text.size());
        height += lineHeight * (1 + textLineCount * static_cast<long long>(drawnPerFont)) + kPairGap;
        if (request.compare != nullptr) height += textLineCount * kPairGap;
    }
    height += kMargin;
    if (height > kLargestPreviewHeight) {
        why = "the preview would be " + std::to_string(height) + " pixels high, more than the limit of " +
              std::to_string(kLargestPreviewHeight) + ": shorten the text";
        return false;
    }

    std::vector<Line> lines;
    int y = kMargin;
    long long width = 0;
    long long drawing = 0;
    for (std::size_t f = 0; f < request.fonts.size(); ++f) {
        const int font = request.fonts[f];
        const FontFace& face = kFontFaces[font];
        const Texture* texture = textures[f];
        const int lineHeight = lineHeights[f];
        auto add = [&](std::vector<int> glyphs, const PropTable* table, const PropTable* other) {
            lines.push_back(Line{font, std::move(glyphs), table, other, texture, y, lineHeight});
            width = std::max(width, lineWidth(lines.back(), drawing));
            y += lineHeight;
        };
        add(titleGlyphs(face), request.table, nullptr);
        for (const std::vector<int>& glyphs : text) {
            add(glyphs, request.table, request.compare);
            if (request.compare != nullptr) {
                add(glyphs, request.compare, request.table);
                y += kPairGap;
            }
        }
        y += kPairGap;
    }
    // Glyphs that do not move the pen pile up in one place, each drawn all the same.
    if (drawing > kLargestPreviewDrawing) {
        why = "the text has too many glyphs to draw: they would blend more than " +
              std::to_string(kLargestPreviewDrawing >> 20) + " megapixels: shorten the text";
        return false;
    }
    canvas.height = y + kMargin;
    // Too wide is drawn cut: a table with one absurd width still shows its text.
    const long long fullWidth = width + 2 * kMargin;
    const long long widest = std::min<long long>(kLargestPreviewWidth, kLargestPreviewArea / canvas.height);
    canvas.width = static_cast<int>(std::min(fullWidth, widest));
    canvas.cutFrom = fullWidth > widest ? fullWidth : 0;
    canvas.rgba.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height) * 4, 0);
    for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) std::copy(kBackground, kBackground + 4, &canvas.rgba[i]);
    for (const Line& line : lines) drawLine(canvas, line);
    return true;
}
