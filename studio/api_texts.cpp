// GET /api/gxt, POST /api/layout, POST /api/check and the styled preview:
// the game's texts through the text library's reader, layout, check and drawing.
#include "api_texts.h"

#include <algorithm>
#include <cmath>
#include <boost/json.hpp>

#include "request_inputs.h"
#include "api_json.h"
#include "api_response.h"
#include "file_access.h"
#include "folder_listing.h"
#include "font_faces.h"
#include "game_text.h"
#include "gxt_check.h"
#include "gxt_keys.h"
#include "gxt_reader.h"
#include "gxt_text_lines.h"
#include "content_stamp.h"
#include "png_file.h"
#include "png_read.h"
#include "screen_drawing.h"
#include "styled_preview.h"
#include "table_name.h"
#include "text_layout.h"
#include "text_style.h"
#include "text_uses.h"
#include "utf8_text.h"

namespace json = boost::json;

namespace {

constexpr const char* kTextFolder = "TEXT";
constexpr const char* kDefaultScreen = "640x480";
// A screen of more pixels than a 4K monitor's is refused: its picture alone
// would take a large part of a 32-bit program's memory.
constexpr long long kLargestScreenPixels = 3840LL * 2160LL;
// Each style costs a check of the whole text file, so their number is bounded. The refusal in
// textCheckResponse spells the 16 out and must change with it.
constexpr std::size_t kMostCheckedStyles = 16;

bool isGxtName(const std::string& name, const std::string&) {
    // The length test comes before substr, where a name shorter than the ending would give a start
    // past the end and throw. It also refuses a bare ".gxt", which has exactly 4 characters.
    return isPlainFileName(name) && name.size() > 4 && equalsIgnoringCase(name.substr(name.size() - 4), ".gxt");
}

// How the folder's text file is printed: in its language, with the game's numbers.
PrintSettings printSettingsOf(const std::string& gxtName) { return PrintSettings{languageOfTextFile(gxtName), false, 0}; }

// Only a name the folder's listing gives: a request never reads another file.
// With stamp, the stamp of the bytes read.
bool readListedGxt(const std::string& name, GxtText& text, HttpResponse& refusal, std::string* stamp = nullptr) {
    const std::vector<std::string> listed = gxtFilesInFolder();
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
        refusal = errorResponse(404, "no such text file in the folder or its TEXT folder: " + name);
        return false;
    }
    std::string bytes;
    const WholeFileRead read = readWholeFile(name.c_str(), kLargestGxtFile, bytes);
    if (read != WholeFileRead::read) {
        refusal = errorResponse(400, name + ": " + wholeFileReadWhy(read, "is larger than any text file (64 MiB)"));
        return false;
    }
    std::string why;
    if (!readGxt(ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, text, why)) {
        refusal = errorResponse(400, name + ": " + why);
        return false;
    }
    if (stamp != nullptr) *stamp = stampOfBytes(bytes);
    return true;
}

// What is wrong with the keys: [{"kind", "key", "before"}].
json::array keyFindingsJson(const GxtText& text) {
    static const char* const kKindNames[] = {"unsorted", "duplicate", "not-ascii"};
    json::array findings;
    for (const KeyFinding& finding : keyFindingsOf(text)) {
        findings.emplace_back(json::object{{"kind", kKindNames[static_cast<int>(finding.kind)]},
                                           {"key", gxtKeyText(finding.key)},
                                           {"before", gxtKeyText(finding.before)}});
    }
    return findings;
}

// An optional string member; false with the answer when it is there and no string.
bool stringMember(const json::object& request, const char* name, const std::string*& value, std::string& storage,
                  HttpResponse& refusal) {
    // value tells the caller what happened when the result is true: null for a member that is
    // missing or JSON null, otherwise a pointer to storage. storage must therefore outlive value.
    // It is left untouched when there is no string, which lets screenOfRequest put its default
    // there beforehand.
    value = nullptr;
    const json::value* member = request.if_contains(name);
    if (member == nullptr || member->is_null()) return true;
    if (!member->is_string()) {
        refusal = errorResponse(400, std::string("\"") + name + "\" must be a string");
        return false;
    }
    storage = std::string(member->get_string());
    value = &storage;
    return true;
}

