/*
 * Drives the toolbar and the in-game header from the state of the current deal. The toolbar's undo
 * slot has two roles, a plain undo and a way into the leagues hub, and one shared decision picks
 * the role both when the button is dressed and when its interaction is refreshed. The default
 * sprite has to be saved during set-up, because the leagues role overwrites it and the undo role
 * puts it back. The header's button changes between daily challenges and the mid-game score in a
 * similar way. Methods that change the toolbar or header skip that work while it is absent.
 */
#include "cardtable/ui/TavoUIManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoLocStringConfiguration.h"
#include "cardtable/ui/TavoUIManagerSupport.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "goals/daily/TavoGoalsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"
#include "util/localization/KivoLocalization.h"

using namespace tavo_ui;

// ---- toolbar

void TavoUIManager::InitToolbar() {
    if (!toolBar) return;
    // The framework built the toolbar's layouts; this only brings the current one forward.
    toolBar->HandleScreenSizeChanged(currentLayout());
    // Saved before the button is configured: the leagues look replaces this sprite, and
    // SetUndoToolbarButtonAsUndo takes the default from here.
    toolbarButtonUndoSprite = toolBar->GetDefaultUndoButtonSprite();
    ConfigureUndoToolbarButton();
    RefreshPlayMenuBadges();
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) {
        KivoEvent<>::Listener badge(this, &TavoUIManager::RefreshPlayMenuBadges);
        // The check keeps a repeated initialisation from adding a second listener, which would
        // refresh the badges twice for one ticket.
        if (!online->onNewTicketDispensed.IsSubscribed(badge)) online->onNewTicketDispensed.Subscribe(badge);
    }
}

void TavoUIManager::ShowDealBasedToolbarButtons() {
    // The base goes first, so the choices made below for the undo, goals and help buttons have the
    // last word.
    KivoUIManager::ShowDealBasedToolbarButtons();
    ConfigureUndoToolbarButton();
    ConfigureGoalToolbarButton();
}

// Goals and Help take turns: a single flag shows one and hides the other.
void TavoUIManager::ConfigureGoalToolbarButton() {
    if (!toolBar) return;
    bool goalsVisible = TavoGoalsManager::AreGoalsVisibleToTheUserThisSession();
    toolBar->ShowToolbarButton(KivoToolbarButtons::Goals, goalsVisible);
    toolBar->ShowToolbarButton(KivoToolbarButtons::Help, !goalsVisible);
}

// With leagues enabled, the answer is true when there is no current deal and during a timed
// tourney deal; for other deals the leagues manager decides. The missing deal must be tested
// before the type is read.
bool TavoUIManager::ShouldShowUndoToolbarButtonAsLeagues() {
    if (!LeaguesEnabled()) return false;
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (!deal || deal->type == DealType::TimedTourneyGame) return true;
    return TavoLeaguesManager::Instance()->IsCurrentDealLeaguesGame();
}

void TavoUIManager::ConfigureUndoToolbarButton() {
    if (!toolBar) return;
    if (OnlineGameWaitingOrPlaying()) {
        // The order matters: the leagues set-up turns interaction on, so switching it off has to
        // follow. Reversed, the button could be pressed while an online game is waiting or
        // running.
        SetUndoToolbarButtonAsLeagues();
        toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::Undo, false);
    } else if (ShouldShowUndoToolbarButtonAsLeagues()) {
        SetUndoToolbarButtonAsLeagues();
    } else {
        SetUndoToolbarButtonAsUndo();
    }
}

void TavoUIManager::SetUndoToolbarButtonAsLeagues() {
    if (!toolBar) return;
    toolBar->ShowToolbarButton(KivoToolbarButtons::Undo, true);
    toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::Undo, true);
    toolBar->SetToolbarButtonCallback(KivoToolbarButtons::Undo,
                                      {this, [this] {
                                           TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
                                           if (!leagues) return;
                                           // A second press while the hub comes in would play its sound,
                                           // log its showing and run its checks once more.
                                           TavoLeaguesUIManager* hubs = leagues->uiManager.get();
                                           if (hubs && IsViewDisplayed(hubs->leaguesHubController())) return;
                                           leagues->ShowLeaguesHubUI(false, true, false);
                                       }});
    toolBar->SetUndoButtonSprite(toolbarButtonLeaguesSprite);
    // Without a string configuration the button keeps the label it had.
    if (const TavoLocStringConfiguration* config = LocStrings())
        toolBar->SetUndoButtonLabel(config->toolbarButtonCompetitiveGame);
}

