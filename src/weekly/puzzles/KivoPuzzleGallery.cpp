/*
 * Fills and drives the puzzle gallery and the detail screen that opens from its tiles. Enabling a
 * gallery layout starts one coroutine that fills pooled tiles from the shared background
 * definitions, then a second that settles the scroll view. The load also writes progress and lock
 * flags onto those definitions, and the detail layout reads the progress flag to choose its texts
 * and buttons. A tapped tile hands the detail screen a paging callback that walks the same tile
 * list. Both controllers forward cancel presses to callbacks set from outside, and on dismissal
 * let their layouts clean up before destroying the node.
 */
#include "weekly/puzzles/KivoPuzzleGallery.h"

#include <algorithm>
#include <cmath>

#include "ads/banners/KivoBannerAd.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/GridLayout.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzleProgressView.h"
#include "weekly/puzzles/KivoPuzzleTexts.h"

namespace texts = kivo_puzzle_texts;

// Only the references a layout is set up with are registered; the pool, the tile list, the ids and
// the callback are runtime state and stay out.
REFLECT(KivoPuzzleGalleryElements) {
    using E = KivoPuzzleGalleryElements;
    r.Field("scrollRect", &E::scrollRect);
    r.Field("optionsLayout", &E::optionsLayout);
    r.Field("optionTemplate", &E::optionTemplate);
    r.Field("inProgressText", &E::inProgressText);
    r.Field("cancelButton", &E::cancelButton);
    r.Field("bannerAd", &E::bannerAd);
}

REFLECT(KivoPuzzleGalleryController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    // The registered name has no leading underscore although the member has one.
    r.Field("dimmer", &KivoPuzzleGalleryController::_dimmer);
    r.Field("layoutPrefabs", &KivoPuzzleGalleryController::layoutPrefabs);
}

REFLECT(KivoPuzzleDetailElements) {
    using E = KivoPuzzleDetailElements;
    r.Field("backButtonNormal", &E::backButtonNormal);
    r.Field("backButtonAlternate", &E::backButtonAlternate);
    r.Field("playButton", &E::playButton);
    r.Field("previewButton", &E::previewButton);
    r.Field("puzzleImage", &E::puzzleImage);
    r.Field("viewTitleText", &E::viewTitleText);
    r.Field("puzzleTitleText", &E::puzzleTitleText);
    r.Field("puzzleMainText", &E::puzzleMainText);
    r.Field("puzzleNotificationContainer", &E::puzzleNotificationContainer);
    r.Field("puzzleNotificationToggle", &E::puzzleNotificationToggle);
    r.Field("changePuzzleDraggableRegion", &E::changePuzzleDraggableRegion);
    r.Field("changePuzzleDragThreshold", &E::changePuzzleDragThreshold);
    r.Field("changePuzzleDragDistance", &E::changePuzzleDragDistance);
}

REFLECT(KivoPuzzleDetailController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("dimmer", &KivoPuzzleDetailController::_dimmer);
    r.Field("layoutPrefabs", &KivoPuzzleDetailController::layoutPrefabs);
}

namespace {
constexpr const char* PIECE_IMAGE = "Message Box Images/img_Kivo_ui_v5_img_messagebox_puzzle_piece";

// Looked up afresh on each call and null while there is no game manager, so callers test it before
// use. The pointer is borrowed, not owned.
KivoGameLogic* Logic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Null when either the manager or its progress view is absent; the callers then go without a
// render.
KivoPuzzleProgressView* View() {
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    return manager ? manager->puzzleProgressView.get() : nullptr;
}

/// A UI height in screen pixels, halves to the even neighbour.
int32_t ScreenPixels(float uiHeight) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI manager the height passes through unscaled, as if one UI unit were one pixel.
    const float pixels = ui ? ui->UIToScreenSpace({0, uiHeight}).y : uiHeight;
    // Under the default rounding mode 10.5 gives 10 and 11.5 gives 12, where a bare cast would cut
    // off both fractions.
    return int32_t(std::nearbyint(pixels));
}

/// The middle of a picture cut to a tile's shape, so that the tile crops it as it does every other
/// picture rather than stretching it.
Rect FillUvRect(float width, float height, Vector2 tile) {
    // An empty size on either side would divide by zero below, so the whole picture is used
    // instead.
    if (width <= 0 || height <= 0 || tile.x <= 0 || tile.y <= 0) return {0, 0, 1, 1};
    const float picture = width / height, cell = tile.x / tile.y;
    // Picture wider than the tile: the sides are cut. A 400x300 picture in a 200x200 tile has
    // ratios 1.33 and 1, so the middle 0.75 of its width is kept, starting at 0.125.
    if (picture > cell) return {(1 - cell / picture) / 2, 0, cell / picture, 1};
    // Picture taller than the tile, or of the same shape: top and bottom are cut. A 300x400
    // picture in a 200x200 tile keeps the middle 0.75 of its height, starting at 0.125; equal
    // ratios give the full rectangle.
    return {0, (1 - picture / cell) / 2, 1, picture / cell};
}

