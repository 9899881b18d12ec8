/*
 * Connects the toolbar, play menu, settings menu, help pages and popups to the game logic, on top
 * of what TavoUIManager does. InitToolbar binds the buttons to handlers, and those for help,
 * goals, play and hints first ask IsToolbarButtonsActive, then update glows or hints, open a view
 * and log the press. Views are created from a path, configured and only then shown. The toolbar,
 * the menus, the header and the game logic can each be absent, so they are tested before use.
 * Order against the base class matters: setup runs the base first, while the online play and daily
 * streak handlers close the results before calling it.
 */
#include "game/ui/CorvaneUIManager.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/logic/TavoLocStringConfiguration.h"
#include "cardtable/manager/TavoGameManager.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/input/Collider.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneMidGameScoreController.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/ui/CorvaneUISupport.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/screens/KivoGoalsController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/ScrollRectExtensions.h"

namespace {
constexpr auto YOUR_SCORE = LocKey::GameKey("YOUR_SCORE");
constexpr auto YOUR_MOVES = LocKey::GameKey("YOUR_MOVES");
constexpr auto GOAL_WIN_GAME = LocKey::GameKey("GOAL_WIN_GAME");
constexpr auto LOCKED_GOALS_PROMPT_TITLE = LocKey::GameKey("LOCKED_GOALS_PROMPT_TITLE");
constexpr auto GOALS_UNAVAILABLE_MESSAGE = LocKey::GameKey("GOALS_UNAVAILABLE_MESSAGE");
constexpr auto OK = LocKey::KivoKey("OK");
constexpr auto EMOJI_STYLE_PROMPT_TITLE = LocKey::GameKey("EMOJI_STYLE_PROMPT_TITLE");
constexpr auto EMOJI_STYLE_PROMPT_BODY = LocKey::GameKey("EMOJI_STYLE_PROMPT_BODY");
constexpr auto CLOSE = LocKey::KivoKey("CLOSE");
constexpr auto GENERAL_TRY_IT_NOW = LocKey::GameKey("GENERAL_TRY_IT_NOW");

// Returns a pointer into the game manager, or null when there is none, so callers need a fallback
// and shouldn't keep it longer than the manager lives.
CorvaneUserSettings* GameSettings() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? &gm->gameSettings() : nullptr;
}
}  // namespace

// ---- fixed answers

std::vector<std::string> CorvaneUIManager::GetYourBestHeaders() {
    return {KivoLocalization::Get(YOUR_SCORE), KivoLocalization::Get(YOUR_SCORE), KivoLocalization::Get(YOUR_MOVES)};
}

std::string CorvaneUIManager::GetCurrentDeviceAndOrientationString() {
    return isLandscape() ? "landscape" : "portrait";
}

LocString CorvaneUIManager::GetGoalsTutorialGoalDescKey() { return KivoLocalization::GetLocString(GOAL_WIN_GAME); }

void CorvaneUIManager::InitSupportedOrientations() {
    // Starts from the current value so that only the orientation and aspect ratio change. Each of
    // those is a set of flags joined with OR, which is how one field accepts both choices.
    KivoLayout layout = supportedLayouts();
    layout.orientation =
        static_cast<int32_t>(LayoutOrientations::Portrait) | static_cast<int32_t>(LayoutOrientations::Landscape);
    layout.aspectRatio =
        static_cast<int32_t>(LayoutAspectRatios::FourThree) | static_cast<int32_t>(LayoutAspectRatios::SixteenNine);
    setSupportedLayouts(layout);
}

// ---- toolbar

