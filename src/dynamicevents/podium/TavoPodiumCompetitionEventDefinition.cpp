/*
 * Registers the podium competition's content fields and makes the choices that depend on a
 * player's place or on the state of the game. A rank selects the popup sounds, the current deal
 * and the connection select the banner, and a rank becomes text such as 1st through the
 * localization tables or an English fallback. Unset sounds and missing list entries come back as
 * null, so callers have to expect that.
 */
#include "dynamicevents/podium/TavoPodiumCompetitionEventDefinition.h"

#include <array>
#include <optional>

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoUtil.h"
#include "core/app/KivoGameManagerBase.h"
#include "dynamicevents/podium/ui/TavoDynamicEventPodiumEventUICard.h"
#include "goals/objective/TavoObjective.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "util/audio/KivoAudioManager.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocalizationLanguageAsset.h"

REFLECT_STRUCT(TavoPodiumCompetitionAudioHooks) {
    using H = TavoPodiumCompetitionAudioHooks;
    // The member pointers are checked when compiling but the quoted names are not, so a mistyped
    // name passes unnoticed. A new sound needs its own entry here to be registered.
    r.Field("eventStartingPopupShow", &H::eventStartingPopupShow);
    r.Field("letsGoButtonPressed", &H::letsGoButtonPressed);
    r.Field("openHistoryPressed", &H::openHistoryPressed);
    r.Field("statsBackButtonPressed", &H::statsBackButtonPressed);
    r.Field("resultsPopupShowPlayerGotFirst", &H::resultsPopupShowPlayerGotFirst);
    r.Field("resultsPopupShowPlayerGotSecond", &H::resultsPopupShowPlayerGotSecond);
    r.Field("resultsPopupShowPlayerGotThird", &H::resultsPopupShowPlayerGotThird);
    r.Field("resultsPopupShowPlayerDidntPlace", &H::resultsPopupShowPlayerDidntPlace);
    r.Field("resultsPopupClosePlayerPlaced", &H::resultsPopupClosePlayerPlaced);
    r.Field("resultsPopupClosePlayerDidntPlace", &H::resultsPopupClosePlayerDidntPlace);
    r.Field("screenHopStart", &H::screenHopStart);
    r.Field("screenHopLand", &H::screenHopLand);
    r.Field("screenScoresLoop", &H::screenScoresLoop);
    r.Field("screenScoresCap", &H::screenScoresCap);
    r.Field("footerCrownsStart", &H::footerCrownsStart);
    r.Field("footerCrownsLoop", &H::footerCrownsLoop);
    r.Field("footerCrownsCap", &H::footerCrownsCap);
    r.Field("footerHopAdvance", &H::footerHopAdvance);
    r.Field("endAnimationStart", &H::endAnimationStart);
    r.Field("endCrownLandingByPlacement", &H::endCrownLandingByPlacement);
    r.Field("endAdditionalYouCrownLandingByPlacement", &H::endAdditionalYouCrownLandingByPlacement);
    r.Field("endAlternateNextButton", &H::endAlternateNextButton);
    r.Field("endAlternateCloseButton", &H::endAlternateCloseButton);
}

REFLECT(TavoPodiumCompetitionEventDefinition) {
    using D = TavoPodiumCompetitionEventDefinition;
    r.Field("maxDaysToKeepAvatarTrophy", &D::maxDaysToKeepAvatarTrophy);
    r.Field("collectionObjective", &D::collectionObjective);
    r.Field("topXTrophies", &D::topXTrophies);
    r.Field("eventScreenControllerPrefab", &D::eventScreenControllerPrefab);
    r.Field("eventStartPopupController", &D::eventStartPopupController);
    r.Field("eventEndWonPopupController", &D::eventEndWonPopupController);
    r.Field("eventEndLossPopupController", &D::eventEndLossPopupController);
    r.Field("offlineBannerController", &D::offlineBannerController);
    r.Field("relaxedBannerController", &D::relaxedBannerController);
    r.Field("podiumCompetitionAudioHooks", &D::podiumCompetitionAudioHooks);
}

REFLECT(TavoPodiumCompetitionScheduleDefinition) {
    using S = TavoPodiumCompetitionScheduleDefinition;
    r.Field("eventDefinition", &S::eventDefinition);
    // The address of an inherited member has the type of the base that declares it. The cast
    // restates it as a member of S, matching the class being registered.
    r.Field("schedule", static_cast<DaySingleEventSchedule S::*>(&S::schedule));
}

// ---- sounds

KivoAudioHook& TavoPodiumCompetitionAudioHooks::GetResultsPopupShowAudioForRank(int rank) {
    switch (rank) {
        case 1:
            return resultsPopupShowPlayerGotFirst;
        case 2:
            return resultsPopupShowPlayerGotSecond;
        case 3:
            return resultsPopupShowPlayerGotThird;
        // Catches 4 and beyond, and also 0 or a negative rank.
        default:
            return resultsPopupShowPlayerDidntPlace;
    }
}

