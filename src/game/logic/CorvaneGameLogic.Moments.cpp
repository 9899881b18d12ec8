/*
 * Picks the reactions to notable plays and sends them to the seats' emotes and the moment text.
 * CheckForCorvaneMoments is run for a landed card and tries the moments in order of weight: a
 * decisive trick first, then a partner's save, then a bower, so one card gives at most one
 * reaction. The choice of seats and the emote calls are shared helpers, and the emote manager may
 * be absent without harm. The round reset clears the bubbles and the flags that limit repeated
 * reactions.
 */
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/ui/CorvaneUIManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "util/localization/KivoLocalization.h"

using namespace corvane_logic;

namespace {
std::string Text(uint32_t keyHash) {
    return KivoLocalization::GetTranslatedValue(static_cast<LocKey::Game>(static_cast<int32_t>(keyHash)));
}

constexpr uint32_t kCorvanedText = 0x92185d50;
constexpr uint32_t kMarchBrokenText = 0x1d8b3552;
constexpr uint32_t kMarchText = 0x394f7075;
constexpr uint32_t kRightBowerText = 0xe436db12;
constexpr uint32_t kLeftBowerText = 0x39c9a2ee;

/// The seats that react for a team: the partner for the user's team, both opponents otherwise.
std::vector<int> ReactingSeats(int teamIndex) {
    // Seat 0 itself does not react by emote: a success of the user's team is answered by the
    // partner, one of the other team by both of its seats.
    if (teamIndex == CorvaneModelConsts::TEAM_APP_USER) return {CorvaneModelConsts::PLAYER_PARTNER_OF_APP_USER};
    return {CorvaneModelConsts::PLAYER_OPPONENT_ONE, CorvaneModelConsts::PLAYER_OPPONENT_TWO};
}

/// A trick is complete with four cards, or with three real ones while somebody plays alone.
bool IsTrickComplete(const CorvaneModelTrickRecord& trick) {
    // Empty plays are not counted, so a lone hand's trick is complete at three real cards,
    // although its record also holds the idle partner's empty slot.
    if (trick.GetNumberOfNonNullCards() >= 4) return true;
    return trick.someoneGoingAlone() && trick.GetNumberOfNonNullCards() >= 3;
}
}  // namespace

