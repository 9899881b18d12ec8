/*
 * Sets up the play menu, its buttons and badges, and guards actions that would end the current
 * game. Each opening hides the buttons, then turns on the tutorial's single button or the default
 * set. A button handler dismisses the menu, records in contextForAttemptedForfeit why it was
 * pressed and hands its action to AttemptForfeitWarningBeforeAction. That either runs the action
 * through RunForfeitStep at once or asks the player first; the context is spent after one attempt
 * and must be set anew before the next.
 */
#include "cardtable/ui/TavoUIManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "cardtable/logic/TavoLocStringConfiguration.h"
#include "cardtable/ui/TavoUIManagerSupport.h"
#include "core/logging/KivoLogger.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/base/Format.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "online/TavoIOnlineGameLogic.h"
#include "online/TavoOnlineAnalyticsKeys.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

using namespace tavo_ui;

// ---- play menu

void TavoUIManager::InitPlayMenu() {
    // A menu built by the game layer is stored before the framework's setup runs; if none is
    // built, playMenu is left as it is.
    if (KivoPlayMenuController* menu = BuildPlayMenuController()) playMenu = Ref<KivoPlayMenuController>(menu);
    KivoUIManager::InitPlayMenu();
    ConfigurePlayMenuBeforeShowing();
}

void TavoUIManager::ShowPlayMenu(Action onComplete) {
    // Done again for each opening, because the tutorial, the leagues, online play and the ticket
    // may have changed since the last one.
    ConfigurePlayMenuBeforeShowing();
    KivoUIManager::ShowPlayMenu(std::move(onComplete));
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
        online && playMenu && OnlinePlayEnabled() && AreNonTutorialPlayMenuFeaturesEnabled()) {
        // The tutorial's menu has no online button: its badge waits for a menu that shows one.
        playMenu->SetPlayMenuButtonBadge(PlayMenuButtons::OnlineGame, online->shouldBadgeForTicket);
        // Acknowledged after the badge was set from shouldBadgeForTicket, so this opening still
        // shows it.
        online->AcknowledgeTicketBadge();
    }
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance()) {
        if (playMenu)
            for (const auto& [button, badged] : events->CheckPlayMenuButtonsBadgeStatus())
                playMenu->SetPlayMenuButtonBadge(button, badged);
        // The events' badge states are read before the events hear that the menu has opened.
        events->DidOpenPlayMenu();
    }
    if (KivoGameLogic* logic = gameLogic()) logic->UpdatePlayMenuOpenedDate();
    // The daily challenger's badge has been seen once the menu it led to is open; nothing else marks
    // it seen, so it would stay on the play button for good. The tutorial's menu never showed it.
    if (Ref<TavoDailyChallengerManager> challenger = TavoDailyChallengerManager::TavoInstance();
        challenger && AreNonTutorialPlayMenuFeaturesEnabled())
        challenger->SetLastSeenLeaguesHubBadgeDate();
    // Comes last: the steps above mark badges as seen, and the play button keeps its badge only if
    // some reason for it is left.
    if (!ShouldBadgePlayMenu() && toolBar) toolBar->RemoveBadgeFromPlayButton();
}

void TavoUIManager::ConfigurePlayMenuBeforeShowing() {
    // All of these start hidden, so a button shown by an earlier configuration does not linger
    // when its feature is now off.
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
    if (!deal || deal->type != DealType::Tutorial) return false;
    // A game of several rounds stays the tutorial between its rounds, until it is over.
    if (auto* rounds = dynamic_cast<TavoIGameLogic*>(logic)) return !rounds->IsGameCompleted();
    return logic->IsGameInProgress();
}

bool TavoUIManager::AreNonTutorialPlayMenuFeaturesEnabled() { return !IsTutorialGameActive(); }

