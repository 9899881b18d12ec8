/*
 * Builds the local reminders that bring a player back to the leagues, either because the next tier
 * is one win away or because of the last match. Two builders each return no candidates or a pair
 * of wordings, and AddLeaguesNotifications joins them. It then passes them all to the smart
 * scheduler's list or draws one at random for the next morning. The builders read the manager's
 * current tier, points and last match result, so the reminders reflect the state at the moment of
 * scheduling.
 */
#include "leagues/ladder/TavoLeaguesManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Sprite.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "services/notifications/TavoNotificationManager.h"
#include "util/extensions/ListExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
using Codes = KivoNotificationManager::KivoRequestCodes;
constexpr const char* CHANNEL = "ComeBackNotificationChannelID";
constexpr const char* OPPONENT_IMAGE = "NOTI_LEAGUES_OPPONENT";
constexpr int NOTIFICATION_HOUR = 9;
constexpr LocKey::Tavo ALMOST_TIER_POINTS = LocKey::TavoKey("LEAGUES_NOTIFICATION_ALMOST_TIER_POINTS");
constexpr LocKey::Tavo ALMOST_TIER = LocKey::TavoKey("LEAGUES_NOTIFICATION_ALMOST_TIER");
constexpr LocKey::Tavo AFTER_WIN_1 = LocKey::TavoKey("LEAGUES_NOTIFICATION_AFTER_WIN_1");
constexpr LocKey::Tavo AFTER_WIN_2 = LocKey::TavoKey("LEAGUES_NOTIFICATION_AFTER_WIN_2");
constexpr LocKey::Tavo AFTER_LOSS_1 = LocKey::TavoKey("LEAGUES_NOTIFICATION_AFTER_LOSS_1");
constexpr LocKey::Tavo AFTER_LOSS_2 = LocKey::TavoKey("LEAGUES_NOTIFICATION_AFTER_LOSS_2");

// The notification calls take the request code as int32_t, so the scoped enum needs an explicit
// cast.
int32_t Code(Codes code) { return static_cast<int32_t>(code); }
}  // namespace

std::vector<KivoNotification> TavoLeaguesManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications;
    if (supportsNotifications()) AddLeaguesNotifications(notifications);
    return notifications;
}

// Appends to the caller's list and leaves what is already there alone. A player still at tier 0
// gets no leagues reminders.
void TavoLeaguesManager::AddLeaguesNotifications(std::vector<KivoNotification>& notifications) {
    if (!IsLeaguesEnabled() || GetHumanPlayerCurrentLeagueTier() <= 0) return;
    std::vector<KivoNotification> candidates = CreateEligibleNextTierNotifications();
    for (KivoNotification& n : CreateEligibleMatchResultsNotifications()) candidates.push_back(std::move(n));
    // With the smart scheduler on, all candidates go through with the fire date they were built
    // with, which is the time of creation.
    if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled()) {
        for (KivoNotification& n : candidates) notifications.push_back(std::move(n));
        return;
    }
    // Must come before the draw, since an empty list has no valid index to pick.
    if (candidates.empty()) return;
    // Without the smart scheduler only one reminder goes out, the next morning.
    const int pick = ListExtensions::defaultRandom().Range(0, static_cast<int>(candidates.size()));
    KivoNotification chosen = std::move(candidates[static_cast<size_t>(pick)]);
    // date() drops the time of day before the hours are added. On a Monday at 22:15, AddDays gives
    // Tuesday 22:15, date() gives Tuesday 00:00 and the reminder fires on Tuesday at 09:00.
    chosen.fireDate = KivoDateTime::Now().AddDays(1).date().AddHours(NOTIFICATION_HOUR);
    notifications.push_back(std::move(chosen));
}

