#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"

class Button;
class RectTransform;
class Label;
class Image;
class KivoHotSwapImage;
class KivoTimerBase;
class KivoTweenerBase;
class KivoToastManager;

/// What a toast shows and what happens around it.
class KivoToastConfig {
  public:
    using Action = std::function<void()>;
    std::string text;
    ToastImages icon = ToastImages::None;
    /// Seconds of game time once the toast has arrived.
    float showDuration = 0;
    Action tappedCB;
    Action dismissedCB;
    Action showingCB;
    bool shouldUnderlineTextIfTappable = false;
    bool canBeDismissedEarly = true;
    /// 0 keeps the layout's own position.
    float portraitYPosition = 0;
    float landscapeYPosition = 0;

    KivoToastConfig() = default;
    KivoToastConfig(std::string text, ToastImages icon, float showDuration, Action tapped = {}, Action dismissed = {},
                    bool underlineIfTappable = false, Action showing = {});
    virtual ~KivoToastConfig() = default;

    virtual bool IsStillValid() const { return true; }
    virtual bool Equals(const KivoToastConfig& other) const;
    virtual size_t GetHashCode() const;
};

/// One layout of a toast.
class KivoToastElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoToastElement, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Button> clickableArea;
    Ref<Label> toastLabel;
    Ref<KivoHotSwapImage> toastIcon;
    float portraitYPosition = 0;
    float landscapeYPosition = 0;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    void ConfigToast(const KivoToastConfig& config) { ConfigToast(config, true); }
    virtual void ConfigToast(const KivoToastConfig& config, bool sizeToSafeArea);
    virtual void SetToastText(const KivoToastConfig& config);
    virtual void SetToastImage(const KivoToastConfig& config);
    void UpdateToastYPosition();
    void SetYPosition(float y);
    /// Where `box` (world space) lies over the toast's left part, the toast starts to its right instead.
    virtual void KeepClearOf(const Rect& box);
    /// For a toast placed by the toolbar: places it again, for the toolbar and canvas as they are now.
    virtual void PlaceAboveToolbar() {}
    /// Lifts the toast from its own place until its bar stands off the table's pieces that `manager` gives,
    /// narrowing it between the seats beside it where only that keeps it off them; where there is no room
    /// for that, it keeps its own place.
    void RiseClearOf(KivoToastManager& manager);
    /// After the bar narrows between the seats or takes its own width back: for what stands on its ends.
    virtual void BarResized() {}
    /// While its own animation moves its parts, the toast keeps where it stands.
    virtual bool HoldsItsPlace() const { return false; }
    /// How far `own` must rise to overlap none of `boxes` by a `gap`, its top staying under `ceiling`; none
    /// where no such place lies under the ceiling.
    static std::optional<float> RiseToClear(Rect own, const std::vector<Rect>& boxes, float ceiling, float gap);

  protected:
    /// How far `rect`'s left edge must move right, in its parent's units, to clear `box` by a gap; 0 when
    /// the box is not over its left part or the toast would lose too much of its width.
    static float ClearanceFromLeft(const RectTransform& rect, const Rect& box);
    /// For a toast scaled as a whole: it keeps its right end and scales down from its left.
    void KeepRootClearOf(const Rect& box);
    /// Scales the whole toast to the toolbar's width and stands its foot `offset` above the bottom bar.
    void PlaceAtToolbar(float offset);

  private:
    KivoToastConfig::Action tapped_;
    std::optional<Vector2> layoutBar_;                     // the clickable bar's own x and width
    std::optional<float> layoutBarY_;                      // the clickable bar's own y
    std::optional<float> layoutX_;                         // the element's own x
    std::optional<std::pair<Vector3, Vector3>> narrowed_;  // its scale before and after it last narrowed
    float risen_ = 0;                                      // how far it stands above its own place
    std::optional<Vector3> targetHome_;                    // the presentation target's layout place
    bool placedWhole_ = false;                             // the toolbar places the whole toast, not its bar
    std::optional<std::pair<float, float>> narrowedBar_;   // the bar's own width and x before it narrowed
    /// Gives the bar back the width and place it had before it narrowed between the seats.
    void Unnarrow();
    /// Takes the toast back down to its own place.
    void Settle();
    /// Puts what the presentation slides back at its layout's place.
    void ReturnHome();
    void OnTapped();
    /// How high above the canvas's foot the toast's bar must stand to clear the manager's floor box; 0
    /// when the bar does not reach over it.
    float FloorHeight() const;
};

/// A toast's controller; the toast manager shows and dismisses it, not the view stack.
class KivoToastController : public KivoMultiLayoutUI<KivoToastElement>, public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoToastController, Behaviour)
  public:
    void ConfigToast(const KivoToastConfig& config);
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
};

