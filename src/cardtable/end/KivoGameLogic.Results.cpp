// After the end-of-game chain: the results screen or its skipped path, its buttons, and the one
// prompt a run may offer after a game.
#include "cardtable/logic/KivoGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/end/KivoGameEndSupport.h"
#include "cardtable/end/KivoJigsawResults.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoAppRater.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoTapMovePrompt.h"
#include "core/prompts/KivoUserSettings.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/prompts/KivoDailyChallengeInGameReminder.h"
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/EnumNames.h"
#include "engine/render/Sprite.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/KivoJigsawPuzzleAssets.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "platform/DesktopNotifications.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/results/KivoResultsController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

namespace texts = kivo_game_end_texts;
using kivo_game_end::IsTimedEventDeal;

namespace {
using DealType = KivoDealBase::Type;
// Compared with the SDK integer in ShowAndroidNotificationPromptIfNeeded: 32 is turned away, 33
// passes. API level 33 is Android 13, the first release where an app must ask for the notification
// permission at run time.
constexpr int ANDROID_NOTIFICATION_MIN_PLATFORM_VERSION = 33;
}  // namespace

namespace {
// The results screen's picture of how the day's challenge was met.
KivoResultIcons DailyChallengeResultIcon(const DateTime& date) {
    // Stars is the neutral answer. It is returned when there is no manager and, through the
    // default case, for a status that is not one of the four completed ones, so a status added
    // later shows stars until it gets a case here.
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return KivoResultIcons::Stars;
    switch (manager->archives().GetStatusForDay(date)) {
        case KivoDailyChallengeStatus::CompletedLate:
            return KivoResultIcons::Crown;
        case KivoDailyChallengeStatus::CompletedOnTime:
            return KivoResultIcons::JeweledCrown;
        case KivoDailyChallengeStatus::CompletedLatePerfect:
            return KivoResultIcons::CrownPerfectLate;
        case KivoDailyChallengeStatus::CompletedOnTimePerfect:
            return KivoResultIcons::CrownPerfectOnTime;
        default:
            return KivoResultIcons::Stars;
    }
}

// Opens the board the results' build button leads to, or the hub once the week is gone.
void ShowPuzzleUIFromResults() {
    // The hub is tried only when there is no jigsaw manager at all. A manager that exists takes
    // the call whatever state its event is in, and with neither manager the button opens nothing.
    if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance())
        jigsaw->ShowPuzzleUIFromResults();
    else if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        hub->ShowEventsHub(false, {});
}
}  // namespace

// The results' jigsaw section: the current puzzle's icon, the pieces still to place, and a button
// that builds, first offering extra pieces when the event wants to.
bool kivo_jigsaw_results::IsWanted() {
    // ShowCongrats asks this to choose its branch, and Configure asks it again, so Configure can
    // also be called by itself without a check beforehand.
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    return jigsaw && jigsaw->ShouldShowJigsawWinningSequence(true);
}

