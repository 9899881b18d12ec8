// The folder a scenario test drives the app in: made fresh before each test, gone after it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DriveSession.h"

namespace scenario {

/// A folder of its own under the temp directory, named after the suite and the process so that
/// suites running at once keep apart. Before each test it is made empty, with `folders` in it, and
/// the test stops at once where the driver was not built beside the tests; after it, the folder
/// goes, its "shots" first copied to the folder CORVANE_KEEP_SHOTS names, when that is set.
class ScenarioFolder : public ::testing::Test {
  protected:
    explicit ScenarioFolder(std::string name, std::vector<std::string> folders = {})
        : name_(std::move(name)), folders_(std::move(folders)) {}

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("corvane-" + name_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const std::string& folder : folders_) std::filesystem::create_directories(dir / folder);
        ASSERT_TRUE(std::filesystem::exists(DriverPath())) << "build corvane-drive beside the tests";
    }
    void TearDown() override {
        const char* keep = std::getenv("CORVANE_KEEP_SHOTS");
        if (keep && std::filesystem::is_directory(dir / "shots"))
            std::filesystem::copy(
                dir / "shots", keep,
                std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;

  private:
    std::string name_;
    std::vector<std::string> folders_;
};

}  // namespace scenario
