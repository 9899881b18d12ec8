// Victory sequences, the progression bar, level-up and goals flows, and leaderboards.
#include "ui/manager/KivoUIManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Format.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr int kFlurryAndTD = static_cast<int>(AnalyticsServices::FlurryAndTD);
constexpr int kTreasureData = static_cast<int>(AnalyticsServices::TreasureData);
}  // namespace

// ---- victory sequences

Shared<KivoIWinningSequence> KivoUIManager::CreateVictorySequence(const std::string& headerText,
                                                                  const std::string& subheaderText, bool gotNewRecord,
                                                                  const std::string& animationCollectionName,
                                                                  float animationCollectionDelay) {
    if (Shared<KivoQuickVictoryAnimationSequence> quick = CreateQuickVictorySequence(
            headerText, subheaderText, gotNewRecord, animationCollectionName, animationCollectionDelay)) {
        // TODO(celebrations): the quick sequence is the winning sequence once its class exists
    }
    // TODO(celebrations): a KivoReducedVictoryAnimationSequence when the user setting isReducedAnimationsEnabled is
    // on, else a KivoVictoryAnimationSequence, both from youWinVictoryAnimation, the two texts, the new-record flag,
    // youWinStandardFontSize and youWinSmallerFontSize
    return nullptr;
}

Shared<KivoQuickVictoryAnimationSequence> KivoUIManager::CreateQuickVictorySequence(
    const std::string& headerText, const std::string& subheaderText, bool gotNewRecord,
    const std::string& animationCollectionName, float animationCollectionDelay) {
    (void)headerText;
    (void)subheaderText;
    (void)gotNewRecord;
    (void)animationCollectionName;
    (void)animationCollectionDelay;
    if (!useQuickVictoryAnimation() || !quickYouWinVictoryAnimation) return nullptr;
    // TODO(celebrations): the quick sequence from the progression bar (when
    // ShouldShowProgressionInQuickVictorySequence), the quick animation, the texts, quickVictoryYouWinFontSize as
    // both fonts, quickVictoryCardAnimationDelay and the animation-collection delay and name
    return nullptr;
}

Shared<KivoCrownVictoryAnimationSequence> KivoUIManager::CreateCrownVictorySequence(
    const Shared<KivoDealBase>& completedDeal) {
    (void)completedDeal;
    // TODO(celebrations): the crown sequence of the deal with dailyChallengeVictoryAnimation
    return nullptr;
}

Shared<KivoTrophyVictoryAnimationSequence> KivoUIManager::CreateTrophyVictorySequence(
    const Shared<KivoDealBase>& completedDeal) {
    (void)completedDeal;
    // TODO(celebrations): the trophy sequence of the deal with dailyChallengeVictoryAnimation
    return nullptr;
}

Shared<KivoVictoryExperienceAnimationSequence> KivoUIManager::CreateExperienceVictorySequence(
    uint32_t experienceEarned, int32_t clipType, bool shouldHideProgressionUIAtEnd,
    const KivoGameWonExpResult* result) {
    (void)experienceEarned;
    (void)clipType;
    (void)shouldHideProgressionUIAtEnd;
    (void)result;
    // TODO(celebrations): experienceVictoryAnimation, the progression bar, the experience, clip type, hide flag,
    // youWinStandardFontSize and the result
    return nullptr;
}

bool KivoUIManager::CanHideProgressionUIBetweenWinningSequences() {
    // TODO(daily): with the daily-streak feature available, true only while the game has not been won
    return true;
}

// ---- progression bar

void KivoUIManager::ShowProgressionUI(bool withInteraction, Action onShown) {
    (void)withInteraction;
    if (!progressionBarController) {
        DelegateExtensions::InvokeNullCheck(onShown);
        return;
    }
    // TODO(goals): the bar shows for the current layout with the interaction flag and onShown
}

void KivoUIManager::HideProgressionUI(Action onHidden) {
    if (!progressionBarController) {
        DelegateExtensions::InvokeNullCheck(onHidden);
        return;
    }
    // TODO(goals): the bar hides and then runs onHidden
}

void KivoUIManager::SetProgressUIInteractable(bool interactable) {
    (void)interactable;
    // TODO(goals): the bar's interactable state, then the bar to the front
}

