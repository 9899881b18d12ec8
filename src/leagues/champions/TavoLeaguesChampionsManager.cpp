/*
 * Ties the manager to its surroundings: notification registration, the lookup of the current
 * champions tier, the remote switch, restore links, and saving and loading. GetCurrentChampionTier
 * is the gate for the place checks here, giving nothing while the switch is off. Loading rebuilds
 * the state in a fixed order and begins a new promotion week if no usable start was stored. A
 * successful champions restore also begins a new week, once the ladder has been moved.
 */
#include "leagues/champions/TavoLeaguesChampionsManager.h"

#include <algorithm>
#include <optional>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Parse.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/difficulty/TavoLeaguesChampionsBotPointsDistributionConfig.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

TavoLeaguesChampionsManager::TavoLeaguesChampionsManager(Shared<TavoLeaguesChampionsBotPointsDistributionConfig> config)
    : isChampionsPromotionThresholdBased(defaultNewUserChampionUsesPromotionThresholdMode()),
      botPointsConfig(std::move(config)) {}

TavoLeaguesChampionsManager::~TavoLeaguesChampionsManager() {
    // Only a manager that DoFirstUpdate managed to register has anything to undo. The notification
    // service is looked up again because it may already be gone at shutdown.
    if (!registeredForNotifications_) return;
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->UnRegisterNotificationProvider(this);
}

TavoLeaguesManager* TavoLeaguesChampionsManager::leaguesManager() { return TavoLeaguesManager::Instance(); }

const TavoLeaguesLazyLoadingDefinitions* TavoLeaguesChampionsManager::GetPrefabDefinitions() {
    return TavoLeaguesUIManager::GetPrefabDefinitions();
}

TavoLeaguesChampionsManager::Action TavoLeaguesChampionsManager::Guard(
    std::function<void(TavoLeaguesChampionsManager&)> action) {
    // Holds the life token weakly, so a waiting callback does not prolong its life. The token is
    // checked before `this` is touched, and an empty action is simply skipped.
    return [life = std::weak_ptr<LifeToken>(lifeToken()), this, action = std::move(action)] {
        auto token = life.lock();
        if (token && token->alive && action) action(*this);
    };
}

void TavoLeaguesChampionsManager::DoFirstUpdate() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) {
        notifications->RegisterNotificationProvider(this);
        // Set only when a notification service was there to register with, which keeps the
        // destructor's unregistering paired with a real registration.
        registeredForNotifications_ = true;
    }
}

// ---- capability and place

Shared<TavoChampionsTierDefinition> TavoLeaguesChampionsManager::GetCurrentChampionTier() const {
    if (!isChampionsCapabilityEnabled()) return nullptr;
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues) return nullptr;
    Shared<TavoLeaguesTierDefinition> tier = leagues->GetCurrentLeagueTier();
    // The cast decides the place: a base tier's definition is not a champions one and comes back
    // as null, which callers read as being outside the champions tiers.
    return tier ? tier.As<TavoChampionsTierDefinition>() : nullptr;
}

bool TavoLeaguesChampionsManager::IsBotAChallenger(const TavoLeaguesParticipantData& record) const {
    Shared<TavoChampionsTierDefinition> tier = GetCurrentChampionTier();
    const int index = record.championsData.challengerIndex;
    // Places count from 0 and -1 means none was dealt. With 3 promoting places, indices 0, 1 and 2
    // are challengers.
    return tier && index != -1 && index < tier->numPromotingParticipants;
}

bool TavoLeaguesChampionsManager::IsPlayerInThePromotionZone() const {
    Shared<TavoChampionsTierDefinition> tier = GetCurrentChampionTier();
    TavoLeaguesManager* leagues = leaguesManager();
    if (IsPromotingUsingPointsThreshold() || !tier || !leagues || !leagues->humanPlayerParticipantData) return false;
    // Ranks are compared inclusively, unlike the challenger index: with 3 promoting places, rank 3
    // is in and rank 4 is out.
    return leagues->humanPlayerParticipantData->currentRankInTier <= tier->numPromotingParticipants;
}

// ---- remote values

void TavoLeaguesChampionsManager::LoadFirebaseRemoteCallback(bool) {
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    // Without a remote service object the platform's own settings answer, under the same key and
    // default. SaveMyData stores the result, so the last answer holds after a load until this runs
    // again.
    firebaseAppSupportsChampions =
        remote ? remote->GetRemoteConfigValueBool(REMOTE_CHAMPIONS_ENABLED_KEY, defaultInAppChampionsValue())
               : PlatformSettings::current().remoteConfig().GetBool(REMOTE_CHAMPIONS_ENABLED_KEY,
                                                                    defaultInAppChampionsValue());
}

// ---- restore link