// Returns false, with the screen untouched, when the section is not wanted, the screen gave no
// configure callback, or no event is active. True means configure was called and the pending
// awarded piece was cleared. The daily flag is passed through to the screen unchanged.
bool kivo_jigsaw_results::Configure(const Screen& screen, bool isDaily) {
    if (!IsWanted() || !screen.configure) return false;
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    Shared<KivoJigsawEventInstance> event = jigsaw->activeEvent();
    if (!event) return false;
    // The assets and their icon may both be missing. The section is still set up then, with an
    // empty texture handle in place of the picture, so the configure callback must accept one.
    Shared<KivoJigsawPuzzleAssets> assets = event->GetPuzzleAssetsForIndex(event->currentPuzzleIndex());
    Shared<Sprite> icon = assets ? assets->eventIcon() : nullptr;
    // Copied out of the screen struct because the button lambda runs on a later tap, long after
    // this call has returned. Capturing the struct by reference would leave the lambda with a
    // dangling reference.
    std::function<void()> closeTray = screen.closeCrossPromoTray, dismiss = screen.dismiss;
    screen.configure(icon ? icon->texture() : Shared<Texture>(),
                     {screen.owner,
                      [closeTray, dismiss] {
                          // On a tap the cross-promo tray is closed first, before either the extra
                          // pieces popup or the puzzle board opens. The managers are fetched again
                          // here, since those seen while configuring may be gone by the time of
                          // the tap.
                          if (closeTray) closeTray();
                          if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
                              KivoAudioHookExtensions::PlayNullCheck(&hooks->playYourJigsawButton);
                          Ref<KivoUIManager> ui = KivoUIManager::instance();
                          Ref<KivoJigsawEventsManager> events = KivoJigsawEventsManager::instance();
                          // Takes the results screen down before opening the board. It holds its
                          // own copy of the dismiss callback, because the popup below may call it
                          // after the tap handler has ended.
                          auto build = [dismiss] {
                              if (dismiss) dismiss();
                              ShowPuzzleUIFromResults();
                          };
                          // The same build step is handed over for both popup callbacks, so each
                          // of them leads on to the board. Without a popup to show, building
                          // starts at once.
                          if (ui && events && events->ShouldShowExtraPiecesPopup())
                              ui->ShowExtraPiecesPopup(build, build, events->GetNumExtraPiecesToAward(),
                                                       events->ShouldShowRVForExtraPieces());
                          else
                              build();
                      }},
                     event->GetNumPiecesNotPlaced(), isDaily);
    // Reached only after the screen has been configured. The early returns above leave the pending
    // piece in place.
    jigsaw->ClearPendingAwardedPiece();
    return true;
}

