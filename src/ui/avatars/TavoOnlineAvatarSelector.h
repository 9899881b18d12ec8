#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/widgets/layout/KivoCarouselScroller.h"

class Button;
class CanvasGroup;
class RawImage;
class Template;
class Transform;
class KivoBackgroundDimmer;
class KivoFrameTimer;
class KivoTMPButton;
class TavoAvatarBase;
class TavoAvatarHairColor;
class TavoAvatarHairstyle;
class TavoAvatarHat;
class TavoAvatarOverlay;
class TavoOnlineAvatarData;
class TavoOnlineAvatarDefinitions;
class TavoOnlineAvatarRenderer;
class TavoOnlineAvatarSelectorOptions;
class TavoOnlineAvatarSelectorOptionsTile;
class TavoOnlineAvatarSelectorTileOptions;

/// One avatar of the carousel: the chosen face, hair and hat with this cell's clothes, drawn by the
/// cell's own renderer, which redraws only when a part changed.
class TavoOnlineAvatarSelectorCell : public KivoCarouselScrollerCellView {
    CORVANE_OBJECT(TavoOnlineAvatarSelectorCell, KivoCarouselScrollerCellView)
  public:
    float cellSize = 0;
    Ref<RawImage> avatarImage;
    Ref<RawImage> cellBgImage;
    Ref<CanvasGroup> canvasGroup;
    std::unique_ptr<TavoOnlineAvatarRenderer> avatarRenderer;

    TavoOnlineAvatarSelectorCell();
    ~TavoOnlineAvatarSelectorCell() override;

    /// A null base, hair style, hair colour or overlay keeps the part shown; a null hat removes it.
    void SetAvatarData(const Shared<TavoAvatarBase>& base, const Shared<TavoAvatarHairstyle>& hairstyle,
                       const Shared<TavoAvatarHairColor>& hairColor, const Shared<TavoAvatarOverlay>& overlay,
                       const Shared<TavoAvatarHat>& hat);
    float GetCellSize() const { return cellSize; }
    void SetScale(float s);
    void SetAlpha(float a);

  protected:
    void OnDestroyed() override;
};

/// What the selector has chosen, one index per list of the catalogue; shared by every layout.
struct TavoOnlineAvatarSelectionData {
    std::vector<Shared<TavoAvatarHat>> avatarHats;
    std::vector<Shared<TavoAvatarOverlay>> avatarOverlays;
    std::vector<Shared<TavoAvatarHairstyle>> avatarHairstyles;
    std::vector<Shared<TavoAvatarHairColor>> avatarHairColors;
    std::vector<Shared<TavoAvatarBase>> avatarBases;
    int32_t hatIdx = -1;
    int32_t overlayIdx = 0;
    int32_t hairstyleIdx = 0;
    int32_t hairColorIdx = 0;
    int32_t baseIdx = 0;

    // The item at the index, or none when the index is outside its list.
    Shared<TavoAvatarHat> currentHat() const;
    Shared<TavoAvatarOverlay> currentOverlay() const;
    Shared<TavoAvatarHairstyle> currentHairstyle() const;
    Shared<TavoAvatarHairColor> currentHairColor() const;
    Shared<TavoAvatarBase> currentBase() const;
};

/// One layout of the built-avatar selector: the looping carousel of clothes, the rows of hair
/// styles, hair colours and skin tones, the hat grid, and random, Done and close.
class TavoOnlineAvatarSelectorElements : public KivoMultiLayoutElementBase, public KivoICarouselScrollerDelegate {
    CORVANE_OBJECT(TavoOnlineAvatarSelectorElements, KivoMultiLayoutElementBase)
  public:
    enum class MoveDirection : int { Left = -1, Right = 1 };
    using Action = std::function<void()>;

    Ref<TavoOnlineAvatarSelectorCell> cellPrefab;
    Ref<Button> closeButton;
    Ref<KivoCarouselScroller> carousel;
    Ref<TavoOnlineAvatarSelectorOptions> hairstyleOptions;
    Ref<TavoOnlineAvatarSelectorOptions> hairColorOptions;
    Ref<TavoOnlineAvatarSelectorOptions> skintoneOptions;
    Ref<TavoOnlineAvatarSelectorTileOptions> hatOptions;
    Ref<Button> randomButton;
    Ref<KivoTMPButton> doneButton;
    Ref<TavoOnlineAvatarSelectorOptionsTile> noneOptionTile;
    Shared<Template> tilePrefab;
    Ref<Transform> tileParent;
    float sideTouchAreaSizeRatio = 0.3f;
    AnimationCurve cellScaleCurve = AnimationCurve::Linear(0, 1, 1, 0);
    AnimationCurve cellAlphaCurve = AnimationCurve::Linear(0, 1, 1, 0);
    float carouselSlideTweenTime = 0.25f;
    ListTweenType carouselSlideTweenType = ListTweenType::EaseOutQuad;

