// What other features ask of the special opponent: its emote, the hats of past opponents, the goals
// screen's opponent and the notifications it would schedule.
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "services/notifications/KivoNotification.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/TavoNotificationManager.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "util/extensions/ListExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

// ---- emote

int TavoSpecialOpponentManager::GetSpecialOpponentEmoteIdForSpecialOpponentId(int uniqueId) const {
    // Returns 0 for "no emote", both when nothing is configured and when the id belongs to no
    // special opponent, so any player's id may be passed in.
    if (!specialOpponentConfigurations) return 0;
    Shared<TavoSpecialOpponentDefinition> definition =
        specialOpponentConfigurations->GetConfigCorrespondingToUniqueID(uniqueId);
    return definition ? definition->GetEmoteId() : 0;
}

void TavoSpecialOpponentManager::MakeEmoteRequestSpecialOpponentEmoteForSpecialOpponentId(TavoEmoteRequest& request,
                                                                                          int uniqueId) const {
    const int emote = GetSpecialOpponentEmoteIdForSpecialOpponentId(uniqueId);
    // With no emote the request stays untouched and no event is logged.
    if (emote == 0) return;
    request.WithEmoteId(emote);
    request.WithAudioIf(true);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "SpecialOpponentEmote");
}

// Static, so participant definitions can ask without holding the manager. Null means "no picture
// of its own", and GetAvatarSprite of the participant then falls back to its base class.
Shared<Sprite> TavoSpecialOpponentManager::GetSpecialOpponentAvatarSpriteForUniqueId(int uniqueId) {
    TavoSpecialOpponentManager* manager = Current();
    if (!manager || !manager->specialOpponentConfigurations) return nullptr;
    Shared<TavoSpecialOpponentDefinition> definition =
        manager->specialOpponentConfigurations->GetConfigCorrespondingToUniqueID(uniqueId);
    return definition ? definition->GetSpecialOpponentAvatarSprite() : nullptr;
}

// ---- hats

Shared<TavoSpecialOpponentRewardDefinition> TavoSpecialOpponentManager::GetDefaultHatForOpponent(
    const Shared<TavoSpecialOpponentDefinition>& definition) {
    if (!definition) return nullptr;
    Shared<TavoSpecialOpponentRewardDefinition> hat = definition->GetDefaultHat();
    // The cast lets through only a reward whose option is an online hat. A missing option fails it
    // as well, since dynamic_cast of a null pointer gives null.
    return hat && dynamic_cast<TavoOnlineHatsReward*>(hat->customizationOption.get()) ? hat : nullptr;
}

Shared<TavoSpecialOpponentRewardDefinition> TavoSpecialOpponentManager::GetMostRecentSpecialOpponentHat() const {
    if (!specialOpponentConfigurations) return nullptr;
    return GetDefaultHatForOpponent(
        specialOpponentConfigurations->GetRecentSpecialOpponentWhichOtherLiveUsersMayHaveAchievedRewards());
}

// Lists the visible opponents whose appearance date has been reached, in the order of the
// configuration. Each date is built from the opponent's month and the first global availability,
// not from yearToAppear.
TavoSpecialOpponentManager::DefinitionList TavoSpecialOpponentManager::GetAllPreviouslyAvailableSpecialOpponents()
    const {
    DefinitionList available;
    if (!specialOpponentConfigurations) return available;
    const DateTime first = GetDateOfFirstGlobalAvailability();
    const DateTime now = TavoSpecialOpponentSystemConfiguration::CurrentTime();
    for (const auto& definition : specialOpponentConfigurations->GetSpecialOpponentDefinitions()) {
        if (!definition || definition->isHidden) continue;
        // Months before the first one belong to the following year. With a first availability in
        // October 2024, an October opponent is placed in 2024 and a March one, as 3 < 10, in 2025.
        const int year = definition->month() < first.month() ? first.year() + 1 : first.year();
        const DateTime appearance(year, definition->month(),
                                  TavoSpecialOpponentSystemConfiguration::FIFTEENTH_DAY_OF_THE_MONTH);
        // The comparison is inclusive, so an opponent counts from the very moment of its
        // appearance date.
        if (appearance <= now) available.push_back(definition);
    }
    return available;
}