// Weekly, travel, holiday and souvenir deals go to their own map, and all others, including a
// missing deal, get the results screen. The weekly popup and the results screen both receive
// OnCongratsScreenShown as a callback, which is how the after-game prompts get started. Saving and
// the HUD update at the end happen on all of these paths, but a null result leaves before any of
// it.
void KivoGameLogic::ShowCongrats(const Shared<KivoGameWonResult>& result) {
    if (!result) return;
    Shared<KivoDealBase> deal = currDealBase();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // With no deal the type becomes Invalid, which matches none of the event or daily branches
    // below. The player then gets the general results screen with its menu and new deal buttons.
    DealType type = deal ? deal->type : DealType::Invalid;
    if (type == DealType::WeeklyEvent) {
        // The map takes the place of the results: it celebrates the level won and walks to the next.
        if (ui)
            ui->ShowWeeklyEventsGameWonPopup([this] { OnCongratsScreenShown(); },
                                             [this] { OnResultsScreenMenuButtonPressed(); });
    } else if (type == DealType::TravelEvent) {
        // The map takes the place of the results: it opens on the level won and walks to the next.
        if (KivoTravelEventsManager::IsFeatureAvailable()) KivoTravelEventsManager::instance()->ShowSagaMap(true);
    } else if (type == DealType::HolidayEvent) {
        // The map takes the place of the results: it celebrates the level won and walks to the next.
        if (KivoHolidayEventsManager::IsFeatureAvailable()) KivoHolidayEventsManager::instance()->ShowSagaMap(true);
    } else if (type == DealType::TravelSouvenirEvent) {
        // The map takes the place of the results, flown in behind the airplane.
        if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
            KivoTravelSouvenirEventsManager::instance()->ShowSagaMap(true, true);
    } else if (ui) {
        // The controller may come back null. Only the setup of the screen is skipped then; saving
        // and the HUD update below still run.
        KivoResultsController* screen = ui->ShowResultsUI(true, [this] { OnCongratsScreenShown(); });
        if (screen) {
            LeaderboardImages picture = LeaderboardImages::Winning;
            Ref<KivoBrainTrainingEventsManager> brain = KivoBrainTrainingEventsManager::IsFeatureAvailable()
                                                            ? KivoBrainTrainingEventsManager::instance()
                                                            : Ref<KivoBrainTrainingEventsManager>();
            // The branches are in order of priority: brain training, jigsaw, daily, puzzle piece,
            // then plain stars. A daily deal finished while the jigsaw section is wanted therefore
            // takes the jigsaw branch: it gets no crown icon and its leaderboard picture stays
            // Winning, while the daily flag is still passed to the section.
            if (brain && brain->activeEvent() && brain->IsPlayingEventDeal()) {
                if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
                    KivoAudioHookExtensions::PlayNullCheck(&hooks->brainTrainingResultsScreenPopupSound);
                screen->SetupForBrainTraining(
                    {ui.get(), [manager = ui.get()] {
                         // The event page is asked for first, and the results are dismissed after
                         // it. The delegate is bound to the same UI manager that the lambda holds
                         // as a raw pointer.
                         if (Ref<KivoBrainTrainingEventsManager> events = KivoBrainTrainingEventsManager::instance())
                             events->ShowEventPage(
                                 KivoBrainTrainingEventsManager::PageEntryPoint::ResultScreenTrainBrain, nullptr, false,
                                 {}, true);
                         manager->DismissResultsUI();
                         manager->SetUIForAfterGame();
                     }});
            } else if (kivo_jigsaw_results::IsWanted()) {
                // The three callbacks below share this handle and test it before each use, instead
                // of keeping the raw controller pointer for a tap that may come much later.
                Ref<KivoResultsController> shown(screen);
                kivo_jigsaw_results::Configure(
                    {screen,
                     [shown](const Shared<Texture>& icon, const Delegate<void()>& build, int count, bool daily) {
                         if (shown) shown->ConfigureJigsawEventResults(icon, build, count, daily);
                     },
                     [shown] {
                         if (shown)
                             if (KivoCrossPromoResultScreenTray* tray = shown->resultsScreenCrossPromoTray())
                                 tray->CloseCrossPromoTray(true);
                     },
                     [] {
                         if (Ref<KivoUIManager> manager = KivoUIManager::instance()) manager->DismissResultsUI();
                     }},
                    type == DealType::Daily);
            } else if (type == DealType::Daily) {
                // The deal can be used without a check here: its type is Daily, and a null deal
                // would have given Invalid. The status is looked up by the deal's own date, so
                // winning an older day shows that day's crown and not today's.
                screen->SetResultIcon(DailyChallengeResultIcon(deal->date));
                picture = LeaderboardImages::Daily;
            } else if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
                       puzzles && result->puzzleResult && result->puzzleResult->pieceAdded &&
                       puzzles->ShouldShowPuzzlePieceVisuals()) {
                screen->SetResultIcon(KivoResultIcons::PuzzlePiece);
                screen->SetupPuzzlePieceButton(
                    {ui.get(), [manager = ui.get()] { manager->ShowPuzzleGallery("PuzzleGalleryResults"); }});
            } else {
                screen->SetResultIcon(KivoResultIcons::Stars);
            }
            // An empty label means the button is not set up. This runs after the branches above,
            // so special screens such as brain training get these two buttons as well as their
            // own.
            auto [first, second] = GetResultScreenButtonConfigs(deal);
            if (!first.first.empty()) screen->SetupButtonOne(first.first, first.second);
            if (!second.first.empty()) screen->SetupButtonTwo(second.first, second.second);
            // The leaderboard button needs results on the win and a deal that allows viewing them.
            // The picture was settled above: Daily if the daily branch ran, otherwise Winning.
            if (result->winningDealLeaderboardResults && deal && deal->CanViewLeaderboard())
                screen->SetupLeaderboardButton(result->winningDealLeaderboardResults->numRankedLeaderboards,
                                               {ui.get(), &KivoUIManager::OnResultsLeaderboardButtonPressed}, picture);
            ConfigureResultsScreen(result, *screen);
        }
    }
    // Outside the branches, so the preferences are saved after a win whichever screen or map took
    // over.
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->SavePreferences(false);
    if (ui) ui->ShowHUD(!IsTimedEventDeal(deal.get()));
}

