// Glyphlens and the files it writes, run as a careless or hostile user would:
// outputs that are its inputs, links planted beside or standing as the
// output, folders that are missing, names that collide, long paths, and
// files no dictionary can be. GLYPHLENS_PROGRAM names another program to run
// (the Windows one under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "editor_run.h"
#include "table_samples.h"
#include "txd_builder.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

// The result is spliced into longer shell lines below, after exec and after setpriv, so it has to
// stay usable as the start of a command and not only as a path.
std::string lensCommand() { return programCommand("GLYPHLENS_PROGRAM", GLYPH_NATIVE_LENS); }

// The arguments go to the command line unquoted, so a name holding a space would be split. Tests
// give names relative to the folder, and the expected messages repeat them in that same spelling.
ProgramRun runLens(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, lensCommand() + " " + arguments);
}

// The Windows program under Wine: no symbolic links of its own, no file
// modes, and its own path limit.
bool lensIsWindowsProgram() { return lensCommand().find(".exe") != std::string::npos; }

// Every file under folder (links as links) with its bytes or where it points.
std::map<std::string, std::string> snapshotOf(const ScratchDir& folder) {
    // A map keeps the names sorted, so two snapshots compare equal whatever order the directory is
    // walked in. Tests take one before and one after a run: a file added, removed or changed makes
    // them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        const std::string name = fs::relative(entry.path(), folder.path()).generic_string();
        // The link test has to come first: is_regular_file follows links, so a link to a file
        // would otherwise be recorded with its target's bytes, and a link replaced by a copy would
        // go unnoticed.
        if (entry.is_symlink()) files[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) files[name] = readFile(entry.path());
        else files[name] = "folder";
    }
    return files;
}

// Four bytes a pixel, alpha included, all set to value: 32 × 32 gives 4096 bytes. The cast comes
// before the multiplications so that they are done in std::size_t.
std::vector<unsigned char> solid(int width, int height, unsigned char value) {
    return std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4, value);
}

// The three fonts' textures, small and of one colour each.
std::string fontDictionary() {
    return makeTxd({texture8888("font2", 32, 32, solid(32, 32, 200)), texture8888("pager", 32, 32, solid(32, 32, 150)),
                    texture8888("font1", 32, 32, solid(32, 32, 100))});
}

// Searching backwards from position 0 can match only at position 0, so the rest of the text is
// never scanned. An empty start matches any text.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Googletest builds a new fixture for each test, so links and files left by one test do not reach
// the next. Tests that compare whole folders or count files rely on these three inputs being the
// only ones at the start.
class LensOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(folder.file("fonts.txd"), fontDictionary());
        writeFile(folder.file("table.txt"), tableText(testsamples::uniformTable(16), "table.txt"));
        writeFile(folder.file("other.txt"), tableText(testsamples::uniformTable(20), "other.txt"));
    }
    ScratchDir folder;
};

}  // namespace

