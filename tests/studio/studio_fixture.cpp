/*
 * Starts Glyphstudio in the scratch folder through start(), which fails the test with the
 * program's first line and errors if it isn't up, and has TearDown() end it. The free functions
 * get reference results from Glyphlens and compare pictures.
 */
#include "studio_fixture.h"

#include <cstdlib>

namespace testsupport {

bool isNativeProgram() {
    const char* program = std::getenv("GLYPHSTUDIO_PROGRAM");
    return program == nullptr || *program == '\0';
}

ProgramRun runLens(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, std::string(GLYPH_NATIVE_LENS) + " " + arguments);
}

void expectSameImage(const Image& got, const Image& expected, const std::string& what) {
    // Two empty pictures would compare equal, so the expected one must have some width.
    EXPECT_GT(expected.width, 0) << what;
    EXPECT_EQ(got.width, expected.width) << what;
    EXPECT_EQ(got.height, expected.height) << what;
    EXPECT_TRUE(got.rgba == expected.rgba) << what << ": the pixels differ";
}

void StudioTest::start(const std::string& shellPrefix, const std::string& options, const std::string& programPrefix) {
    studio_ = std::make_unique<StudioProcess>(folder_.path().string(), shellPrefix, options, programPrefix);
    ASSERT_TRUE(studio_->started()) << "first line: " << studio_->firstLine() << "\n" << studio_->errors();
}

void StudioTest::TearDown() {
    // TearDown also runs after a test that never called start() or whose start failed.
    if (studio_ == nullptr || !studio_->started()) return;
    EXPECT_EQ(studio_->quit(), 0) << "POST /api/quit ends the program with status 0";
    if (isNativeProgram()) {
        EXPECT_EQ(studio_->errors(), "");
    }
}

}  // namespace testsupport