// A layout may leave labels and buttons unset, so this helper and the two after it do nothing on
// null.
void SetText(Label* label, const std::string& text) {
    if (label) label->setText(text);
}

void ShowButton(KivoTMPButton* button, bool on) {
    if (button) button->node().SetActive(on);
}

void SetLabel(KivoTMPButton* button, LocKey::Kivo key) {
    if (button && button->label) button->label->setText(KivoLocalization::Get(key));
}
}  // namespace

// ---------------------------------------------------------------- the gallery's layout

void KivoPuzzleGalleryElements::OnCreated() {
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && scrollRect)
        game->FrameRateLimiterObserveScrollRect(*scrollRect);
    // The template itself stays hidden; the pool copies it, and its fetch callback switches each
    // copy on.
    if (optionTemplate) optionTemplate->node().SetActive(false);
}

void KivoPuzzleGalleryElements::OnEnabled() {
    // PerformFrameDelay also stops a running step, but not when it returns early on an inactive
    // node, so an old step is ended here first.
    if (activeLayoutStep) StopRoutine(activeLayoutStep);
    activeLayoutStep = {};
    PerformFrameDelay(LoadStep());
}

void KivoPuzzleGalleryElements::OnDestroyed() {
    if (viewPool) viewPool->Clear();
    // The render target is released explicitly before the reference is dropped, the same order
    // that the other places replacing it use.
    if (inProgressPuzzleTexture) inProgressPuzzleTexture->Release();
    inProgressPuzzleTexture = nullptr;
}

void KivoPuzzleGalleryElements::PerformFrameDelay(Task step) {
    // A step asked for on an inactive node is dropped, not queued; OnEnabled starts again from the
    // load step.
    if (!node().activeInHierarchy()) return;
    // At most one step runs at a time: the newer replaces the older, so two loads cannot
    // interleave on the same tile list.
    if (activeLayoutStep) StopRoutine(activeLayoutStep);
    activeLayoutStep = StartRoutine(std::move(step));
}

Task KivoPuzzleGalleryElements::LoadStep() {
    co_await EndOfFrame{};
    LoadContentForType();
    // The handle still names this very coroutine. Clearing it keeps PerformFrameDelay from
    // stopping the routine that is calling it.
    activeLayoutStep = {};
    PerformFrameDelay(LayoutStep());
}

Task KivoPuzzleGalleryElements::LayoutStep() {
    if (scrollRect) scrollRect->StopMovement();
    // Layout is forced once before the wait and once after it, so that changes made during the
    // frame are also applied before elastic scrolling comes back.
    Canvas::ForceUpdateCanvases();
    co_await EndOfFrame{};
    Canvas::ForceUpdateCanvases();
    // Undoes the clamping that LoadContentForType set while the tiles were being replaced.
    if (scrollRect) scrollRect->movementType = ScrollMovementType::Elastic;
    activeLayoutStep = {};
}

const std::vector<Shared<KivoResourceDefinition>>& KivoPuzzleGalleryElements::allPuzzleResourceDefinitions() {
    if (definitionsComputed_) return _allPuzzleResourceDefinitions;
    KivoGameLogic* logic = Logic();
    // Returns the still empty list without marking it computed, so a call made before the options
    // exist does not fix the result and a later call tries again.
    if (!logic || !logic->playCustomizationOptions) return _allPuzzleResourceDefinitions;
    // From here on the list is final for this layout; backgrounds added to the options later are
    // not picked up.
    definitionsComputed_ = true;
    for (const Shared<KivoBackgroundDefinition>& b : logic->playCustomizationOptions->runTimeBackgrounds)
        if (b && b->IsOptionAvailableForDeviceType() && b->IsPuzzleUnlockOption())
            _allPuzzleResourceDefinitions.push_back(b);
    // A stable sort keeps definitions with equal display order in the sequence the options list
    // them, so the grid does not shuffle ties.
    std::stable_sort(_allPuzzleResourceDefinitions.begin(), _allPuzzleResourceDefinitions.end(),
                     [](const auto& a, const auto& b) { return a->DisplayOrder() < b->DisplayOrder(); });
    return _allPuzzleResourceDefinitions;
}