// Each command is run with each spelling of its input as the output. Names alone cannot tell a
// hard link from another file, so the refusal has to rest on which file a path leads to.
TEST_F(LensOutputs, AnOutputThatIsAnInputIsRefusedAndEveryInputStaysAsItWas) {
    struct Spelling {
        const char* what;
        // A plain function pointer, so only lambdas that capture nothing fit. The function may
        // create a link in the folder, and it returns the text to pass after --out.
        std::string (*outputFor)(const ScratchDir& folder, const std::string& input);
    };
    std::vector<Spelling> spellings = {
        {"the same path", [](const ScratchDir&, const std::string& input) { return input; }},
        {"./ before it", [](const ScratchDir&, const std::string& input) { return "./" + input; }},
        {"a hard link", [](const ScratchDir& folder, const std::string& input) {
             fs::create_hard_link(folder.file(input), folder.file("hard-" + input));
             return "hard-" + input;
         }},
    };
    if (!lensIsWindowsProgram()) {
        // The link holds the bare input name. A relative target is resolved from the link's own
        // folder, which is the scratch folder, so it reaches the input.
        spellings.push_back({"a symbolic link", [](const ScratchDir& folder, const std::string& input) {
                                 fs::create_symlink(input, folder.file("soft-" + input));
                                 return "soft-" + input;
                             }});
    }
    struct Command {
        const char* arguments;  // before --out
        const char* input;
        const char* role;
    };
    // The role is the program's word for the input in that command: table.txt is the "table text"
    // to preview but the "base text" to suggest.
    const Command commands[] = {
        {"preview fonts.txd table.txt", "fonts.txd", "dictionary"},
        {"preview fonts.txd table.txt", "table.txt", "table text"},
        {"preview fonts.txd table.txt --compare other.txt", "other.txt", "--compare text"},
        {"suggest fonts.txd table.txt", "fonts.txd", "dictionary"},
        {"suggest fonts.txd table.txt", "table.txt", "base text"},
        // Refused before anything is read: the dictionary is not even opened.
        {"preview missing.txd table.txt", "table.txt", "table text"},
    };
    for (const Command& command : commands) {
        for (const Spelling& spelling : spellings) {
            SCOPED_TRACE(std::string(command.arguments) + " --out " + command.input + ", " + spelling.what);
            const std::string out = spelling.outputFor(folder, command.input);
            // Taken after outputFor, which may just have added a link; a snapshot from before it
            // would differ even when the program wrote nothing.
            const auto before = snapshotOf(folder);
            const ProgramRun run = runLens(folder, std::string(command.arguments) + " --out " + out);
            EXPECT_EQ(run.exitStatus, 1);
            // The message repeats the output as typed and the input as named. For the second
            // spelling of the first command it reads "the output ./fonts.txd is the dictionary
            // fonts.txd itself".
            EXPECT_EQ(run.errors, std::string("[Error] the output ") + out + " is the " + command.role + " " +
                                      command.input + " itself: nothing is written\n");
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(snapshotOf(folder), before);
            // Later commands use the same inputs again, and creating a link whose name exists
            // would throw. Removing a name that is not there only returns false, so both calls run
            // for every spelling.
            fs::remove(folder.file("hard-" + std::string(command.input)));
            fs::remove(folder.file("soft-" + std::string(command.input)));
        }
    }
}

TEST_F(LensOutputs, TexturesNeverWriteOverTheirDictionary) {
    // pngs/pager.png is the dictionary under another name: nothing at all is written.
    fs::create_directory(folder.file("pngs"));
    fs::create_hard_link(folder.file("fonts.txd"), folder.file("pngs/pager.png"));
    const auto before = snapshotOf(folder);
    const ProgramRun run = runLens(folder, "textures fonts.txd pngs");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] the output pngs/pager.png is the dictionary fonts.txd itself: nothing is written\n");
    EXPECT_EQ(run.output, "");
    // The dictionary lists font2 before pager, so an equal snapshot also shows that font2.png was
    // not written before the clash over pager.png was found.
    EXPECT_EQ(snapshotOf(folder), before);
}

// None of out, out/a and out/a/b exists at the start, so the program must create the whole chain.
// It then prints the path of each file, one to a line.
TEST_F(LensOutputs, TexturesGoIntoFoldersThatDoNotExistYet) {
    const ProgramRun run = runLens(folder, "textures fonts.txd out/a/b");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* name : {"font2", "pager", "font1"}) {
        EXPECT_TRUE(fs::is_regular_file(folder.file(std::string("out/a/b/") + name + ".png"))) << name;
        EXPECT_NE(run.output.find(std::string("out/a/b/") + name + ".png\n"), std::string::npos) << run.output;
    }
    // A file where a folder should be is named with the cause.
    writeFile(folder.file("blocker"), "a file");
    const ProgramRun blocked = runLens(folder, "textures fonts.txd blocker/pngs");
    EXPECT_EQ(blocked.exitStatus, 1);
    // The start of the message is the same for both programs. The cause after it is the system's
    // own wording, so the exact text is compared for the Linux program only.
    EXPECT_TRUE(startsWith(blocked.errors, "[Error] blocker/pngs: cannot be created: ")) << blocked.errors;
    if (!lensIsWindowsProgram()) {
        EXPECT_EQ(blocked.errors, "[Error] blocker/pngs: cannot be created: Not a directory\n");
    }
    EXPECT_EQ(readFile(folder.file("blocker")), "a file");
}

