#include "cardtable/ui/TavoUIManager.h"

#include <algorithm>
#include <cmath>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoLocStringConfiguration.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/daily/TavoGoalsManager.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/picker/TavoCustomizeEmotePicker.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/TavoPlayerProfilePageController.h"
#include "social/profile/TavoPlayerProfilesLazyLoadingDefinitions.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoUIManager) {
    r.Field("toolbarButtonLeaguesSprite", &TavoUIManager::toolbarButtonLeaguesSprite);
    r.Field("curtainsTransitionView", &TavoUIManager::curtainsTransitionView);
    r.Field("playfieldWidgetAnchor", &TavoUIManager::playfieldWidgetAnchor);
    r.Field("defaultInAppPlayfieldBannersOpaqueValue", &TavoUIManager::defaultInAppPlayfieldBannersOpaqueValue);
    r.Op("ShowStatisticsMenu", &TavoUIManager::ShowStatisticsMenu);
    r.Op("OnUndoButtonPressed", &TavoUIManager::OnUndoButtonPressed);
    r.Op("OnSettingButtonPressed", &TavoUIManager::OnSettingButtonPressed);
    r.Op("OnPlayMenuNewGamePressed", &TavoUIManager::OnPlayMenuNewGamePressed);
    r.Op("OnPlayMenuLeaguesPressed", &TavoUIManager::OnPlayMenuLeaguesPressed);
    r.Op("OnDailyChallengerCloseButtonPressed", &TavoUIManager::OnDailyChallengerCloseButtonPressed);
}

namespace {
using DealType = KivoDealBase::Type;
using ButtonColor = KivoMessageBoxController::ButtonColor;

// The leagues' screens, while the leagues are on.
TavoLeaguesUIManager* LeaguesUI() {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return nullptr;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->uiManager.get() : nullptr;
}

constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(static_cast<int32_t>(value)); }
constexpr LocKey::Kivo FORFEIT_TITLE_FORMAT = Key(0x695901e0);
constexpr LocKey::Kivo FORFEIT_MESSAGE_FORMAT = Key(0x70766b09);
constexpr LocKey::Kivo FORFEIT_ONLINE_GAME = Key(0xfd14344f);
constexpr LocKey::Kivo FORFEIT_RANDOM_GAME = Key(0x0b7774e2);
constexpr LocKey::Kivo TOOLBAR_UNDO = Key(0xbc409926);
constexpr LocKey::Kivo STATISTICS_TITLE = LocKey::KivoKey("STATISTICS");
constexpr LocKey::Kivo RESET_STATISTICS = LocKey::KivoKey("RESET");
constexpr LocKey::Kivo RESET_STATISTICS_MESSAGE = LocKey::KivoKey("RESET_WARNING");
constexpr LocKey::Kivo YES = Key(0x86a26974);
constexpr LocKey::Kivo CANCEL = Key(0x89f4f3c2);
constexpr LocKey::Kivo NO_INTERNET_TITLE = Key(0x9f5ad74b);
constexpr LocKey::Kivo NO_INTERNET_MESSAGE = LocKey::KivoKey("NO_INTERNET_ERROR_MESSAGE");
constexpr LocKey::Kivo OK = LocKey::KivoKey("OK");
constexpr LocKey::Kivo DAILY_TOAST_DEALING = Key(0xce924fe5);
constexpr LocKey::Kivo DAILY_TOAST_PLAYING = Key(0x2bc19a2e);
constexpr LocKey::Kivo TROPHY_ROOM_SOLVED = Key(0x0f509899);

/// The card-game manager's loc-string configuration.
const TavoLocStringConfiguration* LocStrings() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    return gm ? gm->GetLocStrings() : nullptr;
}

std::string Text(LocString TavoLocStringConfiguration::*member) {
    const TavoLocStringConfiguration* config = LocStrings();
    return config ? (config->*member).Get() : std::string();
}

bool LeaguesEnabled() { return TavoLeaguesManager::IsLeaguesEnabled(); }

bool OnlinePlayEnabled() {
    // TODO(online): online play stays dormant in this game
    return false;
}

bool OnlineGameWaitingOrPlaying() {
    // TODO(online): an online game being waited for or played
    return false;
}

bool TournamentGameActive() {
    // TODO(events): a timed tournament game is active
    return false;
}

bool LeaguesGameActive() { return LeaguesEnabled() && TavoLeaguesManager::Instance()->IsLeaguesGameActive(); }
}  // namespace

Ref<TavoUIManager> TavoUIManager::TavoInstance() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return Ref<TavoUIManager>(dynamic_cast<TavoUIManager*>(ui.get()));
}

TavoUIManager::TavoUIManager() = default;

TavoGameLogic* TavoUIManager::tavoGameLogic() const { return dynamic_cast<TavoGameLogic*>(gameLogic()); }

// ---- life cycle

void TavoUIManager::DoFirstUpdate() {
    KivoUIManager::DoFirstUpdate();
    InitSupportedOrientations();
    InitToolbar();
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->DoFirstUpdate();
    if (curtainsTransitionView) curtainsTransitionView->node().SetActive(false);
}

