// New games: relaxed games after the one-time mode invitations, leagues games, the tutorial deals
// and the first-run how-to-play.
#include "game/logic/CorvaneGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/avatars/CorvaneTeamAvatarPickerController.h"
#include "game/crosspromo/CorvaneCrossPromoPlayMenuManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/stats/CorvaneStatistics.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "util/localization/KivoLocalization.h"

namespace {
// The hashes are written as unsigned literals, while the key takes a signed number. A value above
// 0x7fffffff, such as 0xc2372a2d, becomes negative in the cast but keeps its bits, so it still
// names the same entry.
std::string Text(uint32_t hash) {
    return KivoLocalization::GetTranslatedValue(LocKey::Game(static_cast<int32_t>(hash)));
}

// The ladder while leagues are enabled; none otherwise.
TavoLeaguesManager* LeaguesOn() {
    return TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
}

bool OnlinePlayEnabled() { return TavoOnlineGameManager::IsOnlineEnabled(); }

// Games won by the statistics' mode names; none without the game's statistics.
int GamesWon(const CorvaneGameLogic& logic, std::initializer_list<const char*> modes) {
    // A count of 0 keeps the win-based invitations waiting instead of failing when there are no
    // statistics to read.
    if (!logic.statistics) return 0;
    return logic.statistics->GetNumGamesWonByMode(std::vector<std::string>(modes.begin(), modes.end()));
}
}  // namespace

std::vector<Shared<CorvaneDealDataAsset>> CorvaneGameLogic::GetTutorialDeals() const {
    // Callers get their own list, empty when there is no game manager. Every index into it
    // therefore has to be checked against this list's size first.
    auto* gm = CorvaneGameManager::AsGM();
    return gm ? gm->tutorialDeals : std::vector<Shared<CorvaneDealDataAsset>>{};
}

// The invitations are gates tried in a fixed order, one per pass. A gate that opens its popup
// returns without dealing, and the popup's answer calls back into this method. By then the flag
// behind that gate is cleared, so the next pass falls through to the next gate, and cards are
// dealt only when no gate holds.
void CorvaneGameLogic::DealNewGame() {
    if (ShouldShowOnlineModePopup()) {
        ShowOnlineModePopup([this] { DealNewGame(); });
        return;
    }
    if (ShouldShowAvatarPopup()) {
        ShowAvatarPopup();
        return;
    }
    if (ShouldShowHardModePopup()) {
        ShowHardModePopup();
        return;
    }
    if (needsToSeeHardModeFollowupPopup) {
        ShowHardModeFollowupPopup();
        return;
    }
    if (ShouldShowLeaguesModePopup()) {
        ShowLeaguesModePopup(false);
        return;
    }
    SuspendLeaguesGame();
    // This call builds the score, the model and the seats' bots that the deal below is played
    // with, so it has to come before DealNewRandomGame. Passing false lets the game being left be
    // checked for a forfeit.
    OnNewCorvaneGameStarted(GameMode::Relaxed, false);
    DealNewRandomGame();
    // The seats were refreshed while the last game's deal was current; a league deal there would keep
    // the ladder's faces and names on a relaxed table.
    if (auto* avatars = CorvaneAvatarManager::GameInstance()) avatars->UpdateAllAvatars();
}

// Between rounds only the deal's type changes and the running game goes on. Mid-round the whole
// game is replaced by a relaxed one, without going through the invitations in DealNewGame.
void CorvaneGameLogic::OnCurrentDealCleared() {
    // The event no longer counts the game: from here on it is an ordinary one, so a round dealt
    // between rounds is a relaxed game's, without the event's coins or objective.
    if (CorvaneDeal* deal = currDeal()) deal->type = KivoDealBase::Type::Random;
    if (!IsRoundInProgress()) return;
    // Mid-round the round waits for turns on cards that have left the table and would stand still:
    // an ordinary game takes its place. The event took the game away, so it is not counted forfeited.
    StopAllExecutionAndAnimations();
    SuspendLeaguesGame();
    OnNewCorvaneGameStarted(GameMode::Relaxed, true);
    DealNewRandomGame();
    if (auto* avatars = CorvaneAvatarManager::GameInstance()) avatars->UpdateAllAvatars();
}