// A built-in style's name or a style file directly in the folder, as the map is.
bool styleByName(const std::string& name, TextStyle& style, HttpResponse& refusal) {
    // The name is checked before textStyleByName may open a file by it. Each failure on the way
    // fills refusal, so callers just return it.
    if (!isBuiltInOrFolderFile(name, builtInStyle(name) != nullptr, "style", refusal)) return false;
    std::string why;
    if (!textStyleByName(name.c_str(), style, why)) {
        refusal = errorResponse(400, why);
        return false;
    }
    // The font indexes the fonts' tables and textures.
    if (style.font < 0 || style.font >= kFontCount) {
        refusal = errorResponse(400, name + ": the style names no font");
        return false;
    }
    return true;
}

bool styleOfRequest(const json::object& request, TextStyle& style, HttpResponse& refusal) {
    std::string name;
    const std::string* given = nullptr;
    if (!stringMember(request, "style", given, name, refusal)) return false;
    if (given == nullptr) {
        refusal = errorResponse(400, "\"style\" must name a style");
        return false;
    }
    return styleByName(name, style, refusal);
}

// The codes a request names: the text of "key" in "gxt" as the game prints it
// in style, else "codes", else "text" (UTF-8, through the request's map), else
// fallback when there is one. With
// skippedNames, the characters a given "text" skips, as the header names them.
bool codesOfRequest(const json::object& request, const std::string& style, const char* fallback,
                    std::vector<std::uint16_t>& codes, int& skipped, HttpResponse& refusal,
                    std::string* skippedNames = nullptr) {
    skipped = 0;
    std::string gxtName, key, text;
    const std::string* gxt = nullptr;
    const std::string* keyGiven = nullptr;
    const std::string* textGiven = nullptr;
    if (!stringMember(request, "gxt", gxt, gxtName, refusal) || !stringMember(request, "key", keyGiven, key, refusal) ||
        !stringMember(request, "text", textGiven, text, refusal)) {
        return false;
    }
    if (gxt != nullptr) {
        if (keyGiven == nullptr) {
            refusal = errorResponse(400, "\"gxt\" needs the \"key\" of its text");
            return false;
        }
        GxtText file;
        if (!readListedGxt(gxtName, file, refusal)) return false;
        const GxtEntry* entry = findGxtEntryByKeyText(file, key);
        if (entry == nullptr) {
            refusal = errorResponse(404, gxtName + ": " + asUtf8(missingKeyWhy(file, key)));
            return false;
        }
        codes = entryAsPrinted(file, *entry, builtInTextUses(), style, printSettingsOf(gxtName)).codes;
        return true;
    }
    // The codes themselves: a text being edited, not yet saved.
    if (const json::value* given = request.if_contains("codes")) {
        const json::array* list = given->if_array();
        if (list == nullptr || list->size() > kGameReadsGxtBytes / 2) {
            refusal = errorResponse(400, "\"codes\" must be an array of the game's codes, 1 to 65535");
            return false;
        }
        codes.clear();
        for (const json::value& code : *list) {
            if (!code.is_int64() || code.get_int64() < 1 || code.get_int64() > 65535) {
                refusal = errorResponse(400, "\"codes\" must be an array of the game's codes, 1 to 65535");
                return false;
            }
            codes.push_back(static_cast<std::uint16_t>(code.get_int64()));
        }
        return true;
    }
    if (textGiven == nullptr && fallback == nullptr) {
        refusal = errorResponse(400, "give \"text\", or \"gxt\" and \"key\"");
        return false;
    }
    CharMap map{};
    bool mapGiven = false;
    if (!mapOfRequest(request, map, mapGiven, refusal)) return false;
    codes = codesOfText(textGiven != nullptr ? text : std::string(fallback), mapGiven ? &map : nullptr, skipped);
    if (skippedNames != nullptr && textGiven != nullptr && skipped > 0) {
        *skippedNames = skippedCharacterNames(text, mapGiven ? &map : nullptr);
    }
    return true;
}

