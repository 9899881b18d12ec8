#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

/// An achievement as the platform's game service holds it.
struct KivoPlatformAchievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
    /// `DateTime()` (the zero date) until it was reported once.
    DateTime lastReportedDate;
};

struct KivoPlatformUser {
    std::string id;
    std::string userName;
    bool authenticated = false;
};

struct KivoPlatformScore {
    std::string leaderboardID;
    std::string userID;
    int64_t value = 0;
};

/// A leaderboard query: its id, scope and the users it is filtered to; `localUserScore` is set once
/// the scores have been loaded.
struct KivoPlatformLeaderboard {
    enum class TimeScope { Today = 0, Week = 1, AllTime = 2 };
    std::string id;
    TimeScope timeScope = TimeScope::AllTime;
    std::vector<std::string> userIds;
    bool loading = false;
    std::optional<KivoPlatformScore> localUserScore;
};

/// The framework's face of the device's game-services account. Callbacks run on the main thread;
/// a loading callback that gets none had nothing to give.
class KivoSocialPlatform {
  public:
    using SuccessCallback = std::function<void(bool)>;
    using AuthCallback = std::function<void(bool, std::optional<std::string>)>;
    template <class T>
    using ListCallback = std::function<void(std::optional<std::vector<T>>)>;

    virtual ~KivoSocialPlatform() = default;

    /// None when there is no account.
    virtual std::optional<KivoPlatformUser> localUser() const = 0;
    virtual void LoadUsers(const std::vector<std::string>& ids, ListCallback<KivoPlatformUser> callback) = 0;
    virtual void LoadAchievementDescriptions(ListCallback<std::string> callback) = 0;
    virtual void ReportProgress(const std::string& id, double percent, SuccessCallback callback) = 0;
    virtual void LoadAchievements(ListCallback<KivoPlatformAchievement> callback) = 0;
    /// None where the service makes no achievements.
    virtual Shared<KivoPlatformAchievement> CreateAchievement() = 0;
    virtual void ReportScore(int64_t score, const std::string& board, SuccessCallback callback) = 0;
    virtual void LoadScores(const std::string& board, ListCallback<KivoPlatformScore> callback) = 0;
    virtual Shared<KivoPlatformLeaderboard> CreateLeaderboard() = 0;
    /// Fills the leaderboard's local user score; false on failure.
    virtual void LoadScores(const Shared<KivoPlatformLeaderboard>& board, SuccessCallback callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void Authenticate(bool silent, SuccessCallback callback) = 0;
    virtual void Authenticate(bool silent, AuthCallback callback) = 0;
    virtual void LoadFriends(SuccessCallback callback) = 0;
    virtual bool GetLoading(const Shared<KivoPlatformLeaderboard>& board) const = 0;
    virtual void ShowDefaultSocialUI() = 0;
    virtual void ShowDefaultUI() { ShowAchievementsUI(); }
    virtual void ResetAllAchievements(SuccessCallback callback) { (void)callback; }
    virtual bool IsCurrentUserRestrictedForMultiplayer() const { return false; }
};

/// Every operation answers at once with failure or nothing.
class KivoDummySocialPlatform : public KivoSocialPlatform {
  public:
    std::optional<KivoPlatformUser> localUser() const override { return std::nullopt; }
    void LoadUsers(const std::vector<std::string>&, ListCallback<KivoPlatformUser> callback) override;
    void LoadAchievementDescriptions(ListCallback<std::string> callback) override;
    void ReportProgress(const std::string&, double, SuccessCallback callback) override;
    void LoadAchievements(ListCallback<KivoPlatformAchievement> callback) override;
    Shared<KivoPlatformAchievement> CreateAchievement() override { return {}; }
    void ReportScore(int64_t, const std::string&, SuccessCallback callback) override;
    void LoadScores(const std::string&, ListCallback<KivoPlatformScore> callback) override;
    Shared<KivoPlatformLeaderboard> CreateLeaderboard() override { return {}; }
    void LoadScores(const Shared<KivoPlatformLeaderboard>&, SuccessCallback callback) override;
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}
    void Authenticate(bool, SuccessCallback callback) override;
    void Authenticate(bool, AuthCallback callback) override;
    void LoadFriends(SuccessCallback callback) override;
    bool GetLoading(const Shared<KivoPlatformLeaderboard>&) const override { return false; }
    void ShowDefaultSocialUI() override {}
};

/// Forwards to the device's game-services client (`GameServices::active()`); without one it
/// fails as the dummy does. The silent flag is not passed on.
class KivoEngineSocialPlatform : public KivoSocialPlatform {
  public:
    std::optional<KivoPlatformUser> localUser() const override;
    void LoadUsers(const std::vector<std::string>& ids, ListCallback<KivoPlatformUser> callback) override;
    void LoadAchievementDescriptions(ListCallback<std::string> callback) override;
    void ReportProgress(const std::string& id, double percent, SuccessCallback callback) override;
    void LoadAchievements(ListCallback<KivoPlatformAchievement> callback) override;
    Shared<KivoPlatformAchievement> CreateAchievement() override;
    void ReportScore(int64_t score, const std::string& board, SuccessCallback callback) override;
    void LoadScores(const std::string& board, ListCallback<KivoPlatformScore> callback) override;
    Shared<KivoPlatformLeaderboard> CreateLeaderboard() override;
    void LoadScores(const Shared<KivoPlatformLeaderboard>& board, SuccessCallback callback) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void Authenticate(bool silent, SuccessCallback callback) override;
    void Authenticate(bool silent, AuthCallback callback) override;
    void LoadFriends(SuccessCallback callback) override;
    bool GetLoading(const Shared<KivoPlatformLeaderboard>& board) const override;
    void ShowDefaultSocialUI() override {}
};
