// Victory sequences, the progression bar, level-up and goals flows, and leaderboards.
#include "ui/manager/KivoUIManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/banners/KivoQuickVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"
#include "celebrations/daily/KivoDailyChallengeVictoryAnimationSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Format.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/KivoGoalsController.h"
#include "goals/screens/KivoGoalsTutorialController.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "ui/leaderboard/KivoLeaderboardController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/progression/KivoGenderPickerController.h"
#include "ui/progression/KivoLevelUpController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Drives the screens and animations around the end of a game: it picks the win sequence to play,
// passes work to the one progression bar, and opens the level-up, title, goals, deal-forfeit and
// leaderboard views. The dialogs share a pattern: instantiate from a lazily loaded template,
// attach texts and callbacks, then hand over to ShowView. Their callbacks dismiss the view first
// and run the caller's action after it. The bar, level-up and gender-picker flows also run that
// action at once when their controller cannot be had, so a chain of steps waiting on it still
// moves on.
constexpr int kFlurryAndTD = static_cast<int>(AnalyticsServices::FlurryAndTD);
// Used for the events logged when a leaderboard has been opened; popup and button events go out
// with the wider value above.
constexpr int kTreasureData = static_cast<int>(AnalyticsServices::TreasureData);
}  // namespace

// ---- victory sequences

Shared<KivoIWinningSequence> KivoUIManager::CreateVictorySequence(const std::string& headerText,
                                                                  const std::string& subheaderText, bool gotNewRecord,
                                                                  const std::string& animationCollectionName,
                                                                  float animationCollectionDelay) {
    // The quick sequence takes precedence whenever it can be built, even over the
    // reduced-animations setting. The collection name and delay matter only here, since neither
    // sequence below receives them.
    if (Shared<KivoQuickVictoryAnimationSequence> quick = CreateQuickVictorySequence(
            headerText, subheaderText, gotNewRecord, animationCollectionName, animationCollectionDelay))
        return quick;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // A missing game manager gives null settings, which count as reduced animations being off, so
    // the full sequence is chosen.
    KivoUserSettings* settings = gm ? gm->baseSettings() : nullptr;
    if (settings && settings->isReducedAnimationsEnabled)
        return MakeShared<KivoReducedVictoryAnimationSequence>(youWinVictoryAnimation, headerText, subheaderText,
                                                               gotNewRecord, youWinStandardFontSize,
                                                               youWinSmallerFontSize);
    // Takes the same arguments as the reduced variant, so the setting changes only which class
    // plays the win.
    return MakeShared<KivoVictoryAnimationSequence>(youWinVictoryAnimation, headerText, subheaderText, gotNewRecord,
                                                    youWinStandardFontSize, youWinSmallerFontSize);
}

// Null means "not applicable" rather than an error: CreateVictorySequence relies on it to fall
// through to the other two sequences. Both the quick-victory switch and the quick animation object
// are required.
Shared<KivoQuickVictoryAnimationSequence> KivoUIManager::CreateQuickVictorySequence(
    const std::string& headerText, const std::string& subheaderText, bool gotNewRecord,
    const std::string& animationCollectionName, float animationCollectionDelay) {
    if (!useQuickVictoryAnimation() || !quickYouWinVictoryAnimation) return nullptr;
    // An empty reference is how the sequence is told to run without the bar; no separate flag is
    // passed.
    Ref<KivoProgressionController> bar =
        ShouldShowProgressionInQuickVictorySequence() ? progressionBarController : Ref<KivoProgressionController>{};
    // The quick font size fills both size arguments, whereas the other victory sequences pass a
    // standard and a smaller size.
    return MakeShared<KivoQuickVictoryAnimationSequence>(bar, quickYouWinVictoryAnimation, headerText, subheaderText,
                                                         gotNewRecord, quickVictoryYouWinFontSize,
                                                         quickVictoryYouWinFontSize, quickVictoryCardAnimationDelay(),
                                                         animationCollectionName, animationCollectionDelay);
}