// Resets the table, seats, teams and score for a game of the given mode but deals no cards; the
// caller does that next. The forfeit check runs near the top, while the players, state and score
// still belong to the game being left.
void CorvaneGameLogic::OnNewCorvaneGameStarted(GameMode mode, bool dontForfeitCurrentGame) {
    // A popup noted for the last game is forgotten here. Its re-arm callback is dropped without
    // being run, so the invitation's flag stays cleared, and IsSweptNewGamePopupStillDue answers
    // false for the new game.
    newGamePopup_ = {};
    newGamePopupDeal_ = nullptr;
    rearmNewGamePopup_ = nullptr;
    newGamePopupSwept_ = false;
    if (!dontForfeitCurrentGame) CheckForGameForfeit();
    if (auto* table = playfield(); table && table->backgroundDecal()) table->backgroundDecal()->ResetBackgroundDecal();
    if (hintManager) hintManager->ClearHints();
    ClearAllHandsAnimations();

    // The difficulty is copied from the settings as a game starts. That is why the hard mode offer
    // writes the setting before it calls DealNewGame: the other way round, the first game after
    // accepting would still carry the old difficulty.
    if (auto* settings = corvane_logic::Settings()) currentDealDifficulty = settings->botsDifficultySetting;

    // The list runs parallel to players, so it needs an entry for each seat. These are the
    // ordinary bots; a leagues or tutorial game replaces some of them later, after this method has
    // returned.
    auto bots = SetupRulesBots(false);
    for (size_t i = 0; i < players.size(); ++i) {
        if (!players[i]) continue;
        players[i]->ResetForNewGame();
        players[i]->SetBot(bots[i]);
        if (auto* avatars = CorvaneAvatarManager::GameInstance()) avatars->RefreshAvatarForPlayer(*players[i]);
    }
    for (auto& team : teams)
        if (team) team->ResetForNewGame();

    if (CorvaneGameLogicState* state = logicState()) state->ResetForNewCorvaneGame();

    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
        boxes->SetAllyScoreBoxState(CorvaneScoreBoxState::Dealing);
        boxes->SetOpponentScoreBoxState(CorvaneScoreBoxState::Dealing);
        boxes->SetVisibilityForAllScoreBoxes(false);
    }
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->HideAll();
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->UpdateBidPipVisibility(false, false);
    CancelBiddingPhase();
    // The timer is stopped before its reference is dropped, so that a countdown begun in the last
    // game does not run on into this one.
    if (hudDisappearCountdownTimer) {
        hudDisappearCountdownTimer->Stop();
        hudDisappearCountdownTimer = nullptr;
    }

    // A new score object brings back the default threshold, and the lines below change it only for
    // certain games. A short game's 10 points therefore cannot leak into the next game.
    score = MakeShared<CorvaneScore>();
    TavoLeaguesManager* leagues = LeaguesOn();
    // The first test holds whenever the leagues are off or their starting deals are still at index
    // 0, whatever the mode. At index 1 a relaxed game keeps the default threshold, while a leagues
    // game still plays to 10 as long as starting deals remain.
    if (WillStartFirstTutorialGame() || (leagues && mode == GameMode::Leagues && leagues->ShouldGiveStartingDeal()))
        score->pointThreshold = 10;
    if (mode == GameMode::Online) {
        // Assigned after the short-game rule, so an online game takes the score of the online
        // rules even where the condition above has just set 10.
        score->pointThreshold = CorvaneModelRules::DefaultOnline()->scoreRequirement;
    } else if (CorvaneGameLogicState* state = logicState()) {
        // The mark is cleared first and set again only for a leagues game with a ticket, so a
        // rematch does not pass its mark on to the game after it.
        state->isCurrentGameRematch = false;
        // A held rematch ticket makes this league game the rematch; a short one plays to 10.
        if (mode == GameMode::Leagues && TavoLeaguesRematchManager::StaticHasRematchFeatureAvailableInApp() &&
            leagues->rematchManager->hasFreeRematchTicket) {
            state->isCurrentGameRematch = true;
            if (leagues->rematchManager->shouldRematchStartAShortGame()) score->pointThreshold = 10;
        }
    }

    model = MakeShared<CorvaneModelGame>();
    model->SetController(this);
    // The game is started from this snapshot, so it is taken only after the seats, state, score
    // and model have been renewed. Taken earlier, it would describe the game that has just been
    // left.
    lastSerializedActiveGameData = CreateSerializedDataFromCurrentState();
    StartNewGameFromData(*lastSerializedActiveGameData, mode == GameMode::Online);
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->UpdateEmoteMenuIndicators(false);
    if (CorvaneCrossPromoPlayMenuManager* playMenuPromo = CorvaneCrossPromoPlayMenuManager::gameInstance())
        playMenuPromo->OnNewGameStarted();
}