void KivoPuzzleGalleryElements::LoadContentForType() {
    // The pool is built on the first load and kept for later ones. Its callbacks capture this,
    // which holds because the layout owns the pool.
    if (!viewPool) {
        viewPool = std::make_unique<KivoPool<Ref<KivoCustomizeItem>>>(
            [this]() -> Ref<KivoCustomizeItem> {
                // Copies are parented to the grid at once; without a template or a grid an empty
                // reference comes back and the load skips that tile.
                Node* made = optionTemplate && optionsLayout
                                 ? Instantiate(optionTemplate->node(), &optionsLayout->node())
                                 : nullptr;
                auto* tile = made ? made->GetComponent<KivoCustomizeItem>() : nullptr;
                if (!tile) Log::Error("Unable to create new KivoCustomizeItem for the customization view");
                return Ref<KivoCustomizeItem>(tile);
            },
            [](Ref<KivoCustomizeItem>& tile) {
                if (tile) tile->itemClicked = nullptr;
            },
            [this](Ref<KivoCustomizeItem>& tile) {
                if (!tile) return;
                // Taking a tile from the pool is what adds it to activeViews, so code that fetches
                // must not add it a second time.
                activeViews.push_back(tile);
                // Keeps the on-screen order equal to the order of activeViews, which paging relies
                // on.
                tile->node().transform().SetAsLastSibling();
                // Numbered after the push, so the first tile is CustomizeView_1.
                tile->node().setName(Format("CustomizeView_{0}", activeViews.size()));
                tile->node().SetActive(true);
                tile->IsLastItemInRow = false;
            },
            [this](Ref<KivoCustomizeItem>& tile) {
                if (!tile) return;
                // Returning a tile removes it from activeViews, so that list must not be iterated
                // directly while tiles go back.
                std::erase(activeViews, tile);
                // Unhooked before the tile goes idle, so that an unused tile holds no handler
                // pointing at this layout.
                tile->itemClicked = nullptr;
                tile->ResetView();
                tile->node().setName("CustomizeView");
                tile->node().SetActive(false);
            });
    }
    // Clamped while the content is swapped; LayoutStep makes it elastic again once the new layout
    // has settled.
    if (scrollRect) scrollRect->movementType = ScrollMovementType::Clamped;
    // Recycles the tiles of the previous load first; otherwise a repeated load would append a
    // second set.
    ReturnAllViewsToPool();

    KivoCustomizationLayoutParams params;
    params.cropImageForView = true;
    if (optionsLayout) {
        params.gridCellSize = optionsLayout->cellSize();
        params.gridCellSpacing = optionsLayout->spacing();
    }
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    // -1 stands for no such puzzle, and is also the value when there is no manager.
    inProgressPuzzleId = manager ? manager->GetCustomizationIDForInProgressPuzzle() : -1;
    nextPuzzleId = manager ? manager->GetCustomizationIDForNextPuzzle() : -1;
    Shared<KivoPuzzleProgress> progress = manager ? manager->currPuzzleProgress : nullptr;
    // A puzzle not yet begun is shown as the locked next one.
    if (inProgressPuzzleId != -1 && progress && progress->GetNumPiecesCompleted() == 0) {
        // With id 7 in progress and 0 pieces done, nextPuzzleId becomes 7 and inProgressPuzzleId
        // becomes -1, so the loop below takes the locked branch for 7.
        nextPuzzleId = inProgressPuzzleId;
        inProgressPuzzleId = -1;
    }
    int32_t finished = 0;
    for (const Shared<KivoResourceDefinition>& definition : allPuzzleResourceDefinitions()) {
        // These flags are written on definitions shared with the customization options, not on
        // copies, which is why CleanupResources has to reset them.
        definition->IsPuzzleGalleryPuzzle = true;
        const int32_t id = definition->UniqueId();
        const bool inProgress = id == inProgressPuzzleId;
        if (inProgress) {
            definition->IsInProgress = true;
            definition->currProgressAmount = progress ? progress->GetNumPiecesCompleted() : 0;
            Shared<KivoPuzzleShape> shape = progress ? progress->puzzleShape() : nullptr;
            // The total comes from the puzzle's shape; with no progress or no shape both amounts
            // fall back to 0.
            definition->fullProgressAmount = shape ? shape->numPieces() : 0;
            definition->IsLocked = false;
        } else if (id == nextPuzzleId) {
            definition->IsLocked = true;
            definition->IsInProgress = false;
        } else {
            // Neither in progress nor next: an inactive definition gets no tile and is not
            // counted, an active one counts as finished.
            if (!definition->IsActive()) continue;
            definition->IsInProgress = false;
            definition->IsLocked = false;
            ++finished;
        }
        Ref<KivoCustomizeItem> tile = viewPool->Fetch();
        // The count above has already gone up by now, so a tile that could not be made does not
        // lower the finished number.
        if (!tile) continue;
        tile->itemClicked = [this](KivoCustomizeItem* item) { HandleItemSelected(item); };
        if (inProgress) {
            // The fetch callback put this tile last. It moves to the front of the list and of the
            // siblings together, because HandleItemChanged takes list positions for grid
            // positions.
            std::erase(activeViews, tile);
            activeViews.insert(activeViews.begin(), tile);
            tile->node().transform().SetAsFirstSibling();
        }
        const std::vector<std::string> names = definition->GetCustomizationUIAssetNames(int(_layoutType.orientation));
        tile->LoadViewForData(definition, names.empty() ? std::string() : names.front(), params);
        if (inProgress) {
            // A reload replaces the render of the previous load, so the old target is released
            // before the reference is overwritten.
            if (inProgressPuzzleTexture) inProgressPuzzleTexture->Release();
            KivoPuzzleProgressView* view = View();
            // Rendered at the cell's height in screen pixels, not UI units, so that its resolution
            // fits the size at which the tile is shown.
            inProgressPuzzleTexture =
                view ? view->ConvertPuzzleToRenderTexture(*definition, ScreenPixels(params.gridCellSize.y), 1.0f)
                     : nullptr;
            // Without a render the tile keeps what LoadViewForData gave it. With one, the swap has
            // to follow that call, and the UV rectangle is worked out from the render's own size.
            if (inProgressPuzzleTexture) {
                tile->ReplaceImageTexture(inProgressPuzzleTexture->texture(), true);
                if (tile->targetImage)
                    tile->targetImage->setUvRect(FillUvRect(float(inProgressPuzzleTexture->width()),
                                                            float(inProgressPuzzleTexture->height()),
                                                            params.gridCellSize));
            }
        }
    }
    // Without a manager the total falls back to the number of definitions for this device.
    const int32_t total = manager ? manager->GetNumPuzzles() : int32_t(allPuzzleResourceDefinitions().size());
    if (inProgressText) {
        // Completion is decided by the manager, not by comparing finished with total; otherwise
        // the text shows both, so 4 finished of 10 passes 4 and 10.
        if (manager && !manager->HasIncompletePuzzles())
            inProgressText->setText(KivoLocalization::Get(texts::GALLERY_ALL_DONE));
        else
            inProgressText->setText(KivoLocalization::Get(texts::GALLERY_PROGRESS, finished, total));
    }
}