// Builds the animation shared by the crown and trophy sequences on first need. It does nothing
// once the animation exists or the builder has been used up, so both factories can call it freely.
void KivoUIManager::BuildDailyChallengeVictoryAnimation() {
    if (dailyChallengeVictoryAnimation || !buildsDailyChallengeVictoryAnimation) return;
    // Taken out first: the builder may fail, and it is not tried again.
    auto build = std::move(buildsDailyChallengeVictoryAnimation);
    // A moved-from callable is not guaranteed to be empty, so this explicit reset is what makes
    // the check above reliable. Doing it before the call also means that a nested request during
    // the build returns instead of building twice.
    buildsDailyChallengeVictoryAnimation = nullptr;
    build();
}

// Returns null when there is no completed deal or no daily challenge animation, so the caller must
// test the result.
Shared<KivoCrownVictoryAnimationSequence> KivoUIManager::CreateCrownVictorySequence(
    const Shared<KivoDealBase>& completedDeal) {
    // The builder runs only for a real deal; a null deal must not use up its single attempt.
    if (completedDeal) BuildDailyChallengeVictoryAnimation();
    // The animation has to be tested after the build step, because the builder may have left it
    // null.
    if (!completedDeal || !dailyChallengeVictoryAnimation) return nullptr;
    return MakeShared<KivoCrownVictoryAnimationSequence>(completedDeal, dailyChallengeVictoryAnimation);
}

// Follows the same steps as the crown version and shares its animation: whichever of the two is
// asked for first triggers the build, and the other reuses the result.
Shared<KivoTrophyVictoryAnimationSequence> KivoUIManager::CreateTrophyVictorySequence(
    const Shared<KivoDealBase>& completedDeal) {
    if (completedDeal) BuildDailyChallengeVictoryAnimation();
    if (!completedDeal || !dailyChallengeVictoryAnimation) return nullptr;
    return MakeShared<KivoTrophyVictoryAnimationSequence>(completedDeal, dailyChallengeVictoryAnimation);
}

// Wraps the experience step around the shared progression bar. The clip type arrives as a plain
// integer and is cast without a range check, so callers must pass a value of the ClipType enum.
Shared<KivoVictoryExperienceAnimationSequence> KivoUIManager::CreateExperienceVictorySequence(
    uint32_t experienceEarned, int32_t clipType, bool shouldHideProgressionUIAtEnd,
    const KivoGameWonExpResult* result) {
    // A given result is copied into a shared object, so the sequence can outlive the caller's
    // pointer. A null result stays null.
    return MakeShared<KivoVictoryExperienceAnimationSequence>(
        experienceVictoryAnimation, progressionBarController, experienceEarned,
        static_cast<KivoVictoryExperienceAnimation::ClipType>(clipType), shouldHideProgressionUIAtEnd,
        youWinStandardFontSize, result ? MakeShared<KivoGameWonExpResult>(*result) : nullptr);
}

bool KivoUIManager::CanHideProgressionUIBetweenWinningSequences() {
    // A won game's streak step flies its freeze to the bar: the bar stays up until then.
    if (!KivoDailyStreakManager::IsFeatureAvailable()) return true;
    // Missing game logic counts as "no game won", so hiding is allowed. With streaks available,
    // only a won game keeps the bar up.
    KivoGameLogic* logic = gameLogic();
    return !(logic && logic->HasGameBeenWon());
}

// ---- progression bar

void KivoUIManager::ShowProgressionUI(bool withInteraction, Action onShown) {
    // With no bar the callback runs synchronously, before this method returns, so callers must be
    // ready for it at that point.
    if (!progressionBarController) {
        DelegateExtensions::InvokeNullCheck(onShown);
        return;
    }
    progressionBarController->ShowProgressionUI(currentLayout(), withInteraction,
                                                {this, [onShown] { DelegateExtensions::InvokeNullCheck(onShown); }});
}

void KivoUIManager::HideProgressionUI(Action onHidden) {
    // A bar that is already hidden counts as a finished hide: the callback runs at once instead of
    // waiting for an animation.
    if (!progressionBarController || !progressionBarController->visible()) {
        DelegateExtensions::InvokeNullCheck(onHidden);
        return;
    }
    progressionBarController->HideProgressionUI({this, [onHidden] { DelegateExtensions::InvokeNullCheck(onHidden); }});
}

// The bar is raised to the front for both values, so switching interaction off also changes its
// place in the drawing order.
void KivoUIManager::SetProgressUIInteractable(bool interactable) {
    if (!progressionBarController) return;
    progressionBarController->SetInteractable(interactable);
    progressionBarController->BringToFront();
}

