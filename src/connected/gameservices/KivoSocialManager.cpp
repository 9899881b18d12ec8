#include "connected/gameservices/KivoSocialManager.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "connected/gameservices/KivoSocialAchievementManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoNickname.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoSocialManager) {}

namespace {
constexpr char kFieldSeparator = '\x1F';
constexpr char kRecordSeparator = '\x1E';
}  // namespace

void KivoSocialManager::OnCreated() { RegisterSingleton(); }

Ref<KivoSocialAchievementManager> KivoSocialManager::achievementInstance() {
    Ref<KivoSocialManager> manager = instance();
    return Ref<KivoSocialAchievementManager>(dynamic_cast<KivoSocialAchievementManager*>(manager.get()));
}

bool KivoSocialManager::isAuthenticated() const {
    if (!socialEnabled_ || !currentPlatform_) return false;
    std::optional<KivoPlatformUser> user = currentPlatform_->localUser();
    return user && user->authenticated;
}

bool KivoSocialManager::isMultiplayerRestricted() const {
    return socialEnabled_ && currentPlatform_ && currentPlatform_->IsCurrentUserRestrictedForMultiplayer();
}

std::string KivoSocialManager::GetUserSocialAlias() const {
    if (!wasInitialized || !isAuthenticated()) return {};
    return currentPlatform_->localUser()->userName;
}

void KivoSocialManager::DoFirstUpdate() {
    currentPlatform_ = std::make_shared<KivoDummySocialPlatform>();
    ProcessSavedAchievements();
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    socialEnabled_ = ads && ads->GetAdParamBool(ADPARAM_LOGIN_ENABLED, false);
}

void KivoSocialManager::LoadMyData(KivoIStorageReader& reader) {
    socialEnabled_ = reader.GetBool(PREFS_SOCIAL_ENABLED, socialEnabled_);
    if (reader.HasKey(PREFS_ACTIVE_ACHIEVEMENTS))
        pendingActiveAchievementsString = reader.GetString(PREFS_ACTIVE_ACHIEVEMENTS, "");
}

std::string KivoSocialManager::SerializeAchievements() const {
    std::string text;
    for (const auto& [id, achievement] : achievements) {
        if (!achievement || achievement->percentCompleted <= 0) continue;
        // Invariant both ways, so a change of the device's language never misreads it.
        text += Format("{0}{1}{2}{3}", id, kFieldSeparator, achievement->percentCompleted, kRecordSeparator);
    }
    return text;
}

void KivoSocialManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(PREFS_SOCIAL_ENABLED, socialEnabled_);
    writer.SetString(PREFS_ACTIVE_ACHIEVEMENTS, SerializeAchievements());
}

void KivoSocialManager::ProcessSavedAchievements() {
    if (!pendingActiveAchievementsString) return;
    for (const std::string& part :
         Str::Split(*pendingActiveAchievementsString, kRecordSeparator, Str::SplitOptions::RemoveEmpty)) {
        std::vector<std::string> fields = Str::Split(part, kFieldSeparator);
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) continue;
        Shared<KivoPlatformAchievement> achievement =
            currentPlatform_ ? currentPlatform_->CreateAchievement() : nullptr;
        if (!achievement) continue;
        achievement->id = fields[0];
        achievement->percentCompleted = ParseDouble(fields[1]).value_or(0);
        if (!achievements.Contains(achievement->id)) achievements.Add(achievement->id, achievement);
    }
    pendingActiveAchievementsString.reset();
}

void KivoSocialManager::AuthenticateUser(std::function<void(bool)> onAuthenticated, bool silent) {
    AuthCallback wrapped;
    if (onAuthenticated)
        wrapped = [onAuthenticated](bool success, std::optional<std::string>) { onAuthenticated(success); };
    AuthenticateUser(std::move(wrapped), silent);
}

