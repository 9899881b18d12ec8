/*
 * Gives the leagues sounds names that data can refer to and lets code ask for some of them by
 * kind. The reflection block registers the hook fields under string names. GetHook and
 * GetHookArray then split the kinds between them: one answers for single sounds, the other for
 * lists, and each returns null for a kind that belongs to the other. Both hand out pointers into
 * the asset itself, so these last no longer than the asset does.
 */
#include "leagues/ui/TavoLeaguesAudioHooks.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoLeaguesAudioHooks) {
    using H = TavoLeaguesAudioHooks;
    // The strings are the keys of the fields and stand apart from the member names, so renaming a
    // member leaves its key as it was, while changing a string changes the key.
    r.Field("nextButtonPressed", &H::nextButtonPressed);
    r.Field("hubWindowAppear", &H::hubWindowAppear);
    r.Field("gainPointsSounds", &H::gainPointsSounds);
    r.Field("losePointsSounds", &H::losePointsSounds);
    r.Field("playerPassSounds", &H::playerPassSounds);
    r.Field("lossPlayerPassSounds", &H::lossPlayerPassSounds);
    r.Field("opponentsReadySound", &H::opponentsReadySound);
    r.Field("resultsScreenPointsSound", &H::resultsScreenPointsSound);
    r.Field("newTierPopupSound", &H::newTierPopupSound);
    r.Field("newTierClosePopupSound", &H::newTierClosePopupSound);
    r.Field("vsAnimPlayersSounds", &H::vsAnimPlayersSounds);
    r.Field("vsAnimPlayersShrink", &H::vsAnimPlayersShrink);
    // From here down the hooks have no TavoLeaguesAudioType, so neither lookup returns them. Code
    // reaches them through the member, as the hub does with rulesetClose.
    r.Field("rematchAnimationSequenceStart", &H::rematchAnimationSequenceStart);
    r.Field("rematchExplosion", &H::rematchExplosion);
    r.Field("rematchNextButtonFadeAway", &H::rematchNextButtonFadeAway);
    r.Field("rebalanceTiersPopupAppear", &H::rebalanceTiersPopupAppear);
    r.Field("rebalanceTiersPopupDone", &H::rebalanceTiersPopupDone);
    r.Field("seasonsFtuePopupAppear", &H::seasonsFtuePopupAppear);
    r.Field("seasonsFtuePopupDone", &H::seasonsFtuePopupDone);
    r.Field("seasonsBadgesPopupAppear", &H::seasonsBadgesPopupAppear);
    r.Field("seasonsBadgesPopupLeft", &H::seasonsBadgesPopupLeft);
    r.Field("seasonsBadgesPopupRight", &H::seasonsBadgesPopupRight);
    r.Field("seasonsBadgesPopupDone", &H::seasonsBadgesPopupDone);
    r.Field("seasonsEndPopupAppear", &H::seasonsEndPopupAppear);
    r.Field("seasonsEndPopupDone", &H::seasonsEndPopupDone);
    r.Field("seasonsAnimationBadgeCollectionAppears", &H::seasonsAnimationBadgeCollectionAppears);
    r.Field("seasonsAnimationTravelStarts", &H::seasonsAnimationTravelStarts);
    r.Field("seasonsAnimationBadgeCollectionHides", &H::seasonsAnimationBadgeCollectionHides);
    r.Field("rulesetOpen", &H::rulesetOpen);
    r.Field("rulesetClose", &H::rulesetClose);
    r.Field("rulesetSelectUnlocked", &H::rulesetSelectUnlocked);
    r.Field("rulesetSelectLocked", &H::rulesetSelectLocked);
    r.Field("rulesetTooltip", &H::rulesetTooltip);
    r.Field("championsInfoButton", &H::championsInfoButton);
    r.Field("championsCrossedPromotionLine", &H::championsCrossedPromotionLine);
    r.Field("championsPromotedPopup", &H::championsPromotedPopup);
    r.Field("championsNotPromotedPopup", &H::championsNotPromotedPopup);
}

// Returns the address of the member, not a copy, so whatever a caller does to the hook's state is
// seen by everyone else who uses that sound.
KivoAudioHook* TavoLeaguesAudioHooks::GetHook(TavoLeaguesAudioType type) {
    switch (type) {
        case TavoLeaguesAudioType::NextButtonPressed:
            return &nextButtonPressed;
        case TavoLeaguesAudioType::HubWindowAppear:
            return &hubWindowAppear;
        case TavoLeaguesAudioType::OpponentsReadySound:
            return &opponentsReadySound;
        case TavoLeaguesAudioType::ResultsScreenPointsSound:
            return &resultsScreenPointsSound;
        case TavoLeaguesAudioType::NewTierPopupSound:
            return &newTierPopupSound;
        case TavoLeaguesAudioType::NewTierClosePopupSound:
            return &newTierClosePopupSound;
        case TavoLeaguesAudioType::VsAnimPlayersShrink:
            return &vsAnimPlayersShrink;
        // Takes None and the list kinds: NewTierPopupSound (9) gets a hook above, GainPointsSounds
        // (3) ends here. A new single kind needs its own case or it is silently null.
        default:
            return nullptr;
    }
}

// A non-null result can still be an empty vector, so a caller has to check both before picking an
// element.
std::vector<KivoAudioHook>* TavoLeaguesAudioHooks::GetHookArray(TavoLeaguesAudioType type) {
    switch (type) {
        case TavoLeaguesAudioType::GainPointsSounds:
            return &gainPointsSounds;
        case TavoLeaguesAudioType::LosePointsSounds:
            return &losePointsSounds;
        case TavoLeaguesAudioType::PlayerPassSounds:
            return &playerPassSounds;
        case TavoLeaguesAudioType::LossPlayerPassSounds:
            return &lossPlayerPassSounds;
        case TavoLeaguesAudioType::VsAnimPlayersSounds:
            return &vsAnimPlayersSounds;
        // Takes None and the single kinds, the mirror of GetHook's default.
        default:
            return nullptr;
    }
}