void TavoUIManager::HandleScreenResize() {
    KivoUIManager::HandleScreenResize();
    if (KivoGoalsController* goals = goalsScreenController(); goals && !IsViewDisplayed(goals))
        goals->HandleScreenSizeChanged(currentLayout());
    if (TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable())
        TavoPlayerProfileManager::instance()->HandleScreenSizeChanged(currentLayout());
    if (TavoEmoteManager::IsEmotesSupported())
        if (auto& emoteUI = TavoEmoteManager::instance()->emoteUIManager)
            emoteUI->HandleScreenSizeChanged(currentLayout());
}

void TavoUIManager::HandleShownView(KivoIPresentableUIView* view) {
    KivoUIManager::HandleShownView(view);
    if (TavoEmoteManager::IsEmotesSupported()) {
        TavoEmoteManager::instance()->DismissEmoteMenu(true);
        TavoEmoteManager::instance()->UpdateEmoteMenuIndicators(false);
    }
}

// ---- toolbar

void TavoUIManager::InitToolbar() {
    if (!toolBar) return;
    // The framework built the toolbar's layouts; this only brings the current one forward.
    toolBar->HandleScreenSizeChanged(currentLayout());
    toolbarButtonUndoSprite = toolBar->GetDefaultUndoButtonSprite();
    ConfigureUndoToolbarButton();
    RefreshPlayMenuBadges();
    // TODO(online): the online manager's new-ticket event attaches the badge to the play button
}

void TavoUIManager::ShowDealBasedToolbarButtons() {
    KivoUIManager::ShowDealBasedToolbarButtons();
    ConfigureUndoToolbarButton();
    ConfigureGoalToolbarButton();
}

void TavoUIManager::ConfigureGoalToolbarButton() {
    if (!toolBar) return;
    bool goalsVisible = TavoGoalsManager::AreGoalsVisibleToTheUserThisSession();
    toolBar->ShowToolbarButton(KivoToolbarButtons::Goals, goalsVisible);
    toolBar->ShowToolbarButton(KivoToolbarButtons::Help, !goalsVisible);
}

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
                                      {this, [] {
                                           if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
                                               leagues->ShowLeaguesHubUI(false, true, false);
                                       }});
    toolBar->SetUndoButtonSprite(toolbarButtonLeaguesSprite);
    if (const TavoLocStringConfiguration* config = LocStrings())
        toolBar->SetUndoButtonLabel(config->toolbarButtonCompetitiveGame);
}

void TavoUIManager::SetUndoToolbarButtonAsUndo() {
    if (!toolBar) return;
    toolBar->SetToolbarButtonCallback(KivoToolbarButtons::Undo, {this, &TavoUIManager::OnUndoButtonPressed});
    toolBar->SetUndoButtonSprite(toolbarButtonUndoSprite);
    toolBar->SetUndoButtonLabel(KivoLocalization::GetLocString(TOOLBAR_UNDO));
}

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
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->SetTrackerVisibility(toolBar && toolBar->IsToolbarShowing());
}

void TavoUIManager::ShowHUD(bool argShowHUD) {
    KivoUIManager::ShowHUD(argShowHUD);
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->SetTrackerVisibility(argShowHUD);
}

void TavoUIManager::SetWidgetInteraction(bool allow) {
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->SetTrackerInteractable(allow);
}

bool TavoUIManager::IsScreenPointBlockedByUI(Vector2 screenPosition) {
    Camera* camera = GetUICamera();
    if (toolBar && toolBar->BlocksScreenPoint(screenPosition, camera)) return true;
    if (inGameHeader && inGameHeader->BlocksScreenPoint(screenPosition, camera)) return true;
    // TODO(events): the active timed-event toolbar blocks its own rectangle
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
    inGameHeader->SetDealTypeButtonCallback({this, &TavoUIManager::OnMidGameScoreButtonPressed});
    inGameHeader->SetDealTypeButtonImage(WinningDealImages::Local);
    inGameHeader->SetDealTypeButtonVisible(true);
    inGameHeader->SetScoreVisibility(false);
    inGameHeader->SetMovesVisibility(false);
    inGameHeader->SetTimeVisibility(false);
    UpdateHeaderButtonForGameType();
}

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

// ---- play menu

void TavoUIManager::InitPlayMenu() {
    if (KivoPlayMenuController* menu = BuildPlayMenuController()) playMenu = Ref<KivoPlayMenuController>(menu);
    KivoUIManager::InitPlayMenu();
    ConfigurePlayMenuBeforeShowing();
}

void TavoUIManager::ShowPlayMenu(Action onComplete) {
    ConfigurePlayMenuBeforeShowing();
    KivoUIManager::ShowPlayMenu(std::move(onComplete));
    // TODO(online): the OnlineGame button's badge follows the online manager's ticket badge
    // TODO(events): the dynamic-event collection badges its buttons and is told the menu opened
    if (KivoGameLogic* logic = gameLogic()) logic->UpdatePlayMenuOpenedDate();
    if (!ShouldBadgePlayMenu() && toolBar) toolBar->RemoveBadgeFromPlayButton();
}

void TavoUIManager::ConfigurePlayMenuBeforeShowing() {
    if (playMenu)
        for (PlayMenuButtons b :
             {PlayMenuButtons::Multiplayer, PlayMenuButtons::DailyChallenge, PlayMenuButtons::DailyTournament,
              PlayMenuButtons::NumberedDeal, PlayMenuButtons::RandomDeal, PlayMenuButtons::ReplayDeal,
              PlayMenuButtons::WinningDeal, PlayMenuButtons::OnlineGame})
            playMenu->SetPlayMenuButtonVisible(b, false);
    if (!AttemptToConfigureTutorialOnlyPlayMenuButtons()) ConfigureDefaultPlayMenuButtons();
}