// A leagues game skips the invitation gates of DealNewGame. The steps depend on their order: the
// seats and score are prepared, the round is dealt, and only then is the ladder told that the game
// is on the table.
void CorvaneGameLogic::DealNewLeaguesGame() {
    OnNewLeaguesGameStarted();
    DealNewLeaguesRound();
    // The names of the ladder's players show only once their league deal is current.
    if (auto* avatars = CorvaneAvatarManager::GameInstance()) avatars->UpdateAllAvatars();
    if (TavoLeaguesManager* leagues = LeaguesOn()) leagues->OnLeaguesGameDealt();
    // Whoever has started a leagues game no longer needs the invitation to that mode.
    needsToSeeLeaguesModePopup = false;
}

// Runs the common reset first, then replaces what it set up at the seats. In the other order the
// reset would put the ordinary bots back over the ladder's players.
void CorvaneGameLogic::OnNewLeaguesGameStarted() {
    OnNewCorvaneGameStarted(GameMode::Leagues, false);
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->HideAll();
    // Without the leagues the seats keep the relaxed game's bots, and the user's seat the hint definition.
    if (players[0]) {
        auto bot = MakeShared<CorvaneBotRules>();
        if (playerHintsDefinition) bot->SetDefinition(*playerHintsDefinition);
        players[0]->SetBot(bot);
    }
    TavoLeaguesManager* leagues = LeaguesOn();
    if (!leagues) return;
    // The opponents play the sets the ladder draws for the game (entries 0 and 2); the starting deals'
    // seats play their scripted definitions' sets.
    TavoLeaguesManager::BotParametersList drawn =
        leagues->GetBotsForNewGame(4, TavoLeaguesManager::RequestedBotRequirements());
    if (leagues->ShouldGiveStartingDeal())
        if (auto script = leagues->GetNextLeaguesStartingDealsScriptedDeal().As<CorvaneDealDataAsset>()) {
            auto seats = script->GetSeatBotDefinitions();
            // Only seats with a scripted definition are overwritten; an empty one keeps the set
            // the ladder drew. The loop stops at the shorter of the two lists.
            for (size_t i = 0; i < seats.size() && i < drawn.size(); ++i)
                if (seats[i]) drawn[i] = &seats[i]->GetBotParameters();
        }
    if (auto* huds = CorvanePlayerHUDController::gameInstance())
        for (int seat = 0; seat < 4; ++seat)
            if (auto participant = leagues->GetActiveLeaguesPlayer(seat))
                huds->SetPlayerRank(seat, participant->currentRankInTier);
    // Seat 0 is the user's and was handled above, so the drawn list is read one place lower: seat
    // 1 takes entry 0, seat 2 entry 1 and seat 3 entry 2.
    for (int seat = 1; seat < 4; ++seat) {
        auto participant = leagues->GetActiveLeaguesPlayer(seat);
        CorvanePlayer* player = players[static_cast<size_t>(seat)].get();
        // A seat without a participant or a definition is passed over and keeps the bot it got
        // from the common reset.
        if (!participant || !participant->participantDefinition || !player) continue;
        if (Shared<Sprite> avatar = participant->participantDefinition->GetAvatarSprite()) player->setAvatar(avatar);
        auto seatDefinition = MakeShared<CorvaneBotDefinition>();
        seatDefinition->uniqueID = participant->uniqueId();
        const CorvaneBotParameters* parameters =
            static_cast<size_t>(seat - 1) < drawn.size()
                ? dynamic_cast<const CorvaneBotParameters*>(drawn[static_cast<size_t>(seat - 1)])
                : nullptr;
        // The partner's own definition comes last and wins over both the drawn and the scripted
        // set. Without one the partner plays entry 1 like the other seats.
        if (seat == PARTNER_INDEX && partnerDefinition && partnerDefinition->botParams)
            parameters = &partnerDefinition->botParams->parameters;
        player->SetBot(GetLeaguesPlayerBotRules(seatDefinition, parameters));
    }
}