bool TavoLeaguesChampionsManager::AttemptChampionsDataRestoreFromRestoreData(
    const std::map<std::string, std::string>* parameters) {
    // Both keys are required, even for a restore to a base tier. Checking here also keeps the
    // later at() calls from throwing on a missing key.
    if (!parameters || !parameters->contains(CHAMPIONS_SERIES_RESTORE_KEY) ||
        !parameters->contains(CHAMPIONS_TIER_RESTORE_KEY)) {
        KivoLogger::LogError(
            "Skipping Champions Tier Restore: Unable to find championsseries or championstier from restore link");
        return false;
    }
    const std::optional<int> restoreSeries = ParseInt(parameters->at(CHAMPIONS_SERIES_RESTORE_KEY));
    if (!restoreSeries) {
        KivoLogger::LogError("Skipping Champion Series Restore: number of series is not an integer");
        return false;
    }
    const std::optional<int> restoreTier = ParseInt(parameters->at(CHAMPIONS_TIER_RESTORE_KEY));
    if (!restoreTier) {
        KivoLogger::LogError("Skipping Champion Tier Restore: number of tier is not an integer");
        return false;
    }
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues || !leagues->leaguesConfiguration) return false;
    const TavoLeaguesConfiguration& config = *leagues->leaguesConfiguration;
    const int baseTiers = config.GetStartOfChampionsTiers();
    // Series 0 marks a place below the champions tiers. With 12 base tiers, series 0 and tier 7 go
    // to the ordinary ladder restore. This comes before the capability check, so such links work
    // while champions is off. True means the request was handed over, whatever the ladder did with
    // it.
    if (*restoreSeries == 0 && *restoreTier < baseTiers) {
        leagues->AttemptLeagueRestoreToTier(*restoreTier);
        return true;
    }
    if (!isChampionsCapabilityEnabled()) return false;
    // Also catches series 0 with a tier at or above the start of the champions tiers, which the
    // branch above let through.
    if (*restoreSeries < 1) {
        KivoLogger::LogErrorFormat(
            "Skipping Champions Restore: Series number invalid. Restore series = {0} Champions tier {1}.",
            *restoreSeries, *restoreTier);
        return false;
    }
    const int championsTiers = static_cast<int>(config.championsTierDefinitions().size());
    // From here the link's tier counts from 1 within the champions tiers, not along the whole
    // ladder.
    if (*restoreTier < 1 || *restoreTier > championsTiers) {
        KivoLogger::LogErrorFormat("Skipping Champions Restore: Number of tiers is out of range. tier = {0}.",
                                   *restoreTier);
        return false;
    }
    const int userTier = leagues->GetHumanPlayerCurrentLeagueTierUncapped();
    if (leagues->IsTierMaxLeague(userTier)) {
        KivoLogger::LogError("Skipping Champions Restore: user is already at the max league tier.");
        return false;
    }
    // Turns the link's tier into a ladder place: with 12 base tiers, champions tier 1 is place 12
    // and tier 3 is place 14.
    const int target = baseTiers + *restoreTier - 1;
    // A link can only move the user up. At or above the target nothing changes, and the series is
    // left alone too.
    if (userTier >= target) return false;
    // The series is set before the ladder moves, because thresholds computed during the move read
    // it. The week restarts last so that it notes the tier and points the user has after the
    // restore.
    currentSeries = *restoreSeries;
    leagues->RestoreChampionsTier(target);
    ResetPromotionTimeFrameStart();
    return true;
}

// ---- saving

void TavoLeaguesChampionsManager::SaveMyData(KivoIStorageWriter& writer) {
    // Only the start of the week is written, since the end follows from it. The list of promoting
    // participants is not saved either; it is rebuilt when a week is settled.
    writer.SetLong(KEY_TIME_FRAME_START, currentPromotionTimeFrameStart.ticks());
    writer.SetInt(KEY_POINTS_THIS_TIME_FRAME, pointsThisTimeFrame);
    writer.SetInt(KEY_POINTS_LAST_ACTIVE, pointsLastActiveTimeFrame);
    writer.SetInt(KEY_POINTS_SECOND_TO_LAST_ACTIVE, pointsSecondToLastActiveTimeFrame);
    writer.SetInt(KEY_SCORE_AT_START, playerScoreAtStartOfPromotionTimeFrame);
    writer.SetInt(KEY_TIER_AT_START, playerTierAtStartOfPromotionTimeFrame);
    writer.SetInt(KEY_FAILED_IN_A_ROW, numFailedPromotionsInARow);
    writer.SetInt(KEY_CURRENT_SERIES, currentSeries);
    writer.SetBool(REMOTE_CHAMPIONS_ENABLED_KEY, firebaseAppSupportsChampions);
    writer.SetBool(KEY_CHASE_MODE, areBotsInChaseMode);
    // Zero is not written. LoadMyData falls back to the value already in the field when the key is
    // absent.
    if (maxBotTargetScore != 0) writer.SetInt(KEY_MAX_BOT_TARGET, maxBotTargetScore);
    writer.SetBool(KEY_NOTIFICATIONS_ENABLED, notificationsEnabled);
    writer.SetInt(KEY_PROMPT_DENIED_COUNT, notificationPopupDeniedCount);
    writer.SetDateTime(KEY_PROMPT_LAST_SEEN, lastNotificationPopupSeenTime);
    writer.SetBool(KEY_THRESHOLD_BASED, isChampionsPromotionThresholdBased);
    writer.SetInt(KEY_MITIGATION_FACTOR, pointThresholdLowerTierRequirementMitigationFactor);
    writer.SetBool(KEY_SEEN_FTUE, hasSeenChampionsFTUEPopup);
    writer.SetBool(KEY_MIGRATION_POPUP, shouldShowPointMigrationPopup);
    writer.SetBool(KEY_SEEN_CHAMPIONS_TIER, hasSeenChampionsTier);
    writer.SetBool(KEY_FIRST_TIME, firstTimeReachingChampionsTier);
}

