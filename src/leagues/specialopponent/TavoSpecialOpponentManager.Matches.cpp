// League games in which the special opponent sits, its line in the hub, the challenge paid with a
// rewarded video, and its popups.
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "analytics/events/TavoAnalyticsKeys.h"
#include "core/logging/KivoLogger.h"
#include "goals/boosts/TavoSpecialOpponentXPBoostEarnedController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLazyLoadingDefinitions.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentAppearsController.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentOptOutController.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

// ---- game events

void TavoSpecialOpponentManager::OnLeaguesGameDealt() {
    // The field has three kinds of value: -1 while no finished game is recorded, 0 for a finished
    // game without a special opponent, otherwise that opponent's id. The reset stands before the
    // early return so that a deal without the opponent also clears the last game's id.
    completedGameSpecialOpponentUniqueId = -1;
    if (!IsSpecialOpponentInActiveLeaguesPlayers()) return;
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive) {
        // The opponent is seated but has no active archive to record the game in, so the event is
        // logged and dropped. The other game events do the same.
        KivoLogger::LogErrorFormatAsException(GAME_REMOVED_ERROR);
        return;
    }
    archive->OnSpecialOpponentGameDealt();
}

// Handles won and lost league games alike. What the archive records is the result against the
// special opponent, which DidPlayerDefeatSpecialOpponent decides, and not the result of the game
// as a whole.
void TavoSpecialOpponentManager::OnLeaguesGameWon() {
    if (!IsSpecialOpponentInActiveLeaguesPlayers()) return;
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive) {
        KivoLogger::LogErrorFormatAsException(GAME_REMOVED_ERROR);
        return;
    }
    if (DidPlayerDefeatSpecialOpponent())
        archive->OnSpecialOpponentGameWon();
    else
        archive->OnSpecialOpponentGameLost();
}

// A lost game can still be one in which the user beat the special opponent, so the same comparison
// has to run here.
void TavoSpecialOpponentManager::OnLeaguesGameLost() { OnLeaguesGameWon(); }

// A forfeit is recorded as such, without asking who was ahead of whom.
void TavoSpecialOpponentManager::OnLeaguesGameForfeited() {
    if (!IsSpecialOpponentInActiveLeaguesPlayers()) return;
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive) {
        KivoLogger::LogErrorFormatAsException(GAME_REMOVED_ERROR);
        return;
    }
    archive->OnSpecialOpponentGameForfeited();
}

void TavoSpecialOpponentManager::OnLeaguesGameCompleted() {
    ParticipantRecord opponent = GetSpecialOpponentInActivePlayers();
    // Storing 0 instead of leaving -1 matters: GetSpecialOpponentDefinitionFromCurrentDeal takes
    // any value from 0 up as the finished game's answer, and 0 tells it that no special opponent
    // played.
    completedGameSpecialOpponentUniqueId = opponent ? opponent->uniqueId() : 0;
}

// True for a seated special opponent unless the match is a rematch. The rematch manager is asked
// about the current match only when the app has the feature; without it every such match counts as
// no rematch.
bool TavoSpecialOpponentManager::IsCurrentMatchASpecialOpponentMatchWithoutRematch() const {
    if (!IsSpecialOpponentInActiveLeaguesPlayers()) return false;
    return !(TavoLeaguesRematchManager::StaticHasRematchFeatureAvailableInApp() &&
             TavoLeaguesRematchManager::StaticIsCurrentMatchARematch());
}

// Finds the opponent of the deal on the table from one of two sources. The id kept by
// OnLeaguesGameCompleted is used when the game is completed and no results are pending; otherwise
// the active players are searched and the first one whose id matches a configuration wins. For
// example, a kept id of 0 gives null at once, while -1 always leads to the search.
Shared<TavoSpecialOpponentDefinition> TavoSpecialOpponentManager::GetSpecialOpponentDefinitionFromCurrentDeal() const {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues || !specialOpponentConfigurations || !leagues->IsCurrentDealLeaguesGame()) return nullptr;
    // Once a finished game's results are applied (at a launch, before its results come back) the next
    // game's players stand in the list: the finished game's opponent is the one kept for it.
    if (completedGameSpecialOpponentUniqueId >= 0 && !leagues->pendingLeaguesGameResults &&
        leagues->IsCurrentGameCompleted())
        return completedGameSpecialOpponentUniqueId == 0
                   ? nullptr
                   : specialOpponentConfigurations->GetConfigCorrespondingToUniqueID(
                         completedGameSpecialOpponentUniqueId);
    // A league deal is dealt to the next-game players in seat order.
    for (const auto& player : leagues->activeLeaguesPlayers)
        if (player)
            if (auto definition = specialOpponentConfigurations->GetConfigCorrespondingToUniqueID(player->uniqueId()))
                return definition;
    // Reached when no seated player's id belongs to a configured special opponent.
    return nullptr;
}