// Builds a new definition for the seat and copies the parameters into it by value, so changing
// this bot's set leaves the ladder's or the script's untouched. Null parameters, for instance from
// an entry of another type, leave the defaults in place.
Shared<CorvaneBotRules> CorvaneGameLogic::GetLeaguesPlayerBotRules(const Shared<CorvaneBotDefinition>& participant,
                                                                   const CorvaneBotParameters* parameters) {
    auto definition = MakeShared<CorvaneBotDefinition>();
    if (participant) definition->uniqueID = participant->uniqueID;
    definition->botParams = MakeShared<CorvaneBotParametersObject>();
    if (parameters) definition->botParams->parameters = *parameters;
    auto bot = MakeShared<CorvaneBotRules>();
    bot->SetDefinition(*definition);
    return bot;
}

// The index names the deal to be given next, so an index equal to the list's size means the
// tutorial is over. With 3 deals, 0 to 2 answer true and 3 answers false. A negative index also
// passes here, which is why the methods that read the list test for it themselves.
bool CorvaneGameLogic::ShouldGiveTutorialDeal() const {
    return nextTutorialDealIndex < static_cast<int>(GetTutorialDeals().size());
}

void CorvaneGameLogic::DealTutorialGame() {
    auto deals = GetTutorialDeals();
    if (nextTutorialDealIndex < 0 || nextTutorialDealIndex >= static_cast<int>(deals.size()) ||
        !deals[static_cast<size_t>(nextTutorialDealIndex)]) {
        KivoLogger::LogError(
            Format("Attempting to use nextTutorialDealIndex while out of range, value: {0}", nextTutorialDealIndex));
        // The index moves past what it cannot deal (a missing deal, or a damaged saved index ends the
        // tutorial), so that the deal asked for next is another one and not this one again.
        const bool inList = nextTutorialDealIndex >= 0 && nextTutorialDealIndex < static_cast<int>(deals.size());
        // With 3 deals, a missing deal at index 1 moves the index to 2, while an index of -4 or 7
        // becomes 3, which ends the tutorial.
        nextTutorialDealIndex = inList ? nextTutorialDealIndex + 1 : static_cast<int>(deals.size());
        DealNewRandomGame();
        return;
    }
    const auto& asset = deals[static_cast<size_t>(nextTutorialDealIndex)];
    auto tutorialBots = asset->GetTutorialBots();
    for (size_t i = 0; i < tutorialBots.size(); ++i) {
        // Entry 0 belongs to seat 1, because seat 0 is the user's. The list may therefore hold at
        // most one entry fewer than there are players.
        if (tutorialBots[i] && players[i + 1]) players[i + 1]->SetBot(tutorialBots[i]);
        if (auto* avatars = CorvaneAvatarManager::GameInstance(); avatars && players[i + 1])
            avatars->RefreshAvatarForPlayer(*players[i + 1]);
    }
    if (players[0]) {
        auto bot = MakeShared<CorvaneBotRules>();
        if (playerHintsDefinition) bot->SetDefinition(*playerHintsDefinition);
        players[0]->SetBot(bot);
    }
    // This comes after the loop above on purpose: the partner's seat gets its own bot even if the
    // tutorial deal supplied one for it.
    if (players[PARTNER_INDEX]) {
        auto bot = MakeShared<CorvaneBotRules>();
        if (partnerDefinition) bot->SetDefinition(*partnerDefinition);
        players[PARTNER_INDEX]->SetBot(bot);
    }
    auto deal = CorvaneDeal::CreateTutorialDeal(asset->GetEncodedStringForDeal());
    deal->dealerIndex = static_cast<int>(asset->GetDealer());
    // The index moves on before the cards go out. While a tutorial deal is being played it already
    // names the following one, and GetCurrentTutorialDealParams subtracts 1 to get back.
    ++nextTutorialDealIndex;
    DealGame(deal, false);
}

bool CorvaneGameLogic::IsLeaguesFTUEDeal() const {
    CorvaneDeal* deal = currDeal();
    return deal && deal->isLeaguesFTUEDeal;
}

// A leagues starting deal counts as scripted only while the leagues are enabled; a tutorial deal
// does so regardless of them.
bool CorvaneGameLogic::IsScriptedDeal() const { return IsTutorialDeal() || (LeaguesOn() && IsLeaguesFTUEDeal()); }

// Finds the deal in play by stepping back from the next index: after the first tutorial deal the
// index is 1 and entry 0 is returned. The result is a plain pointer that the caller does not own;
// the game manager's list keeps the asset alive.
CorvaneDealDataAsset* CorvaneGameLogic::GetCurrentTutorialDealParams() {
    auto deals = GetTutorialDeals();
    if (deals.empty()) return nullptr;
    int index = nextTutorialDealIndex - 1;
    if (index < 0 || index >= static_cast<int>(deals.size())) {
        KivoLogger::LogError(
            Format("Attempting to use nextTutorialDealIndex while out of range, value: {0}", nextTutorialDealIndex));
        // Index 0 gives -1 and is raised to the first deal, and an index beyond the list falls
        // back to the last one. Clamping needs a non-empty list, which the early return has
        // ensured.
        index = std::clamp(index, 0, static_cast<int>(deals.size()) - 1);
    }
    return deals[static_cast<size_t>(index)].get();
}

