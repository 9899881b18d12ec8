// What the league scenarios share: a fresh data folder for each test, and the standings read by id.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace scenario {

/// A scenario folder with an empty data folder in it.
class LeagueScenario : public ScenarioFolder {
  protected:
    explicit LeagueScenario(std::string name) : ScenarioFolder(std::move(name), {"data"}) {}
};

/// The points of every participant of the standings, by id.
inline std::map<int, int> PointsById(const nlohmann::json& leagues) {
    std::map<int, int> points;
    for (const nlohmann::json& row : leagues["standings"]) points[row["id"].get<int>()] = row["points"].get<int>();
    return points;
}

}  // namespace scenario