bool screenOfRequest(const json::object& request, int& width, int& height, HttpResponse& refusal) {
    // The default is put in the storage itself, so text is right whether or not stringMember
    // overwrites it, and given needs no look afterwards.
    std::string text = kDefaultScreen;
    const std::string* given = nullptr;
    if (!stringMember(request, "screen", given, text, refusal)) return false;
    // The area is limited, not the sides: 2160x3840 has 8294400 pixels and passes, 4096x2160 has
    // 8847360 and is refused. The product is formed as long long, so large sides do not overflow
    // an int. parseScreenSize has to come first, as it sets both sides.
    if (!parseScreenSize(text.c_str(), width, height) ||
        static_cast<long long>(width) * height > kLargestScreenPixels) {
        refusal = errorResponse(400, "\"screen\" must be WIDTHxHEIGHT, at most 3840x2160 pixels in all");
        return false;
    }
    return true;
}

const char* findingKindName(TextFindingKind kind) {
    switch (kind) {
        case TextFindingKind::hangs: return "hangs";
        case TextFindingKind::lines: return "lines";
        case TextFindingKind::offscreen: return "offscreen";
        case TextFindingKind::radar: return "radar";
        case TextFindingKind::overflow: return "overflow";
    }
    return "";
}


}  // namespace

std::vector<std::string> gxtFilesInFolder() {
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed gives an empty list, which readListedGxt then reports as a
    // 404 for whatever name was asked.
    if (!listFolder(".", entries)) return {};
    std::vector<std::string> names = keptFiles(entries, "", isGxtName);
    for (const FolderEntry& entry : entries) {
        std::vector<FolderEntry> inside;
        // The prefix takes the folder's name as it is spelled on disk, so a folder "Text" gives
        // names starting with "Text/". Links are not entered, and a text folder that cannot be
        // listed adds nothing without spoiling the names found so far.
        if (entry.isFolder && !entry.isLink && equalsIgnoringCase(entry.name, kTextFolder) && listFolder(entry.name, inside)) {
            const std::vector<std::string> texts = keptFiles(inside, entry.name + "/", isGxtName);
            names.insert(names.end(), texts.begin(), texts.end());
        }
    }
    // Sorting makes the order independent of how the system lists folders.
    std::sort(names.begin(), names.end());
    return names;
}

json::array builtInStylesJson() {
    json::array styles;
    for (int i = 0; i < kBuiltInStyleCount; ++i) {
        // A style keeps its font as an index into kFontFaces; the answer gives that face's option
        // text instead of the number.
        styles.emplace_back(json::object{{"name", kBuiltInStyles[i]->name}, {"font", kFontFaces[kBuiltInStyles[i]->font].option}});
    }
    return styles;
}

HttpResponse gxtResponse(const std::string& name) {
    GxtText text;
    HttpResponse refusal{};
    std::string stamp;
    if (!readListedGxt(name, text, refusal, &stamp)) return refusal;
    // Each distinct text once: an entry sharing an earlier entry's text names
    // that entry ("sameAs": its index) instead of repeating the codes.
    const GxtSharedTexts shared = sharedTextsOf(text);
    json::array entries;
    entries.reserve(text.entries.size());
    for (std::size_t i = 0; i < text.entries.size(); ++i) {
        const GxtEntry& entry = text.entries[i];
        const std::size_t first = shared.firstEntry[shared.textOf[i]];
        // Where the game prints it, and what it draws there.
        const std::string style = styleOfFirstUse(builtInTextUses(), entry.key);
        json::array uses;
        for (const TextUse& use : usesOfKey(builtInTextUses(), entry.key)) uses.emplace_back(use.name);
        json::object item{{"key", gxtKeyText(entry.key)}};
        if (first != i) {
            // The printed text is the first entry's where both are printed alike.
            item["offset"] = entry.offset;
            item["uses"] = std::move(uses);
            if (!style.empty()) item["style"] = style;
            item["sameAs"] = first;
            entries.emplace_back(std::move(item));
            continue;
        }
        json::array codes;
        codes.reserve(entry.codes.size());
        for (std::uint16_t code : entry.codes) codes.emplace_back(code);
        item["codes"] = std::move(codes);
        item["offset"] = entry.offset;
        item["uses"] = std::move(uses);
        if (!style.empty()) {
            item["style"] = style;
            const PrintedText printed = entryAsPrinted(text, entry, builtInTextUses(), style, printSettingsOf(name));
            if (printed.codes != entry.codes) {
                json::array shown;
                for (std::uint16_t code : printed.codes) shown.emplace_back(code);
                item["printed"] = std::move(shown);
            }
        }
        entries.emplace_back(std::move(item));
    }
    json::array counts;
    const std::vector<long> byCode = gxtCodeCounts(text);
    for (std::size_t code = 0; code < byCode.size(); ++code) {
        if (byCode[code] > 0) counts.emplace_back(json::array{code, byCode[code]});
    }
    return jsonResponse(json::object{{"file", name},
                                     {"stamp", stamp},
                                     {"entries", std::move(entries)},
                                     {"unseen", text.unseenKeys.size()},
                                     {"keys", keyFindingsJson(text)},
                                     {"counts", std::move(counts)}});
}