// Unlike the lookup of the current deal, this one does not clamp: when no deal is left it logs an
// error and returns null, so callers have to test the result.
CorvaneDealDataAsset* CorvaneGameLogic::GetNextTutorialDealParams() const {
    auto deals = GetTutorialDeals();
    if (!ShouldGiveTutorialDeal() || nextTutorialDealIndex < 0) {
        KivoLogger::LogError(
            Format("Attempting to use nextTutorialDealIndex while out of range, value: {0}", nextTutorialDealIndex));
        return nullptr;
    }
    return deals[static_cast<size_t>(nextTutorialDealIndex)].get();
}

void CorvaneGameLogic::UpdateTutorialDealToExitTutorial(bool wasGameCompleted) {
    int count = static_cast<int>(GetTutorialDeals().size());
    // Asked before the index is moved below, so that the answer reflects the tutorial as it stood
    // on entry.
    bool wasTutorial = IsTutorialDeal();
    // After this block the index equals the count, so a second call does not enter it again. With
    // 3 deals, leaving during the first one jumps straight to 3.
    if (nextTutorialDealIndex < count) {
        nextTutorialDealIndex = count;
        if (!wasGameCompleted) {
            CorvaneGameLogicState* state = logicState();
            KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "tutorial_skipped", "round",
                                           std::to_string(state ? state->currentRoundIndex : 0));
        }
    }
    auto refreshBadges = [] {
        if (auto* ui = dynamic_cast<TavoUIManager*>(KivoUIManager::instance().get())) ui->RefreshPlayMenuBadges();
    };
    TavoLeaguesManager* leagues = LeaguesOn();
    // Leaving a starting deal completes its league game whether it was played out or skipped. This
    // path returns early, so it does not report Tutorial_Completed.
    if (leagues && leagues->IsLeaguesGameActive() && leagues->ShouldGiveStartingDeal()) {
        leagues->OnLeaguesGameCompleted();
        if (!wasGameCompleted) {
            CorvaneGameLogicState* state = logicState();
            KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "tutorial_skipped", "round",
                                           std::to_string(state ? state->currentRoundIndex : 0));
        }
        refreshBadges();
        return;
    }
    if (!wasGameCompleted) {
        refreshBadges();
        return;
    }
    // Reported only when a game was played to its end and its deal was a tutorial one; an ordinary
    // game passing through here just refreshes the badges.
    if (wasTutorial) KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "Tutorial_Completed");
    refreshBadges();
}

// The answer comes from the leagues' count of starting deals and not from nextTutorialDealIndex.
// Without the leagues it is always true.
bool CorvaneGameLogic::WillStartFirstTutorialGame() const {
    TavoLeaguesManager* leagues = LeaguesOn();
    return !leagues || leagues->nextLeaguesStartingDealsIndex == 0;
}

// Returns true when the first-run view takes over the start, so the caller can tell that it is on
// its way. The index stays 0 until that view is closed, and waitingForHowToPlayToShow covers the
// quarter of a second before it opens.
bool CorvaneGameLogic::ShowFTUEOnStartupIfNeeded() {
    if (nextTutorialDealIndex != 0) return false;
    waitingForHowToPlayToShow = true;
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->HideAll();
    StartTableTimer(0.25f, [this] {
        waitingForHowToPlayToShow = false;
        ShowFTUEHowToPlayTutorialView();
    });
    return true;
}

void CorvaneGameLogic::ShowFTUEHowToPlayTutorialView() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "FTUE_1");
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    KivoFTUEHelpController* view = ui ? ui->ShowTutorialHowToPlayView(0, true) : nullptr;
    if (!view) {
        // Without the view the first run goes straight on.
        OnFTUEHowToPlayTutorialViewClosed();
        return;
    }
    // The close may be reached twice (button and back key within one dismissal); the game starts once.
    auto closed = std::make_shared<bool>(false);
    // The view can outlive this object, so the life token is tested before any member is touched.
    // The closed flag sits behind a shared pointer so that copies of the callback see the same
    // value.
    view->SetOnCloseButtonPressed([life = lifeToken(), this, closed] {
        if (!life->alive || *closed) return;
        *closed = true;
        OnFTUEHowToPlayTutorialViewClosed();
    });
}

