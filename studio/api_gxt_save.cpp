#include "api_gxt_save.h"

#include <algorithm>
#include <set>
#include <boost/json.hpp>

#include "api_json.h"
#include "api_response.h"
#include "api_texts.h"
#include "content_stamp.h"
#include "gxt_text_lines.h"
#include "gxt_writer.h"
#include "request_inputs.h"
#include "stamped_save.h"
#include "table_name.h"
#include "utf8_text.h"

namespace json = boost::json;

namespace {

bool isGxtFileName(const std::string& name) {
    return isPlainFileName(name) && name.size() > 4 && equalsIgnoringCase(name.substr(name.size() - 4), ".gxt");
}

// A name the folder lists, or a new one directly in the folder or in a text
// folder the listing has.
bool isSavedGxtName(const std::string& name) {
    const std::vector<std::string> listed = gxtFilesInFolder();
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) return true;
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) return isGxtFileName(name);
    const std::string folder = name.substr(0, slash + 1);
    const bool known = std::any_of(listed.begin(), listed.end(), [&](const std::string& other) {
        return other.compare(0, folder.size(), folder) == 0;
    });
    return known && isGxtFileName(name.substr(slash + 1));
}

}  // namespace

HttpResponse writeGxtResponse(const std::string& body) {
    json::object request;
    std::string why;
    if (!parseJsonObject(body, request, why)) return errorResponse(400, why);
    const json::value* file = request.if_contains("file");
    if (file == nullptr || !file->is_string() || !isSavedGxtName(std::string(file->get_string()))) {
        return errorResponse(400, "\"file\" must be a text file of the folder, or a new NAME.gxt in it");
    }
    const std::string name(file->get_string());
    HttpResponse refusal{};
    const json::value* stamp = request.if_contains("stamp");
    if (!stampOfRequest(stamp, refusal)) return refusal;
    CharMap map{};
    bool mapGiven = false;
    if (!mapOfRequest(request, map, mapGiven, refusal)) return refusal;
    if (!mapGiven) charMapByName("game", map, why);
    const json::value* given = request.if_contains("entries");
    if (given == nullptr || !given->is_array()) return errorResponse(400, "\"entries\" must be [{\"key\", \"text\"}, ...]");
    std::vector<GxtEntry> entries;
    std::set<std::string> keys;
    for (const json::value& item : given->get_array()) {
        const json::object* entry = item.if_object();
        const json::value* key = entry != nullptr ? entry->if_contains("key") : nullptr;
        const json::value* text = entry != nullptr ? entry->if_contains("text") : nullptr;
        const json::value* codes = entry != nullptr ? entry->if_contains("codes") : nullptr;
        if (key == nullptr || !key->is_string() || !((text != nullptr && text->is_string()) || (codes != nullptr && codes->is_array()))) {
            return errorResponse(400, "\"entries\" must be [{\"key\", \"text\" or \"codes\"}, ...]");
        }
        const std::string keyText(key->get_string());
        const std::string named = "entry " + std::to_string(entries.size() + 1) + " (" + asUtf8(keyText) + "): ";
        if (codes != nullptr && codes->is_array()) {
            // The codes as the page has them: nothing read through a map that may have changed since.
            if (!isGxtKey(keyText)) return errorResponse(400, named + "the key is not 1 to 7 of A-Z, 0-9 and _");
            std::vector<std::uint16_t> given;
            for (const json::value& code : codes->get_array()) {
                if (!code.is_int64() || code.get_int64() < 1 || code.get_int64() > 65535) {
                    return errorResponse(400, named + "a code is not 1 to 65535");
                }
                given.push_back(static_cast<std::uint16_t>(code.get_int64()));
            }
            GxtEntry read;
            read.key = keyText;
            read.codes = std::move(given);
            if (!keys.insert(keyText).second) return errorResponse(400, "the key " + keyText + " is given twice");
            entries.push_back(std::move(read));
            continue;
        }
        const std::string line = keyText + "\t" + std::string(text->get_string());
        std::vector<GxtEntry> one;
        // A line end in a text would read as a second entry.
        if (line.find_first_of("\r\n") != std::string::npos) {
            return errorResponse(400, asUtf8(keyText) + ": a text holds no line end (the game breaks no line on one)");
        }
        if (!parseGxtTextLines(line, map, one, why) || one.size() != 1) {
            const std::string what = why.compare(0, 8, "line 1: ") == 0 ? why.substr(8) : why;
            return errorResponse(400, named + what);
        }
        if (!keys.insert(keyText).second) return errorResponse(400, "the key " + keyText + " is given twice");
        entries.push_back(std::move(one[0]));
    }
    if (!fitsTheGame(entries, why)) return errorResponse(400, why + "; nothing was written");
    const std::vector<unsigned char> bytes = gxtBytesOf(entries);
    const std::string content(bytes.begin(), bytes.end());
    std::string backup;
    if (!saveStamped(name, *stamp, content, backup, refusal)) return refusal;
    json::value kept = nullptr;
    if (!backup.empty()) kept = asUtf8(backup);
    return jsonResponse(json::object{{"file", name}, {"stamp", stampOfBytes(content)}, {"backup", kept}, {"size", content.size()}});
}
