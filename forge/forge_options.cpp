#include "forge_options.h"

#include <cstdlib>
#include <cstring>

#include "font_faces.h"

namespace {

constexpr long kLargestEm = 1024;

// FONT=PX of --em: FONT one of bank, pager, heading, all.
bool parseEm(const char* value, long (&em)[3], std::string& why) {
    const char* equals = std::strchr(value, '=');
    why = "--em takes FONT=PX: bank, pager, heading or all, and 1 to 1024 pixels per em";
    if (equals == nullptr) return false;
    const std::string font(value, equals);
    char* end = nullptr;
    const long pixels = std::strtol(equals + 1, &end, 10);
    if (equals[1] == '\0' || *end != '\0' || pixels < 1 || pixels > kLargestEm) return false;
    bool known = false;
    for (int id = 0; id < 3; ++id) {
        if (fontOptionNames(font.c_str(), id)) {
            em[id] = pixels;
            known = true;
        }
    }
    return known;
}

}  // namespace

bool parseForgeRequest(int argc, char** argv, ForgeRequest& request, std::string& why) {
    request.font = argv[1];
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            why = name + " needs a value";
            return false;
        }
        const char* value = argv[i + 1];
        if (name == "--map") request.map = value;
        else if (name == "--out") request.out = value;
        else if (name == "--widths") request.widths = value;
        else if (name == "--base") request.base = value;
        else if (name == "--base-table") request.baseTable = value;
        else if (name == "--em") {
            if (!parseEm(value, request.em, why)) return false;
        } else if (name == "--font") {
            bool known = false;
            for (int id = 0; id < 3; ++id) {
                request.drawn[id] = fontOptionNames(value, id);
                known = known || request.drawn[id];
            }
            if (!known) {
                why = "--font takes bank, pager, heading or all";
                return false;
            }
        } else {
            why = "unknown option " + name;
            return false;
        }
    }
    if (request.map == nullptr || request.out == nullptr || request.widths == nullptr) {
        why = "--map, --out and --widths are needed";
        return false;
    }
    return true;
}