void KivoUIManager::ShowProgressionAutomaticTitle() {
    if (progressionBarController) progressionBarController->ShowTitlesUnlocked();
}

// Wraps the single start in a one-element list so that both overloads share one path, including
// the handling of a missing bar.
void KivoUIManager::StartProgressionAnimation(Transform* start, uint32_t awardExperience, Action onComplete) {
    StartProgressionAnimation(std::vector<Transform*>{start}, awardExperience, std::move(onComplete));
}

void KivoUIManager::StartProgressionAnimation(const std::vector<Transform*>& starts, uint32_t awardExperience,
                                              Action onComplete) {
    // With no bar nothing flies, and whoever waits for the landing goes on at once.
    if (!progressionBarController) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    // One origin is made for each start, in the same order; null entries are not filtered out
    // here.
    std::vector<Ref<Transform>> origins;
    for (Transform* start : starts) origins.emplace_back(start);
    progressionBarController->StartProgressionAnimation(
        origins, awardExperience, {this, [onComplete] { DelegateExtensions::InvokeNullCheck(onComplete); }});
}

// The two flags are independent. The first goes straight to the bar's cancel call, while the
// second has an effect only when tap-to-skip is enabled: with (false, true) and tap-to-skip off,
// the animation is cancelled but its complete callback is kept.
void KivoUIManager::CancelProgressionAnimations(bool useOnCompleteCallback, bool cancelAnimCompleteCallback) {
    if (!progressionBarController) return;
    // The animation is cancelled before the complete callback is dropped, so the callback is still
    // in place during this call.
    progressionBarController->CancelAnimation(useOnCompleteCallback);
    if (IsTapToSkipWinAnimEnabled() && cancelAnimCompleteCallback)
        progressionBarController->CancelProgressionAnimationCompleteCallback();
}

// ---- level up and titles

void KivoUIManager::ShowLevelUpDialog(uint32_t newLevel, const std::string& rewardText, Action onDone) {
    // Missing definitions and a failed instantiation both end as a null dialog, and both let the
    // caller's flow continue through onDone.
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    auto* dialog = defs ? InstantiateMultiLayoutUI<KivoLevelUpController>(
                              KivoLazyLoadingDefinitions::LoadTemplate(defs->levelUpPath))
                        : nullptr;
    if (!dialog) {
        DelegateExtensions::InvokeNullCheck(onDone);
        return;
    }
    // Stored in the member because IsLevelUpViewShowing compares the top view with it.
    levelUpController = Ref<KivoLevelUpController>(dialog);
    // The close handler captures this local reference, not the member, so it dismisses its own
    // dialog even if a later call has replaced levelUpController.
    Ref<KivoLevelUpController> kept = levelUpController;
    // The done button and the back key both close it; only the first close counts.
    auto closed = std::make_shared<bool>(false);
    // The flag lives on the heap because copies of the handler must share it; a bool captured by
    // value would be separate in each copy.
    dialog->SetData(newLevel, rewardText, {dialog, [this, kept, onDone, closed] {
                                               if (*closed) return;
                                               *closed = true;
                                               // The flag is already set here, so a close triggered
                                               // from within the dismissal returns early and onDone
                                               // cannot run twice.
                                               if (kept) DismissView(kept.get());
                                               DelegateExtensions::InvokeNullCheck(onDone);
                                           }});
    // Shown only after its data and close handler are set, so it never appears unfilled.
    ShowView(dialog);
    LevelUpDialogShown();
}

// True only while the stored level-up dialog is the topmost view. If another view covers it, the
// answer is false although the dialog is still open.
bool KivoUIManager::IsLevelUpViewShowing() const {
    KivoIPresentableUIView* top = GetTopDisplayedView();
    // The stored controller is converted to the view interface before comparing, so that both
    // sides are pointers of the same base type.
    return top && dynamic_cast<KivoLevelUpController*>(top) && levelUpController &&
           top == static_cast<KivoIPresentableUIView*>(levelUpController.get());
}

