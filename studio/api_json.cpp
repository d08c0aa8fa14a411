/*
 * Converts width tables to and from JSON, checks request bodies and builds JSON answers. A body
 * goes through parseJsonObject, then fontsFromJson, which hands the fonts one by one to
 * fontFromJson; the number checks underneath accept whole numbers alone. The first failure ends
 * the reading with a sentence in why, and parseTableRequest turns that sentence into a 400 answer.
 * Outputs are filled while reading, so after false a table may hold a mix of new and old widths
 * and must not be used.
 */
#include "api_json.h"

#include <boost/json.hpp>

#include "api_response.h"
#include "utf8_text.h"

namespace json = boost::json;

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";

// A JSON number that is a whole number (not 1.0, not true).
bool wholeNumberOf(const json::value& value, long long& number) {
    if (value.is_int64()) {
        number = value.get_int64();
        return true;
    }
    if (value.is_uint64()) {
        const std::uint64_t unsignedNumber = value.get_uint64();
        // Above this limit, the largest long long, the cast could not keep the value:
        // 9223372036854775808 is refused instead of coming out negative.
        if (unsignedNumber > 0x7FFFFFFFFFFFFFFFull) return false;
        number = static_cast<long long>(unsignedNumber);
        return true;
    }
    return false;
}

bool widthOf(const json::value& value, std::uint16_t& width) {
    long long number = 0;
    // The range is tested on the wide number before narrowing, as 16 bits would turn 65536 into 0
    // and -1 into 65535.
    if (!wholeNumberOf(value, number) || number < 0 || number > 65535) return false;
    width = static_cast<std::uint16_t>(number);
    return true;
}

bool fontFromJson(const json::value& value, FontProps& font, int id, std::string& why) {
    const std::string which = "font " + std::to_string(id);
    const json::object* object = value.if_object();
    if (object == nullptr) {
        why = which + " is no object";
        return false;
    }
    const json::value* prop = object->if_contains("prop");
    if (prop == nullptr || !prop->is_array() || prop->get_array().size() != kPropCount) {
        why = which + ": \"prop\" must be an array of 192 integers";
        return false;
    }
    for (int k = 0; k < kPropCount; ++k) {
        if (!widthOf(prop->get_array()[static_cast<std::size_t>(k)], font.prop[k])) {
            why = which + ": prop " + std::to_string(k) + " is no integer from 0 to 65535";
            return false;
        }
    }
    const json::value* unprop = object->if_contains("unprop");
    if (unprop == nullptr || !widthOf(*unprop, font.unprop)) {
        why = which + ": \"unprop\" must be an integer from 0 to 65535";
        return false;
    }
    return true;
}

}  // namespace

json::value fontsToJson(const PropTable& table) {
    json::array fonts;
    for (const FontProps& font : table.font) {
        json::array prop;
        for (std::uint16_t width : font.prop) prop.emplace_back(width);
        fonts.emplace_back(json::object{{"prop", std::move(prop)}, {"unprop", font.unprop}});
    }
    return fonts;
}

bool fontsFromJson(const json::object& object, PropTable& table, std::string& why) {
    const json::value* fonts = object.if_contains("fonts");
    if (fonts == nullptr || !fonts->is_array() || fonts->get_array().size() != kFontCount) {
        why = "\"fonts\" must be an array of three fonts: BANK, PAGER, HEADING";
        return false;
    }
    // The place in the array is the font's id, the same order fontsToJson writes; errors count
    // from 0, so the third font is "font 2".
    for (int id = 0; id < kFontCount; ++id) {
        if (!fontFromJson(fonts->get_array()[static_cast<std::size_t>(id)], table.font[id], id, why)) return false;
    }
    return true;
}

bool parseJsonObject(const std::string& body, json::object& object, std::string& why) {
    boost::system::error_code error;
    // With an error code given, malformed text comes back as an error instead of an exception;
    // more text after the first value is an error too.
    json::value value = json::parse(body, error);
    if (error) {
        why = "the body is no JSON: " + error.message();
        return false;
    }
    if (!value.is_object()) {
        why = "the body must be a JSON object";
        return false;
    }
    object = std::move(value.get_object());
    return true;
}

bool parseTableRequest(const std::string& body, json::object& request, PropTable& table, HttpResponse& refusal) {
    std::string why;
    if (parseJsonObject(body, request, why) && fontsFromJson(request, table, why)) return true;
    refusal = errorResponse(400, why);
    return false;
}

bool integerMember(const json::object& object, const char* name, long long lowest, long long highest,
                   long long& number, std::string& why) {
    const json::value* value = object.if_contains(name);
    // number is written before the range test, so on false it may hold the value that was out of
    // range.
    if (value == nullptr || !wholeNumberOf(*value, number) || number < lowest || number > highest) {
        why = std::string("\"") + name + "\" must be an integer from " + std::to_string(lowest) + " to " +
              std::to_string(highest);
        return false;
    }
    return true;
}

HttpResponse jsonResponse(const json::value& value) { return HttpResponse{200, kJsonType, {}, json::serialize(value)}; }

HttpResponse errorResponse(int status, const std::string& message) {
    return HttpResponse{status, kJsonType, {}, json::serialize(json::object{{"error", asUtf8(message)}})};
}