// Moves the index past the whole tutorial list, but to 1 at least: 3 deals give 3, and an empty
// list gives 1. A 0 would make ShowFTUEOnStartupIfNeeded open the view again.
void CorvaneGameLogic::OnFTUEHowToPlayTutorialViewClosed() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "HowToPlayFirstRunHid");
    // The tutorial counts as passed however short its list is, so the view shows only once.
    nextTutorialDealIndex = std::max(1, static_cast<int>(GetTutorialDeals().size()));
    // The leagues' first games are their scripted starting deals; without the leagues a relaxed game starts.
    if (TavoLeaguesManager* leagues = LeaguesOn())
        leagues->StartGame();
    else
        DealNewGame();
}

// Index 0 brings the first-run view back at the next start. The hard mode and leagues invitations
// are armed again, while the flags of the online and avatar popups stay as they are.
void CorvaneGameLogic::ResetTutorialToBeginning() {
    nextTutorialDealIndex = 0;
    needsToSeeHardModePopup = true;
    needsToSeeHardModeFollowupPopup = false;
    needsToSeeLeaguesModePopup = true;
}

// More than a query: if the online side has already shown its own prompt, the flag is cleared for
// good. An active leagues game only postpones the invitation, because the flag is left set.
bool CorvaneGameLogic::ShouldShowOnlineModePopup() {
    if (!needsToSeeOnlineModePopup || !OnlinePlayEnabled()) return false;
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance(); online && online->showedFTUEPrompt) {
        needsToSeeOnlineModePopup = false;
        return false;
    }
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->IsLeaguesGameActive())
        return false;
    // For whole numbers, more than the minimum less one means at least the minimum, so reaching it
    // exactly is enough. The other invitations use the same form.
    return GamesWon(*this, {"normal", "hard", "leagues"}) > MINIMUM_GAMES_WON_FOR_ONLINE_MODE_POPUP - 1;
}

void CorvaneGameLogic::ShowOnlineModePopup(Completion onRejection) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = OnlinePlayEnabled() && ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        // Without online play the invitation is turned down at once.
        if (onRejection) onRejection();
        return;
    }
    // Cleared before the box goes up, so that declining and dealing does not ask again. The
    // callback noted at the end sets it back if the box disappears unanswered.
    needsToSeeOnlineModePopup = false;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "MultiplayerNewModePopup");
    box->SetTitle(Text(0x0fce4384))
        .SetMainText(Text(0x6127e74a))
        .SetButton1(
            Text(0x6c5231c2),
            [life = lifeToken(), onRejection] {
                if (!life->alive) return;
                KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "MultiplayerNewModeDismissed");
                if (onRejection) onRejection();
            },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(Text(0x16ece2d6), [life = lifeToken()] {
            // Accepting deals no game and does not run onRejection. It opens the play menu, and a
            // held ticket is marked before the badges are refreshed so that the refresh already
            // sees it.
            if (!life->alive) return;
            if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
                online && online->HasOnlineTicket()) {
                online->shouldBadgeForTicket = true;
                if (auto tavo = Ref<TavoUIManager>(dynamic_cast<TavoUIManager*>(KivoUIManager::instance().get())))
                    tavo->RefreshPlayMenuBadges();
            }
            KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "MultiplayerNewModeClicked");
            if (auto ui = KivoUIManager::instance()) ui->ShowPlayMenu();
        });
    // The picture goes in after the buttons, so that the row draws both of them.
    box->SetImage("Message Box Images/img_messagebox_multiplayer");
    ui->ShowMessageBox(box);
    NoteNewGamePopup(box, [this] { needsToSeeOnlineModePopup = true; });
}

bool CorvaneGameLogic::ShouldShowAvatarPopup() const {
    CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
    return avatars && avatars->needsToSeeAvatarPopup &&
           GetTotalGamesCompleted() > MINIMUM_GAMES_COMPLETE_FOR_AVATAR_POPUP - 1;
}

