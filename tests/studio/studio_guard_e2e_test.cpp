// Glyphstudio against other users of the machine and hostile clients: the
// token stays private, refused or idle clients cannot stall it, files are
// opened only as regular files of the folder, and what cannot be answered
// says why. The real program over HTTP, natively and (GLYPHSTUDIO_PROGRAM)
// under Wine where the platform allows.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "editor_run.h"
#include "png_image.h"
#include "sample_fonts.h"
#include "sanitizers.h"
#include "studio_client.h"
#include "studio_fixture.h"
#include "table_samples.h"
#include "txd_builder.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Looks for the quoted name followed directly by an opening quote, so a member that is null or a
// number gives "", just as a missing one does. With {"stamp":"1-2"} the key is nine characters
// long and the text up to the next quote is 1-2. Escapes are not decoded: the value ends at the
// first quote, so use it for plain values such as a stamp.
std::string stringMember(const std::string& body, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const std::size_t at = body.find(key);
    if (at == std::string::npos) return "";
    return body.substr(at + key.size(), body.find('"', at + key.size()) - at - key.size());
}

// The two members are independent: bytes may hold a full answer while closed is still false, which
// is how a kept connection is told from one the server ended.
struct Received {
    std::string bytes;
    bool closed = false;  // by the other side, within the time
};

// What the socket gives within timeoutMs, or until the other side closes it.
Received readFor(int socket, int timeoutMs) {
    Received received;
    // One deadline covers the whole call, so a peer that sends a little at a time cannot stretch
    // the wait beyond timeoutMs. As long as the connection stays open, the caller waits the full
    // time even after a complete answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{socket, POLLIN, 0};
        // The time left is held at 0 or above because poll takes a negative timeout as no limit
        // and would block. A timeout or a poll error returns what has come so far with closed
        // still false.
        if (poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) return received;
        char buffer[4096];
        const ssize_t part = recv(socket, buffer, sizeof buffer, 0);
        // 0 is an orderly close and -1 an error such as a reset; both count as closed, since a
        // server that closes with unread input pending may cause a reset instead of a clean end.
        if (part <= 0) {
            received.closed = true;
            return received;
        }
        received.bytes.append(buffer, static_cast<std::size_t>(part));
    }
}