void CorvaneUIManager::InitToolbar() {
    // The base has to run first: the steps below configure toolBar, and without one there is
    // nothing to bind.
    TavoUIManager::InitToolbar();
    ConfigureGoalToolbarButton();
    if (!toolBar) return;
    using B = KivoToolbarButtons;
    toolBar->SetToolbarButtonCallback(B::MoreGames, {this, &CorvaneUIManager::OnMoreGamesButtonPressed});
    toolBar->SetToolbarButtonCallback(B::Goals, {this, &CorvaneUIManager::OnGoalsButtonPressed});
    toolBar->SetToolbarButtonCallback(B::Play, {this, &CorvaneUIManager::OnPlayButtonPressed});
    toolBar->SetToolbarButtonCallback(B::Hint, {this, &CorvaneUIManager::OnHintButtonPressed});
    toolBar->SetToolbarButtonCallback(B::Undo, {this, &CorvaneUIManager::OnUndoButtonPressed});
    toolBar->SetToolbarButtonCallback(B::Help, {this, &CorvaneUIManager::OnHelpButtonPressed});
    toolBar->SetToolbarButtonCallback(B::Winning, {this, [this] { OnWinningDealsLeaderboardButtonPressed(); }});
    toolBar->SetToolbarButtonCallback(B::DailyChallenge, {this, [this] { ShowDailyChallengesUI(); }});
    // The tray is set up only if a cross promotion manager exists; otherwise
    // OnMoreGamesButtonPressed can fall back to a popup.
    if (KivoCrossPromoManager::instance()) toolBar->SetupCrossPromoTray(true);
    if (corvanePlayButtonSprite) toolBar->SetPlayButtonSprite(corvanePlayButtonSprite);
    // These are the two colours of the glow, applied by multiplying. White leaves the sprite
    // unchanged, and 0.5568628, which is 142 of 255, darkens it to a little over half its
    // brightness.
    toolBar->SetPlayButtonGlowVisualParameters(Color(1, 1, 1, 1), Color(0.5568628f, 0.5568628f, 0.5568628f, 1),
                                               KivoImageFlasher::ColorModificationType::Multiply);
}

// Help and Goals are set as a pair here: Help is shown and Goals hidden.
void CorvaneUIManager::ConfigureGoalToolbarButton() {
    if (!toolBar) return;
    toolBar->ShowToolbarButton(KivoToolbarButtons::Help, true);
    toolBar->ShowToolbarButton(KivoToolbarButtons::Goals, false);
}

// The gate for toolbar presses. It is false without game logic, outside the Normal state, while
// the how-to-play pages are still due, and from the moment a win is pending until its sequence is
// over, so a press can't open a menu over any of these.
bool CorvaneUIManager::IsToolbarButtonsActive() {
    CorvaneGameLogic* logic = gameLogic();
    if (!logic) return false;
    return logic->gameState() == KivoGameLogic::State::Normal && !logic->waitingForHowToPlayToShow &&
           !logic->IsDoingWinningSequence() && !logic->gameWonPendingAnim;
}

void CorvaneUIManager::ShowToolbarForCurrentGameAndAppUserHasControl() {
    if (toolBar) {
        toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::Play, true);
        toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::Goals, true);
    }
    // Undo isn't simply switched on like the other two, because whether it may be used depends on
    // the state of the game.
    UpdateToolbarUndoButtonInteractionForCurrentGameState();
}

void CorvaneUIManager::LogToolbarEvent(std::string_view name, int services) {
    KivoAnalyticsManager::LogEvent(services, std::string(name));
}

