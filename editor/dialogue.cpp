#include "dialogue.h"

#include <cstdio>

#include "console_answer.h"
#include "executable_access.h"
#include "pause.h"
#include "prop_table.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "target_list.h"
#include "text_file_name.h"

namespace {

constexpr const char* kVersion = "1.2";
constexpr const char* kAuthor = "Brasswick";
constexpr std::int32_t kImport = 1;
constexpr std::int32_t kExport = 2;

void listTargets() {
    for (const TargetEntry& entry : targetList) {
        std::printf("ID: %d, Name: %s File Name: %s\n", static_cast<int>(entry.id), entry.name, entry.fileName);
    }
}

// The entry the id names, or nullptr after an "[Error] " line.
const TargetEntry* chooseTarget(std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= targetList.size()) {
        std::printf("[Error] %s has no target with ID %d.\n", kTargetListFile, static_cast<int>(id));
        return nullptr;
    }
    const TargetEntry& entry = targetList[static_cast<std::size_t>(id)];
    if (!entry.complete) {
        std::printf("[Error] %s: the line of ID %d needs a name, a file name (up to 255 characters) and a 0x offset.\n",
                    kTargetListFile, static_cast<int>(id));
        return nullptr;
    }
    return &entry;
}

void importText(const TargetEntry& entry) {
    char textFileName[kTextFileNameBytes];
    deriveTextFileName(entry.fileName, textFileName);
    // A missing text leaves nothing to write: the executable stays as it is.
    if (readPropText(textFileName)) writeTableToExecutable(entry.fileName, entry.offset);
}

void exportText(const TargetEntry& entry) {
    // A block not read in full is not exported: an older text stays as it was.
    if (!readTableFromExecutable(entry.fileName, entry.offset)) return;
    char textFileName[kTextFileNameBytes];
    deriveTextFileName(entry.fileName, textFileName);
    if (!writePropText(textFileName, textFileName, tableSourceOf(propTable))) {
        std::printf("[Error] %s could not be written in full.\n", textFileName);
    }
}

void transfer(std::int32_t direction) {
    listTargets();
    std::printf("Enter ID: ");
    std::int32_t id = 0;
    if (!readAnswer(id)) return;
    const TargetEntry* entry = chooseTarget(id);
    if (entry == nullptr) return;
    if (direction == kImport) importText(*entry);
    else exportText(*entry);
}

}  // namespace

int runDialogue() {
    loadTargets();
    std::printf("Glyphwright v%s - %s\n\n", kVersion, kAuthor);
    std::printf("Import(1) / Export(2) ?: ");
    std::int32_t direction = 0;
    if (readAnswer(direction) && (direction == kImport || direction == kExport)) transfer(direction);
    std::printf("\nDone\n");
    waitForUser();
    return 0;
}
