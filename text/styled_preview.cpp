#include "styled_preview.h"

#include "font_faces.h"
#include "text_layout.h"

bool renderStyledPreview(const StyledPreviewRequest& request, Canvas& canvas, std::string& why, bool* hangs) {
    if (request.width < 1 || request.height < 1 || request.width > kLargestScreenSide ||
        request.height > kLargestScreenSide ||
        static_cast<long long>(request.width) * request.height > kLargestScreenArea) {
        why = "the screen must be at most " + std::to_string(kLargestScreenSide) + " pixels a side and " +
              std::to_string(kLargestScreenArea) + " pixels in all";
        return false;
    }
    const TextStyle& style = request.style;
    if (style.font < 0 || style.font >= kFontCount) {
        why = "the style names no font";
        return false;
    }
    const FontFace& face = kFontFaces[style.font];
    const Texture* texture = findTexture(*request.textures, face.textureName);
    if (texture == nullptr) {
        why = missingTextureMessage(face);
        return false;
    }
    if (request.picture != nullptr) fillGroundPicture(canvas, request.width, request.height, *request.picture);
    else fillGround(canvas, request.width, request.height, request.ground);
    TextLayout layout = layoutText(request.codes, style, *request.table, pixelSizeOf(request.width, request.height));
    const bool stops = layout.hangs && request.gameText;
    if (hangs != nullptr) *hangs = stops;
    if (stops) {
        // The game spins on that word counting the lines: nothing from it on, and no box.
        layout.lines.resize(static_cast<std::size_t>(layout.hangLine));
        layout.hasBox = false;
    }
    drawTextLayout(layout, style, *request.table, *texture, canvas);
    return true;
}
