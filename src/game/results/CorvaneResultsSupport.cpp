/*
 * Gives the results views null-tolerant access to the game logic, the named sounds, a team's
 * players and the avatar rewards. The functions keep no state: lookups go to the current managers
 * on each call, and a missing manager yields null or silence, so callers need not check for one
 * first. The raw pointers returned are borrowed from their owners and are meant for immediate use.
 */
#include "game/results/CorvaneResultsSupport.h"

#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"

namespace corvane_results {
CorvaneGameLogic* GameLogic() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? gm->gameLogic.get() : nullptr;
}

// The hooks belong to the audio manager; the pointer is looked up again for each sound instead of
// being stored.
CorvaneAudioHooks* Hooks() {
    auto audio = CorvaneAudioManager::gameInstance();
    return audio && audio->audioHooks ? audio->audioHooks.get() : nullptr;
}

// The sound is named by a pointer to member, so callers can choose one without having the hooks at
// hand; it is resolved against the live hooks here. A null member pointer, such as the pair kept
// for a round without celebration, plays nothing.
std::shared_ptr<KivoAudioRequest> Play(KivoAudioHook CorvaneAudioHooks::*hook, float delay) {
    CorvaneAudioHooks* hooks = Hooks();
    if (!hooks || !hook) return nullptr;
    return (hooks->*hook).Play(nullptr, delay, 1, 1);
}

std::shared_ptr<KivoAudioRequest> PlayAt(std::vector<KivoAudioHook> CorvaneAudioHooks::*list, int index, float delay) {
    CorvaneAudioHooks* hooks = Hooks();
    if (!hooks || !list) return nullptr;
    std::vector<KivoAudioHook>& sounds = hooks->*list;
    // A list shorter than the sequence expects is a content fault; the step goes on silently.
    if (index < 0 || index >= static_cast<int>(sounds.size())) return nullptr;
    return sounds[static_cast<size_t>(index)].Play(nullptr, delay, 1, 1);
}

// Empty seats are skipped, so an index in the result is not a seat number: a team holding null and
// B gives a list with B at index 0. Order is otherwise the team's own.
std::vector<CorvanePlayer*> Players(const CorvaneTeam* team) {
    std::vector<CorvanePlayer*> players;
    if (!team) return players;
    for (const auto& player : team->players)
        if (player) players.push_back(player.get());
    return players;
}
Shared<TavoAvatarTrophyReward> UnlockedAvatarTrophy() {
    Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance();
    return rewards
               ? rewards->GetUnlockedRewardForChannel<TavoAvatarTrophyReward>(TavoAvatarTrophyReward::REWARD_CHANNEL)
               : nullptr;
}

void ShowAvatarReward(const Ref<TavoDynamicEventAvatarRewardElement>& container,
                      Shared<TavoAvatarTrophyReward> reward) {
    // A null reward is still handed on, which is how callers clear a container.
    if (container) container->SetDisplayedReward(std::move(reward));
}

void ShowAvatars(CorvaneTeamScoreBox& box) {
    if (!box.avatarsCanvasGroup) return;
    box.avatarsCanvasGroup->node().SetActive(true);
    box.avatarsCanvasGroup->setAlpha(1);
}

// Unlike Players, an empty seat keeps its entry with a total of 0, so index and seat stay aligned:
// totals 12, empty, 7 give 12, 0, 7.
std::vector<int> SeatTotals(const CorvaneGameLogic& logic) {
    std::vector<int> totals;
    for (const auto& player : logic.players) totals.push_back(player ? player->GetTotalScore() : 0);
    return totals;
}

Shared<TavoEmoteRequest> PersistentScoreBoxEmote(int emoteId) {
    // The request is marked persistent and tied to the score box while its concrete type is known,
    // and is then returned as the base type.
    Shared<CorvaneEmoteRequest> request = CorvaneEmoteRequest::GetDefaultRequest(emoteId);
    request->WithPersistent().SetIsScoreBoxEmote();
    return request;
}
}  // namespace corvane_results
