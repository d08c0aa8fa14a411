// GET /api/texture/*.png, POST /api/preview, POST /api/suggest: the
// dictionary's pixels (or a draft's) through Glyphlens's own code.
#include <boost/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "api.h"
#include "api_drawing.h"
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

namespace {

// How many of the skipped characters a preview names, the first ones.
constexpr std::size_t kSkippedNamed = 32;

}  // namespace

std::string skippedCharacterNames(const std::string& text, const CharMap* map) {
    std::string names;
    for (unsigned long codePoint : skippedCharactersOf(text, map, kSkippedNamed)) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04lX", codePoint);
        if (!names.empty()) names += ' ';
        names += name;
    }
    return names;
}

// The dictionary, or the answer that it is missing or unreadable (503 when
// it is there but cannot be opened).
bool dictionaryReady(StudioState& state, HttpResponse& refusal) {
    std::string why;
    const DictionaryState dictionary = refreshDictionary(state.dictionary, why);
    if (dictionary == DictionaryState::ready) return true;
    refusal = errorResponse(dictionary == DictionaryState::blocked ? 503 : 404, why);
    return false;
}

// The textures a request draws from: the draft it names in "draft", else the
// folder's dictionary; nullptr, with the answer, when they are not there.
const TextureDictionary* texturesOfRequest(StudioState& state, const json::object& request, HttpResponse& refusal) {
    const json::value* draft = request.if_contains("draft");
    if (draft == nullptr || draft->is_null()) return dictionaryReady(state, refusal) ? &state.dictionary.textures : nullptr;
    const ForgeDraft* found = draftOfRequest(state, *draft, refusal);
    return found == nullptr ? nullptr : &found->textures;
}

// The font's texture, or a 404 naming it.
const Texture* textureOfFont(const TextureDictionary& textures, int font, HttpResponse& refusal) {
    const Texture* texture = findTexture(textures, kFontFaces[font].textureName);
    if (texture == nullptr) {
        refusal = errorResponse(404, missingTextureMessage(kFontFaces[font]));
    }
    return texture;
}

bool isBuiltInOrFolderFile(const std::string& name, bool builtIn, const char* what, HttpResponse& refusal) {
    const std::string kind = what;
    if (!builtIn && !isPlainFileName(name)) {
        refusal = errorResponse(400, "\"" + kind + "\" must name a built-in " + kind + " or a " + kind + " file in the folder");
        return false;
    }
    return builtIn || isFolderFile(name, refusal, 404, name + ": no built-in " + kind + " of that name and no such file in the folder");
}

// The optional "map": a built-in map's name or a map file directly in the
// folder (never a path, which would let a request read any file); absent or
// null, the game's own codes. False with the answer when it is none of these.
bool mapOfRequest(const json::object& request, CharMap& map, bool& given, HttpResponse& refusal) {
    given = false;
    const json::value* value = request.if_contains("map");
    if (value == nullptr || value->is_null()) return true;
    if (!value->is_string()) {
        refusal = errorResponse(400, "\"map\" must be a string");
        return false;
    }
    const std::string name(value->get_string());
    bool builtIn = false;
    for (int i = 0; i < kBuiltInCharMapCount; ++i) builtIn = builtIn || name == kBuiltInCharMaps[i].name;
    if (!isBuiltInOrFolderFile(name, builtIn, "map", refusal)) return false;
    std::string why;
    if (!charMapByName(name.c_str(), map, why)) {
        refusal = errorResponse(400, why);
        return false;
    }
    given = true;
    return true;
}

HttpResponse textureResponse(StudioState& state, int font) {
    HttpResponse refusal{};
    if (!dictionaryReady(state, refusal)) return refusal;
    return texturePngResponse(state.dictionary.textures, state.dictionary.png, font, kPngDeflateLevel);
}

HttpResponse texturePngResponse(const TextureDictionary& textures, std::vector<unsigned char> (&pngs)[3], int font,
                                int level) {
    HttpResponse refusal{};
    const Texture* texture = textureOfFont(textures, font, refusal);
    if (texture == nullptr) return refusal;
    std::vector<unsigned char>& png = pngs[font];
    if (png.empty() && !encodePng(texture->width, texture->height, texture->rgba.data(), png, level)) {
        png.clear();
        return errorResponse(400, std::string("the texture of ") + kFontFaces[font].title + " cannot be encoded");
    }
    return pngResponse(png);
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