// A locked tile only explains itself in a message box; the others open the detail screen.
void KivoPuzzleGalleryElements::HandleItemSelected(KivoCustomizeItem* tile) {
    if (!tile || !tile->Model()) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    // The same id test that locked the tile during the load, so a puzzle with no pieces yet lands
    // here too.
    if (tile->Model()->UniqueId() == nextPuzzleId) {
        KivoMessageBoxController* box = ui->CreateMessageBox();
        if (!box) return;
        box->SetTitle(KivoLocalization::Get(texts::GALLERY_LOCKED_TITLE))
            .SetMainText(KivoLocalization::Get(texts::GALLERY_LOCKED_BODY))
            .SetImage(PIECE_IMAGE)
            .SetButton1(
                KivoLocalization::Get(texts::GALLERY_LOCKED_OK), [] {}, KivoMessageBoxController::ButtonColor::Grey);
        // The box only informs, so the second button is switched off and the first one needs no
        // action.
        box->SetButton2Active(false);
        ui->ShowMessageBox(box);
        return;
    }
    ui->ShowPuzzleGalleryDetail(
        tile->Model(),
        [this, life = lifeToken()] {
            // The detail screen may call back after this layout is gone; the token is checked
            // before any member is touched.
            if (life && !life->alive) return;
            if (cancelButtonCB) cancelButtonCB();
        },
        [this, life = lifeToken()](const KivoResourceDefinition* current,
                                   bool forward) -> const KivoResourceDefinition* {
            // With the layout gone there is no tile list to walk, so paging finds no neighbour.
            if (life && !life->alive) return nullptr;
            return HandleItemChanged(current, forward);
        });
}