// Names must differ even when case is ignored. The second a, at index 2, would become a-2, which
// the first texture holds, so it ends as a-2-2; font2, at index 4, clashes with Font2 and becomes
// font2-4.
TEST_F(LensOutputs, TexturesWhoseNamesCollideGetAFileEach) {
    // a-2, a, a: the third may not take the first's name; Font2 and font2 are one name on Windows.
    const char* names[] = {"a-2", "a", "a", "Font2", "font2"};
    std::vector<TxdTexture> textures;
    // The fill values are 0, 10, 20, 30 and 40, so no two textures share a pixel. The comparison
    // of contents at the end depends on that.
    for (int i = 0; i < 5; ++i) textures.push_back(texture8888(names[i], 1, 1, solid(1, 1, static_cast<unsigned char>(10 * i))));
    writeFile(folder.file("many.txd"), makeTxd(textures));
    const ProgramRun run = runLens(folder, "textures many.txd pngs");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const char* files[] = {"a-2.png", "a.png", "a-2-2.png", "Font2.png", "font2-4.png"};
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder.file("pngs"))) written.push_back(entry.path().filename().string());
    // Directory iteration has no promised order, so both lists are sorted before they are
    // compared. Comparing whole lists also catches a file that should not be there.
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected(std::begin(files), std::end(files));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    for (const char* file : files) {
        // The folder before the name and the line break after it tie the match to a whole name, so
        // a longer name with the same ending is not counted.
        EXPECT_EQ(countOf(run.output, std::string("pngs/") + file + "\n"), 1u) << file << "\n" << run.output;
    }
    // Five line breaks for five files: together with the counts above, this leaves no room for a
    // further line.
    EXPECT_EQ(countOf(run.output, "\n"), 5u);
    // Each file holds its own texture: the PNGs differ from each other.
    std::vector<std::string> contents;
    for (const char* file : files) contents.push_back(readFile(folder.file(std::string("pngs/") + file)));
    // std::unique drops only equal neighbours, so duplicates must first be sorted together. It
    // returns the end when it dropped nothing, which means that all five contents differ.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(std::unique(contents.begin(), contents.end()), contents.end());
}

TEST_F(LensOutputs, EveryWriteFailureNamesItsCause) {
    fs::create_directory(folder.file("afolder"));
    // With a file inside, the snapshot would show the folder being emptied or replaced by an
    // output of the same name.
    writeFile(folder.file("afolder/inside"), "kept");
    struct Case {
        const char* arguments;
        const char* out;
        const char* cause;  // the Linux program's words
    };
    const Case cases[] = {
        {"preview fonts.txd table.txt --out", "missing/p.png", "No such file or directory"},
        {"suggest fonts.txd table.txt --out", "missing/s.txt", "No such file or directory"},
        {"preview fonts.txd table.txt --out", "afolder", "Is a directory"},
        {"suggest fonts.txd table.txt --out", "afolder", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + std::string(" ") + c.out);
        const auto before = snapshotOf(folder);
        const ProgramRun run = runLens(folder, std::string(c.arguments) + " " + c.out);
        EXPECT_EQ(run.exitStatus, 1);
        const std::string start = std::string("[Error] ") + c.out + ": cannot be written: ";
        // Beyond the fixed start there must be more than the closing line break, so at least one
        // character of cause. This holds for either program, whatever words its system uses.
        EXPECT_TRUE(startsWith(run.errors, start) && run.errors.size() > start.size() + 1) << run.errors;
        if (!lensIsWindowsProgram()) {
            EXPECT_EQ(run.errors, start + c.cause + "\n");
        }
        // Nothing may be left behind by a failed write either: a temporary file, or a folder made
        // for missing/p.png, would make the snapshots differ.
        EXPECT_EQ(snapshotOf(folder), before);
    }
}