// The flag is cleared before the picker is asked for. If none can be shown, the direct call to
// DealNewGame then passes this gate instead of coming back here.
void CorvaneGameLogic::ShowAvatarPopup() {
    CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
    if (avatars) avatars->needsToSeeAvatarPopup = false;
    auto dealOnClose = [this, life = lifeToken()] {
        if (life->alive) DealNewGame();
    };
    CorvaneTeamAvatarPickerController* picker =
        avatars ? avatars->ShowTeamAvatarPickerView(false, dealOnClose) : nullptr;
    // Without the picker the new game is dealt at once.
    if (!picker) {
        DealNewGame();
        return;
    }
    // The manager is looked up again when the callback runs and not captured now, since it may be
    // gone by then.
    NoteNewGamePopup(picker, [] {
        if (CorvaneAvatarManager* manager = CorvaneAvatarManager::GameInstance()) manager->needsToSeeAvatarPopup = true;
    });
}

bool CorvaneGameLogic::ShouldShowHardModePopup() const {
    return needsToSeeHardModePopup && GamesWon(*this, {"normal"}) > MINIMUM_GAMES_WON_FOR_HARD_MODE_POPUP - 1;
}

void CorvaneGameLogic::ShowHardModePopup() {
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->HideAll();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "BotDifficultyShown");
    needsToSeeHardModePopup = false;
    // Declining leads through the closing message, and the new game is dealt once that is
    // dismissed. The same function serves when no box can be made; the flag is already cleared, so
    // the offer does not come round again.
    auto decline = [this, life = lifeToken()] {
        if (!life->alive) return;
        ShowHardModeDonePopup([this] { DealNewGame(); });
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "BotDifficultyNo");
    };
    auto accept = [this, life = lifeToken()] {
        if (!life->alive) return;
        if (auto* settings = corvane_logic::Settings())
            settings->botsDifficultySetting = CorvaneUserSettings::BotsDifficulty::Hard;
        DealNewGame();
        // Set only after DealNewGame. Set before it, the call would run into the follow-up gate
        // and ask at once; this way the player gets a game on hard first, and the question comes
        // with the next new game.
        needsToSeeHardModeFollowupPopup = true;
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "BotDifficultyYes");
    };
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        // Without a screen to ask on, the offer counts as declined.
        decline();
        return;
    }
    box->SetTitle(Text(0x69f20348))
        .SetMainText(Text(0xc2372a2d))
        .SetButton1(Text(0xc2eb5be9), decline, KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(Text(0x0c9a91cd), accept, KivoMessageBoxController::ButtonColor::Blue);
    // The picture goes in after the buttons, so that the row draws both of them.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Ace_Card");
    ui->ShowMessageBox(box);
    NoteNewGamePopup(box, [this] { needsToSeeHardModePopup = true; });
}

void CorvaneGameLogic::ShowHardModeFollowupPopup() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        // Without a screen to ask on, the setting stays as chosen.
        HardModeFollowupChoiceMade(true);
        return;
    }
    // Makes one handler per answer: the first button passes false and goes back to normal, the
    // second passes true and stays on hard. The box cannot be cancelled, so it closes by a choice
    // unless it is swept away.
    auto choose = [this, life = lifeToken()](bool keep) {
        return [this, life, keep] {
            if (life->alive) HardModeFollowupChoiceMade(keep);
        };
    };
    box->SetTitle(Text(0xee2275d6))
        .SetMainText(Text(0x1b4eccf3))
        .SetButton1(Text(0x89f4f3c2), choose(false), KivoMessageBoxController::ButtonColor::Blue)
        .SetButton2(Text(0x86a26974), choose(true), KivoMessageBoxController::ButtonColor::Blue)
        .SetCancelable(false);
    // The picture goes in after the buttons, so that the row draws both of them.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Ace_Card");
    ui->ShowMessageBox(box);
    // Its flag stays set until a choice is made.
    NoteNewGamePopup(box, nullptr);
}

void CorvaneGameLogic::HardModeFollowupChoiceMade(bool keepHardModeEnabled) {
    if (!keepHardModeEnabled) {
        if (auto* settings = corvane_logic::Settings())
            settings->botsDifficultySetting = CorvaneUserSettings::BotsDifficulty::Normal;
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "HardModeCancel");
    } else {
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "HardModeContinue");
    }
    // Cleared before the closing message, because its dismissal calls DealNewGame, which would
    // otherwise open the follow-up again.
    needsToSeeHardModeFollowupPopup = false;
    ShowHardModeDonePopup([this] { DealNewGame(); });
}

