#pragma once
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoCountdownTimer;
class KivoCrossPromoButton;
class KivoPositionTweener;
class KivoTweenerBase;
class Image;
class Node;
class RectTransform;

/// A panel of promotion buttons that slides between a closed and an open place. It closes its
/// owner's trays when the user touches outside it, and reports the tray-open impression once it
/// has opened. Toggling during a slide reverses the slide from where it stands.
class KivoCrossPromoTray : public Behaviour {
    CORVANE_OBJECT(KivoCrossPromoTray, Behaviour)
  public:
    using Action = Delegate<void()>;

    static constexpr float DEFAULT_TOGGLE_DURATION = 0.25f;

    std::vector<Ref<KivoCrossPromoButton>> crossPromoButtons;
    Vector2 closedPosition;
    Vector2 openedPosition;
    bool fadeInAndOut = false;
    Ref<Node> trayContentContainer;
    Ref<RectTransform> trayContentRect;
    bool opened = true;
    bool tweening = false;
    Shared<KivoTweenerBase> trayTweener;
    bool startedTouchInTray = false;
    Action forceAllCrossPromoTraysClosed;
    bool trayIsForResultsScreen = false;

    virtual void Init(Action closeAll);
    void SetupCrossPromoButtons();
    void DoUpdate(KivoTimeVals timeVals);
    bool IsScreenPointOnTray(Vector2 screenPoint);
    void ToggleCrossPromoTray(float duration);
    void ForceCrossPromoTrayClosed();
    /// Open or moving.
    bool IsTrayOpen() const { return opened || tweening; }
    /// At rest closed, or on its way there.
    bool IsTrayClosed() const { return opened == tweening; }
    bool IsCrossPromoTrayReady();
    void SetTrayOpenPosition(Vector2 position);
    RectTransform* GetBlockingUIRectTransform();
    Vector2 GetTrayImageIconSize() const;
    void TriggerImpressionsForTrayButtons();

    virtual void TriggerImpressionsOnVisibleButtons();
    virtual void OnTrayClose() {}
    virtual void OnTrayOpen() {}
    virtual void OnTrayWillOpen();

  protected:
    void OnDestroyed() override;
    void TweenFinished();
    RectTransform* ownRect() const;
    /// Keeps the frame rate up until the countdown runs out, restarting it when it runs.
    void HoldFrameRateFor(Shared<KivoCountdownTimer>& timer, float seconds, Delegate<bool()> blocker);

  private:
    Shared<KivoTweenerBase> fadeTweener_;
};

/// The toolbar's tray: buttons on a horizontal scroll view with page pips, a one-time glide
/// along the promotions, impressions for the buttons that scroll into view, and a cap on how
/// many buttons are shown.
class KivoCrossPromoTrayScrolling : public KivoCrossPromoTray {
    CORVANE_OBJECT(KivoCrossPromoTrayScrolling, KivoCrossPromoTray)
  public:
    static constexpr float COUNTDOWN_TIMER_DURATION = 0.2f;
    static constexpr int MIN_SHOWN_BUTTONS = 5;

    Ref<Node> pipParent;
    Color pipOnColor = Color(1, 1, 1, 1);
    Color pipOffColor = Color(1, 1, 1, 0.4f);
    std::vector<Ref<Image>> pips;
    std::vector<Ref<KivoCrossPromoButton>> activeCrossPromoButtons;
    std::vector<Ref<KivoCrossPromoButton>> seenCrossPromoButtons;
    Ref<RectTransform> scrollingContent;
    bool hasAutoScrolled = false;
    bool hasSentAnalyticsEvent = false;
    bool hasSetUpPips = false;
    Shared<KivoPositionTweener> autoscrollTweener;
    Shared<KivoCountdownTimer> frameRateLimiterTimer;

    void Init(Action closeAll) override;
    void TriggerImpressionsOnVisibleButtons() override;
    void OnTrayClose() override;
    void OnTrayOpen() override;
    void OnTrayWillOpen() override;
    void SetActivePip(int index);
    void KillAutoScroll();
    void OnScroll(Vector2 position);
    bool CrossPromoTrayFrameRateBlocker() { return true; }

    /// The pip lit for a horizontal scroll position with `pipCount` pips.
    static int PipIndexForPosition(float x, int pipCount);
    /// How many pips a number of shown buttons gets.
    static int PipCountForButtons(int buttonCount);
    /// Whether button `index` of `count` lies in a view of width `viewWidth` whose left edge is
    /// `viewLeft` units into content of width `contentWidth`.
    static bool IsButtonInView(int index, int count, float contentWidth, float viewLeft, float viewWidth);

  protected:
    void OnDestroyed() override;

  private:
    void PressedOnTray();

    std::vector<Ref<Image>> allPips_;
};