// Each pass of the loop adds 50 characters, so ten passes give exactly 500 and leave 100 for the
// file name. The folders have names of 49 characters, so it is the whole path that is long and no
// single name comes near the usual limit of 255.
TEST_F(LensOutputs, AnOutputPathOf600CharactersIsWrittenWhereThePlatformAllowsIt) {
    std::string folders;
    while (folders.size() < 500) folders += std::string(49, 'd') + "/";
    fs::create_directories(folder.file(folders));
    const std::string png = folders + std::string(600 - folders.size(), 'p');
    const std::string text = folders + std::string(600 - folders.size(), 't');
    // The rest of the test means nothing with another length, so a mismatch ends it here.
    ASSERT_EQ(png.size(), 600u);
    const ProgramRun preview = runLens(folder, "preview fonts.txd table.txt --out " + png);
    const ProgramRun suggest = runLens(folder, "suggest fonts.txd table.txt --out " + text);
    if (lensIsWindowsProgram()) {
        // Beyond MAX_PATH: refused, with the limit named.
        EXPECT_EQ(preview.exitStatus, 1);
        EXPECT_NE(preview.errors.find("the path is too long"), std::string::npos) << preview.errors;
        EXPECT_EQ(suggest.exitStatus, 1);
        EXPECT_NE(suggest.errors.find("the path is too long"), std::string::npos) << suggest.errors;
        return;
    }
    EXPECT_EQ(preview.exitStatus, 0) << preview.errors;
    // A PNG begins with the byte 0x89, which is not text; the three letters follow at positions 1
    // to 3.
    EXPECT_EQ(readFile(folder.file(png)).substr(1, 3), "PNG");
    EXPECT_EQ(suggest.exitStatus, 0) << suggest.errors;
    EXPECT_NE(readFile(folder.file(text)).find("[UNPROP]"), std::string::npos);
}

TEST_F(LensOutputs, AFileLargerThanAnyDictionaryIsRefusedByItsSize) {
    {
        // The inner block closes the stream before the file is resized by its path.
        std::ofstream touch(folder.file("huge.txd"), std::ios::binary);
    }
    // 5 × 2^30 is 5368709120 bytes, more than 32 bits can hold, so the constant must be 64 bits
    // wide before it is shifted.
    fs::resize_file(folder.file("huge.txd"), 5ull << 30);  // sparse: nothing is stored
    // Each command that takes a dictionary must give the same answer. The file holds only zeros,
    // so a complaint about its contents would mean the size was not what stopped it.
    for (const char* command : {"textures huge.txd", "preview huge.txd table.txt", "suggest huge.txd table.txt"}) {
        SCOPED_TRACE(command);
        const ProgramRun run = runLens(folder, command);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.errors, "[Error] huge.txd: is larger than any texture dictionary of the game (512 MB)\n");
    }
}

#if !defined(_WIN32)
// Links of the Linux file system, which the Windows program does not make.
TEST_F(LensOutputs, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    if (lensIsWindowsProgram()) GTEST_SKIP() << "the temporary name carries the Windows process number";
    writeFile(folder.file("victim"), "the victim's bytes");
    for (const char* arguments : {"preview fonts.txd table.txt --out out.png", "suggest fonts.txd table.txt --out out.txt"}) {
        SCOPED_TRACE(arguments);
        // The output name is whatever follows the last space, so --out and its value have to stay
        // at the end of each command.
        const std::string out = std::string(arguments).substr(std::string(arguments).rfind(' ') + 1);
        // exec keeps the shell's process number, so the link stands at the program's own temporary name.
        const std::string planted = out + ".~$$.tmp";
        // The inner shell must be the one that expands $$, since the outer shell has another
        // process number. The double quotes around the planted name still allow that expansion.
        // With && the program starts only if the link was really made.
        const ProgramRun run = runProgram(folder, "sh -c " + quoted("ln -s victim \"" + planted + "\" && exec " +
                                                                     lensCommand() + " " + arguments));
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        // The output must be a file of its own: had the planted link been moved to the output's
        // name, this would find a link there.
        EXPECT_FALSE(fs::is_symlink(folder.file(out)));
        EXPECT_GT(readFile(folder.file(out)).size(), 100u);
        EXPECT_EQ(readFile(folder.file("victim")), "the victim's bytes");
        // Exactly one link must remain, still pointing to the victim and still under a temporary
        // name: the program neither removed it nor moved it, and made no other. It is removed here
        // so that the next command counts from zero.
        std::size_t links = 0;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (!entry.is_symlink()) continue;
            ++links;
            EXPECT_EQ(fs::read_symlink(entry.path()), "victim");
            EXPECT_EQ(entry.path().filename().string().rfind(out + ".~", 0), 0u);
            fs::remove(entry.path());
        }
        EXPECT_EQ(links, 1u);
    }
}

