/*
 * Runs the garden event's main screen: it fits cameras, board and UI to the display, slides
 * between gardens, and handles wins, buttons, touches, tooltips and the first-visit walkthrough.
 * Showing it runs Init, which wires the UI controller and board to the handlers here and then lays
 * everything out. Two shared values, isViewingActiveGarden and lastShownGardenIndex, decide which
 * garden is shown; they are set first, and a camera slide then swaps the board while it is out of
 * view. Collecting a finished garden blocks input until its animation reports back.
 */
#include "events/garden/screen/KivoRoyalGardenScreen.h"

#include <algorithm>
#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/board/KivoRoyalGardenMoveCounter.h"
#include "events/garden/screen/KivoRoyalGardenContextualUITooltipController.h"
#include "events/garden/screen/KivoRoyalGardenInfoScreenController.h"
#include "events/garden/screen/KivoRoyalGardenScreenBackground.h"
#include "events/garden/screen/KivoRoyalGardenUIController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoSequenceTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoSafeAreaComponents.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoRoyalGardenScreen) {
    using S = KivoRoyalGardenScreen;
    r.Field("screenCamera", &S::screenCamera).Required();
    r.Field("foregroundCamera", &S::foregroundCamera);
    r.Field("background", &S::background);
    r.Field("portraitBackgroundMaterial", &S::portraitBackgroundMaterial);
    r.Field("landscapeBackgroundMaterial", &S::landscapeBackgroundMaterial);
    r.Field("canvasPair", &S::canvasPair);
    r.Field("uiCamera", &S::uiCamera);
    r.Field("uiController", &S::uiController).Required();
    r.Field("gardenBoardView", &S::gardenBoardView).Required();
    r.Field("moveCounter", &S::moveCounter).Required();
    r.Field("ftueDimmer", &S::ftueDimmer);
    r.Field("phonePortraitLayoutParameters", &S::phonePortraitLayoutParameters).Required();
    r.Field("phoneLandscapeLayoutParameters", &S::phoneLandscapeLayoutParameters).Required();
    r.Field("tabletPortraitLayoutParameters", &S::tabletPortraitLayoutParameters).Required();
    r.Field("tabletLandscapeLayoutParameters", &S::tabletLandscapeLayoutParameters).Required();
    r.Op("OnExitButtonPressed", &S::OnExitButtonPressed);
    r.Op("OnPlayButtonPressed", &S::OnPlayButtonPressed);
    r.Op("OnBadgeButtonPressed", &S::OnBadgeButtonPressed);
    r.Op("OnInfoButtonPressed", &S::OnInfoButtonPressed);
    r.Op("OnSettingButtonPressed", &S::OnSettingButtonPressed);
}

namespace {
using namespace kivo_royal_garden_texts;
using Easing = KivoTweenerBase::TweenEasing;

Ref<KivoRoyalGardenEventsManager> Manager() { return KivoRoyalGardenEventsManager::instance(); }

// Null both without a manager and without a running event, so callers need one test for the two
// cases.
Shared<KivoRoyalGardenEventInstance> Active() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    return manager ? manager->activeEvent() : nullptr;
}

KivoUIManager* UI() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui.get() : nullptr;
}

void PlayHook(KivoRoyalGardenAudioHooks::Hook hook) { KivoRoyalGardenAudioHooks::Play(hook); }

// The instance slot is a function-local static that outlives any one screen, so a reset has to
// empty it explicitly.
const StaticReset::Registration kReset([] { KivoRoyalGardenScreen::instance() = Ref<KivoRoyalGardenScreen>(); });
}  // namespace

Ref<KivoRoyalGardenScreen>& KivoRoyalGardenScreen::instance() {
    static Ref<KivoRoyalGardenScreen> screen;
    return screen;
}

// The latest screen created takes the slot.
void KivoRoyalGardenScreen::OnCreated() { instance() = Ref<KivoRoyalGardenScreen>(this); }

void KivoRoyalGardenScreen::OnDestroyed() {
    // The flag pairs this removal with the subscription made in Init, so a screen that was never
    // initialised removes nothing.
    if (subscribedToScreenSize_) {
        if (KivoUIManager* ui = UI())
            ui->onScreenSizeChanged.Remove({this, &KivoRoyalGardenScreen::OnScreenSizeChanged});
        subscribedToScreenSize_ = false;
    }
    OnInfoScreenShown.RemoveAll();
    OnInfoScreenDismissed.RemoveAll();
    // Clears the slot only if it still holds this screen; an old screen destroyed after a new one
    // was created must not unregister the new one.
    if (instance().get() == this) instance() = Ref<KivoRoyalGardenScreen>();
}

bool KivoRoyalGardenScreen::IsPortrait() const {
    const int w = Camera::screenWidth(), h = Camera::screenHeight();
    // A square display counts as landscape.
    return w < h;
}

const KivoRoyalGardenScreenAnimationParameters& KivoRoyalGardenScreen::animationParameters() const {
    // Static, so that a reference to the defaults stays valid after the return when there is no
    // manager or it has no parameters.
    static const KivoRoyalGardenScreenAnimationParameters defaults;
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    const KivoRoyalGardenScreenAnimationParameters* params = manager ? manager->screenAnimationParams().get() : nullptr;
    return params ? *params : defaults;
}

bool KivoRoyalGardenScreen::isPerformingBoardTransition() const {
    // True only while the tween is running. The pointer itself stays set until the clean-up, which
    // is why TryShowGardenAtIndex tests the pointer and not this.
    return currentBoardTransitionTweener && currentBoardTransitionTweener->tweenRunning();
}

// ---------------------------------------------------------------- layout