bool TavoUIManager::IsTutorialGameActive() {
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    return deal && deal->type == DealType::Tutorial && logic->IsGameInProgress();
}

bool TavoUIManager::AreNonTutorialPlayMenuFeaturesEnabled() { return !IsTutorialGameActive(); }

bool TavoUIManager::AttemptToConfigureTutorialOnlyPlayMenuButtons() {
    if (!IsTutorialGameActive()) return false;
    if (playMenu) {
        playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::NumberedDeal, true);
        if (const TavoLocStringConfiguration* config = LocStrings())
            SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons::NumberedDeal, config->playMenuDuringFTUE);
        playMenu->SetPlayMenuButtonCallback(PlayMenuButtons::NumberedDeal,
                                            {this, &TavoUIManager::OnPlayMenuNewGamePressedFromTutorial});
    }
    return true;
}

void TavoUIManager::ConfigureDefaultPlayMenuButtons() {
    if (!playMenu) return;
    const TavoLocStringConfiguration* config = LocStrings();
    playMenu->SetPlayMenuButtonCallback(PlayMenuButtons::NumberedDeal,
                                        {this, &TavoUIManager::OnPlayMenuNewGamePressed});
    playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::NumberedDeal, true);
    if (LeaguesEnabled()) {
        playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::RandomDeal, true);
        playMenu->SetPlayMenuButtonCallback(PlayMenuButtons::RandomDeal,
                                            {this, &TavoUIManager::OnPlayMenuLeaguesPressed});
        if (config) {
            SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons::RandomDeal, config->playMenuCompetitiveGame);
            SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons::NumberedDeal, config->playMenuRelaxedGame);
        }
    } else if (config) {
        SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons::NumberedDeal,
                                                 config->playMenuNewGameWithoutCompetitive);
    }
    if (OnlinePlayEnabled()) {
        playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::OnlineGame, true);
        playMenu->SetPlayMenuButtonCallback(PlayMenuButtons::OnlineGame,
                                            {this, [this] { OnPlayMenuOnlinePressed("MPPlayMenu"); }});
        if (config) SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons::OnlineGame, config->playMenuOnlineGame);
        // TODO(online): the free-play icon with an online ticket or ads off, else the watch-an-ad icon; no
        // icon when the online manager uses interstitials in place of rewarded ads
    }
    playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::DailyTournament, false);
    playMenu->SetPlayMenuNewDailyChallengeIconActive(false);
}

void TavoUIManager::OnPlayMenuNewGamePressedFromTutorial() {
    OnPlayMenuNewGamePressed();
    RefreshPlayMenuBadges();
}

void TavoUIManager::SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons button, const LocString& locString) {
    if (locString.KivoKey() != LocKey::Kivo::INVALID_KEY) {
        if (playMenu) playMenu->SetPlayMenuButtonLocalization(button, locString.KivoKey());
    } else if (locString.GameKey() != LocKey::Game::INVALID_KEY) {
        if (playMenu) playMenu->SetPlayMenuButtonLocalization(button, locString.GameKey());
    } else {
        KivoLogger::LogError(Format("LocString is not set for menu button: {0}", button));
    }
}

bool TavoUIManager::ShouldBadgePlayMenu() {
    if (!AreNonTutorialPlayMenuFeaturesEnabled()) return false;
    // TODO(online), TODO(events), TODO(daily): the online ticket badge, the dynamic-event toolbar badge and
    // the daily challenger's badge notifications
    return false;
}

void TavoUIManager::RefreshPlayMenuBadges() {
    if (ShouldBadgePlayMenu() && toolBar) toolBar->AttachBadgeToPlayButton();
    if (TavoLeaguesUIManager* leaguesUI = LeaguesUI(); leaguesUI && leaguesUI->IsLeaguesHubShowing())
        if (TavoLeaguesHubController* hub = leaguesUI->existingLeaguesHubController())
            hub->ForEachLayout([](TavoLeaguesHubElements& e) {
                if (TavoLeaguesHubNextGameView* next = e.GetLeaguesHubNextGameView()) next->RefreshBadges();
            });
}

void TavoUIManager::OnPlayMenuNewGamePressed() {
    DismissPlayMenu();
    contextForAttemptedForfeit = ForfeitWarningContext::PlayMenuNewGame;
    AttemptForfeitWarningBeforeAction([this] { DealNewGameFromPlayMenu(); });
}

void TavoUIManager::OnPlayMenuLeaguesPressed() {
    DismissPlayMenu();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "LeaguesBarClick");
    contextForAttemptedForfeit = ForfeitWarningContext::PlayMenuLeagues;
    TavoLeaguesUIManager* leaguesUI = LeaguesUI();
    TavoLeaguesManager* leagues = leaguesUI ? TavoLeaguesManager::Instance() : nullptr;
    if (leagues && leagues->GetSuspendedLeaguesGameData() && leaguesUI->IsLeaguesHubShowing()) {
        ShowForfeitConfirmationDialog(
            [](bool forfeit) {
                if (!forfeit) return;
                TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
                if (!ladder) return;
                ladder->CallForfeitLeaguesGame();
                if (TavoLeaguesUIManager* ui = LeaguesUI()) ui->DimissLeaguesHubUI(false);
                ladder->StartGame();
            },
            nullptr);
        return;
    }
    AttemptForfeitWarningBeforeAction([] {
        if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) leagues->OpenLeaguesFromPlayMenu();
    });
}