std::vector<Shared<TavoSpecialOpponentRewardDefinition>>
TavoSpecialOpponentManager::GetPreviouslyAvailableSpecialOpponentHats() const {
    std::vector<Shared<TavoSpecialOpponentRewardDefinition>> hats;
    // Opponents whose default hat is missing or not an online hat are left out, so the list can be
    // shorter than the list of opponents.
    for (const auto& definition : GetAllPreviouslyAvailableSpecialOpponents())
        if (auto hat = GetDefaultHatForOpponent(definition)) hats.push_back(hat);
    return hats;
}

// ---- the goals screen

Shared<TavoSpecialOpponentDefinition> TavoSpecialOpponentManager::GetDefinitionToBeShownInGoalsScreen() {
    // The active opponent comes first, then the one the user met last, and only a user without any
    // archive gets the configuration for the current time.
    if (Shared<TavoSpecialOpponentProgressArchive> active = GetActiveSpecialOpponentProgressArchive())
        return active->specialOpponentConfig;
    Shared<TavoSpecialOpponentProgressArchive> latest;
    // The strict comparison keeps the first entry found when two start dates are equal.
    for (const auto& entry : specialOpponentProgressArchivesById)
        if (!latest || entry.second->startedForUserDate > latest->startedForUserDate) latest = entry.second;
    if (latest) return latest->specialOpponentConfig;
    return specialOpponentConfigurations
               ? specialOpponentConfigurations->FindSpecialOpponentConfigurationForCurrentTime(false)
               : nullptr;
}

// The result is true exactly when archive is set. The output is cleared first, so a caller never
// sees an old value after a false.
bool TavoSpecialOpponentManager::TryGetGoalsScreenOpponentArchive(Shared<TavoSpecialOpponentProgressArchive>& archive) {
    // Without any record there is none to find, and the period's opponent need not be looked up.
    archive = nullptr;
    if (specialOpponentProgressArchivesById.empty()) return false;
    Shared<TavoSpecialOpponentDefinition> definition = GetDefinitionToBeShownInGoalsScreen();
    // The lookup goes back through the id, so a definition without an archive of its own gives
    // false.
    archive = definition ? GetSpecialOpponentProgressArchiveById(definition->uniqueId()) : nullptr;
    return archive != nullptr;
}

// ---- notifications

std::vector<KivoNotification> TavoSpecialOpponentManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications;
    if (supportsNotifications()) AddSpecialOpponentNotifications(notifications);
    return notifications;
}

// Adds announcements and progress notifications to the caller's list without clearing it. With
// smart notifications all progress candidates are handed over; without them a single random one is
// kept.
void TavoSpecialOpponentManager::AddSpecialOpponentNotifications(std::vector<KivoNotification>& notifications) {
    if (!firebaseAppSupportsSpecialOpponent || !isUserEligibleToUnlockSpecialOpponents()) return;
    for (auto& announcement : CreateEligibleSpecialOpponentAnnouncementNotifications())
        notifications.push_back(std::move(announcement));
    std::vector<KivoNotification> progress = CreateEligibleSpecialOpponentProgressNotifications();
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    if (manager && manager->isSmartNotificationCapabilityEnabled()) {
        for (auto& notification : progress) notifications.push_back(std::move(notification));
        return;
    }
    // The pick below indexes the list, so an empty one has to leave here.
    if (progress.empty()) return;
    KivoNotification picked =
        progress[static_cast<size_t>(ListExtensions::defaultRandom().Range(0, static_cast<int>(progress.size())))];
    // The picked notification loses its own date, the day before the opponent leaves, and fires at
    // 09:00 tomorrow instead.
    picked.fireDate = KivoDateTime::Today().AddDays(1).AddHours(9);
    notifications.push_back(std::move(picked));
}

