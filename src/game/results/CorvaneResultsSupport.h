#pragma once
// What the results views share: the game logic and the game's named sounds.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "game/app/CorvaneAudioHooks.h"

class CorvaneGameLogic;
class CorvaneModelGame;
class CorvaneTeam;
class CorvanePlayer;
class KivoAudioRequest;
class CorvaneTeamScoreBox;
class TavoAvatarTrophyReward;
class TavoDynamicEventAvatarRewardElement;
class TavoEmoteRequest;

namespace corvane_results {
/// The game manager's controller, or none.
CorvaneGameLogic* GameLogic();
/// The game's named sounds, or none without an audio manager.
CorvaneAudioHooks* Hooks();
/// Plays a named sound once at pitch 1 after the delay; none when it cannot play.
std::shared_ptr<KivoAudioRequest> Play(KivoAudioHook CorvaneAudioHooks::*hook, float delay = 0);
/// The same for an entry of a named list; an index outside the list plays nothing.
std::shared_ptr<KivoAudioRequest> PlayAt(std::vector<KivoAudioHook> CorvaneAudioHooks::*list, int index,
                                         float delay = 0);
/// The partnership's two seated players, lower seat first.
std::vector<CorvanePlayer*> Players(const CorvaneTeam* team);
/// The avatar trophy the user holds now; none without a rewards manager.
Shared<TavoAvatarTrophyReward> UnlockedAvatarTrophy();
/// Shows the reward (or nothing) in a score box's reward container, when the box has one.
void ShowAvatarReward(const Ref<TavoDynamicEventAvatarRewardElement>& container, Shared<TavoAvatarTrophyReward> reward);
/// The results views show the partnership's two avatars, which the table's boxes keep hidden.
void ShowAvatars(CorvaneTeamScoreBox& box);
/// An emote that stays in a score box's bubble until it is cleared.
Shared<TavoEmoteRequest> PersistentScoreBoxEmote(int emoteId);
/// Every seat's game total, seat 0 first, as the ladder ranks a game's players.
std::vector<int> SeatTotals(const CorvaneGameLogic& logic);
}  // namespace corvane_results