void TavoUIManager::OnPlayMenuOnlinePressed(const std::string& location) {
    if (TavoGameLogic* logic = tavoGameLogic()) logic->SuspendLeaguesGame();
    // TODO(events): suspend a tournament game
    if (TavoLeaguesUIManager* leaguesUI = LeaguesUI()) leaguesUI->DimissLeaguesHubUI(false);
    DismissPlayMenu();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "MultiplayerGameClick");
    if (OnlinePlayEnabled()) {
        // TODO(online): the online manager starts an online game from `location`
    }
    (void)location;
}

// ---- forfeit warning

bool TavoUIManager::ShouldSuppressForfeitWarning() {
    switch (contextForAttemptedForfeit) {
        case ForfeitWarningContext::ForceWarning:
            return false;
        case ForfeitWarningContext::ForceNoWarning:
            return true;
        default:
            break;
    }
    if (OnlineGameWaitingOrPlaying()) return false;
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (!logic || !logic->IsGameInProgress()) return true;  // nothing to forfeit
    if (LeaguesGameActive()) {
        bool canForfeit = TavoLeaguesManager::Instance()->CanForfeitLeaguesGame();
        if (contextForAttemptedForfeit != ForfeitWarningContext::PlayMenuLeagues || !canForfeit) return true;
    }
    if (TournamentGameActive()) return true;
    if (deal && deal->type == DealType::Daily && !logic->IsGameInProgress() &&
        (contextForAttemptedForfeit == ForfeitWarningContext::PlayMenuNewGame ||
         contextForAttemptedForfeit == ForfeitWarningContext::PlayMenuLeagues))
        return true;
    return false;
}

void TavoUIManager::RunForfeitStep(const DoneCallback& action) {
    // TODO(online): forfeit an online game being waited for or played
    // TODO(daily): with a daily challenger challenge in progress the card-game logic cleans up to an empty state
    if (action) action();
}

void TavoUIManager::AttemptForfeitWarningBeforeAction(DoneCallback action) {
    if (ShouldSuppressForfeitWarning()) {
        RunForfeitStep(action);
    } else {
        KivoGameLogic* logic = gameLogic();
        Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
        ShowForfeitConfirmationDialog(
            [this, action](bool forfeit) {
                if (forfeit) RunForfeitStep(action);
            },
            deal.get());
    }
    contextForAttemptedForfeit = ForfeitWarningContext::Invalid;
}

void TavoUIManager::AttemptForfeitWarningBeforeAction(DoneCallback action, ForfeitWarningContext context) {
    contextForAttemptedForfeit = context;
    AttemptForfeitWarningBeforeAction(std::move(action));
}

void TavoUIManager::ShowForfeitConfirmationDialog(ForfeitClosedCallback closed, const KivoDealBase* deal) {
    std::string title = Text(&TavoLocStringConfiguration::forfeitDialogTitle);
    std::string message = Text(&TavoLocStringConfiguration::forfeitDialogMessage);
    bool online = deal && deal->type == DealType::OnlineGame;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    bool random = deal && deal->type == DealType::Random && !(leagues && leagues->IsCurrentDealLeaguesGame());
    if (online || random) {
        std::string kind = KivoLocalization::Get(online ? FORFEIT_ONLINE_GAME : FORFEIT_RANDOM_GAME);
        title = KivoLocalization::Get(FORFEIT_TITLE_FORMAT, kind);
        message = KivoLocalization::Get(FORFEIT_MESSAGE_FORMAT, kind);
    }
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(title)
        .SetMainText(message)
        .SetButton1(
            Text(&TavoLocStringConfiguration::forfeitDialogButtonNo),
            [closed] {
                if (closed) closed(false);
            },
            ButtonColor::Grey)
        .SetButton2(
            Text(&TavoLocStringConfiguration::forfeitDialogButtonYes),
            [closed] {
                if (closed) closed(true);
            },
            ButtonColor::Blue)
        .SetImage(FORFEIT_DIALOG_IMAGE);
    ShowMessageBox(box);
}

void TavoUIManager::AttemptForfeitWarningBeforeStartingOnlineGame(DoneCallback callback) {
    if (!OnlinePlayEnabled()) {
        KivoLogger::LogError(
            "AttemptForfeitWarningBeforeStartingOnlineGame should not be called outside of online games.");
        return;
    }
    contextForAttemptedForfeit = ForfeitWarningContext::PlayMenuOnline;
    AttemptForfeitWarningBeforeAction([callback] {
        // TODO(online): the game logic as the online game logic; no logic of this layer is one yet
        KivoLogger::LogError("TavoIOnlineGameLogic must be implemented to support online.");
        (void)callback;
        // With it: an active leagues game is forfeited, else (no online game playing) the online game logic is
        // told its game was forfeited; then the callback.
    });
}

// ---- statistics menu

