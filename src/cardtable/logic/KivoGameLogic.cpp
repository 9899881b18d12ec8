/*
 * Runs the base life of the card table: wiring at start, the per-frame update, card picture
 * loading, the reaction to a new screen size, and save and load. Questions about the current game
 * go through logicStateBase, which turns to the replay's state while a replay is active, whereas
 * saving the deal reads the player's own. The chosen face, back and shadow go to the game
 * manager's card loader, whose atlas callback then rebuilds the deck and the hint cards.
 * DoFirstUpdate makes the subscriptions that OnDestroyed removes. The playfield, the states and
 * the hint manager come from subclasses and may be null.
 */
#include "cardtable/logic/KivoGameLogic.h"

#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoDealReplayer.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/input/KivoHoldUndoBehavior.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

REFLECT(KivoGameLogic) {
    r.Field("playCustomizationOptions", &KivoGameLogic::playCustomizationOptions);
    r.Field("hintGlowMaterial", &KivoGameLogic::hintGlowMaterial);
    r.Field("winningAnimationsList", &KivoGameLogic::winningAnimationsList);
    r.Field("holdUndoBehavior", &KivoGameLogic::holdUndoBehavior);
    r.Field("outOfMovesDelay", &KivoGameLogic::outOfMovesDelay);
}

KivoGameLogic::KivoGameLogic() : _winningSequencesQueue(MakeShared<KivoWinningSequenceQueue>()) {}

KivoGameLogic::~KivoGameLogic() = default;

// Creates the loader on first use and keeps it in the game manager, so it belongs to that manager
// and not to this table. The pointer is borrowed, and null means there is no game manager.
KivoCardLoader* KivoGameLogic::cardLoader() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    if (!manager) return nullptr;
    if (!manager->cardLoader) manager->cardLoader = MakeShared<KivoCardLoader>();
    return manager->cardLoader.get();
}

// ---- properties over the active state

KivoGameLogicState* KivoGameLogic::logicStateBase() const {
    // Every getter built on this method switches source at once when a replay starts or stops, so
    // a count or time read before the switch must not be compared with one read after it.
    return IsGameBeingReplayed() ? replayLogicStateBase() : playerLogicStateBase();
}

Shared<KivoDealBase> KivoGameLogic::currDealBase() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? state->currDealBase() : nullptr;
}

// Gives a bare pointer without taking a share; currDealBase is the one to use when the deal has to
// outlive the state's hold on it.
KivoDealBase* KivoGameLogic::currDealBaseLent() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? state->currDealBaseLent() : nullptr;
}

int KivoGameLogic::totalMovesMade() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? int(state->totalMovesDataStack.size()) : 0;
}

int KivoGameLogic::totalMovesMadeNoUndos() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? int(state->moveDataStack.size()) : 0;
}

float KivoGameLogic::gameplayTime() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? state->gameplayTime() : 0.0f;
}

int KivoGameLogic::totalUndosUsed() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? state->undosUsed : 0;
}

std::string KivoGameLogic::currDealDescription() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? state->GetCurrentDealDescription() : std::string();
}

std::string KivoGameLogic::previousDealDescription() const {
    KivoGameLogicState* state = logicStateBase();
    return state ? state->previousDealDescription : std::string();
}

KivoDeck* KivoGameLogic::deck() const {
    KivoPlayfield* playfield = playfieldBase();
    return playfield ? playfield->deck() : nullptr;
}

// Empty entries are dropped, so an index in this list need not match the playfield's own. The
// pointers are borrowed, and no playfield gives an empty list.
std::vector<KivoCardStack*> KivoGameLogic::allStacks() const {
    std::vector<KivoCardStack*> stacks;
    if (KivoPlayfield* playfield = playfieldBase())
        for (const Ref<KivoCardStack>& stack : playfield->allStacks())
            if (stack) stacks.push_back(stack.get());
    return stacks;
}

