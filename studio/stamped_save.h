// A file of the folder saved as the tables are: a new one only where no file
// has the name (stamp null), an existing one only while it still has the
// stamp the page read it with; the bytes it had are kept as a backup.
#pragma once
#include <string>

#include <boost/json/value.hpp>

#include "http_exchange.h"

// Reads stamp ("stamp" of a request: a string or null); false with the
// answer when it is neither.
bool stampOfRequest(const boost::json::value* stamp, HttpResponse& refusal);

// Writes bytes to path, whole or not at all. False with the answer (409 when
// the file is there for a new one, gone or changed for a replacement; 400
// when it cannot be written); backup names the copy kept, or is empty.
bool saveStamped(const std::string& path, const boost::json::value& stamp, const std::string& bytes,
                 std::string& backup, HttpResponse& refusal);