void KivoUIManager::ShowGenderPickerDialog(Action onDone) {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    auto* picker = defs ? InstantiateMultiLayoutUI<KivoGenderPickerController>(
                              KivoLazyLoadingDefinitions::LoadTemplate(defs->genderPickerPath))
                        : nullptr;
    // Without a picker no gender is stored, but the caller's flow still goes on.
    if (!picker) {
        DelegateExtensions::InvokeNullCheck(onDone);
        return;
    }
    Ref<KivoGenderPickerController> kept(picker);
    // Unlike the level-up dialog, this one needs no closed flag: whether the view is still
    // displayed decides if a tap counts.
    picker->SetGenderPickedCallback(
        {this, [this, kept, onDone](KivoGender gender) {
             // A second tap while the picker slides away answers nothing more.
             if (!kept || !IsViewDisplayed(kept.get())) return;
             if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) {
                 const bool male = gender == KivoGender::Male;
                 if (const auto& hooks = audio->coreAudioHooks())
                     KivoAudioHookExtensions::PlayNullCheck(male ? &hooks->progressionGenderMalePicked
                                                                 : &hooks->progressionGenderFemalePicked);
                 KivoAnalyticsManager::LogEvent(kFlurryAndTD, male ? "TitleKing" : "TitleQueen");
             }
             // The choice is stored before the picker closes and onDone runs, so the next step
             // already works with the new gender.
             if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
                 progression->SetTitleGenderSelected(gender);
             // Closed before the caller goes on, so that what it opens next finds the stack as it will be.
             DismissView(kept.get());
             DelegateExtensions::InvokeNullCheck(onDone);
         }});
    ShowView(picker);
}

// ---- goals

void KivoUIManager::ShowGoalsUI(Action onDone, bool shouldAwardGoals) {
    PauseGameplayTimer();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // Goals are evaluated before the screen is created or updated, so it opens on current results.
    if (goals) goals->EvaluateGoals();
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "PopupShown", "parameter_popup_name", "goals_popup");
    // Only openings that do not award goals are added to the notification history; with
    // shouldAwardGoals set to true this step is skipped.
    if (!shouldAwardGoals && KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
        KivoSmartNotificationScheduler::instance()->IncrementHistoryForTag(KivoSmartNotificationTag::Goals);
    // The goals screen is created once and kept in goalController for later calls, whereas the
    // tutorial popups below are instantiated afresh each time.
    if (!goalController) {
        KivoLazyLoadingDefinitions* defs = prefabDefs();
        if (defs && defs->goalsMainMenuPath.IsSet())
            goalController = Ref<KivoGoalsController>(InstantiateMultiLayoutUI<KivoGoalsController>(
                KivoLazyLoadingDefinitions::LoadTemplate(defs->goalsMainMenuPath)));
    }
    KivoGoalsController* screen = goalController.get();
    if (!screen) return;
    // Callbacks and the award flag are set on every call, since a reused screen would otherwise
    // keep those of its previous caller.
    screen->SetDoneButtonCallback([onDone] { DelegateExtensions::InvokeNullCheck(onDone); });
    screen->SetShouldAwardGoalsIfNeeded(shouldAwardGoals);
    screen->AssignActionToOnGoalGameDealt([this] { OnGoalsGameDealt(); });
    // Asked again while it shows, the same screen stays up with the new actions.
    if (!IsViewDisplayed(screen)) ShowView(screen);
}

void KivoUIManager::OnGoalsGameDealt() { DismissAllSagaMaps(); }

// Closes the manager's own map and then the map of each event type. The availability check must
// come first, because the instance behind it is used without a null test.
void KivoUIManager::DismissAllSagaMaps() {
    DismissSagaMap();
    if (KivoTravelEventsManager::IsFeatureAvailable()) KivoTravelEventsManager::instance()->DismissSagaMap();
    if (KivoHolidayEventsManager::IsFeatureAvailable()) KivoHolidayEventsManager::instance()->DismissSagaMap();
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        KivoTravelSouvenirEventsManager::instance()->DismissSagaMap();
}

LocString KivoUIManager::GetGoalsTutorialGoalDescKey() { return LocString(LocKey::KivoKey("GOAL_INFO_POPUP_EXAMPLE")); }

