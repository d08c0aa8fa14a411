// What the requests share: the folder's dictionary, a draft, a font's
// texture, the files a request may name and the characters it draws.
#include "request_inputs.h"

#include <boost/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "api_response.h"
#include "file_opening.h"
#include "font_faces.h"
#include "game_text.h"
#include "png_file.h"
#include "table_name.h"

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

bool isFolderFile(const std::string& name, HttpResponse& refusal, int absentStatus, const std::string& absentMessage) {
    std::string why;
    switch (tryOpeningFolderFile(name, why)) {
        case FileOpening::opened: return true;
        case FileOpening::absent: refusal = errorResponse(absentStatus, absentMessage); return false;
        case FileOpening::failed: refusal = errorResponse(503, name + " cannot be opened: " + why); return false;
    }
    return false;
}

const ForgeDraft* draftOfRequest(StudioState& state, const json::value& id, HttpResponse& refusal) {
    if (!id.is_int64() && !id.is_uint64()) {
        refusal = errorResponse(400, "\"draft\" must be a draft's id");
        return nullptr;
    }
    const long long number = id.is_int64() ? id.get_int64() : -1;
    const ForgeDraft* draft = number > 0 && number <= 0xFFFFFFFFll ? findDraft(state.drafts, static_cast<unsigned>(number)) : nullptr;
    if (draft == nullptr) refusal = errorResponse(404, "no such draft (only the last " + std::to_string(kKeptDrafts) + " are kept)");
    return draft;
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