// Button one is the same menu button for all deals, and button two depends on the deal type. Daily
// deals need a handler of their own because the next challenge may still lie in the future; the
// others share the new deal handler.
std::pair<KivoGameLogic::ResultScreenButtonConfig, KivoGameLogic::ResultScreenButtonConfig>
KivoGameLogic::GetResultScreenButtonConfigs(const Shared<KivoDealBase>& deal) {
    ResultScreenButtonConfig menu{KivoLocalization::Get(texts::RESULTS_MENU),
                                  Delegate<void()>{this, &KivoGameLogic::OnResultsScreenMenuButtonPressed}};
    DealType type = deal ? deal->type : DealType::Invalid;
    if (type == DealType::Daily)
        return {menu,
                {KivoLocalization::Get(texts::RESULTS_NEXT),
                 Delegate<void()>{this, &KivoGameLogic::OnResultScreenDailyNextButtonPressed}}};
    // Just the label differs here. A numbered deal reads as next, while a random deal or a missing
    // one reads as a new deal, and both labels call the same handler.
    LocKey::Kivo second = type == DealType::Numbered ? texts::RESULTS_NEXT : texts::RESULTS_NEW_DEAL;
    return {
        menu,
        {KivoLocalization::Get(second), Delegate<void()>{this, &KivoGameLogic::OnResultScreenNewDealButtonPressed}}};
}

// Shared closing step of the results buttons and the skipped path. Callers run it before opening a
// menu or dealing, so that the after-game UI is set first and whatever they open comes on top of
// that state.
void KivoGameLogic::OnEndGameFlowFinished() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissResultsUI();
        ui->SetUIForAfterGame();
    }
}

void KivoGameLogic::OnResultsScreenMenuButtonPressed() {
    OnEndGameFlowFinished();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}

void KivoGameLogic::OnResultScreenDoneButtonPressed() { OnEndGameFlowFinished(); }

void KivoGameLogic::OnResultScreenCalendarButtonPressed() {
    OnEndGameFlowFinished();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowDailyChallengesUI();
}

// The order matters: the current deal is read before DealNextGame, so the event logs the type of
// the game just finished and not of the new one. The entry point is also stored before dealing, to
// be in place when the next deal starts. With no deal the type is logged as an empty string.
void KivoGameLogic::OnResultScreenNewDealButtonPressed() {
    OnEndGameFlowFinished();
    Shared<KivoDealBase> deal = currDealBase();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "CongratsNewDeal", "Type",
                                   deal ? std::string(EnumName(deal->type)) : std::string());
    pendingDealEntryPoint = std::string(DealEntryPoint::NextDeal);
    DealNextGame();
}

