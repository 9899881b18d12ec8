/*
 * Holds the garden screen as one Behaviour: references to the cameras, views and parameter sets it
 * works with, the layout computed from them, and the flags for input, the info screen and the
 * garden on view. Calls come in through the update, resize, button and touch methods; others read
 * the screen through the getters and listen on the two multicasts. Layout results for portrait and
 * landscape sit side by side, and the orientation chooses between them at the moment of reading.
 * Until hasLayoutValues is set those results are only defaults, so early readers go through
 * currentLayoutValuesOrNull.
 */
#pragma once
#include <cstdint>
#include <string>

#include "core/app/KivoIUpdatable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/garden/screen/KivoRoyalGardenScreenParameters.h"
#include "ui/views/KivoUIManagerBase.h"

// Only pointers, references and handles to these types appear here, so declarations are enough.
// Code that calls through one of the getters has to include the header of the type it gets back.
class Camera;
class Canvas;
class Image;
class KivoGenericTweener;
class KivoLayout;
class KivoRoyalGardenBoardView;
class KivoRoyalGardenContextualUITooltipController;
class KivoRoyalGardenMiniGameData;
struct KivoRoyalGardenMiniGamePiece;
class KivoRoyalGardenMoveCounter;
class KivoRoyalGardenScreenBackground;
class KivoRoyalGardenUIController;
class KivoSequenceTweener;
class Material;
// The underlying type is spelled out so the enum can be passed by value below without its
// definition. The definition must name the same type or the two declarations conflict.
enum class KivoTooltipDirection : int32_t;

