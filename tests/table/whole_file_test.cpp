#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file_access.h"
#include "prop_text_writer.h"
#include "same_file_check.h"
#include "scratch.h"
#include "table_samples.h"
#include "whole_file.h"

#if defined(_WIN32)
#include <windows.h>

#include "file_hold.h"
#else
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The two writers over one signature: the bytes they are to leave.
struct Writer {
    // Shown by SCOPED_TRACE, since both writers fail on the same source lines.
    const char* name;
    bool (*write)(const std::string& path, std::string& why);
    std::string (*expected)();
};

// The first 8 bytes hold a carriage return and line feeds, which a file opened in text mode on
// Windows would not keep as they are. The whole is 3008 bytes.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'p');

bool writeBytes(const std::string& path, std::string& why) {
    return writeWholeFile(path.c_str(), kPicture.data(), kPicture.size(), why);
}
std::string bytesExpected() { return kPicture; }

bool writeText(const std::string& path, std::string& why) {
    // The header is fixed as "out.txt" whatever the path is, and textExpected must name the same
    // one for the bytes to agree.
    return writePropText(path.c_str(), "out.txt", tableSourceOf(testsamples::variedTable()), why);
}
std::string textExpected() { return testsamples::tableText(testsamples::variedTable(), "out.txt"); }

const Writer kWriters[] = {{"writeWholeFile", writeBytes, bytesExpected}, {"writePropText", writeText, textExpected}};

// Gives the name that tests occupy beforehand to force a collision, so it has to come from the
// function that picks temporary names and not from a copy of its rule.
std::string temporaryNameOf(const std::string& path) {
    std::vector<char> name(kLongestPathBytes);
    EXPECT_TRUE(temporaryPathBeside(path.c_str(), name.data(), name.size()));
    return name.data();
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to be comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(WholeFileWriters, ReplaceAnOlderFileAndLeaveNoTemporaryFile) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        const std::string out = dir.file("out");
        // Far longer than the 3008 bytes of kPicture, so a writer that wrote over the old file
        // without shortening it would leave a tail of 'o'.
        writeFile(out, std::string(100000, 'o'));
        std::string why;
        ASSERT_TRUE(writer.write(out, why)) << why;
        EXPECT_EQ(readFile(out), writer.expected());
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out"});
    }
}

#if defined(_WIN32)
// On Windows a file another program holds open (Glyphlive reading the live
// file, a virus scanner) cannot be renamed over for that moment: the writers
// wait for it to be let go instead of failing the save.
DWORD WINAPI releaseAfterAMoment(LPVOID hold) {
    Sleep(200);
    static_cast<testsupport::FileHold*>(hold)->release();
    return 0;
}

TEST(WholeFileWriters, ReplaceAFileHeldOpenForAMoment) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        const std::string out = dir.file("out");
        writeFile(out, "old bytes");
        testsupport::FileHold hold(out);
        ASSERT_TRUE(hold.holds());
        HANDLE releaser = CreateThread(nullptr, 0, releaseAfterAMoment, &hold, 0, nullptr);
        ASSERT_NE(releaser, nullptr);
        std::string why;
        // EXPECT and not ASSERT: returning here would destroy hold while the other thread may
        // still be about to release it.
        EXPECT_TRUE(writer.write(out, why)) << why;
        // Waits for the thread to end before hold leaves scope at the end of the loop body.
        WaitForSingleObject(releaser, INFINITE);
        CloseHandle(releaser);
        EXPECT_EQ(readFile(out), writer.expected());
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out"});
    }
}
#endif

TEST(WholeFileWriters, NeverWriteThroughAFileStandingAtTheTemporaryName) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        const std::string out = dir.file("out");
        const std::string planted = temporaryNameOf(out);
        // Occupies the temporary name before the writer runs. The writer has to get by without it:
        // the file keeps its bytes, and the folder ends with just this file and the output.
        writeFile(planted, "planted");
        std::string why;
        ASSERT_TRUE(writer.write(out, why)) << why;
        EXPECT_EQ(readFile(out), writer.expected());
        EXPECT_EQ(readFile(planted), "planted");
        EXPECT_EQ(namesIn(dir.path()).size(), 2u);
    }
}

TEST(WholeFileWriters, NameTheCauseAndKeepTheOlderFileWhenTheyFail) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        std::string why;
        EXPECT_FALSE(writer.write(dir.file("no-such-folder/out"), why));
        EXPECT_FALSE(why.empty());
        fs::create_directory(dir.path() / "folder");
        // Makes the target a folder that is not empty, so it can be neither opened as a file nor
        // quietly replaced.
        writeFile(dir.path() / "folder" / "inside", "kept");
        // Emptied so that the next check cannot pass on the message of the first failure.
        why.clear();
        EXPECT_FALSE(writer.write(dir.file("folder"), why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(readFile(dir.path() / "folder" / "inside"), "kept");
        // The failed attempts may leave no temporary file beside the target either.
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder"});
    }
}

