// Answers when files cannot be opened for another reason than their absence:
// the descriptors of this very process used up while requests are handled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "request_handler.h"
#include "sanitizers.h"
#include "scratch.h"
#include "table_samples.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#endif

using namespace testsupport;

namespace {

#if !defined(_WIN32)

// While it lives, no descriptor can be opened: the soft limit is just above
// those open, and the rest are taken.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0) return;
        close(probe);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(probe) + 4;
        if (setrlimit(RLIMIT_NOFILE, &lowered) != 0) return;
        for (int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC); descriptor >= 0;
             descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC)) {
            taken_.push_back(descriptor);
        }
    }
    ~NoDescriptorsLeft() {
        for (int descriptor : taken_) close(descriptor);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

#endif

TEST(FileTrouble, NoDescriptorLeftIs503NotAMissingFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "descriptor limits are a POSIX process's";
#elif defined(GLYPH_UNDER_ASAN)
    // The sanitizers' own checks need descriptors (a pipe to probe memory)
    // and take their absence for a fault.
    GTEST_SKIP() << "not under the sanitizers";
#else
    const char* const kToken = "0123456789abcdef0123456789abcdef";
    ScratchDir folder;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.path().string().c_str()), 0);
    writeFile(folder.file("a.txt"), testsamples::tableText(testsamples::uniformTable(7), "a.txt"));
    StudioState state{};
    state.token = kToken;
    state.port = 4711;
    const std::vector<HttpHeader> headers = {{"Host", "127.0.0.1:4711"}, {"X-Glyphstudio-Token", kToken}};
    const struct {
        const char* method;
        const char* target;
        std::string body;
    } requests[] = {
        {"GET", "/api/table?file=a.txt", ""},
        {"GET", "/api/folder", ""},
        {"GET", "/api/live", ""},
        {"POST", "/api/table", "{\"file\":\"a.txt\",\"stamp\":\"1-2\",\"fonts\":[]}"},
        {"POST", "/api/executable/read", "{\"id\":0}"},
    };
    {
        NoDescriptorsLeft exhausted;
        for (const auto& r : requests) {
            const HttpResponse response = handleRequest(state, HttpRequest{r.method, r.target, headers, r.body});
            EXPECT_EQ(response.status, 503) << r.target;
            EXPECT_EQ(response.body, "{\"error\":\"no file can be opened now: Too many open files\"}") << r.target;
        }
        // Ending the program needs no file.
        EXPECT_EQ(handleRequest(state, HttpRequest{"POST", "/api/quit", headers, "{}"}).status, 200);
    }
    EXPECT_EQ(handleRequest(state, HttpRequest{"GET", "/api/table?file=a.txt", headers, ""}).status, 200);
    ASSERT_EQ(chdir(previous), 0);
#endif
}

}  // namespace
