/*
 * Declares the menu that lists the packs of celebrations and plays a collected one as a preview.
 * The elements class holds the widgets and pack views of one layout, while the controller, built
 * on a template over that class, holds what concerns the menu as a whole: the packs' entry point,
 * the preview's progress and the screens hidden meanwhile. Taps travel upwards through stored
 * callbacks, from an item to the elements and on to the controller. The Done button and a tap on
 * the dimmer both lead to the controller's OnDoneButtonPressed.
 */
#pragma once
#include <functional>
#include <vector>

#include "celebrations/cards/KivoWinningAnimations.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/containers/KivoPool.h"

// Forward declarations are enough for these: the header only names them inside handles, pointers
// and signatures. Code that calls into one of them must include its full header itself.
class Button;
class CanvasGroup;
class ColumnLayout;
class KivoAnimationCollectionPackView;
class KivoBackgroundDimmer;
class KivoEventsHubSagaMapScreenController;
class KivoSagaMapScreenController;
class KivoJigsawScreenController;
class KivoTweenerBase;
class KivoTweenSequenceController;
class KivoWinningSequenceQueue;
class ScrollView;
class Template;

/// One layout of the collection menu: every pack below the other in a scroll view.
class KivoAnimationCollectionMenuElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoAnimationCollectionMenuElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    using ItemAction = std::function<void(const Shared<KivoWinningAnimationObject>&)>;
    static constexpr int PACK_VIEWS_MADE_AHEAD = 3;

    Ref<ScrollView> scrollRect;
    Ref<Button> doneButton;
    Ref<ColumnLayout> packCollectionContainer;
    Shared<Template> packViewPrefab;
    Ref<CanvasGroup> packCollectionCanvasGroup;
    KivoPool<Ref<KivoAnimationCollectionPackView>> packViewPool;
    std::vector<Ref<KivoAnimationCollectionPackView>> activePackViews;
    // Both callbacks start empty, and calling an empty std::function throws, so test them before a
    // call.
    Action onDoneButtonPressed;
    ItemAction onCollectedItemButtonPressed;

    void Init();
    // The packs come by plain pointer, which carries no ownership: the vector stays the caller's.
    void SetAnimationCollectionPacks(const std::vector<KivoWinningAnimationPack>* packs, int currentPackIndex);
    void SetScrollToPackIndex(int index);
    void SetAnimationPreviewMode(bool on);
    Shared<KivoTweenerBase> GetPreviewModeTransitionTweener(bool fadeInPreview, float duration, float delay);
    // Holds a single action: a second call replaces the first, and an empty one clears it.
    void SetOnDoneButtonPressed(Action action) { onDoneButtonPressed = std::move(action); }
    void SetOnCollectedItemButtonPressedCallback(ItemAction action) {
        onCollectedItemButtonPressed = std::move(action);
    }
    void OnCollectedItemButtonPressed(const Shared<KivoWinningAnimationObject>& entry);

    /// The vertical position that shows pack `k` (1 is the top), by the heights of the list.
    static float ScrollPositionForPack(int k, float contentHeight, float firstHeight, float lastHeight,
                                       float viewportHeight, int packCount);

  protected:
    void OnCreated() override;

  private:
    void OnDoneButtonPressed();
    bool initialised_ = false;
};

/// The collection menu: the packs of the catalogue with their celebrations locked, not yet
/// collected or collected; a collected one plays as a preview over the table when tapped, and a
/// tap after its first moments ends it.
class KivoAnimationCollectionMenuController : public KivoMultiLayoutUI<KivoAnimationCollectionMenuElements>,
                                              public KivoIDimmableViewShared,
                                              public KivoIDimmableView,
                                              public KivoIPresentableUIView,
                                              public KivoIUIView,
                                              public KivoIFullScreenCover {
    // The macro is given Behaviour as the base, not the layout template that the class directly
    // derives from.
    CORVANE_OBJECT(KivoAnimationCollectionMenuController, Behaviour)
  public:
    using Action = std::function<void()>;
    static constexpr const char* SETTINGS_MENU_ENTRY_ID = "WINNING_ANIMATION_COLLECTION";
    // These fit the duration and delay parameters of StartPreviewModeTransition. A transition that
    // waits 0.1 and then runs 0.2 is over 0.3 after the call.
    static constexpr float PREVIEW_TRANSITION_DURATION = 0.2f;
    static constexpr float PREVIEW_RETURN_DELAY = 0.1f;

    Ref<KivoBackgroundDimmer> _dimmer;
    Ref<CanvasGroup> dimmerCanvasGroup;
    Action onDoneButtonPressed;
    // The queue and the transition are members, not locals of the method that starts them, so a
    // later call such as StopAnimationPreview can still reach them.
    Shared<KivoWinningSequenceQueue> previewSequenceQueue;
    Shared<KivoTweenSequenceController> transitionTweenSequence;
    bool previewAnimationRunning = false;
    float previewElapsedTime = 0;
    bool wasPreviewAnimationShown = false;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetAnimationCollectionPacks(const std::vector<KivoWinningAnimationPack>& packs);
    void SetOnDoneButtonPressed(Action action) { onDoneButtonPressed = std::move(action); }
    void OnDoneButtonPressed();
    void OnCollectedItemButtonPressed(const Shared<KivoWinningAnimationObject>& entry);
    void StartAnimationPreview(const Shared<KivoWinningAnimationObject>& entry);
    void StopAnimationPreview(bool animate);
    void StartPreviewModeTransition(bool preview, float duration, float delay);
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    // Hands out a plain pointer that stays owned elsewhere; it is null while no dimmer is set.
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return true; }
    bool clickingDimmerDismissesView() override;
    // Takes the same path as the Done button, so whatever closing needs belongs in
    // OnDoneButtonPressed and not here.
    void ViewDismissedByClickingDimmer() override { OnDoneButtonPressed(); }
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;

  private:
    void ScrollToCurrentPack();
    int CurrentPackIndex() const;
    /// The table's seats and score boxes the preview hid, shown again when it ends.
    std::vector<Ref<Node>> hiddenTableViews_;
    // One method both hides and restores, so the two directions work on the same list,
    // hiddenTableViews_.
    void SetTableViewsHidden(bool hidden);
    /// The map screen the menu hid while it shows.
    Ref<KivoEventsHubSagaMapScreenController> hiddenEventMap_;
    Ref<KivoSagaMapScreenController> hiddenSagaMap_;
    Ref<KivoJigsawScreenController> hiddenJigsawScreen_;
};