KivoResourceDefinition* KivoPuzzleGalleryElements::HandleItemChanged(const KivoResourceDefinition* current,
                                                                     bool forward) {
    // Matched by definition pointer, not id, so current has to be the very object that a tile
    // holds.
    auto it = std::find_if(activeViews.begin(), activeViews.end(),
                           [current](const Ref<KivoCustomizeItem>& t) { return t && t->Model() == current; });
    if (it == activeViews.end()) return nullptr;
    // With three tiles, forward from index 1 gives 2. Forward from 2 gives 3 and back from 0 gives
    // -1, and both are refused below. The signed type is what lets -1 be seen.
    const ptrdiff_t index = (it - activeViews.begin()) + (forward ? 1 : -1);
    if (index < 0 || index >= ptrdiff_t(activeViews.size())) return nullptr;
    KivoCustomizeItem* next = activeViews[size_t(index)].get();
    KivoResourceDefinition* definition = next ? next->Model() : nullptr;
    // The locked tile has no detail page, so paging stops there and does not skip over it.
    if (!definition || definition->IsLocked) return nullptr;
    return definition;
}

void KivoPuzzleGalleryElements::SetCancelButtonCB(Action action) {
    // Kept as well as hooked to the button, because the detail screen's cancel callback runs this
    // stored copy. Each call adds a listener beside earlier ones, while the stored copy is
    // replaced.
    cancelButtonCB = action;
    if (cancelButton)
        cancelButton->onClick.AddListener({this, [action] {
                                               if (action) action();
                                           }});
}

void KivoPuzzleGalleryElements::ReturnAllViewsToPool() {
    if (!viewPool) return;
    // Iterates over a copy, since the pool's return callback erases each tile from activeViews and
    // would invalidate iterators into it.
    const std::vector<Ref<KivoCustomizeItem>> shown = activeViews;
    for (const Ref<KivoCustomizeItem>& tile : shown) viewPool->Return(tile);
    activeViews.clear();
}

// Clears the marks that the load put on the shared definitions, so that screens showing the same
// backgrounds do not find them locked or in progress.
void KivoPuzzleGalleryElements::CleanupResources() {
    ReturnAllViewsToPool();
    for (const Shared<KivoResourceDefinition>& definition : allPuzzleResourceDefinitions()) {
        definition->IsInProgress = false;
        definition->IsLocked = false;
        definition->IsPuzzleGalleryPuzzle = false;
    }
    if (inProgressPuzzleTexture) inProgressPuzzleTexture->Release();
    inProgressPuzzleTexture = nullptr;
}

// ---------------------------------------------------------------- the gallery screen

void KivoPuzzleGalleryController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The base call comes before the loop, which works on the layouts that are instanced by then.
    KivoMultiLayoutUI<KivoPuzzleGalleryElements>::Init(currentLayout, supportedLayouts);
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    for (const Ref<KivoPuzzleGalleryElements>& layout : GetInstancedLayouts()) {
        if (!layout) continue;
        // This listener leads to onCancelCB on the controller; the layout's own cancelButtonCB is
        // a separate route.
        if (layout->cancelButton)
            layout->cancelButton->onClick.AddListener({this, &KivoPuzzleGalleryController::OnCancelButtonPressed});
        if (!layout->bannerAd) continue;
        if (manager && manager->puzzleGalleryBannerAdDefinition) {
            // The tap handler captures nothing, so it does not depend on this screen still
            // existing.
            layout->bannerAd->Show(manager->puzzleGalleryBannerAdDefinition, [] {
                KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "PuzzleBannerTap");
            });
        } else {
            layout->bannerAd->Hide();
            // Besides hiding the ad, its node is switched off so that it takes no part in the
            // layout.
            layout->bannerAd->node().SetActive(false);
        }
    }
}

void KivoPuzzleGalleryController::SetCancelButtonCB(Action action) { onCancelCB = std::move(action); }

// Shared by the cancel button, the back button and the dimmer. It closes nothing itself; whoever
// set onCancelCB does that.
void KivoPuzzleGalleryController::OnCancelButtonPressed() {
    if (onCancelCB) onCancelCB();
}

// Returns true even when no cancel callback is set.
bool KivoPuzzleGalleryController::HandleBackButtonPressed() {
    OnCancelButtonPressed();
    return true;
}

// True just on devices without a safe area.
bool KivoPuzzleGalleryController::onlyDimTablet() { return !KivoUtil::DeviceHasSafeArea(); }

void KivoPuzzleGalleryController::ViewWasDismissed() {
    // Every instanced layout is cleaned, not just the displayed one, since each may hold tiles and
    // a render of its own. This has to come before the node is destroyed.
    for (const Ref<KivoPuzzleGalleryElements>& layout : GetInstancedLayouts())
        if (layout) layout->CleanupResources();
    Destroy(&node());
}