// Answers for one seat, with 0 for "no special opponent here". If the deal's opponent sits at seat
// 2, asking for seat 2 gives its id and asking for seat 1 gives 0. Being static, it can be called
// without a manager and checks first that leagues and the capability are enabled.
int TavoSpecialOpponentManager::SpecialOpponentIdAtSeatOfCurrentDeal(int seat) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    if (!leagues || !leagues->isSpecialOpponentCapabilityEnabled()) return 0;
    Shared<TavoSpecialOpponentDefinition> definition =
        leagues->specialOpponentManager->GetSpecialOpponentDefinitionFromCurrentDeal();
    const auto& players = leagues->activeLeaguesPlayers;
    // The range test must come before the indexing, and the negative test before the cast: a seat
    // of -1 cast to size_t would become a huge index. An empty seat also gives 0.
    if (!definition || seat < 0 || seat >= static_cast<int>(players.size()) || !players[static_cast<size_t>(seat)])
        return 0;
    return players[static_cast<size_t>(seat)]->uniqueId() == definition->uniqueId() ? definition->uniqueId() : 0;
}

// ---- the hub's line

SpecialOpponentState TavoSpecialOpponentManager::GetSpecialOpponentStateForLeaderboardLineItem() const {
    // The order of the tests sets the priority: a free game hides the video challenge, and the
    // video challenge hides the cooldown.
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive) return SpecialOpponentState::NOT_SUPPORTED;
    if (archive->IsEligibleForAFreeGame()) return SpecialOpponentState::DEFAULT;
    TavoLeaguesManager* leagues = Leagues();
    // The video challenge is offered only between games. While a league game is in progress the
    // line keeps its default look, even though the archive would allow the request.
    if (archive->IsEligibleToRequestAnRVChallenge())
        return leagues && leagues->HasLeaguesGameInProgress() ? SpecialOpponentState::DEFAULT
                                                              : SpecialOpponentState::READY_TO_CHALLENGE_RV;
    // An unfinished game against the opponent suppresses the cooldown state, so the line does not
    // show a wait for an opponent the user is playing right now.
    const bool inGameAgainstIt = leagues && !leagues->IsCurrentGameCompleted() && IsCurrentDealSpecialOpponentGame();
    if (!inGameAgainstIt && !archive->HasCooldownExpired()) return SpecialOpponentState::IN_COOLDOWN;
    return SpecialOpponentState::DEFAULT;
}

// MinValue means there is no active opponent. MaxValue from the archive is not passed on as a
// date; the next day's reset takes its place, so callers get a time they can count down to.
DateTime TavoSpecialOpponentManager::GetNextSpecialOpponentCooldownDate() const {
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive) return DateTime::MinValue;
    DateTime end = archive->CalculateCooldownResetDateTime();
    return end == DateTime::MaxValue ? archive->CalculateNextDayResetDateTime() : end;
}

void TavoSpecialOpponentManager::AttemptToPlayRVForPaidSpecialOpponentMatchAndDistributeTicket() {
    // Without the ad manager ads are off and the ticket comes at once. A skip and a missing video get
    // the ad manager's own message boxes.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Both a missing manager and switched-off ads lead here, and the grant is the same one that
    // follows a watched video.
    if (!ads || !ads->AreAdsEnabled()) {
        DispenseTicketAndAnimateSpecialOpponentInNextGame();
        return;
    }
    ads->DisplayRewardedVideo(
        nullptr,
        [self = Ref<TavoSpecialOpponentManager>(this)] {
            // The callback holds a Ref and tests it, so the grant is dropped if the manager is
            // gone by the time the video reports back.
            if (self) self->DispenseTicketAndAnimateSpecialOpponentInNextGame();
        },
        nullptr, nullptr,
        std::make_shared<KivoRewardedAdEventParams>(TavoAnalyticsKeys::SPECIAL_OPPONENT_RV_LOCATION_ANALYTICS_NAME,
                                                    TavoAnalyticsKeys::SPECIAL_OPPONENT_RV_TYPE_ANALYTICS_NAME, 1));
}