std::vector<KivoCard::Rank> KivoGameLogic::supportedRanks() const {
    return {KivoCard::allRanks.begin(), KivoCard::allRanks.end()};
}

bool KivoGameLogic::darkModeAvailable() const {
    return playCustomizationOptions && playCustomizationOptions->IsDarkModeAvailable();
}

void KivoGameLogic::SetGameState(State state) {
    if (_gameState != state) _gameState = state;
}

// Reads the player's state even during a replay, unlike the counters above. The result points into
// the move stack itself, so it must not be kept once that stack changes.
const KivoMoveData* KivoGameLogic::GetLastMoveMadeData() const {
    KivoGameLogicState* state = playerLogicStateBase();
    if (!state || state->totalMovesDataStack.empty()) return nullptr;
    return &state->totalMovesDataStack.back();
}

bool KivoGameLogic::IsGameInProgress() const {
    KivoGameLogicState* state = logicStateBase();
    return state && state->gameInProgress;
}

bool KivoGameLogic::IsGameBeingReplayed() const { return replayer && replayer->IsActive(); }

bool KivoGameLogic::IsPlayingMultiplayerMatch() const { return static_cast<bool>(multiplayerReplayer); }

bool KivoGameLogic::IsSpecialGameDealt() const { return IsGameBeingReplayed() || IsPlayingMultiplayerMatch(); }

bool KivoGameLogic::IsCurrGameReplay() const {
    KivoGameLogicState* state = logicStateBase();
    return state && state->isCurrGameReplay;
}

std::string KivoGameLogic::FormatSuitToTMPLabel(KivoCard::Suit suit) { return KivoCard::FormatSuitToTMPLabel(suit); }

void KivoGameLogic::UpdatePlayMenuOpenedDate() { lastPlayMenuOpenedDate = DateTime::Now(); }

bool KivoGameLogic::AttemptToShowFeatureIntroPrompts() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager && manager->AttemptToShowDailyChallengeIntroPrompt();
}

// A daily or winning deal whose manager does not exist falls through to null, the same answer as
// for a null deal or another type, so a caller cannot tell these cases apart.
Lifetime* KivoGameLogic::GetWinningDealManagerForDeal(const Shared<KivoDealBase>& deal) {
    if (deal && deal->type == KivoDealBase::Type::Daily)
        if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance()) return daily.get();
    if (deal && deal->type == KivoDealBase::Type::Winning)
        if (Ref<KivoPlayableWinningDealsManager> winning = KivoPlayableWinningDealsManager::instance())
            return winning.get();
    return nullptr;
}

void KivoGameLogic::OnPause() {
    if (multiplayerReplayer) multiplayerReplayer->OnAppPause();
}

void KivoGameLogic::OnResume() {
    if (multiplayerReplayer) multiplayerReplayer->OnAppResume();
}

// ---- life cycle

void KivoGameLogic::OnStart() {
    // A missing playfield, deck or card face is only logged and start goes on, which is why the
    // later methods test the playfield again.
    KivoPlayfield* playfield = playfieldBase();
    if (!playfield)
        KivoLogger::LogError("CRITICAL ERROR - No playfield on GameLogic!");
    else if (!playfield->deck())
        KivoLogger::LogError("CRITICAL ERROR - No deck on GameLogic!");

    if (playCustomizationOptions) {
        cardFaceDefinitions = playCustomizationOptions->GetCustomizationCardFaces();
        cardBackDefinitions = playCustomizationOptions->GetCustomizationCardBacks();
        backgroundDefinitions = playCustomizationOptions->GetCustomizationBackgrounds();
        cardShadowDefinitions = playCustomizationOptions->GetShadowDefinitions();
        cardSpotDefinitions = playCustomizationOptions->GetCardSpotBackgrounds();
    }
    if (cardFaceDefinitions.empty())
        KivoLogger::LogError(
            "CRITICAL ERROR - cardFaceDefinitions on GameLogic is empty - there are no card faces to work with!");
    // Virtual, so a game can put its own replayer here. Until this runs replayer is null and
    // IsGameBeingReplayed answers false.
    CreateReplayer();
}