void KivoUIManager::ShowProgressionAutomaticTitle() {
    // TODO(goals): the bar shows the titles unlocked
}

void KivoUIManager::StartProgressionAnimation(Transform* start, uint32_t awardExperience, Action onComplete) {
    StartProgressionAnimation(std::vector<Transform*>{start}, awardExperience, std::move(onComplete));
}

void KivoUIManager::StartProgressionAnimation(const std::vector<Transform*>& starts, uint32_t awardExperience,
                                              Action onComplete) {
    (void)starts;
    (void)awardExperience;
    (void)onComplete;
    // TODO(goals): the bar's experience animation from the start transforms
}

void KivoUIManager::CancelProgressionAnimations(bool useOnCompleteCallback, bool cancelAnimCompleteCallback) {
    (void)useOnCompleteCallback;
    (void)cancelAnimCompleteCallback;
    // TODO(goals): cancel the bar's animation; with tap to skip enabled and cancelAnimCompleteCallback, also drop
    // its pending animation-complete callback
}

// ---- level up and titles

void KivoUIManager::ShowLevelUpDialog(uint32_t newLevel, const std::string& rewardText, Action onDone) {
    (void)newLevel;
    (void)rewardText;
    (void)onDone;
    // TODO(goals): the dialog from levelUpPath as a multi-layout view, kept in levelUpController, given the level,
    // the reward text and a done action (dismiss, then onDone), shown; then LevelUpDialogShown
}

bool KivoUIManager::IsLevelUpViewShowing() const {
    // TODO(goals): the top displayed view is exactly a KivoLevelUpController
    return false;
}

void KivoUIManager::ShowGenderPickerDialog(Action onDone) {
    (void)onDone;
    // TODO(goals): the picker from genderPickerPath; a pick plays progressionGenderMalePicked or
    // progressionGenderFemalePicked and logs "TitleKing" or "TitleQueen" (with the audio manager), stores the
    // gender with the progression manager, dismisses the picker and runs onDone
}

// ---- goals

void KivoUIManager::ShowGoalsUI(Action onDone, bool shouldAwardGoals) {
    (void)onDone;
    (void)shouldAwardGoals;
    PauseGameplayTimer();
    // TODO(goals): the goals manager evaluates its goals
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "PopupShown", "parameter_popup_name", "goals_popup");
    // TODO(services): with the smart-notification capability and no award, one more Goals entry in its history
    // TODO(goals): the goals screen from goalsMainMenuPath on first use, kept in goalController; its done action,
    // award flag and onGoalGameDealt = OnGoalsGameDealt; shown
}

void KivoUIManager::OnGoalsGameDealt() { DismissAllSagaMaps(); }

void KivoUIManager::DismissAllSagaMaps() {
    // TODO(weekly): the weekly-event map; TODO(events): the holiday, travel and travel-souvenir maps of the
    // available features
}

LocString KivoUIManager::GetGoalsTutorialGoalDescKey() { return LocString(LocKey::KivoKey("GOAL_INFO_POPUP_EXAMPLE")); }

void KivoUIManager::ShowGoalsTutorialPopup(Action onDone) {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    if (!defs || !defs->goalsTutorialPopupPath.IsSet()) return;
    (void)onDone;
    PauseGameplayTimer();
    // TODO(ui): the paginated goals tutorial from goalsTutorialPopupPath with GetGoalsTutorialGoalDescKey, a close
    // action (dismiss, then onDone), "PopupShown" named "daily_goals_info_panel", shown
}

void KivoUIManager::ShowGoalsAchievementsTutorialPopup(Action onDone) {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    if (!defs || !defs->goalsAchievementsTutorialPopupPath.IsSet()) return;
    (void)onDone;
    PauseGameplayTimer();
    // TODO(ui): the achievements tutorial from goalsAchievementsTutorialPopupPath, no description, a close action
    // (dismiss, then onDone), "PopupShown" named "achievement_info_panel", shown
}

void KivoUIManager::ShowDealForfeitPopup(Action onDeal, bool showGoalsRedeal) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    using BoxColor = KivoMessageBoxController::ButtonColor;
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

