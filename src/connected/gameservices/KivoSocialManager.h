/*
 * Puts one singleton between game code and a replaceable platform object, so that callers deal in
 * achievement ids, percentages and scores while setCurrentPlatform decides who carries them out.
 * Saved state enters and leaves through the LoadMyData and SaveMyData overrides and the
 * achievement text functions, and two public flags record how far start-up has come. The
 * operations that act on achievements and leaderboards are largely virtual, so a derived manager
 * can replace single steps.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connected/gameservices/KivoSocialPlatform.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/OrderedMap.h"
#include "goals/model/KivoSocialAchievement.h"
#include "util/events/KivoEvent.h"

class KivoSocialAchievementManager;

/// The device's game-services account: sign-in, achievements reported by percentage, and
/// leaderboards. Progress is kept in a local map and saved, and sent once the player is signed
/// in and the platform's achievements have arrived. Every platform call is skipped silently
/// without a sign-in or a network.
class KivoSocialManager : public KivoSingletonManagerBehaviour<KivoSocialManager> {
    CORVANE_OBJECT(KivoSocialManager, KivoSingletonManagerBehaviour<KivoSocialManager>)
  public:
    using AuthCallback = std::function<void(bool, std::optional<std::string>)>;
    using SuccessCallback = std::function<void(bool)>;

    static constexpr const char* PREFS_SOCIAL_ENABLED = "SOCIAL_MANAGER_ENABLED";
    static constexpr const char* PREFS_ACTIVE_ACHIEVEMENTS = "SOCIAL_MANAGER_ACTIVE_ACHIEVEMENTS";
    static constexpr const char* ADPARAM_LOGIN_ENABLED = "GPGLoginEnabled";

    // Values are shared pointers and can be empty, so finding an id here does not by itself mean
    // there is an achievement to read.
    OrderedMap<std::string, Shared<KivoPlatformAchievement>> achievements;
    // The optional keeps "no text is waiting" apart from "the waiting text is empty".
    std::optional<std::string> pendingActiveAchievementsString;
    // Says nothing about the sign-in: IsInitialized returns this flag alone, while
    // AreSocialFeaturesAvailable also asks isAuthenticated.
    bool wasInitialized = false;
    bool achievementsRequested = false;
    KivoEvent<bool, std::optional<std::string>> onAuthenticationPerformed;

    static Ref<KivoSocialAchievementManager> achievementInstance();
    // Enabled means here that an achievement manager exists at this moment; the socialEnabled_
    // flag plays no part in the answer.
    static bool IsSocialAchievementsEnabled() { return static_cast<bool>(achievementInstance()); }

    bool socialEnabled() const { return socialEnabled_; }
    // The pointer is borrowed and null while no platform is set. A later setCurrentPlatform may
    // destroy the object behind it, so fetch it again instead of storing it.
    KivoSocialPlatform* currentPlatform() const { return currentPlatform_.get(); }
    void setCurrentPlatform(std::shared_ptr<KivoSocialPlatform> platform) { currentPlatform_ = std::move(platform); }

    bool isAuthenticated() const;
    bool AreSocialFeaturesAvailable() const { return wasInitialized && isAuthenticated(); }
    bool isMultiplayerRestricted() const;
    bool IsInitialized() const { return wasInitialized; }
    std::string GetUserSocialAlias() const;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    // The parameter list of the lambda picks the overload: one taking a bool comes here, one
    // taking a bool and an optional string goes to the next. A bare nullptr fits both and does not
    // compile.
    void AuthenticateUser(std::function<void(bool)> onAuthenticated, bool silent);
    void AuthenticateUser(AuthCallback onAuthenticated, bool silent);

    virtual void SetSocialEnabled(bool enabled);
    virtual void SetSocialEnabled(bool enabled, AuthCallback onAuthenticated);
    virtual void UpdateNicknameWithSocialAlias(bool success, std::optional<std::string> error);
    virtual void OnInitialAuthentication(bool success);
    virtual void OnInProgressAchievementsLoaded(const std::vector<KivoPlatformAchievement>& loaded);
    virtual void ShowAchievementsUI();
    virtual void SetAchievementsCompleted(int value, const std::vector<KivoSocialAchievementDefinition>& definitions);
    virtual void SetAchievementCompleted(const std::string& name, int value, int target, bool smallerIsBetter);
    virtual void SetAchievementCompleted(const KivoSocialAchievementDefinition& definition);
    virtual void SetAchievementCompleted(const std::string& name);
    virtual void SetAchievementsProgress(int value, const std::vector<KivoSocialAchievementDefinition>& definitions);
    // Argument count alone separates this from the percentage overload. With 5 and 10 the call
    // passes a value and its limit; leave out the 10 and it still compiles, but 5 is then taken as
    // a percentage.
    virtual void SetAchievementProgress(const std::string& id, double value, double limit);
    virtual void SetAchievementProgress(const std::string& id, double percent);
    virtual void IncrementAchievementProgress(const std::string& id, double amount);
    virtual Shared<KivoPlatformAchievement> GetAchievement(const std::string& id);
    virtual void ShowDefaultSocialUI();
    virtual void ShowLeaderboardsUI();
    virtual void LoadSocialScores(std::function<void(bool, int64_t)> callback,
                                  const Shared<KivoPlatformLeaderboard>& leaderboard);
    // An empty hook: nothing is reported for a level unless a derived manager overrides it.
    virtual void ReportLevelLeaderboardIfNeeded(int level) { (void)level; }
    virtual void ReportLeaderboardScore(const std::string& id, int64_t score);
    virtual void ShowDefaultUI();
    virtual void ResetAllAchievements();

    bool IsAchievementCompleted(const std::string& id);
    void LoadPlayersLeaderboardScore(const std::string& id, std::function<void(bool, int64_t)> callback);
    /// The saved progress text: id, U+001F, the percentage (invariant), U+001E, for each one above 0.
    std::string SerializeAchievements() const;

    /// Reads the saved progress text into the map through the current platform, then forgets it.
    void ProcessSavedAchievements();

  protected:
    void OnCreated() override;
    /// Sends the percentage when it is due; nothing without an achievement.
    void ReportAchievementProgress(const Shared<KivoPlatformAchievement>& achievement, double percent);

    bool socialEnabled_ = false;
    // Shared ownership lets a caller that passed the platform in keep its own reference to it.
    std::shared_ptr<KivoSocialPlatform> currentPlatform_;
};