TEST(WholeFileWriters, RefuseANameLongerThanThePlatformsLimit) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        // The name alone has kLongestPathBytes characters, so with the scratch folder in front the
        // path is over the limit. The refusal must come before anything is created.
        const std::string out = dir.file(std::string(kLongestPathBytes, 'n'));
        std::string why;
        EXPECT_FALSE(writer.write(out, why));
        EXPECT_NE(why.find("too long"), std::string::npos) << why;
        EXPECT_TRUE(namesIn(dir.path()).empty());
    }
}

#if !defined(_WIN32)
// What the system itself says, byte for byte, for the usual failures.
TEST(WholeFileWriters, GiveTheSystemsMessage) {
    testsupport::ScratchDir dir;
    std::string why;
    EXPECT_FALSE(writeBytes(dir.file("missing/out.png"), why));
    // Compared for equality, so why holds the system's text alone, without a path or prefix.
    EXPECT_EQ(why, "No such file or directory");
    fs::create_directory(dir.path() / "folder");
    EXPECT_FALSE(writeBytes(dir.file("folder"), why));
    EXPECT_EQ(why, "Is a directory");
}

TEST(WholeFileWriters, LeaveALinkAtTheTemporaryNamePointingWhereItPointed) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        const std::string out = dir.file("out");
        const std::string victim = dir.file("victim");
        writeFile(victim, "victim");
        const std::string planted = temporaryNameOf(out);
        fs::create_symlink(victim, planted);
        std::string why;
        ASSERT_TRUE(writer.write(out, why)) << why;
        EXPECT_EQ(readFile(out), writer.expected());
        // If the planted link itself were renamed to the target, out would now be a link to
        // victim.
        EXPECT_FALSE(fs::is_symlink(out));
        EXPECT_EQ(readFile(victim), "victim");
        ASSERT_TRUE(fs::is_symlink(planted));
        EXPECT_EQ(fs::read_symlink(planted), victim);
    }
}

// The link must survive, so the writer has to replace the file at its end and not the link. The
// temporary file may not remain in that file's folder either.
TEST(WholeFileWriters, WriteTheFileALinkPointsToAndKeepItsMode) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        fs::create_directory(dir.path() / "real");
        const std::string real = dir.file("real/file");
        writeFile(real, "old");
        ASSERT_EQ(chmod(real.c_str(), 0640), 0);
        const std::string link = dir.file("link");
        fs::create_symlink("real/file", link);  // relative, resolved from the link's folder
        std::string why;
        ASSERT_TRUE(writer.write(link, why)) << why;
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "real/file");
        EXPECT_EQ(readFile(real), writer.expected());
        struct stat status {};
        ASSERT_EQ(stat(real.c_str(), &status), 0);
        // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
        // bits.
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"file"});
    }
}

TEST(WholeFileWriters, KeepThePermissionBitsOfAPlainTarget) {
    testsupport::ScratchDir dir;
    const std::string out = dir.file("out");
    writeFile(out, "old");
    // Includes execute bits, which a newly created data file does not normally get, so they
    // survive only if the writer carries them over.
    ASSERT_EQ(chmod(out.c_str(), 0751), 0);
    std::string why;
    ASSERT_TRUE(writeBytes(out, why)) << why;
    struct stat status {};
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0751u);
}

TEST(WholeFileWriters, CreateTheFileADanglingLinkNames) {
    testsupport::ScratchDir dir;
    const std::string link = dir.file("link");
    // The link's target does not exist yet; writing through the link must create it and leave the
    // link in place.
    fs::create_symlink(dir.file("new.png"), link);
    std::string why;
    ASSERT_TRUE(writeBytes(link, why)) << why;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(dir.file("new.png")), kPicture);
}

TEST(WholeFileWriters, RefuseLinksInALoopAndLeaveThemAsTheyAre) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchDir dir;
        const std::string first = dir.file("first"), second = dir.file("second");
        // Each link names the other, so following them never reaches a file. The writer must give
        // up with the system's ELOOP text and touch neither.
        fs::create_symlink("second", first);
        fs::create_symlink("first", second);
        std::string why;
        EXPECT_FALSE(writer.write(first, why));
        EXPECT_EQ(why, std::strerror(ELOOP));
        EXPECT_TRUE(fs::is_symlink(first));
        EXPECT_EQ(fs::read_symlink(first), "second");
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"first", "second"}));
    }
}

