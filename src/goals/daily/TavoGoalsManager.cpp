/*
 * Extends the goals manager for a card game played in rounds and passes each game event on to
 * achievements and dynamic event collections. Most overrides run the base step first and then hand
 * the event to those two, if they exist. Achievements receive game events only while their feature
 * is on, but updates, saving and loading reach them whenever an instance exists. GameWon is the
 * exception to the plain forwarding: it counts the round first, then treats a won round
 * differently from a completed game.
 */
#include "goals/daily/TavoGoalsManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "connected/gameservices/KivoSocialAchievementManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/base/Format.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "services/notifications/KivoNotification.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
// GetCompleteAGameDescriptionFormat() picks between this text and the next, so goal wording
// follows the same switch that GameWon uses to decide when goals complete.
constexpr LocKey::Tavo COMPLETE_A_ROUND_FORMAT = LocKey::TavoKey("GOALS_COMPLETE_A_ROUND_FORMAT");
constexpr LocKey::Tavo COMPLETE_A_GAME_FORMAT = LocKey::TavoKey("GOALS_COMPLETE_A_GAME_FORMAT");
}  // namespace

REFLECT(TavoGoalsManager) {}

// Gives null both when no manager exists and when the running one is of another type, so callers
// need a single null test.
TavoGoalsManager* TavoGoalsManager::tavoInstance() {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals ? dynamic_cast<TavoGoalsManager*>(goals.get()) : nullptr;
}

// True when either daily goals or achievements can be shown, so a game with achievements alone
// still counts. Without a manager the answer is false.
bool TavoGoalsManager::AreGoalsVisibleToTheUserThisSession() {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals && (goals->AreDailyGoalsAvailable() || goals->AreLifetimeAchievementsAvailable());
}

void TavoGoalsManager::OnCreated() {
    KivoGoalsManager::OnCreated();
    // Subscribed once at creation, after the base set-up. Subscribing again elsewhere would log
    // the same achieved goal twice.
    onGoalWasAchieved.Subscribe({this, &TavoGoalsManager::ReportGoalAchievedForAnalytics});
}

namespace {
/// The achievements for their game events: only while the feature is on.
Ref<TavoAchievementsManager> EnabledAchievements() {
    // An empty reference stands for both a disabled feature and a missing instance, so each game
    // event needs just one test.
    return TavoAchievementsManager::IsAchievementsEnabled() ? TavoAchievementsManager::instance()
                                                            : Ref<TavoAchievementsManager>();
}
}  // namespace

void TavoGoalsManager::DoFirstUpdate() {
    // Achievements get their first update before the daily goals here, the reverse of the order in
    // DoUpdate.
    if (Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance()) achievements->DoFirstUpdate();
    KivoGoalsManager::DoFirstUpdate();
}

void TavoGoalsManager::DoUpdate(KivoTimeVals timeVals) {
    KivoGoalsManager::DoUpdate(timeVals);
    if (Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance())
        achievements->DoUpdate(timeVals);
}

void TavoGoalsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoGoalsManager::SaveMyData(writer);
    writer.SetInt(LAST_KNOWN_SCREEN_TAB_INDEX_KEY, lastKnownScreenTabContentType);
    // Tests for an instance and not for the feature switch, so achievement data is still written
    // while the feature is off. LoadMyData mirrors this; keep the two alike.
    if (Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance())
        achievements->SaveMyData(writer);
}

void TavoGoalsManager::LoadMyData(KivoIStorageReader& reader) {
    KivoGoalsManager::LoadMyData(reader);
    // Falls back to 0 for a save that holds no tab entry.
    lastKnownScreenTabContentType = reader.GetInt(LAST_KNOWN_SCREEN_TAB_INDEX_KEY, 0);
    if (Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance())
        achievements->LoadMyData(reader);
}

bool TavoGoalsManager::allowSkipFirstLevelUpIfGoalsWillLevel() const {
    // Has to stay ahead of the next line, which uses the profile manager's instance directly.
    if (!TavoPlayerProfileManager::Static_IsPlayerProfileSystemSupported()) return false;
    return TavoPlayerProfileManager::instance()->allowSkipFirstLevelUpIfGoalsWillLevel();
}

std::vector<KivoNotification> TavoGoalsManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications = KivoGoalsManager::GetLocalNotificationsToSchedule();
    // The base list is already empty while the setting is off, and the same switch is tested here
    // so that achievements cannot add reminders of their own. They append to the base list, so
    // goal reminders come first.
    if (goalNotificationsEnabled() && IsGoalsEnabled() && TavoAchievementsManager::IsAchievementsEnabled())
        if (Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance())
            achievements->AddAchievementNotifications(notifications);
    return notifications;
}

bool TavoGoalsManager::SupportsSimpleGoalsAnimationSkip() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The skip needs a goal controller in the UI to act on. With animations switched off the
    // answer is false as well.
    if (!IsGoalsEnabled() || !ui || !ui->goalController) return false;
    return goalAnimationsEnabled();
}

std::map<std::string, std::string> TavoGoalsManager::AddParamsToDictionaryForGoalCompletedEvent(const KivoGoal& goal) {
    auto params = KivoGoalsManager::AddParamsToDictionaryForGoalCompletedEvent(goal);
    // Goals of other types keep the base parameters unchanged. A card goal that has seen three
    // rounds adds "goal_rounds" with the text "3".
    if (const auto* card = dynamic_cast<const TavoGoal*>(&goal))
        params["goal_rounds"] = Format("{0}", card->numRoundsCompletedWhileInProgress);
    return params;
}

// The daily goals are evaluated first, then achievements, then event objectives. Each of the last
// two is skipped on its own if absent.
void TavoGoalsManager::EvaluateGoals() {
    KivoGoalsManager::EvaluateGoals();
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements()) achievements->EvaluateAchievements();
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->EvaluateObjectives();
}