// Unlike the help, goals, play and hint handlers, this one doesn't ask IsToolbarButtonsActive, so
// it also works while the game is busy. The press is logged whichever branch is taken.
void CorvaneUIManager::OnMoreGamesButtonPressed() {
    if (toolBar && toolBar->IsCrossPromoTrayReady()) {
        CorvaneGameLogic* logic = gameLogic();
        // Hints are cleared before the tray is toggled, so none stays up on the table while it
        // moves.
        if (logic && logic->hintManager) logic->hintManager->ClearHints(true, true, false, false);
        toolBar->ToggleCrossPromoTray();
        toolBar->RemoveBadgeFromMoreGames();
        if (Ref<KivoCrossPromoManager> crossPromo = KivoCrossPromoManager::instance())
            crossPromo->ClearCrossPromoBadge();
    } else {
        if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->ShowMoreGamesPopup();
        // Only the popup branch plays the tap sound itself.
        if (auto audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
            audio->PlayAudioHook(&audio->coreAudioHooks()->defaultButtonTapSound);
    }
    LogToolbarEvent("ToolbarGames", FlurryAndTD);
}

void CorvaneUIManager::OnHelpButtonPressed() {
    if (!IsToolbarButtonsActive()) return;
    // The flag in the hint manager is dropped along with the glow and the badge below, so the
    // request to highlight the button ends together with its visible signs.
    if (CorvaneGameLogic* logic = gameLogic(); logic && logic->hintManager)
        logic->hintManager->SetHighlightInfoButtonFlag(false);
    if (toolBar) {
        toolBar->StopInfoButtonGlow();
        toolBar->RemoveBadgeFromHelpButton();
    }
    // Opens at the first page, and the user may close it before the last one.
    ShowTutorialView(0, false);
    LogToolbarEvent("ToolbarHelp", FlurryAndTD);
    LogToolbarEvent("HowToPlayShownFromToolbar", FlurryAndTD);
}

void CorvaneUIManager::OnGoalsButtonPressed() {
    if (!IsToolbarButtonsActive()) return;
    // With goals enabled their screen opens and any open promotion tray is closed; otherwise a
    // message box explains that they are unavailable. Both paths log the toolbar press, which is
    // why the first one logs before it returns.
    if (KivoGoalsManager::IsGoalsEnabled()) {
        ShowGoalsUI({}, false);
        if (toolBar) toolBar->ForceAllCrossPromoTraysClosed();
        LogToolbarEvent("ToolbarGoals", FlurryAndTD);
        return;
    }
    if (KivoMessageBoxController* box = CreateMessageBox()) {
        box->SetTitle(KivoLocalization::Get(LOCKED_GOALS_PROMPT_TITLE))
            .SetMainText(KivoLocalization::Get(GOALS_UNAVAILABLE_MESSAGE))
            .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Feature_Progression")
            .SetButton1(KivoLocalization::Get(OK), {}, KivoMessageBoxController::ButtonColor::Blue);
        ShowMessageBox(box);
    }
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "PopupShown", "parameter_popup_name", "goals_popup",
                                   "parameter_goals_unavailable", "unavailable");
    LogToolbarEvent("ToolbarGoals", FlurryAndTD);
}

void CorvaneUIManager::ShowGoalsUI(Action onDonePressed, bool shouldAwardGoals) {
    // The base call comes first because goalController is adjusted right after it, and changes
    // made earlier could miss the controller it shows.
    TavoUIManager::ShowGoalsUI(std::move(onDonePressed), shouldAwardGoals);
    if (goalController) goalController->SetPlayButtonsVisible(false);
    // The progress bar is raised only when goals are being awarded, so that it isn't covered by
    // the goals screen while the award is shown.
    if (shouldAwardGoals && progressionBarController) progressionBarController->BringToFront();
}

void CorvaneUIManager::OnPlayButtonPressed() {
    if (!IsToolbarButtonsActive()) return;
    StopPlayButtonGlow();
    ShowPlayMenu();
    LogToolbarEvent("ToolbarPlay", Flurry);
}

void CorvaneUIManager::OnHintButtonPressed() {
    if (!IsToolbarButtonsActive()) return;
    CorvaneGameLogic* logic = gameLogic();
    // The check acts as well as answers: when it returns true, the out-of-moves message takes the
    // place of the hint, and neither the hint nor its sound is played.
    if (logic && !logic->AttemptToShowOutOfMovesMessage()) {
        logic->PerformHints();
        if (auto audio = CorvaneAudioManager::gameInstance(); audio && audio->audioHooks)
            audio->PlayNextRandomAudioHook(audio->audioHooks->hintButtonSounds, true);
    }
    // The glow stops and the press is logged even when no hint was given.
    if (toolBar) toolBar->StopHintButtonGlow();
    LogToolbarEvent("ToolbarHint", Flurry);
}

// ---- views

KivoFTUEHelpController* CorvaneUIManager::ShowHowToPlayPages(const std::string& path, int startPageNumber,
                                                             bool keepOpenUntilEnd, bool logClose) {
    // An empty path or a failed creation returns null before anything is shown, so the gameplay
    // timer keeps running in that case.
    if (path.empty()) return nullptr;
    auto* view = InstantiateMultiLayoutUI<KivoFTUEHelpController>(path);
    if (!view) return nullptr;
    // The pages must know before the first one shows whether they may be closed early.
    view->SetKeepOpenUntilEnd(keepOpenUntilEnd);
    view->ShowPage(startPageNumber);
    // The page view doesn't close itself here: this callback dismisses it, then logs the close if
    // the caller asked for that. The view pointer is captured raw, which relies on the callback
    // being run only while the view exists.
    view->SetOnCloseButtonPressed([this, view, logClose] {
        DismissView(view);
        if (logClose) LogToolbarEvent(KivoAnalyticsKeys::HOW_TO_PLAY_CLOSE, TreasureData);
    });
    ShowView(view);
    // Pausing comes last, once the pages are really being shown, so play time doesn't count while
    // the user reads.
    PauseGameplayTimer();
    return view;
}

