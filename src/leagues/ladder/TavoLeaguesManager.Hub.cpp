// The hooks around the leagues hub: what runs before it opens and after its animations, and the
// leagues sounds.
#include "leagues/ladder/TavoLeaguesManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TavoAnalyticsKeys.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

// The ruleset default is assigned first, so a selected ruleset is in place by the time the special
// opponent step runs. With that capability off the answer is false and the continuation is not
// used here; otherwise the special opponent manager decides the result and what happens to the
// continuation.
bool TavoLeaguesManager::CheckForAnyActionsBeforeLeaguesHubWillOpen(HubContinuation callIfSwizzleOpening) {
    if (isRulesetCapabilityEnabled()) rulesetManager->AssignDefaultSelectedRulesetIfNeeded();
    if (isSpecialOpponentCapabilityEnabled())
        return specialOpponentManager->AttemptToDoSpecialOpponentActionsBeforeOpeningHub(callIfSwizzleOpening);
    return false;
}

// The flag is spent on the first call that finds it set, so a second call returns false and the
// popup does not come up again until something sets the flag once more.
bool TavoLeaguesManager::ShowLeaguesInfoPopupIfNeeded() {
    if (!autoShowLeaguesInfoPopup) return false;
    autoShowLeaguesInfoPopup = false;
    if (uiManager) uiManager->ShowLeaguesInfoPopup();
    return true;
}

// Enters the chain at depth 0. A result of true means a step has taken over and the hub must wait;
// false means nothing was due and the continuation has already run before this returns.
bool TavoLeaguesManager::OnLeaguesHubWaitingForPlayersAnimationFinished(HubContinuation onContinueHubAnimations,
                                                                        AnimationConditionList previousConditions) {
    return Recurse_OnLeaguesHubWaitingForPlayersAnimationFinished(std::move(onContinueHubAnimations),
                                                                  std::move(previousConditions), 0);
}

// Hands each check a continuation that calls this method again, one level deeper. When a popup
// closes, the checks therefore start over from the top, and the next one with something to show
// gets its turn. The caller's continuation runs once a pass finds nothing left.
bool TavoLeaguesManager::Recurse_OnLeaguesHubWaitingForPlayersAnimationFinished(
    HubContinuation onContinueHubAnimations, AnimationConditionList previousConditions, int currentActionDepth) {
    auto finish = [onContinueHubAnimations] {
        if (onContinueHubAnimations) onContinueHubAnimations();
    };
    // Everything except the manager itself is captured by value, because a popup may call this
    // long after the present call has returned and its parameters are gone.
    HubContinuation next = [this, onContinueHubAnimations, previousConditions, currentActionDepth, finish] {
        const int depth = currentActionDepth + 1;
        // Depths count from 0, so a limit of 4 would let the checks run at depths 0 to 3; the
        // continuation of the last one then logs and finishes, and the hub is not left waiting.
        if (depth < MAX_HUB_ACTION_DEPTH) {
            Recurse_OnLeaguesHubWaitingForPlayersAnimationFinished(onContinueHubAnimations, previousConditions, depth);
            return;
        }
        KivoLogger::LogError(
            "Reached maximum popup depth in leagues hub actions. May have a recursion error or too many popups");
        finish();
    };
    // Once a step has taken over, the chain belongs to its continuation. Calling finish here as
    // well would resume the hub animations while the popup is still up.
    if (CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished(next, previousConditions, currentActionDepth))
        return true;
    finish();
    return false;
}

// The order of the blocks is the priority, and the first step that returns true ends the pass, so
// steps that come later wait for the next one.
bool TavoLeaguesManager::CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished(
    HubContinuation onContinueHubAnimations, AnimationConditionList previousConditions, int currentActionDepth) {
    // The mini hub ends the chain at once: both of its views are dismissed, true is returned, and
    // the continuation is not called from here.
    if (uiManager && uiManager->IsShowingMiniLeagueHub()) {
        uiManager->CallDismissalOfMiniPanelHubUI();
        uiManager->DimissLeaguesHubUI(false);
        return true;
    }
    // The managers below take the conditions as plain ints, so the enum list is converted once for
    // all of them.
    std::vector<int> conditions;
    for (LeaguesAnimationConditions condition : previousConditions) conditions.push_back(static_cast<int>(condition));
    if (pointsAllocationManager) {
        if (pointsAllocationManager->TryShowLeaguesPointsChangePopup(conditions, onContinueHubAnimations)) return true;
        if (pointsAllocationManager->AttemptToShowLeaguesRebalancePopup(onContinueHubAnimations)) return true;
    }
    // The capability test has to stay in front, as the manager is dereferenced without a null test
    // of its own.
    if (isChampionsCapabilityEnabled() &&
        championsManager->HandleLeaguesHubOpened(onContinueHubAnimations, conditions, currentActionDepth))
        return true;
    if (seasonsManager &&
        seasonsManager->CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished(onContinueHubAnimations))
        return true;
    if (isSpecialOpponentCapabilityEnabled()) {
        return specialOpponentManager->AttemptToDoSpecialOpponentActionsWhileHubIsOpen(onContinueHubAnimations,
                                                                                       conditions, currentActionDepth);
    }
    return false;
}

