// What the end-to-end tests of Glyphstudio share: which program runs, the
// native Glyphlens to compare with, pictures compared pixel for pixel, and a
// fixture of one scratch folder with the program started in it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor_run.h"
#include "png_image.h"
#include "studio_client.h"

namespace testsupport {

// True unless GLYPHSTUDIO_PROGRAM names another program (the Windows one).
bool isNativeProgram();

// The native Glyphlens run in folder with arguments.
ProgramRun runLens(const ScratchDir& folder, const std::string& arguments);

void expectSameImage(const Image& got, const Image& expected, const std::string& what);

// A scratch folder and Glyphstudio started in it; on tear-down it is asked to
// quit, which must end it with status 0, and the native program must have
// written nothing to standard error.
class StudioTest : public ::testing::Test {
protected:
    void start(const std::string& shellPrefix = "", const std::string& options = "--no-browser --port 0",
               const std::string& programPrefix = "");
    void TearDown() override;
    HttpAnswer request(const std::string& method, const std::string& target, const std::string& body = "") {
        return studio_->request(method, target, body);
    }

    ScratchDir folder_;
    std::unique_ptr<StudioProcess> studio_;
};

}  // namespace testsupport