Rect KivoRoyalGardenScreen::CalcCameraRect(float orthographicSize, Vector2 screenPixels) {
    // The orthographic size is half the visible height. Size 5 on a 1000 by 2000 display gives a
    // height of 10 and a width of 5, so the rectangle starts at (-2.5, -5). A display with no
    // height falls back to a square.
    const float height = 2 * orthographicSize;
    const float width = screenPixels.y > 0 ? height * screenPixels.x / screenPixels.y : height;
    return Rect{-width / 2, -orthographicSize, width, height};
}

Rect KivoRoyalGardenScreen::CalcCameraRect(float orthographicSize) const {
    return CalcCameraRect(orthographicSize, MeasureScreen().screenPixels);
}

KivoRoyalGardenScreenMetrics KivoRoyalGardenScreen::MeasureScreen() const {
    KivoRoyalGardenScreenMetrics m;
    // Gathers every input that depends on the device in one place, so the layout calculation below
    // works from its arguments alone. Without a UI manager the canvas size keeps its default.
    m.screenPixels = Vector2{float(Camera::screenWidth()), float(Camera::screenHeight())};
    m.aspectRatio = KivoUIManagerBase::GetTargetScreenSizeFactor();
    if (KivoUIManager* ui = UI()) m.canvasSize = ui->GetCanvasSize();
    m.top = KivoUIManagerBase::safeAreaTopOffset();
    m.bottom = KivoUIManagerBase::safeAreaBottomOffset();
    m.left = KivoUIManagerBase::safeAreaLeftOffset();
    m.right = KivoUIManagerBase::safeAreaRightOffset();
    return m;
}

void KivoRoyalGardenScreen::LayoutForOrientation(KivoRoyalGardenScreenLayoutValues& values,
                                                 const KivoRoyalGardenScreenLayoutParameters& parameters,
                                                 const KivoRoyalGardenScreenMetrics& m) {
    // The parameters are looked up by aspect ratio. Sizes of the header, footer, spacing and side
    // panels are in canvas units, while the board and move counter are in world units; k below
    // converts between the two.
    const float A = m.aspectRatio;
    const float Ch = m.canvasSize.y, Cw = m.canvasSize.x;
    const float BW = parameters.gameBoardWorldSpaceSize.x, BH = parameters.gameBoardWorldSpaceSize.y;
    const float M = parameters.moveCounterWorldSpaceHeight;
    const float H0 = parameters.minHeaderAreaHeight.GetValue(A), H1 = parameters.maxHeaderAreaHeight.GetValue(A);
    const float S = parameters.headerToBoardSpacingHeight.GetValue(A);
    const float F0 = parameters.minFooterAreaHeight.GetValue(A), F1 = parameters.maxFooterAreaHeight.GetValue(A);
    const float W1 = parameters.maxSidePanelAreaWidth.GetValue(A);
    const float W0 = parameters.minSidePanelAreaWidth.GetValue(A);

    values.aspectRatio = A;
    values.gameBoardRect = Rect{0, 0, BW, BH};
    values.worldSpaceMoveCounterHeight = M;
    // The board and the move counter are fitted as one block, so the counter's height counts
    // towards the space needed.
    const float N = BH + M;

    // Ah and Aw are the canvas height and width left once the smallest header, footer and side
    // panel, the spacing and the safe-area insets are taken off.
    const float Ah = std::max(0.0f, Ch - (S + H0 + F0 + m.top + m.bottom));
    const float Aw = std::max(0.0f, Cw - (W0 + m.left + m.right));
    float size;
    // If the free area is at least as wide in proportion as the block, height is the limit;
    // otherwise width is. The test on Ah also prevents a division by zero.
    if (Ah > 0 && Aw / Ah >= BW / N) {
        // Scales the view so that the block fills the free height. With a block 9 high, Ah 750 and
        // Ch 1000, the size is 9 / 0.75 * 0.5 = 6: the view is 12 high and the block takes 9/12 of
        // it, which is 750 canvas units.
        size = N / (Ah / Ch) * 0.5f;
    } else {
        const float screenAspect = m.screenPixels.y > 0 ? m.screenPixels.x / m.screenPixels.y : 1.0f;
        // Makes the view exactly as wide as the board: 8 wide on a display of aspect 0.5 gives
        // size 8, a view 16 high and 8 wide.
        size = BW / (2 * screenAspect);
    }
    values.worldCameraOrthographicSize = size;
    values.worldSpaceCameraRect = CalcCameraRect(size, m.screenPixels);

    // World units per canvas unit: size 8 on a canvas 2000 high gives 0.008, so a board 8 wide
    // covers 1000 canvas units and a block 9 high covers 1125. The zero checks keep an unmeasured
    // canvas from dividing by zero.
    const float k = Ch > 0 ? 2 * size / Ch : 0;
    values.gameAreaCanvasWidth = k > 0 ? BW / k : 0;
    const float Nc = k > 0 ? N / k : 0;

    // The bottom inset is left in here: it goes to the header and footer.
    float E = std::max(0.0f, Ch - m.top - Nc - H0 - F0 - S);
    // Spare height goes to the header first, then the footer, each up to its maximum. With E 375,
    // a header of 200 to 400 grows to 400 and leaves 175; a footer of 200 to 300 then grows to 300
    // and leaves Rm at 75.
    const float header = std::min(H1, H0 + E);
    E -= std::max(0.0f, header - H0);
    const float footer = std::min(F1, F0 + E);
    const float Rm = E - std::max(0.0f, footer - F0);
    values.totalHeaderSafeAreaHeight = header;
    values.footerAreaHeight = footer;
    // Lowering the camera raises the picture. With Ch 2000, no top inset, header 400, Rm 75 and S
    // 100, the shift is 1000 - 437.5 - 100 = 462.5 canvas units, or -3.7 in world units at k
    // 0.008. The max keeps the camera from ever moving above zero.
    values.worldSpaceCameraPosition = Vector3{0, -k * std::max(0.0f, Ch / 2 - (m.top + header + Rm / 2) - S), 0};
    // The panel gets what the board leaves of the safe width, up to its maximum: 2000 less a board
    // of 667 leaves 1333, which W1 may cut down.
    values.sidePanelAreaWidth = std::min(W1, Cw - m.left - m.right - values.gameAreaCanvasWidth);
}

