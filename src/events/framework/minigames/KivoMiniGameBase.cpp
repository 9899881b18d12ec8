/*
 * Keeps a mini game's play time across deals, pauses and saves, and ties it to activation and
 * analytics. A deal resets the count, the first move starts it, deactivation pauses it and the end
 * of the game stops it before the closing event is logged. Activate also wraps the caller's
 * completion so that a win passes through HandleMiniGameWon. The timer object can be replaced by a
 * load or a new deal, so a kept copy of the pointer may go stale.
 */
#include "events/framework/minigames/KivoMiniGameBase.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Node.h"
#include "ui/manager/KivoUIManager.h"

namespace {
// The count has no upper limit and begins at the given seconds: a save holding 42.5 goes on from
// 42.5, and a new game passes 0.
Shared<KivoCountupTimer> NewPlayTimer(float seconds) {
    return MakeShared<KivoCountupTimer>(KivoCountupTimer::INFINITE_COUNT_UP_TIME, seconds, nullptr);
}
}  // namespace

// The timer exists from the start, so that activating, deactivating or saving before any load or
// deal has a count of 0 to work on.
KivoMiniGameBase::KivoMiniGameBase() : miniGameplayTimer_(NewPlayTimer(0.0f)) {}

KivoMiniGameBase::~KivoMiniGameBase() {
    // A count still handed to the timer manager must not outlive the game it measures.
    miniGameplayTimer_->Stop();
}

void KivoMiniGameBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(MINI_GAME_FIRST_MOVE_KEY, miniGameFirstMove);
    writer.SetFloat(MINI_GAMEPLAY_TIMER_KEY, miniGameplayTimer_->time());
}

void KivoMiniGameBase::LoadMyData(KivoIStorageReader& reader) {
    miniGameFirstMove = reader.GetBool(MINI_GAME_FIRST_MOVE_KEY, false);
    float seconds = reader.GetFloat(MINI_GAMEPLAY_TIMER_KEY, 0.0f);
    // The old timer is stopped before it is replaced, so a running count is not left going with no
    // game attached to it.
    miniGameplayTimer_->Stop();
    miniGameplayTimer_ = NewPlayTimer(seconds);
}

void KivoMiniGameBase::Activate(Delegate<void()> onComplete) {
    // A count above 0 means play had begun, so it resumes at once. A freshly dealt game stands at
    // 0 and waits for the first move, which keeps the time spent looking at the deal out of the
    // count.
    if (miniGameplayTimer_->time() > 0.0f) StartMiniGameplayTimerIfNeeded();
    // The activator's callback runs before the win is handled, and the call to HandleMiniGameWon
    // is virtual, so a subclass's override takes part. It passes no extra analytics parameters.
    onGameCompleteCallback = Delegate<void()>(this, [this, onComplete] {
        onComplete();
        HandleMiniGameWon(nullptr);
    });
    isActive = true;
    if (auto ads = KivoAdManager::instance()) {
        if (ShouldShowBannerAd())
            ads->ShowBannerAd(KivoAdManager::BannerAdPosition::TopCenter, nullptr);
        else
            ads->DismissBannerAd();
    }
    if (ShouldHideGameplayFolder()) SetGameplayFolderShown(false);
}

void KivoMiniGameBase::Deactivate() {
    PauseMiniGameplayTimerIfNeeded();
    isActive = false;
    if (auto ui = KivoUIManager::instance()) ui->TryToShowPlayfieldBannerAd();
    // ShouldHideGameplayFolder must give the same answer here as it did in Activate, or the cards
    // would stay hidden after the mini game closes.
    if (ShouldHideGameplayFolder()) SetGameplayFolderShown(true);
}

void KivoMiniGameBase::SetGameplayFolderShown(bool shown) {
    auto manager = KivoGameManagerBase::instance();
    // Any missing link from the manager to the folder makes the call do nothing, as when no card
    // table is loaded.
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    if (Node* folder = playfield ? playfield->gameplayFolderSceneObject() : nullptr) folder->SetActive(shown);
}

std::string KivoMiniGameBase::GetMiniGameTypeName() {
    KivoLogger::LogError(
        "This parent class method should be overriden. All mini games must name their own name type of the mini "
        "game.");
    return "Mini Game";
}

void KivoMiniGameBase::StartMiniGameplayTimerIfNeeded() {
    // The check lets activation and the first move both ask for a start without restarting a count
    // that already runs.
    if (miniGameplayTimer_->currentState() != KivoTimerBase::States::Running) miniGameplayTimer_->Start();
}

void KivoMiniGameBase::PauseMiniGameplayTimerIfNeeded() {
    if (miniGameplayTimer_->time() > 0.0f && miniGameplayTimer_->currentState() == KivoTimerBase::States::Running)
        miniGameplayTimer_->Pause();
}

void KivoMiniGameBase::StopGameplayTimer() {
    if (miniGameplayTimer_->currentState() == KivoTimerBase::States::Running) miniGameplayTimer_->Stop();
}

void KivoMiniGameBase::ResetMiniGameplayTimer() {
    // A stopped timer never runs again; a new count replaces it.
    if (miniGameplayTimer_->currentState() == KivoTimerBase::States::Stop) miniGameplayTimer_ = NewPlayTimer(0.0f);
    // A timer that was not stopped is kept and rewound, and marking it NotStarted lets the first
    // move start it again.
    miniGameplayTimer_->SetTime(0.0f);
    miniGameplayTimer_->SetTimerState(KivoTimerBase::States::NotStarted);
}

void KivoMiniGameBase::HandleMiniGameDealt(const AnalyticsParams* parameters) {
    // The reset precedes the event, so an analytics hook that reads the timer sees 0 rather than
    // the last game's time. Null parameters count as an empty set, here and in the handlers below.
    ResetMiniGameplayTimer();
    LogMiniGameEvent("Game dealt", GetMiniGameBaseRelatedAnalytics(parameters ? *parameters : AnalyticsParams{}));
}

void KivoMiniGameBase::HandleMiniGameFirstMove(const AnalyticsParams* parameters) {
    StartMiniGameplayTimerIfNeeded();
    LogMiniGameEvent("Game first move", GetMiniGameBaseRelatedAnalytics(parameters ? *parameters : AnalyticsParams{}));
}

void KivoMiniGameBase::HandleMiniGameWon(const AnalyticsParams* parameters) {
    // Stopped before the analytics are gathered, so the play time they may read no longer moves.
    StopGameplayTimer();
    LogMiniGameEvent("Game won", GetMiniGameEndGameRelatedAnalytics(parameters ? *parameters : AnalyticsParams{}));
}

void KivoMiniGameBase::HandleMiniGameLost(const AnalyticsParams* parameters) {
    // A game abandoned before its first move does not count as lost: no event is logged and the
    // timer is left as it is.
    if (!miniGameFirstMove) return;
    StopGameplayTimer();
    LogMiniGameEvent("Game lost", GetMiniGameEndGameRelatedAnalytics(parameters ? *parameters : AnalyticsParams{}));
}

void KivoMiniGameBase::LogMiniGameEvent(const std::string& name, const AnalyticsParams& parameters) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, name, parameters);
}
