// How the game sets one of its screen texts: font, scale, colour, alignment,
// wrap limits, box, shadow and position, in the game's 640 × 448 design
// space. Built in from the game's own settings, or read from a style file.
#pragma once
#include <string>
#include <vector>

struct TextColour {
    unsigned char r, g, b, a;
};

enum class TextAlign { left, centre, right, justify };

// A length in the design space plus raw screen pixels, which do not scale
// (the game's box margins and a few of its offsets).
struct DesignLength {
    double units;
    double px;
};

// A fixed panel drawn beneath the text (the pager's box), in design units.
struct TextPanel {
    bool on;
    double left, top, right, bottom;
    TextColour colour;
};

struct TextStyle {
    std::string name;
    int font;             // 0 BANK, 1 PAGER, 2 HEADING
    double scaleX, scaleY;
    TextColour colour;
    bool proportional;
    TextAlign align;
    DesignLength wrapX;       // left and justified: the absolute x a line may reach
    double centreSize;        // centred: a line's width
    double rightJustifyWrap;  // right-justified: a line's width is x − this
    bool background;          // the box beneath the text
    bool backgroundOnlyText;  // centred box as wide as the longest line
    TextColour backgroundColour;
    double shadowPx;          // 0: no drop shadow
    TextColour shadowColour;
    DesignLength x, y;        // xstart (centre or right edge by alignment), ystart
    int maxLines;             // 0: any number
    bool countsLines;         // the game counts its lines (box, menu items): a too-wide word hangs it
    TextPanel panel;
    int window;               // > 0: only the first this many characters show (the pager's window)
    bool overRadar;           // shown while the radar is: a line over the radar's map hides it
};

// Far enough that no line of a text reaches it: no wrap.
constexpr double kNoWrap = 1000000;

// help, subtitle, mission-passed, mission-title, wasted, big4, big5, big6,
// garage, pager, zone, vehicle, clock, money, menu-item, menu-header, radio, plain.
extern const TextStyle* const kBuiltInStyles[];
extern const int kBuiltInStyleCount;

// The language a text file is in, by its name (french, german, italian,
// spanish; "" for every other, which the game treats as American).
std::string languageOfTextFile(const std::string& path);

// style as the game scales it for a text file in language (a few of its
// styles change with the language).
TextStyle styleInLanguage(const TextStyle& style, const std::string& language);

// The radar's map on the screen, in design units: what a subtitle may cover.
struct RadarArea {
    double left, top, right, bottom;
};
extern const RadarArea kRadarMap;

// The built-in style of that name, else nullptr.
const TextStyle* builtInStyle(const std::string& name);

// The built-in style of that name, else the style file at that path. False,
// with what is wrong in why (a bad line named by its number), when neither.
bool textStyleByName(const char* nameOrFile, TextStyle& style, std::string& why);

// A style file's text: one setting a line, `NAME VALUE…`, `#` comments;
// `base STYLE` first starts from a built-in style (else from plain):
//   font bank|pager|heading      scale SX SY          colour R G B [A]
//   proportional yes|no          align left|centre|right|justify
//   wrapX UNITS [PXpx]           centreSize N         rightJustifyWrap N
//   background yes|no            backgroundOnlyText yes|no
//   backgroundColour R G B [A]   shadow PX            shadowColour R G B [A]
//   position X [PXpx] Y [PXpx]   maxLines N           countsLines yes|no (default: as background)
//   panel LEFT TOP RIGHT BOTTOM R G B [A]               window N             overRadar yes|no
// (shadow PX may be negative: the shadow up and left of the text)
bool parseTextStyle(const std::string& text, const std::string& name, TextStyle& style, std::string& why);