// Differs from ShowTutorialHowToPlayView in the path of its pages and in logging the close.
KivoFTUEHelpController* CorvaneUIManager::ShowTutorialView(int startPageNumber, bool argKeepOpenUntilEnd) {
    return ShowHowToPlayPages(ViewPath(&CorvaneLazyLoadingDefinitions::tutorialViewPath), startPageNumber,
                              argKeepOpenUntilEnd, true);
}

KivoFTUEHelpController* CorvaneUIManager::ShowTutorialHowToPlayView(int startPageNumber, bool argKeepOpenUntilEnd) {
    return ShowHowToPlayPages(ViewPath(&CorvaneLazyLoadingDefinitions::howToPlayViewPath), startPageNumber,
                              argKeepOpenUntilEnd, false);
}

// Both help views are of this one type, so this is true for either of them, not just the tutorial.
bool CorvaneUIManager::IsTutorialViewShowing() { return IsShowingUI<KivoFTUEHelpController>(); }

// Goes through the view's close button instead of calling DismissView, so the callback set in
// ShowHowToPlayPages runs and the close is logged where it should be.
void CorvaneUIManager::DismissTutorialView() {
    if (auto* view = GetShowingUI<KivoFTUEHelpController>()) view->OnCloseButtonPressed();
}

// A finished game opens the results, and a game still in progress opens the score popup. The popup
// is skipped when its path is empty or it can't be created, but the press is logged regardless.
void CorvaneUIManager::OnMidGameScoreButtonPressed() {
    CorvaneGameLogic* logic = gameLogic();
    if (logic && logic->IsGameCompleted()) {
        ShowResultsMenu(false, false);
        // The results open at the trophy: the score button turns them to the page of the scores.
        if (gameResultsController) gameResultsController->OnPageButtonDown(true);
    } else if (std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::midGameScorePopupPath); !path.empty()) {
        if (auto* score = InstantiateMultiLayoutUI<CorvaneMidGameScoreController>(path)) {
            // Without a logic state the round falls back to 1.
            const int round = logic && logic->playerLogicState ? logic->playerLogicState->currentRoundIndex : 1;
            const CorvaneModelRules* rules = logic && logic->model ? logic->model->rules().get() : nullptr;
            // Anything below 2 is passed on as round 1, so an index of 0 or 1 gives 1 and an index
            // of 3 gives 3. Without rules the target score is 10, and without logic both teams are
            // null.
            score->ConfigureScoreInfo(round < 2 ? 1 : round, rules ? rules->scoreRequirement : 10,
                                      logic ? logic->GetAllyTeam() : nullptr,
                                      logic ? logic->GetOpponentTeam() : nullptr);
            ShowView(score);
        }
    }
    LogToolbarEvent("GameScoreView", Flurry);
}

void CorvaneUIManager::ShowEmojiStylePopup() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetImage("Message Box Images/img_messagebox_new_emote_art_style")
        .SetTitle(KivoLocalization::Get(EMOJI_STYLE_PROMPT_TITLE))
        .SetMainText(KivoLocalization::Get(EMOJI_STYLE_PROMPT_BODY))
        .SetButton1(KivoLocalization::Get(CLOSE), {}, KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(KivoLocalization::Get(GENERAL_TRY_IT_NOW), [] {
            // The game manager is looked up when the button is pressed, not when the box is built,
            // so no stale pointer is kept while the box waits.
            if (auto* gm = CorvaneGameManager::AsGM()) gm->ReloadAvatarAssetsFromStyleSwap(true);
        });
    ShowMessageBox(box);
}

void CorvaneUIManager::OnDailyStreakNewFeaturePromptPlayClicked() {
    // If the results are up, they and the progress display are cleared away and the HUD is brought
    // back before the base handles the press, so it starts from the table and not from under the
    // results.
    if (IsGameResultsShowing()) {
        DismissResultsMenu(true, {});
        HideProgressionUI();
        ShowHUD(true);
    }
    TavoUIManager::OnDailyStreakNewFeaturePromptPlayClicked();
}

// ---- play menu

