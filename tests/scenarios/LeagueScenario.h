// What the league scenarios share: a fresh data folder for each test, and the standings read by id.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "DriveSession.h"

namespace scenario {

/// A data folder of its own under the temp directory, made empty before each test and removed after it.
class LeagueScenario : public ::testing::Test {
  protected:
    explicit LeagueScenario(std::string name) : name_(std::move(name)) {}

    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("corvane-" + name_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(std::filesystem::exists(DriverPath())) << "build corvane-drive beside the tests";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

  private:
    std::string name_;
};

/// The points of every participant of the standings, by id.
inline std::map<int, int> PointsById(const nlohmann::json& leagues) {
    std::map<int, int> points;
    for (const nlohmann::json& row : leagues["standings"]) points[row["id"].get<int>()] = row["points"].get<int>();
    return points;
}

}  // namespace scenario