namespace {
// The close button and the back key both close it; only the first close counts.
void ShowTutorialPopup(KivoUIManager& ui, KivoPaginatedPopupController* popup, KivoUIManager::Action onDone,
                       const char* popupName) {
    // Both callers have already ruled out a null popup, so it is used directly below.
    Ref<KivoPaginatedPopupController> kept(popup);
    auto closed = std::make_shared<bool>(false);
    // The handler may run long after this function has returned, so it holds references and checks
    // them. If the popup or the manager is gone, the dismissal is skipped but onDone still runs.
    popup->SetOnCloseButtonPressed([ui = Ref<KivoUIManager>(&ui), kept, onDone, closed] {
        if (*closed) return;
        *closed = true;
        if (kept && ui) ui->DismissView(kept.get());
        DelegateExtensions::InvokeNullCheck(onDone);
    });
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "PopupShown", "parameter_popup_name", popupName);
    ui.ShowView(popup);
}
}  // namespace

void KivoUIManager::ShowGoalsTutorialPopup(Action onDone) {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    // Checked before the timer is paused, so a popup with no template path leaves the gameplay
    // clock running.
    if (!defs || !defs->goalsTutorialPopupPath.IsSet()) return;
    PauseGameplayTimer();
    auto* popup = InstantiateMultiLayoutUI<KivoGoalsTutorialController>(
        KivoLazyLoadingDefinitions::LoadTemplate(defs->goalsTutorialPopupPath));
    if (!popup) return;
    // This text is the one difference in setup from the achievements popup; closing, logging and
    // showing are shared in ShowTutorialPopup.
    popup->SetGoalDescText(GetGoalsTutorialGoalDescKey().Get());
    ShowTutorialPopup(*this, popup, std::move(onDone), "daily_goals_info_panel");
}

void KivoUIManager::ShowGoalsAchievementsTutorialPopup(Action onDone) {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    // As with the goals tutorial, the path is tested before the clock is touched.
    if (!defs || !defs->goalsAchievementsTutorialPopupPath.IsSet()) return;
    PauseGameplayTimer();
    auto* popup = InstantiateMultiLayoutUI<KivoAchievementsTutorialController>(
        KivoLazyLoadingDefinitions::LoadTemplate(defs->goalsAchievementsTutorialPopupPath));
    if (!popup) return;
    ShowTutorialPopup(*this, popup, std::move(onDone), "achievement_info_panel");
}

void KivoUIManager::ShowDealForfeitPopup(Action onDeal, bool showGoalsRedeal) {
    KivoMessageBoxController* box = CreateMessageBox();
    // Without a message box onDeal is not run, so the current deal is not given up without the
    // player being asked.
    if (!box) return;
    using BoxColor = KivoMessageBoxController::ButtonColor;
    // The cancel button has an empty action, so onDeal runs only from the second button.
    // showGoalsRedeal selects both the message and that button's label, which keeps the two in
    // step.
    box->SetTitle(KivoLocalization::Get(LocKey::KivoKey("DEAL_IN_PROGRESS_TITLE")))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(KivoLocalization::Get(LocKey::KivoKey("CANCEL")), {}, BoxColor::Red)
        .SetMainText(KivoLocalization::Get(
            LocKey::KivoKey(showGoalsRedeal ? "GOAL_DEAL_IN_PROGRESS_MESSAGE" : "DEAL_IN_PROGRESS_MESSAGE")))
        .SetButton2(
            KivoLocalization::Get(LocKey::KivoKey(showGoalsRedeal ? "REDEAL" : "NEW_DEAL")),
            [onDeal] { DelegateExtensions::InvokeNullCheck(onDeal); }, BoxColor::Blue);
    ShowMessageBox(box);
}

// ---- leaderboards

void KivoUIManager::OnWinningDealsLeaderboardButtonPressed() { OnWinningDealsLeaderboardButtonPressed(true); }

// Resolves the current deal and passes it on. Missing game logic gives a null deal, which the next
// overload rejects, so no extra check is needed here.
void KivoUIManager::OnWinningDealsLeaderboardButtonPressed(bool showSMHTWButton) {
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    OnWinningDealsLeaderboardButtonPressed(deal, showSMHTWButton);
}