void KivoRoyalGardenScreen::LayoutForOrientation(KivoRoyalGardenScreenLayoutValues& values,
                                                 const KivoRoyalGardenScreenLayoutParameters& parameters) const {
    LayoutForOrientation(values, parameters, MeasureScreen());
}

void KivoRoyalGardenScreen::UpdateScreenLayoutValues() {
    KivoUIManager* ui = UI();
    // Without a UI manager the phone parameters are used.
    const bool tablet = ui && ui->isTablet();
    const auto& portrait = tablet ? tabletPortraitLayoutParameters : phonePortraitLayoutParameters;
    const auto& landscape = tablet ? tabletLandscapeLayoutParameters : phoneLandscapeLayoutParameters;
    // Both orientations are worked out each time, whatever the display's current one. The results
    // are built in locals, so a missing parameter set yields default values and not numbers from
    // an earlier pass.
    KivoRoyalGardenScreenLayoutValues p, l;
    if (portrait) LayoutForOrientation(p, *portrait);
    if (landscape) LayoutForOrientation(l, *landscape);
    portraitLayoutValues = p;
    landscapeLayoutValues = l;
    hasLayoutValues = true;
}

// The cameras draw the same world in layers, so they must share one size or the layers would no
// longer line up.
void KivoRoyalGardenScreen::SetCameraOrthographicSize(float size) {
    if (screenCamera) screenCamera->orthographicSize = size;
    if (foregroundCamera) {
        foregroundCamera->node().SetActive(true);
        foregroundCamera->orthographicSize = size;
    }
    if (background && background->backgroundCamera) background->backgroundCamera->orthographicSize = size;
}

void KivoRoyalGardenScreen::UpdateUICanvasScaler() {
    CanvasScaler* scaler = canvasPair.scaler.get();
    if (!scaler) return;
    // The reference resolution turns with the display, and the match value turns with it, so the
    // 2048 side stays the fixed one: the width in portrait, the height in landscape.
    if (IsPortrait()) {
        scaler->referenceResolution = Vector2{2048, 2732};
        scaler->matchWidthOrHeight = 0;
    } else {
        scaler->referenceResolution = Vector2{2732, 2048};
        scaler->matchWidthOrHeight = 1;
    }
    if (auto* kivo = dynamic_cast<KivoCanvasScaler*>(scaler)) kivo->ForceUpdate();
}

void KivoRoyalGardenScreen::UpdateBackground() {
    if (!background) return;
    // The background can only be resized once a layout has been calculated, but its material
    // depends on orientation alone and is set either way.
    if (hasLayoutValues) {
        const KivoRoyalGardenScreenLayoutValues& v = currentLayoutValues();
        background->ResizeWithRect(v.worldSpaceCameraRect, v.worldCameraOrthographicSize);
    }
    background->SetMaterial(IsPortrait() ? portraitBackgroundMaterial : landscapeBackgroundMaterial);
}

void KivoRoyalGardenScreen::UpdateLayout() {
    // A running slide must end before anything is measured: it would go on moving the camera
    // towards positions from the old layout. Ending it also carries out a board swap that is still
    // pending, so the steps below work on the right garden.
    CancelCurrentBoardTransitionSequence();
    UpdateScreenLayoutValues();
    const KivoRoyalGardenScreenLayoutValues& v = currentLayoutValues();
    if (screenCamera) screenCamera->transform().setLocalPosition(v.worldSpaceCameraPosition);
    SetCameraOrthographicSize(v.worldCameraOrthographicSize);
    UpdateBackground();
    UpdateUICanvasScaler();
    if (gardenBoardView) gardenBoardView->UpdateLayout();
    // Runs after the board's own layout and reads the grid of the garden now shown.
    UpdateMoveCounterPosition();
}

void KivoRoyalGardenScreen::OnScreenSizeChanged(const KivoLayout& layout) {
    // The screen's layout comes first, so the UI controller reacts to values that already fit the
    // new size.
    UpdateLayout();
    if (uiController) uiController->HandleScreenSizeChanged(layout);
}

void KivoRoyalGardenScreen::UpdateMoveCounterPosition() {
    if (!moveCounter) return;
    Shared<KivoRoyalGardenMiniGameData> garden = GetCurrentlyShownGarden();
    Transform& t = moveCounter->transform();
    Vector3 p = t.localPosition();
    // Half the grid height: a grid 6 high puts the counter at 3. Without a garden it goes to 4,
    // the place for a grid 8 high.
    p.y = garden ? float(garden->gridHeight) * 0.5f : 4.0f;
    t.setLocalPosition(p);
}

// ---------------------------------------------------------------- showing

