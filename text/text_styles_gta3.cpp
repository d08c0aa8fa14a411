// GTA III's text styles: how its code prints each kind of text (font, scale,
// colour, alignment, wrap, shadow, box), from the notes on its drawing code.
#include "text_style.h"

#include <cctype>

namespace {

constexpr TextColour kBlack = {0, 0, 0, 255};
constexpr TextColour kNone = {0, 0, 0, 0};
constexpr TextPanel kNoPanel = {false, 0, 0, 0, 0, kNone};

enum Font { bank = 0, pager = 1, heading = 2 };

TextStyle styleOf(const char* name, int font, double sx, double sy, TextColour colour, bool proportional,
                  TextAlign align, double x, double y) {
    TextStyle style{};
    style.name = name;
    style.font = font;
    style.scaleX = sx;
    style.scaleY = sy;
    style.colour = colour;
    style.proportional = proportional;
    style.align = align;
    style.wrapX = {kNoWrap, 0};
    style.centreSize = 640;
    style.x = {x, 0};
    style.y = {y, 0};
    style.shadowColour = kBlack;
    style.panel = kNoPanel;
    return style;
}

TextStyle centred(TextStyle style, double centreSize) {
    style.centreSize = centreSize;
    return style;
}
TextStyle rightWrap(TextStyle style, double wrap) {
    style.rightJustifyWrap = wrap;
    return style;
}
TextStyle shadowed(TextStyle style, double px, TextColour colour = kBlack) {
    style.shadowPx = px;
    style.shadowColour = colour;
    return style;
}
TextStyle oneLine(TextStyle style) {
    style.maxLines = 1;
    return style;
}

TextStyle helpStyle() {
    TextStyle style = styleOf("help", bank, 0.52, 1.1, {175, 175, 175, 225}, true, TextAlign::left, 26, 28);
    style.wrapX = {226, -4};
    style.background = true;
    style.backgroundColour = {0, 0, 0, 202};
    style.countsLines = true;
    return style;
}

TextStyle subtitleStyle() {
    TextStyle style = styleOf("subtitle", bank, 0.48, 1.12, {235, 235, 235, 255}, true, TextAlign::centre, 315, 384);
    style.x.px = -1;
    style.y.px = -1;
    style.overRadar = true;
    return shadowed(centred(style, 534), 1);
}

// PAGER's ink is black and the game tints it, so its letters come out dark;
// they are read against the pager's lit green screen, drawn here as a plain
// colour where the game draws its pager picture.
TextStyle pagerStyle() {
    TextStyle style = styleOf("pager", pager, 0.84, 1.0, {32, 162, 66, 205}, false, TextAlign::left, 52, 54);
    style.panel = {true, 26, 27, 186, 107, {140, 178, 104, 255}};
    style.window = 8;
    return style;
}

// The black layer at (320, 114), the coloured text one unit right and down.
TextStyle menuItemStyle() {
    TextStyle style = styleOf("menu-item", heading, 0.75, 0.9, {235, 170, 50, 255}, true, TextAlign::centre, 321, 115);
    style.countsLines = true;
    return shadowed(centred(style, 640), -1, {0, 0, 0, 90});
}

const TextStyle kHelp = helpStyle();
const TextStyle kSubtitle = subtitleStyle();
const TextStyle kMissionPassed = oneLine(shadowed(
    centred(styleOf("mission-passed", heading, 1.8, 1.8, {85, 119, 133, 255}, true, TextAlign::centre, 320, 206), 615), 2));
const TextStyle kMissionTitle = oneLine(shadowed(
    rightWrap(styleOf("mission-title", heading, 1.04, 1.6, {220, 172, 2, 255}, true, TextAlign::right, 620, 328), -500),
    2, {40, 40, 40, 255}));
const TextStyle kWasted = oneLine(
    shadowed(styleOf("wasted", heading, 2.0, 2.0, {170, 123, 87, 255}, true, TextAlign::right, 620, 366), 4, {0, 0, 0, 191}));
const TextStyle kBig4 =
    shadowed(centred(styleOf("big4", bank, 1.2, 1.5, {89, 115, 150, 255}, true, TextAlign::centre, 320, 140), 600), 2);
const TextStyle kBig5 =
    shadowed(centred(styleOf("big5", bank, 1.2, 1.5, {89, 115, 150, 255}, true, TextAlign::centre, 320, 140), 620), -2);
// The garages' centre text: 50 px narrower than the screen.
const TextStyle kGarage =
    centred(styleOf("garage", bank, 1.2, 1.5, {89, 115, 150, 255}, true, TextAlign::centre, 320, 140), 590);
const TextStyle kBig6 =
    shadowed(centred(styleOf("big6", bank, 1.0, 1.2, {156, 91, 40, 255}, true, TextAlign::centre, 320, 204), 620), 2);
const TextStyle kPager = pagerStyle();
const TextStyle kZone =
    oneLine(shadowed(styleOf("zone", bank, 1.2, 1.2, {152, 154, 82, 255}, true, TextAlign::right, 608, 418), 1));
const TextStyle kVehicle =
    oneLine(shadowed(styleOf("vehicle", bank, 1.2, 1.2, {194, 165, 120, 255}, true, TextAlign::right, 608, 393), 1));
const TextStyle kClock =
    oneLine(shadowed(styleOf("clock", heading, 0.8, 1.35, {194, 165, 120, 255}, false, TextAlign::right, 529, 22), 2));
const TextStyle kMoney =
    oneLine(shadowed(styleOf("money", heading, 0.8, 1.35, {89, 115, 150, 255}, false, TextAlign::right, 530, 43), 2));
const TextStyle kMenuItem = menuItemStyle();
const TextStyle kMenuHeader = oneLine(
    rightWrap(styleOf("menu-header", heading, 0.84, 1.6, {0, 0, 0, 255}, true, TextAlign::right, 605, 355), 38));
const TextStyle kRadio = oneLine(
    shadowed(centred(styleOf("radio", heading, 0.8, 1.35, {147, 196, 211, 255}, true, TextAlign::centre, 320, 22), 640), 2));
// Today's preview: the cells at scale 1, left, no wrap.
const TextStyle kPlain = styleOf("plain", bank, 1.0, 1.0, {255, 255, 255, 255}, true, TextAlign::left, 8, 8);

}  // namespace