void TavoGoalsManager::MoveRecorded() {
    KivoGoalsManager::MoveRecorded();
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements()) achievements->MoveRecorded();
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->MoveRecorded();
}

void TavoGoalsManager::MovePerformed() {
    KivoGoalsManager::MovePerformed();
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements()) achievements->MovePerformed();
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->MovePerformed();
}

void TavoGoalsManager::GameDealt() {
    KivoGoalsManager::GameDealt();
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements()) achievements->GameDealt();
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->GameDealt();
}

void TavoGoalsManager::GameLost(bool isReplayingSameDeal) {
    KivoGoalsManager::GameLost(isReplayingSameDeal);
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements()) achievements->GameLost(false);
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->GameLost(false);
}

void TavoGoalsManager::GameWon() {
    // Must come before any goal handles the win, so that a goal achieved by this round reports a
    // count that includes it. In a three-round game, a goal open from the start reads 3 when the
    // last round completes it.
    UpdateGoalRoundsCompletedCounter();
    // A game logic that keeps no score across rounds ends its game with every won deal.
    const auto* logic = dynamic_cast<const TavoIGameLogic*>(CurrentGameLogic());
    // With no logic at all the cast also gives null, and the win then counts as a completed game.
    bool gameCompleted = !logic || logic->IsGameCompleted();
    // The full win step runs for every round if goals complete by round, otherwise only for the
    // round that ends the game. With game completion and three rounds, rounds one and two go to
    // the code below and round three comes in here.
    if (usesOnRoundGoalCompletion() || gameCompleted) {
        KivoGoalsManager::GameWon();
        if (Ref<TavoAchievementsManager> achievements = EnabledAchievements()) achievements->GameWon();
        if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
            events->GameWon();
        // Without this return the same win would be handed out a second time by the code below.
        return;
    }
    // A round was won but the game goes on: goals and social achievements take in the result,
    // while the base GameWon is held back until the game is complete.
    if (AreDailyGoalsAvailable()) ProcessGameWonOnAllGoals();
    if (Ref<KivoSocialAchievementManager> social = KivoSocialManager::achievementInstance())
        social->ProcessGameWonOnAllAchievements(CurrentGameLogic());
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements()) achievements->GameWon();
    // Event collections get the round's result through a different call than the GameWon of a
    // completed game.
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->ProcessGameWonOnAllEvents(CurrentGameLogic());
}

void TavoGoalsManager::ProcessGameWonOnAllGoals() {
    // Fetched once, so every goal in the loop sees the same game logic.
    KivoGameLogic* logic = CurrentGameLogic();
    for (const auto& g : currentGoals)
        if (g) g->ProcessGameWon(logic);
}

void TavoGoalsManager::UpdateGoalRoundsCompletedCounter() {
    if (!AreDailyGoalsAvailable()) return;
    ForEachCardGameGoal([](TavoGoal& goal) {
        // A goal that has left these two states keeps its count, so the number reported later is
        // that of the rounds it took and not of all rounds played since.
        if (goal.currentGoalState() == KivoGoal::GoalState::New ||
            goal.currentGoalState() == KivoGoal::GoalState::InProgress)
            ++goal.numRoundsCompletedWhileInProgress;
    });
}

void TavoGoalsManager::ForEachCardGameGoal(const std::function<void(TavoGoal&)>& action) const {
    // Casting an empty slot gives null, so this one test skips both empty slots and goals of other
    // types.
    for (const auto& g : currentGoals)
        if (auto* card = dynamic_cast<TavoGoal*>(g.get())) action(*card);
}

void TavoGoalsManager::OnNewGameStarted() {
    if (AreDailyGoalsAvailable()) ForEachCardGameGoal([](TavoGoal& goal) { goal.OnNewGameStart(); });
}

void TavoGoalsManager::OnRoundStart() {
    if (AreDailyGoalsAvailable()) ForEachCardGameGoal([](TavoGoal& goal) { goal.OnRoundStart(); });
}

// Achievements are told even when daily goals are unavailable, as the two conditions are
// independent. OnLeaguesGameResumed uses the same conditions, so keep both in step.
void TavoGoalsManager::OnLeaguesGameSuspended() {
    if (AreDailyGoalsAvailable()) ForEachCardGameGoal([](TavoGoal& goal) { goal.OnLeaguesGameSuspended(); });
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements())
        achievements->RunOnCurrentAchievements([](TavoAchievement& a) { a.OnLeaguesGameSuspended(); });
}

void TavoGoalsManager::OnLeaguesGameResumed() {
    if (AreDailyGoalsAvailable()) ForEachCardGameGoal([](TavoGoal& goal) { goal.OnLeaguesGameResumed(); });
    if (Ref<TavoAchievementsManager> achievements = EnabledAchievements())
        achievements->RunOnCurrentAchievements([](TavoAchievement& a) { a.OnLeaguesGameResumed(); });
}

void TavoGoalsManager::ReportGoalAchievedForAnalytics(KivoGoal* goal) {
    // A null goal fails this cast too, so neither it nor a goal of another type is logged.
    auto* card = dynamic_cast<TavoGoal*>(goal);
    if (!card) return;
    // After the event name, the arguments alternate between parameter name and value, so add new
    // ones in pairs.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "GoalAchieved", "parameter_goal_id",
                                   Format("{0}", card->goalID()), "goal_rounds",
                                   Format("{0}", card->numRoundsCompletedWhileInProgress));
}

std::string TavoGoalsManager::GetCompleteAGameDescriptionFormat() {
    return KivoLocalization::Get(usesOnRoundGoalCompletion() ? COMPLETE_A_ROUND_FORMAT : COMPLETE_A_GAME_FORMAT);
}
