// The character maps in the interface: the built-in ones and the folder's
// map files, each as the page labels the game's codes with it, and a map
// the page edited saved as a map file.
#pragma once
#include <boost/json/array.hpp>
#include <string>
#include <vector>

#include "http_exchange.h"
#include "studio_state.h"

// The .map files directly in the folder, sorted.
std::vector<std::string> mapFilesInFolder();

// [{"name", "description"}] of the built-in maps, in their order.
boost::json::array builtInMapsJson();

// GET /api/map?name=NAME: {"name", "stamp" (null for a built-in map),
// "characters": the code point each code 32-223 reads as (0: none),
// "written": the same where a text writes the character itself (0: \x{HEX}),
// "named": the codes the map itself names, "twice": [{"character", "codes"}]
// for a character it puts at more than one code, "noGlyph": {"bank": [codes
// the map names whose cell is empty], ...} (null without a dictionary)}.
HttpResponse mapResponse(StudioState& state, const std::string& name);

// POST /api/map {"name": "NAME.map", "stamp": null or the stamp read,
// "characters": [[code, code point], ...]}: written as a map file, the file
// it replaces kept as NAME.map.bak; {"name", "stamp", "backup"}.
HttpResponse writeMapResponse(const std::string& body);