// Unlike the plain new deal button, this one may leave the results on screen. When the future days
// box is shown, dismissing and dealing are left to its two callbacks; otherwise the results close
// and the next game is dealt at once.
void KivoGameLogic::OnResultScreenDailyNextButtonPressed() {
    pendingDealEntryPoint = std::string(DealEntryPoint::NextDeal);
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (daily && ui && daily->ShouldShowFutureDCEndGamePopup(currDealBase())) {
        // The box decides what comes next: a classic deal, or the next day's challenge after a video.
        Ref<KivoGameLogic> self(this);
        ui->ShowDailyChallengeFutureDaysMessageBox(
            [self] {
                // The box can stay open for any length of time, so the game logic is checked again
                // when a choice is made, in this callback and in the next.
                if (!self) return;
                if (auto hooks = KivoCoreAudioHooks::instance())
                    KivoAudioHookExtensions::PlayNullCheck(&hooks->defaultButtonTapSound);
                if (Ref<KivoUIManager> now = KivoUIManager::instance()) now->CloseRVFutureDayPopUp();
                self->OnEndGameFlowFinished();
                Ref<KivoPlayableWinningDealsManager> winning = KivoPlayableWinningDealsManager::instance();
                // A deal known to be winnable is preferred. With an empty cache the player is not
                // kept waiting: filling is requested for later, and a random deal is dealt now.
                if (winning && winning->HasCachedWinningDeals()) {
                    self->DealNewWinningGame();
                } else {
                    if (winning) winning->FillCache();
                    self->DealNewRandomGame();
                }
                KivoAnalyticsManager::FirePopupClickedEvent(KivoAnalyticsKeys::DC_FUTURE_DAYS_POPUP,
                                                            KivoAnalyticsKeys::DC_FUTURE_DAYS_OPTION_CLASSIC_CLICKED);
            },
            [self] {
                if (!self) return;
                // Recorded before the deal is requested, so the future challenge is entered under
                // this entry point.
                self->SetLastKnownEntryPoint(DealEntryPoint::ResultsPlayFutureDC);
                if (auto hooks = KivoCoreAudioHooks::instance())
                    KivoAudioHookExtensions::PlayNullCheck(&hooks->uiButtonRV);
                // The finished deal's date is the starting point for finding the next challenge.
                // Server time stands in when no deal is set.
                Shared<KivoDealBase> deal = self->currDealBase();
                self->DealNextDailyChallenge(deal ? deal->date : KivoDailyChallengesManager::ServerNow(),
                                             Delegate<void(bool)>::Unowned([](bool dealt) {
                                                 // The box and the results are closed only once the
                                                 // challenge has really been dealt. If dealing fails,
                                                 // this callback leaves both up and the player can
                                                 // choose again. The click is logged in either case.
                                                 // The lambda captures nothing, which is why it can
                                                 // go without an owner.
                                                 if (dealt)
                                                     if (Ref<KivoUIManager> now = KivoUIManager::instance()) {
                                                         now->CloseRVFutureDayPopUp();
                                                         now->DismissResultsUI();
                                                     }
                                                 KivoAnalyticsManager::FirePopupClickedEvent(
                                                     KivoAnalyticsKeys::DC_FUTURE_DAYS_POPUP,
                                                     KivoAnalyticsKeys::DC_FUTURE_DAYS_OPTION_FUTURE_CLICKED);
                                             }));
            });
        // Without this return the code below would close the results and deal a game behind the
        // open box.
        return;
    }
    OnEndGameFlowFinished();
    DealNextGame();
}

// Callback handed to the weekly popup and the results screen. The result of the first check is not
// used: the Android prompt follows its own rule, an exact number of wins, and is considered in
// either case.
void KivoGameLogic::OnCongratsScreenShown() {
    CheckForEndGamePrompts();
    ShowAndroidNotificationPromptIfNeeded();
}

// Stands in for the results screen when it is not shown. The prompts are passed as a callback to
// the play menu, so without the menu this path offers none.
void KivoGameLogic::OnResultsScreenSkipped(bool showPlayMenu) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "CongratsNotShown");
    OnEndGameFlowFinished();
    if (!showPlayMenu) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu([this] { CheckForEndGamePrompts(); });
}

// True means that no further prompt should follow, not that one has just appeared: once the flag
// is set, later calls return true without showing anything. The nickname check comes before the
// flag and does not set it, so it can still act after the run's one prompt has been used.
bool KivoGameLogic::CheckForEndGamePrompts() {
    if (CheckForNicknamePromptOnGameWon()) return true;
    // One after-game prompt per run of the app.
    if (showedAfterGamePrompt) return true;
    // The flag records whether something was shown. A game after which no prompt applied leaves it
    // false, and the next game tries the whole chain again.
    showedAfterGamePrompt = ShowAfterGamePrompts();
    return showedAfterGamePrompt;
}

