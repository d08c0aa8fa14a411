// What the requests share: the folder's dictionary, a draft, a font's
// texture, the files a request may name and the characters it draws.
#pragma once
#include <boost/json/object.hpp>
#include <string>
#include <vector>

#include "char_map.h"
#include "http_exchange.h"
#include "studio_state.h"
#include "txd_reader.h"

// The dictionary, or the answer that it is missing or unreadable.
bool dictionaryReady(StudioState& state, HttpResponse& refusal);

// The textures a request draws from: the draft it names in "draft", else the
// folder's dictionary; nullptr, with the answer, when they are not there.
const TextureDictionary* texturesOfRequest(StudioState& state, const boost::json::object& request, HttpResponse& refusal);

// The font's texture, or a 404 naming it.
const Texture* textureOfFont(const TextureDictionary& textures, int font, HttpResponse& refusal);

// "U+20AC U+0104": the first characters of text a preview skips (no glyph
// through map), each once, as the X-Glyphstudio-Skipped-Characters header
// names them.
std::string skippedCharacterNames(const std::string& text, const CharMap* map);

// A name a request gives (what: "map", "style") for a built-in one or a file
// directly in the folder, never a path, which would let a request read any
// file; false with the answer (400 a path, 404 a file not there) otherwise.
bool isBuiltInOrFolderFile(const std::string& name, bool builtIn, const char* what, HttpResponse& refusal);

// The optional "map": a built-in map's name or a map file directly in the
// folder (never a path, which would let a request read any file); absent or
// null, the game's own codes. False with the answer when it is none of these.
bool mapOfRequest(const boost::json::object& request, CharMap& map, bool& given, HttpResponse& refusal);

// Tables and maps are regular files directly in the folder, never links to
// elsewhere: false, with the answer, unless name is one that can be opened.
// absentStatus and absentMessage answer a name that is none; a file that is
// there but cannot be opened (no descriptors left, no permission) is a 503
// with the system's reason.
bool isFolderFile(const std::string& name, HttpResponse& refusal, int absentStatus, const std::string& absentMessage);

// The draft a request's "draft" member names; nullptr, with the answer, when
// it is no draft's id or one dropped since.
const ForgeDraft* draftOfRequest(StudioState& state, const boost::json::value& id, HttpResponse& refusal);

// A dictionary's font texture as PNG, encoded once into pngs[font] at the
// zlib level given (a draft's, shown once, at the fastest).
HttpResponse texturePngResponse(const TextureDictionary& textures, std::vector<unsigned char> (&pngs)[3], int font,
                                int level);
