// POST /api/executable/read and /write: the editor's checks and transfers
// on a target of IntrvlAddr.dat, its messages as the refusals.
#include <boost/json.hpp>

#include "api.h"
#include "api_json.h"
#include "api_response.h"
#include "executable_access.h"
#include "target_choice.h"
#include "target_list.h"
#include "target_list_note.h"
#include "text_file_name.h"
#include "transfer_checks.h"

namespace json = boost::json;

namespace {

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
    }
    return entry;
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
    propTable = table;
    CaughtMessages caught;
    if (!writeTableToExecutable(entry->fileName, entry->offset)) return errorResponse(400, caught.text());
    return jsonResponse(json::object{{"written", true}});
}