/// The garden while it is open: the cameras over the board, the background, the board, the move
/// counter, the header and footer, the slide between gardens, the claim of a finished garden, the
/// first-time walkthrough and the tooltips. The garden mini game creates it, ticks it and feeds it
/// touches.
class KivoRoyalGardenScreen : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenScreen, Behaviour)
  public:
    using Action = Delegate<void()>;

    static constexpr int DEFAULT_LAYER_INDEX = 0;
    static constexpr int FOREGROUND_LAYER_INDEX = 10;
    // InitBackground of KivoRoyalGardenScreenBackground uses this as the local z of its own node,
    // so a change here moves that node.
    static constexpr float BACKGROUND_Z_DEPTH = 300;

    /// The screen that exists, or none.
    static Ref<KivoRoyalGardenScreen>& instance();

    // ---- set in the template
    Ref<Camera> screenCamera;
    Ref<Camera> foregroundCamera;
    Ref<KivoRoyalGardenScreenBackground> background;
    // KivoRoyalGardenScreenBackground::SetMaterial ignores a null material, so an empty slot
    // passed to it leaves the quad with the material it already had.
    Shared<Material> portraitBackgroundMaterial;
    Shared<Material> landscapeBackgroundMaterial;
    KivoCanvasPair canvasPair;
    Ref<Camera> uiCamera;
    Ref<KivoRoyalGardenUIController> uiController;
    Ref<KivoRoyalGardenBoardView> gardenBoardView;
    Ref<KivoRoyalGardenMoveCounter> moveCounter;
    Ref<Image> ftueDimmer;
    // The reflection check on this type reports a set whose header, spacing and footer minima use
    // up a canvas height of 2048, at the aspect ratios listed in those three values.
    Shared<KivoRoyalGardenScreenLayoutParameters> phonePortraitLayoutParameters;
    Shared<KivoRoyalGardenScreenLayoutParameters> phoneLandscapeLayoutParameters;
    Shared<KivoRoyalGardenScreenLayoutParameters> tabletPortraitLayoutParameters;
    Shared<KivoRoyalGardenScreenLayoutParameters> tabletLandscapeLayoutParameters;

    // ---- state
    KivoRoyalGardenScreenLayoutValues portraitLayoutValues;
    KivoRoyalGardenScreenLayoutValues landscapeLayoutValues;
    // One flag covers both orientations. Both value sets must be filled before it becomes true,
    // because a rotation switches the reader to the other set without looking at anything else.
    bool hasLayoutValues = false;
    Shared<KivoSequenceTweener> currentBoardTransitionTweener;
    bool inputBlocked = false;
    bool isShowingInfoScreen = false;
    bool isViewingActiveGarden = true;
    int32_t lastShownGardenIndex = 0;
    Multicast<void()> OnInfoScreenShown;
    Multicast<void()> OnInfoScreenDismissed;
    /// The tooltip destroys itself once dismissed.
    Ref<KivoRoyalGardenContextualUITooltipController> tooltip;

    bool IsPortrait() const;
    // The orientation is asked on each call, and the result refers to a member of the screen, not
    // a copy. A caller that keeps the reference across a rotation still holds the set of the old
    // orientation, so fetch it again instead.
    const KivoRoyalGardenScreenLayoutValues& currentLayoutValues() const {
        return IsPortrait() ? portraitLayoutValues : landscapeLayoutValues;
    }
    /// Null before the first layout pass.
    const KivoRoyalGardenScreenLayoutValues* currentLayoutValuesOrNull() const {
        // The pointer leads into this screen: the caller doesn't own it and mustn't use it after
        // the screen is gone.
        return hasLayoutValues ? &currentLayoutValues() : nullptr;
    }
    const KivoRoyalGardenScreenAnimationParameters& animationParameters() const;
    bool isPerformingBoardTransition() const;

    // The getters from here to GetMoveCounter return whatever the reference holds, without a
    // check, so a caller has to be ready for null. None of them passes on ownership.
    Camera* GetScreenCamera() const { return screenCamera.get(); }
    Camera* GetForegroundCamera() const { return foregroundCamera.get(); }
    Camera* GetUICamera() const { return uiCamera.get(); }
    KivoRoyalGardenScreenBackground* GetBackground() const { return background.get(); }
    Canvas* screenCanvas() const { return canvasPair.canvas.get(); }
    KivoRoyalGardenUIController* GetUIController() const { return uiController.get(); }
    KivoRoyalGardenBoardView* GetGardenBoardView() const { return gardenBoardView.get(); }
    KivoRoyalGardenMoveCounter* GetMoveCounter() const { return moveCounter.get(); }
    const KivoRoyalGardenScreenLayoutValues& GetPortraitLayoutValues() const { return portraitLayoutValues; }
    const KivoRoyalGardenScreenLayoutValues& GetLandscapeLayoutValues() const { return landscapeLayoutValues; }

    // ---- showing and layout
    void ShowRoyalGardenScreen();
    void Init();
    void DoFirstUpdate() { UpdateBackground(); }
    void DoUpdate(KivoTimeVals timeVals);
    void UpdateLayout();
    void OnScreenSizeChanged(const KivoLayout& layout);
    void UpdateBackground();
    void ToggleScreenImmediately(bool shown);
    void SetCameraOrthographicSize(float size);
    void UpdateUICanvasScaler();
    void UpdateScreenLayoutValues();
    // The set to fill and the parameters to fill it from are both arguments, so one method serves
    // either orientation. Being const, it changes no member itself; the result lands in the set
    // the caller passes.
    void LayoutForOrientation(KivoRoyalGardenScreenLayoutValues& values,
                              const KivoRoyalGardenScreenLayoutParameters& parameters) const;
    /// The layout maths for given screen measures.
    static void LayoutForOrientation(KivoRoyalGardenScreenLayoutValues& values,
                                     const KivoRoyalGardenScreenLayoutParameters& parameters,
                                     const KivoRoyalGardenScreenMetrics& metrics);
    /// Centred on the world origin, at the screen's shape.
    static Rect CalcCameraRect(float orthographicSize, Vector2 screenPixels);
    Rect CalcCameraRect(float orthographicSize) const;
    /// The current screen in canvas units and pixels.
    KivoRoyalGardenScreenMetrics MeasureScreen() const;

    // ---- gardens
    bool TryShowGardenAtIndex(int32_t gardenIndex);
    void PerformNewGameBoardTransitionSequence(bool forward);
    void CancelCurrentBoardTransitionSequence();
    Shared<KivoRoyalGardenMiniGameData> GetCurrentlyShownGarden() const;
    bool AttemptToCompleteCurrentGarden();
    void OnBoardWonImmediate();
    void OnBoardWon();
    void OnRewardsClaimed();
    void UpdateMoveCounterPosition();

    // ---- buttons
    void OnExitButtonPressed();
    void OnPlayButtonPressed();
    void OnBadgeButtonPressed();
    void OnInfoButtonPressed();
    void OnSettingButtonPressed();

    // ---- walkthrough, info screen, tooltips
    void ShowRoyalGardenEventFtue(bool firstViewing, Action callback);
    void OnFTUEEnded();
    void TryShowTooltipForTouchInput(const std::string& text);
    void ShowContextualUITooltipAtScreenPosition(Vector2 position, Canvas* canvas, Camera* camera,
                                                 const std::string& text, KivoTooltipDirection direction);
    // The canvas is a reference and must exist, while the camera is a pointer. The method is
    // static, so the conversion can use only these arguments and no state of a particular screen.
    static Vector2 ScreenPointToCanvasPoint(Canvas& canvas, Camera* camera, Vector2 point);
    void DismissTooltip();

    // ---- touches and board reports
    void OnTouchStarted(Vector3 position);
    void OnTouchEnded(Vector3 position);
    void OnPieceFullyRevealed(const KivoRoyalGardenMiniGamePiece& piece);
    void SyncMoveCounter();
    void UpdatePlayButtonForCurrentWateringCanCount();
    void OnScreenWasShown();
    void SetInputBlocked(bool blocked);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void RunBoardSwap();
    void OnTransitionCleanedUp();
    void StartFirstTimeWalkthrough();
    void OnInfoScreenClosed(Action callback);
    bool boardSwapDone_ = false;
    bool subscribedToScreenSize_ = false;
    // The touch under way closed a tooltip: it opens none of its own.
    bool touchClosedTooltip_ = false;
};
