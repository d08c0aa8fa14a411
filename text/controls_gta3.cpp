// GTA III's controller actions, in the game's own order, and the bindings a
// fresh PC install starts with (no settings file): the keyboard's, then the
// mouse's. PED_SPRINT keeps only RSHIFT: the default set writes LSHIFT and
// RSHIFT into the same slot. The turret actions have no name: a text naming
// them is an unknown action.
#include "game_controls.h"

namespace {

KeyBinding key(char c) { return KeyBinding{KeyBinding::character, {c, 0, 0, 0}, 0}; }
KeyBinding fec(const char* name) {
    return KeyBinding{KeyBinding::named, {name[0], name[1], name[2], 0}, 0};
}
KeyBinding keypad(int digit) { return KeyBinding{KeyBinding::numbered, {'N', 'M', 'N', 0}, digit}; }

}  // namespace

const std::vector<ControlAction> kDefaultControls = {
    {"PED_FIREWEAPON", {keypad(0), fec("LCT"), fec("MSL")}},
    {"PED_CYCLE_WEAPON_RIGHT", {fec("ETR"), fec("MWB")}},
    {"PED_CYCLE_WEAPON_LEFT", {fec("DOT"), fec("MWF")}},
    {"GO_FORWARD", {fec("UPA"), key('W')}},
    {"GO_BACK", {fec("DWA"), key('S')}},
    {"GO_LEFT", {fec("LFA"), key('A')}},
    {"GO_RIGHT", {fec("RFA"), key('D')}},
    {"PED_SNIPER_ZOOM_IN", {fec("PGU"), key('Z')}},
    {"PED_SNIPER_ZOOM_OUT", {fec("PGD"), key('X')}},
    {"VEHICLE_ENTER_EXIT", {fec("RTN"), key('F')}},
    {"CAMERA_CHANGE_VIEW_ALL_SITUATIONS", {fec("HME"), key('C')}},
    {"PED_JUMPING", {fec("RCT"), key(' ')}},
    {"PED_SPRINT", {fec("RSF")}},
    {"PED_LOOKBEHIND", {keypad(1), fec("CLK"), fec("MSM")}},
    {"VEHICLE_ACCELERATE", {fec("UPA"), key('W')}},
    {"VEHICLE_BRAKE", {fec("DWA"), key('S')}},
    {"VEHICLE_CHANGE_RADIO_STATION", {fec("IRT"), key('R'), fec("MWF")}},
    {"VEHICLE_HORN", {fec("LSF"), fec("RSF")}},
    {"TOGGLE_SUBMISSIONS", {fec("PLS"), fec("CLK")}},
    {"VEHICLE_HANDBRAKE", {fec("RCT"), key(' '), fec("MSR")}},
    {"PED_1RST_PERSON_LOOK_LEFT", {keypad(4)}},
    {"PED_1RST_PERSON_LOOK_RIGHT", {keypad(6)}},
    {"VEHICLE_LOOKLEFT", {keypad(1), key('Q')}},
    {"VEHICLE_LOOKRIGHT", {keypad(2), key('E')}},
    {"VEHICLE_LOOKBEHIND", {fec("MSM")}},
    {"PED_CYCLE_TARGET_LEFT", {key('[')}},
    {"PED_CYCLE_TARGET_RIGHT", {key(']')}},
    {"PED_CENTER_CAMERA_BEHIND_PLAYER", {key('#')}},
    {"PED_LOCK_TARGET", {fec("DLL"), fec("MSR")}},
    {"NETWORK_TALK", {}},
    {"PED_1RST_PERSON_LOOK_UP", {keypad(8)}},
    {"PED_1RST_PERSON_LOOK_DOWN", {keypad(5)}},
    {"TOGGLE_DPAD", {}},
    {"SWITCH_DEBUG_CAM_ON", {}},
    {"TAKE_SCREEN_SHOT", {}},
    {"SHOW_MOUSE_POINTER_TOGGLE", {}},
};