// Both listeners point at this object, so they must go before it does. They name the same object
// and methods as the subscriptions in DoFirstUpdate and have to stay in step with them.
void KivoGameLogic::OnDestroyed() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->UnsubscribeFromScreenSizeChanged({this, &KivoGameLogic::OnScreenSizeChanged});
    if (KivoCardLoader* loader = cardLoader())
        loader->RemoveOnCardAtlasChanged({this, &KivoGameLogic::HandleCardAtlasChanged});
}

void KivoGameLogic::CreateReplayer() { replayer = MakeShared<KivoDealReplayer>(this); }

void KivoGameLogic::DoFirstUpdate() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->SubscribeToScreenSizeChanged({this, &KivoGameLogic::OnScreenSizeChanged});

    KivoPlayfield* playfield = playfieldBase();
    // The playfield comes first because the camera and the loader's card sizes are taken from it.
    if (playfield) {
        playfield->DoFirstUpdate();
        if (Camera* camera = playfield->gameCamera()) playfield->UpdateCameraOrthographicSize(*camera);
    }
    if (KivoCardLoader* loader = cardLoader()) {
        if (playfield)
            loader->Init(playfield->GetCardSizePixelsForOrientation(KivoPlayfield::Orientation::Portrait),
                         playfield->GetCardSizePixelsForOrientation(KivoPlayfield::Orientation::Landscape));
        // A retried first update subscribes again: once is enough.
        loader->RemoveOnCardAtlasChanged({this, &KivoGameLogic::HandleCardAtlasChanged});
        loader->AddOnCardAtlasChanged({this, &KivoGameLogic::HandleCardAtlasChanged});
    }
    if (KivoHintManager* hints = hintManagerBase()) hints->DoFirstUpdate();
}

void KivoGameLogic::OnScreenSizeChanged(const KivoLayout&) { HandleScreenSizeChanged(); }

void KivoGameLogic::ResetGame() {
    // Loading may finish after this object is gone, so the callback carries a weak token and
    // checks it before using this. If the token is dead the result is dropped.
    std::weak_ptr<LifeToken> life = lifeToken();
    LoadForLayout([this, life](bool configured) {
        if (auto token = life.lock(); token && token->alive) OnInitialCardConfigure(configured);
    });
}

void KivoGameLogic::LoadForLayout(std::function<void(bool)> onConfigured) {
    KivoCardLoader* loader = cardLoader();
    // onConfigured may be empty, as it is when HandleScreenSizeChanged calls; with no loader it is
    // run with false before this method returns.
    if (!loader) {
        // Without a loader the deck keeps its pictures; the table is configured all the same.
        if (onConfigured) onConfigured(false);
        return;
    }
    int orientation =
        int(KivoUIManagerBase::isPortrait() ? LayoutOrientations::Portrait : LayoutOrientations::Landscape);
    loader->LoadForLayout(orientation, currentCardFace.get(), GetCurrentCardBackForPlayfield().get(),
                          currentCardShadow.get(), onConfigured);
}

void KivoGameLogic::ConfigureCardLoader() {
    if (KivoCardLoader* loader = cardLoader())
        loader->Configure(currentCardFace.get(), GetCurrentCardBackForPlayfield().get(), currentCardShadow.get(), {});
}