void KivoRoyalGardenScreen::ShowRoyalGardenScreen() {
    // The order matters: Init wires and lays out the parts, the board and progress views are then
    // filled, and only after that is everything switched on, so no stale board is seen.
    Init();
    if (gardenBoardView) gardenBoardView->SyncBoard();
    if (uiController) uiController->InitBoardPieceProgressViews();
    ToggleScreenImmediately(true);
    if (uiController) uiController->SyncRewardViews(true);
    KivoUIManager* ui = UI();
    if (!ui || !uiController) return;
    // The view may finish showing after the screen is gone, so the callback holds a Ref and tests
    // it before use. The walkthrough starts from here because it needs the view in place.
    ui->ShowView(uiController.get(), {}, [self = Ref<KivoRoyalGardenScreen>(this)] {
        if (!self) return;
        Ref<KivoRoyalGardenEventsManager> manager = Manager();
        if (manager && !manager->hasSeenRoyalGardenFTUE) self->StartFirstTimeWalkthrough();
    });
}

void KivoRoyalGardenScreen::StartFirstTimeWalkthrough() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!manager) return;
    // The header buttons are locked before the info page opens and are released by OnFTUEEnded, or
    // at once if the page cannot be made. The dimmer and the prepared board follow only when the
    // page closes.
    manager->OnFTUEStarted();
    SyncMoveCounter();
    if (uiController) uiController->SetHeaderButtonsEnabled(false);
    ShowRoyalGardenEventFtue(true, {this, [this] {
                                        if (ftueDimmer) ftueDimmer->node().SetActive(true);
                                        if (gardenBoardView) gardenBoardView->SetUpBoardForFTUE();
                                    }});
}

void KivoRoyalGardenScreen::Init() {
    // Calculated ahead of the full layout pass further down, so the parts initialised in between
    // already find values for this display.
    UpdateScreenLayoutValues();
    KivoUIManager* ui = UI();
    if (uiController) {
        const KivoLayout layout = ui ? KivoUIManagerBase::currentLayout() : KivoLayout{};
        const KivoLayout supported = ui ? ui->supportedLayouts() : KivoLayout{};
        uiController->Init(&layout, &supported);
        uiController->SetOnExitButtonPressed({this, &KivoRoyalGardenScreen::OnExitButtonPressed});
        uiController->SetOnPlayButtonPressed({this, &KivoRoyalGardenScreen::OnPlayButtonPressed});
        uiController->SetOnBadgeButtonPressed({this, &KivoRoyalGardenScreen::OnBadgeButtonPressed});
        uiController->SetOnInfoButtonPressed({this, &KivoRoyalGardenScreen::OnInfoButtonPressed});
        uiController->SetOnSettingsButtonPressed({this, &KivoRoyalGardenScreen::OnSettingButtonPressed});
    }
    SyncMoveCounter();
    if (moveCounter) moveCounter->Init();
    if (ftueDimmer) ftueDimmer->node().SetActive(false);
    if (gardenBoardView) {
        // The win handlers are set before the board's Init, so that whatever Init sets off already
        // has a receiver.
        gardenBoardView->SetOnBoardWonImmediate({this, &KivoRoyalGardenScreen::OnBoardWonImmediate});
        gardenBoardView->SetOnBoardWon({this, [this] { OnBoardWon(); }});
        gardenBoardView->Init();
    }
    if (screenCamera) {
        // Transparent objects are ordered along the y axis, so their height on the board decides
        // which is drawn in front.
        screenCamera->transparencySortMode = TransparencySortMode::CustomAxis;
        screenCamera->transparencySortAxis = Vector3{0, 1, 0};
    }
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (manager && manager->activeEvent() && manager->completedAllTiers() && uiController) {
        uiController->SetEventCompleteMessageVisible(true, false, nullptr, true);
        uiController->HideProgressViews(true);
    }
    // Init runs on each showing, and the flag keeps the screen from subscribing twice and laying
    // itself out twice for one change.
    if (ui && !subscribedToScreenSize_) {
        ui->onScreenSizeChanged.Add({this, &KivoRoyalGardenScreen::OnScreenSizeChanged});
        subscribedToScreenSize_ = true;
    }
    UpdateLayout();
    if (uiController) uiController->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    // The layout pass above brings the progress views back; a finished week keeps them hidden.
    if (manager && manager->activeEvent() && manager->completedAllTiers() && uiController)
        uiController->HideProgressViews(false);
    if (manager) manager->HandleEventBoardViewed();
    // Without an active event the index keeps its old value.
    if (manager && manager->activeEvent()) lastShownGardenIndex = manager->currentTierIndex();
}

// Switches all visible parts together, without a fade. The canvas group's alpha is put back to 1
// in both directions, so a fade left unfinished cannot leave the next showing transparent.
void KivoRoyalGardenScreen::ToggleScreenImmediately(bool shown) {
    if (background && background->backgroundCamera) background->backgroundCamera->node().SetActive(shown);
    if (gardenBoardView) gardenBoardView->SetVisible(shown);
    if (canvasPair.canvas) canvasPair.canvas->node().SetActive(shown);
    if (uiCamera) uiCamera->node().SetActive(shown);
    if (uiController) {
        uiController->node().SetActive(shown);
        if (uiController->canvasGroup) uiController->canvasGroup->setAlpha(1);
    }
    if (shown && gardenBoardView) gardenBoardView->ScheduleHint();
}

void KivoRoyalGardenScreen::DoUpdate(KivoTimeVals timeVals) {
    if (uiController) uiController->DoUpdate(timeVals);
}

// ---------------------------------------------------------------- gardens

Shared<KivoRoyalGardenMiniGameData> KivoRoyalGardenScreen::GetCurrentlyShownGarden() const {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    Shared<KivoRoyalGardenEventInstance> active = manager ? manager->activeEvent() : nullptr;
    if (!active) return nullptr;
    // The garden being played is read live from the event; a finished one comes from the event's
    // store of completed gardens, by index.
    if (isViewingActiveGarden) return active->gardenGameData;
    return active->GetCompletedGardenDataAtIndex(lastShownGardenIndex);
}