void TavoUIManager::ShowStatisticsMenu() {
    if (!statisticsMenu) {
        std::vector<Shared<KivoListViewEntryModelBase>> entries;
        KivoGameLogic* logic = gameLogic();
        if (KivoStatistics* stats = logic ? logic->statisticsBase() : nullptr) {
            for (auto& row : stats->GetEntriesForStatisticsMenu()) entries.push_back(row);
        }
        auto reset = MakeShared<KivoListViewEntryModelLink>();
        reset->ID = "ResetStatistics";
        reset->name = KivoLocalization::Get(RESET_STATISTICS);
        reset->onSelected = [this] { OnResetStatistics(); };
        entries.push_back(reset);
        KivoListViewController* menu = CreateSettingsMenu(
            KivoLocalization::Get(STATISTICS_TITLE), std::move(entries), [this] { DismissStatisticsMenu(); }, {},
            false);
        if (!menu) return;
        menu->node().setName("STATISTICS_MENU");
        menu->SetBannerTrackingName("Settings");
        statisticsMenu = Ref<KivoListViewController>(menu);
    }
    if (KivoUtil::IsDeviceTablet()) DismissSettingsMenu(true);
    ShowView(statisticsMenu.get());
    StopPlayButtonGlow();
    PauseGameplayTimer();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SettingsStats");
}

void TavoUIManager::DismissStatisticsMenu() {
    if (statisticsMenu) DismissView(statisticsMenu.get());
    if (KivoUtil::IsDeviceTablet() && !IsShowingUI<TavoPlayerProfilePageController>()) ShowSettingsMenu();
}

void TavoUIManager::OnResetStatistics() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(RESET_STATISTICS))
        .SetMainText(KivoLocalization::Get(RESET_STATISTICS_MESSAGE))
        .SetButton1(
            KivoLocalization::Get(YES),
            [this] {
                KivoGameLogic* logic = gameLogic();
                if (KivoStatistics* stats = logic ? logic->statisticsBase() : nullptr) stats->ResetAllRecords();
                if (statisticsMenu) statisticsMenu->Refresh();
                KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "PlayerResetStats");
            },
            ButtonColor::Red)
        .SetButton2(KivoLocalization::Get(CANCEL), nullptr, ButtonColor::Blue)
        .SetImage(WARNING_IMAGE);
    ShowMessageBox(box);
}

void TavoUIManager::DisplayNoInternetConnectionMessageBox() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(NO_INTERNET_TITLE))
        .SetMainText(KivoLocalization::Get(NO_INTERNET_MESSAGE))
        .SetButton1(KivoLocalization::Get(OK), nullptr, ButtonColor::Blue)
        .SetImage(WARNING_IMAGE);
    box->SetButton2Active(false);
    ShowMessageBox(box);
}

// ---- curtain transitions

namespace {
// Views live in the scene: callbacks that come later hold them by reference, never by pointer.
Ref<Behaviour> Hold(KivoIPresentableUIView* view) { return Ref<Behaviour>(dynamic_cast<Behaviour*>(view)); }
KivoIPresentableUIView* ViewOf(const Ref<Behaviour>& held) {
    return held ? dynamic_cast<KivoIPresentableUIView*>(held.get()) : nullptr;
}
bool Holds(const std::vector<Ref<Behaviour>>& list, const Behaviour* view) {
    return std::any_of(list.begin(), list.end(), [view](const Ref<Behaviour>& r) { return r && r.get() == view; });
}
void Forget(std::vector<Ref<Behaviour>>& list, const Behaviour* view) {
    std::erase_if(list, [view](const Ref<Behaviour>& r) { return !r || r.get() == view; });
}
}  // namespace

void TavoUIManager::PutCurtainViewOnScreen(const Ref<Behaviour>& held) {
    Forget(curtainsShowingViews, held.get());
    KivoIPresentableUIView* view = ViewOf(held);
    if (!view) return;
    if (Transform* target = view->GetPresentationTarget()) {
        KivoPresentationParams* params = view->GetPresentationParams();
        KivoAnchor anchor = params ? params->presentParameters.toDirection : KivoAnchor::Center;
        Vector2 p = GetCanvasPosition(anchor, CalculateViewSize(*target) / 1.5f);
        target->setLocalPosition({p.x, p.y, target->localPosition().z});
    }
    ShowView(view, {}, {}, false, false);
}

void TavoUIManager::ShowViewWithCurtainsTransition(KivoIPresentableUIView* view, DoneCallback done) {
    if (!view) return;
    if (!curtainsTransitionView) {
        ShowView(view, {}, [done] {
            if (done) done();
        });
        return;
    }
    Ref<Behaviour> held = Hold(view);
    if (!held || Holds(curtainsShowingViews, held.get()) || IsViewDisplayed(view)) return;
    curtainsShowingViews.push_back(held);
    if (Transform* target = view->GetPresentationTarget()) {
        // Below the screen until the curtains are closed over it.
        Vector2 offPosition = GetCanvasPosition(KivoAnchor::Bottom, CalculateViewSize(*target) / 1.5f);
        target->setLocalPosition({offPosition.x, offPosition.y, target->localPosition().z});
    }
    if (auto* dimmable = dynamic_cast<KivoIDimmableView*>(view))
        if (KivoBackgroundDimmer* dim = dimmable->dimmer()) dim->Clear(true);
    Ref<TavoCurtainTransitionView> curtains = curtainsTransitionView;
    curtains->node().SetActive(true);
    curtains->CloseCurtain({this, [this, held, done, curtains](bool interrupted) {
                                if (interrupted) {
                                    PutCurtainViewOnScreen(held);
                                    if (curtains) curtains->SendToTop();
                                    if (done) done();
                                    return;
                                }
                                float hold = curtains ? curtains->transitionHoldSeconds() : 0;
                                Ref<KivoTimerManager> timers = KivoTimerManager::instance();
                                if (!timers) {
                                    PutCurtainViewOnScreen(held);
                                    if (done) done();
                                    return;
                                }
                                timers->StartCountdownTimer(hold, {this, [this, held, done, curtains](KivoTimerBase&) {
                                                                       PutCurtainViewOnScreen(held);
                                                                       if (!curtains) {
                                                                           if (done) done();
                                                                           return;
                                                                       }
                                                                       curtains->SendToTop();
                                                                       curtains->OpenCurtain({this, [done](bool) {
                                                                                                  if (done) done();
                                                                                              }});
                                                                   }});
                            }});
}

