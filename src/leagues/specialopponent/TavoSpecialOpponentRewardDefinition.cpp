/*
 * Describes one step of a reward track, either an XP boost or a cosmetic, and carries out its
 * unlocking, its icon and its popup. The reward type decides the path: boosts go to the boost
 * handler and the opponent manager, cosmetics to the linked customizationOption. Unlocking and
 * showing are separate steps, and AttemptToShowRewardPopup grants nothing itself. Whoever calls it
 * must unlock the reward beforehand or in the callback.
 */
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TavoAnalyticsKeys.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "goals/boosts/TavoBoostDefinition.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/boosts/TavoXPBoostHandler.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

// ShallowCopy lists the same fields by hand, so a field added here has to be added there too.
REFLECT(TavoSpecialOpponentRewardDefinition) {
    r.Field("numberRequiredWins", &TavoSpecialOpponentRewardDefinition::numberRequiredWins);
    r.Field("rewardType", &TavoSpecialOpponentRewardDefinition::rewardType);
    r.Field("customizationOption", &TavoSpecialOpponentRewardDefinition::customizationOption);
}

namespace {
void LogEarned(const std::string& typeText) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData,
                                   TavoAnalyticsKeys::EVENT_SPECIAL_OPPONENT_REWARD_EARNED,
                                   TavoAnalyticsKeys::PARAMETER_SPECIAL_OPPONENT_REWARD_TYPE, typeText);
}

std::string PopupNameFor(const std::string& typeText) {
    if (typeText == TavoSpecialOpponentRewardDefinition::EMOTE_REWARD_KEY)
        return TavoAnalyticsKeys::SPECIAL_OPPONENT_REWARD_EMOJI;
    if (typeText == TavoSpecialOpponentRewardDefinition::AVATAR_REWARD_KEY)
        return TavoAnalyticsKeys::SPECIAL_OPPONENT_REWARD_AVATAR;
    if (typeText == TavoSpecialOpponentRewardDefinition::HAT_REWARD_KEY)
        return TavoAnalyticsKeys::SPECIAL_OPPONENT_REWARD_AVATAR_HAT;
    if (typeText == TavoSpecialOpponentRewardDefinition::XP_BOOST_REWARD_KEY)
        return TavoAnalyticsKeys::SPECIAL_OPPONENT_REWARD_XP_BOOST;
    return "undefined";
}
}  // namespace

// Needs both the link and an option it resolves to; a link alone does not make the reward
// grantable.
bool TavoSpecialOpponentRewardDefinition::HasCustomizationOption() const {
    return customizationOption && customizationOption->GetCorrespondingCustomizationOption();
}

// Fails only for a cosmetic whose option cannot be found, in which case nothing is unlocked. For a
// boost it returns true whatever the activation did.
bool TavoSpecialOpponentRewardDefinition::UnlockReward() {
    if (rewardType == SpecialOpponentRewardType::XPBoost) {
        TavoXPBoostHandler::Activate();
        return true;
    }
    if (!HasCustomizationOption()) {
        KivoLogger::LogError("Could not find reward");
        return false;
    }
    customizationOption->UnlockReward();
    return true;
}

// Gives null when there is no boost manager or no definition for the key, so callers must be ready
// for a missing icon.
Shared<Sprite> TavoSpecialOpponentRewardDefinition::GetBoostSprite(std::string_view boostKey) {
    Ref<TavoBoostManager> boosts = TavoBoostManager::instance();
    if (!boosts) return nullptr;
    Shared<TavoBoostDefinition> definition = boosts->TryGetDefinitionForKey(boostKey);
    return definition ? definition->GetBoostIconSmall() : nullptr;
}

Shared<Sprite> TavoSpecialOpponentRewardDefinition::GetRewardSprite() const {
    if (rewardType == SpecialOpponentRewardType::XPBoost) return GetBoostSprite(TavoXPBoostHandler::BOOST_TYPE_KEY);
    return customizationOption ? customizationOption->GetRewardSprite() : nullptr;
}

// The text is both shown in the cosmetic popup and sent to analytics. With no customizationOption
// the casts all yield null, and the result is the plain word "item".
std::string TavoSpecialOpponentRewardDefinition::GetUnlockedRewardTypeString() const {
    if (rewardType == SpecialOpponentRewardType::XPBoost) return XP_BOOST_REWARD_KEY;
    TavoVisualCustomizationReward* reward = customizationOption.get();
    if (dynamic_cast<TavoEmoteReward*>(reward))
        return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_KIND_EMOTE"));
    if (dynamic_cast<TavoOfflineAvatarReward*>(reward))
        return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_KIND_AVATAR"));
    if (dynamic_cast<TavoOnlineHatsReward*>(reward))
        return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_KIND_HAT"));
    return "item";
}

Shared<TavoSpecialOpponentRewardDefinition> TavoSpecialOpponentRewardDefinition::ShallowCopy() const {
    auto copy = MakeShared<TavoSpecialOpponentRewardDefinition>();
    copy->numberRequiredWins = numberRequiredWins;
    copy->rewardType = rewardType;
    // The copy points to the same option object, so a change made to that object through one
    // definition shows in the other.
    copy->customizationOption = customizationOption;
    return copy;
}

// Returns true if a popup was requested. If not, the callback has already run by the time this
// returns, so callers must have their own state ready before the call.
bool TavoSpecialOpponentRewardDefinition::AttemptToShowRewardPopup(bool inEndgameFlow, std::function<void()> callback,
                                                                   bool rewardTrackCollapsed) {
    const std::string typeText = GetUnlockedRewardTypeString();
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    const bool boost = rewardType == SpecialOpponentRewardType::XPBoost;
    // A boost gets its popup only in the endgame flow or while the user still needs the boost
    // introduction. At other times it takes the branch below, where the callback lets the caller
    // finish the grant without a popup.
    if (boost && manager && (inEndgameFlow || manager->NeedsToSeeBoostFTUE())) {
        // Stays without a value unless the track changed, which tells the manager that there is no
        // replacement text.
        std::optional<std::string> alternate;
        if (rewardTrackCollapsed)
            alternate = KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_TRACK_CHANGED_BOOST"));
        manager->ShowSpecialOpponentXPBoostRewarded(std::move(callback), alternate);
    } else if (boost || !customizationOption) {
        // Nothing will be shown that could report back later, so the callback has to run here;
        // otherwise the archive would keep its reward pending and refuse the next one. The reward
        // is still logged as earned, but no popup event is sent.
        if (callback) callback();
        LogEarned(typeText);
        return false;
    } else {
        std::string alternate;
        if (rewardTrackCollapsed)
            alternate = KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_TRACK_CHANGED_COSMETIC"), typeText);
        // The callback is handed over here and must not be used afterwards; from now on the popup
        // is responsible for running it.
        customizationOption->ShowPopup(typeText, std::move(callback), alternate);
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "PopupShown", "parameter_popup_name",
                                   PopupNameFor(typeText));
    LogEarned(typeText);
    return true;
}