// Returns true only if a slide to another garden was requested. With current tier 3: going from 3
// to 1 slides backward, from 1 to 2 forward, and from 2 to 3 returns to the garden in play; index
// 4 is refused.
bool KivoRoyalGardenScreen::TryShowGardenAtIndex(int32_t g) {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!manager || !manager->activeEvent()) return false;
    const int32_t t = manager->currentTierIndex();
    // Tests the pointer and not whether the tween runs, so no new garden is accepted until the
    // last transition has been cleaned up.
    if (g > t || currentBoardTransitionTweener) return false;
    if (gardenBoardView) {
        gardenBoardView->CancelHintTimer();
        gardenBoardView->EndAllWateringCanEffects();
    }
    if (g == t && !isViewingActiveGarden) {
        if (uiController) uiController->SetEventCompleteMessageVisible(false, false, nullptr, false);
        // The view state changes before the slide starts, because the reward views and the board
        // swap both read it to find the garden to show.
        isViewingActiveGarden = true;
        lastShownGardenIndex = g;
        PerformNewGameBoardTransitionSequence(true);
        return true;
    }
    // Covers the garden in play when it is already on view and the finished garden already shown.
    if (g >= t || g == lastShownGardenIndex) return false;
    bool forward;
    if (isViewingActiveGarden) {
        // The message is passed by address, so the string has to live until the call returns.
        const std::string note = KivoLocalization::Get(VIEWING_FINISHED_GARDEN);
        if (uiController) uiController->SetEventCompleteMessageVisible(true, true, &note, false);
        forward = false;
    } else {
        // From the garden in play every finished one lies behind, so the slide goes backward;
        // between two finished gardens the indices decide.
        forward = lastShownGardenIndex < g;
    }
    isViewingActiveGarden = false;
    lastShownGardenIndex = g;
    PerformNewGameBoardTransitionSequence(forward);
    if (uiController) uiController->HideProgressViews(false);
    return true;
}

void KivoRoyalGardenScreen::PerformNewGameBoardTransitionSequence(bool forward) {
    if (isPerformingBoardTransition()) return;
    // Rearms RunBoardSwap, which otherwise refuses to run a second time.
    boardSwapDone_ = false;
    if (uiController) {
        uiController->InitBoardPieceProgressViews();
        uiController->SyncRewardViews(true);
    }
    DismissTooltip();
    if (!screenCamera) return;

    const Vector3 C = screenCamera->transform().localPosition();
    const float W = currentLayoutValues().worldSpaceCameraRect.width;
    const float d = forward ? 1.0f : -1.0f;
    // The camera moves and the board stays put. Forward with a view 8 wide, the camera goes from x
    // 0 to 8, so the old board leaves to the left; it then jumps to -8 and returns to 0, so the
    // new board enters from the right.
    const Vector3 oldEnd = C + Vector3{d * W, 0, 0};
    const Vector3 newStart = C - Vector3{d * W, 0, 0};
    Vector3 newEnd = C;
    const Vector3 layoutPosition = currentLayoutValues().worldSpaceCameraPosition;
    // The slide ends at the layout's position if that is at least about 0.00001 away from the
    // present one; smaller gaps are rounding noise and the camera returns to where it was.
    if ((layoutPosition - C).sqrMagnitude() >= 9.9999994e-11f) newEnd = layoutPosition;

    const KivoRoyalGardenScreenAnimationParameters& params = animationParameters();
    Ref<Camera> camera = screenCamera;
    // The camera is captured as a Ref and tested on each step, since it may be destroyed while the
    // tween runs. Clamping keeps an easing that overshoots from carrying it past the end point.
    auto slideOut = MakeShared<KivoGenericTweener>(
        [camera, C, oldEnd](float f, bool) {
            if (camera) camera->transform().setLocalPosition(Vector3::Lerp(C, oldEnd, Mathf::Clamp01(f)));
        },
        params.newBoardTransitionSlideOutDuration(), 0.0f, params.newBoardTransitionSlideOutEaseType());
    slideOut->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        this, [] { PlayHook(&KivoRoyalGardenAudioHooks::royalGardenGardenSlideAway); }};
    // The board is exchanged at the moment the old one has left the view, before the slide-in
    // brings the camera back.
    slideOut->SetOnTweenCompleted({this, [this] { RunBoardSwap(); }});
    // Its delay is the slide-out's duration, so with a slide-out of 0.4 seconds it begins after
    // 0.4 seconds and the two do not fight over the camera.
    auto slideIn = MakeShared<KivoGenericTweener>(
        [camera, newStart, newEnd](float f, bool) {
            if (camera) camera->transform().setLocalPosition(Vector3::Lerp(newStart, newEnd, Mathf::Clamp01(f)));
        },
        params.newBoardTransitionSlideInDuration(), params.newBoardTransitionSlideOutDuration(),
        params.newBoardTransitionSlideInEaseType());

    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweener(slideOut);
    sequence->AddTweener(slideIn);
    auto wrapper = MakeShared<KivoSequenceTweener>(sequence, 0.0f);
    wrapper->onTweenCleanup +=
        KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase&) { OnTransitionCleanedUp(); }};
    // Stored before the start: if the clean-up ran inside Start, storing afterwards would bring
    // back a finished tween and block every later change of garden.
    currentBoardTransitionTweener = wrapper;
    wrapper->Start();
}

void KivoRoyalGardenScreen::OnTransitionCleanedUp() {
    // A transition cut short during the slide-out has not swapped yet; the swap is made up here,
    // so the board matches the garden index whichever way the slide ended.
    if (!boardSwapDone_) RunBoardSwap();
    // Puts the camera at its layout position, since an interrupted slide can leave it anywhere
    // along the way.
    if (screenCamera && hasLayoutValues)
        screenCamera->transform().setLocalPosition(currentLayoutValues().worldSpaceCameraPosition);
    currentBoardTransitionTweener = nullptr;
}

