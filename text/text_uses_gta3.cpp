// GTA III's uses of its texts: the kinds of print and the styles they print
// in, and the built-in table, read from the data beside this file (the
// mission scripts' print commands, and the texts the game's own code prints).
#include "text_uses.h"
#include "text_uses_gta3_data.h"

const TextUseKind kTextUseKinds[] = {
    {"subtitle", "subtitle", Printing::message},
    {"help", "help", Printing::help},
    {"big1", "mission-passed", Printing::bigMessage},
    {"big2", "mission-title", Printing::bigMessage},
    {"big3", "wasted", Printing::bigMessage},
    {"big4", "big4", Printing::bigMessage},
    {"big5", "big5", Printing::bigMessage},
    {"big6", "big6", Printing::bigMessage},
    {"pager", "pager", Printing::numbers},
    {"garage", "garage", Printing::numbers},
    {"menu", "menu-item", Printing::asStored},
    {"menu-header", "menu-header", Printing::asStored},
    {"radio", "radio", Printing::asStored},
    {"zone", "zone", Printing::asStored},
    {"vehicle", "vehicle", Printing::asStored},
    {"windows", "", Printing::asStored},
};
const int kTextUseKindCount = sizeof kTextUseKinds / sizeof kTextUseKinds[0];

namespace {

// The help texts the game skips while the mouse steers the camera, as the
// PC's standard controls have it.
const char* const kHelpSkippedOnPc[] = {"HELP15", "GUN_2A", "GUN_3A", "GUN_4A"};

TextUses readBuiltIn() {
    TextUses uses;
    std::string why;
    parseTextUses(kGta3ScriptTextUses, uses, why);
    parseTextUses(kGta3CodeTextUses, uses, why);
    for (TextUseRule& rule : uses.rules) {
        for (const char* skipped : kHelpSkippedOnPc) {
            if (rule.key != skipped) continue;
            std::vector<TextUse> kept;
            for (const TextUse& use : rule.uses) {
                if (use.kind->printing != Printing::help) kept.push_back(use);
            }
            rule.uses = kept;
        }
    }
    return uses;
}

}  // namespace

const TextUses& builtInTextUses() {
    static const TextUses uses = readBuiltIn();
    return uses;
}