// Makes a single send and counts a partial write as failure, which suits the short requests used
// here. MSG_NOSIGNAL turns writing to a connection the server has already closed into a false
// result, where SIGPIPE would end the whole test process.
bool sendAll(int socket, const std::string& bytes) {
    return send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

class StudioGuard : public StudioTest {
protected:
    // A case may have ended the program itself.
    void TearDown() override {
        // waitForExit(0) only asks, without waiting: a result of 0 or more is the exit status of a
        // program already gone, so the base class's ending is left out. That is the case after the
        // signal test, whose last program has ended with 143.
        if (studio_ != nullptr && studio_->started() && studio_->waitForExit(0) >= 0) return;
        StudioTest::TearDown();
    }
    // Builds the raw bytes of a request without a body, so two can be joined and sent in one go on
    // one connection. It asks for no close, which under HTTP/1.1 means the connection may stay
    // open. Host and token come from the running program, so call start() first.
    std::string tokenRequest(const std::string& target) const {
        return "GET " + target + " HTTP/1.1\r\nHost: " + studio_->host() + "\r\nX-Glyphstudio-Token: " + studio_->token() +
               "\r\n\r\n";
    }

};

// --- the token ---------------------------------------------------------

// A stand-in for xdg-open: it notes its arguments and chatters on both
// streams, as it does on a machine without a desktop.
class OpenedPage : public StudioGuard {
protected:
    // A skip here also keeps the test body from running, so the cases below need no platform check
    // of their own.
    void SetUp() override {
        if (!isNativeProgram()) GTEST_SKIP() << "xdg-open and /proc are Linux's";
        fs::create_directory(folder_.file("bin"));
        fs::create_directory(folder_.file("tmp"));
        // The script writes its arguments to opened.part, one per line, and then renames it.
        // openedFile() waits for the name "opened" to exist, and the rename makes it appear with
        // its content complete; writing to it directly would let the test read half an address.
        writeFile(folder_.file("bin/xdg-open"),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + folder_.file("opened.part") + "\"\n" +
                      "mv \"" + folder_.file("opened.part") + "\" \"" + folder_.file("opened") + "\"\n" +
                      "echo 'xdg-open: no method available for opening it'\n"
                      "echo 'gio: Operation not supported' >&2\n");
        // The execute bit is what lets the shell's search through PATH find the script as a
        // command.
        fs::permissions(folder_.file("bin/xdg-open"), fs::perms::owner_all);
        // The folder comes first in PATH so that this script is found before an installed
        // xdg-open, and the rest of PATH stays for the commands the script uses itself. TMPDIR
        // points to an empty folder of the test, so whatever is left in it afterwards was left by
        // the program.
        prefix_ = "PATH=" + folder_.file("bin") + ":$PATH TMPDIR=" + folder_.file("tmp") + " ";
    }

    // The file the opener was given, by its file:// address.
    std::string openedFile() {
        // The opener runs apart from the test, so its file is polled for every 20 ms, for at most
        // 10 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(folder_.file("opened")) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::string address = readFile(folder_.file("opened"));
        while (!address.empty() && address.back() == '\n') address.pop_back();
        EXPECT_EQ(address.rfind("file://", 0), 0u) << address;
        return address.substr(7);
    }

    std::string prefix_;
};

TEST_F(OpenedPage, TheBrowserGetsAPrivatePageAndNoProgramSeesTheToken) {
    // There is no --no-browser here, unlike in the tests that do not want a page opened, and port
    // 0 lets the system choose a free port.
    start(prefix_, "--port 0");
    const std::string page = openedFile();
    // Nothing but the file's name is in the opener's arguments.
    EXPECT_EQ(readFile(folder_.file("opened")).find(studio_->token()), std::string::npos);
    // /proc separates the arguments with zero bytes; the search runs over the whole std::string
    // and does not stop at them.
    EXPECT_EQ(readFile("/proc/" + std::to_string(studio_->pid()) + "/cmdline").find(studio_->token()), std::string::npos);
    // The page must lie exactly one folder below TMPDIR, as tmp/folder/page, since the checks
    // below are on that folder's rights as well as the file's.
    ASSERT_EQ(fs::path(page).parent_path().parent_path(), folder_.path() / "tmp");
    struct stat folder {};
    struct stat file {};
    // lstat describes the name itself, so a symbolic link in place of the folder or the page would
    // fail the type checks below instead of passing with its target's rights.
    ASSERT_EQ(lstat(fs::path(page).parent_path().c_str(), &folder), 0);
    ASSERT_EQ(lstat(page.c_str(), &file), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    // The mask 07777 takes in the set-id and sticky bits too, so the mode has to be 0700 exactly,
    // with nothing added.
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_TRUE(S_ISREG(file.st_mode));
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    EXPECT_EQ(file.st_uid, getuid());
    const std::string address = "http://" + studio_->host() + "/?token=" + studio_->token();
    // The token reaches the browser inside the page, which sends it on to the real address after 0
    // seconds; that is why the page needs private rights while its path may stand in the
    // arguments.
    EXPECT_NE(readFile(page).find("<meta http-equiv=\"refresh\" content=\"0; url=" + address + "\">"), std::string::npos)
        << readFile(page);
    // The opener's chatter went nowhere: the address is the first line, the
    // errors stay empty (checked at the end).
    EXPECT_EQ(studio_->firstLine(), "Glyphstudio: " + address);

    // Loading the address is the page loaded: the file and its folder go.
    EXPECT_TRUE(fs::exists(page));
    // The token goes in the query and not in the header, as a browser following the page would
    // send it.
    EXPECT_EQ(exchange(studio_->port(), rawRequest("GET", "/?token=" + studio_->token(), {"Host: " + studio_->host()})).status, 200);
    // There is no wait before this check: the page has to be gone by the time the answer has been
    // received.
    EXPECT_FALSE(fs::exists(page));
    EXPECT_TRUE(fs::is_empty(folder_.file("tmp")));
}

TEST_F(OpenedPage, ThePageGoesWhenTheProgramEndsOrIsInterrupted) {
    start(prefix_, "--port 0");
    const std::string page = openedFile();
    EXPECT_TRUE(fs::exists(page));
    EXPECT_EQ(studio_->quit(), 0);
    EXPECT_TRUE(fs::is_empty(folder_.file("tmp")));

    for (int signal : {SIGINT, SIGTERM}) {
        // The file of the run before must go first, or openedFile() would find it at once and
        // return the path of a page already removed.
        fs::remove(folder_.file("opened"));
        start(prefix_, "--port 0");
        const std::string interrupted = openedFile();
        EXPECT_TRUE(fs::exists(interrupted));
        ASSERT_EQ(kill(studio_->pid(), signal), 0);
        // Ended by the signal, as it would have been without a page to remove.
        EXPECT_EQ(studio_->waitForExit(10), 128 + signal);
        EXPECT_TRUE(fs::is_empty(folder_.file("tmp"))) << signal;
    }
}

// --- connections -------------------------------------------------------

TEST_F(StudioGuard, TheSoftDescriptorLimitIsRaisedToTheHardOne) {
    if (!isNativeProgram()) GTEST_SKIP() << "the limit is a Linux process's";
    // -S lowers the soft limit alone. The hard limit stays where it was, and a process may raise
    // its soft limit up to that without special rights.
    start("ulimit -S -n 64; ");
    const std::string limits = readFile("/proc/" + std::to_string(studio_->pid()) + "/limits");
    const std::size_t line = limits.find("Max open files");
    ASSERT_NE(line, std::string::npos) << limits;
    std::size_t soft = 0;
    std::size_t hard = 0;
    // The line holds the soft limit first and the hard one after it; both must be read as numbers
    // before they can be compared.
    ASSERT_EQ(std::sscanf(limits.c_str() + line, "Max open files %zu %zu", &soft, &hard), 2) << limits;
    // Equality alone would also hold on a machine whose hard limit is 64, where nothing was
    // raised.
    EXPECT_GT(soft, 64u);
    EXPECT_EQ(soft, hard);
}

// A machine with a limit of 64 descriptors, as many have; under Wine and the sanitizers
// the program keeps its own limit, and the cap of 64 connections holds all the same.
std::string descriptorLimitOf64() {
#if defined(GLYPH_UNDER_ASAN)
    return "";
#else
    // Without -S, ulimit lowers the soft and the hard limit together, so the program's raising of
    // its soft limit cannot get it past 64. The closing "; " makes this a shell command of its own
    // before the program's.
    return isNativeProgram() ? "ulimit -n 64; " : "";
#endif
}

TEST_F(StudioGuard, RefusedClientsHoldNoConnectionAndStallNoOne) {
    start(descriptorLimitOf64());
    // 200 clients without the token, each asking once and keeping its connection.
    std::vector<int> refused;
    // The Host header is right and only the token is missing, so the 403 expected below is for the
    // token.
    const std::string noToken = "GET /api/folder HTTP/1.1\r\nHost: " + studio_->host() + "\r\n\r\n";
    for (int i = 0; i < 200; ++i) {
        const int socket = connectTo(studio_->port());
        ASSERT_GE(socket, 0);
        ASSERT_TRUE(sendAll(socket, noToken));
        refused.push_back(socket);
    }
    const auto asked = std::chrono::steady_clock::now();
    // Asked while all 200 client sockets are still held open on this side, so it succeeds only if
    // the server frees places by itself.
    EXPECT_EQ(request("GET", "/api/live").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(isNativeProgram() ? 2 : 5));
    // Each was answered 403 and closed, none left waiting for its 10 s.
    int answeredAndClosed = 0;
    for (int socket : refused) {
        // 5 s is half of the 10 s an idle connection is given, so one that was merely left to time
        // out is not counted as closed.
        const Received received = readFor(socket, 5000);
        if (received.bytes.rfind("HTTP/1.1 403", 0) == 0 && received.closed) ++answeredAndClosed;
        close(socket);
    }
    // The oldest of them may have been closed before it was answered, to make room.
    EXPECT_GE(answeredAndClosed, 150);
    // Not found closes too, once answered; the page's own requests keep theirs.
    const int lost = connectTo(studio_->port());
    // Both requests are sent together. One answer followed by a close shows that the second
    // request was dropped with the connection.
    ASSERT_TRUE(sendAll(lost, tokenRequest("/api/none") + tokenRequest("/api/live")));
    const Received notFound = readFor(lost, 5000);
    close(lost);
    EXPECT_EQ(notFound.bytes.rfind("HTTP/1.1 404", 0), 0u) << notFound.bytes;
    EXPECT_EQ(countOf(notFound.bytes, "HTTP/1.1"), 1u) << notFound.bytes;
    EXPECT_TRUE(notFound.closed);
    const int kept = connectTo(studio_->port());
    ASSERT_TRUE(sendAll(kept, tokenRequest("/api/live") + tokenRequest("/api/live")));
    // The counterpart of the case above: two good requests get two answers, and after a full
    // second the connection is still open.
    const Received both = readFor(kept, 1000);
    close(kept);
    EXPECT_EQ(countOf(both.bytes, "HTTP/1.1 200 OK"), 2u) << both.bytes;
    EXPECT_FALSE(both.closed);
}

// A field of /proc/PID/status in kB ("VmSize", "VmRSS"), or -1.
long statusKilobytes(pid_t pid, const std::string& field) {
    const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("\n" + field + ":");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + field.size() + 2);
}

TEST_F(StudioGuard, TheHeadDecidesBeforeABodyIsRead) {
    start();
    const std::string length = "Content-Length: 60000000";
    struct Refused {
        const char* what;
        std::vector<std::string> headers;
    };
    const std::vector<Refused> cases = {
        {"a foreign Host", {"Host: evil.example:" + std::to_string(studio_->port()), "X-Glyphstudio-Token: " + studio_->token(), length}},
        {"no token", {"Host: " + studio_->host(), length}},
        {"a wrong token", {"Host: " + studio_->host(), "X-Glyphstudio-Token: 0123", length}},
        {"another site", {"Host: " + studio_->host(), "Origin: http://evil.example", "X-Glyphstudio-Token: " + studio_->token(), length}},
    };
    const long residentBefore = isNativeProgram() ? statusKilobytes(studio_->pid(), "VmRSS") : 0;
    const long spaceBefore = isNativeProgram() ? statusKilobytes(studio_->pid(), "VmSize") : 0;
    // 100 uploads announcing 60 MB each are answered from their heads: not a
    // byte of any body is sent, and the server's memory stays where it was.
    for (int i = 0; i < 100; ++i) {
        const Refused& refused = cases[static_cast<std::size_t>(i) % cases.size()];
        const int socket = connectTo(studio_->port());
        ASSERT_GE(socket, 0);
        std::string head = "PUT /api/font?name=big.ttf HTTP/1.1\r\n";
        for (const std::string& line : refused.headers) head += line + "\r\n";
        ASSERT_TRUE(sendAll(socket, head + "\r\n"));
        const Received received = readFor(socket, 5000);
        close(socket);
        ASSERT_EQ(received.bytes.rfind("HTTP/1.1 403", 0), 0u) << refused.what << ": " << received.bytes;
        EXPECT_NE(received.bytes.find("nosniff"), std::string::npos) << refused.what;
    }
    // Heads with the token that announce 60 MB and send nothing more take
    // no memory for what has not come.
    std::vector<int> waiting;
    for (int i = 0; i < 40; ++i) {
        const int socket = connectTo(studio_->port());
        ASSERT_GE(socket, 0);
        ASSERT_TRUE(sendAll(socket, "PUT /api/font?name=big" + std::to_string(i) + ".ttf HTTP/1.1\r\nHost: " + studio_->host() +
                                        "\r\nX-Glyphstudio-Token: " + studio_->token() + "\r\n" + length + "\r\n\r\n" +
                                        std::string(1000, 'x')));
        waiting.push_back(socket);
    }
    EXPECT_EQ(request("GET", "/api/live").status, 200);
    if (isNativeProgram()) {
        EXPECT_LT(statusKilobytes(studio_->pid(), "VmRSS") - residentBefore, 32 * 1024);
        // Reserved from the announced lengths they would be 2.4 GB of address space.
        EXPECT_LT(statusKilobytes(studio_->pid(), "VmSize") - spaceBefore, 256 * 1024);
    }
    for (int socket : waiting) close(socket);
    EXPECT_FALSE(fs::exists(folder_.file("fonts")));
}

TEST_F(StudioGuard, IdleConnectionsBeyondTheCapMakeRoomForNewOnes) {
    start(descriptorLimitOf64());
    std::vector<int> idle;
    // These clients send nothing at all, so there is no request to refuse, and the server can only
    // choose among them by how long they have been idle.
    for (int i = 0; i < 200; ++i) {
        const int socket = connectTo(studio_->port());
        ASSERT_GE(socket, 0);
        idle.push_back(socket);
    }
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(request("GET", "/api/folder").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(isNativeProgram() ? 2 : 5));
    // The longest idle were closed; never more were open than the descriptors allow.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int closedByServer = 0;
    for (int socket : idle) {
        // 1 ms is enough because a close that has already arrived is seen at once; the pause above
        // gave the server its time.
        if (readFor(socket, 1).closed) ++closedByServer;
    }
    // With at most 64 left open, at least 136 of the 200 must have been closed. The upper bound
    // below shows that the server makes room without dropping everyone.
    EXPECT_GE(closedByServer, 200 - 64);
    EXPECT_LT(closedByServer, 200);
    for (int socket : idle) close(socket);
    EXPECT_EQ(request("GET", "/api/live").status, 200);
}

TEST_F(StudioGuard, AQuitPortIsFreeForTheNextStartAtOnce) {
    start();
    const unsigned port = studio_->port();
    // A connection the server closes leaves its side in TIME_WAIT.
    const int socket = connectTo(port);
    // The connection stays open after its answer, so at quit it is the server that closes first,
    // and TIME_WAIT falls on its port.
    ASSERT_TRUE(sendAll(socket, tokenRequest("/api/live")));
    // Quitting succeeds while this client still holds its end, so the program does not wait for
    // clients to leave.
    EXPECT_EQ(studio_->quit(), 0);
    EXPECT_TRUE(readFor(socket, 5000).closed);
    close(socket);
    // The same port is named explicitly. On Linux a plain bind to a port with connections in
    // TIME_WAIT fails as already in use, unless the socket allows the address to be reused.
    start("", "--no-browser --port " + std::to_string(port));
    EXPECT_EQ(studio_->port(), port);
    EXPECT_EQ(request("GET", "/api/live").status, 200);
}

// --- files -------------------------------------------------------------

TEST_F(StudioGuard, AFileThatCannotBeOpenedIs503WithTheSystemsReason) {
    if (!isNativeProgram()) GTEST_SKIP() << "permissions as a Linux user sees them";
    // Root reads every file: the program runs as nobody then, in a folder open to it.
    std::string asOtherUser;
    // Permission bits do not stop root, so without the change of user the locked files would open
    // and no 503 would come. The folder is opened to everyone because the other user has to work
    // in it.
    if (geteuid() == 0) {
        if (!canRunAsOtherUser()) GTEST_SKIP() << "needs setpriv to run the program as a user without rights";
        asOtherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(folder_.path(), fs::perms::all);
    }
    writeFile(folder_.file("locked.txt"), testsamples::tableText(testsamples::uniformTable(9), "locked.txt"));
    fs::permissions(folder_.file("locked.txt"), fs::perms::none);
    writeFile(folder_.file("locked.map"), "65 U+0041\n");
    fs::permissions(folder_.file("locked.map"), fs::perms::none);
    start("", "--no-browser --port 0", asOtherUser);
    const HttpAnswer read = request("GET", "/api/table?file=locked.txt");
    EXPECT_EQ(read.status, 503);
    EXPECT_EQ(read.body, "{\"error\":\"locked.txt cannot be opened: Permission denied\"}");
    const std::string fonts = fontsJson(testsamples::uniformTable(5));
    // The stamp "1-2" is made up, and yet the answer is 503 and not 409: failing to open the file
    // is reported before any mismatch of stamps.
    const HttpAnswer save =
        request("POST", "/api/table", "{\"file\":\"locked.txt\",\"stamp\":\"1-2\",\"fonts\":" + fonts + "}");
    EXPECT_EQ(save.status, 503);
    EXPECT_EQ(save.body, read.body);
    const HttpAnswer map = request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"bank\",\"map\":\"locked.map\"}");
    EXPECT_EQ(map.status, 503);
    EXPECT_EQ(map.body, "{\"error\":\"locked.map cannot be opened: Permission denied\"}");
    // The textures are put in place while the program is already running, so the request itself
    // has to meet the locked file.
    fs::create_directory(folder_.file("models"));
    writeFile(folder_.file("models/fonts.txd"), makeSampleFontsTxd());
    fs::permissions(folder_.file("models/fonts.txd"), fs::perms::none);
    const HttpAnswer texture = request("GET", "/api/texture/bank.png");
    EXPECT_EQ(texture.status, 503);
    EXPECT_EQ(texture.body, "{\"error\":\"models/fonts.txd cannot be opened: Permission denied\"}");
    fs::permissions(folder_.file("locked.txt"), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(StudioGuard, ATableTextOver256MiBIsSaidToBeTooLarge) {
    writeFile(folder_.file("huge.txt"), "[UNPROP]\n5\n");
    // One byte over the limit: 256 * 1048576 + 1 = 268435457. Resizing extends the file with zeros
    // without writing them one by one, which keeps the test quick.
    fs::resize_file(folder_.file("huge.txt"), (256u << 20) + 1);
    start();
    const HttpAnswer answer = request("GET", "/api/table?file=huge.txt");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, "{\"error\":\"[Error] huge.txt is larger than 256 MiB: too large for a table text.\"}");
}

TEST_F(StudioGuard, LinksInTheFolderAreNeitherListedNorFollowed) {
    if (!isNativeProgram()) GTEST_SKIP() << "symbolic links as Linux makes them";
    ScratchDir elsewhere;
    const std::string outside = testsamples::tableText(testsamples::uniformTable(9), "outside.txt");
    writeFile(elsewhere.file("outside.txt"), outside);
    writeFile(elsewhere.file("outside.map"), "65 U+0041\n");
    fs::create_symlink(elsewhere.file("outside.txt"), folder_.file("link.txt"));
    fs::create_symlink(elsewhere.file("outside.map"), folder_.file("link.map"));
    // Text files, styles and fonts keep to the same rule.
    writeFile(elsewhere.file("outside.bin"), "TKEY");
    writeFile(elsewhere.file("outside.style"), "base help\n");
    fs::create_directory(elsewhere.file("text"));
    fs::create_symlink(elsewhere.file("outside.bin"), folder_.file("link.gxt"));
    fs::create_directory(elsewhere.file("fonts"));
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", elsewhere.file("fonts/inside.ttf"));
    fs::create_symlink(elsewhere.file("fonts/inside.ttf"), folder_.file("link.ttf"));
    fs::create_directory_symlink(elsewhere.file("fonts"), folder_.file("fonts"));
    fs::create_symlink(elsewhere.file("outside.style"), folder_.file("link.style"));
    fs::create_symlink(elsewhere.file("text"), folder_.file("TEXT"));
    writeFile(elsewhere.file("text/american.gxt"), "TKEY");
    writeFile(folder_.file("own.txt"), outside);
    start();
    const HttpAnswer folder = request("GET", "/api/folder");
    EXPECT_NE(folder.body.find("\"tables\":[\"own.txt\"]"), std::string::npos) << folder.body;
    EXPECT_NE(folder.body.find("\"texts\":[]"), std::string::npos) << folder.body;
    EXPECT_NE(folder.body.find("\"fontFiles\":[]"), std::string::npos) << folder.body;
    EXPECT_EQ(request("GET", "/api/gxt?file=link.gxt").status, 404);
    EXPECT_EQ(request("GET", "/api/gxt?file=TEXT/american.gxt").status, 404);
    const HttpAnswer read = request("GET", "/api/table?file=link.txt");
    EXPECT_EQ(read.status, 404);
    EXPECT_EQ(read.body, "{\"error\":\"[Error] link.txt: not found\"}");
    // The stamp the outside file has, as an attacker would know it.
    const std::string stamp = stringMember(request("GET", "/api/table?file=own.txt").body, "stamp");
    ASSERT_FALSE(stamp.empty());
    const std::string fonts = fontsJson(testsamples::uniformTable(5));
    EXPECT_EQ(request("POST", "/api/table", "{\"file\":\"link.txt\",\"stamp\":\"" + stamp + "\",\"fonts\":" + fonts + "}").status, 409);
    EXPECT_EQ(request("POST", "/api/table", "{\"file\":\"link.txt\",\"stamp\":null,\"fonts\":" + fonts + "}").status, 409);
    const HttpAnswer map = request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"bank\",\"map\":\"link.map\"}");
    EXPECT_EQ(map.status, 404) << map.body;
    const HttpAnswer style = request("POST", "/api/layout", "{\"fonts\":" + fonts + ",\"style\":\"link.style\",\"text\":\"A\"}");
    EXPECT_EQ(style.status, 404) << style.body;
    const HttpAnswer forged = request("POST", "/api/forge", "{\"file\":\"link.ttf\",\"base\":false}");
    EXPECT_EQ(forged.status, 404) << forged.body;
    EXPECT_EQ(request("POST", "/api/forge", "{\"file\":\"fonts/inside.ttf\",\"base\":false}").status, 404);
    const HttpAnswer upload = request("PUT", "/api/font?name=new.ttf", readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_EQ(upload.status, 400) << upload.body;
    EXPECT_FALSE(fs::exists(elsewhere.file("fonts/new.ttf")));
    EXPECT_EQ(readFile(elsewhere.file("outside.txt")), outside);
    EXPECT_TRUE(fs::is_symlink(folder_.file("link.txt")));
}

TEST_F(StudioGuard, WindowsDeviceNamesAreRefusedByTheNameRule) {
    writeFile(folder_.file("keep.txt"), "x");
    start();
    const std::string fonts = fontsJson(testsamples::uniformTable(5));
    // The device is recognised in the part before the first dot, whatever its case and with the
    // spaces at its end ignored: "Nul.x.txt" counts as NUL and "CON  .dat" as CON.
    for (const char* name : {"CON.txt", "nul.dat", "COM1.txt", "AUX .txt", "LPT1.dat", "con.TXT", "Nul.x.txt", "prn..txt",
                             "lpt9.txt", "CON  .dat"}) {
        const std::string refusal = std::string("{\"error\":\"not a table text name: ") + name + "\"}";
        std::string escaped = name;
        // A space would end the target in the request line, so each becomes %20: "CON  .dat" is
        // sent as "CON%20%20.dat". The replacement contains no space, so searching from the start
        // again comes to an end. The refusal still shows the name with its spaces, as the server
        // decoded it.
        for (std::size_t at = escaped.find(' '); at != std::string::npos; at = escaped.find(' ')) escaped.replace(at, 1, "%20");
        const HttpAnswer read = request("GET", "/api/table?file=" + escaped);
        EXPECT_EQ(read.status, 400) << name;
        EXPECT_EQ(read.body, refusal);
        const HttpAnswer save = request("POST", "/api/table", std::string("{\"file\":\"") + name + "\",\"stamp\":null,\"fonts\":" + fonts + "}");
        EXPECT_EQ(save.status, 400) << name;
        EXPECT_EQ(save.body, refusal);
    }
    // Names that only begin like a device are names like any other.
    for (const char* name : {"CONSOLE.txt", "COM10.txt", "nulls.dat", "LPT.txt", "COM0.txt"}) {
        const HttpAnswer save = request("POST", "/api/table", std::string("{\"file\":\"") + name + "\",\"stamp\":null,\"fonts\":" + fonts + "}");
        EXPECT_EQ(save.status, 200) << name << ": " << save.body;
    }
    EXPECT_EQ(readFile(folder_.file("keep.txt")), "x");
}

TEST_F(StudioGuard, AFontNameIsTheWholeString) {
    fs::create_directory(folder_.file("models"));
    writeFile(folder_.file("models/fonts.txd"), makeSampleFontsTxd());
    start();
    const std::string fonts = fontsJson(testsamples::uniformTable(8));
    EXPECT_EQ(request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"bank\"}").status, 200);
    for (const char* font : {"bank\\u0000x", "bank\\u0000", "all\\u0000bank"}) {
        const HttpAnswer answer = request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"" + font + "\"}");
        EXPECT_EQ(answer.status, 400) << font;
        EXPECT_EQ(answer.body, "{\"error\":\"\\\"font\\\" must be \\\"bank\\\", \\\"pager\\\", \\\"heading\\\" or \\\"all\\\"\"}");
    }
}