// Visibility and interaction stay as they were;
// UpdateToolbarUndoButtonInteractionForCurrentGameState works out whether undo can be pressed.
void TavoUIManager::SetUndoToolbarButtonAsUndo() {
    if (!toolBar) return;
    toolBar->SetToolbarButtonCallback(KivoToolbarButtons::Undo, {this, &TavoUIManager::OnUndoButtonPressed});
    toolBar->SetUndoButtonSprite(toolbarButtonUndoSprite);
    toolBar->SetUndoButtonLabel(KivoLocalization::GetLocString(TOOLBAR_UNDO));
}

// Tests the cases in the same order as ConfigureUndoToolbarButton, so that look and interaction
// agree: an online game locks the button, the leagues role keeps it open, and plain undo asks the
// game logic, where a missing logic counts as unavailable.
void TavoUIManager::UpdateToolbarUndoButtonInteractionForCurrentGameState() {
    if (!toolBar) return;
    bool interactable;
    if (OnlineGameWaitingOrPlaying())
        interactable = false;
    else if (ShouldShowUndoToolbarButtonAsLeagues())
        interactable = true;
    else {
        TavoGameLogic* logic = tavoGameLogic();
        interactable = logic && logic->IsUndoAvailableForCurrentState();
    }
    toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::Undo, interactable);
}

void TavoUIManager::OnUndoButtonPressed() {
    if (!IsToolbarButtonsActive()) return;
    if (KivoGameLogic* logic = gameLogic()) logic->PerformUndo();
}

void TavoUIManager::OnSettingButtonPressed() {
    if (!IsToolbarButtonsActive()) return;
    ShowSettingsMenu();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SettingsEnter");
}

void TavoUIManager::ToggleToolbar(Action onComplete) {
    KivoUIManager::ToggleToolbar(std::move(onComplete));
    // Read after the base toggle, so the tracker follows the state that call leaves behind; a
    // missing toolbar counts as hidden.
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->SetTrackerVisibility(toolBar && toolBar->IsToolbarShowing());
}

void TavoUIManager::ShowHUD(bool argShowHUD) {
    KivoUIManager::ShowHUD(argShowHUD);
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->SetTrackerVisibility(argShowHUD);
}

void TavoUIManager::SetWidgetInteraction(bool allow) {
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->SetTrackerInteractable(allow);
}

// The bars are asked first through their own hit tests, using the UI camera; the general raycast
// runs when none of them claims the point.
bool TavoUIManager::IsScreenPointBlockedByUI(Vector2 screenPosition) {
    Camera* camera = GetUICamera();
    if (toolBar && toolBar->BlocksScreenPoint(screenPosition, camera)) return true;
    if (inGameHeader && inGameHeader->BlocksScreenPoint(screenPosition, camera)) return true;
    if (timedEventToolbar && timedEventToolbar->node().activeInHierarchy() &&
        timedEventToolbar->BlocksScreenPoint(screenPosition, camera))
        return true;
    // Menus that stand off the view stack (the emote wheel, its page button) leave the cards
    // touchable, so what they draw over the hand must keep its taps.
    const RaycastResult top = PointerDispatcher::RaycastTop(screenPosition);
    return top.isValid() && top.isUI;
}

// ---- header

void TavoUIManager::CreateInGameHeader() {
    KivoUIManager::CreateInGameHeader();
    if (!inGameHeader) return;
    inGameHeader->HandleScreenSizeChanged(currentLayout());
    // The score button is the starting look; the UpdateHeaderButtonForGameType call at the end
    // swaps it when a daily deal is already current.
    inGameHeader->SetDealTypeButtonCallback({this, &TavoUIManager::OnMidGameScoreButtonPressed});
    inGameHeader->SetDealTypeButtonImage(WinningDealImages::Local);
    inGameHeader->SetDealTypeButtonVisible(true);
    inGameHeader->SetScoreVisibility(false);
    inGameHeader->SetMovesVisibility(false);
    inGameHeader->SetTimeVisibility(false);
    UpdateHeaderButtonForGameType();
}

// Both branches set callback and image together, so a header that outlives a daily deal does not
// keep the daily button. No logic or no deal gives the score button.
void TavoUIManager::UpdateHeaderButtonForGameType() {
    if (!inGameHeader) return;
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (deal && deal->type == DealType::Daily) {
        inGameHeader->SetDealTypeButtonCallback({this, [this] {
                                                     if (IsToolbarButtonsActive()) ShowDailyChallengesUI({}, "Header");
                                                 }});
        inGameHeader->SetDealTypeButtonImage(WinningDealImages::Daily);
    } else {
        inGameHeader->SetDealTypeButtonCallback({this, &TavoUIManager::OnMidGameScoreButtonPressed});
        inGameHeader->SetDealTypeButtonImage(WinningDealImages::Local);
    }
}

std::string TavoUIManager::GetTrophyRoomSolvedTextFormat() { return KivoLocalization::Get(TROPHY_ROOM_SOLVED); }
