// The JSON side of the interface: tables as JSON, request bodies, answers.
#pragma once
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <string>

#include "http_exchange.h"
#include "prop_table.h"

// {"fonts": [{"prop": [192 integers], "unprop": integer}, ...]}'s array, three fonts.
boost::json::value fontsToJson(const PropTable& table);

// The "fonts" member of object into table; false, with why, unless it is an
// array of three fonts, each with 192 "prop" integers and an "unprop"
// integer, every one 0 to 65535.
bool fontsFromJson(const boost::json::object& object, PropTable& table, std::string& why);

// The body as a JSON object; false, with why, otherwise.
bool parseJsonObject(const std::string& body, boost::json::object& object, std::string& why);

// The body as a JSON object with a table in "fonts"; false, with the 400
// answer in refusal, otherwise.
bool parseTableRequest(const std::string& body, boost::json::object& request, PropTable& table, HttpResponse& refusal);

// The member as a whole number within [lowest, highest]; false, with why, when
// it is missing, not an integer or out of range.
bool integerMember(const boost::json::object& object, const char* name, long long lowest, long long highest,
                   long long& number, std::string& why);

// 200 with the value as JSON.
HttpResponse jsonResponse(const boost::json::value& value);