void KivoSocialManager::AuthenticateUser(AuthCallback onAuthenticated, bool silent) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    socialEnabled_ = ads && ads->GetAdParamBool(ADPARAM_LOGIN_ENABLED, false);
    if (!socialEnabled_) {
        if (onAuthenticated) onAuthenticated(false, std::nullopt);
        return;
    }
    bool initialise = onAuthenticated && !wasInitialized;
    std::weak_ptr<LifeToken> life = lifeToken();
    AuthCallback chain = [this, life, onAuthenticated, initialise](bool success, std::optional<std::string> error) {
        if (onAuthenticated) onAuthenticated(success, error);
        auto token = life.lock();
        if (!token || !token->alive) return;
        if (initialise) OnInitialAuthentication(success);
        onAuthenticationPerformed.Trigger(success, error);
    };
    if (isAuthenticated()) {
        chain(true, std::nullopt);
        return;
    }
    if (currentPlatform_)
        currentPlatform_->Authenticate(silent, chain);
    else
        chain(false, std::nullopt);
}

void KivoSocialManager::SetSocialEnabled(bool enabled) {
    socialEnabled_ = enabled;
    if (enabled) AuthenticateUser(AuthCallback{}, false);
}

void KivoSocialManager::SetSocialEnabled(bool enabled, AuthCallback onAuthenticated) {
    socialEnabled_ = enabled;
    if (enabled) AuthenticateUser(std::move(onAuthenticated), false);
}

void KivoSocialManager::UpdateNicknameWithSocialAlias(bool success, std::optional<std::string>) {
    if (!success) return;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (!gm || !gm->nicknameManager) return;
    std::string alias = GetUserSocialAlias();
    if (!alias.empty() && alias != gm->nicknameManager->nickname()) gm->nicknameManager->SetUpdatedNickname(alias);
}

void KivoSocialManager::OnInitialAuthentication(bool success) {
    if (!success) return;
    wasInitialized = true;
    if (achievementsRequested || !currentPlatform_) return;
    achievementsRequested = true;
    std::weak_ptr<LifeToken> life = lifeToken();
    currentPlatform_->LoadAchievements([this, life](std::optional<std::vector<KivoPlatformAchievement>> list) {
        auto token = life.lock();
        if (token && token->alive && list) OnInProgressAchievementsLoaded(*list);
    });
}

void KivoSocialManager::OnInProgressAchievementsLoaded(const std::vector<KivoPlatformAchievement>& loaded) {
    for (const KivoPlatformAchievement& a : loaded) {
        auto entry = MakeShared<KivoPlatformAchievement>(a);
        if (Shared<KivoPlatformAchievement>* known = achievements.TryGet(a.id)) {
            double local = (*known)->percentCompleted;
            // Progress made here before the platform answered wins over a lower stored value; a
            // report that cannot go now keeps it for the next sign-in.
            if (local > a.percentCompleted) {
                ReportAchievementProgress(entry, local);
                entry->percentCompleted = std::max(entry->percentCompleted, local);
            }
        }
        achievements.Set(a.id, entry);
    }
    for (const auto& [id, achievement] : achievements)
        if (achievement->lastReportedDate == DateTime() && achievement->percentCompleted > 0)
            ReportAchievementProgress(achievement, achievement->percentCompleted);
}

void KivoSocialManager::ReportAchievementProgress(const Shared<KivoPlatformAchievement>& achievement, double percent) {
    if (!achievement) return;
    bool neverReported = achievement->lastReportedDate == DateTime();
    bool due = neverReported || (percent > achievement->percentCompleted && achievement->percentCompleted < 100);
    if (!due || !AreSocialFeaturesAvailable() || !KivoUtil::IsInternetAvailable()) return;
    achievement->percentCompleted = percent;
    achievement->completed = percent >= 100;
    achievement->lastReportedDate = DateTime::Now();
    currentPlatform_->ReportProgress(achievement->id, percent, nullptr);
    if (percent >= 100)
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "Achievement earned", "achievement_ID",
                                       achievement->id);
}

void KivoSocialManager::ShowAchievementsUI() {
    if (AreSocialFeaturesAvailable()) currentPlatform_->ShowAchievementsUI();
}

void KivoSocialManager::SetAchievementsCompleted(int value,
                                                 const std::vector<KivoSocialAchievementDefinition>& definitions) {
    for (const auto& d : definitions)
        if (!d.achievementID.empty())
            SetAchievementCompleted(d.achievementID, value, d.achievementTarget, d.smallIsBetter);
}

void KivoSocialManager::SetAchievementCompleted(const std::string& name, int value, int target, bool smallerIsBetter) {
    if (smallerIsBetter ? value <= target : value >= target) SetAchievementCompleted(name);
}