bool TavoUIManager::AttemptToConfigureTutorialOnlyPlayMenuButtons() {
    // The result tells the caller whether the tutorial applies, not whether buttons were set:
    // during the tutorial it is true even without a menu, so the default set is not configured.
    if (!IsTutorialGameActive()) return false;
    if (playMenu) {
        // The numbered-deal button serves as the tutorial's one button, with its own label and
        // callback.
        playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::NumberedDeal, true);
        if (const TavoLocStringConfiguration* config = LocStrings())
            SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons::NumberedDeal, config->playMenuDuringFTUE);
        playMenu->SetPlayMenuButtonCallback(PlayMenuButtons::NumberedDeal,
                                            {this, &TavoUIManager::OnPlayMenuNewGamePressedFromTutorial});
    }
    return true;
}

// The buttons are reused under other meanings: the numbered deal starts a new game and the random
// deal opens the leagues. Labels are set only if the string configuration exists, while callbacks
// and visibility do not depend on it.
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
        // With leagues on, the two buttons are told apart as competitive and relaxed; with leagues
        // off, the new-game button gets a label that does not mention the choice.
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
        if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance(); online && online->configuration) {
            Ref<KivoAdManager> ads = KivoAdManager::instance();
            // Online play counts as free with a ticket in hand or when no ads would be shown. A
            // player with ads enabled and no ticket gets the watch-ad icon.
            bool free = online->HasOnlineTicket() || !ads || !ads->AreAdsEnabled();
            playMenu->SetPlayMenuButtonIconSprite(
                PlayMenuButtons::OnlineGame,
                free ? online->configuration->playMenuFreePlaySprite : online->configuration->playMenuWatchAdSprite);
            // Games paid for by interstitials promise nothing about a video or a ticket.
            playMenu->TogglePlayMenuButtonIconSprite(PlayMenuButtons::OnlineGame,
                                                     !online->useInterstitialsInPlaceOfRewardedAds());
        }
    }
    playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::DailyTournament, false);
    playMenu->SetPlayMenuNewDailyChallengeIconActive(false);
}

void TavoUIManager::OnPlayMenuNewGamePressedFromTutorial() {
    OnPlayMenuNewGamePressed();
    RefreshPlayMenuBadges();
}

void TavoUIManager::SetPlayMenuButtonLocalizationByLocString(PlayMenuButtons button, const LocString& locString) {
    // The framework's key wins if both are set, and the game's key is used otherwise. With
    // neither, the button keeps its present label and the error is logged.
    if (locString.KivoKey() != LocKey::Kivo::INVALID_KEY) {
        if (playMenu) playMenu->SetPlayMenuButtonLocalization(button, locString.KivoKey());
    } else if (locString.GameKey() != LocKey::Game::INVALID_KEY) {
        if (playMenu) playMenu->SetPlayMenuButtonLocalization(button, locString.GameKey());
    } else {
        KivoLogger::LogError(Format("LocString is not set for menu button: {0}", button));
    }
}

bool TavoUIManager::ShouldBadgePlayMenu() {
    // The tutorial's menu offers none of the badged features, so a badge would lead nowhere.
    if (!AreNonTutorialPlayMenuFeaturesEnabled()) return false;
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance();
        events && events->ShouldBadgeToolbarPlayButton())
        return true;
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
        online && OnlinePlayEnabled() && online->shouldBadgeForTicket)
        return true;
    if (Ref<TavoDailyChallengerManager> challenger = TavoDailyChallengerManager::TavoInstance();
        challenger && challenger->ShouldShowDailyChallengerBadgeNotifications())
        return true;
    return false;
}

void TavoUIManager::RefreshPlayMenuBadges() {
    // This only adds the play button's badge; ShowPlayMenu is what takes it off.
    if (ShouldBadgePlayMenu() && toolBar) toolBar->AttachBadgeToPlayButton();
    if (TavoLeaguesUIManager* leaguesUI = LeaguesUI(); leaguesUI && leaguesUI->IsLeaguesHubShowing())
        if (TavoLeaguesHubController* hub = leaguesUI->existingLeaguesHubController())
            hub->ForEachLayout([](TavoLeaguesHubElements& e) {
                // The hub has one set of elements per layout, and each next-game view is
                // refreshed, so the badges agree whichever layout is showing.
                if (TavoLeaguesHubNextGameView* next = e.GetLeaguesHubNextGameView()) next->RefreshBadges();
            });
}

