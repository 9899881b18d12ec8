/*
 * Declares the puzzle gallery and the detail screen, each split into a controller that is
 * presented as a view and elements objects, one for each layout. The elements hold the widgets and
 * do the filling; the controllers reach them through the instanced layouts and deal with
 * presentation, cancelling and dismissal. Gallery and detail share definition objects: the gallery
 * marks them during its load and the detail layout reads the mark. Callbacks should be set before
 * the views are used, as an unset one is silently skipped.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "ui/customise/KivoCustomizeItem.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/containers/KivoPool.h"

class EventTrigger;
class KivoBannerAd;
class GridLayout;
class KivoBackgroundDimmer;
class KivoResourceDefinition;
class KivoTMPButton;
class Toggle;
class Label;
class Node;
class RawImage;
class RenderTarget;
class ScrollView;
struct PointerEvent;

/// One layout of the puzzle gallery: the collection's pictures as tiles, the puzzle in progress
/// first, the finished ones after it and the next one locked.
class KivoPuzzleGalleryElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoPuzzleGalleryElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;

    Ref<ScrollView> scrollRect;
    Ref<GridLayout> optionsLayout;
    Ref<KivoCustomizeItem> optionTemplate;
    Ref<Label> inProgressText;
    Ref<KivoTMPButton> cancelButton;
    /// Shows the collection's house ad when the manager has one.
    Ref<KivoBannerAd> bannerAd;

    // Created by the first load; tiles are reused between loads instead of being instantiated
    // again.
    std::unique_ptr<KivoPool<Ref<KivoCustomizeItem>>> viewPool;
    // Tiles on show, in grid order. The pool's callbacks add and remove entries, and paging steps
    // through it by index.
    std::vector<Ref<KivoCustomizeItem>> activeViews;
    // The one pending load or layout step; empty when neither is waiting.
    TaskHandle activeLayoutStep;
    // Picture of the partly done puzzle, put on its tile in place of the full image. Released on
    // reload, cleanup and destruction.
    Shared<RenderTarget> inProgressPuzzleTexture;
    // Refreshed by each load; -1 when no puzzle has a piece placed yet.
    int32_t inProgressPuzzleId = -1;
    // Id of the locked tile, or -1. A tap on this id opens a message box and not the detail
    // screen.
    int32_t nextPuzzleId = -1;
    // Also run when the detail screen opened from this layout reports its cancel.
    Action cancelButtonCB;

    /// The collection's backgrounds for this device, in display order; computed once.
    const std::vector<Shared<KivoResourceDefinition>>& allPuzzleResourceDefinitions();

    // Replaces whatever step is pending; does nothing while the node is inactive.
    void PerformFrameDelay(Task step);
    // Rebuilds all tiles from the current puzzle state and rewrites the flags on the shared
    // definitions.
    void LoadContentForType();
    void HandleItemSelected(KivoCustomizeItem* tile);
    /// The neighbour in grid order; none past either end or onto the locked tile.
    KivoResourceDefinition* HandleItemChanged(const KivoResourceDefinition* current, bool forward);
    void SetCancelButtonCB(Action action);
    void ReturnAllViewsToPool();
    // Must run before the screen goes, or the shared definitions keep their gallery flags.
    void CleanupResources();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    Task LoadStep();
    Task LayoutStep();
    std::vector<Shared<KivoResourceDefinition>> _allPuzzleResourceDefinitions;
    // Stays false until the game's options exist, so an early empty answer is not kept.
    bool definitionsComputed_ = false;
};

/// The gallery screen, opened from the results and the settings.
class KivoPuzzleGalleryController : public KivoMultiLayoutUI<KivoPuzzleGalleryElements>,
                                    public KivoIPresentableUIView,
                                    public KivoIDimmableView {
    CORVANE_OBJECT(KivoPuzzleGalleryController, Behaviour)
  public:
    using Action = std::function<void()>;

    // Set from outside and expected to close the screen; the controller does not dismiss itself.
    Action onCancelCB;
    Ref<KivoBackgroundDimmer> _dimmer;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetCancelButtonCB(Action action);
    void OnCancelButtonPressed();

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override;
    // A click on the dimmer does not dismiss by itself; the method below routes it to the cancel
    // callback.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override { OnCancelButtonPressed(); }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
};

/// One layout of the detail screen of one puzzle: its picture, what it needs and its buttons; a
/// sideways swipe pages to the neighbouring puzzle.
class KivoPuzzleDetailElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoPuzzleDetailElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    using ChangePageAction = std::function<void(const KivoResourceDefinition*, bool)>;
    // Fade passed when rendering the detail picture; the gallery tile passes 1.0 instead.
    static constexpr float COMPLETE_BEVEL_FADE_AMOUNT = 0.0f;

    Ref<KivoTMPButton> backButtonNormal;
    // Shown only while a puzzle is in progress and no piece can be earned now; the normal one
    // covers the other cases.
    Ref<KivoTMPButton> backButtonAlternate;
    Ref<KivoTMPButton> playButton;
    Ref<KivoTMPButton> previewButton;
    Ref<RawImage> puzzleImage;
    Ref<Label> viewTitleText;
    Ref<Label> puzzleTitleText;
    Ref<Label> puzzleMainText;
    Ref<Node> puzzleNotificationContainer;
    Ref<Toggle> puzzleNotificationToggle;
    Ref<EventTrigger> changePuzzleDraggableRegion;
    /// In points of 1/160 inch.
    float changePuzzleDragThreshold = 40;
    // Total distance from the press point, whereas the threshold applies to the movement of a
    // single event.
    float changePuzzleDragDistance = 75;

    // Shared with the gallery, whose load sets the progress flag read here.
    Shared<KivoResourceDefinition> puzzleResourceDefinition;
    Action previewSetAction;
    ChangePageAction changePageAction;
    // True from the moment a drag has paged until it ends, so that one swipe turns one page.
    bool changedPuzzleOnDrag = false;

    void Init();
    // Drops the old picture and renders the new one; the same definition again changes nothing.
    void ConfigureWithResourceDefinition(const Shared<KivoResourceDefinition>& definition);
    // Refreshes texts and buttons on each call, but renders only when the image has no texture.
    void PrepareToDisplay();
    void RefreshNotificationToggle();
    void CleanupResources();
    void SetCancelButtonAction(Action action);
    void SetPreviewSetAction(Action action) { previewSetAction = std::move(action); }
    void SetOnChangePageAction(ChangePageAction action) { changePageAction = std::move(action); }
    void OnDrag(PointerEvent& e);
    void OnDragEnd(PointerEvent& e);

  private:
    // Keeps the render behind puzzleImage alive; CleanupResources releases it after clearing the
    // image.
    Shared<RenderTarget> render_;
};

/// The detail screen over the gallery.
class KivoPuzzleDetailController : public KivoMultiLayoutUI<KivoPuzzleDetailElements>,
                                   public KivoIPresentableUIView,
                                   public KivoIDimmableView {
    CORVANE_OBJECT(KivoPuzzleDetailController, Behaviour)
  public:
    using Action = std::function<void()>;
    using ChangePageAction = KivoPuzzleDetailElements::ChangePageAction;

    Action onCancelCB;
    Action onPreviewSetCB;
    // Receives the current definition and the direction, true being forward; the receiver picks
    // the neighbour.
    ChangePageAction onChangePageCB;
    Ref<KivoBackgroundDimmer> _dimmer;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void ConfigureWithResourceDefinition(const Shared<KivoResourceDefinition>& definition);
    void RefreshNotificationToggle();
    // Also prepares the resized layout again, which fills a layout that comes up after a layout
    // change.
    void UpdateRectTransformSize(KivoIMultiLayoutElementFull& element) override;
    void OnCancelButtonPressed();
    void OnPreviewSet();
    void OnChangePage(const KivoResourceDefinition* definition, bool forward);
    void SetCancelButtonCB(Action action) { onCancelCB = std::move(action); }
    void SetOnPreviewSetCB(Action action) { onPreviewSetCB = std::move(action); }
    void SetOnChangePageCB(ChangePageAction action) { onChangePageCB = std::move(action); }

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override;
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override { OnCancelButtonPressed(); }
    // Refreshes the displayed layout just before it appears, so the piece count and the buttons
    // are current.
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
};
