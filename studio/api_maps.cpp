#include "api_maps.h"

#include <algorithm>
#include <cstdio>
#include <boost/json.hpp>

#include "api_json.h"
#include "api_response.h"
#include "plain_text.h"
#include "char_map.h"
#include "content_stamp.h"
#include "dictionary_cache.h"
#include "folder_listing.h"
#include "font_faces.h"
#include "game_text.h"
#include "gxt_check.h"
#include "request_inputs.h"
#include "stamped_save.h"
#include "table_name.h"

namespace json = boost::json;

namespace {

constexpr int kFirstCode = 32;

bool isMapName(const std::string& name) {
    return isPlainFileName(name) && name.size() > 4 && equalsIgnoringCase(name.substr(name.size() - 4), ".map");
}

bool isListedMap(const std::string& name, const std::string&) { return isMapName(name); }

bool isBuiltInMap(const std::string& name) {
    for (int i = 0; i < kBuiltInCharMapCount; ++i) {
        if (name == kBuiltInCharMaps[i].name) return true;
    }
    return false;
}

bool isCharacter(std::int64_t value) { return value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

// A character a comment may show: none that would end or garble the line.
bool isShownInComment(std::uint32_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); }


// The codes of the map whose cell is empty in each font of the dictionary.
json::value emptyCellsOf(StudioState& state, const CharMap& map) {
    std::string why;
    if (refreshDictionary(state.dictionary, why) != DictionaryState::ready) return nullptr;
    json::object fonts;
    for (int font = 0; font < kFontCount; ++font) {
        const Texture* texture = findTexture(state.dictionary.textures, kFontFaces[font].textureName);
        if (texture == nullptr || texture->rgba.empty()) continue;
        json::array codes;
        for (int slot = 0; slot < kPropCount; ++slot) {
            if (map.codePoint[slot] != 0 && map.codePoint[slot] != ' ' && cellIsEmpty(kFontFaces[font], *texture, slot)) {
                codes.emplace_back(slot + kFirstCode);
            }
        }
        fonts[kFontFaces[font].option] = std::move(codes);
    }
    return fonts;
}

}  // namespace

std::vector<std::string> mapFilesInFolder() {
    std::vector<FolderEntry> entries;
    if (!listFolder(".", entries)) return {};
    std::vector<std::string> names = keptFiles(entries, "", isListedMap);
    std::sort(names.begin(), names.end());
    return names;
}

json::array builtInMapsJson() {
    json::array maps;
    for (int i = 0; i < kBuiltInCharMapCount; ++i) {
        maps.emplace_back(json::object{{"name", kBuiltInCharMaps[i].name}, {"description", kBuiltInCharMaps[i].description}});
    }
    return maps;
}

HttpResponse mapResponse(StudioState& state, const std::string& name) {
    const bool builtIn = isBuiltInMap(name);
    HttpResponse refusal{};
    if (!builtIn && !isMapName(name)) return errorResponse(400, "not a built-in map or a .map file in the folder: " + name);
    if (!isBuiltInOrFolderFile(name, builtIn, "map", refusal)) return refusal;
    json::value stamp = nullptr;
    std::string before, after;
    if (!builtIn && !stampOfFile(name.c_str(), before)) return errorResponse(409, name + " cannot be read in full");
    CharMap map{};
    std::string why;
    if (!charMapByName(name.c_str(), map, why)) return errorResponse(400, why);
    if (!builtIn) {
        if (!stampOfFile(name.c_str(), after) || after != before) return errorResponse(409, name + " changed while it was read");
        stamp = before;
    }
    const WrittenCharacters written = writtenCharactersOf(map);
    json::array characters, writtenAs, named, twice;
    for (int slot = 0; slot < kPropCount; ++slot) {
        characters.emplace_back(characterOfCode(map, slot + kFirstCode));
        writtenAs.emplace_back(written.of[slot]);
        if (map.codePoint[slot] != 0) named.emplace_back(slot + kFirstCode);
        const std::uint32_t c = map.codePoint[slot];
        if (c == 0 || slotOfCodePoint(map, c) != slot) continue;  // each character once, at its first code
        json::array codes;
        for (int other = slot; other < kPropCount; ++other) {
            if (map.codePoint[other] == c) codes.emplace_back(other + kFirstCode);
        }
        if (codes.size() > 1) twice.emplace_back(json::object{{"character", c}, {"codes", std::move(codes)}});
    }
    return jsonResponse(json::object{{"name", name},
                                     {"stamp", stamp},
                                     {"characters", std::move(characters)},
                                     {"written", std::move(writtenAs)},
                                     {"named", std::move(named)},
                                     {"twice", std::move(twice)},
                                     {"noGlyph", emptyCellsOf(state, map)}});
}

HttpResponse writeMapResponse(const std::string& body) {
    json::object request;
    std::string why;
    if (!parseJsonObject(body, request, why)) return errorResponse(400, why);
    const json::value* file = request.if_contains("name");
    if (file == nullptr || !file->is_string() || !isMapName(std::string(file->get_string()))) {
        return errorResponse(400, "\"name\" must be a map file's name: letters, digits, - _ . and space, ending in .map");
    }
    const std::string name(file->get_string());
    HttpResponse refusal{};
    const json::value* stamp = request.if_contains("stamp");
    if (!stampOfRequest(stamp, refusal)) return refusal;
    const json::value* given = request.if_contains("characters");
    if (given == nullptr || !given->is_array()) return errorResponse(400, "\"characters\" must be [[code, code point], ...]");
    std::uint32_t codePoint[kPropCount] = {};
    for (const json::value& pair : given->get_array()) {
        const json::array* both = pair.if_array();
        if (both == nullptr || both->size() != 2 || !(*both)[0].is_int64() || !(*both)[1].is_int64()) {
            return errorResponse(400, "\"characters\" must be [[code, code point], ...]");
        }
        const std::int64_t code = (*both)[0].get_int64();
        const std::int64_t value = (*both)[1].get_int64();
        if (code < kFirstCode || code >= kFirstCode + kPropCount) {
            return errorResponse(400, "code " + std::to_string(code) + " lies outside 32 to 223");
        }
        if (!isCharacter(value)) return errorResponse(400, "code " + std::to_string(code) + ": no character has that number");
        if (codePoint[code - kFirstCode] != 0) return errorResponse(400, "code " + std::to_string(code) + " is given twice");
        codePoint[code - kFirstCode] = static_cast<std::uint32_t>(value);
    }
    std::string text =
        "# A map file saved by Glyphstudio: the character each of the game's codes shows, CODE U+XXXX.\n"
        "# Codes not named keep the game's own characters.\n";
    for (int slot = 0; slot < kPropCount; ++slot) {
        const std::uint32_t c = codePoint[slot];
        if (c == 0) continue;
        char line[48];
        std::snprintf(line, sizeof line, "%d U+%04X", slot + kFirstCode, static_cast<unsigned>(c));
        text += line;
        if (isShownInComment(c)) {
            text += "  # ";
            appendUtf8(text, c);
        }
        text += "\n";
    }
    std::string backup;
    if (!saveStamped(name, *stamp, text, backup, refusal)) return refusal;
    json::value kept = nullptr;
    if (!backup.empty()) kept = backup;
    return jsonResponse(json::object{{"name", name}, {"stamp", stampOfBytes(text)}, {"backup", kept}});
}
