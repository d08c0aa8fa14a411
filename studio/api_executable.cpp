// POST /api/executable/read and /write: the editor's checks and transfers
// on a target of IntrvlAddr.dat, its messages as the refusals.
#include <boost/json.hpp>
#include <cstdint>
#include <cstdio>

#include "api.h"
#include "api_json.h"
#include "api_response.h"
#include "executable_access.h"
#include "file_access.h"
#include "path_name.h"
#include "prop_table.h"
#include "prop_text_writer.h"
#include "table_in_executable.h"
#include "target_choice.h"
#include "target_list.h"
#include "target_list_note.h"
#include "text_file_name.h"
#include "transfer_checks.h"
#include "utf8_text.h"

namespace json = boost::json;

namespace {

// The editor names a block that the file does not hold "Missing / Read
// Only" on reading, and grows the file on writing: here an offset past the
// end is said as such, and nothing is transferred. A file that cannot be
// opened is left to the transfer, which reports it in the editor's words.
bool blockLiesInFile(const TargetEntry& entry, HttpResponse& refusal) {
    std::FILE* file = openRegularFile(entry.fileName, "rb");
    if (file == nullptr) return true;
    std::uint64_t size = 0;
    const bool known = fileSizeOf(file, size);
    std::fclose(file);
    if (!known || std::uint64_t{entry.offset} + kPropTableBytes <= size) return true;
    const std::string length = std::string("[Error] ") + entry.fileName + " is " + std::to_string(size) + " bytes long: ";
    if (entry.offset >= size) {
        refusal = errorResponse(400, length + "the offset " + hexText(entry.offset) + " lies past the end of the file.");
    } else {
        refusal = errorResponse(400, length + "the table of " + std::to_string(kPropTableBytes) + " bytes at " +
                                         hexText(entry.offset) + " runs past the end of the file.");
    }
    return false;
}

// The target the body's id names once the editor's checks passed, or nullptr
// with the refusal.
const TargetEntry* checkedTarget(const json::object& request, HttpResponse& refusal) {
    long long id = 0;
    std::string why;
    if (!integerMember(request, "id", 0, 0x7FFFFFFF, id, why)) {
        refusal = errorResponse(400, why);
        return nullptr;
    }
    TargetList().swap(targetList);
    CaughtMessages caught;
    const TargetEntry* entry = loadTargetList() ? chooseTarget(static_cast<std::int32_t>(id)) : nullptr;
    if (entry != nullptr) {
        char textFileName[kTextFileNameBytes];
        deriveTextFileName(entry->fileName, textFileName);
        if (!transferIsSafe(*entry, textFileName)) entry = nullptr;
    }
    if (entry == nullptr) {
        const std::string note = targetList.empty() ? missingTargetListNote() : "";
        refusal = errorResponse(400, note.empty() ? caught.text() : caught.text() + " " + note);
        return nullptr;
    }
    return blockLiesInFile(*entry, refusal) ? entry : nullptr;
}

// Before copies are NAME.before.txt, then NAME.before2.txt … up to this.
constexpr int kLastBeforeCopy = 999;

// The executable's block as it is now, kept as a table text beside it
// (NAME.before.txt, or .before2.txt … when that exists: never over a file)
// before the block is written; false, with the refusal, when it cannot be.
bool keepBlockBefore(const TargetEntry& entry, std::string& kept, HttpResponse& refusal) {
    propTable = PropTable{};
    if (!loadTableFromExecutable(entry.fileName, entry.offset)) {
        refusal = errorResponse(400, std::string("[Error] ") + entry.fileName + " is Missing / Read Only.");
        return false;
    }
    const PropTable before = propTable;
    const std::string path = entry.fileName;
    const std::string name = baseNameOf(path);
    const std::string folder = path.substr(0, path.size() - name.size());
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string why;
    for (int number = 1; number <= kLastBeforeCopy; ++number) {
        const std::string file = stem + ".before" + (number == 1 ? std::string() : std::to_string(number)) + ".txt";
        kept = folder + file;
        bool taken = false;
        if (writeNewPropText(kept.c_str(), file.c_str(), tableSourceOf(before), taken, why)) return true;
        if (!taken) {
            refusal = errorResponse(400, "[Error] " + kept + ": cannot be written: " + why + "; nothing was written into " + path);
            return false;
        }
    }
    refusal = errorResponse(400, "[Error] " + path + " has copies up to " + stem + ".before" + std::to_string(kLastBeforeCopy) +
                                     ".txt already: move some away first; nothing was written");
    return false;
}

}  // namespace

HttpResponse readExecutableResponse(const std::string& body) {
    json::object request;
    std::string why;
    if (!parseJsonObject(body, request, why)) return errorResponse(400, why);
    HttpResponse refusal{};
    const TargetEntry* entry = checkedTarget(request, refusal);
    if (entry == nullptr) return refusal;
    propTable = PropTable{};
    CaughtMessages caught;
    if (!readTableFromExecutable(entry->fileName, entry->offset)) return errorResponse(400, caught.text());
    return jsonResponse(json::object{{"fonts", fontsToJson(propTable)}});
}

HttpResponse writeExecutableResponse(const std::string& body) {
    json::object request;
    PropTable table{};
    HttpResponse refusal{};
    if (!parseTableRequest(body, request, table, refusal)) return refusal;
    const TargetEntry* entry = checkedTarget(request, refusal);
    if (entry == nullptr) return refusal;
    std::string kept;
    if (!keepBlockBefore(*entry, kept, refusal)) return refusal;
    propTable = table;
    CaughtMessages caught;
    if (!writeTableToExecutable(entry->fileName, entry->offset)) return errorResponse(400, caught.text());
    return jsonResponse(json::object{{"written", true}, {"before", asUtf8(kept)}});
}