// --- the preview's size ------------------------------------------------

TEST_F(StudioGuard, APreviewOfTooManyLinesIsRefusedWithTheLimit) {
    fs::create_directory(folder_.file("models"));
    writeFile(folder_.file("models/fonts.txd"), makeSampleFontsTxd());
    start();
    const std::string fonts = fontsJson(testsamples::uniformTable(8));
    std::string lines;
    // Each turn adds the two characters of a JSON line break, so the text has 520001 lines in a
    // body of little more than a megabyte.
    for (int i = 0; i < 520000; ++i) lines += "\\n";
    const auto asked = std::chrono::steady_clock::now();
    const HttpAnswer answer = request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"all\",\"text\":\"" + lines + "\"}");
    // The limit on time matters as much as the status: the size has to be worked out and refused
    // before any picture of it is made.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(isNativeProgram() ? 2 : 10));
    EXPECT_EQ(answer.status, 400);
    EXPECT_NE(answer.body.find("more than the limit of 16384: shorten the text"), std::string::npos) << answer.body;
    // Widths of 0 keep the pen in place: 900 000 glyphs on one spot are as much work as a huge picture.
    const std::string zero = fontsJson(testsamples::uniformTable(0));
    const auto piled = std::chrono::steady_clock::now();
    // With widths of 0 the picture stays small, so the limit on its size does not apply and a
    // separate one on the pixels blended has to refuse this text.
    const HttpAnswer pile = request("POST", "/api/preview", "{\"fonts\":" + zero + ",\"font\":\"all\",\"text\":\"" +
                                                                std::string(900000, 'A') + "\"}");
    EXPECT_LT(std::chrono::steady_clock::now() - piled, std::chrono::seconds(isNativeProgram() ? 2 : 10));
    EXPECT_EQ(pile.status, 400);
    EXPECT_EQ(pile.body, "{\"error\":\"the text has too many glyphs to draw: they would blend more than 128 megapixels: "
                         "shorten the text\"}");
    EXPECT_EQ(request("GET", "/api/live").status, 200);
}