HttpResponse layoutResponse(const std::string& body) {
    json::object request;
    PropTable table{};
    HttpResponse refusal{};
    if (!parseTableRequest(body, request, table, refusal)) return refusal;
    TextStyle style{};
    if (!styleOfRequest(request, style, refusal)) return refusal;
    std::vector<std::uint16_t> codes;
    int skipped = 0;
    if (!codesOfRequest(request, style.name, nullptr, codes, skipped, refusal)) return refusal;
    return HttpResponse{200, "application/json; charset=utf-8", {}, layoutJson(layoutText(codes, style, table))};
}

HttpResponse textCheckResponse(StudioState& state, const std::string& body) {
    json::object request;
    PropTable table{};
    HttpResponse refusal{};
    if (!parseTableRequest(body, request, table, refusal)) return refusal;
    std::string gxtName;
    const std::string* gxt = nullptr;
    if (!stringMember(request, "gxt", gxt, gxtName, refusal)) return refusal;
    if (gxt == nullptr) return errorResponse(400, "\"gxt\" must name a text file");
    // Without "styles", each text where the game prints it.
    std::vector<TextStyle> styles;
    const json::value* names = request.if_contains("styles");
    if (names != nullptr && !names->is_null()) {
        if (!names->is_array() || names->get_array().empty() || names->get_array().size() > kMostCheckedStyles) {
            return errorResponse(400, "\"styles\" must be an array of 1 to 16 style names");
        }
        for (const json::value& name : names->get_array()) {
            if (!name.is_string()) return errorResponse(400, "\"styles\" must be an array of style names");
            styles.emplace_back();
            if (!styleByName(std::string(name.get_string()), styles.back(), refusal)) return refusal;
        }
    }
    GxtText text;
    if (!readListedGxt(gxtName, text, refusal)) return refusal;
    // The cells of the draft named, else of the folder's dictionary; without
    // one the empty cells are not looked for, the rest holds.
    const TextureDictionary* textures = nullptr;
    const json::value* draft = request.if_contains("draft");
    std::string why;
    if (draft != nullptr && !draft->is_null()) {
        textures = texturesOfRequest(state, request, refusal);
        if (textures == nullptr) return refusal;
    } else if (refreshDictionary(state.dictionary, why) == DictionaryState::ready) {
        textures = &state.dictionary.textures;
    }

    const GxtCheck check = styles.empty()
                               ? checkGxtUses(text, builtInTextUses(), table, textures, printSettingsOf(gxtName))
                               : checkGxt(text, styles, table, textures, printSettingsOf(gxtName));
    json::array findings;
    for (const TextFinding& finding : check.texts) {
        // The widest line to the hundredth, as the page shows it.
        findings.emplace_back(json::object{{"kind", findingKindName(finding.kind)},
                                           {"style", asUtf8(finding.style)},
                                           {"key", gxtKeyText(finding.key)},
                                           {"use", finding.use},
                                           {"lines", finding.lines},
                                           {"widest", std::round(finding.widest * 100) / 100},
                                           {"line", asUtf8(textFindingLine(finding))}});
    }
    json::array codes;
    for (const CodeFinding& code : check.codes) {
        codes.emplace_back(json::object{{"font", kFontFaces[code.font].option},
                                        {"kind", code.empty ? "empty" : "zero"},
                                        {"code", code.code},
                                        {"count", code.count}});
    }
    return jsonResponse(json::object{{"gxt", gxtName},
                                     {"keys", text.entries.size()},
                                     {"hangs", check.hangs},
                                     {"byUses", check.byUses},
                                     {"unshown", check.unshown.size()},
                                     {"windows", check.windows},
                                     {"texts", std::move(findings)},
                                     {"codes", std::move(codes)},
                                     {"text", asUtf8(gxtCheckText(check))}});
}

