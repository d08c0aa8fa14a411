// GET /api/folder, GET and POST /api/table, GET /api/live.
#include <algorithm>
#include <boost/json.hpp>

#include "api.h"
#include "api_json.h"
#include "api_texts.h"
#include "api_maps.h"
#include "api_response.h"
#include "content_stamp.h"
#include "file_access.h"
#include "file_bytes.h"
#include "file_opening.h"
#include "folder_listing.h"
#include "font_faces.h"
#include "live_editing.h"
#include "live_log.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "request_inputs.h"
#include "table_in_executable.h"
#include "table_name.h"
#include "target_list.h"
#include "target_list_note.h"
#include "transfer_checks.h"
#include "utf8_text.h"

namespace json = boost::json;

namespace {

constexpr std::uint64_t kLargestListedText = 1u << 20;
constexpr std::size_t kLogTail = 64u << 10;
constexpr std::size_t kLogLines = 20;

bool isSmallRegularFile(const char* path) {
    std::FILE* file = openRegularFile(path, "rb");
    if (file == nullptr) return false;
    const bool small = fileBytesOf(file).size <= kLargestListedText;
    std::fclose(file);
    return small;
}

// A table text: its name by the rule, small, and holding values.
bool isListedTable(const std::string& name, const std::string& path) {
    if (!isAcceptedTableName(name) || !isSmallRegularFile(path.c_str())) return false;
    propTable = PropTable{};
    return readPropTextQuietly(path.c_str()) == PropTextRead::values;
}

// The targets of IntrvlAddr.dat whose lines can be transferred.
json::array targetsInFolder() {
    TargetList().swap(targetList);
    static_cast<void>(loadTargets());
    json::array targets;
    for (const TargetEntry& entry : targetList) {
        if (!isComplete(entry)) continue;
        targets.emplace_back(json::object{{"id", entry.id},
                                          {"name", asUtf8(entry.name)},
                                          {"file", asUtf8(entry.fileName)},
                                          {"offset", hexText(entry.offset)}});
    }
    return targets;
}

// The table and the stamp of the bytes it was read from: read again when
// the file changed while it was read.
PropTextRead readTableWithStamp(const std::string& name, PropTable& table, std::string& stamp, std::string& message) {
    PropTextRead result = PropTextRead::missing;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string bytes;
        const WholeFileRead whole = readWholeFile(name.c_str(), kLargestStampedFile, bytes);
        if (whole == WholeFileRead::tooLarge) {
            message = "[Error] " + name + " is larger than 256 MiB: too large for a table text.";
            return PropTextRead::unreadable;
        }
        const bool stamped = whole == WholeFileRead::read;
        const std::string before = stamped ? stampOfBytes(bytes) : std::string();
        bytes = std::string();
        propTable = PropTable{};
        {
            CaughtMessages caught;
            result = readPropText(name.c_str());
            message = caught.text();
        }
        if (result != PropTextRead::values) return result;
        if (!stamped) continue;
        std::string after;
        if (stampOfFile(name.c_str(), after) && after == before) {
            table = propTable;
            stamp = before;
            return result;
        }
    }
    message = "[Error] " + name + " keeps changing while it is read.";
    return PropTextRead::unreadable;
}

}  // namespace

std::vector<std::string> tableTextsInFolder() {
    std::vector<FolderEntry> entries;
    if (!listFolder(".", entries)) return {};
    std::vector<std::string> names = keptFiles(entries, "", isListedTable);
    std::sort(names.begin(), names.end());
    return names;
}

HttpResponse folderResponse(StudioState& state) {
    std::string why;
    const DictionaryState dictionary = refreshDictionary(state.dictionary, why);
    json::object fonts;
    for (int id = 0; id < kFontCount; ++id) {
        fonts[kFontFaces[id].option] =
            dictionary == DictionaryState::ready && findTexture(state.dictionary.textures, kFontFaces[id].textureName) != nullptr;
    }
    std::string path;
    json::value textures = nullptr;
    if (findDictionaryPath(path)) textures = asUtf8(path);
    json::value texturesStamp = nullptr;
    std::string stamp;
    if (dictionary == DictionaryState::ready) texturesStamp = state.dictionary.stamp;
    else if (!path.empty() && stampOfFile(path.c_str(), stamp)) texturesStamp = stamp;
    json::array tables;
    for (const std::string& name : tableTextsInFolder()) tables.emplace_back(name);
    json::array fontFiles;
    for (const std::string& name : fontFilesInFolder()) fontFiles.emplace_back(asUtf8(name));
    const std::string note = missingTargetListNote();
    return jsonResponse(json::object{{"folder", asUtf8(state.folder)},
                                     {"texts", json::value_from(gxtFilesInFolder())},
                                     {"styles", builtInStylesJson()},
                                     {"maps", builtInMapsJson()},
                                     {"mapFiles", json::value_from(mapFilesInFolder())},
                                     {"textures", textures},
                                     {"fonts", fonts},
                                     {"tables", tables},
                                     {"targets", targetsInFolder()},
                                     {"targetsNote", note.empty() ? json::value(nullptr) : json::value(note)},
                                     {"texturesStamp", texturesStamp},
                                     {"fontFiles", fontFiles}});
}