void KivoSocialManager::SetAchievementCompleted(const KivoSocialAchievementDefinition& definition) {
    SetAchievementCompleted(definition.achievementID);
}

void KivoSocialManager::SetAchievementCompleted(const std::string& name) { SetAchievementProgress(name, 100.0); }

void KivoSocialManager::SetAchievementsProgress(int value,
                                                const std::vector<KivoSocialAchievementDefinition>& definitions) {
    for (const auto& d : definitions)
        if (!d.achievementID.empty()) SetAchievementProgress(d.achievementID, value, d.achievementTarget);
}

void KivoSocialManager::SetAchievementProgress(const std::string& id, double value, double limit) {
    // A statistic without a maximum has no percentage to give.
    if (limit <= 0) return;
    SetAchievementProgress(id, value / limit * 100.0);
}

void KivoSocialManager::SetAchievementProgress(const std::string& id, double percent) {
    if (!AreSocialFeaturesAvailable()) return;
    ReportAchievementProgress(GetAchievement(id), percent);
}

void KivoSocialManager::IncrementAchievementProgress(const std::string& id, double amount) {
    if (!AreSocialFeaturesAvailable()) return;
    Shared<KivoPlatformAchievement> achievement = GetAchievement(id);
    if (achievement) ReportAchievementProgress(achievement, achievement->percentCompleted + amount);
}

Shared<KivoPlatformAchievement> KivoSocialManager::GetAchievement(const std::string& id) {
    if (!AreSocialFeaturesAvailable()) return {};
    if (Shared<KivoPlatformAchievement>* known = achievements.TryGet(id)) return *known;
    Shared<KivoPlatformAchievement> created = currentPlatform_->CreateAchievement();
    if (!created) return {};
    created->id = id;
    achievements.Set(id, created);
    return created;
}

bool KivoSocialManager::IsAchievementCompleted(const std::string& id) {
    Shared<KivoPlatformAchievement> achievement = GetAchievement(id);
    return achievement && achievement->completed;
}

void KivoSocialManager::ShowDefaultSocialUI() {
    if (AreSocialFeaturesAvailable()) currentPlatform_->ShowDefaultSocialUI();
}

void KivoSocialManager::ShowLeaderboardsUI() {
    if (AreSocialFeaturesAvailable()) currentPlatform_->ShowLeaderboardUI();
}

void KivoSocialManager::ShowDefaultUI() {
    if (AreSocialFeaturesAvailable()) currentPlatform_->ShowDefaultUI();
}

void KivoSocialManager::ReportLeaderboardScore(const std::string& id, int64_t score) {
    if (AreSocialFeaturesAvailable()) currentPlatform_->ReportScore(score, id, nullptr);
}

void KivoSocialManager::LoadPlayersLeaderboardScore(const std::string& id,
                                                    std::function<void(bool, int64_t)> callback) {
    if (!callback || !AreSocialFeaturesAvailable()) return;
    Shared<KivoPlatformLeaderboard> board = currentPlatform_->CreateLeaderboard();
    if (!board) return;
    board->id = id;
    board->timeScope = KivoPlatformLeaderboard::TimeScope::AllTime;
    board->userIds = {currentPlatform_->localUser()->id};
    LoadSocialScores(std::move(callback), board);
}

void KivoSocialManager::LoadSocialScores(std::function<void(bool, int64_t)> callback,
                                         const Shared<KivoPlatformLeaderboard>& leaderboard) {
    if (!currentPlatform_ || !leaderboard) {
        if (callback) callback(false, 0);
        return;
    }
    currentPlatform_->LoadScores(leaderboard, [callback, leaderboard](bool ok) {
        if (!callback) return;
        if (ok && leaderboard->localUserScore)
            callback(true, leaderboard->localUserScore->value);
        else
            callback(false, 0);
    });
}

void KivoSocialManager::ResetAllAchievements() {
    if (!currentPlatform_) return;
    std::weak_ptr<LifeToken> life = lifeToken();
    currentPlatform_->ResetAllAchievements([this, life](bool ok) {
        auto token = life.lock();
        if (!ok || !token || !token->alive) return;
        pendingActiveAchievementsString.reset();
        achievements.Clear();
    });
}