void TavoLeaguesManager::OnMenuButtonOnLeaguesHubUIPressed() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, TavoAnalyticsKeys::LEAGUES_MENU_BUTTON);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}

// For the app user the avatar comes from the avatar manager and playerIndex plays no part; for
// anyone else it comes from the definition of the participant at that index. A missing link on
// either path gives null, so callers must be ready for no sprite.
Shared<Sprite> TavoLeaguesManager::GetActiveLeaguesPlayerAvatar(int playerIndex, bool isAppUserAvatar) {
    if (isAppUserAvatar) {
        TavoGameManager* gm = TavoGameManager::tavoInstance();
        TavoAvatarManager* avatars = gm ? gm->GetSubManager<TavoAvatarManager>() : nullptr;
        if (!avatars) return nullptr;
        std::vector<Shared<Sprite>> all = avatars->GetAllPlayerAvatars();
        const int id = avatars->GetUsersCurrAvatarId();
        // The avatar id doubles as an index into the list. With 12 avatars, ids 0 to 11 are
        // accepted, while -1 or 12 gives null.
        return id >= 0 && id < static_cast<int>(all.size()) ? all[static_cast<size_t>(id)] : nullptr;
    }
    Shared<TavoLeaguesParticipantData> player = GetActiveLeaguesPlayer(playerIndex);
    return player && player->participantDefinition ? player->participantDefinition->GetAvatarSprite() : nullptr;
}

// Returns a borrowed pointer that callers must not delete. A failed lookup is logged here, which
// is why the callers just test for null and leave quietly.
TavoLeaguesAudioHooks* TavoLeaguesManager::GetAudioHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<TavoLeaguesAudioHooks> hooks;
    if (audio && audio->coreAudioHooks()) hooks = audio->coreAudioHooks()->GetSubHooks<TavoLeaguesAudioHooks>();
    if (!hooks) {
        KivoLogger::LogError("Leagues | audio hooks are not defined.");
        return nullptr;
    }
    // The table lives in the core sound table for the whole run.
    return hooks.get();
}

KivoAudioHook* TavoLeaguesManager::GetAudio(TavoLeaguesAudioType audioType) {
    TavoLeaguesAudioHooks* hooks = GetAudioHooks();
    if (!hooks) return nullptr;
    KivoAudioHook* hook = hooks->GetHook(audioType);
    if (!hook) KivoLogger::LogError("Leagues | Audio hook undefined.");
    return hook;
}

void TavoLeaguesManager::PlayAudio(TavoLeaguesAudioType audioType) {
    KivoAudioHook* hook = GetAudio(audioType);
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (hook && audio) audio->PlayAudioHook(hook);
}

// An index past the end either falls back to the last sound or plays nothing. With 3 sounds and
// index 5, repeatLastElement gives min(5, 2), the third sound; without it the call returns
// silently.
void TavoLeaguesManager::PlayAudioIndex(TavoLeaguesAudioType audioType, int index, bool repeatLastElement) {
    if (index < 0) return;
    TavoLeaguesAudioHooks* hooks = GetAudioHooks();
    if (!hooks) return;
    std::vector<KivoAudioHook>* sounds = hooks->GetHookArray(audioType);
    // Leaving on an empty list also protects the clamp further down, which would otherwise come
    // out at index -1.
    if (!sounds || sounds->empty()) {
        KivoLogger::LogError("Leagues | Audio hook array undefined.");
        return;
    }
    const int count = static_cast<int>(sounds->size());
    if (index >= count && !repeatLastElement) return;
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio) audio->PlayAudioHook(&(*sounds)[static_cast<size_t>(std::min(index, count - 1))]);
}
