// The player's controls as a text names them: `~k~~ACTION~` stands for the
// keys bound to ACTION, named in the words of the game's own text file.
#pragma once
#include <string>
#include <vector>

// One key bound to an action, named the way the game names it.
struct KeyBinding {
    enum Kind {
        character,  // a character key: the character itself (space: FEC_SPC)
        named,      // a special key or mouse button: the text of entry FEC_<name>
        numbered,   // the text of entry FEC_<name> with its ~1~ replaced by number (F keys, keypad digits)
        unnamed     // a key without a name (ESC): counts, but shows nothing
    } kind;
    char name[4];   // character: the character; named, numbered: the entry's name after FEC_
    int number;
};

struct ControlAction {
    const char* name;                  // as a text names it after ~k~~
    std::vector<KeyBinding> bindings;  // in the order the game names them
};

// GTA III's actions in the game's order (the order names are tried in), each
// with the keys of a fresh install's default PC bindings (a mouse with three
// buttons and a wheel, no joystick).
extern const std::vector<ControlAction> kDefaultControls;
