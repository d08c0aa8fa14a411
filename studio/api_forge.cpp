// The Forge panel's requests: fonts in the folder and uploaded, dictionaries
// drawn into drafts through Glyphforge's own code, and a draft saved over the
// folder's dictionary with the one it replaces kept.
#include <algorithm>
#include <memory>
#include <new>
#include <boost/json.hpp>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>

#include "api.h"
#include "request_inputs.h"
#include "api_json.h"
#include "api_response.h"
#include "content_stamp.h"
#include "file_access.h"
#include "file_backup.h"
#include "folder_target_table.h"
#include "folder_listing.h"
#include "font_faces.h"
#include "forge_in_memory.h"
#include "forge_job.h"
#include "http_exchange.h"
#include "png_file.h"
#include "table_name.h"
#include "utf8_text.h"
#include "whole_file.h"
#include "whole_file_read.h"

namespace json = boost::json;

namespace {

constexpr std::size_t kLargestBase = 512u << 20;
constexpr const char* kFontsFolder = "fonts";
constexpr double kLargestEm = 1024;
constexpr double kLargestAxisValue = 32767;

bool hasFontExtension(const std::string& name) {
    if (name.size() < 5) return false;
    const std::string extension = name.substr(name.size() - 4);
    return equalsIgnoringCase(extension, ".ttf") || equalsIgnoringCase(extension, ".otf") ||
           equalsIgnoringCase(extension, ".ttc") || equalsIgnoringCase(extension, ".otc");
}

bool isFontName(const std::string& name) { return isPlainFileName(name) && hasFontExtension(name); }

bool isListedFont(const std::string& name, const std::string& path) {
    if (!isFontName(name)) return false;
    std::FILE* file = openRegularFile(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::uint64_t size = 0;
    const bool small = fileSizeOf(file, size) && size <= kLargestFontFile;
    std::fclose(file);
    return small;
}

// The game folder's fonts folder, its name in whatever letter case it has
// (the first in name order), or nullptr for none.
const FolderEntry* fontsFolderEntry(const std::vector<FolderEntry>& gameFolder) {
    const FolderEntry* found = nullptr;
    for (const FolderEntry& entry : gameFolder) {
        if (equalsIgnoringCase(entry.name, kFontsFolder) && (found == nullptr || entry.name < found->name)) found = &entry;
    }
    return found;
}

// The fonts folder's name as it lies in the game folder ("Fonts"), else
// "fonts". One that is a link leads out of the game folder: it is neither
// listed nor written into.
std::string fontsFolderName(bool& isLink) {
    std::vector<FolderEntry> entries;
    isLink = false;
    if (!listFolder(".", entries)) return kFontsFolder;
    const FolderEntry* entry = fontsFolderEntry(entries);
    isLink = entry != nullptr && entry->isLink;
    return entry != nullptr ? entry->name : std::string(kFontsFolder);
}

// "NAME" or "fonts/NAME" (fonts in any letter case) as the listing gives
// them; never another path.
bool isFontPath(const std::string& path) {
    const std::size_t prefix = std::string(kFontsFolder).size() + 1;
    if (path.size() > prefix && path[prefix - 1] == '/' && equalsIgnoringCase(path.substr(0, prefix - 1), kFontsFolder)) {
        return isFontName(path.substr(prefix));
    }
    return isFontName(path);
}

json::array slotsOf(const std::vector<int>& slots) {
    json::array codes;
    for (int slot : slots) codes.emplace_back(slot + 32);
    return codes;
}

// What each drawn font's report line counts, glyph by glyph, as game codes.
json::object glyphsOfReport(const ForgeOutput& output, const ForgeInput& input) {
    json::object glyphs;
    for (int id = 0; id < kFontCount; ++id) {
        if (!input.drawn[id]) continue;
        glyphs[kFontFaces[id].option] = json::object{{"missing", slotsOf(output.missingSlots[id])},
                                                     {"lost", slotsOf(output.lostSlots[id])},
                                                     {"shifted", slotsOf(output.shiftedSlots[id])},
                                                     {"cutOff", slotsOf(output.cutOffSlots[id])}};
    }
    return glyphs;
}

// A variable font's axes with their ranges, as "axis" takes them.
json::array axesOfFont(const ForgeOutput& output) {
    json::array axes;
    for (const ForgeOutput::Axis& axis : output.axes) {
        axes.emplace_back(json::object{{"tag", asUtf8(axis.tag)},
                                       {"minimum", axis.minimum / 65536.0},
                                       {"default", axis.byDefault / 65536.0},
                                       {"maximum", axis.maximum / 65536.0}});
    }
    return axes;
}

json::value ppemOf(std::int32_t ppem64) { return ppem64 > 0 ? json::value(ppem64 / 64.0) : json::value(nullptr); }

// "em": {"bank": 63.5, ...} and "all"; each 1 to 1024 pixels per em, in
// 64ths rounded to the nearest as Glyphforge's --em (x × 64 is exact).
bool emOfRequest(const json::object& request, std::int32_t (&em64)[3], std::string& why) {
    const json::value* value = request.if_contains("em");
    if (value == nullptr || value->is_null()) return true;
    why = "\"em\" must be an object of bank, pager, heading or all, each 1 to 1024 pixels per em";
    if (!value->is_object()) return false;
    for (const auto& member : value->get_object()) {
        const std::string font(member.key());
        if (!member.value().is_number()) return false;
        const double pixels = member.value().to_number<double>();
        if (!(pixels >= 1 && pixels <= kLargestEm)) return false;
        bool known = false;
        for (int id = 0; id < kFontCount; ++id) {
            if (fontOptionNames(font, id)) {
                em64[id] = static_cast<std::int32_t>(std::round(pixels * 64));
                known = true;
            }
        }
        if (!known) return false;
    }
    return true;
}

// The answer to a file that could not be read whole, in Glyphforge's words
// and then what follows them: 404 when there is no such file, else 400.
HttpResponse unreadResponse(WholeFileRead read, const std::string& path, const char* tooLarge, const char* after) {
    return errorResponse(read == WholeFileRead::missing ? 404 : 400,
                         "[Error] " + path + ": " +
                             (read == WholeFileRead::missing ? unopenedFileWhy(path.c_str()) : wholeFileReadWhy(read, tooLarge)) +
                             after);
}

// The folder's dictionary at path (found by the caller; empty: none) whole;
// false with the answer.
bool readFolderDictionary(const std::string& path, std::string& bytes, HttpResponse& refusal) {
    if (path.empty()) {
        refusal = errorResponse(404, "the folder has no models/fonts.txd to draw over");
        return false;
    }
    const WholeFileRead read = readWholeFile(path.c_str(), kLargestBase, bytes);
    if (read == WholeFileRead::read) return true;
    refusal = unreadResponse(read, path, "is larger than any texture dictionary of the game (512 MB)", "");
    return false;
}

// What a draft holds beyond its base's bytes: the new fonts' textures,
// decoded and as PNG, and a new dictionary's own.
constexpr std::size_t kDraftBeyondBase = 48u << 20;

// The size of the regular file at path, 0 when it cannot be had.
std::size_t fileSizeAt(const std::string& path) {
    std::FILE* file = openRegularFile(path.c_str(), "rb");
    if (file == nullptr) return 0;
    std::uint64_t size = 0;
    if (!fileSizeOf(file, size)) size = 0;
    std::fclose(file);
    return static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestBase));
}

