#include "text_style.h"

#include <cstdio>
#include <cstdlib>

#include "font_faces.h"
#include "path_name.h"
#include "prop_table.h"
#include "plain_text.h"
#include "whole_file_read.h"

namespace {

// Far beyond any of the game's (2 at most), and small enough that no
// position of a glyph grows past what a double holds to a ten-thousandth.
constexpr double kLargestScale = 100;
// Style files are a few lines; this bounds what is read of one.
constexpr std::uint64_t kLargestStyleFile = 64 * 1024;

bool failLine(std::string& why, int line, const std::string& what) {
    why = "line " + std::to_string(line) + ": " + what;
    return false;
}

// A number no farther from 0 than the widest wrap.
bool numberOf(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return *end == '\0' && value >= -kNoWrap && value <= kNoWrap;
}

bool yesNoOf(const std::string& word, bool& value) {
    if (word == "yes") value = true;
    else if (word == "no") value = false;
    else return false;
    return true;
}

bool byteOf(const std::string& word, unsigned char& value) {
    double number = 0;
    if (!numberOf(word, number) || number < 0 || number > 255 || number != static_cast<int>(number)) return false;
    value = static_cast<unsigned char>(number);
    return true;
}

// R G B [A] from words[at] on.
bool colourOf(const std::vector<std::string>& words, std::size_t at, TextColour& colour) {
    const std::size_t left = words.size() - at;
    if (left != 3 && left != 4) return false;
    colour.a = 255;
    return byteOf(words[at], colour.r) && byteOf(words[at + 1], colour.g) && byteOf(words[at + 2], colour.b) &&
           (left == 3 || byteOf(words[at + 3], colour.a));
}

// UNITS [PXpx] from words[at] on; at moves past what was read.
bool lengthOf(const std::vector<std::string>& words, std::size_t& at, DesignLength& length) {
    if (at >= words.size() || !numberOf(words[at], length.units)) return false;
    ++at;
    length.px = 0;
    if (at < words.size() && words[at].size() > 2 && words[at].compare(words[at].size() - 2, 2, "px") == 0) {
        if (!numberOf(words[at].substr(0, words[at].size() - 2), length.px)) return false;
        ++at;
    }
    return true;
}

struct SettingForm {
    const char* name;
    const char* value;  // what the setting takes, as an error names it
};

constexpr SettingForm kSettingForms[] = {
    {"font", "bank, pager or heading"},
    {"scale", "two numbers from 0 to 100 (X Y)"},
    {"colour", "R G B or R G B A, each 0 to 255"},
    {"backgroundColour", "R G B or R G B A, each 0 to 255"},
    {"shadowColour", "R G B or R G B A, each 0 to 255"},
    {"proportional", "yes or no"},
    {"background", "yes or no"},
    {"backgroundOnlyText", "yes or no"},
    {"countsLines", "yes or no"},
    {"align", "left, centre, right or justify"},
    {"wrapX", "a length: UNITS, or UNITS and PXpx"},
    {"position", "two lengths (X Y), each UNITS or UNITS and PXpx"},
    {"centreSize", "a number"},
    {"rightJustifyWrap", "a number"},
    {"shadow", "a number from 0 to 64"},
    {"maxLines", "a whole number from 0 to 1000"},
    {"panel", "X1 Y1 X2 Y2 and R G B or R G B A"},
};

// What a setting of that name takes, or nullptr for no setting.
const char* valueFormOf(const std::string& name) {
    for (const SettingForm& form : kSettingForms) {
        if (name == form.name) return form.value;
    }
    return nullptr;
}

bool settingOf(const std::vector<std::string>& words, TextStyle& style) {
    const std::string& name = words[0];
    const std::size_t count = words.size();
    double a = 0;
    double b = 0;
    if (name == "font" && count == 2) {
        for (int id = 0; id < kFontCount; ++id) {
            if (words[1] == kFontFaces[id].option) {
                style.font = id;
                return true;
            }
        }
        return false;
    }
    if (name == "scale" && count == 3 && numberOf(words[1], a) && numberOf(words[2], b) && a >= 0 && b >= 0 &&
        a <= kLargestScale && b <= kLargestScale) {
        style.scaleX = a;
        style.scaleY = b;
        return true;
    }
    if (name == "colour") return colourOf(words, 1, style.colour);
    if (name == "backgroundColour") return colourOf(words, 1, style.backgroundColour);
    if (name == "shadowColour") return colourOf(words, 1, style.shadowColour);
    if (name == "proportional" && count == 2) return yesNoOf(words[1], style.proportional);
    if (name == "background" && count == 2) return yesNoOf(words[1], style.background);
    if (name == "backgroundOnlyText" && count == 2) return yesNoOf(words[1], style.backgroundOnlyText);
    if (name == "countsLines" && count == 2) return yesNoOf(words[1], style.countsLines);
    if (name == "overRadar" && count == 2) return yesNoOf(words[1], style.overRadar);
    if (name == "align" && count == 2) {
        static const char* const names[] = {"left", "centre", "right", "justify"};
        static const TextAlign aligns[] = {TextAlign::left, TextAlign::centre, TextAlign::right, TextAlign::justify};
        for (int i = 0; i < 4; ++i) {
            if (words[1] == names[i]) {
                style.align = aligns[i];
                return true;
            }
        }
        return false;
    }
    if (name == "wrapX") {
        std::size_t at = 1;
        return lengthOf(words, at, style.wrapX) && at == count;
    }
    if (name == "position") {
        std::size_t at = 1;
        return lengthOf(words, at, style.x) && lengthOf(words, at, style.y) && at == count;
    }
    if (count == 2 && numberOf(words[1], a)) {
        if (name == "centreSize") style.centreSize = a;
        else if (name == "rightJustifyWrap") style.rightJustifyWrap = a;
        else if (name == "shadow" && a >= -64 && a <= 64) style.shadowPx = a;
        else if (name == "window" && a >= 0 && a <= 1000 && a == static_cast<int>(a)) style.window = static_cast<int>(a);
        else if (name == "maxLines" && a >= 0 && a <= 1000 && a == static_cast<int>(a)) style.maxLines = static_cast<int>(a);
        else return false;
        return true;
    }
    if (name == "panel" && (count == 8 || count == 9)) {
        double edge[4];
        for (int i = 0; i < 4; ++i) {
            if (!numberOf(words[1 + i], edge[i])) return false;
        }
        style.panel = {true, edge[0], edge[1], edge[2], edge[3], {}};
        return colourOf(words, 5, style.panel.colour);
    }
    return false;
}

}  // namespace