// Grants the ticket, tries to seat the opponent in the next match, then refreshes the hub if it is
// open. It does nothing without an active archive.
void TavoSpecialOpponentManager::DispenseTicketAndAnimateSpecialOpponentInNextGame() {
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive) return;
    // Both flags are set before the seating attempt, so the archive already holds the ticket and
    // the challenge mark when the next match is considered.
    archive->hasFreeAdTicket = true;
    archive->isNextMatchAnRVChallenge = true;
    AttemptToAddSpecialOpponentToNextLeaguesMatch();
    TavoLeaguesManager* leagues = Leagues();
    TavoLeaguesHubController* hub =
        leagues && leagues->uiManager ? leagues->uiManager->existingLeaguesHubController() : nullptr;
    // With the hub closed the ticket and the seating stay in force; only the animation and the
    // line's refresh are skipped.
    if (!hub) return;
    if (TavoLeaguesHubElements* shown = hub->currentlyDisplayedElement())
        if (TavoLeaguesHubNextGameView* next = shown->GetLeaguesHubNextGameView())
            next->PlaySpecialOpponentAnimationsFromCompletingRV(archive);
    // Runs even when the next-game view is not on display, since the leaderboard line's state
    // depends on the archive changed above.
    hub->UpdateSpecialOpponentLeaderboardLineItemState();
}

// ---- popups

const TavoSpecialOpponentLazyLoadingDefinitions* TavoSpecialOpponentManager::GetPrefabDefinitions() {
    // Each step may yield null, and the result is then null too. The popup methods treat that like
    // a popup that could not be made.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    return defs ? defs->GetSubDefinition<TavoSpecialOpponentLazyLoadingDefinitions>() : nullptr;
}

// Returns a raw pointer that the caller does not own, or null after logging an error. The log is
// written on every call that finds no hooks.
TavoSpecialOpponentAudioHooks* TavoSpecialOpponentManager::GetAudioHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<TavoSpecialOpponentAudioHooks> hooks;
    if (audio && audio->coreAudioHooks()) hooks = audio->coreAudioHooks()->GetSubHooks<TavoSpecialOpponentAudioHooks>();
    if (!hooks) {
        KivoLogger::LogError("Special Opponent | audio hooks are not defined.");
        return nullptr;
    }
    // The group lives in the core sound table for the whole run.
    return hooks.get();
}

// Takes a pointer to member, so a caller names the sound without fetching the hooks or testing
// them. Without hooks no sound plays.
void TavoSpecialOpponentManager::PlayAudio(KivoAudioHook TavoSpecialOpponentAudioHooks::*hook) {
    if (TavoSpecialOpponentAudioHooks* hooks = GetAudioHooks()) (hooks->*hook).Play();
}

// A missing UI manager, template or definition all end in the same way: onPopupClosed runs at
// once, so the caller's flow continues as if the popup had been closed.
void TavoSpecialOpponentManager::ShowNewSpecialOpponentPopup(const Shared<TavoSpecialOpponentDefinition>& definition,
                                                             Action onPopupClosed, const std::string& popupName) {
    const TavoSpecialOpponentLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoSpecialOpponentAppearsController* popup =
        ui && defs && definition ? ui->InstantiateMultiLayoutUI<TavoSpecialOpponentAppearsController>(
                                       defs->newSpecialOpponentPopupControllerPrefab)
                                 : nullptr;
    // Without the popup the hub must not wait for ever.
    if (!popup) {
        if (onPopupClosed) onPopupClosed();
        return;
    }
    // The popup is filled before it is shown. The callback is moved into it, so it must not be
    // used here afterwards.
    popup->Populate(definition, std::move(onPopupClosed));
    ui->ShowView(popup, {}, {}, true, false, false);
    PlayAudio(&TavoSpecialOpponentAudioHooks::newOpponentPopupShown);
    KivoAnalyticsManager::LogEvent(TreasureData, KivoAnalyticsKeys::POPUP_SHOWN,
                                   TavoAnalyticsKeys::PARAMETER_POPUP_NAME, popupName);
}

