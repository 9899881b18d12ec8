/*
 * Declares an avatar picker built from several layouts that share one controller. The controller
 * takes the definitions, texts and callbacks from its user, and each layout drives its own
 * carousel, supplying cell counts, sizes and cells through the scroller delegate overrides. The
 * choice travels as an integer data index: SetData takes a starting index, the layouts report a
 * changed index through the IndexAction given to Init, and the done callback receives an index
 * too, so a caller needs the same definitions list to turn it back into an avatar.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/widgets/layout/KivoCarouselScroller.h"

// Forward declarations are enough here because these types appear only behind Ref, Shared,
// pointers or references. Code that uses their members has to include the full headers itself.
class Button;
class CanvasGroup;
class KivoAvatarDefinition;
class KivoBackgroundDimmer;
class KivoFrameTimer;
class KivoTMPButton;
class Label;
class LocString;
class LocalizeText;
class RawImage;
class RectTransform;
class Texture;

/// One picture of the avatar carousel. It holds the texture it loaded until it shows another.
class KivoAvatarSelectorCellV2 : public KivoCarouselScrollerCellView {
    CORVANE_OBJECT(KivoAvatarSelectorCellV2, KivoCarouselScrollerCellView)
  public:
    float cellSize = 0;
    Ref<RawImage> avatarImage;
    Ref<RawImage> cellBgImage;
    Ref<CanvasGroup> canvasGroup;
    Shared<KivoAvatarDefinition> avatarDefinition;
    Shared<Texture> loadedAsset;

    void SetImage(const Shared<KivoAvatarDefinition>& definition);

  protected:
    void OnDestroyed() override;
};

/// One layout of the avatar selector: a looping carousel whose centre picture is the choice, taps
/// on its sides that step one picture, and the done, back and edit-name controls.
class KivoAvatarSelectorElementsV2 : public KivoMultiLayoutElementBase, public KivoICarouselScrollerDelegate {
    CORVANE_OBJECT(KivoAvatarSelectorElementsV2, KivoMultiLayoutElementBase)
  public:
    // The values are signed steps that can be added to a data index. With five pictures, Left from
    // index 0 gives -1 and Right from index 4 gives 5, so the sum has to be wrapped before it is
    // used as an index.
    enum class MoveDirection : int { Left = -1, Right = 1 };
    using IndexAction = Delegate<void(int)>;
    using Action = Delegate<void()>;

    Ref<KivoAvatarSelectorCellV2> cellPrefab;
    Ref<KivoCarouselScroller> carousel;
    Ref<RectTransform> carouselTransform;
    Ref<LocalizeText> titleText;
    Ref<LocalizeText> headerText;
    Ref<Node> editNameContainer;
    Ref<Label> editNameText;
    Ref<KivoTMPButton> doneButton;
    Ref<KivoTMPButton> backButton;
    Ref<Button> optionalXButton;
    Ref<RectTransform> editNameButtonContainer;
    Ref<Button> editNameButton;
    float sideTouchAreaSizeRatio = 0.3f;
    AnimationCurve cellScaleCurve = AnimationCurve::Linear(0, 1, 1, 0);
    AnimationCurve cellAlphaCurve = AnimationCurve::Linear(0, 1, 1, 0);
    float carouselSlideTweenTime = 0.25f;
    ListTweenType carouselSlideTweenType = ListTweenType::EaseOutQuad;

    // Starts at -1, the same value GetCurrDataIndexFromCarousel gives for no cells, so it cannot
    // be mistaken for the first picture at index 0.
    int lastKnownDataIndex = -1;
    // lowest() is the most negative finite float, far from a real scroll position. min() would be
    // wrong here, since for floats it is the smallest positive normal value, almost equal to a
    // position of 0.
    float lastKnownScrollPosition = std::numeric_limits<float>::lowest();
    int pendingScrollPosUpdateCount = -1;
    float savedCellViewSize = 0;
    bool currentlyDisabled = false;
    Ref<CanvasGroup> carouselCanvasGroup;
    Action onBackButtonPressed;
    IndexAction onDoneButtonPressed;
    Action onEditNameButtonPressed;
    IndexAction onLastKnownIndexChanged;
    // Holds shared references, so the definitions stay alive while this layout lists them, even if
    // the caller drops its own list.
    std::vector<Shared<KivoAvatarDefinition>> avatars;

    void Init(IndexAction indexChanged);
    void JumpToDataIndex(int index, float tweenTime, ListTweenType tweenType, bool tick);
    void SlideCarouselToNextIndex(MoveDirection direction);
    void OnMoveArrowTapped(MoveDirection direction);
    void OnCarouselClicked(PointerEvent& e);
    void SetLastKnownDataIndex(int index, bool tick);
    /// The data index under the carousel's centre, or -1 with no cells.
    int GetCurrDataIndexFromCarousel() const;
    void ResyncCarouselWithLastKnownDataIndex();
    void DelayResyncCarousel(int frames);
    void SnapImmediately();
    void OnDoneButtonPressed();
    void OnBackButtonPressed();
    void OnEditNameButtonPressed();
    /// Called on each step of a slide; ticks whenever a new picture passes the centre.
    Delegate<void()> GetScrollTickSoundUpdateCallback();
    void DoUpdate();
    bool ShouldBlockFrameRateLimiter() const;
    virtual void SetCanPlayerEditNickname(bool canEdit);
    virtual void SetEditNameText(const std::string& nickname);
    void SetEditNameVisible(bool visible);
    void DisablePlayerNameEditBox();
    void SetTitle(const LocString& text);
    void SetHeader(const LocString& text);

    void DecorateCellView(KivoCarouselScroller& scroller, RecyclingListCell& cellView, float distance, int dataIndex,
                          int activeIndex) override;
    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void OnDelayedResync();
    void StepTick();
    void OnScrolledTick(float position);
    Shared<KivoFrameTimer> resyncTimer_;
    // Data index of the last tick, with -1 standing for no picture yet.
    int tickIndex_ = -1;
};
// The enumerators are repeated here by hand, so a change to MoveDirection has to be made in this
// list as well.
ENUM_NAMES(KivoAvatarSelectorElementsV2::MoveDirection, Left, Right)

/// The avatar selector this game opens for the user's or the partner's avatar. Every layout stays
/// on the same picture, so turning the device keeps the choice.
class KivoAvatarSelectorControllerV2 : public KivoMultiLayoutUI<KivoAvatarSelectorElementsV2>,
                                       public KivoIPresentableUIView,
                                       public KivoIDimmableView,
                                       public KivoIPopup {
    CORVANE_OBJECT(KivoAvatarSelectorControllerV2, Behaviour)
  public:
    using IndexAction = KivoAvatarSelectorElementsV2::IndexAction;
    using Action = KivoAvatarSelectorElementsV2::Action;

    Ref<KivoBackgroundDimmer> bgDimmer;
    Action onBackButtonPressed;
    int startingDataIndex = 0;
    // The starting index defaults to 0, which is also a valid picture, so that field alone cannot
    // show whether a caller has chosen one.
    bool hasDataBeenSet = false;

    void SetData(int startingIndex);
    void LoadWithAvatarDefinitions(const std::vector<Shared<KivoAvatarDefinition>>& definitions);
    void SetTitleTextOverrideId(const LocString& text);
    void SetHeaderOverrideId(const LocString& text);
    void SetOnDoneButtonPressed(IndexAction action);
    void SetOnBackButtonPressed(Action action);
    void SetOnEditNameButtonPressed(Action action);
    void SetEditNameText(const std::string& nickname);
    void SetEditNameVisible(bool visible);
    void SetCanPlayerEditNickname(bool canEdit);
    void DisablePlayerNameEditBox();
    void OnLastKnownDataIndexChanged(int index);
    bool ShouldBlockFrameRateLimiter();

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    // Nothing is released at this point; the hook that runs after the dismissal has a body of its
    // own.
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;

    // Lends the dimmer as a plain pointer, and bgDimmer keeps the reference.
    KivoBackgroundDimmer* dimmer() override { return bgDimmer.get(); }
    bool onlyDimTablet() override { return false; }
    // Taps on the dimmed background leave the view open, so the user leaves through its own
    // controls. This is also why the dimmer handler below has an empty body.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  protected:
    void OnDestroyed() override;

  private:
    void RemoveBlocker();
    // Remembers whether the frame rate limiter blocker is registered, so that adding and removing
    // it can be kept in pairs.
    bool blockerRegistered_ = false;
};