void KivoGameLogic::OnInitialCardConfigure(bool configured) {
    (void)configured;
    // Destroying, initializing and dressing the deck have to follow in this order, since the
    // visuals are meant for the cards of the newly initialized deck. The configured flag changes
    // nothing: false goes through the same steps as true.
    KivoPlayfield* playfield = playfieldBase();
    // A retried configuration must rebuild: the deck forgets its dead cards and the suits they were for.
    if (KivoDeck* d = deck()) d->DestroyAllCards();
    if (playfield) {
        auto suits = std::make_shared<const std::vector<KivoCard::Suit>>(supportedSuits());
        playfield->InitializeDeck(cardLoader(), suits, supportedRanks());
        playfield->RebuildDeckVisuals(currentCardFace.get(), GetCurrentCardBackForPlayfield().get(),
                                      currentCardShadow.get());
    }
    ChangeBackground(currentBackground);
    // One missing saved choice is enough to trigger the caching; when all three are present they
    // are left alone.
    if (!_lastSavedBackground || !_lastSavedCardBack || !_lastSavedCardFace) CacheCurrentCustomizationOptions();
}

void KivoGameLogic::DoUpdate(KivoTimeVals timeVals) {
    if (KivoCardLoader::CheckIfShouldRetryGeneratingAtlasToFixInvalidTexture()) {
        // Cleared before the loader is configured, so a new request raised by that call is kept
        // for the next frame instead of being wiped.
        KivoCardLoader::needsRetryOfGeneratingCardAtlas = false;
        ConfigureCardLoader();
    }
    if (animateDealNextUpdate) {
        // Both flags drop before the animation starts, so it runs once per request, and a size
        // change during it no longer takes the waiting branch in HandleScreenSizeChanged on their
        // account.
        animateDealNextUpdate = false;
        cardsWaitingToAnimate = false;
        AnimateCardsIntoDealPosition();
    }
    if (KivoPlayfield* playfield = playfieldBase()) playfield->DoUpdate(timeVals);
    if (KivoHintManager* hints = hintManagerBase()) hints->DoUpdate(timeVals);
    UpdateGameTimeLabel(false);
    if (_winningSequencesQueue) _winningSequencesQueue->DoUpdate(timeVals);
    if (replayer) replayer->DoUpdate(timeVals);
    // The local copy keeps the ghost replayer alive through its own update, even if the match ends
    // there and the member is cleared.
    if (Shared<KivoMultiplayerGhostMatchReplayer> ghost = multiplayerReplayer) ghost->DoUpdate(timeVals);
    UpdateUndoButton(timeVals);
}

void KivoGameLogic::HandleScreenSizeChanged() {
    KivoPlayfield* playfield = playfieldBase();
    // When UpdatePlayfield answers false everything below is skipped, the hints, celebrations and
    // picture loading included.
    if (!playfield || !playfield->UpdatePlayfield()) return;

    KivoGameLogicState* state = logicStateBase();
    if (state && state->gameInProgress) {
        // Cards still waiting for their deal animation are prepared for the deal again. Otherwise
        // a deal in progress is finished first, and only then are all cards placed for the new
        // size.
        if (delayResumeDeal || cardsWaitingToAnimate) {
            playfield->PrepareCardsForDeal();
        } else {
            if (_gameState == State::Dealing) HandleDealFinished();
            playfield->PositionAllCards();
        }
        if (replayer && replayer->currentState == KivoDealReplayer::ReplayState::WaitingForMove)
            replayer->OnMovePerformed();
        if (IsWaitingOnAnimationForGameWon()) OnGameWon();
    }
    if (KivoHintManager* hints = hintManagerBase()) hints->UpdateHintCardDimensions();
    AdvancePuzzlePieceAwardSequence(true);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The answer is ignored here, so a celebration cut short by a new screen size is not counted
    // as a daily skip the way a touch is.
    if (ui && ui->IsTapToSkipWinAnimEnabled())
        AttemptToSkipEndGameAnimations();
    else
        CancelWinningAnimations();
    LoadForLayout(nullptr);
}