    std::shared_ptr<TavoOnlineAvatarSelectionData> avatarData;
    float lastKnownScrollPosition = std::numeric_limits<float>::lowest();
    int pendingScrollPosUpdateCount = -1;
    float savedCellViewSize = 0;
    bool currentlyDisabled = false;
    bool isInitialized = false;
    Ref<CanvasGroup> carouselCanvasGroup;
    Action onDoneButtonPressed;
    Action onCloseButtonPressed;
    bool delayUpdatingCarousel = false;

    void Init();
    void LoadWithAvatarData(std::shared_ptr<TavoOnlineAvatarSelectionData> data);
    void ResyncData(bool animate);
    void JumpToDataIndex(int index, float tweenTime, ListTweenType tweenType, bool playSound);
    /// The overlay under the carousel's centre, or -1 with no cells.
    int GetCurrDataIndexFromCarousel() const;
    void SlideCarouselToNextIndex(MoveDirection direction);
    void OnMoveArrowTapped(MoveDirection direction);
    void OnCarouselClicked(PointerEvent& e);
    void OnRandomButtonPressed();
    void OnDoneButtonPressed();
    void OnCloseButtonPressed();
    void SnapImmediately();
    void DelayResyncCarousel(int ticks);
    void ResyncCarouselWithOverlayIndex();
    void SetCloseButtonVisible(bool visible);
    void MarkAllHatRewardsAsSeen();
    void ClearAllHatBadges();
    void CleanupResources();
    void RedecorateCells();
    /// Called on each step of a slide; ticks whenever a new avatar passes the centre.
    Delegate<void()> GetScrollTickSoundUpdateCallback();
    bool ShouldBlockFrameRateLimiter() const;
    void DoUpdate();

    virtual void DecorateCellView(KivoCarouselScroller& scroller, RecyclingListCell& cellView, float distance,
                                  int dataIndex, int activeIndex) override;
    virtual int GetNumberOfCells(RecyclingList& list) override;
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    virtual RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void OnDelayedResync();
    void StepTick();
    void OnScrolledTick(float position);
    void DressCell(TavoOnlineAvatarSelectorCell& cell, const Shared<TavoAvatarOverlay>& overlay);
    Shared<KivoFrameTimer> resyncTimer_;
    int tickIndex_ = -1;
};
ENUM_NAMES(TavoOnlineAvatarSelectorElements::MoveDirection, Left, Right)

/// The built-avatar selector: the user puts an avatar together from layered parts, and Done hands
/// a new avatar record to the caller. It stores nothing itself. Every layout shows the same choice.
class TavoOnlineAvatarSelectorController : public KivoEmbeddedMultiLayoutUI<TavoOnlineAvatarSelectorElements>,
                                           public KivoIPresentableUIView,
                                           public KivoIDimmableView,
                                           public KivoIPopup {
    CORVANE_OBJECT(TavoOnlineAvatarSelectorController, Behaviour)
  public:
    using AvatarSelectionData = TavoOnlineAvatarSelectionData;
    using Action = std::function<void()>;
    using DoneCallback = std::function<void(Shared<TavoOnlineAvatarData>)>;

    Ref<KivoBackgroundDimmer> _dimmer;
    Action onBackButtonPressed;
    bool isCancellable = true;
    std::shared_ptr<AvatarSelectionData> currentSelectionData;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void LoadWithAvatarDefinitions(TavoOnlineAvatarDefinitions* definitions);
    /// Chooses the parts of `record` (unset parts filled at random); the record itself is not changed.
    void SetSelections(const TavoOnlineAvatarData* record, TavoOnlineAvatarDefinitions* definitions);
    void SetOnDoneButtonPressed(DoneCallback callback);
    void SetOnBackButtonPressed(Action action) { onBackButtonPressed = std::move(action); }
    void SetCloseButtonVisible(bool visible);
    void OnBackButtonPressed();
    void MarkAllHatRewardsAsSeen();
    void ClearAllHatBadges();
    bool ShouldBlockFrameRateLimiter();
    /// A new record of the chosen parts; a part whose index is outside its list stays unset.
    Shared<TavoOnlineAvatarData> BuildRecord() const;

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  protected:
    void OnDestroyed() override;

  private:
    void RemoveBlocker();
    bool blockerRegistered_ = false;
};
