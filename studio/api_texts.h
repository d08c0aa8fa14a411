// The game's own texts in the interface: the folder's GXT files, one laid
// out or drawn on the game's screen in a style, and all of them checked
// against the table being edited.
#pragma once
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string>
#include <vector>

#include "http_exchange.h"
#include "prop_table.h"
#include "studio_state.h"

// The .gxt files directly in the folder and in its TEXT folder (any letter
// case, as the folder spells it: "TEXT/american.gxt"), sorted.
std::vector<std::string> gxtFilesInFolder();

// The built-in styles, in their order: [{"name", "font"}], font as --font names it.
boost::json::array builtInStylesJson();

// GET /api/gxt?file=NAME: {"file", "entries": [{"key", "codes"}], "unseen",
// "counts": [[code, count], ...]}.
HttpResponse gxtResponse(const std::string& name);

// POST /api/layout {"fonts", "style", "text" or "gxt" and "key", "map"}: the
// layout as Glyphlens layout --json prints it.
HttpResponse layoutResponse(const std::string& body);

// POST /api/check {"fonts", "gxt", "styles"}: the keys that would hang the
// game, have too many lines or glyphs off the screen, and the used codes
// with an empty cell or width 0, by font.
HttpResponse textCheckResponse(StudioState& state, const std::string& body);

// POST /api/preview with a "style": the text on the game's "screen".
HttpResponse styledPreviewResponse(StudioState& state, const boost::json::object& request, const PropTable& table);