TEST(WholeFileWriters, WriteAPathOf600Characters) {
    testsupport::ScratchDir dir;
    fs::path folder = dir.path();
    while (folder.string().size() < 500) folder /= std::string(50, 'd');
    fs::create_directories(folder);
    // Each turn of the loop above adds 51 characters, so a scratch path of 20 grows to 530 and the
    // file name gets 600 - 530 - 1 = 69. This keeps each added name short while the whole path is
    // exactly 600.
    const std::string out = (folder / std::string(600 - folder.string().size() - 1, 'f')).string();
    ASSERT_EQ(out.size(), 600u);
    std::string why;
    ASSERT_TRUE(writeText(out, why)) << why;
    EXPECT_EQ(readFile(out), textExpected());
}
#endif

// A new file (an upload, a backup) appears only whole, never over anything
// of its name: a file, or on POSIX a link, even one that points nowhere.
TEST(NewWholeFile, AppearsOnlyWhereNoNameIs) {
    testsupport::ScratchDir dir;
    std::string why;
    bool taken = true;
    ASSERT_TRUE(writeNewWholeFile(dir.file("new").c_str(), kPicture.data(), kPicture.size(), taken, why)) << why;
    EXPECT_FALSE(taken);
    EXPECT_EQ(readFile(dir.file("new")), kPicture);
    EXPECT_FALSE(writeNewWholeFile(dir.file("new").c_str(), "other", 5, taken, why));
    EXPECT_TRUE(taken);
    EXPECT_EQ(readFile(dir.file("new")), kPicture);
#if !defined(_WIN32)
    fs::create_symlink(dir.file("elsewhere"), dir.file("link"));
    EXPECT_FALSE(writeNewWholeFile(dir.file("link").c_str(), "other", 5, taken, why));
    EXPECT_TRUE(taken);
    EXPECT_FALSE(fs::exists(dir.file("elsewhere")));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"link", "new"}));
#else
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"new"});
#endif

    // A name taken leaves the written temporary file for the next name.
    TemporaryFile temporary;
    ASSERT_TRUE(createTemporaryBeside(dir.file("new").c_str(), temporary, why)) << why;
    ASSERT_EQ(std::fwrite("backup", 1, 6, temporary.file), 6u);
    EXPECT_FALSE(placeTemporaryAs(temporary, dir.file("new").c_str(), taken, why));
    EXPECT_TRUE(taken);
    ASSERT_TRUE(placeTemporaryAs(temporary, dir.file("new2").c_str(), taken, why)) << why;
    EXPECT_EQ(readFile(dir.file("new2")), "backup");
    EXPECT_EQ(readFile(dir.file("new")), kPicture);
    EXPECT_EQ(namesIn(dir.path()).size(), fs::is_symlink(dir.file("link")) ? 3u : 2u);
}

// Each way of naming an input again, and files that only look alike.
TEST(SameFileCheck, FindsAnInputHoweverTheOutputSpellsIt) {
    testsupport::ScratchDir dir;
    const std::string input = dir.file("input.txt");
    const std::string other = dir.file("other.txt");
    writeFile(input, "same bytes");
    // The same content as input on purpose: files must be told apart by identity, not by their
    // bytes.
    writeFile(other, "same bytes");
    fs::create_hard_link(input, dir.file("hard.txt"));
    struct Case {
        std::string output;
        bool isInput;
    };
    std::vector<Case> cases = {
        {input, true},
        {(dir.path() / "." / "input.txt").string(), true},
        {(dir.path() / "sub" / ".." / "input.txt").string(), true},
        {dir.file("hard.txt"), true},
        {other, false},
        {dir.file("missing.txt"), false},
    };
    // Has to exist before the loop below, or "sub/../input.txt" would not resolve on systems that
    // look up each folder on the way.
    fs::create_directory(dir.path() / "sub");
#if !defined(_WIN32)
    fs::create_symlink(input, dir.file("soft.txt"));
    cases.push_back({dir.file("soft.txt"), true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const char* found = inputThatIsOutput(c.output.c_str(), {nullptr, input.c_str()});
        // Both sides are const char*, so gtest compares the pointers: the function must return the
        // very pointer it was given, not an equal string.
        EXPECT_EQ(found, c.isInput ? input.c_str() : nullptr);
    }
    // A null entry in the middle is skipped and does not end the search; the match stands behind
    // it.
    EXPECT_EQ(inputThatIsOutput(other.c_str(), {input.c_str(), nullptr, other.c_str()}), other.c_str());
}