void KivoRoyalGardenScreen::CancelCurrentBoardTransitionSequence() {
    // A local share keeps the tween alive while its clean-up clears the member.
    Shared<KivoSequenceTweener> running = currentBoardTransitionTweener;
    if (!running) return;
    running->CancelSequenceTweener(false, false);
    running->EndTween(false, false);
    // The clean-up runs the pending swap; a wrapper that reported none is forgotten here.
    if (currentBoardTransitionTweener == running) OnTransitionCleanedUp();
}

void KivoRoyalGardenScreen::RunBoardSwap() {
    // Called from the end of the slide-out and from the clean-up; the flag lets only the first of
    // them act.
    if (boardSwapDone_) return;
    boardSwapDone_ = true;
    if (!gardenBoardView || !uiController) return;
    gardenBoardView->SyncBoard();
    if (isViewingActiveGarden) {
        uiController->ShowProgressViews(true);
        if (moveCounter) moveCounter->node().SetActive(true);
        Ref<KivoRoyalGardenEventsManager> manager = Manager();
        // After a garden has been collected the current tier has moved on, and this is where the
        // shown index catches up with it.
        if (manager && manager->activeEvent()) lastShownGardenIndex = manager->currentTierIndex();
    } else {
        // A finished garden takes no more moves, so the counter is hidden and the reward
        // background follows the garden being looked at.
        if (moveCounter) moveCounter->node().SetActive(false);
        uiController->SetActiveGardenRewardBackground(lastShownGardenIndex);
    }
    // Gardens can differ in grid height, so the counter is placed anew after each swap.
    UpdateMoveCounterPosition();
}

// ---------------------------------------------------------------- completing a garden

void KivoRoyalGardenScreen::OnBoardWonImmediate() {
    // Input stays blocked from here until the callback in OnBoardWon releases it, so nothing can
    // be tapped during the win animation.
    SetInputBlocked(true);
    DismissTooltip();
    if (Ref<KivoRoyalGardenEventsManager> manager = Manager()) manager->OnBoardWonImmediate();
}

void KivoRoyalGardenScreen::OnBoardWon() {
    if (uiController) uiController->SetPlayButtonEnabled(false);
    if (!gardenBoardView) return;
    // The board plays its win animation and then calls back. Only then does the button offer to
    // collect, become enabled and take input again.
    gardenBoardView->OnBoardWon({this, [this] {
                                     PlayHook(&KivoRoyalGardenAudioHooks::royalGardenCompleteButtonAppears);
                                     if (uiController) {
                                         uiController->SetPlayButtonText(KivoLocalization::Get(PLAY_BUTTON_COLLECT));
                                     }
                                     SetInputBlocked(false);
                                     if (uiController) {
                                         uiController->SetPlayButtonEnabled(true);
                                         uiController->HideProgressViews(false);
                                     }
                                 }});
}

// Starts collecting the garden in play if it is finished. True means the collection has taken over
// and the caller should drop its own action; false means nothing was changed. The exit, play and
// badge buttons all ask this first, so a finished garden is collected whichever one is tapped.
bool KivoRoyalGardenScreen::AttemptToCompleteCurrentGarden() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    Shared<KivoRoyalGardenEventInstance> active = manager ? manager->activeEvent() : nullptr;
    if (!active) return false;
    // A finished garden that is merely being looked back at cannot be collected again.
    if (!isViewingActiveGarden || !(active->IsEventCompleted() || manager->IsCurrentGardenCompleted())) return false;
    SetInputBlocked(true);
    if (uiController) uiController->SetPlayButtonEnabled(false);
    if (manager->completedAllTiers()) {
        KivoUIManager* ui = UI();
        Transform* root = ui && ui->uiRoot ? static_cast<Transform*>(ui->uiRoot.get()) : nullptr;
        if (uiController)
            uiController->ShowFinalFlowerEarnedAnimation(
                active, root, {this, [this] {
                                   // After the last garden there is no next board to slide to: the
                                   // reward collection opens and the garden screen is dismissed.
                                   SetInputBlocked(false);
                                   if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
                                       hub->ShowEventsRewardCollection(DateTime::Now());
                                   if (Ref<KivoRoyalGardenEventsManager> m = Manager())
                                       m->DismissRoyalGardenScreen(false);
                               }});
    } else if (uiController) {
        // The badge is the one before the current tier: with the current tier at 3, the sparkle
        // flies to badge 2.
        uiController->AnimateSparkleToBadge(manager->currentTierIndex() - 1,
                                            {this, [this] {
                                                 Ref<KivoRoyalGardenEventsManager> m = Manager();
                                                 // The manager is told first, then the slide to the
                                                 // next garden starts, and the button text is read
                                                 // last, so that it describes the new state.
                                                 if (m) m->OnBoardWonAnimationComplete();
                                                 OnRewardsClaimed();
                                                 if (uiController && m)
                                                     uiController->SetPlayButtonText(m->GetGardenUIPlayButtonText());
                                                 SetInputBlocked(false);
                                                 if (uiController) uiController->SetPlayButtonEnabled(true);
                                             }});
    }
    return true;
}

void KivoRoyalGardenScreen::OnRewardsClaimed() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    // With all tiers done there is no next garden, so no slide starts.
    if (!manager || !manager->activeEvent() || manager->completedAllTiers()) return;
    if (uiController) uiController->SetEventCompleteMessageVisible(false, false, nullptr, false);
    PerformNewGameBoardTransitionSequence(true);
}

