#include "transfer_checks.h"

#include <cstdio>
#include <string>

#include "message_sink.h"
#include "same_file_check.h"
#include "table_in_executable.h"

// An export would put text in the executable's place; an import would patch it with itself.
bool textIsNotTheExecutable(const TargetEntry& entry, const char* textFileName) {
    if (inputThatIsOutput(textFileName, {entry.fileName}) == nullptr) return true;
    printMessage("[Error] %s is the executable %s itself: nothing is transferred.\n", textFileName, entry.fileName);
    return false;
}

namespace {

// A line copied from elsewhere may carry another build's offset, which would
// patch code or headers. Files no build is recognised in are taken as listed.
bool offsetIsTheBuildsTable(const TargetEntry& entry) {
    TableFinding finding{};
    std::string why;
    if (findTableInExecutable(entry.fileName, finding, why) != TableSearch::found) return true;
    if (finding.tableOffset == entry.offset) return true;
    printMessage("[Error] %s is the game build %s, whose table lies at %s, not at %s: nothing is transferred.\n",
                entry.fileName, targetNameOfBuild(finding.build), hexText(finding.tableOffset).c_str(),
                hexText(entry.offset).c_str());
    return false;
}

}  // namespace

bool transferIsSafe(const TargetEntry& entry, const char* textFileName) {
    return textIsNotTheExecutable(entry, textFileName) && offsetIsTheBuildsTable(entry);
}
