#pragma once
#include <string>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Camera;
class Canvas;
class KivoCountupTimer;
struct KivoAudioHook;

/// A game played inside the card screen in place of the cards. The base owns what every mini game
/// shares: being active, the completion of an activation, a play timer that counts real seconds
/// across saves, the first-move flag, the banner and card-folder switch while it shows, and the
/// four mini-game analytics events. The mini-game manager activates one at a time.
///
/// A subclass answers HasGameInProgress and GetMiniGameTypeName; calls HandleMiniGameDealt and clears
/// `miniGameFirstMove` for a new game, HandleMiniGameFirstMove and sets it at the first move; invokes
/// `onGameCompleteCallback` when won and HandleMiniGameLost when lost. Overrides of Activate,
/// Deactivate, HandleMiniGameWon, SaveMyData and LoadMyData call the base's.
class KivoMiniGameBase : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    enum class BannerAdPosition { TopCenter = 1 };

    static constexpr const char* MINI_GAME_FIRST_MOVE_KEY = "MiniGameFirstMove";
    static constexpr const char* MINI_GAMEPLAY_TIMER_KEY = "MiniGameplayTimer";

    ~KivoMiniGameBase() override;

    /// The activator's callback, then the base's win handling; replaced at each activation.
    Delegate<void()> onGameCompleteCallback;
    bool miniGameFirstMove = false;

    bool IsActive() const { return isActive; }
    /// The play timer: a stopwatch in real seconds, never absent.
    const Shared<KivoCountupTimer>& miniGameplayTimer() const { return miniGameplayTimer_; }

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Restores the first-move flag and the play time; the timer does not run until the next
    /// activation or first move.
    void LoadMyData(KivoIStorageReader& reader) override;
    /// Resumes a paused count, takes the completion, shows or dismisses the banner, hides the cards.
    virtual void Activate(Delegate<void()> onComplete);
    virtual void Deactivate();
    /// The sound that ends the next point animation of the game, when it has one.
    virtual KivoAudioHook* GetBrainPointAnimationEndedSound() { return nullptr; }
    virtual void HandleMiniGameLost(const AnalyticsParams* parameters);
    virtual void HandleScreenSizeChanged() {}
    virtual void OnTouchStarted(Vector3 worldPoint) {}
    virtual void OnTouchEnded(Vector3 worldPoint) {}
    virtual Camera* GetMainCamera() { return nullptr; }
    virtual Canvas* GetUICanvas() { return nullptr; }
    virtual bool ShouldShowBannerAd() { return false; }
    virtual int GetMaxPointsPerMiniGame() { return 0; }
    /// Every mini game names itself; the base's answer is logged as an error.
    virtual std::string GetMiniGameTypeName();
    virtual bool HasGameInProgress() = 0;

  protected:
    KivoMiniGameBase();

    /// Starts or resumes the count unless it runs.
    virtual void StartMiniGameplayTimerIfNeeded();
    virtual void PauseMiniGameplayTimerIfNeeded();
    virtual void StopGameplayTimer();
    virtual void HandleMiniGameDealt(const AnalyticsParams* parameters);
    virtual void HandleMiniGameFirstMove(const AnalyticsParams* parameters);
    virtual void HandleMiniGameWon(const AnalyticsParams* parameters);
    virtual AnalyticsParams GetMiniGameBaseRelatedAnalytics(AnalyticsParams parameters) { return parameters; }
    virtual AnalyticsParams GetMiniGameEndGameRelatedAnalytics(AnalyticsParams parameters) { return parameters; }
    virtual BannerAdPosition GetBannerAdPosition() { return BannerAdPosition::TopCenter; }
    virtual bool ShouldHideGameplayFolder() { return true; }
    virtual bool HasCollectedAllMiniGamePoints() { return false; }

    bool isActive = false;

  private:
    void ResetMiniGameplayTimer();
    void LogMiniGameEvent(const std::string& name, const AnalyticsParams& parameters);
    void SetGameplayFolderShown(bool shown);

    Shared<KivoCountupTimer> miniGameplayTimer_;
};
