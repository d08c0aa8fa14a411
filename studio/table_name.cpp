#include "table_name.h"

#include "http_exchange.h"
#include "target_list.h"

namespace {

constexpr std::size_t kLongestName = 64;

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ' ';
}

}  // namespace

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name[0] == '.') return false;
    for (char c : name) {
        if (!isNameCharacter(c)) return false;
    }
    return true;
}

bool isAcceptedTableName(const std::string& name) {
    if (!isPlainFileName(name) || name.size() < 4) return false;
    const std::string extension = name.substr(name.size() - 4);
    if (!equalsIgnoringCase(extension, ".txt") && !equalsIgnoringCase(extension, ".dat")) return false;
    return !equalsIgnoringCase(name, kTargetListFile);
}