// ---------------------------------------------------------------- buttons

void KivoRoyalGardenScreen::OnExitButtonPressed() {
    // Leaving a finished garden collects it first and keeps the screen open; a further tap can
    // then exit.
    if (AttemptToCompleteCurrentGarden()) return;
    if (Ref<KivoRoyalGardenEventsManager> manager = Manager()) manager->DismissRoyalGardenScreen(true);
}

void KivoRoyalGardenScreen::OnPlayButtonPressed() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!manager) return;
    if (!manager->activeEvent()) {
        manager->DismissRoyalGardenScreen(true);
        return;
    }
    // Taken before the calls below, which may destroy this screen; members may be touched
    // afterwards only if this Ref still holds.
    Ref<KivoRoyalGardenScreen> self(this);
    if (!AttemptToCompleteCurrentGarden()) {
        manager->DismissRoyalGardenScreen(false);
        manager->OnDealPlayNow();
    }
    // Leaving for a deal destroys the screen at once.
    if (self && uiController) uiController->SetPlayButtonEnabled(false);
}

void KivoRoyalGardenScreen::OnBadgeButtonPressed() {
    if (AttemptToCompleteCurrentGarden()) return;
    if (uiController) uiController->RemoveAllBadges();
    // The board's effects are ended before another view covers it; the info and settings buttons
    // do the same.
    if (gardenBoardView) gardenBoardView->EndAllWateringCanEffects();
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        hub->ShowEventsRewardCollection(DateTime::Now());
}

void KivoRoyalGardenScreen::OnInfoButtonPressed() {
    if (gardenBoardView) gardenBoardView->EndAllWateringCanEffects();
    ShowRoyalGardenEventFtue(false, {});
}

void KivoRoyalGardenScreen::OnSettingButtonPressed() {
    if (gardenBoardView) gardenBoardView->EndAllWateringCanEffects();
    if (KivoUIManager* ui = UI()) ui->ShowSettingsMenu();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    if (audio && hooks) audio->PlayAudioHook(&hooks->defaultButtonTapSound, nullptr, 0);
}

// ---------------------------------------------------------------- info screen and walkthrough

void KivoRoyalGardenScreen::ShowRoyalGardenEventFtue(bool firstViewing, Action callback) {
    // Set before the page is made, so that OnTouchStarted ignores the board from this moment.
    isShowingInfoScreen = true;
    PlayHook(firstViewing ? &KivoRoyalGardenAudioHooks::royalGardenInfoScreenShown
                          : &KivoRoyalGardenAudioHooks::royalGardenInfoPressed);
    KivoUIManager* ui = UI();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    Shared<Template> prefab = defs && defs->royalGardenInfoScreenPath.IsSet()
                                  ? KivoLazyLoadingDefinitions::LoadTemplate(defs->royalGardenInfoScreenPath)
                                  : nullptr;
    // A prefab can only have come through the UI manager, so ui is not null whenever prefab or
    // info is set.
    auto* info = prefab ? ui->InstantiateMultiLayoutUI<KivoRoyalGardenInfoScreenController>(prefab) : nullptr;
    if (!info) {
        // Without the page the walkthrough still has to move on, or the header stays locked.
        KivoLogger::LogWarning("The garden's info page could not be made");
        isShowingInfoScreen = false;
        DelegateExtensions::InvokeNullCheck(callback);
        if (firstViewing && uiController) uiController->SetHeaderButtonsEnabled(true);
        return;
    }
    // The callback is copied into the handler, because the page closes long after this method has
    // returned.
    info->SetDismissCallback({this, [this, callback] { OnInfoScreenClosed(callback); }});
    DelegateExtensions::InvokeNullCheck(OnInfoScreenShown);
    ui->ShowView(info);
}

void KivoRoyalGardenScreen::OnInfoScreenClosed(Action callback) {
    // Cleared before the callbacks run, so that whatever they start finds the board open to
    // touches again.
    isShowingInfoScreen = false;
    DelegateExtensions::InvokeNullCheck(callback);
    DelegateExtensions::InvokeNullCheck(OnInfoScreenDismissed);
    PlayHook(&KivoRoyalGardenAudioHooks::royalGardenInfoScreenClosed);
}

void KivoRoyalGardenScreen::OnFTUEEnded() {
    // Undoes the two things the walkthrough put in place: the dimmer over the screen and the lock
    // on the header buttons.
    if (ftueDimmer) ftueDimmer->node().SetActive(false);
    if (uiController) uiController->SetHeaderButtonsEnabled(true);
}

// ---------------------------------------------------------------- tooltips

void KivoRoyalGardenScreen::TryShowTooltipForTouchInput(const std::string& text) {
    // No bubble while input is blocked, while one is already open, for the touch that has just
    // closed one, or in a finished garden, where the move counter is hidden.
    if (inputBlocked || tooltip || touchClosedTooltip_ || !isViewingActiveGarden) return;
    if (gardenBoardView && gardenBoardView->isShowingPointerFTUE()) return;
    if (!moveCounter || !screenCamera) return;
    // The tip is the counter's top; a bubble hanging below it points at its foot instead, one
    // counter height lower, so that it leaves the count in sight.
    const bool hangsBelow = !IsPortrait();
    const KivoRoyalGardenScreenLayoutValues* values = currentLayoutValuesOrNull();
    const float height = values ? values->worldSpaceMoveCounterHeight : 1.0f;
    // In portrait the anchor lies 1 above the counter's position. In landscape it lies one counter
    // height lower: with a height of 1.5 that is 0.5 below the position.
    const Vector3 anchor = moveCounter->transform().position() + Vector3{0, hangsBelow ? 1 - height : 1, 0};
    const Vector3 screen = screenCamera->WorldToScreenPoint(anchor);
    ShowContextualUITooltipAtScreenPosition(
        Vector2{screen.x, screen.y}, screenCanvas(), uiCamera.get(), text,
        hangsBelow ? KivoTooltipDirection::DownMiddle : KivoTooltipDirection::Dynamic);
    PlayHook(&KivoRoyalGardenAudioHooks::royalGardenChestTooltipAppear);
}