void TavoUIManager::DismissViewWithCurtainsTransition(KivoIPresentableUIView* view, DoneCallback done) {
    if (!view) return;
    if (!curtainsTransitionView) {
        DismissView(view, {}, [done] {
            if (done) done();
        });
        return;
    }
    Ref<Behaviour> held = Hold(view);
    if (!held || Holds(curtainsDismissingViews_, held.get()) || !IsViewDisplayed(view)) return;
    curtainsDismissingViews_.push_back(held);
    Ref<TavoCurtainTransitionView> curtains = curtainsTransitionView;
    curtains->node().SetActive(true);
    auto takeOff = [this, held] {
        Forget(curtainsDismissingViews_, held.get());
        if (KivoIPresentableUIView* v = ViewOf(held)) DismissView(v, {}, {}, false, true, true);
    };
    curtains->CloseCurtain({this, [this, takeOff, done, curtains](bool interrupted) {
                                float hold = curtains ? curtains->transitionHoldSeconds() : 0;
                                Ref<KivoTimerManager> timers = KivoTimerManager::instance();
                                if (interrupted || !timers) {
                                    takeOff();
                                    if (done) done();
                                    return;
                                }
                                timers->StartCountdownTimer(hold,
                                                            {this, [this, takeOff, done, curtains](KivoTimerBase&) {
                                                                 takeOff();
                                                                 if (!curtains) {
                                                                     if (done) done();
                                                                     return;
                                                                 }
                                                                 curtains->OpenCurtain({this, [done](bool) {
                                                                                            if (done) done();
                                                                                        }});
                                                             }});
                            }});
}

// ---- daily challenges

KivoDailyChallengesController* TavoUIManager::CreateDailyChallengesMenu() {
    KivoDailyChallengesController* menu = KivoUIManager::CreateDailyChallengesMenu();
    // TODO(daily): the calendar's close button calls OnDailyChallengerCloseButtonPressed
    return menu;
}

void TavoUIManager::OnDailyChallengePlayPressed() {
    if (TavoGameLogic* logic = tavoGameLogic()) logic->SuspendLeaguesGame();
    // TODO(daily): for the selected day, "CalendarRedealDC" when it was completed or is a valid replay, else
    // "CalendarPlayDC"; a completed day is dealt again directly (DealDailyChallenge), the day's button analytics
    // are sent, and only an open day goes through the framework's play handling
    KivoUIManager::OnDailyChallengePlayPressed();
    DismissDailyChallengesUI();
}

void TavoUIManager::DismissDailyChallengesUI() {
    KivoUIManager::DismissDailyChallengesUI();
    // TODO(daily): the daily challenger's win and lose results leave with the calendar when showing
}

void TavoUIManager::OnDailyChallengerCloseButtonPressed() {
    // TODO(daily): only while the calendar shows
    DismissDailyChallengesUI();
    KivoGameLogic* logic = gameLogic();
    if (logic && logic->gameState() != KivoGameLogic::State::Dealing) ShowDailyChallengeToast();
    if (logic && !logic->IsGameInProgress() && LeaguesUI())
        TavoLeaguesManager::Instance()->ShowLeaguesHubUI(false, true, false);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DCCalendarClose");
}

void TavoUIManager::ShowDailyChallengeToast() {
    KivoGameLogic* logic = gameLogic();
    ShowDailyChallengerToast(logic && logic->gameState() == KivoGameLogic::State::Dealing);
}

void TavoUIManager::ShowDailyChallengerToast(bool dealing) {
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (!deal || deal->type != DealType::Daily || !logic->IsGameInProgress() || logic->IsCurrGameReplay()) return;
    std::string date = deal->date.ToString("d", KivoLocalization::cultureOrInvariant());
    EnqueueToast(ToastType::DailyChallenge,
                 std::make_shared<KivoToastConfig>(
                     KivoLocalization::Get(dealing ? DAILY_TOAST_DEALING : DAILY_TOAST_PLAYING, date),
                     ToastImages::DailyChallenge, DAILY_CHALLENGE_TOAST_SHOW_DURATION));
}

void TavoUIManager::ShowDailyChallengerFeatureRevealPopup() {
    // TODO(daily): the feature-reveal popup from the layer's lazy-loading definitions
}

