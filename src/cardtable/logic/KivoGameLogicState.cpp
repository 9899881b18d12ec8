/*
 * Holds the running state of one card game: its flags, its counters, two stacks of move data and a
 * count-up timer. A new deal first passes through the reset path, which records a description of
 * the outgoing deal before wiping the rest. Saving and loading carry the flags, counters, elapsed
 * seconds and that description through a key-based store, while the deal and the move stacks are
 * not part of it. The same state can also be exported as a move string or as a ghost match.
 */
#include "cardtable/logic/KivoGameLogicState.h"

#include <algorithm>

#include "cardtable/deals/KivoDealBase.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoNickname.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"

KivoGameLogicState::KivoGameLogicState() : gameplayTimer(NewGameplayTimer(0.0f)) {}

KivoGameLogicState::~KivoGameLogicState() = default;

// The start value is an offset, so a game saved at 95 seconds resumes counting from 95 rather than
// 0.
Shared<KivoCountupTimer> KivoGameLogicState::NewGameplayTimer(float startSeconds) {
    return MakeShared<KivoCountupTimer>(KivoCountupTimer::INFINITE_COUNT_UP_TIME, startSeconds, nullptr);
}

float KivoGameLogicState::gameplayTime() const { return gameplayTimer ? gameplayTimer->time() : 0.0f; }

void KivoGameLogicState::ResetState() {
    // Must run before the two calls below: the text is built from the current deal and the replay
    // flag, and both are about to be cleared. With no deal set, the stored description becomes
    // empty.
    previousDealDescription = GetCurrentDealDescription();
    setCurrDealBase(nullptr);
    ResetToBeginning();
}

// Clears progress but leaves the current deal and the previous description alone, which is what
// sets it apart from ResetState.
void KivoGameLogicState::ResetToBeginning() {
    gameInProgress = false;
    isCurrGameReplay = false;
    undosUsed = 0;
    hintsUsed = 0;
    movesMade = 0;
    moveDataStack.clear();
    totalMovesDataStack.clear();
    // A stopped timer cannot run again, so the stopped one is replaced by a fresh one at 0.
    if (gameplayTimer) gameplayTimer->Stop();
    gameplayTimer = NewGameplayTimer(0.0f);
}

void KivoGameLogicState::PrepareForNewDeal(Shared<KivoDealBase> deal, bool isReplay) {
    ResetState();
    setCurrDealBase(std::move(deal));
    // Both flags are set after ResetState because the reset turns them off.
    gameInProgress = true;
    isCurrGameReplay = isReplay;
    if (gameplayTimer) gameplayTimer->Stop();
    gameplayTimer = NewGameplayTimer(0.0f);
}

std::string KivoGameLogicState::GetCurrentDealDescription() const {
    Shared<KivoDealBase> deal = currDealBase();
    if (!deal) return {};
    // The prefix combines with any type below, so a replayed numbered deal with id 42 gives
    // "Replay of Numbered #42".
    std::string text = isCurrGameReplay ? "Replay of " : "";
    using Type = KivoDealBase::Type;
    switch (deal->type) {
        case Type::Winning:
            text += Format("Winning #{0}", deal->gameId);
            break;
        case Type::Daily:
            text += Format(Culture::Current(), "Daily #{0} {1:dd/MM/yyyy}", deal->gameId, deal->date);
            break;
        case Type::Multi:
            text += "Multiplayer";
            break;
        case Type::Numbered:
            text += Format("Numbered #{0}", deal->gameId);
            break;
        case Type::WeeklyEvent:
            text += "Weekly Event";
            break;
        case Type::HolidayEvent:
            text += "Holiday Event";
            break;
        case Type::TravelEvent:
            text += "Travel Event";
            break;
        case Type::TravelSouvenirEvent:
            text += "Travel Souvenir Event";
            break;
        case Type::OnlineGame:
            text += "Online Game";
            break;
        case Type::TimedTourneyGame:
            text += "Today Tournament";
            break;
        default:
            text += "Random";
            break;
    }
    return text;
}

void KivoGameLogicState::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(GAME_IN_PROGRESS_KEY, gameInProgress);
    writer.SetFloat(GAMEPLAY_TIMER_KEY, gameplayTime());
    writer.SetInt(MOVES_MADE_KEY, movesMade);
    writer.SetInt(HINTS_USED_KEY, hintsUsed);
    writer.SetInt(UNDOS_USED_KEY, undosUsed);
    writer.SetBool(IS_CURR_GAME_REPLAY_KEY, isCurrGameReplay);
    writer.SetString(PREVIOUS_DEAL_DESCRIPTION_KEY, previousDealDescription);
}

void KivoGameLogicState::LoadMyData(KivoIStorageReader& reader) {
    gameInProgress = reader.GetBool(GAME_IN_PROGRESS_KEY, false);
    float seconds = reader.GetFloat(GAMEPLAY_TIMER_KEY, 0.0f);
    if (gameplayTimer) gameplayTimer->Stop();
    // The timer is rebuilt because the saved seconds go in as its starting value; a missing key
    // starts it at 0.
    gameplayTimer = NewGameplayTimer(seconds);
    movesMade = reader.GetInt(MOVES_MADE_KEY, 0);
    hintsUsed = reader.GetInt(HINTS_USED_KEY, 0);
    undosUsed = reader.GetInt(UNDOS_USED_KEY, 0);
    isCurrGameReplay = reader.GetBool(IS_CURR_GAME_REPLAY_KEY, false);
    previousDealDescription = reader.GetString(PREVIOUS_DEAL_DESCRIPTION_KEY, "");
}

std::string KivoGameLogicState::GetEncodedMoves() const {
    std::string text;
    text.reserve(moveDataStack.size());
    // Each move adds one character, its source stack index offset from '0': indexes 0, 3 and 9
    // give "039", and 10 would give ':', the next ASCII character.
    for (const KivoMoveData& move : moveDataStack) text += static_cast<char>('0' + move.fromStackIdx);
    return text;
}

Shared<KivoMultiplayerGhostMatch> KivoGameLogicState::ToGhostMatch() {
    auto match = MakeShared<KivoMultiplayerGhostMatch>();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (game && game->nicknameManager && game->nicknameManager->HasValidNickname())
        match->opponentDisplayName = game->nicknameManager->nickname();
    Shared<KivoDealBase> deal = currDealBase();
    if (deal) match->deckString = deal->GetEncodedDealOrder();
    match->playTime = gameplayTime();
    // Without a deal the type is Invalid, which ends up as "winning" below, as does every type
    // other than Multi and Daily.
    const KivoDealBase::Type type = deal ? deal->type : KivoDealBase::Type::Invalid;
    match->source = type == KivoDealBase::Type::Multi   ? "multiplayer"
                    : type == KivoDealBase::Type::Daily ? "daily"
                                                        : "winning";
    match->platform = "android";
    // Built from the total move stack, whereas GetEncodedMoves reads moveDataStack, so the two
    // exports need not describe the same moves.
    match->opponentMiniMoves = KivoMoveData::ToMiniMoveData(totalMovesDataStack);
    return match;
}