TEST_F(StudioGuard, APreviewTooWideIsDrawnCutAndSaysSo) {
    fs::create_directory(folder_.file("models"));
    writeFile(folder_.file("models/fonts.txd"), makeSampleFontsTxd());
    start();
    PropTable table = testsamples::uniformTable(8);
    // The widths start at the space, character 32, so A (65) has index 33. At 65535 a single A is
    // already four times as wide as the 16384 a picture may have.
    for (FontProps& font : table.font) font.prop['A' - 32] = 65535;
    const std::string fonts = fontsJson(table);
    // A hundred thousand glyphs, of which only the first few lie within the picture and are drawn.
    const HttpAnswer wide = request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"bank\",\"text\":\"" +
                                                                std::string(100000, 'A') + "B\"}");
    ASSERT_EQ(wide.status, 200) << wide.body;
    EXPECT_EQ(decodePng(wide.body).width, 16384);
    EXPECT_NE(wide.header("x-glyphstudio-cut").find(": it is cut at 16384"), std::string::npos) << wide.header("x-glyphstudio-cut");
    // Glyphlens draws the same and says the same.
    writeFile(folder_.file("wide.txt"), testsamples::tableText(table, "wide.txt"));
    // The other program gets the same widths through a table file and the same text as an
    // argument, so a difference in the result can only come from the drawing or the message.
    const ProgramRun lens = runProgram(folder_, std::string(GLYPH_NATIVE_LENS) + " preview models/fonts.txd wide.txt --font bank --text " +
                                                    std::string(100000, 'A') + "B --out wide.png");
    ASSERT_EQ(lens.exitStatus, 0) << lens.output << lens.errors;
    EXPECT_NE(lens.output.find("warning: " + wide.header("x-glyphstudio-cut") + "\n"), std::string::npos) << lens.output;
    // The decoded pixels are compared, not the PNG files, whose compression may differ. A plain
    // truth check also keeps a failure from printing the whole picture.
    EXPECT_TRUE(readPng(folder_.file("wide.png")).rgba == decodePng(wide.body).rgba);
    // High as well: the area allows less width.
    std::string lines = "A";
    // 151 lines in all. A picture 16384 wide could have only 4096 rows within 64 Mi pixels, so
    // with this height the area sets the width.
    for (int i = 0; i < 150; ++i) lines += "\\nA";
    const HttpAnswer high = request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"bank\",\"text\":\"" + lines + "\"}");
    ASSERT_EQ(high.status, 200) << high.body;
    const Image picture = decodePng(high.body);
    EXPECT_LE(static_cast<long long>(picture.width) * picture.height, 64ll << 20);
    // The lower bound shows that the width was cut no more than needed: the picture has to use
    // over 63 of the 64 Mi pixels allowed.
    EXPECT_GT(static_cast<long long>(picture.width) * picture.height, 63ll << 20);
    // Passes when the text is found: the width named in the header must be the width actually
    // drawn, not the general limit of 16384.
    EXPECT_EQ(high.header("x-glyphstudio-cut").find("it is cut at " + std::to_string(picture.width)) == std::string::npos, false)
        << high.header("x-glyphstudio-cut");
    // A preview that fits says nothing.
    EXPECT_EQ(request("POST", "/api/preview", "{\"fonts\":" + fontsJson(testsamples::uniformTable(8)) + ",\"font\":\"bank\"}")
                  .header("x-glyphstudio-cut"),
              "");
}

}  // namespace