KivoAudioHook& TavoPodiumCompetitionAudioHooks::GetResultsPopupCloseAudioForRank(int rank) {
    // The first three places share one closing sound. The bounds have to agree with the cases
    // above, or a popup could open with a placed sound and close with the other one.
    return rank >= 1 && rank <= 3 ? resultsPopupClosePlayerPlaced : resultsPopupClosePlayerDidntPlace;
}

std::shared_ptr<KivoAudioRequest> TavoPodiumCompetitionAudioHooks::PlayIfSet(KivoAudioHook& hook, int timesToPlay) {
    // Null comes back both for an unset hook and when there is no audio manager, so test the
    // request before using it.
    if (!IsSet(hook)) return {};
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    return audio ? audio->PlayAudioHook(&hook, nullptr, 0, timesToPlay) : nullptr;
}

KivoAudioHook* TavoPodiumCompetitionAudioHooks::EntryIfSet(std::vector<KivoAudioHook>& hooks, int index) {
    // The index counts from 0, and a list may be shorter than the number of places: with three
    // hooks, index 3 gives null. The size is cast to int so that the comparison stays signed. The
    // returned pointer refers into the caller's vector and does not outlive a reallocation.
    if (index < 0 || index >= static_cast<int>(hooks.size())) return nullptr;
    return IsSet(hooks[static_cast<size_t>(index)]) ? &hooks[static_cast<size_t>(index)] : nullptr;
}

// ---- the definition

const TypeInfo* TavoPodiumCompetitionEventDefinition::GetSupportedEventCardType() const {
    return &TavoDynamicEventPodiumEventUICard::StaticType();
}

Shared<Template> TavoPodiumCompetitionEventDefinition::GetResultsBannerIfSupported() const {
    // The deal is tested before the connection, so a deal without leagues points shows the relaxed
    // banner even when offline. With no game running, or one without leagues logic, the choice
    // falls through to the connection test.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (auto* leagues = game->GetGameLogic<TavoILeaguesGameLogic>();
            leagues && !leagues->DoesCurrentDealSupportLeaguesPoints())
            return relaxedBannerController;
    return KivoUtil::IsInternetAvailable() ? resultsBannerController : offlineBannerController;
}

std::string TavoPodiumCompetitionEventDefinition::GetTimerDisplay(TimeSpan timeLeft) const {
    return TavoUtil::GetTimeStringMoreThanDayRemaining(timeLeft);
}

namespace {
// A place's text key is a hash of its name, and each stand asks for its place's text whenever the
// screen fills it: the keys of the places a race can show are hashed once.
LocKey::Tavo OrdinalKey(int rank) {
    // Rank 4 hashes the text CTC_PLACE_ORDINAL_4.
    auto hashed = [](int place) { return LocKey::TavoKey("CTC_PLACE_ORDINAL_" + std::to_string(place)); };
    static std::array<std::optional<LocKey::Tavo>, 64> known;
    // Ranks outside 0 to 63 get the same kind of key, but it is hashed again on each call and not
    // remembered.
    if (rank < 0 || static_cast<size_t>(rank) >= known.size()) return hashed(rank);
    std::optional<LocKey::Tavo>& key = known[static_cast<size_t>(rank)];
    // Filled on the first request for a place and reused after that.
    if (!key) key = hashed(rank);
    return *key;
}
}  // namespace

std::string TavoPodiumCompetitionEventDefinition::GetRankOrdinalString(int rank) {
    const LocKey::Tavo key = OrdinalKey(rank);
    // The English table the text check reads, looked up by the key itself.
    const Shared<LocalizationLanguageAsset>& english = KivoLocalization::englishStrings();
    // The English table decides whether a text exists for the place. If that table is absent or
    // lacks the key, the English suffix below is used whatever language is shown.
    if (english && english->translationValues.contains(static_cast<int32_t>(key))) return KivoLocalization::Get(key);
    const int lastDigit = rank % 10;
    // The last two digits single out the teens: 21 becomes 21st, but 11 and 111 both end in 11 and
    // become 11th and 111th. The same holds for 12 and 13. A rank of 0 matches no case and gives
    // 0th.
    const int lastTwo = rank % 100;
    const char* suffix = "th";
    if (lastDigit == 1 && lastTwo != 11)
        suffix = "st";
    else if (lastDigit == 2 && lastTwo != 12)
        suffix = "nd";
    else if (lastDigit == 3 && lastTwo != 13)
        suffix = "rd";
    return std::to_string(rank) + suffix;
}