void TavoLeaguesChampionsManager::LoadMyData(KivoIStorageReader& reader) {
    const int64_t start = reader.GetLong(KEY_TIME_FRAME_START, 0);
    // Ticks that are missing, negative or beyond the largest date become MinValue instead of
    // reaching the DateTime constructor. The last step of loading takes that as the sign to begin
    // a new week.
    currentPromotionTimeFrameStart = start > 0 && start <= DateTime::MaxTicks ? DateTime(start) : DateTime::MinValue;
    // Clears any end left from before the load, which would otherwise be kept beside the new
    // start. GetPromotionTimeFrameEnd derives it again when asked.
    currentPromotionTimeFrameEnd = DateTime::MinValue;
    pointsThisTimeFrame = reader.GetInt(KEY_POINTS_THIS_TIME_FRAME, 0);
    pointsLastActiveTimeFrame = reader.GetInt(KEY_POINTS_LAST_ACTIVE, 0);
    pointsSecondToLastActiveTimeFrame = reader.GetInt(KEY_POINTS_SECOND_TO_LAST_ACTIVE, 0);
    playerScoreAtStartOfPromotionTimeFrame = reader.GetInt(KEY_SCORE_AT_START, 0);
    playerTierAtStartOfPromotionTimeFrame = reader.GetInt(KEY_TIER_AT_START, 0);
    numFailedPromotionsInARow = reader.GetInt(KEY_FAILED_IN_A_ROW, 0);
    currentSeries = reader.GetInt(KEY_CURRENT_SERIES, 1);
    firebaseAppSupportsChampions = reader.GetBool(REMOTE_CHAMPIONS_ENABLED_KEY, defaultInAppChampionsValue());
    // Some reads, like this one, fall back to the field's present value rather than a fixed
    // default, so loading into a used manager can keep earlier state where a key is absent.
    areBotsInChaseMode = reader.GetBool(KEY_CHASE_MODE, areBotsInChaseMode);
    maxBotTargetScore = reader.GetInt(KEY_MAX_BOT_TARGET, maxBotTargetScore);
    notificationsEnabled = reader.GetBool(KEY_NOTIFICATIONS_ENABLED, notificationsEnabled);
    notificationPopupDeniedCount = reader.GetInt(KEY_PROMPT_DENIED_COUNT, 0);
    lastNotificationPopupSeenTime = reader.GetDateTime(KEY_PROMPT_LAST_SEEN, DateTime::MinValue);
    // Saves without this key take the default mode for new users.
    isChampionsPromotionThresholdBased =
        reader.GetBool(KEY_THRESHOLD_BASED, defaultNewUserChampionUsesPromotionThresholdMode());
    pointThresholdLowerTierRequirementMitigationFactor = reader.GetInt(KEY_MITIGATION_FACTOR, 0);
    hasSeenChampionsFTUEPopup = reader.GetBool(KEY_SEEN_FTUE, hasSeenChampionsFTUEPopup);
    shouldShowPointMigrationPopup = reader.GetBool(KEY_MIGRATION_POPUP, false);
    hasSeenChampionsTier = reader.GetBool(KEY_SEEN_CHAMPIONS_TIER, false);
    firstTimeReachingChampionsTier = reader.GetBool(KEY_FIRST_TIME, false);
    // Must stay last: the reset shifts the points history and counts failed weeks from the fields
    // loaded above. Run earlier, it would work on old values and then be overwritten by the
    // remaining reads.
    if (currentPromotionTimeFrameStart == DateTime::MinValue) ResetPromotionTimeFrameStart();
}

// Clears progress, history and the introduction flag. The promotion mode, the remote switch, the
// migration notice and the record of having seen a champions tier keep their values.
void TavoLeaguesChampionsManager::ResetChampions() {
    currentSeries = 1;
    pointsThisTimeFrame = pointsLastActiveTimeFrame = pointsSecondToLastActiveTimeFrame = 0;
    playerScoreAtStartOfPromotionTimeFrame = playerTierAtStartOfPromotionTimeFrame = 0;
    numFailedPromotionsInARow = 0;
    notificationPopupDeniedCount = 0;
    pointThresholdLowerTierRequirementMitigationFactor = 0;
    maxBotTargetScore = 0;
    notificationsEnabled = false;
    hasSeenChampionsFTUEPopup = false;
    areBotsInChaseMode = false;
    // No week is running after this. If saved in this state, the next load finds no usable start
    // and begins a week itself.
    currentPromotionTimeFrameStart = currentPromotionTimeFrameEnd = DateTime::MinValue;
}