HttpResponse noDraftResponse(unsigned id) {
    return errorResponse(404, "no draft " + std::to_string(id) + " (only the last " + std::to_string(kKeptDrafts) + ", within " +
                                std::to_string(kMostDraftBytes >> 20) + " MiB, are kept)");
}

HttpResponse draftTextureResponse(StudioState& state, unsigned id, const std::string& file) {
    ForgeDraft* draft = findDraft(state.drafts, id);
    if (draft == nullptr) return noDraftResponse(id);
    for (int font = 0; font < kFontCount; ++font) {
        if (file == std::string(kFontFaces[font].option) + ".png") return texturePngResponse(draft->textures, draft->png, font, kPngQuickLevel);
    }
    return errorResponse(404, "no such texture: " + file);
}

HttpResponse draftSaveResponse(StudioState& state, unsigned id, const std::string& body) {
    json::object request;
    std::string why;
    if (!parseJsonObject(body, request, why)) return errorResponse(400, why);
    const json::value* stamp = request.if_contains("stamp");
    if (stamp == nullptr || !(stamp->is_null() || stamp->is_string())) {
        return errorResponse(400, "\"stamp\" must be the dictionary's stamp from /api/folder, or null for a folder without one");
    }
    const ForgeDraft* draft = findDraft(state.drafts, id);
    if (draft == nullptr) return noDraftResponse(id);
    const std::string given = stamp->is_string() ? std::string(stamp->get_string()) : std::string();
    if (!draft->baseStamp.empty() && draft->baseStamp != given) {
        return errorResponse(409, "the draft was drawn over another models/fonts.txd than this one: draw it again");
    }
    std::string path;
    std::string current;
    std::string backup;
    if (dictionaryPathHasLink(path)) {
        return errorResponse(400, "[Error] " + path + ": is a link out of the folder; nothing was written");
    }
    // Compared just before the write: a dictionary changed on disk is never overwritten.
    if (findDictionaryPath(path)) {
        if (stamp->is_null()) return errorResponse(409, path + " exists already");
        if (readWholeFile(path.c_str(), kLargestBase, current) != WholeFileRead::read) {
            return errorResponse(409, path + " is no longer there to be replaced");
        }
        if (stampOfBytes(current) != given) return errorResponse(409, path + " changed on disk since it was read");
        if (!keepBackup(path, current, backup, why)) return errorResponse(400, "[Error] " + why + "; nothing was written");
    } else {
        if (!stamp->is_null()) return errorResponse(409, "models/fonts.txd is no longer there to be replaced");
        std::string models = "models";
        if (!findModelsFolder(models) && !createFolders("models", why)) {
            return errorResponse(400, "[Error] models: cannot be made: " + why);
        }
        path = models + "/fonts.txd";
    }
    if (!writeWholeFile(path.c_str(), draft->bytes.data(), draft->bytes.size(), why)) {
        return errorResponse(400, "[Error] " + path + ": cannot be written: " + why);
    }
    json::value kept = nullptr;
    if (!backup.empty()) kept = asUtf8(backup);
    return jsonResponse(json::object{{"textures", asUtf8(path)}, {"backup", kept}, {"stamp", stampOfBytes(draft->bytes)}});
}

