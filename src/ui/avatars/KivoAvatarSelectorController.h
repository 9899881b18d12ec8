/*
 * Declares the cell, the layout and the controller of a picture carousel. The layout is also the
 * scroller's delegate: it supplies count, size and cells, and shades each cell by its distance.
 * The controller forwards lists, texts and callbacks to all its layouts, while the layouts do
 * their own timing and share one static index.
 */
#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/widgets/layout/KivoCarouselScroller.h"

class KivoAvatarDefinition;
class KivoBackgroundDimmer;
class KivoTMPButton;
class Label;
class RawImage;
class Texture;

/// A picture of the older avatar carousel.
class KivoAvatarSelectorCell : public KivoCarouselScrollerCellView {
    CORVANE_OBJECT(KivoAvatarSelectorCell, KivoCarouselScrollerCellView)
  public:
    // Read from the prefab by GetCellViewSize; the value on a spawned cell is not consulted.
    float cellSize = 0;
    Ref<RawImage> avatarImage;
    Shared<KivoAvatarDefinition> avatarDefinition;
    // Holds the texture while the cell shows it; SetImage and OnDestroyed let it go.
    Shared<Texture> loadedAsset;

    void SetImage(const Shared<KivoAvatarDefinition>& definition);

  protected:
    void OnDestroyed() override;
};

/// One layout of the older avatar selector. The snapped picture is one index for every selector
/// of the run, so reopening starts where the last one stopped.
class KivoAvatarSelectorElements : public KivoMultiLayoutElementBase, public KivoICarouselScrollerDelegate {
    CORVANE_OBJECT(KivoAvatarSelectorElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    using IndexAction = Delegate<void(int)>;

    // A data index, or -1 until the first Reload. It can lie beyond the current list if an earlier
    // one was longer, so it is wrapped or range-checked before use.
    static int snappedIndex;

    Ref<KivoAvatarSelectorCell> cellPrefab;
    Ref<KivoCarouselScroller> multiplayerAvatarScroller;
    Ref<Label> footerText;
    Ref<KivoTMPButton> backButton;
    Ref<KivoTMPButton> doneButton;
    // This layout's own copy of the list. Entries may be null, which SetImage and the done button
    // both check.
    std::vector<Shared<KivoAvatarDefinition>> avatars;
    Action onBackButtonPressed;
    // Receives the unique id of the chosen definition, despite the delegate's name.
    IndexAction onDoneButtonPressed;
    // Late updates left before the reload; 0 means none is due.
    int needsCentering = 0;
    // Raised by the reload and lowered by the next late update, which decorates the active cells.
    bool needsVisualUpdates = false;

    void LoadWithAvatarDefinitions(const std::vector<Shared<KivoAvatarDefinition>>& definitions);
    void SetFooterText(const std::string& text);
    void Reload();
    void OnBackButtonPressed();
    void OnDoneButtonPressed();

    void DecorateCellView(KivoCarouselScroller& scroller, RecyclingListCell& cellView, float distance, int dataIndex,
                          int activeIndex) override;
    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnLateUpdate() override;

  private:
    void OnSnapped(int dataIndex);
    void OnScrolled(float position);
    void SnapImmediately();
    // The scrolling state last acted on, so that the limiter is paused or resumed only on a
    // change.
    bool limiterPaused_ = false;
};

/// The older avatar selector, with a footer line; nothing in this game opens it.
class KivoAvatarSelectorController : public KivoMultiLayoutUI<KivoAvatarSelectorElements>,
                                     public KivoIPresentableUIView,
                                     public KivoIDimmableView,
                                     public KivoIPopup {
    CORVANE_OBJECT(KivoAvatarSelectorController, Behaviour)
  public:
    using Action = KivoAvatarSelectorElements::Action;
    using IndexAction = KivoAvatarSelectorElements::IndexAction;

    Ref<KivoBackgroundDimmer> bgDimmer;
    // Looked up at the moment of the press, so it may be set before or after Init.
    Action onBackButtonPressed;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetFooterText(const std::string& text);
    void LoadWithAvatarDefinitions(const std::vector<Shared<KivoAvatarDefinition>>& definitions);
    void SetOnBackButtonPressed(Action action) { onBackButtonPressed = std::move(action); }
    void SetOnDoneButtonPressed(IndexAction action);
    void OnBackButtonPressed();

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    // The layouts do their per-frame work in OnLateUpdate.
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return bgDimmer.get(); }
    // The dimmer is not limited to tablets, and a tap on it does not close the view, so the hook
    // for that case is empty.
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};