void KivoGameLogic::HandleCardAtlasChanged() {
    KivoPlayfield* playfield = playfieldBase();
    // Hint cards get currentCardBack itself, while the deck gets the back chosen by
    // GetCurrentCardBackForPlayfield, so an override of that method does not reach the hints.
    // Without a playfield the ratio falls back to 2 to 3, about 0.667.
    if (KivoHintManager* hints = hintManagerBase())
        hints->UpdateHintCardVisuals(cardLoader(), currentCardFace.get(), currentCardBack.get(),
                                     playfield ? playfield->GetCardWidthHeightRatio() : 0.6666667f);
    if (playfield)
        playfield->RebuildDeckVisuals(currentCardFace.get(), GetCurrentCardBackForPlayfield().get(),
                                      currentCardShadow.get());
}

// ---- save and load

void KivoGameLogic::SaveMyData(KivoIStorageWriter& writer) {
    // A decided win is recorded before anything is written.
    if (IsWaitingOnAnimationForGameWon()) OnGameWon();
    if (KivoStatistics* statistics = statisticsBase()) statistics->SaveMyData(writer);
    writer.SetString(LAST_GAME_SCORE_INFO_KEY, lastGameScoreInfo);
    writer.SetInt(NUM_PROMPTS_TO_USER, numHoldUndoPromptsShown);
    writer.SetInt(TAP_TO_SKIP_DAILY_USES_KEY, tapToSkipDailyUses);
    writer.SetDateTime(TAP_TO_SKIP_LAST_TIME_KEY, lastTapToSkipTime);
    writer.SetDateTime(LAST_PLAY_MENU_OPENED_DATE_KEY, lastPlayMenuOpenedDate);
    SaveCustomizationData(writer);
    SaveGameInProgress(writer);
    if (winningAnimations) winningAnimations->SaveMyData(writer);
}

// Takes the player's state, so saving during a replay stores the player's deal and not the one
// being replayed. The prefix sets the deal's keys apart from the table's own.
void KivoGameLogic::SaveGameInProgress(KivoIStorageWriter& writer) {
    KivoGameLogicState* state = playerLogicStateBase();
    if (!state) return;
    if (Shared<KivoDealBase> deal = state->currDealBase()) writer.SaveMyDataWithPrefix(*deal, CURR_DEAL_PREFIX_KEY);
}

// Values missing from storage get defaults, so an empty storage gives zero skips and an empty
// score text. The winning animations have to be created before their own data is read, because
// creating them replaces the object.
void KivoGameLogic::LoadMyData(KivoIStorageReader& reader) {
    lastGameScoreInfo = reader.GetString(LAST_GAME_SCORE_INFO_KEY, "");
    numHoldUndoPromptsShown = reader.GetInt(NUM_PROMPTS_TO_USER, 0);
    tapToSkipDailyUses = reader.GetInt(TAP_TO_SKIP_DAILY_USES_KEY, 0);
    lastTapToSkipTime = reader.GetDateTime(TAP_TO_SKIP_LAST_TIME_KEY, DateTime());
    lastPlayMenuOpenedDate = reader.GetDateTime(LAST_PLAY_MENU_OPENED_DATE_KEY, DateTime());
    LoadCustomizationData(reader);
    LoadGameInProgress(reader);
    LoadDeal(reader);
    LoadStatistics(reader);
    CreateWinningAnimations();
    if (winningAnimations) winningAnimations->LoadMyData(reader);
}

void KivoGameLogic::CreateWinningAnimations() {
    winningAnimations = MakeShared<KivoWinningAnimations>();
    winningAnimations->Initialize(winningAnimationsList);
}

void KivoGameLogic::CacheWinningAnimation() {
    // Returns silently when caching is switched off, when there is no playfield, or before
    // LoadMyData has created winningAnimations.
    if (!_cacheWinningAnimation || !winningAnimations) return;
    KivoPlayfield* playfield = playfieldBase();
    if (!playfield) return;
    winningAnimations->CacheWinningAnimation(playfield->GetWinningAnimationFoundationCardStacks(), deck(),
                                             playfield->GetWinningRect(), playfield->GetCameraRect(),
                                             playfield->GetCurrentCardRect());
}