void KivoUIManager::OnWinningDealsLeaderboardButtonPressed(const Shared<KivoDealBase>& deal, bool showSMHTWButton) {
    // Tested before the call below, so the headers and tab names are not put together for a deal
    // that has no leaderboard.
    if (!deal || !deal->CanViewLeaderboard()) return;
    ShowLeaderboardForWinningDeal(deal, showSMHTWButton, GetLeaderboardHeader(deal), GetLeaderboardSubHeader(deal),
                                  GetLeaderboardNames(), GetYourBestHeaders());
}

void KivoUIManager::OnHeaderLeaderboardButtonPressed() {
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "ToolbarWinning");
    // The toolbar entry asks for the SMHTW button, while the results entry below opens the same
    // leaderboard without it.
    OnWinningDealsLeaderboardButtonPressed(true);
}

void KivoUIManager::OnResultsLeaderboardButtonPressed() {
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "CongratsWinning");
    OnWinningDealsLeaderboardButtonPressed(false);
}

bool KivoUIManager::CanShowLeaderboard(const Shared<KivoDealBase>& deal) { return deal && deal->CanViewLeaderboard(); }

std::string KivoUIManager::GetLeaderboardHeader(const Shared<KivoDealBase>& deal) {
    (void)deal;
    return KivoLocalization::Get(LocKey::KivoKey("LEADERBOARD"));
}

// A daily deal is identified by its date and any other deal by its game id. A null deal gives an
// empty subheader.
std::string KivoUIManager::GetLeaderboardSubHeader(const Shared<KivoDealBase>& deal) {
    if (!deal) return {};
    if (deal->type == KivoDealBase::Type::Daily) return GetLeaderboardSubHeaderForDailyChallengeDate(deal->date);
    return KivoLocalization::Get(LocKey::KivoKey("DEAL_NUMBER"), deal->gameId);
}

std::string KivoUIManager::GetLeaderboardSubHeaderForDailyChallengeDate(const DateTime& date) {
    // The region-aware format is used only when the challenges manager exists; otherwise the date
    // goes through the general formatter.
    if (KivoDailyChallengesManager::instance())
        return KivoLocalization::Get(LocKey::KivoKey("DEAL_DATE"),
                                     KivoDailyChallengesManager::FormatDailyChallengeDateRegionAware(date));
    return KivoLocalization::Get(LocKey::KivoKey("DEAL_DATE"), Format("{0:d}", date));
}

KivoLeaderboardController* KivoUIManager::ShowLeaderboardForWinningDeal(
    const Shared<KivoDealBase>& deal, bool showSMHTWButton, const std::string& header, const std::string& subheader,
    const std::vector<std::string>& leaderboardNames, const std::vector<std::string>& yourBestHeaders) {
    // Repeats the deal check because this method can also be called without passing through the
    // button handlers. An already showing leaderboard returns null too, so a double press does not
    // stack a second one.
    if (!deal || !CanShowLeaderboard(deal) || GetShowingUI<KivoLeaderboardController>()) return nullptr;
    auto* screen =
        InstantiateMultiLayoutUI<KivoLeaderboardController>(LoadLazy(&KivoLazyLoadingDefinitions::leaderboardPath));
    if (!screen) return nullptr;
    Ref<KivoLeaderboardController> held(screen);
    screen->SetHeaderText(header);
    screen->SetSubHeaderText(subheader);
    screen->SetEmptyLeaderboardMessage(KivoLocalization::Get(LocKey::KivoKey("EMPTY_LEADERBOARD_MESSAGE")));
    screen->SetCloseButtonText(KivoLocalization::Get(LocKey::KivoKey("CLOSE")));
    screen->SetOnCloseButtonPressed({this, [this, held] {
                                         if (held) DismissView(held.get());
                                     }});
    screen->SetNicknameButtonPressed();
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // With no game manager the screen gets an empty alias list and the constant anonymous alias,
    // so it still has a name to work with.
    screen->SetUpForWinningDeals(leaderboardNames, yourBestHeaders,
                                 gm ? gm->GetPlayerAliases() : std::vector<std::string>{},
                                 gm ? gm->GetAnonymousAlias() : std::string(KivoGameManagerBase::ANONYMOUS_ALIAS));
    // The tabs and aliases are set up first, and the deal's entries are filled in after them.
    screen->PopulateWithWinningDeal(deal);
    screen->ShowSMHTWButton(showSMHTWButton);
    // Asks the screen for its deal at the moment of the press instead of capturing the one passed
    // in, so the handler acts on what the screen holds then.
    screen->SetOnSMHTWButtonPressed({this, [this, held] {
                                         if (held) OnSMHTWButtonPressed(held.get(), held->currentDeal());
                                     }});
    if (KivoGameLogic* logic = gameLogic()) logic->PauseGameplayTimerIfNeeded();
    ShowView(screen);
    // Logged only after the screen has been shown; the early returns above leave no event.
    KivoAnalyticsManager::LogEvent(kTreasureData, "Leaderboard", "parameter_leaderboard", "winning");
    return screen;
}