const TextStyle* builtInStyle(const std::string& name) {
    for (int i = 0; i < kBuiltInStyleCount; ++i) {
        if (kBuiltInStyles[i]->name == name) return kBuiltInStyles[i];
    }
    return nullptr;
}

bool parseTextStyle(const std::string& text, const std::string& name, TextStyle& style, std::string& why) {
    style = *builtInStyle("plain");
    bool first = true;
    bool countsGiven = false;
    // A byte order mark, as Notepad writes one, is no part of the first line.
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (const SettingLine& setting : settingLinesOf(text.substr(start))) {
        const std::vector<std::string>& words = setting.words;
        const int number = setting.number;
        if (words[0] == "base") {
            const TextStyle* base = words.size() == 2 ? builtInStyle(words[1]) : nullptr;
            if (!first) return failLine(why, number, "base must be the first setting");
            if (base == nullptr) return failLine(why, number, "base names no built-in style");
            style = *base;
        } else if (!settingOf(words, style)) {
            const char* form = valueFormOf(words[0]);
            if (form != nullptr) return failLine(why, number, words[0] + " takes " + form);
            return failLine(why, number, "not a setting: " + words[0] + " (see the README's style files)");
        }
        countsGiven = countsGiven || words[0] == "countsLines";
        first = false;
    }
    // The game counts the lines of a text it draws with a box.
    if (!countsGiven) style.countsLines = style.countsLines || style.background;
    style.name = name;
    return true;
}

bool textStyleByName(const char* nameOrFile, TextStyle& style, std::string& why) {
    if (const TextStyle* builtIn = builtInStyle(nameOrFile)) {
        style = *builtIn;
        return true;
    }
    std::vector<unsigned char> bytes;
    if (!readWholeInput(nameOrFile, kLargestStyleFile, "is larger than any style file (64 KiB)", bytes, why)) {
        why = std::string(nameOrFile) + ": no built-in style of that name, and as a style file: " + why;
        return false;
    }
    if (!parseTextStyle(std::string(bytes.begin(), bytes.end()), baseNameOf(nameOrFile), style, why)) {
        why = std::string(nameOrFile) + ": " + why;
        return false;
    }
    return true;
}
