/*
 * Builds shell command lines around the editor or another program, runs them in a scratch folder
 * and hands back what they printed and how they ended. Input and output pass through hidden files
 * in that folder, which are read and then removed. The editor's command comes from the environment
 * or the native build, and can be put behind setpriv or other shell words. Output is brought to
 * Linux form so that one expectation fits both platforms.
 */
#include "editor_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>


namespace testsupport {

namespace {

constexpr const char* kOtherUser = "65534";  // nobody


// pause prints its own prompt on Windows.
std::string asLinuxOutput(const std::string& output) {
    // The text is cut at the last prompt, so whatever follows the prompt goes too; output without
    // one is kept whole.
    std::string plain = withLinuxLineEnds(output);
    const std::string pausePrompt = "Press any key to continue... ";
    const auto at = plain.rfind(pausePrompt);
    if (at != std::string::npos) plain.erase(at);
    return plain;
}

EditorRun runInFolder(const ScratchDir& folder, const std::string& answers, const std::string& command) {
    writeFile(folder.path() / ".answers", answers);
    // After the cd, the relative names lie in folder. The shell opens them itself before it starts
    // the command, so an editor run as another user needs no right to create them.
    const std::string shell = "cd " + quoted(folder.path().string()) + " && " + command +
                              " < .answers > .output 2> .errors";
    const int status = std::system(shell.c_str());
    EditorRun run{asLinuxOutput(readFile(folder.path() / ".output")), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                  readFile(folder.path() / ".errors")};
    // A sanitizer report, a crash or a stray message shows here.
    EXPECT_EQ(run.errors, "") << "the editor wrote to standard error";
    std::filesystem::remove(folder.path() / ".answers");
    std::filesystem::remove(folder.path() / ".output");
    std::filesystem::remove(folder.path() / ".errors");
    return run;
}

}  // namespace

std::string withLinuxLineEnds(const std::string& output) {
    std::string plain;
    for (std::size_t i = 0; i < output.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
        if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
        plain += output[i];
    }
    return plain;
}

std::string editorCommand() { return programCommand("GLYPHWRIGHT_PROGRAM", GLYPH_NATIVE_EDITOR); }

std::string quoted(const std::string& text) {
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped one and
    // opens them again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string programCommand(const char* variable, const char* nativeProgram) {
    const char* program = std::getenv(variable);
    // A variable that is set but empty counts as not set. The value is not quoted, so a wrapper
    // and its program stay separate shell words.
    return program != nullptr && *program != '\0' ? program : nativeProgram;
}

bool editorIsWindowsProgram() {
    const char* windows = std::getenv("GLYPHWRIGHT_WINDOWS");
    return windows != nullptr && std::string(windows) == "1";
}

bool canRunAsOtherUser() {
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) return false;
    if (editorIsWindowsProgram() && std::getenv("GLYPHWRIGHT_OTHER_USER_WINEPREFIX") == nullptr) return false;
    // The other user must reach the program's files (a checkout in a private folder hides them).
    std::string readable = "true";
    const std::string command = editorCommand();
    for (std::size_t start = 0, end; start < command.size(); start = end + 1) {
        end = command.find(' ', start);
        if (end == std::string::npos) end = command.size();
        // Every word of the command is tested, the wrapper as well as the program, and the length
        // check skips the empty words that double spaces make.
        if (end > start) readable += " && test -r " + testsupport::quoted(command.substr(start, end - start));
    }
    const std::string check = std::string("setpriv --reuid=") + kOtherUser + " --regid=" + kOtherUser +
                              " --clear-groups sh -c " + testsupport::quoted(readable) + " 2>/dev/null";
    return std::system(check.c_str()) == 0;
}

EditorRun runEditor(const ScratchDir& folder, const std::string& answers, bool asOtherUser) {
    std::string command = editorCommand();
    if (asOtherUser) {
        std::string environment;
        if (editorIsWindowsProgram()) {
            // Wine runs only in a prefix of the user's own.
            const std::string prefix = std::getenv("GLYPHWRIGHT_OTHER_USER_WINEPREFIX");
            environment = "env HOME=" + quoted(prefix) + " WINEPREFIX=" + quoted(prefix) + " ";
        }
        command = std::string("setpriv --reuid=") + kOtherUser + " --regid=" + kOtherUser + " --clear-groups " +
                  environment + command;
    }
    return runInFolder(folder, answers, command);
}

ProgramRun runProgram(const ScratchDir& folder, const std::string& command) {
    const std::string shell = "cd " + quoted(folder.path().string()) + " && " + command +
                              " < /dev/null > .program-output 2> .program-errors";
    const int status = std::system(shell.c_str());
    ProgramRun run{withLinuxLineEnds(readFile(folder.path() / ".program-output")),
                   withLinuxLineEnds(readFile(folder.path() / ".program-errors")),
                   WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    std::filesystem::remove(folder.path() / ".program-output");
    std::filesystem::remove(folder.path() / ".program-errors");
    return run;
}

EditorRun runEditorAfter(const std::string& shellPrefix, const ScratchDir& folder, const std::string& answers) {
    return runInFolder(folder, answers, shellPrefix + " " + editorCommand());
}

std::string makeGameBytes(std::uint32_t size, std::uint32_t offset, const PropTable& table) {
    std::string bytes(size, '\0');
    // The seed depends only on size and offset, so the same arguments give the same bytes on every
    // run.
    std::uint32_t noise = 12345u + size + offset;
    for (auto& byte : bytes) {
        noise = noise * 1664525u + 1013904223u;
        byte = static_cast<char>(noise >> 24);
    }
    unsigned char block[kPropTableBytes];
    tableToBytes(table, block);
    // A block that reaches past the end is cut off there: with size 100 and offset 90, at most 10
    // bytes of it are written.
    for (std::size_t i = 0; i < kPropTableBytes && offset + i < size; ++i) bytes[offset + i] = static_cast<char>(block[i]);
    return bytes;
}

std::string banner() { return "Glyphwright v1.2 - Brasswick\n\nImport(1) / Export(2) ?: "; }

std::string listing(int id, const std::string& name, const std::string& fileName) {
    return "ID: " + std::to_string(id) + ", Name: " + name + " File Name: " + fileName + "\n";
}

// A const at namespace scope is private to its file by default; the extern declarations in the
// header make these two visible to other files.
const char* const kEnterId = "Enter ID: ";
const char* const kDone = "\nDone\n";

}  // namespace testsupport