void TavoUIManager::OnDailyChallengerFeatureRevealPlayNowPressed() {
    OnDailyChallengerFeatureRevealNotNowPressed();
    ShowDailyChallengesUI({}, "FeatureReveal");
}

void TavoUIManager::OnDailyChallengerFeatureRevealNotNowPressed() {
    if (dailyChallengerFeatureRevealController) Destroy(dailyChallengerFeatureRevealController.get());
    dailyChallengerFeatureRevealController = nullptr;
}

// ---- progression bar, goals badge

std::string TavoUIManager::GetProgressionBarPrefabPath() {
    if (!TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable()) return {};
    const TavoPlayerProfilesLazyLoadingDefinitions* defs = TavoPlayerProfileManager::GetPrefabDefinitions();
    return defs ? KivoStringBackedAsset::ResourcesPathOf(defs->progressionBarWithProfilePrefab.assetPath())
                : std::string();
}

Shared<Template> TavoUIManager::GetProgressionBarPrefab() {
    Shared<Template> bar;
    // The bar with the avatar leads to the profile; a bar that fails to load leaves the framework's.
    if (const std::string path = GetProgressionBarPrefabPath(); !path.empty()) bar = Template::Load(path);
    if (!bar || bar->empty()) bar = KivoUIManager::GetProgressionBarPrefab();
    getProgressionBarPrefabPath_LastCachedPrefabPath = bar;
    return bar;
}

void TavoUIManager::ShowProgressionUI(bool withInteraction, Action onShown) {
    // The bar may have been cached before the profile's switch arrived: a hidden bar of the other kind
    // is made again from the asset that holds now.
    if (progressionBarController && !progressionBarController->visible()) {
        Shared<Template> built = getProgressionBarPrefabPath_LastCachedPrefabPath;
        if (GetProgressionBarPrefab() != built) {
            Destroy(&progressionBarController->node());
            progressionBarController = nullptr;
            PrecacheProgressionUI();
        }
    }
    KivoUIManager::ShowProgressionUI(withInteraction, std::move(onShown));
}

bool TavoUIManager::CanHideProgressionUIBetweenWinningSequences() {
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (deal && deal->type == DealType::Daily) return true;
    return KivoUIManager::CanHideProgressionUIBetweenWinningSequences();
}

bool TavoUIManager::ShouldShowBadgeOnGoalsButton() {
    if (KivoUIManager::ShouldShowBadgeOnGoalsButton()) return true;
    if (!TavoAchievementsManager::IsAchievementsEnabled()) return false;
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    KivoToastManager* toasts = toastManager();
    bool toastWaiting = (toasts && toasts->IsToastOfTypeInToastQueue(KivoToastManager::ToastType::Achievements)) ||
                        achievements->isAchievementToastQueued;
    return !toastWaiting && achievements->GetNumberOfUnclaimedAchievements() > 0;
}

int32_t TavoUIManager::GetAmountShouldShowOnGoalsBadge() {
    int32_t amount = KivoUIManager::GetAmountShouldShowOnGoalsBadge();
    if (TavoAchievementsManager::IsAchievementsEnabled())
        amount += TavoAchievementsManager::instance()->GetNumberOfUnclaimedAchievements();
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    Shared<TavoSpecialOpponentProgressArchive> archive;
    if (leagues && leagues->isSpecialOpponentCapabilityEnabled() &&
        leagues->specialOpponentManager->TryGetGoalsScreenOpponentArchive(archive) && !archive->hasBeenSeenInGoalsTab)
        ++amount;
    return amount;
}

KivoGoalsController* TavoUIManager::goalsScreenController() const {
    return dynamic_cast<TavoGoalsScreenController*>(goalController.get());
}

// ---- playfield banner space

void TavoUIManager::LoadFirebaseRemoteCallback(bool firstRun) {
    bool previous = firstRun ? defaultInAppPlayfieldBannersValue() : firebaseAppSupportsPlayfieldBanners;
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    bool allowed = remote ? remote->GetRemoteConfigValueBool(std::string(KEY_FIREBASE_BANNERS_ALLOWED),
                                                             defaultInAppPlayfieldBannersValue())
                          : defaultInAppPlayfieldBannersValue();
    firebaseAppSupportsPlayfieldBanners = allowed;
    if (!firstRun && allowed != previous) hasFirebasePlayfieldBannerValueRecentlyChanged = true;
    firebaseAppUseOpaqueForPlayfieldBanner =
        remote ? remote->GetRemoteConfigValueBool(std::string(KEY_FIREBASE_BANNERS_USE_OPAQUE),
                                                  defaultInAppPlayfieldBannersOpaqueValue)
               : defaultInAppPlayfieldBannersOpaqueValue;
}

bool TavoUIManager::IsCurrentDeviceAShortPhone() {
    if (KivoUtil::IsDeviceTablet()) return false;
    float w = static_cast<float>(Camera::screenWidth()), h = static_cast<float>(Camera::screenHeight());
    float shortSide = std::min(w, h), longSide = std::max(w, h);
    if (shortSide <= 0) return false;
    float ratio = longSide / shortSide;
    return ratio < SHORT_PHONE_ASPECT_RATIO || std::abs(ratio - SHORT_PHONE_ASPECT_RATIO) <= 0.001f;
}