Vector2 KivoRoyalGardenScreen::ScreenPointToCanvasPoint(Canvas& canvas, Camera* camera, Vector2 point) {
    // Stays at (0, 0) if the canvas has no rectangle transform or the conversion writes nothing.
    Vector2 local{};
    // An overlay canvas is not seen through any camera.
    if (canvas.renderMode() == CanvasRenderMode::ScreenSpaceOverlay) camera = nullptr;
    if (auto* rect = canvas.node().transformAs<RectTransform>()) rect->ScreenPointToLocalPoint(point, camera, local);
    return local;
}

void KivoRoyalGardenScreen::ShowContextualUITooltipAtScreenPosition(Vector2 position, Canvas* canvas, Camera* camera,
                                                                    const std::string& text,
                                                                    KivoTooltipDirection direction) {
    Shared<KivoRoyalGardenDefinition> definition = KivoRoyalGardenDefinition::instance();
    KivoUIManager* ui = UI();
    if (!definition || !definition->tooltipTemplate() || !ui || !canvas) return;
    auto* view = ui->InstantiateMultiLayoutUI<KivoRoyalGardenContextualUITooltipController>(
        definition->tooltipTemplate(), &canvas->node());
    if (!view) return;
    // Remembered so that later touches, board changes and wins can close it, and so that
    // TryShowTooltipForTouchInput opens no second one.
    tooltip = Ref<KivoRoyalGardenContextualUITooltipController>(view);
    const Vector2 local = ScreenPointToCanvasPoint(*canvas, camera, position);
    // The position goes from screen pixels to the canvas's own coordinates and from there to world
    // space, because the bubble is placed by world position. Depth is then set to zero.
    const Vector3 world = canvas->transform().TransformPoint(Vector3{local.x, local.y, 0});
    view->SetPositionForWorldPositionAndCanvas(Vector3{world.x, world.y, 0}, *canvas, direction);
    view->SetText(text);
    ui->ShowView(view);
}

void KivoRoyalGardenScreen::DismissTooltip() {
    if (tooltip) tooltip->DismissTooltip();
}

// ---------------------------------------------------------------- touches and reports

void KivoRoyalGardenScreen::OnTouchStarted(Vector3 position) {
    // Reset on each new touch, before any early return, so the mark lasts for one touch only.
    touchClosedTooltip_ = false;
    if (inputBlocked || isShowingInfoScreen) return;
    // A tooltip without a closing tween is gone at once, and the board would open the next one
    // under the same finger: the touch that closes a tooltip only closes it.
    if (tooltip) {
        touchClosedTooltip_ = true;
        DismissTooltip();
    }
    if (!gardenBoardView) return;
    KivoUIManager* ui = UI();
    // The cast turns the controller's pointer into the view interface it is compared as, since a
    // class with several bases can have a different address for each.
    const bool onTop =
        ui && uiController && ui->GetTopmostUI() == static_cast<KivoIPresentableUIView*>(uiController.get());
    // The board gets a touch only when no other view lies over the garden's own, except during the
    // pointer walkthrough, which needs taps on the board whatever is on top.
    if (onTop || gardenBoardView->isShowingPointerFTUE()) gardenBoardView->OnTouchStarted(position.x, position.y);
}

void KivoRoyalGardenScreen::OnTouchEnded(Vector3 position) {
    // Not held back by the input block: a touch that began before the block still gets its end, so
    // the board is not left with a finger down.
    if (gardenBoardView) gardenBoardView->OnTouchEnded(position.x, position.y);
}

void KivoRoyalGardenScreen::OnPieceFullyRevealed(const KivoRoyalGardenMiniGamePiece& piece) {
    Shared<KivoRoyalGardenEventInstance> active = Active();
    if (!uiController) return;
    // The special tween plays only once every piece with this shape index is revealed; the plain
    // sync that follows runs for each revealed piece.
    if (active && active->gardenGameData && active->gardenGameData->AreAllPiecesForShapeIndexRevealed(piece.shapeIndex))
        uiController->PlayProgressViewFullyRevealedTweenForGamePiece(piece);
    uiController->SyncBoardPieceProgressViews();
}

void KivoRoyalGardenScreen::SyncMoveCounter() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    // A week that ended under the open garden leaves the last count standing.
    if (moveCounter && manager && manager->activeEvent())
        moveCounter->SetMoveCount(manager->GetCurrentWateringCanCount());
}

void KivoRoyalGardenScreen::UpdatePlayButtonForCurrentWateringCanCount() {
    if (uiController) uiController->UpdatePlayButtonGleam();
}

void KivoRoyalGardenScreen::OnScreenWasShown() {
    // Starts the wait for a hint afresh when the screen comes into view.
    if (gardenBoardView) gardenBoardView->ScheduleHint();
}

void KivoRoyalGardenScreen::SetInputBlocked(bool blocked) {
    // Two gates move together: the flag stops touches and tooltips handled in this class, and the
    // UI manager stops its own input. Every block must be matched by a release, or the screen
    // stays dead to taps.
    inputBlocked = blocked;
    if (KivoUIManager* ui = UI()) {
        if (blocked)
            ui->DisableInput();
        else
            ui->EnableInput();
    }
}