HttpResponse readTableResponse(const std::string& name) {
    if (!isAcceptedTableName(name)) return errorResponse(400, "not a table text name: " + name);
    HttpResponse refusal{};
    if (!isFolderFile(name, refusal, 404, "[Error] " + name + ": not found")) return refusal;
    PropTable table{};
    std::string stamp;
    std::string message;
    switch (readTableWithStamp(name, table, stamp, message)) {
        case PropTextRead::values: break;
        case PropTextRead::missing: return errorResponse(404, message);
        case PropTextRead::unreadable:
        case PropTextRead::noValues: return errorResponse(400, message);
    }
    return jsonResponse(json::object{{"file", name}, {"stamp", stamp}, {"fonts", fontsToJson(table)}});
}

HttpResponse writeTableResponse(const std::string& body) {
    json::object request;
    std::string why;
    if (!parseJsonObject(body, request, why)) return errorResponse(400, why);
    const json::value* file = request.if_contains("file");
    if (file == nullptr || !file->is_string()) return errorResponse(400, "\"file\" must be a table text name");
    const std::string name(file->get_string());
    if (!isAcceptedTableName(name)) return errorResponse(400, "not a table text name: " + name);
    const json::value* stamp = request.if_contains("stamp");
    if (stamp == nullptr || !(stamp->is_null() || stamp->is_string())) {
        return errorResponse(400, "\"stamp\" must be the stamp the file was read with, or null for a new file");
    }
    PropTable table{};
    if (!fontsFromJson(request, table, why)) return errorResponse(400, why);
    {
        // A text written over a target's executable would destroy it.
        TargetList().swap(targetList);
        static_cast<void>(loadTargets());
        CaughtMessages caught;
        for (const TargetEntry& entry : targetList) {
            if (!textIsNotTheExecutable(entry, name.c_str())) return errorResponse(400, caught.text());
        }
    }
    // Compared just before the write: a file changed on disk is never overwritten.
    if (stamp->is_null()) {
        if (pathExists(name.c_str())) return errorResponse(409, name + " exists already");
    } else {
        HttpResponse refusal{};
        if (!isFolderFile(name, refusal, 409, name + " is no longer there to be replaced")) return refusal;
        std::string current;
        if (!stampOfFile(name.c_str(), current)) return errorResponse(409, name + " is no longer there to be replaced");
        if (current != std::string(stamp->get_string())) return errorResponse(409, name + " changed on disk since it was read");
    }
    if (!writePropText(name.c_str(), name.c_str(), tableSourceOf(table), why)) {
        return errorResponse(400, "[Error] " + name + " could not be written in full: " + why);
    }
    std::string written;
    if (!stampOfFile(name.c_str(), written)) return errorResponse(400, "[Error] " + name + " cannot be read back.");
    return jsonResponse(json::object{{"file", name}, {"stamp", written}});
}

HttpResponse liveResponse() {
    std::FILE* live = openRegularFile(kLiveFile, "rb");
    if (live != nullptr) std::fclose(live);
    json::array lines;
    std::FILE* log = openRegularFile(kLiveLogFile, "rb");
    if (log != nullptr) {
        // Only the end: the plugin keeps its log under 64 KB.
        const FileBytes bytes = fileBytesOf(log);
        const std::uint64_t start = bytes.size > kLogTail ? bytes.size - kLogTail : 0;
        std::string tail(static_cast<std::size_t>(bytes.size - start), '\0');
        if (!bytes.read(bytes.context, start, reinterpret_cast<unsigned char*>(&tail[0]), tail.size())) tail.clear();
        std::fclose(log);
        std::vector<std::string> all;
        std::size_t at = 0;
        while (at < tail.size()) {
            std::size_t end = tail.find('\n', at);
            if (end == std::string::npos) end = tail.size();
            std::string line = tail.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            all.push_back(line);
            at = end + 1;
        }
        // A tail that starts inside a line drops that piece.
        if (start > 0 && !all.empty()) all.erase(all.begin());
        const std::size_t first = all.size() > kLogLines ? all.size() - kLogLines : 0;
        for (std::size_t i = first; i < all.size(); ++i) lines.emplace_back(asUtf8(all[i]));
    }
    return jsonResponse(json::object{{"exists", live != nullptr}, {"log", lines}});
}