KivoPlayMenuController* CorvaneUIManager::BuildPlayMenuController() {
    std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::playMenuPath);
    if (path.empty()) return nullptr;
    // The menu is created under the UI root if there is one; otherwise it gets no parent.
    return InstantiateMultiLayoutUI<KivoPlayMenuController>(path, uiRoot ? &uiRoot->node() : nullptr);
}

void CorvaneUIManager::ConfigurePlayMenuBeforeShowing() {
    TavoUIManager::ConfigurePlayMenuBeforeShowing();
    KivoBackgroundDimmer* dimmer = playMenu ? playMenu->dimmer() : nullptr;
    if (!dimmer) return;
    // An existing collider is reused, so showing the menu again doesn't pile up more of them on
    // the dimmer.
    auto* box = dimmer->GetComponent<BoxCollider>();
    if (!box) box = dimmer->node().AddComponent<BoxCollider>();
    // The size is taken from the dimmer's rectangle at each showing, since the rectangle may have
    // changed with the screen. Depth is zero because the dimmer is flat.
    if (auto* rect = dimmer->node().transformAs<RectTransform>())
        box->size = Vector3(rect->size().x, rect->size().y, 0);
}

void CorvaneUIManager::ConfigureDefaultPlayMenuButtons() {
    TavoUIManager::ConfigureDefaultPlayMenuButtons();
    CorvaneUserSettings* settings = GameSettings();
    // With the relaxed setting on, the base's buttons stay as they are. If the settings can't be
    // reached, the user is treated as not having chosen the relaxed game.
    if (!playMenu || (settings && settings->relaxedModeSetting)) return;
    // The relaxed game steps aside only for the other game; without leagues it is the menu's one way to play.
    bool otherGameShown = false;
    // One RandomDeal button switched on in any layout is enough. Each button's own active flag is
    // read, so a button in a layout that isn't displayed counts too.
    playMenu->ForEachLayout([&](KivoPlayMenuElements& e) {
        for (KivoTMPButton* b : e.GetPlayMenuButton(PlayMenuButtons::RandomDeal))
            otherGameShown = otherGameShown || (b && b->node().activeSelf());
    });
    if (!otherGameShown) return;
    // Past this point RandomDeal is known to be available, so hiding NumberedDeal can't leave the
    // menu without a game to start.
    playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::NumberedDeal, false);
    auto* gm = dynamic_cast<TavoGameManager*>(KivoGameManagerBase::instance().get());
    // The new label depends on a TavoGameManager with a string configuration; without one the
    // button keeps its text.
    if (const TavoLocStringConfiguration* config = gm ? gm->GetLocStrings() : nullptr)
        SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons::RandomDeal,
                                                 config->playMenuNewGameWithoutCompetitive);
}

void CorvaneUIManager::DealNewGameFromPlayMenu() {
    CorvaneGameLogic* logic = gameLogic();
    if (!logic) return;
    // The tutorial state is updated before IsTutorialDeal is asked below, so the choice of how to
    // start rests on the updated answer.
    logic->UpdateTutorialDealToExitTutorial(false);
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    // The league starts the game only if leagues are enabled, the deal is a tutorial one and a
    // league game is active. An active league game with an ordinary deal, for example, still goes
    // to DealNewGame.
    if (leagues && logic->IsTutorialDeal() && leagues->IsLeaguesGameActive())
        leagues->StartGame();
    else
        logic->DealNewGame();
}

void CorvaneUIManager::DismissPlayMenu() {
    if (playMenu) {
        auto* gm = KivoGameManagerBase::instance().get();
        // The game manager hears that the blocking view is gone through the callback handed to the
        // dismissal, not straight away, so it isn't told while the menu is still being closed.
        DismissView(
            playMenu.get(), {},
            [gm] {
                if (gm) gm->OnBlockingViewDismissed();
            },
            true, true, true);
    }
    // This and the HUD step run even if there was no menu to dismiss, so the call also restores
    // the table's usual look.
    if (CorvaneGameLogic* logic = gameLogic(); logic && logic->ShouldGlowPlayButton()) StartPlayButtonGlow();
    // The HUD stays hidden while round or game results are up, since they are still in front of
    // the table.
    if (!IsRoundResultsShowing() && !IsGameResultsShowing()) ShowHUD(true);
}

void CorvaneUIManager::OnPlayMenuOnlinePressed(const std::string& location) {
    // The results are closed first, so the online game the base goes on to open doesn't begin
    // beneath them.
    DismissResultsMenu(true, {});
    TavoUIManager::OnPlayMenuOnlinePressed(location);
}

