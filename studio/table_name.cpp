/*
 * Judges names by their spelling alone, without touching the disk. isAcceptedTableName builds on
 * isPlainFileName, which checks length and characters first and device names last.
 */
#include "table_name.h"

#include "http_exchange.h"
#include "target_list.h"

namespace {

constexpr std::size_t kLongestName = 64;

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ' ';
}

// Windows opens these names as devices in every folder, whatever follows
// the first dot and with blanks or dots before it: "nul.dat", "AUX .txt".
bool isWindowsDeviceName(const std::string& name) {
    // Without a dot, find gives npos and the whole name is kept. "AUX .txt" gives "AUX ", then
    // "AUX".
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (equalsIgnoringCase(base, device)) return true;
    }
    // The digit must be the last character: "com1" matches, "COM0" and "COM10" do not.
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    return equalsIgnoringCase(base.substr(0, 3), "COM") || equalsIgnoringCase(base.substr(0, 3), "LPT");
}

}  // namespace

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name[0] == '.') return false;
    // Slash, backslash and colon all fail here, so a name cannot hold a path or a drive.
    for (char c : name) {
        if (!isNameCharacter(c)) return false;
    }
    return !isWindowsDeviceName(name);
}

bool isAcceptedTableName(const std::string& name) {
    // The length check keeps size() - 4 below from wrapping around.
    if (!isPlainFileName(name) || name.size() < 4) return false;
    const std::string extension = name.substr(name.size() - 4);
    if (!equalsIgnoringCase(extension, ".txt") && !equalsIgnoringCase(extension, ".dat")) return false;
    return !equalsIgnoringCase(name, kTargetListFile);
}