std::vector<std::string> KivoUIManager::GetLocalLeaderboardNames() {
    return {KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_ALL_TIME_TAB")),
            KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_MONTH_TAB")),
            KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_WEEK_TAB"))};
}

// Uses the same screen class and template as the deal leaderboard, but fills it by leaderboard
// type and tab names instead of by deal, so no alias setup takes place here.
KivoLeaderboardController* KivoUIManager::ShowLocalLeaderboard(int32_t leaderboardType,
                                                               const std::vector<std::string>& tabNames) {
    auto* screen =
        InstantiateMultiLayoutUI<KivoLeaderboardController>(LoadLazy(&KivoLazyLoadingDefinitions::leaderboardPath));
    if (!screen) return nullptr;
    Ref<KivoLeaderboardController> held(screen);
    screen->SetHeaderText(KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_HEADER")));
    screen->SetSubHeaderText("");
    screen->SetEmptyLeaderboardMessage(KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_EMPTY_MESSAGE")));
    screen->SetCloseButtonText(KivoLocalization::Get(LocKey::KivoKey("CLOSE")));
    screen->SetOnCloseButtonPressed({this, [this, held] {
                                         if (held) DismissView(held.get());
                                     }});
    screen->PopulateWithLocalLeaderboard(leaderboardType, tabNames);
    // That button's handler needs a deal, and a local leaderboard has none, so it is hidden and no
    // handler is attached.
    screen->ShowSMHTWButton(false);
    if (KivoGameLogic* logic = gameLogic()) logic->PauseGameplayTimerIfNeeded();
    ShowView(screen);
    KivoAnalyticsManager::LogEvent(kTreasureData, "PersonalLeaderboard");
    return screen;
}

// Runs as a chain of dismissals: the leaderboard leaves, then the daily challenges calendar if it
// is showing, and only then does the replay start.
void KivoUIManager::OnSMHTWButtonPressed(KivoLeaderboardController* leaderboard, const Shared<KivoDealBase>& deal) {
    KivoGameLogic* logic = gameLogic();
    // Any state other than Normal refuses the press and leaves the leaderboard open. Missing game
    // logic passes this test, but then the replay step finds nothing to run.
    if (logic && logic->gameState() != KivoGameLogic::State::Normal) {
        KivoLogger::LogError("Attempting to press Show Me How to Win button while a game is being dealt.");
        return;
    }
    if (!leaderboard) return;
    // The steps below run once views have been dismissed, so each holds a reference to the manager
    // and tests it again before use.
    Ref<KivoUIManager> self(this);
    DismissView(leaderboard, {}, [self, deal] {
        if (!self) return;
        // Kept as one callable because two routes end in it: called directly when no calendar is
        // showing, or passed as the completion of the calendar's dismissal.
        auto replay = [self, deal] {
            if (!self) return;
            // The game manager hears that the blocking view is gone before the replay begins.
            if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->OnBlockingViewDismissed();
            if (KivoGameLogic* logic = self->gameLogic()) logic->ReplaySolutionForDeal(deal);
        };
        KivoDailyChallengesController* calendar = self->dailyChallengesMenu.get();
        // The controller may exist without being on screen, so both are tested. Waiting for the
        // dismissal of a calendar that is not showing would make the replay depend on a view that
        // has nothing to close.
        if (!calendar || !self->IsDailyChallengesUIShowing()) {
            replay();
            return;
        }
        // The replay waits until the calendar under the board has left too.
        self->DismissView(calendar, {}, replay);
        // What the game shows beside the calendar goes with it.
        self->DismissDailyChallengesUI();
    });
}
