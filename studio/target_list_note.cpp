/*
 * Tests for the target list by opening it, so a folder or device of that name counts as missing
 * too.
 */
#include "target_list_note.h"

#include <cstdio>

#include "file_access.h"
#include "target_list.h"

std::string missingTargetListNote() {
    std::FILE* list = openRegularFile(kTargetListFile, "rb");
    if (list != nullptr) {
        std::fclose(list);
        return "";
    }
    return std::string("There is no ") + kTargetListFile +
           " in the game folder, so no executable is listed: Glyphscout --append gta3.exe writes its line.";
}