// The other features are held back both during a tutorial game and just before the first one
// starts, when IsTutorialGameActive alone might not report it yet.
bool CorvaneUIManager::AreNonTutorialPlayMenuFeaturesEnabled() {
    if (CorvaneGameLogic* logic = gameLogic(); logic && logic->WillStartFirstTutorialGame()) return false;
    return !IsTutorialGameActive();
}

bool CorvaneUIManager::ShouldSuppressForfeitWarning() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    // A tutorial deal played while a league game is active must still warn about forfeiting,
    // whatever the base would say. In all other cases the base decides.
    if (leagues && leagues->IsLeaguesGameActive() && IsTutorialGameActive()) return false;
    return TavoUIManager::ShouldSuppressForfeitWarning();
}

// ---- settings

void CorvaneUIManager::ShowSettingsMenu() {
    auto gm = KivoGameManagerBase::instance();
    // The menu is built on first use. The pointer is tested again before showing, because the
    // caching step may not have produced a menu.
    if (!settingsMenu)
        if (CorvaneGameManager* game = CorvaneGameManager::AsGM()) game->PreCacheSettingsMenu();
    // The entries are refreshed before the menu is shown, so the user doesn't see old values
    // change.
    if (gm) gm->UpdateSettingsMenu();
    if (settingsMenu) ShowView(settingsMenu.get());
    // The answer arrives through a callback, possibly after the menu is already open, so the badge
    // and the scroll are applied to it then. When nothing is waiting, the menu is left as it is.
    if (gm)
        gm->IsCustomerServiceResponseWaiting({this, [this](bool waiting) {
                                                  if (!waiting) return;
                                                  UpdateSettingsMenuBadging(true);
                                                  ScrollSettingsMenuToEntry("Information");
                                              }});
    StopPlayButtonGlow();
    if (gm) gm->PauseGameplayTimer();
}

// Marks both places that lead to the answer: the button that opens the settings and the row inside
// the menu. If the menu hasn't been built, only the button changes, and ShowSettingsMenu asks
// again when it opens.
void CorvaneUIManager::UpdateCustomerServiceBadging(bool argShouldShowBadging) {
    UpdateSettingsMenuBadging(argShouldShowBadging);
    SetSettingsButtonBadgeVisible(argShouldShowBadging);
}

void CorvaneUIManager::UpdateSettingsMenuBadging(bool argShouldShowBadging) {
    if (!settingsMenu) return;
    // The id can match several rows, one in each layout, and all are changed so that turning the
    // screen doesn't bring up a row with an outdated badge.
    settingsMenu->ForEachEntryWithID("Support", [argShouldShowBadging](KivoListViewEntryBase& row) {
        if (argShouldShowBadging)
            row.AddBadgeToButton(1);
        else
            row.RemoveBadgeFromButton();
    });
}

void CorvaneUIManager::ResetHUDHeaderValues() {
    if (!inGameHeader) return;
    inGameHeader->SetScoreText("0");
    inGameHeader->SetMovesText("0");
    // Zero goes through the same time formatter instead of a fixed string, so the reset header
    // follows its format.
    inGameHeader->SetTimeText(KivoLocalization::ToTimeString(0));
}

void CorvaneUIManager::ScrollSettingsMenuToEntry(std::string_view id) {
    if (!settingsMenu) return;
    // One row per layout carries the id; each layout's list brings its own first one into view.
    std::vector<const KivoListViewElements*> scrolled;
    for (KivoListViewEntryBase* row : settingsMenu->GetAllListViewEntriesForID(id)) {
        auto* layout = row->node().GetComponentInParent<KivoListViewElements>(true);
        auto* rect = row->node().transformAs<RectTransform>();
        // A layout is recorded only once a usable row is found, so a row without a rectangle
        // doesn't use up its layout's turn. With rows 1 and 2 in one layout and row 3 in another,
        // the first list moves to row 1, row 2 is skipped and the second list moves to row 3.
        if (!layout || !layout->scrollRect || !rect || std::ranges::find(scrolled, layout) != scrolled.end()) continue;
        scrolled.push_back(layout);
        ScrollRectExtensions::AutoPositionToItem(*layout->scrollRect, *rect);
    }
}