// Without --out, suggest writes suggested.txt. A signal ignored by the shell stays ignored in the
// program it starts; under its default action it would kill the program before it could name the
// cause.
TEST_F(LensOutputs, AWriteCutShortNamesItsCauseAndKeepsTheOlderFile) {
    if (lensIsWindowsProgram()) GTEST_SKIP() << "a file size limit needs the Linux program";
    writeFile(folder.file("suggested.txt"), "an older suggestion");
    // Writes past 4 KiB fail (the signal is ignored, so they return an error); the text is longer.
    const ProgramRun run = runProgram(folder, "trap '' XFSZ; ulimit -f 4; " + lensCommand() + " suggest fonts.txd table.txt");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] suggested.txt: cannot be written: File too large\n");
    EXPECT_EQ(readFile(folder.file("suggested.txt")), "an older suggestion");
    std::size_t files = 0;
    // Each regular file adds one, as true counts as 1. A partly written temporary file left behind
    // would make the sum five.
    for (const auto& entry : fs::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 4u);  // the dictionary, the two tables, the older suggestion
}

// Root passes the permission checks that this test needs to fail, so the program is run as the
// user nobody, and only root can switch to that user.
TEST_F(LensOutputs, AFolderThatMayNotBeWrittenIsNamedWithTheCause) {
    // The conditions are tried from left to right, so setpriv is used only once it is known to
    // exist. The last one runs test -x as nobody, because a program in a folder closed to that
    // user could not start at all.
    if (lensIsWindowsProgram() || geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0 ||
        std::system(("setpriv --reuid=nobody --regid=nogroup --clear-groups test -x " + lensCommand()).c_str()) != 0) {
        GTEST_SKIP() << "needs root, setpriv and a program the user nobody may run";
    }
    // This replaces the folder's mode with 0755: nobody may enter it and read the inputs, but may
    // not create a file in it. The failure then comes from the output and not from the inputs.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const auto before = snapshotOf(folder);
    const ProgramRun run = runProgram(folder, "setpriv --reuid=nobody --regid=nogroup --clear-groups " + lensCommand() +
                                                  " preview fonts.txd table.txt --out p.png");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] p.png: cannot be written: Permission denied\n");
    EXPECT_EQ(snapshotOf(folder), before);
}

// The bytes must land in the file the link points to, while the link stays a link and the file
// keeps its permissions.
TEST_F(LensOutputs, AnOutputThatIsALinkIsWrittenThroughWithItsFilesMode) {
    if (lensIsWindowsProgram()) GTEST_SKIP() << "Windows has no file modes";
    fs::create_directory(folder.file("real"));
    for (const char* arguments : {"preview fonts.txd table.txt --out link.png", "suggest fonts.txd table.txt --out link.txt"}) {
        SCOPED_TRACE(arguments);
        const std::string link = std::string(arguments).substr(std::string(arguments).rfind(' ') + 1);
        const std::string real = "real/" + link;
        writeFile(folder.file(real), "older bytes");
        // 0604 is unlike the 0644 or 0600 that a newly created file commonly gets, so finding it
        // again shows that the mode was carried over and not set by chance.
        ASSERT_EQ(chmod(folder.file(real).c_str(), 0604), 0);
        fs::create_symlink(real, folder.file(link));
        const ProgramRun run = runLens(folder, arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        // Reading the target of something that is not a link would throw, so the test stops here
        // if the link was replaced.
        ASSERT_TRUE(fs::is_symlink(folder.file(link)));
        EXPECT_EQ(fs::read_symlink(folder.file(link)), real);
        EXPECT_NE(readFile(folder.file(real)), "older bytes");
        struct stat status {};
        ASSERT_EQ(stat(folder.file(real).c_str(), &status), 0);
        // st_mode also holds the file type; the mask keeps just the permission bits and the three
        // special ones above them.
        EXPECT_EQ(status.st_mode & 07777, 0604u);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.file("real"))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the two outputs may be in the real folder: a temporary file made beside the link's
    // target must be gone as well.
    EXPECT_EQ(names, (std::vector<std::string>{"link.png", "link.txt"}));
}
#endif