// Returns nothing in a champions tier or at the top tier, and also when either tier definition is
// missing, because the text needs the title of the next one.
std::vector<KivoNotification> TavoLeaguesManager::CreateEligibleNextTierNotifications() {
    std::vector<KivoNotification> notifications;
    if (IsInChampionsTier() || IsAtMaxLeagueTier()) return notifications;
    Shared<TavoLeaguesTierDefinition> current = GetCurrentLeagueTier();
    Shared<TavoLeaguesTierDefinition> next = GetLeagueTier(GetHumanPlayerCurrentLeagueTier() + 1);
    if (!current || !next) return notifications;
    // Placement 0 stands for a won game here. With 500 points to complete the tier and 470 held,
    // 30 are missing: a win worth 40 qualifies, a win worth 25 does not, and 0 or less missing
    // means the tier is already complete.
    const int missing = current->pointsToCompleteTier() - GetPlayerCurrentPoints();
    // Only worth a reminder when one won game would be enough.
    if (missing <= 0 || GetPointsForGameResultPlacement(0) < missing) return notifications;
    const std::string title = next->tierTitle.Get();
    const int32_t code = Code(Codes::Leagues_AlmostReward);
    notifications.push_back(
        CreateAlmostTierNotification(*next, code, KivoLocalization::Get(ALMOST_TIER_POINTS, missing, title)));
    // Both wordings share one request code; this one leaves out the number of points.
    notifications.push_back(CreateAlmostTierNotification(*next, code, KivoLocalization::Get(ALMOST_TIER, title)));
    return notifications;
}

// The texts are tied to the opponent of the last match, so a participant no longer found in the
// configuration means no reminder.
std::vector<KivoNotification> TavoLeaguesManager::CreateEligibleMatchResultsNotifications() {
    std::vector<KivoNotification> notifications;
    Shared<TavoLeaguesParticipantDefinition> opponent =
        FindParticipantDefinitionFromConfig(lastMatchResult.GetOptionalOpponentParticipantId());
    if (!opponent) return notifications;
    // The loss branch tests HasMatch as well, because not having won is also true when there is no
    // match at all.
    if (lastMatchResult.WasWinner()) {
        const int32_t code = Code(Codes::Leagues_PostVictory);
        notifications.push_back(CreateOpponentNotification(*opponent, code, AFTER_WIN_1));
        notifications.push_back(CreateOpponentNotification(*opponent, code, AFTER_WIN_2));
    } else if (lastMatchResult.HasMatch()) {
        const int32_t code = Code(Codes::Leagues_PostLoss);
        notifications.push_back(CreateOpponentNotification(*opponent, code, AFTER_LOSS_1));
        notifications.push_back(CreateOpponentNotification(*opponent, code, AFTER_LOSS_2));
    }
    return notifications;
}

KivoNotification TavoLeaguesManager::CreateAlmostTierNotification(const TavoLeaguesTierDefinition& nextTier,
                                                                  int32_t code, const std::string& localizedText) {
    (void)nextTier;
    // The current time is a provisional fire date, which AddLeaguesNotifications replaces for the
    // single reminder it picks.
    return TavoNotificationManager::GenerateNotification(code, KivoNotificationManager::RequestCodeName(code), CHANNEL,
                                                         std::string(), localizedText, std::string(),
                                                         KivoDateTime::Now(), std::string());
}

KivoNotification TavoLeaguesManager::CreateOpponentNotification(const TavoLeaguesParticipantDefinition& opponent,
                                                                int32_t code, LocKey::Tavo localizationKey) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // The app title is filled into the text; without a game manager an empty string takes its
    // place.
    const std::string body = KivoLocalization::Get(localizationKey, game ? game->GetAppTitle() : std::string());
    // Held in a shared pointer and captured by value below, so the sprite outlives this call and
    // is still there when the texture is asked for.
    Shared<Sprite> avatar = opponent.GetAvatarSprite();
    return TavoNotificationManager::GenerateNotificationWithCustomImage(
        code, KivoNotificationManager::RequestCodeName(code), CHANNEL, std::string(), body, std::string(),
        KivoDateTime::Now(), std::to_string(opponent.uniqueId), OPPONENT_IMAGE,
        [avatar]() -> Shared<Texture> { return avatar ? avatar->texture() : nullptr; }, [] {});
}