void KivoUIManager::OnWinningDealsLeaderboardButtonPressed(bool showSMHTWButton) {
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    OnWinningDealsLeaderboardButtonPressed(deal, showSMHTWButton);
}

void KivoUIManager::OnWinningDealsLeaderboardButtonPressed(const Shared<KivoDealBase>& deal, bool showSMHTWButton) {
    if (!deal || !deal->CanViewLeaderboard()) return;
    ShowLeaderboardForWinningDeal(deal, showSMHTWButton, GetLeaderboardHeader(deal), GetLeaderboardSubHeader(deal),
                                  GetLeaderboardNames(), GetYourBestHeaders());
}

void KivoUIManager::OnHeaderLeaderboardButtonPressed() {
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "ToolbarWinning");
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

std::string KivoUIManager::GetLeaderboardSubHeader(const Shared<KivoDealBase>& deal) {
    if (!deal) return {};
    if (deal->type == KivoDealBase::Type::Daily) return GetLeaderboardSubHeaderForDailyChallengeDate(deal->date);
    return KivoLocalization::Get(LocKey::KivoKey("DEAL_NUMBER"), deal->gameId);
}

std::string KivoUIManager::GetLeaderboardSubHeaderForDailyChallengeDate(const DateTime& date) {
    // TODO(daily): the daily-challenges manager's region-aware date text
    return KivoLocalization::Get(LocKey::KivoKey("DEAL_DATE"), Format("{0:d}", date));
}

KivoLeaderboardController* KivoUIManager::ShowLeaderboardForWinningDeal(
    const Shared<KivoDealBase>& deal, bool showSMHTWButton, const std::string& header, const std::string& subheader,
    const std::vector<std::string>& leaderboardNames, const std::vector<std::string>& yourBestHeaders) {
    if (!deal || !CanShowLeaderboard(deal)) return nullptr;
    (void)showSMHTWButton;
    (void)header;
    (void)subheader;
    (void)leaderboardNames;
    (void)yourBestHeaders;
    // TODO(ui): none while a leaderboard is showing; the screen from leaderboardPath with the header, subheader,
    // EMPTY_LEADERBOARD_MESSAGE, a CLOSE button dismissing it, its nickname button, the winning-deals set-up with
    // the names, headers and the game manager's aliases, the deal, the show-me-how-to-win button (its action
    // OnSMHTWButtonPressed with the screen's currentDeal); then the gameplay timer pauses, it shows, and
    // "Leaderboard" logs parameter_leaderboard "winning" (TreasureData)
    (void)kTreasureData;
    return nullptr;
}

std::vector<std::string> KivoUIManager::GetLocalLeaderboardNames() {
    return {KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_ALL_TIME_TAB")),
            KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_MONTH_TAB")),
            KivoLocalization::Get(LocKey::KivoKey("LOCAL_LEADERBOARD_WEEK_TAB"))};
}

KivoLeaderboardController* KivoUIManager::ShowLocalLeaderboard(int32_t leaderboardType,
                                                               const std::vector<std::string>& tabNames) {
    (void)leaderboardType;
    (void)tabNames;
    // TODO(ui): the local records screen from leaderboardPath (LOCAL_LEADERBOARD_HEADER, empty subheader,
    // LOCAL_LEADERBOARD_EMPTY_MESSAGE, CLOSE), populated with the type and the tab names, no replay button; the
    // gameplay timer pauses, it shows, and "PersonalLeaderboard" logs (TreasureData)
    return nullptr;
}

void KivoUIManager::OnSMHTWButtonPressed(KivoLeaderboardController* leaderboard, const Shared<KivoDealBase>& deal) {
    KivoGameLogic* logic = gameLogic();
    if (logic && logic->gameState() != KivoGameLogic::State::Normal) {
        KivoLogger::LogError("Attempting to press Show Me How to Win button while a game is being dealt.");
        return;
    }
    (void)leaderboard;
    (void)deal;
    // TODO(ui): dismiss the leaderboard; when its tween ends, also the daily-challenges screen if it shows; then
    // OnBlockingViewDismissed and the game logic's ReplaySolutionForDeal of the deal
}