// When the popup cannot be made this calls onCancel, unlike the new-opponent popup, which carries
// on. Exactly one of three things follows: the question is shown, onCancel runs, or, with an empty
// onCancel, nothing happens.
void TavoSpecialOpponentManager::ShowSpecialOpponentOptOutPopup(
    const Shared<TavoSpecialOpponentProgressArchive>& archive, Action onConfirm, Action onCancel) {
    const TavoSpecialOpponentLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoSpecialOpponentOptOutController* popup =
        ui && defs && archive ? ui->InstantiateMultiLayoutUI<TavoSpecialOpponentOptOutController>(
                                    defs->specialOpponentOptOutControllerPrefab)
                              : nullptr;
    // Nothing is skipped without the question.
    if (!popup) {
        if (onCancel) onCancel();
        return;
    }
    popup->Populate(archive, std::move(onConfirm), std::move(onCancel));
    ui->ShowView(popup, {}, {}, true, false, false);
    KivoAnalyticsManager::LogEvent(TreasureData, KivoAnalyticsKeys::POPUP_SHOWN,
                                   TavoAnalyticsKeys::PARAMETER_POPUP_NAME, "Skip Special Match");
    PlayAudio(&TavoSpecialOpponentAudioHooks::optOutPopupShown);
}

void TavoSpecialOpponentManager::ShowSpecialOpponentXPBoostRewarded(Action callback,
                                                                    const std::optional<std::string>& alternateText) {
    // The flag is copied before it is cleared, because the sound and the popup's content below
    // still depend on its old value. It is cleared even if the popup then cannot be made.
    const bool firstTime = needsToSeeBoostFTUE;
    needsToSeeBoostFTUE = false;
    const TavoSpecialOpponentLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoSpecialOpponentXPBoostEarnedController* popup =
        ui && defs ? ui->InstantiateMultiLayoutUI<TavoSpecialOpponentXPBoostEarnedController>(
                         defs->specialOpponentXpBoostEarnedPopupControllerPrefab)
                   : nullptr;
    // Without the popup the grant must not wait for ever.
    if (!popup) {
        if (callback) callback();
        return;
    }
    // The first time both sounds are started, this one and then the reward sound; later only the
    // reward sound.
    if (firstTime) PlayAudio(&TavoSpecialOpponentAudioHooks::boostFTUEPopupShown);
    PlayAudio(&TavoSpecialOpponentAudioHooks::boostRewardReceived);
    popup->Populate(std::move(callback), !firstTime, alternateText);
    ui->ShowView(popup, {}, {}, true, true, false);
}

// Chooses the opponent in three steps: the given definition, else the active archive's, else the
// one for the goals screen. The text then follows from what is still locked in that opponent's
// archive. No archive or no definition gives an empty string.
std::string TavoSpecialOpponentManager::GetPopupBodyTextBasedOnSpecialOpponentRewards(
    const Shared<TavoSpecialOpponentDefinition>& definition) {
    Shared<TavoSpecialOpponentProgressArchive> archive;
    Shared<TavoSpecialOpponentDefinition> shown = definition;
    if (definition) {
        // A given definition is never swapped for another opponent: if it has no archive, the
        // result is empty even while some other opponent is active.
        archive = GetSpecialOpponentProgressArchiveById(definition->uniqueId());
    } else if ((archive = GetActiveSpecialOpponentProgressArchive())) {
        shown = archive->specialOpponentConfig;
    } else {
        shown = GetDefinitionToBeShownInGoalsScreen();
        if (shown) archive = GetSpecialOpponentProgressArchiveById(shown->uniqueId());
    }
    if (!archive || !shown) return {};
    // The emote is tested first and so takes precedence. With emote and hat both locked the emote
    // text is returned; with only the hat or the avatar locked, the look text; with none of the
    // three locked, the done text.
    if (shown->GetFirstLockedCustomizationOptionRewardOfType<TavoEmoteReward>(archive.get()))
        return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_BODY_EMOTE"));
    if (!shown->GetFirstLockedCustomizationOptionRewardOfType<TavoOnlineHatsReward>(archive.get()) &&
        !shown->GetFirstLockedCustomizationOptionRewardOfType<TavoOfflineAvatarReward>(archive.get()))
        return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_BODY_DONE"));
    return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_BODY_LOOK"));
}