// Applies only while the results are showing and the win set a new leaderboard best. A player who
// already has a valid nickname is left alone, and so is a deal for which no winning deal manager
// is found.
bool KivoGameLogic::CheckForNicknamePromptOnGameWon() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Shared<KivoGameWonResult> result = gameWonResultBase();
    if (!ui || !ui->IsResultsUIShowing() || !result || !result->winningDealLeaderboardResults ||
        !result->winningDealLeaderboardResults->newBestOnLeaderboards)
        return false;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (gm && gm->nicknameManager && gm->nicknameManager->HasValidNickname()) return false;
    Lifetime* owner = GetWinningDealManagerForDeal(currDealBase());
    if (!owner) return false;
    // The manager is returned through its lifetime base, so the reporting interface is reached
    // with a cross-cast. The cast gives null for a manager that does not implement it, and nothing
    // is reported then.
    if (auto* manager = dynamic_cast<KivoIWinningDealsManagerBase*>(owner))
        manager->ReportWinningDealResults(currDealBase(), result.get());
    return true;
}

// A priority chain: each attempt decides for itself whether to show, and the first that does ends
// the search. The later ones are not even asked, so they keep their chance for another game. Where
// a new prompt is inserted decides which others it holds back.
bool KivoGameLogic::ShowAfterGamePrompts() {
    if (KivoDailyStreakManager::IsFeatureAvailable() &&
        KivoDailyStreakManager::instance()->AttemptToShowDailyStreakNotification())
        return true;
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
        notifications && notifications->AttemptToShowPendingNotificationPermissionPrompt(
                             KivoNotificationManager::AFTER_GAME_NOTIFICATION_PROMPT))
        return true;
    if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
        puzzles && KivoGameManagerBase::instance() && KivoGameManagerBase::instance()->PuzzleFeaturesEnabled() &&
        puzzles->ShouldShowPuzzlePieceVisuals() && !puzzles->ShouldSuppressPuzzlePiecePrompt()) {
        Shared<KivoGameWonResult> won = gameWonResultBase();
        // Explaining the first piece makes sense only if this very win added one. The end of
        // content prompt below does not depend on that and is tried for any win that gets this
        // far.
        const bool placed = won && won->puzzleResult && won->puzzleResult->pieceAdded;
        if (placed && puzzles->AttemptToShowFirstPieceEarnedExplanationPopup()) return true;
        if (puzzles->AttemptToShowEndOfContentPrompt()) return true;
    }
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance();
        library && library->ShowAfterGamePrompts())
        return true;
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    if (daily && daily->inGameReminder && daily->inGameReminder->AttemptToShow()) return true;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (gm && gm->AttemptToShowGetXPopup()) return true;
    // These prompts need the daily deal itself, since the crown checks use its date. The late
    // crown prompt goes before the non-perfect one, and both require that this game earned a
    // crown. The notification prompt below them needs no crown.
    if (Shared<KivoDealBase> deal = currDealBase(); daily && deal && deal->type == KivoDealBase::Type::Daily) {
        if (dailyChallengeResults.DidEarnCrown() &&
            (daily->AttemptToShowLateCrownPrompt(deal->date) || daily->AttemptToShowNonPerfectCrownPrompt(deal->date)))
            return true;
        if (daily->notificationPrompt && daily->notificationPrompt->AttemptToShow()) return true;
    }
    if (gm && gm->AttemptDisplayDailyChallengeMonthExpirationPopup()) return true;
    if (gm && gm->AttemptToShowSurvey()) return true;
    // Feature introductions are held back after a timed event deal. The chain then goes straight
    // on to the app rater, which comes last and so appears only when nothing else did.
    if (!IsTimedEventDeal(currDealBase().get()) && AttemptToShowFeatureIntroPrompts()) return true;
    return gm && gm->appRater && gm->appRater->Show();
}

