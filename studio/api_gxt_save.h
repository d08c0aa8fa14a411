// POST /api/gxt: a text file the page edited, written as the game reads it.
#pragma once
#include <string>

#include "http_exchange.h"

// {"file": NAME, "stamp": null or the stamp read, "map": MAP, "entries":
// [{"key", "text"} or {"key", "codes"}, ...]} in the order the texts are to
// lie in the file, each text in the map's characters with \x{HEX} for a code
// of its own, or the codes themselves (as the page sends them): the file
// written as Glyphlens gxt-build writes it, the one it replaces kept as
// NAME.bak; {"file", "stamp", "backup", "size"}. A text file larger than the
// game reads is refused before anything is written.
HttpResponse writeGxtResponse(const std::string& body);