HttpResponse styledPreviewResponse(StudioState& state, const json::object& request, const PropTable& table) {
    HttpResponse refusal{};
    TextStyle style{};
    if (!styleOfRequest(request, style, refusal)) return refusal;
    int width = 0;
    int height = 0;
    if (!screenOfRequest(request, width, height, refusal)) return refusal;
    for (const char* other : {"font", "compare"}) {
        const json::value* member = request.if_contains(other);
        if (member != nullptr && !member->is_null()) {
            return errorResponse(400, "\"font\" and \"compare\" do not go with a preview on the game's screen: the style names the font");
        }
    }
    StyledPreviewRequest preview{};
    preview.style = style;
    preview.width = width;
    preview.height = height;
    preview.ground = kStreetGround;
    std::string groundText;
    const std::string* ground = nullptr;
    if (!stringMember(request, "ground", ground, groundText, refusal)) return refusal;
    // A colour, else a PNG picture directly in the folder (never a path, as a map or style).
    Canvas groundPicture{};
    if (ground != nullptr && !parseGroundColour(ground->c_str(), preview.ground)) {
        if (!isPlainFileName(*ground)) {
            return errorResponse(400, "\"ground\" must be #RRGGBB, R,G,B, R,G,B,A or a PNG picture in the folder");
        }
        if (!isFolderFile(*ground, refusal, 404, *ground + ": no such picture in the folder")) return refusal;
        std::string why;
        if (!readPngFile(ground->c_str(), groundPicture, why)) return errorResponse(400, *ground + ": " + why);
        preview.picture = &groundPicture;
    }
    int skipped = 0;
    std::string skippedNames;
    if (!codesOfRequest(request, style.name, kDefaultPreviewText, preview.codes, skipped, refusal, &skippedNames)) {
        return refusal;
    }
    const TextureDictionary* textures = texturesOfRequest(state, request, refusal);
    if (textures == nullptr) return refusal;
    if (textureOfFont(*textures, style.font, refusal) == nullptr) return refusal;
    preview.textures = textures;
    preview.table = &table;
    // The default letters are a sample of the font, not a text the game prints.
    const json::value* gxtMember = request.if_contains("gxt");
    const json::value* textMember = request.if_contains("text");
    preview.gameText = (gxtMember != nullptr && !gxtMember->is_null()) || (textMember != nullptr && !textMember->is_null());

    Canvas canvas{};
    std::string why;
    bool hangs = false;
    if (!renderStyledPreview(preview, canvas, why, &hangs)) return errorResponse(400, why);
    std::vector<unsigned char> png;
    if (!encodePng(canvas.width, canvas.height, canvas.rgba.data(), png, kPngQuickLevel)) {
        return errorResponse(400, "the preview cannot be encoded");
    }
    HttpResponse response = pngResponse(png);
    // Drawn up to where the game stops.
    if (hangs) response.headers.push_back(HttpHeader{"X-Glyphstudio-Hangs", "1"});
    response.headers.push_back(HttpHeader{"X-Glyphstudio-Skipped", std::to_string(skipped)});
    if (!skippedNames.empty()) response.headers.push_back(HttpHeader{"X-Glyphstudio-Skipped-Characters", skippedNames});
    return response;
}