KivoPresentationParams* KivoPuzzleGalleryController::GetPresentationParams() {
    // No displayed layout gives null here and in GetPresentationTarget, so callers have to allow
    // for it.
    KivoPuzzleGalleryElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoPuzzleGalleryController::GetPresentationTarget() {
    KivoPuzzleGalleryElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}

// ---------------------------------------------------------------- the detail layout

void KivoPuzzleDetailElements::Init() {
    // Registers listeners without removing earlier ones, so it is run once per layout; the
    // controller's Init does so.
    if (changePuzzleDraggableRegion) {
        changePuzzleDraggableRegion->Add(EventTrigger::Kind::Drag,
                                         EventTrigger::Callback{this, &KivoPuzzleDetailElements::OnDrag});
        changePuzzleDraggableRegion->Add(EventTrigger::Kind::EndDrag,
                                         EventTrigger::Callback{this, &KivoPuzzleDetailElements::OnDragEnd});
    }
    if (playButton)
        playButton->onClick.AddListener({this, [] {
                                             Ref<KivoUIManager> ui = KivoUIManager::instance();
                                             // Both singletons are fetched at click time and not
                                             // captured, so the handler cannot hold a stale
                                             // pointer.
                                             KivoGameLogic* logic = Logic();
                                             // Asked before the dismissal below, which takes down
                                             // the results screen this test looks for, so that a
                                             // finished game's end flow is closed first.
                                             if (ui && logic && ui->IsResultsUIShowing())
                                                 logic->OnEndGameFlowFinished();
                                             if (ui) ui->DismissAllViewsImmediately();
                                             // A game still under way is simply uncovered by the
                                             // dismissal; a new one is dealt only when none is in
                                             // progress.
                                             if (logic && !logic->IsGameInProgress()) {
                                                 logic->SetLastKnownEntryPoint("None");
                                                 logic->DealNewRandomGame();
                                             }
                                         }});
    if (previewButton)
        previewButton->onClick.AddListener(
            {this, [this] {
                 Ref<KivoUIManager> ui = KivoUIManager::instance();
                 KivoGameLogic* logic = Logic();
                 // The definition is read when the button is pressed, so after paging the preview
                 // shows the current puzzle.
                 if (!ui || !logic || !logic->playCustomizationOptions || !puzzleResourceDefinition) return;
                 Shared<KivoBackgroundDefinition> background =
                     logic->playCustomizationOptions->GetBackgroundForIdOrDefault(puzzleResourceDefinition->UniqueId());
                 KivoCustomizePreviewController* preview = ui->ShowCustomizePreviewer(
                     int32_t(KivoCustomizePreviewController::PreviewType::Background), background.get(),
                     logic->currentCardFace.get(), logic->currentCardBack.get(), "",
                     [this, life = lifeToken()] {
                         // The previewer can outlive this layout, so the token is checked before
                         // previewSetAction is read.
                         if (life && !life->alive) return;
                         if (previewSetAction) previewSetAction();
                     },
                     nullptr);
                 if (preview) preview->SetPreviewElementsVisibility(true, false, false);
             }});
    SetLabel(backButtonNormal.get(), texts::DETAIL_BACK);
    SetLabel(backButtonAlternate.get(), texts::DETAIL_BACK);
    SetLabel(playButton.get(), texts::DETAIL_PLAY);
    SetLabel(previewButton.get(), texts::DETAIL_PREVIEW);
}

void KivoPuzzleDetailElements::ConfigureWithResourceDefinition(const Shared<KivoResourceDefinition>& definition) {
    // Setting the same puzzle again is a no-op, which keeps its render. Texts are not refreshed by
    // this path; PrepareToDisplay does that.
    if (definition == puzzleResourceDefinition) return;
    puzzleResourceDefinition = definition;
    // Must come before PrepareToDisplay, which renders only into an empty image; without it the
    // previous puzzle's picture would stay under the new texts.
    CleanupResources();
    PrepareToDisplay();
}

// Runs on showing, on resizing and on a change of puzzle, so each step has to bear being repeated.
// Without a definition it does nothing.
void KivoPuzzleDetailElements::PrepareToDisplay() {
    if (!puzzleResourceDefinition) return;
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    // The costly render is made only while the image is empty. If it fails the image stays empty,
    // and the next call tries again.
    if (puzzleImage && !puzzleImage->texture()) {
        RectTransform* rect = puzzleImage->node().transformAs<RectTransform>();
        KivoPuzzleProgressView* view = View();
        if (render_) render_->Release();
        render_ = view && rect
                      ? view->ConvertPuzzleToRenderTexture(*puzzleResourceDefinition, ScreenPixels(rect->rect().height),
                                                           COMPLETE_BEVEL_FADE_AMOUNT)
                      : nullptr;
        if (render_) puzzleImage->setTexture(render_->texture());
    }
    // Set by the gallery's load on the shared definition, so this screen depends on the gallery
    // having marked it.
    const bool inProgress = puzzleResourceDefinition->IsInProgress;
    // False without a manager, so a puzzle in progress then shows the text asking the player to
    // come back.
    const bool canEarn = manager && manager->CanAwardNewPieceNow();
    if (inProgress) {
        Shared<KivoPuzzleProgress> progress = manager ? manager->currPuzzleProgress : nullptr;
        Shared<KivoPuzzleShape> shape = progress ? progress->puzzleShape() : nullptr;
        SetText(viewTitleText.get(), KivoLocalization::Get(texts::DETAIL_IN_PROGRESS_TITLE));
        SetText(puzzleTitleText.get(), KivoLocalization::Get(texts::DETAIL_IN_PROGRESS_PIECES,
                                                             progress ? progress->GetNumPiecesCompleted() : 0,
                                                             shape ? shape->numPieces() : 0));
        if (canEarn) {
            SetText(puzzleMainText.get(), KivoLocalization::Get(texts::DETAIL_CAN_EARN));
            if (puzzleNotificationContainer) puzzleNotificationContainer->SetActive(false);
        } else {
            SetText(puzzleMainText.get(), KivoLocalization::Get(texts::DETAIL_COME_BACK));
            if (puzzleNotificationContainer) puzzleNotificationContainer->SetActive(true);
            if (puzzleNotificationToggle) {
                // This method can run many times; without the removal each pass would stack
                // another listener on the toggle.
                puzzleNotificationToggle->onValueChanged.RemoveAllListeners();
                puzzleNotificationToggle->onValueChanged.AddListener({this, [](bool on) {
                                                                          if (Ref<KivoPuzzleManager> m =
                                                                                  KivoPuzzleManager::instance())
                                                                              m->SetPuzzlePieceNotificationsEnabled(on);
                                                                      }});
            }
            RefreshNotificationToggle();
        }
    } else {
        // The finished title comes from the puzzle's descriptor, found through the id of its
        // background; with none the title is blank.
        Shared<KivoPuzzleDescriptor> descriptor =
            manager ? manager->GetPuzzleDescriptorFromResourceId(puzzleResourceDefinition->UniqueId()) : nullptr;
        SetText(viewTitleText.get(), KivoLocalization::Get(texts::DETAIL_FINISHED_TITLE));
        SetText(puzzleTitleText.get(), descriptor ? descriptor->puzzleDescription.Get() : std::string());
        SetText(puzzleMainText.get(), KivoLocalization::Get(texts::DETAIL_FINISHED_BODY));
        if (puzzleNotificationContainer) puzzleNotificationContainer->SetActive(false);
    }
    // Three states result. In progress with a piece to earn shows the normal back button and play;
    // in progress without one shows only the alternate back button; finished shows the normal back
    // button and preview. The two back conditions are exact opposites, so one is always on.
    ShowButton(backButtonNormal.get(), (inProgress && canEarn) || !inProgress);
    ShowButton(backButtonAlternate.get(), inProgress && !canEarn);
    ShowButton(playButton.get(), inProgress && canEarn);
    ShowButton(previewButton.get(), !inProgress);
}

void KivoPuzzleDetailElements::RefreshNotificationToggle() {
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    // Set without notifying, so that copying the manager's value into the toggle does not call the
    // manager back through the listener.
    if (puzzleNotificationToggle && manager)
        puzzleNotificationToggle->SetIsOnWithoutNotify(manager->puzzlePieceNotificationsEnabled);
}

void KivoPuzzleDetailElements::CleanupResources() {
    // The image lets go of the texture before the target behind it is released. The empty image is
    // also what makes PrepareToDisplay render anew.
    if (puzzleImage) puzzleImage->setTexture(nullptr);
    if (render_) render_->Release();
    render_ = nullptr;
}

void KivoPuzzleDetailElements::SetCancelButtonAction(Action action) {
    // Which back button shows depends on the state, so both get the same action.
    for (KivoTMPButton* button : {backButtonNormal.get(), backButtonAlternate.get()})
        if (button)
            button->onClick.AddListener({this, [action] {
                                             if (action) action();
                                         }});
}

void KivoPuzzleDetailElements::OnDrag(PointerEvent& e) {
    // One page per swipe: once a drag has paged, its remaining events are ignored until OnDragEnd.
    if (changedPuzzleOnDrag) return;
    // Scales the limits to the screen: at 320 DPI the factor is 2, so 40 and 75 become 80 and 150
    // pixels.
    const float factor = KivoUtil::GetScreenDPI() / 160.0f;
    // Either a quick flick, 80 pixels within one event in that example, or a slow drag more than
    // 150 pixels from the press point counts.
    const bool far = std::abs(e.delta.x) >= changePuzzleDragThreshold * factor ||
                     std::abs(e.pressPosition.x - e.position.x) > changePuzzleDragDistance * factor;
    // The latest movement must be at least as much sideways as vertical, so a mostly vertical drag
    // does not page.
    if (far && std::abs(e.delta.x) >= std::abs(e.delta.y)) {
        // Movement to the left, a negative delta, means forward. The direction comes from the
        // latest event, not from the whole drag.
        if (changePageAction) changePageAction(puzzleResourceDefinition.get(), e.delta.x < 0);
        // Set even when there was no neighbour to page to, so a swipe at the end of the list asks
        // just once.
        changedPuzzleOnDrag = true;
    }
}

void KivoPuzzleDetailElements::OnDragEnd(PointerEvent&) { changedPuzzleOnDrag = false; }

// ---------------------------------------------------------------- the detail screen

void KivoPuzzleDetailController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoPuzzleDetailElements>::Init(currentLayout, supportedLayouts);
    for (const Ref<KivoPuzzleDetailElements>& layout : GetInstancedLayouts()) {
        if (!layout) continue;
        layout->Init();
        // The layouts call back through life tokens, so a late call after the controller is gone
        // returns before touching it.
        layout->SetCancelButtonAction([this, life = lifeToken()] {
            if (life && !life->alive) return;
            OnCancelButtonPressed();
        });
        layout->SetPreviewSetAction([this, life = lifeToken()] {
            if (life && !life->alive) return;
            OnPreviewSet();
        });
        layout->SetOnChangePageAction([this, life = lifeToken()](const KivoResourceDefinition* d, bool forward) {
            if (life && !life->alive) return;
            OnChangePage(d, forward);
        });
    }
}