// Finds the strongest moment the landed card brought about and plays its emote and text. An emote
// of -1 means nothing found yet, and each later stage runs only while it is still -1.
void CorvaneGameLogic::CheckForCorvaneMoments(const CorvaneModelTrickRecord& trick, const CorvaneCardSlot& card) {
    if (IsLeaguesTutorialDeal(1)) return;
    auto* r = round();
    if (!r || !model) return;
    const auto& completed = r->trickHistory;
    std::vector<int> seats;
    std::string text;
    int emote = -1;
    bool teamMoment = false;

    // Skipping turns off the team moments and the saves, not the bowers further down, so a round
    // that has already had its big moment can still greet a bower.
    bool skip = IsLeaguesTutorialDeal(2) || MarchOrCorvaneOccurredInCurrentTrick(completed);
    bool firstGame = GetTotalGamesCompleted() < SUPPRESS_CORVANE_MOMENT_TEXT_FOR_N_GAMES;
    int taker = trick.GetPlayerIndexTakingTrick(4);

    if (!skip) {
        if (IsTrickComplete(trick) && taker >= 0) {
            // Seats alternate between the teams, so parity names the team: seats 0 and 2 belong to
            // team 0, seats 1 and 3 to team 1.
            int teamIndex = taker % 2;
            auto team = model->teams.at(static_cast<size_t>(teamIndex));
            // The count is compared as it stood before this trick: with 2 this one is the third,
            // with 4 it is the fifth.
            int before = team->combinedTricksTaken();
            TeamType type = team->teamType();
            auto makerTeam = model->GetTeamOfType(TeamType::Maker);
            bool marchBroken = false;
            // A count of 2 is left out because the next test covers it. The march is broken when
            // the makers took the three opening tricks and this is the defenders' first answer; if
            // they had already taken a later one, the moment has passed.
            if (type == TeamType::Defender && before != 2 && completed.size() >= 3 && makerTeam) {
                // The makers took the first three tricks, and the defenders none of the later ones.
                int makerIndex = teamIndex == 0 ? 1 : 0;
                bool makersFirstThree = true;
                for (size_t i = 0; i < 3; ++i)
                    if (completed[i]->GetPlayerIndexTakingTrick(4) % 2 != makerIndex) makersFirstThree = false;
                bool defendersLater = false;
                for (size_t i = 3; i < completed.size(); ++i)
                    if (completed[i]->GetPlayerIndexTakingTrick(4) % 2 == teamIndex) defendersLater = true;
                marchBroken = makersFirstThree && !defendersLater;
            }
            // The order matters: the defenders' third trick decides the round and outranks the
            // broken march. For the makers, the third trick brings an emote alone, while the fifth
            // adds the march text.
            if (type == TeamType::Defender && before == 2) {
                seats = ReactingSeats(teamIndex);
                emote = 1009;
                text = Text(kCorvanedText);
            } else if (marchBroken) {
                seats = ReactingSeats(teamIndex);
                emote = 1004;
                text = Text(kMarchBrokenText);
            } else if (type == TeamType::Maker && before == 2) {
                seats = ReactingSeats(teamIndex);
                emote = 1000;
            } else if (type == TeamType::Maker && before == 4) {
                seats = ReactingSeats(teamIndex);
                emote = 1100;
                text = Text(kMarchText);
            }
            teamMoment = emote != -1;
        }
        // A save is looked for only if the trick brought no team moment. It needs the opponents at
        // two tricks or fewer and neither the user nor the partner playing alone, since a lone
        // player has no partner to save.
        if (emote == -1 && card) {
            auto opponents = model->teams.at(1);
            bool userOrPartnerAlone = (GetHumanPlayer() && GetHumanPlayer()->IsGoingAlone()) ||
                                      (GetHumansPartner() && GetHumansPartner()->IsGoingAlone());
            if (opponents->combinedTricksTaken() <= 2 && !userOrPartnerAlone) {
                int playedBy = trick.GetPlayerIndexOfCard(card);
                if ((playedBy == 0 && trick.DidPlayerSavePartner()) ||
                    (playedBy == PARTNER_INDEX && trick.DidPartnerSavePlayer())) {
                    seats = {PARTNER_INDEX};
                    emote = 1018;
                    teamMoment = true;
                }
            }
        }
    }

    if (emote == -1) {
        // Bowers count from the first game on and need no complete trick.
        if (!card) return;
        int trump = r->currentTrumpSuit;
        // Without a valid trump there are no bowers, and the lookups below need a real suit.
        if (!CorvaneUtil::IsValidSuit(trump)) return;
        auto right = CorvaneUtil::GetRightBower(trump);
        auto left = CorvaneUtil::GetLeftBower(trump);
        if (*card == right) {
            Play(&CorvaneAudioHooks::rightBowerTextPopup);
            // If the user takes the trick the seat list stays empty: no seat reacts, but the text
            // and the sound still come. The left bower follows the same rule, and is passed over
            // when the right one already lies in the trick and beats it.
            if (taker != 0 && taker >= 0) seats = {taker};
            emote = 1101;
            text = Text(kRightBowerText);
        } else if (*card == left && !trick.HasCardInTrick(right.rank, right.suit)) {
            Play(&CorvaneAudioHooks::leftBowerTextPopup);
            if (taker != 0 && taker >= 0) seats = {taker};
            emote = 1010;
            text = Text(kLeftBowerText);
        } else {
            return;
        }
        teamMoment = false;
    }

    PlayReactionEmoteForPlayers(seats, emote);
    // New players are spared the text of team moments for their first games; a bower has cleared
    // teamMoment, so its text is shown from the start.
    if (!text.empty() && !(teamMoment && firstGame)) {
        if (auto* ui = CorvaneUIManager::gameInstance()) ui->StartCorvaneMomentTextAnimationSequence(text);
    }
}