bool TavoUIManager::PlayfieldBannerAdsAvailable() {
    if (!clientAppSupportsPlayfieldBanners() || !KivoUIManager::PlayfieldBannerAdsAvailable()) return false;
    if (IsCurrentDeviceAShortPhone() && !clientSupportsPlayfieldBannersOnShortPhones()) return false;
    bool landscape = Camera::screenWidth() > Camera::screenHeight();
    if (!KivoUtil::IsDeviceTablet() && landscape) {
        hasShownPlayfieldBannerSpacingThisSession = false;
        return false;
    }
    if (hasShownPlayfieldBannerSpacingThisSession) return true;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads || !ads->AreAdsEnabled()) return false;
    if (!firebaseAppSupportsPlayfieldBanners) return false;
    if (hasFirebasePlayfieldBannerValueRecentlyChanged) {
        // The change is taken only while an ad shows, so the layout never moves under the player.
        bool adShowing = ads->isShowingAd;
        if (!adShowing) return false;
        hasFirebasePlayfieldBannerValueRecentlyChanged = false;
    }
    hasShownPlayfieldBannerSpacingThisSession = true;
    return true;
}

bool TavoUIManager::HeaderPlayfieldBannerAdEnabled() {
    return PlayfieldBannerAdsAvailable() && KivoUIManager::HeaderPlayfieldBannerAdEnabled();
}

void TavoUIManager::HidePlayfieldBannerAds(bool collapseSpace) {
    KivoUIManager::HidePlayfieldBannerAds(collapseSpace && !PlayfieldBannerAdsAvailable());
}

bool TavoUIManager::CurrentGameStateAllowsPlayfieldBannerAds() {
    if (!KivoUIManager::CurrentGameStateAllowsPlayfieldBannerAds()) return false;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance(); !ads || !ads->AreAdsEnabled()) return false;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (gm && !gm->isExistingUser) {
        KivoGameLogic* logic = gameLogic();
        Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
        if (!deal || deal->type == DealType::Tutorial) return false;
    }
    return true;
}

void TavoUIManager::UpdatePlayfieldBannerAdSpace() {
    KivoUIManager::UpdatePlayfieldBannerAdSpace();
    if (!inGameHeader) return;
    bool banners = PlayfieldBannerAdsAvailable() && HeaderPlayfieldBannerAdEnabled();
    bool opaque = useOpaqueImageForPlayfieldBanners();
    inGameHeader->SetBannerGradientVisibility(banners && !opaque);
    inGameHeader->SetBannerOpaqueVisibility(banners && opaque);
    if (banners != hadHeaderBackdrop_) {
        hadHeaderBackdrop_ = banners;
        if (KivoGameLogic* logic = gameLogic()) logic->UpdateLayout();
    }
}

// ---- pickers and lists

KivoCustomizePickerController* TavoUIManager::ShowThemesPickerMenu(
    int32_t page, int32_t type,
    Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                  const KivoCardBackDefinition*)>
        onPreview,
    Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                  const KivoCardBackDefinition*)>
        onSet,
    Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                  const KivoCardBackDefinition*)>
        onCancel,
    Action onTweenIn) {
    KivoCustomizePickerController* picker = KivoUIManager::ShowThemesPickerMenu(
        page, type, std::move(onPreview), std::move(onSet), std::move(onCancel), std::move(onTweenIn));
    if (TournamentGameActive()) {
        // TODO(events): the tournament shows its customisation-entered popup
    }
    return picker;
}

KivoCustomizePreviewController* TavoUIManager::ShowCustomizePreviewer(int32_t mode, const KivoBackgroundDefinition* bg,
                                                                      const KivoCardFaceDefinition* face,
                                                                      const KivoCardBackDefinition* back,
                                                                      const std::string& entryPoint, Action onSet,
                                                                      Action onCancel) {
    Action set = [onSet] {
        if (onSet) onSet();
        if (TournamentGameActive()) {
            // TODO(events): the tournament shows its customisation-updated popup when the background or the
            // card back chosen differs by unique id from the one in use before
        }
    };
    return KivoUIManager::ShowCustomizePreviewer(mode, bg, face, back, entryPoint, set, std::move(onCancel));
}

std::vector<Shared<KivoListViewEntryModelBase>> TavoUIManager::CreateLegalSettingsList() {
    return KivoUIManager::CreateLegalSettingsList();
}

Node* TavoUIManager::ShowEmotePickerMenu(const std::string& entryPoint, DoneCallback onSave) {
    if (IsViewTypeDisplayed(KivoCustomizePickerController::StaticType())) return nullptr;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "OpenEmoteSelector", "parameter_emote_entry_point",
                                   entryPoint);
    const TavoEmoteLazyLoadingDefinitions* defs = TavoEmoteUIManager::GetPrefabDefinitions();
    KivoGameLogic* logic = gameLogic();
    if (!defs || !defs->customizeEmoteMenu || !logic || !logic->playCustomizationOptions) return nullptr;
    auto* picker = InstantiateMultiLayoutUI<TavoCustomizeEmotePickerController>(defs->customizeEmoteMenu);
    if (!picker) return nullptr;
    picker->Init(static_cast<Behaviour*>(nullptr));
    picker->Configure(KivoCustomizePickerController::CustomizationPage::SingleExtension,
                      logic->playCustomizationOptions, KivoCustomizePickerController::CustomizationType::Extension);
    picker->SetOnSaveCallback(std::move(onSave));
    ShowView(picker);
    return &picker->node();
}