// All instanced layouts get the puzzle, not just the visible one, so a later layout switch shows
// the same one.
void KivoPuzzleDetailController::ConfigureWithResourceDefinition(const Shared<KivoResourceDefinition>& definition) {
    for (const Ref<KivoPuzzleDetailElements>& layout : GetInstancedLayouts())
        if (layout) layout->ConfigureWithResourceDefinition(definition);
}

void KivoPuzzleDetailController::RefreshNotificationToggle() {
    for (const Ref<KivoPuzzleDetailElements>& layout : GetInstancedLayouts())
        if (layout) layout->RefreshNotificationToggle();
}

void KivoPuzzleDetailController::ViewWillBeShown() {
    // Only the displayed layout is refreshed here; another one is refreshed when its size is
    // updated.
    if (KivoPuzzleDetailElements* layout = currentlyDisplayedElement()) layout->PrepareToDisplay();
}

void KivoPuzzleDetailController::UpdateRectTransformSize(KivoIMultiLayoutElementFull& element) {
    // The base resizes first, because the render height is read from the image's rectangle.
    KivoMultiLayoutUI<KivoPuzzleDetailElements>::UpdateRectTransformSize(element);
    if (auto* layout = dynamic_cast<KivoPuzzleDetailElements*>(&element)) layout->PrepareToDisplay();
}