// Tells whether the round's decisive moment already lies in the finished tricks. For instance,
// with the makers taking the first three and the defenders the fourth, the result is true and
// later tricks bring no further team moment. Up to two finished tricks give false.
bool CorvaneGameLogic::MarchOrCorvaneOccurredInCurrentTrick(
    const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const {
    if (tricks.size() <= 2 || !model) return false;
    auto maker = model->GetTeamOfType(TeamType::Maker);
    int makerIndex = -1;
    for (size_t i = 0; i < model->teams.size(); ++i)
        if (model->teams[i] == maker) makerIndex = static_cast<int>(i);
    bool makersFirstThree = makerIndex >= 0;
    int defenderTricks = 0;
    for (size_t i = 0; i < tricks.size(); ++i) {
        // The taker's seat is reduced to its team by parity, which matches the index that the
        // maker team has in the model's list.
        int takerTeam = tricks[i]->GetPlayerIndexTakingTrick(4) % 2;
        if (i < 3) {
            if (takerTeam != makerIndex) makersFirstThree = false;
        } else if (takerTeam != makerIndex) {
            ++defenderTricks;
        }
    }
    return defenderTricks > 2 || (defenderTricks > 0 && makersFirstThree);
}

// Picks a line for the moment at random while avoiding the one shown last. Each kind of moment
// keeps its own last index, so the three lists do not affect one another. An empty list gives an
// empty string.
std::string CorvaneGameLogic::ChooseRandomTeamMomentText(CorvaneCelebrationTeamMoment moment) {
    const std::vector<std::string>* list = nullptr;
    int* previous = nullptr;
    switch (moment) {
        case CorvaneCelebrationTeamMoment::PlayerOrPartnerSave:
            list = &CorvaneModelConsts::SAVED_CELEBRATION_TEXT_STRINGS();
            previous = &prevSavedCelebrationTextIndex;
            break;
        case CorvaneCelebrationTeamMoment::PlayerWin:
            list = &CorvaneModelConsts::PLAYER_WIN_CELEBRATION_TEXT_STRINGS();
            previous = &prevPlayerWinCelebrationTextIndex;
            break;
        case CorvaneCelebrationTeamMoment::TeamWin:
            list = &CorvaneModelConsts::TEAM_WIN_CELEBRATION_TEXT_STRINGS();
            previous = &prevTeamWinCelebrationTextIndex;
            break;
    }
    if (!list || list->empty()) return {};
    std::vector<int> candidates;
    // With three lines and 1 shown last, the candidates are 0 and 2. A list of one keeps its
    // single entry, as the random pick would otherwise have nothing to choose from.
    for (int i = 0; i < static_cast<int>(list->size()); ++i)
        if (i != *previous || list->size() == 1) candidates.push_back(i);
    int chosen = CorvaneUtil::GetRandomItem(candidates);
    *previous = chosen;
    return (*list)[static_cast<size_t>(chosen)];
}

void CorvaneGameLogic::PlayReactionEmoteForPlayer(int seatIndex, int emoteId) {
    PlayReactionEmoteForPlayers({seatIndex}, emoteId);
}

void CorvaneGameLogic::PlayReactionEmoteForPlayers(const std::vector<int>& seatIndexes, int emoteId) {
    if (!EmotesEnabled()) return;
    for (int seat : seatIndexes) {
        Shared<CorvaneEmoteRequest> request = CorvaneEmoteRequest::GetCorvaneBotRequest(emoteId);
        // Each seat gets its own request with the duration set, and does not depend on whether
        // another seat could show its emote.
        request->WithShownDuration(2);
        if (auto* emotes = CorvaneEmoteManager::gameInstance()) emotes->TryPlayEmote(seat, request);
    }
}

void CorvaneGameLogic::ResetEmotesForNewRound() {
    if (auto* emotes = CorvaneEmoteManager::gameInstance()) {
        emotes->ResetEmotesForNewRound();
        emotes->ResetAllPlayerBubbles();
    }
    // These flags belong to the round and are cleared even when there is no emote manager.
    playedEmoteForHumanLeadPartnerVoidSuit = false;
    playedEmoteForPartnerLeadHumanVoidSuit = false;
}

// Draws attention to the emote menu on the user's turn once the bidding is complete. As soon as
// the menu has been opened the hint stops.
void CorvaneGameLogic::TryPlayEmoteMenuFTUEWiggle() {
    if (!EmotesEnabled()) return;
    auto* r = round();
    if (!r || r->currentTurnPlayerIndex != 0 || !r->HasCompletedAllBids()) return;
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance(); emotes && !emotes->hasOpenedEmoteMenu)
        if (auto* huds = CorvanePlayerHUDController::gameInstance())
            if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(0)) hud->PlayFirstTurnIdleAnimation();
}
