// A fixture for tests of the library's file and folder calls: a fresh scratch folder that is
// the current directory for the test, and a last-error value that no call leaves by chance.
#pragma once

#include "support/TempDir.h"
#include "test_messagebox_script.h"
#include "vazi/commands/FileHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace testboxes {

class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { vazi::LastPreviewError = 1000; }

    testsupport::TempDir dir;
    InFolder here{dir.str()};
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

} // namespace testboxes
