// Runs the real console editor with scripted answers in a scratch folder.
#pragma once
#include <cstdint>
#include <string>

#include "prop_table.h"
#include "scratch.h"

namespace testsupport {

struct EditorRun {
    std::string output;  // standard output, with line ends as on Linux
    int exitStatus;
    std::string errors;  // standard error: the programs print nothing there
};

// The editor under test comes from GLYPHWRIGHT_PROGRAM (a command, maybe a
// Wine wrapper and a .exe); GLYPHWRIGHT_WINDOWS=1 marks a Windows program.
bool editorIsWindowsProgram();

// The command that runs a program: the variable's value, else the native build's program.
std::string programCommand(const char* variable, const char* nativeProgram);

// Runs the editor in folder with answers on standard input.
// asOtherUser runs it as the unprivileged user nobody (we must be root), so
// that file permissions bite.
EditorRun runEditor(const ScratchDir& folder, const std::string& answers, bool asOtherUser = false);

// Any program's run in folder: its standard output and error (CR LF as LF) and exit status.
struct ProgramRun {
    std::string output;
    std::string errors;
    int exitStatus;
};

// Runs the shell command (its arguments included) in folder, input from /dev/null.
ProgramRun runProgram(const ScratchDir& folder, const std::string& command);

// The same with shell words before the editor's command: limits, a timeout.
EditorRun runEditorAfter(const std::string& shellPrefix, const ScratchDir& folder, const std::string& answers);

// The shell command that starts the editor under test.
std::string editorCommand();

// A Windows console's CR LF line ends as LF.
std::string withLinuxLineEnds(const std::string& output);

// Quotes text for the shell.
std::string quoted(const std::string& text);

// True when asOtherUser runs can be made here.
bool canRunAsOtherUser();

// A game file of size bytes of noise with table's block at offset.
std::string makeGameBytes(std::uint32_t size, std::uint32_t offset, const PropTable& table);

// The editor's console texts.
std::string banner();
std::string listing(int id, const std::string& name, const std::string& fileName);
extern const char* const kEnterId;
extern const char* const kDone;

}  // namespace testsupport