// The faces of the font file read as bytes, listed again only when the
// file's size or change time moved (or it changed just now).
const FaceListCache& facesOf(FaceListCache& cache, const std::string& file, bool told, std::uint64_t size,
                             std::int64_t time, const ByteSpan& bytes) {
    if (told && cache.file == file && cache.size == size && cache.time == time && size == bytes.size) return cache;
    cache = FaceListCache{};
    std::string why;
    cache.listed = listForgeFaces(bytes, cache.faces, why);
    if (told && size == bytes.size && !isRecentChange(time)) {
        cache.file = file;
        cache.size = size;
        cache.time = time;
    }
    return cache;
}

// The font and the base read into the job; false with the answer.
bool readForgeFiles(ForgeJob& job, HttpResponse& refusal);

}  // namespace

std::vector<std::string> fontFilesInFolder() {
    std::vector<FolderEntry> entries;
    if (!listFolder(".", entries)) return {};
    std::vector<std::string> names = keptFiles(entries, "", isListedFont);
    std::vector<FolderEntry> fonts;
    const FolderEntry* folder = fontsFolderEntry(entries);
    if (folder != nullptr && !folder->isLink && listFolder(folder->name, fonts)) {
        const std::vector<std::string> inFonts = keptFiles(fonts, folder->name + "/", isListedFont);
        names.insert(names.end(), inFonts.begin(), inFonts.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

HttpResponse fontUploadResponse(const std::string& name, const std::string& body) {
    if (!isFontName(name)) {
        return errorResponse(400, "not a font file name (letters, digits, - _ . and space, ending .ttf, .otf, .ttc or .otc): " + name);
    }
    if (body.size() > kLargestFontFile) return errorResponse(413, "[Error] " + name + ": is larger than any font this program reads (64 MB)");
    std::string why;
    std::vector<ForgeFaceName> faces;
    if (!listForgeFaces(ByteSpan{reinterpret_cast<const unsigned char*>(body.data()), body.size()}, faces, why)) {
        return errorResponse(400, "[Error] " + name + ": " + why + "; it was not kept");
    }
    bool isLink = false;
    const std::string fontsFolder = fontsFolderName(isLink);
    if (isLink) return errorResponse(400, "[Error] " + fontsFolder + ": is a link out of the folder; nothing was kept");
    if (!createFolders(fontsFolder.c_str(), why)) return errorResponse(400, "[Error] " + fontsFolder + ": cannot be made: " + why);
    const std::string path = fontsFolder + "/" + name;
    bool taken = false;
    if (!writeNewWholeFile(path.c_str(), body.data(), body.size(), taken, why)) {
        if (taken) return errorResponse(409, path + " exists already");
        return errorResponse(400, "[Error] " + path + ": cannot be written: " + why);
    }
    return jsonResponse(json::object{{"file", path}});
}

HttpResponse forgeResponse(StudioState& state, const std::string& body) {
    const std::shared_ptr<ForgeJob> job = std::make_shared<ForgeJob>();
    ForgeInput& input = job->input;
    input.cancelled = &job->cancelled;
    PropTable& table = job->table;
    json::object request;
    std::string why;
    if (!parseJsonObject(body, request, why)) return errorResponse(400, why);
    const json::value* file = request.if_contains("file");
    if (file == nullptr || !file->is_string() || !isFontPath(std::string(file->get_string()))) {
        return errorResponse(400, "\"file\" must be a font the folder lists: \"NAME\" or \"fonts/NAME\"");
    }
    // Only what the listing gives (no link among it): a request reads no other file.
    const std::vector<std::string> listed = fontFilesInFolder();
    if (std::find(listed.begin(), listed.end(), std::string(file->get_string())) == listed.end()) {
        return unreadResponse(WholeFileRead::missing, std::string(file->get_string()), "", "; nothing was drawn");
    }
    input.fontName = std::string(file->get_string());
    long long face = 0;
    if (request.contains("face") && !integerMember(request, "face", 0, 65535, face, why)) return errorResponse(400, why);
    input.face = static_cast<unsigned>(face);
    const json::value* draw = request.if_contains("draw");
    if (draw != nullptr && !draw->is_null()) {
        bool known = false;
        for (int id = 0; id < kFontCount; ++id) {
            input.drawn[id] = draw->is_string() && fontOptionNames(std::string(draw->get_string()), id);
            known = known || input.drawn[id];
        }
        if (!known) return errorResponse(400, "\"draw\" takes bank, pager, heading or all");
    }
    if (!emOfRequest(request, input.em64, why)) return errorResponse(400, why);
    const json::value* axis = request.if_contains("axis");
    if (axis != nullptr && !axis->is_null()) {
        if (!axis->is_object()) return errorResponse(400, "\"axis\" must be an object of TAG: VALUE");
        for (const auto& member : axis->get_object()) {
            const double value = member.value().is_number() ? member.value().to_number<double>() : 0;
            if (!member.value().is_number() || member.key().size() != 4 || !(std::fabs(value) <= kLargestAxisValue)) {
                return errorResponse(400, "\"axis\" must be an object of four-character tags and numbers");
            }
            // In 16.16, rounded to the nearest as Glyphforge's --axis (x × 65536 is exact).
            input.axes.push_back(ForgeAxis{std::string(member.key()), static_cast<std::int32_t>(std::round(value * 65536))});
        }
    }
    HttpResponse refusal{};
    CharMap map{};
    bool mapGiven = false;
    if (!mapOfRequest(request, map, mapGiven, refusal)) return refusal;
    if (!mapGiven && !charMapByName("game", map, why)) return errorResponse(400, why);
    input.map = map;
    if (request.contains("fonts")) {
        if (!fontsFromJson(request, table, why)) return errorResponse(400, why);
        input.baseTable = &table;
    }
    std::string basePath;
    bool overBase = findDictionaryPath(basePath);
    if (!overBase) basePath.clear();
    const json::value* base = request.if_contains("base");
    if (base != nullptr && !base->is_null()) {
        if (!base->is_bool()) return errorResponse(400, "\"base\" must be true (over the folder's dictionary) or false (a new one)");
        overBase = base->get_bool();
    }

    // Over a base without widths: those of the folder's target, as Glyphforge takes them.
    std::string tableSource;
    if (overBase && input.baseTable == nullptr && !basePath.empty()) {
        if (!tableOfFolderTarget(table, tableSource, why)) {
            return errorResponse(400, "[Error] " + basePath + ": the widths of the slots not drawn are needed: send them as \"fonts\" (" +
                                          why + "); nothing was drawn");
        }
        input.baseTable = &table;
    }

    job->overBase = overBase;
    job->basePath = basePath;
    job->tableSource = tableSource;
    // Older drafts make room first: the new one is about as large as its base.
    makeRoomForDraft(state.drafts, (overBase ? fileSizeAt(basePath) : 0) + kDraftBeyondBase);
    if (!readForgeFiles(*job, refusal)) return refusal;
    if (state.forgeElsewhere) {
        state.submittedForge = job;
        return HttpResponse{0, "", {}, ""};
    }
    drawForgeJob(*job);
    return forgeJobResponse(state, *job);
}

void drawForgeJob(ForgeJob& job) {
    try {
        job.drawn = forgeInMemory(job.input, job.output);
    } catch (const std::bad_alloc&) {
        job.outOfMemory = true;
    } catch (...) {
        job.broke = true;
    }
    // What the drawing held beyond its output goes with it, here.
    std::string().swap(job.baseBytes);
    job.finished.store(true);
}

namespace {

bool readForgeFiles(ForgeJob& job, HttpResponse& refusal) {
    ForgeInput& input = job.input;
    job.fileTold = fileSizeAndTimeOf(input.fontName, job.fontSize, job.fontTime);
    const WholeFileRead fontRead = readWholeFile(input.fontName.c_str(), kLargestFontFile, job.fontBytes);
    if (fontRead != WholeFileRead::read) {
        refusal = unreadResponse(fontRead, input.fontName, "is larger than any font this program reads (64 MB)", "; nothing was drawn");
        return false;
    }
    input.font = ByteSpan{job.fontBytes.data(), job.fontBytes.size()};
    if (job.overBase) {
        if (!readFolderDictionary(job.basePath, job.baseBytes, refusal)) return false;
        job.baseStamp = stampOfBytes(job.baseBytes);
        job.baseSpan = ByteSpan{reinterpret_cast<const unsigned char*>(job.baseBytes.data()), job.baseBytes.size()};
        input.base = &job.baseSpan;
        input.baseName = job.basePath;
    }
    return true;
}

HttpResponse drawnDraftResponse(StudioState& state, ForgeJob& job) {
    const ForgeInput& input = job.input;
    ForgeOutput& output = job.output;
    std::string why;
    json::array faceList;
    const FaceListCache& listed = facesOf(state.faces, input.fontName, job.fileTold, job.fontSize, job.fontTime, input.font);
    if (listed.listed) {
        for (const ForgeFaceName& face : listed.faces) {
            faceList.emplace_back(json::object{{"index", face.index}, {"family", asUtf8(face.family)}, {"style", asUtf8(face.style)}});
        }
    }
    std::string drawn(output.dictionary.begin(), output.dictionary.end());
    std::vector<unsigned char>().swap(output.dictionary);
    ForgeDraft* draft = keepDraft(state.drafts, std::move(drawn), job.baseStamp, why);
    if (draft == nullptr) return errorResponse(400, "the drawn dictionary cannot be read back: " + why);
    json::array report;
    if (!job.tableSource.empty()) report.emplace_back(asUtf8("widths of the slots not drawn: from " + job.tableSource));
    for (const std::string& line : output.report) report.emplace_back(asUtf8(line));
    json::value stamp = nullptr;
    if (!job.baseStamp.empty()) stamp = job.baseStamp;
    return jsonResponse(json::object{{"draft", draft->id},
                                     {"fonts", fontsToJson(output.table)},
                                     {"report", report},
                                     {"ppem", json::object{{"bank", ppemOf(output.ppem64[0])},
                                                           {"pager", ppemOf(output.ppem64[1])},
                                                           {"heading", ppemOf(output.ppem64[2])}}},
                                     {"glyphs", glyphsOfReport(output, input)},
                                     {"faces", faceList},
                                     {"axes", axesOfFont(output)},
                                     {"stamp", stamp}});
}

HttpResponse outOfMemoryResponse(StudioState& state) {
    // What the drawing held is gone; the drafts go too, so that the next
    // drawing has the memory.
    state.drafts.kept.clear();
    return errorResponse(503, "[Error] out of memory: the drawing needs more than the program could have; "
                              "the drafts were dropped to make room: draw again, or with a smaller dictionary");
}

}  // namespace

HttpResponse forgeCancelResponse(StudioState& state) {
    state.cancelForges = state.forgeElsewhere;
    return jsonResponse(json::object{{"cancelled", true}});
}

HttpResponse forgeJobResponse(StudioState& state, ForgeJob& job) {
    if (job.cancelled.load()) return errorResponse(409, kForgeCancelled);
    if (job.outOfMemory) return outOfMemoryResponse(state);
    if (job.broke) return errorResponse(500, "the drawing failed");
    if (!job.drawn) return errorResponse(400, "[Error] " + job.output.error);
    try {
        return drawnDraftResponse(state, job);
    } catch (const std::bad_alloc&) {
        return outOfMemoryResponse(state);
    }
}

HttpResponse draftResponse(StudioState& state, const std::string& method, const std::string& path, const std::string& body) {
    // /api/draft/ID/texture/FONT.png or /api/draft/ID/save
    const std::string prefix = "/api/draft/";
    std::size_t at = prefix.size();
    unsigned long long id = 0;
    while (at < path.size() && path[at] >= '0' && path[at] <= '9' && at - prefix.size() < 9) {
        id = id * 10 + static_cast<unsigned>(path[at] - '0');
        ++at;
    }
    if (at == prefix.size() || at >= path.size() || path[at] != '/') return errorResponse(404, "no such request: " + method + " " + path);
    const std::string rest = path.substr(at + 1);
    const std::string texture = "texture/";
    if (method == "GET" && rest.compare(0, texture.size(), texture) == 0) {
        return draftTextureResponse(state, static_cast<unsigned>(id), rest.substr(texture.size()));
    }
    if (method == "POST" && rest == "save") return draftSaveResponse(state, static_cast<unsigned>(id), body);
    return errorResponse(404, "no such request: " + method + " " + path);
}