void TavoUIManager::OnPlayMenuNewGamePressed() {
    DismissPlayMenu();
    // Must be set before the attempt, which reads it to decide whether to warn.
    contextForAttemptedForfeit = ForfeitWarningContext::PlayMenuNewGame;
    AttemptForfeitWarningBeforeAction([this] { DealNewGameFromPlayMenu(); });
}

void TavoUIManager::OnPlayMenuLeaguesPressed() {
    DismissPlayMenu();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "LeaguesBarClick");
    contextForAttemptedForfeit = ForfeitWarningContext::PlayMenuLeagues;
    TavoLeaguesUIManager* leaguesUI = LeaguesUI();
    TavoLeaguesManager* leagues = leaguesUI ? TavoLeaguesManager::Instance() : nullptr;
    // A suspended leagues game with the hub on screen is asked about directly, without
    // ShouldSuppressForfeitWarning. A yes forfeits the suspended game, closes the hub and starts
    // the next game; a no changes nothing.
    if (leagues && leagues->GetSuspendedLeaguesGameData() && leaguesUI->IsLeaguesHubShowing()) {
        ShowForfeitConfirmationDialog(
            [](bool forfeit) {
                if (!forfeit) return;
                // Looked up again, because the answer comes later and the manager seen when the
                // dialog opened may be gone.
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
    // Leagues and tournament games are suspended rather than forfeited, before the hub and the
    // menu close and the online game is requested.
    if (TavoGameLogic* logic = tavoGameLogic()) logic->SuspendLeaguesGame();
    if (TournamentGameActive())
        if (auto* tournament = dynamic_cast<TavoITimedTourneySuspendGameLogic*>(tavoGameLogic()))
            tournament->SuspendTournamentGame();
    if (TavoLeaguesUIManager* leaguesUI = LeaguesUI()) leaguesUI->DimissLeaguesHubUI(false);
    DismissPlayMenu();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "MultiplayerGameClick");
    if (OnlinePlayEnabled()) {
        TavoOnlineGameManager::instance()->OnPlayerInitiatesOnlineGameThroughUI(location);
    }
    (void)location;
}

// ---- forfeit warning

bool TavoUIManager::ShouldSuppressForfeitWarning() {
    // True means the action goes ahead without asking. The two forced contexts override everything
    // below, so they are tested first.
    switch (contextForAttemptedForfeit) {
        case ForfeitWarningContext::ForceWarning:
            return false;
        case ForfeitWarningContext::ForceNoWarning:
            return true;
        default:
            break;
    }
    // Tested before the in-progress check, because waiting for an opponent is worth a warning even
    // when no game is running.
    if (OnlineGameWaitingOrPlaying()) return false;
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (!logic || !logic->IsGameInProgress()) return true;  // nothing to forfeit
    if (LeaguesGameActive()) {
        bool canForfeit = TavoLeaguesManager::Instance()->CanForfeitLeaguesGame();
        // A leagues game warns only if the leagues button was pressed and the game can be
        // forfeited. Pressing new game during a leagues game therefore goes ahead without a
        // question.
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
    // The online game is forfeited and a challenge in progress is cleared away before the action
    // runs, so the action does not start on top of the old game.
    if (TavoOnlineGameManager::IsWaitingForOrPlayingAnOnlineGame())
        TavoOnlineGameManager::instance()->ForfeitOnlineGame();
    if (Ref<TavoDailyChallengerManager> challenger = TavoDailyChallengerManager::TavoInstance();
        challenger && challenger->IsChallengeInProgress())
        if (TavoGameLogic* logic = tavoGameLogic()) logic->CleanupGameToEmptyState();
    if (action) action();
}

void TavoUIManager::AttemptForfeitWarningBeforeAction(DoneCallback action) {
    if (ShouldSuppressForfeitWarning()) {
        // With nothing to ask, the step runs before this method returns; otherwise it runs when
        // the player says yes, and a no drops the action.
        RunForfeitStep(action);
    } else {
        KivoGameLogic* logic = gameLogic();
        Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
        // Kept for the callback, so a dialog reported as shown for an online game also reports its
        // click, even if the online state has changed by then.
        const bool online = OnlineGameWaitingOrPlaying();
        if (online) TavoOnlineGameUIManager::SendOnlinePopupShownEvent(TavoOnlineAnalyticsKeys::MP_FORFEIT_POPUP);
        ShowForfeitConfirmationDialog(
            [this, action, online](bool forfeit) {
                if (online)
                    TavoOnlineGameUIManager::SendOnlinePopupClickedEvent(TavoOnlineAnalyticsKeys::MP_FORFEIT_CLICK,
                                                                         forfeit);
                if (forfeit) RunForfeitStep(action);
            },
            deal.get());
    }
    // Cleared as soon as the attempt is made, even with the dialog still open; the callback does
    // not need it, and the next attempt must not inherit it.
    contextForAttemptedForfeit = ForfeitWarningContext::Invalid;
}

void TavoUIManager::AttemptForfeitWarningBeforeAction(DoneCallback action, ForfeitWarningContext context) {
    // Sets the context and attempts in one call, so a context left from elsewhere cannot decide
    // this warning.
    contextForAttemptedForfeit = context;
    AttemptForfeitWarningBeforeAction(std::move(action));
}

void TavoUIManager::ShowForfeitConfirmationDialog(ForfeitClosedCallback closed, const KivoDealBase* deal) {
    std::string title = Text(&TavoLocStringConfiguration::forfeitDialogTitle);
    std::string message = Text(&TavoLocStringConfiguration::forfeitDialogMessage);
    // The deal is used only while the dialog is being built and is not captured by the buttons;
    // null simply gives the general text.
    bool online = deal && deal->type == DealType::OnlineGame;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // A leagues game can also carry the random deal type, so it is excluded here and keeps the
    // general text. A random deal outside the leagues has its kind put into both the title and the
    // message.
    bool random = deal && deal->type == DealType::Random && !(leagues && leagues->IsCurrentDealLeaguesGame());
    if (online || random) {
        std::string kind = KivoLocalization::Get(online ? FORFEIT_ONLINE_GAME : FORFEIT_RANDOM_GAME);
        title = KivoLocalization::Get(FORFEIT_TITLE_FORMAT, kind);
        message = KivoLocalization::Get(FORFEIT_MESSAGE_FORMAT, kind);
    }
    KivoMessageBoxController* box = CreateMessageBox();
    // Without a message box the closed callback is not called, so an action waiting for the answer
    // does not run.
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
    AttemptForfeitWarningBeforeAction([this, callback] {
        // The logic is looked up when the action runs, which may be well after the dialog opened.
        // Logic without online support ends here, and the callback is not called.
        auto* online = dynamic_cast<TavoIOnlineGameLogic*>(gameLogic());
        if (!online) {
            KivoLogger::LogError("TavoIOnlineGameLogic must be implemented to support online.");
            return;
        }
        TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
        // A leagues game is forfeited through the ladder manager. Any other game is reported to
        // the logic as forfeited, unless an online game is being played.
        if (leagues && leagues->IsLeaguesGameActive())
            leagues->CallForfeitLeaguesGame();
        else if (!TavoOnlineGameManager::IsPlayingAnOnlineGame())
            online->CallOnGameForfeited();
        // Called last, so the online game starts after the previous game has been given up.
        if (callback) callback();
    });
}
