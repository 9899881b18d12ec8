#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"

/// The signed-in player of the device's game-services account.
struct GameServicesUser {
    std::string id;
    std::string userName;
    bool authenticated = false;
};

struct GameServicesAchievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
    DateTime lastReportedDate;
};

struct GameServicesScore {
    std::string leaderboardId;
    std::string userId;
    int64_t value = 0;
};

/// The device's game-services account: sign-in, achievements with percentage progress and
/// leaderboards. Every answer comes later, on the main thread.
class GameServices {
  public:
    virtual ~GameServices() = default;

    /// The account the app talks to; none until one is installed.
    static GameServices* active();
    static void SetActive(std::shared_ptr<GameServices> services);

    virtual GameServicesUser localUser() const = 0;
    virtual void Authenticate(std::function<void(bool success, std::optional<std::string> error)> done) = 0;
    virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<GameServicesAchievement>)> done) = 0;
    virtual void ResetAchievements(std::function<void(bool)> done) = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done) = 0;
    virtual void LoadScores(const std::string& leaderboardId,
                            std::function<void(std::vector<GameServicesScore>)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

/// A local game-services client: the account, its achievements and its scores are kept in
/// `game-services.json` in the data folder, so what the game reported can be read there.
class DesktopGameServices : public GameServices {
  public:
    static constexpr const char* FILE_NAME = "game-services.json";
    static constexpr const char* USER_ID = "local-player";

    /// `folder` is the data folder; the file is read once, written after every change.
    explicit DesktopGameServices(std::string folder, std::string userName = "Player");

    GameServicesUser localUser() const override;
    void Authenticate(std::function<void(bool, std::optional<std::string>)> done) override;
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
    void LoadAchievements(std::function<void(std::vector<GameServicesAchievement>)> done) override;
    void ResetAchievements(std::function<void(bool)> done) override;
    void ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done) override;
    void LoadScores(const std::string& leaderboardId,
                    std::function<void(std::vector<GameServicesScore>)> done) override;
    /// A desktop has no such screens; nothing opens.
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}

    const std::vector<GameServicesAchievement>& achievements() const { return achievements_; }
    int64_t ScoreOf(const std::string& leaderboardId) const;

  private:
    void Read();
    void Write() const;
    std::string path_;
    std::string userName_;
    bool signedIn_ = false;
    std::vector<GameServicesAchievement> achievements_;
    std::vector<GameServicesScore> scores_;
};
