/*
 * Answers what a special opponent gives, how it looks and when it leaves. Rewards start from a
 * named track or the default queue, are filtered by the manager's access rule, and cosmetics
 * already earned from this opponent are swapped for XP boosts. Emote, hat and avatar lookups scan
 * the same queues for the first cosmetic of a given kind. The manager is consulted for access, the
 * active progress archive and the configuration, and most methods have a fallback for when it is
 * absent. Populating rewards also overwrites the availableRewards member, so those calls change
 * the definition.
 */
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "social/emotes/TavoEmoteManager.h"

REFLECT_STRUCT(TavoSpecialOpponentRewardTrack) {
    r.Field("rewardTrackName", &TavoSpecialOpponentRewardTrack::rewardTrackName);
    r.Field("specialOpponentRewardQueue", &TavoSpecialOpponentRewardTrack::specialOpponentRewardQueue);
}

REFLECT(TavoSpecialOpponentDefinition) {
    // The one required field: the opponent's unique id is read from it.
    r.Field("participantDefinition", &TavoSpecialOpponentDefinition::participantDefinition).Required();
    r.Field("emoteAssetID", &TavoSpecialOpponentDefinition::emoteAssetID);
    r.Field("avatarAssetID", &TavoSpecialOpponentDefinition::avatarAssetID);
    r.Field("specialOpponentRewards", &TavoSpecialOpponentDefinition::specialOpponentRewards);
    r.Field("specialOpponentRewardsTracks", &TavoSpecialOpponentDefinition::specialOpponentRewardsTracks);
    r.Field("monthToAppear", &TavoSpecialOpponentDefinition::monthToAppear);
    r.Field("yearToAppear", &TavoSpecialOpponentDefinition::yearToAppear);
    r.Field("isHidden", &TavoSpecialOpponentDefinition::isHidden);
    r.Field("optionalCustomizedNextMatchNotification",
            &TavoSpecialOpponentDefinition::optionalCustomizedNextMatchNotification);
}

// Holds the result of the last PopulateAvailableRewards call, so it is emptied on load and must be
// populated again before use.
void TavoSpecialOpponentDefinition::OnLoaded() { availableRewards.clear(); }

int TavoSpecialOpponentDefinition::uniqueId() const {
    // 0 is the answer without a participant definition, so it cannot tell two such opponents
    // apart.
    return participantDefinition ? participantDefinition->uniqueId : 0;
}

// ---- reward tracks

const TavoSpecialOpponentRewardList& TavoSpecialOpponentDefinition::GetSpecialOpponentRewardsTrack(
    const std::string& trackName) const {
    // With no tracks defined or no name given, the default queue is used.
    if (specialOpponentRewardsTracks.empty() || trackName.empty()) return specialOpponentRewards;
    for (const SpecialOpponentRewardTrack& track : specialOpponentRewardsTracks)
        if (track.rewardTrackName == trackName) return track.specialOpponentRewardQueue;
    // A name that matches no track also falls back to the default queue, so a caller cannot tell a
    // misspelt name from the default. If two tracks share a name, the first one wins.
    return specialOpponentRewards;
}

TavoSpecialOpponentRewardList TavoSpecialOpponentDefinition::PopulateAvailableRewards(
    const std::function<bool(const TavoSpecialOpponentRewardDefinition&)>& predicate, const std::string& trackName) {
    TavoSpecialOpponentRewardList list;
    // Null entries are dropped here, which lets GetAvailableRewards dereference each reward
    // without a test. An empty predicate accepts everything.
    for (const auto& reward : GetSpecialOpponentRewardsTrack(trackName))
        if (reward && (!predicate || predicate(*reward))) list.push_back(reward);
    // The member keeps this filtered list. GetAvailableRewards swaps in its boosts afterwards, in
    // a list of its own, so the member and that method's return value can differ.
    availableRewards = list;
    return list;
}

TavoSpecialOpponentRewardList TavoSpecialOpponentDefinition::GetAvailableRewards(const std::string& trackName) {
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    TavoSpecialOpponentRewardList accessible = PopulateAvailableRewards(
        [manager](const TavoSpecialOpponentRewardDefinition& reward) {
            // Without a manager there is no access rule to apply, and every reward passes.
            return !manager || manager->IsRewardAccessible(reward);
        },
        trackName);
    // Without an active opponent nothing counts as owned from an earlier run.
    Shared<TavoSpecialOpponentProgressArchive> active =
        manager ? manager->GetActiveSpecialOpponentProgressArchive() : nullptr;
    if (!active) return accessible;
    const auto& earned = active->cosmeticsPreviouslyEarnedForThisOpponent;
    TavoSpecialOpponentRewardList result;
    for (const auto& reward : accessible) {
        // All conditions must hold: a cosmetic, unlocked now, and listed as earned from this
        // opponent before. A hat unlocked in some other way but missing from that list stays a
        // hat.
        const bool owned =
            reward->rewardType == SpecialOpponentRewardType::CustomizationOption && reward->customizationOption &&
            reward->customizationOption->IsRewardUnlocked() &&
            std::find(earned.begin(), earned.end(), reward->customizationOption->rewardKey()) != earned.end();
        if (!owned) {
            result.push_back(reward);
            continue;
        }
        // The type is changed on a copy because the original belongs to the definition; changing
        // it there would turn the cosmetic into a boost for good. Example: a queue of an owned hat
        // and a locked emote gives a boost and then the emote, so count and order stay the same.
        Shared<TavoSpecialOpponentRewardDefinition> boost = reward->ShallowCopy();
        boost->rewardType = SpecialOpponentRewardType::XPBoost;
        result.push_back(boost);
    }
    return result;
}