// The last step of both hard mode dialogs. It has a single button and cannot be cancelled, so
// onDismissed, which deals the game, hangs on that button. Without a box it runs at once.
void CorvaneGameLogic::ShowHardModeDonePopup(Completion onDismissed) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        if (onDismissed) onDismissed();
        return;
    }
    box->SetTitle(Text(0xb6ed5359))
        .SetMainText(Text(0x39483748))
        .SetButton1(Text(0xd8dc638e),
                    [life = lifeToken(), onDismissed] {
                        if (life->alive && onDismissed) onDismissed();
                    })
        .SetCancelable(false);
    // The picture goes in after the buttons, so that the row draws both of them.
    box->SetImage("Message Box Images/Kivo_ui_v5_img_messagebox_settings");
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
    // There is no flag to set back here. A sweep is still recorded, so the new game that was
    // waiting behind this message can be recognised as due.
    NoteNewGamePopup(box, nullptr);
}

// Also changes state: for an existing user the flag is cleared, so later calls stop at the first
// test. Only normal and hard wins count here.
bool CorvaneGameLogic::ShouldShowLeaguesModePopup() {
    if (!needsToSeeLeaguesModePopup || !TavoLeaguesManager::IsLeaguesEnabled()) return false;
    // Someone who played before the leagues existed is never invited.
    if (auto* gm = CorvaneGameManager::AsGM(); gm && gm->isExistingUser) {
        needsToSeeLeaguesModePopup = false;
        return false;
    }
    return GamesWon(*this, {"normal", "hard"}) > MINIMUM_GAMES_WON_FOR_LEAGUES_MODE_POPUP - 1;
}

void CorvaneGameLogic::ShowLeaguesModePopup(bool isDebugCall) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    TavoLeaguesUIManager* ui = leagues ? leagues->uiManager.get() : nullptr;
    // A debug call leaves the flag alone and also notes no callback to set it again, so trying the
    // popup out does not change whether the player is invited.
    if (!isDebugCall) needsToSeeLeaguesModePopup = false;
    if (!ui) {
        DealNewGame();
        return;
    }
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->HideAll();
    ui->ShowLeagueModePopup([life = lifeToken(), this] {
        if (life->alive) DealNewGame();
    });
    // ShowLeagueModePopup's result is not used here, so the box is picked up as the topmost view.
    // This has to follow directly on showing it, before another view can cover it; if the topmost
    // view is no message box, nothing is noted.
    if (Ref<KivoUIManager> views = KivoUIManager::instance())
        if (auto* box = dynamic_cast<KivoMessageBoxController*>(views->GetTopmostUI()))
            NoteNewGamePopup(
                box, isDebugCall ? std::function<void()>() : [this] { needsToSeeLeaguesModePopup = true; });
}

// ---- a popup swept off the screen unanswered

void CorvaneGameLogic::NoteNewGamePopup(Component* view, std::function<void()> rearm) {
    newGamePopup_ = Ref<Component>(view);
    // The deal on the table is remembered along with the popup, so that a later check can tell
    // whether the game has moved on since the question was asked.
    newGamePopupDeal_ = currDealBase();
    rearmNewGamePopup_ = std::move(rearm);
    newGamePopupSwept_ = false;
}

bool CorvaneGameLogic::IsNewGamePopupShowing() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    auto* view = dynamic_cast<KivoIPresentableUIView*>(newGamePopup_.get());
    return ui && view && ui->IsViewDisplayed(view);
}

void CorvaneGameLogic::OnNewGamePopupSwept() {
    newGamePopup_ = {};
    newGamePopupSwept_ = true;
    // The callback is taken out of its member before it runs, so a second sweep finds nothing to
    // call and the flag is re-armed only once.
    if (std::function<void()> rearm = std::exchange(rearmNewGamePopup_, nullptr)) rearm();
}

// A swept popup is due only while the deal it was shown over is still current and no dealing is
// under way. Once another deal has taken its place the question is stale, and the answer is false.
bool CorvaneGameLogic::IsSweptNewGamePopupStillDue() const {
    return newGamePopupSwept_ && currDealBase() == newGamePopupDeal_ && gameState() != KivoGameLogic::State::Dealing;
}

bool CorvaneGameLogic::IsLeaguesDeal() const {
    CorvaneDeal* deal = currDeal();
    return deal && deal->isLeaguesDeal;
}

// Needs the leagues enabled, a deal on the table and that deal's own consent; if one is missing
// the answer is false.
bool CorvaneGameLogic::DoesCurrentDealSupportLeaguesPoints() const {
    CorvaneDeal* deal = currDeal();
    return LeaguesOn() && deal && deal->SupportsLeaguesPoints();
}
