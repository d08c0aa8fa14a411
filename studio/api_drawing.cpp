// GET /api/texture/*.png, POST /api/preview, POST /api/suggest: the
// dictionary's pixels (or a draft's) through the texture and text libraries,
// drawn as Glyphlens draws them.
#include <boost/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "api.h"
#include "request_inputs.h"
#include "api_json.h"
#include "api_texts.h"
#include "api_response.h"
#include "char_map.h"
#include "font_faces.h"
#include "game_text.h"
#include "png_file.h"
#include "preview.h"
#include "table_name.h"
#include "width_suggest.h"

namespace json = boost::json;

HttpResponse textureResponse(StudioState& state, int font) {
    HttpResponse refusal{};
    if (!dictionaryReady(state, refusal)) return refusal;
    return texturePngResponse(state.dictionary.textures, state.dictionary.png, font, kPngDeflateLevel);
}

HttpResponse previewResponse(StudioState& state, const std::string& body) {
    json::object request;
    PropTable table{};
    HttpResponse refusal{};
    if (!parseTableRequest(body, request, table, refusal)) return refusal;
    // A style draws the text on the game's screen instead.
    const json::value* style = request.if_contains("style");
    if (style != nullptr && !style->is_null()) return styledPreviewResponse(state, request, table);
    std::string why;
    PropTable other{};
    const json::value* compare = request.if_contains("compare");
    if (compare != nullptr && !compare->is_null()) {
        if (!compare->is_object()) return errorResponse(400, "\"compare\" must be an object with \"fonts\"");
        if (!fontsFromJson(compare->get_object(), other, why)) return errorResponse(400, "compare: " + why);
    }
    PreviewRequest preview{};
    const json::value* font = request.if_contains("font");
    const std::string option = font != nullptr && font->is_string() ? std::string(font->get_string()) : std::string();
    for (int id = 0; id < kFontCount; ++id) {
        if (fontOptionNames(option, id)) preview.fonts.push_back(id);
    }
    if (preview.fonts.empty()) return errorResponse(400, "\"font\" must be \"bank\", \"pager\", \"heading\" or \"all\"");
    const json::value* text = request.if_contains("text");
    if (text != nullptr && !text->is_string()) return errorResponse(400, "\"text\" must be a string");
    preview.text = text != nullptr ? std::string(text->get_string()) : kDefaultPreviewText;
    CharMap map{};
    bool mapGiven = false;
    if (!mapOfRequest(request, map, mapGiven, refusal)) return refusal;
    preview.map = mapGiven ? &map : nullptr;

    const TextureDictionary* textures = texturesOfRequest(state, request, refusal);
    if (textures == nullptr) return refusal;
    for (int id : preview.fonts) {
        if (textureOfFont(*textures, id, refusal) == nullptr) return refusal;
    }
    preview.textures = textures;
    preview.table = &table;
    preview.compare = compare != nullptr && !compare->is_null() ? &other : nullptr;
    Canvas canvas{};
    int skipped = 0;
    if (!renderPreview(preview, canvas, skipped, why)) return errorResponse(400, why);
    std::vector<unsigned char> png;
    if (!encodePng(canvas.width, canvas.height, canvas.rgba.data(), png, kPngQuickLevel)) return errorResponse(400, "the preview cannot be encoded");
    HttpResponse response = pngResponse(png);
    response.headers.push_back(HttpHeader{"X-Glyphstudio-Skipped", std::to_string(skipped)});
    if (canvas.cutFrom > 0) response.headers.push_back(HttpHeader{"X-Glyphstudio-Cut", previewCutMessage(canvas)});
    if (skipped > 0) {
        response.headers.push_back(HttpHeader{"X-Glyphstudio-Skipped-Characters", skippedCharacterNames(preview.text, preview.map)});
    }
    return response;
}

HttpResponse suggestResponse(StudioState& state, const std::string& body) {
    json::object request;
    PropTable table{};
    HttpResponse refusal{};
    if (!parseTableRequest(body, request, table, refusal)) return refusal;
    std::string why;
    long long gap = 0;
    if (!integerMember(request, "gap", -32767, 32767, gap, why)) return errorResponse(400, why);
    const TextureDictionary* textures = texturesOfRequest(state, request, refusal);
    if (textures == nullptr) return refusal;
    for (int id = 0; id < kFontCount; ++id) {
        const Texture* texture = textureOfFont(*textures, id, refusal);
        if (texture == nullptr) return refusal;
        suggestWidths(kFontFaces[id], *texture, static_cast<int>(gap), table.font[id]);
    }
    return jsonResponse(json::object{{"fonts", fontsToJson(table)}});
}