void KivoPuzzleDetailController::ViewWasDismissed() {
    // Frees the picture held by each layout, displayed or not, while the layouts still exist.
    for (const Ref<KivoPuzzleDetailElements>& layout : GetInstancedLayouts())
        if (layout) layout->CleanupResources();
    Destroy(&node());
}

void KivoPuzzleDetailController::OnCancelButtonPressed() {
    if (onCancelCB) onCancelCB();
}

void KivoPuzzleDetailController::OnPreviewSet() {
    if (onPreviewSetCB) onPreviewSetCB();
}

// Only passes the request on. The page changes when ConfigureWithResourceDefinition is called with
// the neighbour, not here.
void KivoPuzzleDetailController::OnChangePage(const KivoResourceDefinition* definition, bool forward) {
    if (onChangePageCB) onChangePageCB(definition, forward);
}

// Takes the same path as the on-screen back buttons.
bool KivoPuzzleDetailController::HandleBackButtonPressed() {
    OnCancelButtonPressed();
    return true;
}

bool KivoPuzzleDetailController::onlyDimTablet() { return !KivoUtil::DeviceHasSafeArea(); }

KivoPresentationParams* KivoPuzzleDetailController::GetPresentationParams() {
    KivoPuzzleDetailElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoPuzzleDetailController::GetPresentationTarget() {
    KivoPuzzleDetailElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