std::vector<KivoNotification> TavoSpecialOpponentManager::CreateEligibleSpecialOpponentAnnouncementNotifications()
    const {
    const DateTime now = KivoDateTime::Now();
    const int day = TavoSpecialOpponentSystemConfiguration::FIFTEENTH_DAY_OF_THE_MONTH;
    // On the appearance day itself no announcement is made, neither for today nor for next month.
    if (now.day() == day) return {};
    DateTime fire = DateTime(now.year(), now.month(), day).AddHours(12);
    // Fires at noon on the next appearance day. With day 15, 10 May gives 15 May at 12:00, and 20
    // May gives 15 June at 12:00.
    if (now.day() > day) fire = fire.AddMonths(1);
    return {TavoNotificationManager::GenerateNotification(
        111, "SpecialOpponent_Announcement", NOTIFICATION_CHANNEL_ID, "",
        KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_NOTIFICATION_ANNOUNCEMENT")), "", fire, "")};
}

// Builds the candidates for the active opponent, all with the same fire date. Past the early
// returns the list holds two to five entries: two generic ones, and possibly one for the last
// result, one for a near reward and one customised text.
std::vector<KivoNotification> TavoSpecialOpponentManager::CreateEligibleSpecialOpponentProgressNotifications() const {
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive || !archive->specialOpponentConfig) return {};
    const DateTime fire = archive->CalculateLeaveDate().AddDays(-1);
    // The day before leaving must be tomorrow or later. For an opponent leaving on the 20th the
    // fire date falls on the 19th: on the 18th the candidates are still made, on the 19th none
    // are.
    if (fire.date() < KivoDateTime::Today().AddDays(1)) return {};
    Shared<TavoSpecialOpponentDefinition> definition = archive->specialOpponentConfig;
    const std::string name =
        definition->participantDefinition ? definition->participantDefinition->GetName() : std::string();
    std::vector<KivoNotification> list;
    // Holds what the candidates share, so that only code, flag and body differ. It captures locals
    // by reference and is used only inside this method.
    auto add = [&](int code, const char* flag, const std::string& body) {
        list.push_back(TavoNotificationManager::GenerateNotificationWithCustomImage(
            code, flag, NOTIFICATION_CHANNEL_ID, "", body, "", fire, std::to_string(archive->uniqueID),
            NOTIFICATION_LARGE_ICON_FILE,
            [definition]() -> Shared<Texture> {
                // The image callback captures the definition by value, so it does not depend on
                // this method's locals when it is run later. Without a sprite it yields no
                // texture.
                Shared<Sprite> sprite = definition->GetSpecialOpponentAvatarSprite();
                return sprite ? sprite->texture() : nullptr;
            },
            {}));
    };
    auto text = [](const char* key) { return KivoLocalization::Get(LocKey::TavoKey(key)); };
    // The two results exclude each other, and an archive without any recorded match adds neither.
    if (archive->lastMatchResult.WasWinner())
        add(113, "SpecialOpponent_PostVictory", text("SPECIAL_OPPONENT_NOTIFICATION_POST_VICTORY"));
    else if (archive->lastMatchResult.HasMatch())
        add(114, "SpecialOpponent_PostLoss", text("SPECIAL_OPPONENT_NOTIFICATION_POST_LOSS"));
    auto rewards = archive->GetAvailableRewards();
    // Only the last entry of the available rewards is compared, and the empty test must precede
    // back(). With 2 total wins, a last reward that requires 3 adds the notification; one that
    // requires 4 does not.
    if (!rewards.empty() && rewards.back()->numberRequiredWins == archive->totalWins + 1)
        add(112, "SpecialOpponent_AlmostReward",
            KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_NOTIFICATION_ALMOST_REWARD"), name));
    add(115, "SpecialOpponent_NextMatchGeneric_1",
        KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_NOTIFICATION_NEXT_MATCH_1"), name, "Corvane"));
    add(116, "SpecialOpponent_NextMatchGeneric_2",
        KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_NOTIFICATION_NEXT_MATCH_2"), name, "Corvane"));
    const LocString& custom = definition->optionalCustomizedNextMatchNotification;
    // The customised text is optional twice over: the string must be valid, and its localised body
    // must not be empty.
    if (custom.IsValid())
        if (std::string body = custom.Get(); !body.empty()) add(117, "SpecialOpponent_NextMatchCustomized", body);
    return list;
}
