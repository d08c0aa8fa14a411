#include "forge_options.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "font_faces.h"

namespace {

constexpr std::int64_t kLargestEm = 1024;
// In 16.16 this is 2,147,418,112, which still fits the 32-bit field of ForgeAxis.
constexpr std::int64_t kLargestAxisValue = 32767;
constexpr unsigned kLargestFace = 65535;
// This also bounds the arithmetic: at scale 65536, twice the exact value stays near 4.3 × 10^18,
// within 64 bits, while a tenth decimal could overflow.
constexpr int kMostDecimals = 9;  // enough for an exact half of a 64th (0.0078125)

// A decimal such as "63.5" or "-12" in units of 1/scale, rounded to the
// nearest (halves away from zero); false for no such number or one whose
// magnitude exceeds largest.
bool parseScaledDecimal(const char* text, std::int64_t scale, std::int64_t largest, std::int64_t& value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t whole = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        whole = whole * 10 + (*p - '0');
        // Leaving at the first excess keeps whole from overflowing, however many digits follow.
        if (whole > largest) return false;
    }
    std::int64_t fraction = 0, tenths = 1;
    if (*p == '.') {
        ++p;
        for (int decimals = 0; *p >= '0' && *p <= '9'; ++p, ++decimals, ++digits) {
            if (decimals == kMostDecimals) return false;
            fraction = fraction * 10 + (*p - '0');
            tenths *= 10;
        }
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass, while "-", "." and
    // trailing text do not.
    if (digits == 0 || *p != '\0') return false;
    // round(scale × (whole + fraction / tenths)), halves away from zero.
    const std::int64_t exact = scale * (whole * tenths + fraction);
    // Example: "63.5" at scale 64 has exact = 64 × 635 = 40640 and tenths = 10, so (81280 + 10) /
    // 20 = 4064.
    const std::int64_t magnitude = (2 * exact + tenths) / (2 * tenths);
    // The earlier test sees only the whole part: "1024.5" passes it and is refused here.
    if (magnitude > scale * largest) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// FONT=PX of --em: FONT one of bank, pager, heading, all; PX with decimals,
// kept in 64ths.
bool parseEm(const char* value, std::int32_t (&em64)[3], bool (&named)[3], std::string& why) {
    const char* equals = std::strchr(value, '=');
    why = "--em takes FONT=PX: bank, pager, heading or all, and 1 to 1024 pixels per em (decimals allowed: 63.5)";
    if (equals == nullptr) return false;
    const std::string font(value, equals);
    std::int64_t pixels64 = 0;
    if (equals[1] == '-' || !parseScaledDecimal(equals + 1, 64, kLargestEm, pixels64) || pixels64 < 64) return false;
    bool known = false;
    for (int id = 0; id < 3; ++id) {
        if (fontOptionNames(font.c_str(), id)) {
            em64[id] = static_cast<std::int32_t>(pixels64);
            named[id] = named[id] || font != "all";
            known = true;
        }
    }
    return known;
}

// TAG=VALUE of --axis: a four-character tag and a value in the axis's units.
bool parseAxis(const char* value, std::vector<ForgeAxis>& axes, std::string& why) {
    const char* equals = std::strchr(value, '=');
    std::int64_t fixed = 0;
    if (equals == nullptr || equals - value != 4 || !parseScaledDecimal(equals + 1, 65536, kLargestAxisValue, fixed)) {
        why = "--axis takes TAG=VALUE: a four-character axis tag and a number (wght=700)";
        return false;
    }
    axes.push_back(ForgeAxis{std::string(value, equals), static_cast<std::int32_t>(fixed)});
    return true;
}

bool parseFace(const char* value, unsigned& face, std::string& why) {
    char* end = nullptr;
    const unsigned long index = std::strtoul(value, &end, 10);
    // strtoul alone would accept leading spaces and a sign, hence the test of the first character.
    // A number too big for it comes back as the largest unsigned long, which the limit rejects.
    if (value[0] < '0' || value[0] > '9' || *end != '\0' || index > kLargestFace) {
        why = "--face takes a face's number, 0 for the first (Glyphforge faces FONT lists them)";
        return false;
    }
    face = static_cast<unsigned>(index);
    return true;
}

}  // namespace

bool parseForgeRequest(int argc, char** argv, ForgeRequest& request, std::string& why) {
    request.font = argv[1];
    bool fontNamed = false;
    bool emNamed[3] = {false, false, false};  // by its own name, not as all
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
            if (!parseEm(value, request.em64, emNamed, why)) return false;
        } else if (name == "--axis") {
            if (!parseAxis(value, request.axes, why)) return false;
        } else if (name == "--face") {
            if (!parseFace(value, request.face, why)) return false;
        } else if (name == "--font") {
            // The first --font chooses, each further one adds.
            bool known = false;
            for (int id = 0; id < 3; ++id) {
                const bool named = fontOptionNames(value, id);
                request.drawn[id] = named || (fontNamed && request.drawn[id]);
                known = known || named;
            }
            if (!known) {
                why = "--font takes bank, pager, heading or all";
                return false;
            }
            fontNamed = true;
        } else {
            why = "unknown option " + name;
            return false;
        }
    }
    for (int id = 0; id < 3; ++id) {
        if (emNamed[id] && !request.drawn[id]) {
            why = std::string("--em names ") + kFontFaces[id].option + ", which --font does not draw";
            return false;
        }
    }
    std::string missing;
    for (const auto& needed : {std::make_pair("--map MAP", request.map), std::make_pair("--out NEW.TXD", request.out),
                               std::make_pair("--widths NEW.TXT", request.widths)}) {
        if (needed.second == nullptr) missing += std::string(missing.empty() ? "" : ", ") + needed.first;
    }
    if (!missing.empty()) {
        why = "give " + missing + " too (--map, --out and --widths are all needed; Glyphforge maps lists the maps)";
        return false;
    }
    return true;
}
