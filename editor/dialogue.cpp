#include "dialogue.h"

#include <cstdio>

#include "console_answer.h"
#include "executable_access.h"
#include "message_sink.h"
#include "pause.h"
#include "prop_table.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "target_choice.h"
#include "target_list.h"
#include "text_file_name.h"
#include "transfer_checks.h"

namespace {

constexpr const char* kVersion = "1.2";
constexpr const char* kAuthor = "Brasswick";
constexpr std::int32_t kImport = 1;
constexpr std::int32_t kExport = 2;

void listTargets() {
    for (const TargetEntry& entry : targetList) {
        printMessage("ID: %d, Name: %s File Name: %s\n", static_cast<int>(entry.id), entry.name, entry.fileName);
    }
}

void importText(const TargetEntry& entry, const char* textFileName) {
    // What the text does not give keeps the executable's value, not 0.
    static_cast<void>(loadTableFromExecutable(entry.fileName, entry.offset));
    // A missing or unreadable text, or one without values, leaves nothing to write.
    if (readPropText(textFileName) == PropTextRead::values) writeTableToExecutable(entry.fileName, entry.offset);
}

void exportText(const TargetEntry& entry, const char* textFileName) {
    // A block not read in full is not exported: an older text stays as it was.
    if (!readTableFromExecutable(entry.fileName, entry.offset)) return;
    if (!writePropText(textFileName, textFileName, tableSourceOf(propTable))) {
        printMessage("[Error] %s could not be written in full.\n", textFileName);
    }
}

void transfer(std::int32_t direction) {
    listTargets();
    printMessage("Enter ID: ");
    std::int32_t id = 0;
    if (!readAnswer(id)) return;
    const TargetEntry* entry = chooseTarget(id);
    if (entry == nullptr) return;
    char textFileName[kTextFileNameBytes];
    deriveTextFileName(entry->fileName, textFileName);
    if (!transferIsSafe(*entry, textFileName)) return;
    if (direction == kImport) importText(*entry, textFileName);
    else exportText(*entry, textFileName);
}

}  // namespace

int runDialogue() {
    // A list that cannot be loaded ends the run as the end of the input does.
    if (loadTargetList()) {
        printMessage("Glyphwright v%s - %s\n\n", kVersion, kAuthor);
        printMessage("Import(1) / Export(2) ?: ");
        std::int32_t direction = 0;
        if (readAnswer(direction) && (direction == kImport || direction == kExport)) transfer(direction);
    }
    printMessage("\nDone\n");
    waitForUser();
    return 0;
}