// The win count must equal the required number, not just reach it. If the requirement were 3, the
// prompt would be considered at the third win and no longer at the fourth, even if the third was
// stopped by a later check.
void KivoGameLogic::ShowAndroidNotificationPromptIfNeeded() {
    KivoStatistics* stats = statisticsBase();
    if (!stats || stats->GetNumGamesEverWon() != GetNumGamesWonRequiredForAndroidNotificationPrompt()) return;
    const int platformVersion = KivoUtil::GetAndroidSDKVersionInt();
    const int permissionStatus = static_cast<int>(DesktopNotifications::permissionStatus());
    // Both conditions must hold to go on: a platform version of at least 33 and a permission
    // status whose value is 0. Any other status ends here without a box.
    if (platformVersion < ANDROID_NOTIFICATION_MIN_PLATFORM_VERSION || permissionStatus != 0) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (!ui) return;
    KivoMessageBoxController* box = ui->CreateMessageBox();
    if (!box) return;
    // The box is fully set up before ShowMessageBox is called at the end. The first button has no
    // callback, so declining starts nothing here, while the second one begins the registration. If
    // there is no game manager, the text is filled with an empty app title.
    box->SetTitle(KivoLocalization::Get(texts::NOTIFICATION_PROMPT_TITLE))
        .SetMainText(KivoLocalization::Get(texts::NOTIFICATION_PROMPT_TEXT, gm ? gm->GetAppTitle() : std::string()))
        .SetButton1(KivoLocalization::Get(texts::NOTIFICATION_PROMPT_NOT_NOW), nullptr,
                    KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            KivoLocalization::Get(texts::YES),
            [] {
                Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
                if (!notifications) return;
                // The answer arrives through a callback, possibly after the box is gone, so the
                // manager is fetched anew inside it. Local notifications are refreshed only if the
                // player allowed them.
                notifications->RegisterForLocalNotifications([](bool enabled) {
                    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
                    if (enabled && manager) manager->RefreshLocalNotifications();
                });
            },
            KivoMessageBoxController::ButtonColor::Green)
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_AppIcon_");
    ui->ShowMessageBox(box);
}

// Announces the animation collection once. The checks run before the flag is touched, so a player
// who skips winning animations does not use up the announcement and can still get it after turning
// them back on. Missing settings count as not skipping.
bool KivoGameLogic::CheckForAnimationCollectionPopupOnGameWon() {
    if (!ShouldShowWinningAnimationPopup()) return false;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoUserSettings* settings = gm ? gm->baseSettings() : nullptr;
    if (settings && settings->skipWinningCardAnimations) return false;
    if (!winningAnimations || winningAnimations->hasShownWinningAnimationCollectionNewFeaturePrompt) return false;
    // Set together with showing the prompt, so the next win stops at the check above and returns
    // false.
    winningAnimations->hasShownWinningAnimationCollectionNewFeaturePrompt = true;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWinningAnimationCollectionNewFeaturePrompt();
    return true;
}

// The counterpart of ShowAfterGamePrompts for the start of a deal: the first prompt that shows
// ends the chain and gives true. It does not read or set the after-game flag, so a prompt here
// does not use up the one allowed after a game.
bool KivoGameLogic::ShowPromptForDeal(bool adShown) {
    (void)adShown;
    // The deal that replaced a weekly one at the holiday migration comes without prompts.
    if (KivoHolidayEventsManager::IsFeatureAvailable() &&
        KivoHolidayEventsManager::instance()->hasReplacedWeeklyEventsDealAfterMigration) {
        // The flag is used up by this one deal. Left set, it would keep suppressing prompts on all
        // the deals that follow.
        KivoHolidayEventsManager::instance()->hasReplacedWeeklyEventsDealAfterMigration = false;
        return false;
    }
    if (Ref<KivoGameManagerBase> m = KivoGameManagerBase::instance();
        m && m->tapMovePrompt && m->tapMovePrompt->AttemptToShow())
        return true;
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
        daily && daily->AttemptToShowStuckPromptOnDeal())
        return true;
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance();
        library && library->ShowPromptForDeal())
        return true;
    // Cross-promo rewards come last, so they wait for a deal on which the tap move, stuck and
    // timed event prompts all had nothing to show.
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm && gm->AttemptToShowCrossPromoRewardPopups();
}