/// Queues toast requests and shows them one at a time, only while no view is on the stack.
class KivoToastManager : public Behaviour, public KivoIUpdatable, public KivoISaveable {
    CORVANE_OBJECT(KivoToastManager, Behaviour)
  public:
    enum class ToastType : int32_t {
        DailyChallenge = 0,
        NewGoals = 2,
        GoalProgress = 3,
        DealInfo = 4,
        EventPlayfieldButton = 5,
        SocialPlayfieldButton = 6,
        Achievements = 8,
        TimedTourneyAvailable = 9
    };
    static constexpr int TOAST_SLOTS = 10;

    struct ToastDisplayInfo {
        ToastType type = ToastType::DailyChallenge;
        std::shared_ptr<KivoToastConfig> config;
    };

    /// Templates by toast type.
    std::vector<Shared<Template>> toastPrefabs;

    bool EnqueueToast(ToastType type, std::shared_ptr<KivoToastConfig> config);
    bool IsToastOfTypeInToastQueue(ToastType type) const;
    void DequeueNextToast();
    void DequeueAllPendingToasts();
    void DismissCurrentToast(bool forceEarlyDismissal = false);
    void DismissToastsOfType(ToastType type);
    virtual bool CanShowToast();
    /// A box in world space that toasts keep clear of where they can; none by default.
    virtual std::optional<Rect> ToastKeepClearBox() { return std::nullopt; }
    /// A box in world space that stands just above the bottom bar (a running event's widget): a toast whose
    /// bar would reach over it rises above it. None by default.
    virtual std::optional<Rect> ToastFloorBox() { return std::nullopt; }
    /// Boxes in world space of what stands on the table (seats, cards, score boxes), which a message
    /// put beside the table's buttons keeps off. None by default.
    virtual std::vector<Rect> TablePieceBoxes() { return {}; }
    /// Boxes in world space that a toast rises above: the score boxes, from `reach` 1 the hands, from 2 the
    /// seats too. The trick may lie under it a moment, not the cards to play nor the score. None by default.
    virtual std::vector<Rect> ToastKeepOffBoxes(int /*reach*/) { return {}; }
    /// Where a message finds no room off the seats at its width but does off the hands and score boxes:
    /// the span between the seats beside it there, left and right in world space, that it may narrow to.
    struct SeatSpan {
        float left = 0, right = 0, ceiling = 0;
        std::vector<Rect> seated;  // what it keeps off between the seats; empty where there is no span
        /// How far `face`, narrowed into the span, must rise to stand off the seats too; none where it cannot.
        std::optional<float> RiseBetween(const Rect& face) const;
    };
    /// How far `face` (world space), a message over the table on the canvas of `on`, must rise to stand as
    /// a toast would: off the hands and score boxes, and the seats where there is room; 0 where it stands
    /// clear already or there is no room under the header. With `span`, also the span between the seats
    /// it may narrow to where the seats leave it no room at its width.
    float RiseOffTable(const Rect& face, const Transform& on, SeatSpan* span = nullptr);
    /// Puts `moved` back at `home`, its own anchored height (taken on the first call), then lifts it so that
    /// `face`, which moves with it, stands off the table as a toast does.
    static void LiftOffTable(RectTransform& moved, const RectTransform& face, std::optional<float>& home);
    static bool IsToastTypePlayfieldButton(const ToastDisplayInfo& info);
    void HandleScreenSizeChanged();
    float bufferTime() const;

    bool isToastTweeningIn() const { return isToastTweeningIn_; }
    bool isToastTweeningOut() const { return isToastTweeningOut_; }
    KivoToastController* currentToastInstance() const { return currentToastInstance_.get(); }
    const ToastDisplayInfo* currentToastInfo() const { return currentToastInfo_ ? &*currentToastInfo_ : nullptr; }

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    virtual void DismissToast();

  private:
    void ShowToast();
    void OnToastShown();
    void OnToastDismissed();
    KivoToastController* InstanceFor(const ToastDisplayInfo& info);
    /// What a toast placed by the toolbar depends on: the canvas's size and the toolbar's width.
    static Vector3 PlacementKey();

    std::vector<Ref<KivoToastController>> toastInstances;
    std::deque<ToastDisplayInfo> toastQueue;
    std::optional<ToastDisplayInfo> currentToastInfo_;
    Ref<KivoToastController> currentToastInstance_;
    Shared<KivoTweenerBase> currentToastTweener;
    Shared<KivoTimerBase> phaseTimer_;
    bool isToastTweeningIn_ = false;
    bool isToastTweeningOut_ = false;
    float toastTimer = 0;
    std::optional<Rect> keptClearOf_;  // the box the toast on screen was placed clear of
    /// Lifts the toast on screen off the table's pieces, off the seats too where there is room.
    void RiseOffTable();
    /// The highest a toast's top may stand, in world space: under the header.
    static float ToastCeiling(const Transform& toast);
    Vector3 placedFor_;  // the canvas's size and the toolbar's width it was placed for
};