bool TavoSpecialOpponentDefinition::IsCosmeticOf(const TypeInfo& kind,
                                                 const Shared<TavoSpecialOpponentRewardDefinition>& reward) {
    // A true result also guarantees that the reward and its customizationOption are not null. The
    // callers below rely on this when they dereference the option or cast it to the requested
    // kind.
    return reward && reward->rewardType == SpecialOpponentRewardType::CustomizationOption &&
           reward->customizationOption && reward->customizationOption->typeInfo().IsA(kind);
}

Shared<TavoSpecialOpponentRewardDefinition> TavoSpecialOpponentDefinition::GetFirstCustomizationOptionRewardOfType(
    const TypeInfo& kind, const std::string& trackName) const {
    // Searches the whole track in queue order, without regard to access or to what is already
    // unlocked.
    for (const auto& reward : GetSpecialOpponentRewardsTrack(trackName))
        if (IsCosmeticOf(kind, reward)) return reward;
    return nullptr;
}

Shared<TavoSpecialOpponentRewardDefinition>
TavoSpecialOpponentDefinition::GetFirstLockedCustomizationOptionRewardOfType(
    const TypeInfo& kind, TavoSpecialOpponentProgressArchive* archive) const {
    if (!archive) return nullptr;
    // Looks through the archive's rewards rather than this definition's queues, so the answer
    // follows that player's progress. Null means no archive, or no locked cosmetic of this kind.
    for (const auto& reward : archive->GetAvailableRewards())
        if (IsCosmeticOf(kind, reward) && !reward->customizationOption->IsRewardUnlocked()) return reward;
    return nullptr;
}

// ---- pictures and emote

int TavoSpecialOpponentDefinition::GetEmoteId() const {
    // -1 marks an emote that is not set explicitly; any other value, 0 included, is returned as it
    // is. Otherwise the first emote reward supplies the id, and 0 is returned if there is none.
    if (emoteAssetID != -1) return emoteAssetID;
    if (auto reward = GetFirstCustomizationOptionRewardOfType<TavoEmoteReward>(""))
        return static_cast<TavoEmoteReward*>(reward->customizationOption.get())->emoteID;
    return 0;
}

Shared<Sprite> TavoSpecialOpponentDefinition::GetEmoteSprite() const {
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    return emotes ? emotes->GetEmoteSprite(GetEmoteId()) : nullptr;
}

Shared<TavoSpecialOpponentRewardDefinition> TavoSpecialOpponentDefinition::GetDefaultHat() const {
    return GetFirstCustomizationOptionRewardOfType<TavoOnlineHatsReward>("");
}

Shared<Sprite> TavoSpecialOpponentDefinition::GetSpecialOpponentAvatarSprite() const {
    // The opponent's own avatar takes precedence; the first avatar reward is a fallback for when
    // no sprite is found for avatarAssetID. Null is possible when both fail.
    if (Shared<Sprite> own = TavoOfflineAvatarReward::GetOfflineAvatarSprite(avatarAssetID)) return own;
    if (auto reward = GetFirstCustomizationOptionRewardOfType<TavoOfflineAvatarReward>(""))
        return reward->customizationOption->GetRewardSprite();
    return nullptr;
}

Shared<TavoSpecialOpponentProgressArchive> TavoSpecialOpponentDefinition::MakeProgressArchive() const {
    // The archive shares the definition as the configuration holds it.
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    Shared<TavoSpecialOpponentSystemConfiguration> configuration =
        manager ? manager->specialOpponentConfigurations : nullptr;
    // A member function has just a raw this, from which no shared owner can be made, so the shared
    // pointer is fetched from the configuration by id.
    Shared<TavoSpecialOpponentDefinition> self =
        configuration ? configuration->GetConfigCorrespondingToUniqueID(uniqueId()) : nullptr;
    // Refuses when the id is not configured or leads to a different object, as with a duplicate
    // id. The archive would otherwise be tied to another opponent's definition, so callers must
    // handle null.
    if (!self || self.get() != this) return nullptr;
    return MakeShared<TavoSpecialOpponentProgressArchive>(uniqueId(), self, configuration);
}

DateTime TavoSpecialOpponentDefinition::CalculateLeaveDate(const DateTime& userStartDate) const {
    // DateTime::MinValue means no start date was recorded, so the period is worked out from the
    // current time.
    const DateTime start =
        userStartDate == DateTime::MinValue ? TavoSpecialOpponentSystemConfiguration::CurrentTime() : userStartDate;
    const int day = TavoSpecialOpponentSystemConfiguration::FIFTEENTH_DAY_OF_THE_MONTH;
    // A stand-in met outside its own month (no definition was made for that month) leaves when the
    // period it was met in ends, not at the end of a month that may lie long before or after.
    if (TavoSpecialOpponentSystemConfiguration::GetMonthOfConfiguredAppearance(start, day) != month()) {
        DateTime fifteenth(start.year(), start.month(), day);
        return start.day() < day ? fifteenth : fifteenth.AddMonths(1);
    }
    int year = start.year();
    // December's period crosses the new year. With a start on 10 January 2024 the year becomes
    // 2023, and 15 December 2023 plus one month gives 15 January 2024. A start on 20 December 2023
    // keeps its year and gives the same date.
    if (monthToAppear == TavoSpecialOpponentMonth::DEC && start.month() != 12) --year;
    // Built from the appearance month, not from the start day, so everyone who meets the opponent
    // in one period gets the same leave date. AddMonths carries December over into the next year.
    return DateTime(year, month(), day).AddMonths(1);
}