const TextStyle* const kBuiltInStyles[] = {&kHelp,  &kSubtitle, &kMissionPassed, &kMissionTitle, &kWasted, &kBig4,
                                           &kBig5,  &kBig6, &kGarage, &kPager,    &kZone,          &kVehicle,      &kClock,  &kMoney,
                                           &kMenuItem, &kMenuHeader, &kRadio,    &kPlain};
const int kBuiltInStyleCount = sizeof kBuiltInStyles / sizeof kBuiltInStyles[0];


// The radar map's square: x from 40 to 134, y from 325 to 401.
const RadarArea kRadarMap = {40, 325, 134, 401};

std::string languageOfTextFile(const std::string& path) {
    std::size_t start = path.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    std::string name;
    for (std::size_t i = start; i < path.size() && path[i] != '.'; ++i) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
    }
    for (const char* language : {"french", "german", "italian", "spanish"}) {
        if (name == language) return language;
    }
    return "";
}

TextStyle styleInLanguage(const TextStyle& style, const std::string& language) {
    TextStyle scaled = style;
    const bool french = language == "french", german = language == "german", italian = language == "italian",
               spanish = language == "spanish";
    if (style.name == "help" && german) {
        scaled.scaleX = 0.442;
        scaled.scaleY = 0.935;
    } else if (style.name == "mission-title" && (french || spanish)) {
        scaled.scaleX = 0.884;
        scaled.scaleY = 1.36;
    } else if (style.name == "wasted" && (french || german)) {
        scaled.scaleX = 1.4;
        scaled.scaleY = 1.4;
    } else if (style.name == "zone" && spanish) {
        scaled.scaleX = 0.96;
    } else if (style.name == "vehicle" && (italian || spanish)) {
        scaled.scaleX = 1.02;
    }
    return scaled;
}
