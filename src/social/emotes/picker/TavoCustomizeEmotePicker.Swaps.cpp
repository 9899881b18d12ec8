/*
 * Lets the user exchange emotes between the header tiles and the inventory grid, by two taps or by
 * a long press and drag. Both ways keep the first tile in lastSelectedItem, work on a copy lifted
 * above the overlay and meet in AnimateSwap, which picks a case, scrolls a hidden target into view
 * and hands over to AnimateSpecificSwapCase. There the header tiles take their new emotes, and
 * pendingEquippedEmotes is refreshed. isPlayingSwapAnimation locks selection while a swap runs.
 * Tweens started here are tracked in two lists, so that CancelAllAnimations can end them and
 * release the lock.
 */
#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "social/emotes/TavoEmoteDefinition.h"
#include "social/emotes/picker/TavoCustomizeEmotePicker.h"
#include "social/emotes/picker/TavoCustomizeItem.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/ui/ScrollRectExtensions.h"

namespace {
using Case = TavoCustomizeEmotePickerElements::AnimationCase;

void ShowImage(const Ref<Image>& image, bool on) {
    if (image) image->node().SetActive(on);
}

// Hides through alpha rather than by deactivating the node, so the node's active state is left
// alone.
void SetAlpha(Graphic* graphic, float alpha) {
    if (!graphic) return;
    Color c = graphic->color();
    c.a = alpha;
    graphic->setColor(c);
}

// Compares resource names, so a header tile and an inventory tile of one emote count as the same
// though they are different objects. A missing tile or model gives false.
bool SameEmote(const TavoCustomizeItem* a, const TavoCustomizeItem* b) {
    return a && b && a->Model() && b->Model() && a->Model()->resourceName == b->Model()->resourceName;
}
}  // namespace

Shared<TavoEmoteDefinition> TavoCustomizeEmotePickerElements::DefinitionOf(const TavoCustomizeItem* tile) {
    return tile ? tile->ModelShared().As<TavoEmoteDefinition>() : nullptr;
}

void TavoCustomizeEmotePickerElements::SetCustomizeItemEmoteVisibility(TavoCustomizeItem& tile, bool visible) {
    SetAlpha(tile.targetImage.get(), visible ? 1.f : 0.f);
}

void TavoCustomizeEmotePickerElements::SetCustomizeItemBackgroundVisibility(TavoCustomizeItem& tile, bool visible) {
    SetAlpha(tile.background.get(), visible ? 1.f : 0.f);
}

// Puts back what the tweens and selections change on a tile: the picture's alpha, and its scale,
// which a scale-down takes to 0.
void TavoCustomizeEmotePickerElements::ResetAnimationControlledVariables(TavoCustomizeItem& tile) {
    SetCustomizeItemEmoteVisibility(tile, true);
    if (Transform* picture = tile.GetTargetImageSceneObjectTransform()) picture->setLocalScale({1, 1, 1});
}

// The order of the arguments matters: first is the tile picked up, second is the target. Two
// inventory tiles give Unrecognized, as neither is a header tile that could take a new emote.
TavoCustomizeEmotePickerElements::AnimationCase TavoCustomizeEmotePickerElements::CaseFor(
    const TavoCustomizeItem& first, const TavoCustomizeItem& second) {
    if (first.isHeaderElement && second.isHeaderElement) return Case::SwapHeaderItems;
    if (first.isHeaderElement) return Case::MoveHeaderItemToInventoryItem;
    if (second.isHeaderElement) return Case::MoveInventoryItemToHeaderItem;
    return Case::Unrecognized;
}

// ---------------------------------------------------------------- taps

void TavoCustomizeEmotePickerElements::HandleItemSelected(KivoCustomizeItem* tile) {
    // A click that arrives during a drag is dropped, so it can't start a tap selection on top of
    // the drag's copy.
    if (isLongPressDragging) return;
    KivoCustomizePickerElements::HandleItemSelected(tile, false);
    OnCustomizationTileTapped(dynamic_cast<TavoCustomizeItem*>(tile), true);
}

// The first tap selects, the second decides. With a header tile selected, tapping it again or
// tapping the inventory tile of the same emote deselects, and tapping a tile with another emote
// swaps. With an inventory tile selected, a different inventory tile is ignored here and the
// selection stays; OnTappedInventoryOverlay is the way to move it.
void TavoCustomizeEmotePickerElements::OnCustomizationTileTapped(TavoCustomizeItem* tile, bool tappedByUser) {
    if (!tile) return;
    // Comes before the lock check, so a tap during a swap still clears the badge.
    if (tappedByUser) ClearEmoteBadgeForItem(*tile);
    if (isPlayingSwapAnimation) return;
    if (!lastSelectedItem) {
        TapSelectItem(tile);
        return;
    }
    if (tile == lastSelectedItem.get() || SameEmote(tile, lastSelectedItem.get())) {
        ResetSelectionItems();
        onDeselectFirstItem();
        return;
    }
    if (!lastSelectedItem->isHeaderElement && !tile->isHeaderElement) return;
    // Input stays locked from here: a reveal scroll may delay the swap, and a tap meanwhile must not
    // destroy the copy the swap goes on to use.
    isPlayingSwapAnimation = true;
    SetSaveInteractable(false);
    Ref<TavoCustomizeEmotePickerElements> self(this);
    // The normal ending doesn't touch the lock, because the end step in AnimateSpecificSwapCase
    // releases it before calling this. The unrecognised path never gets that far, so the second
    // lambda unlocks by itself.
    auto reset = [self] {
        if (self) self->ResetSelectionItems();
    };
    AnimateSwap(selectedItemAnimationCopy.get(), lastSelectedItem.get(), tile, true, reset, [self] {
        if (!self) return;
        self->isPlayingSwapAnimation = false;
        self->SetSaveInteractable(true);
        self->ResetSelectionItems();
    });
}

// A selection already made is kept, so a caller that wants to move it must run ResetSelectionItems
// first. The copy made here is a working copy: it passes its clicks on to the tile, so a second
// tap on the copy reaches OnCustomizationTileTapped as a tap on the selected tile and deselects
// it.
void TavoCustomizeEmotePickerElements::TapSelectItem(TavoCustomizeItem* tile) {
    if (lastSelectedItem || !tile) return;
    lastSelectedItem = Ref<TavoCustomizeItem>(tile);
    TavoCustomizeItem* copy = CreateAnimationCopyOfItem(tile, true);
    if (copy) {
        copy->node().setName("TavoCustomizeItem-TapAnimation");
        selectedItemAnimationCopy = Ref<TavoCustomizeItem>(copy);
    }
    UpdateUIToReflectInitialSelection(*tile);
    // A header tile shows its selection through its own large outline, so the copy above it gives
    // up its outline and background.
    if (copy && tile->isHeaderElement) {
        copy->SetOutlineEnabled(false);
        Color c = copy->GetBackgroundImageTextureColor();
        c.a = 0;
        copy->SetBackgroundImageTextureColor(c);
    }
    onSelectFirstItem();
    Ref<TavoCustomizeEmotePickerElements> self(this);
    // If the tile has to be scrolled into view, the copy is hidden while the list moves and shown
    // again when the scroll has ended. When no scroll is needed neither lambda runs and the copy
    // simply stays visible.
    HandlePartiallyObscuredUI(
        tile,
        [self] {
            if (!self || !self->selectedItemAnimationCopy) return;
            SetCustomizeItemEmoteVisibility(*self->selectedItemAnimationCopy, false);
            SetCustomizeItemBackgroundVisibility(*self->selectedItemAnimationCopy, false);
        },
        [self] {
            if (!self || !self->selectedItemAnimationCopy) return;
            SetCustomizeItemEmoteVisibility(*self->selectedItemAnimationCopy, true);
            if (self->selectedItemAnimationCopy->isHeaderElement) return;
            SetCustomizeItemBackgroundVisibility(*self->selectedItemAnimationCopy, true);
        });
}

void TavoCustomizeEmotePickerElements::UpdateUIToReflectInitialSelection(TavoCustomizeItem& tile) {
    Image* shown = nullptr;
    if (tile.isHeaderElement) {
        // Read before the colour is overwritten below. Its presence also marks that a header tile
        // was selected: ResetSelectionItems undoes the outline only if this holds a value.
        cachedTapSelectedHeaderElementOutlineColor = tile.GetOutlineColor();
        if (controller) tile.SetOutlineColor(controller->tapSelectedHeaderElementOutlineColor);
        tile.SetLargeOutlineEnabled(true);
        shown = inventoryUnderlay.get();
    } else {
        shown = inventoryOverlay.get();
    }
    for (Image* image : {shown, headerUnderlay.get()}) {
        if (!image) continue;
        if (controller) image->setColor(controller->overUnderlayColor);
        image->node().SetActive(true);
    }
}

// Takes the reference itself and empties it, so the field that held the copy reads as null at once
// and a second call does nothing.
void TavoCustomizeEmotePickerElements::DestroyCopy(Ref<TavoCustomizeItem>& copy) {
    if (!copy) return;
    copy->ResetView();
    Destroy(&copy->node());
    copy.reset();
}

// Undoes a tap or long press selection. Without a selected tile it returns at once, so several
// endings of one swap may all call it. lastSelectedItem is cleared last because the outline and
// the picture are restored through it.
void TavoCustomizeEmotePickerElements::ResetSelectionItems() {
    if (!lastSelectedItem) return;
    ShowImage(inventoryOverlay, false);
    ShowImage(headerUnderlay, false);
    ShowImage(inventoryUnderlay, false);
    if (cachedTapSelectedHeaderElementOutlineColor) {
        lastSelectedItem->SetOutlineColor(*cachedTapSelectedHeaderElementOutlineColor);
        lastSelectedItem->SetLargeOutlineEnabled(false);
        cachedTapSelectedHeaderElementOutlineColor.reset();
    }
    DestroyCopy(selectedItemAnimationCopy);
    // This copy comes from a long press, which also hid the tile's picture and may have stopped
    // the list from scrolling, so both are undone along with it.
    if (selectedItemAnimationCopyForLongPress) {
        DestroyCopy(selectedItemAnimationCopyForLongPress);
        ResetAnimationControlledVariables(*lastSelectedItem);
        SetScrollRectMovementEnabled(true);
    }
    lastSelectedItem.reset();
}

// A tap that lands on the overlay is traced by screen point to the tile beneath, and the selection
// moves there. The reset has to come before TapSelectItem, which does nothing while a tile is
// still selected.
void TavoCustomizeEmotePickerElements::OnTappedInventoryOverlay() {
    if (!lastSelectedItem || isLongPressDragging || isPlayingSwapAnimation || isDragging) return;
    const Vector2 point = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    TavoCustomizeItem* tile = GetFirstCustomizeItemOverlappingScreenPoint(point);
    if (!tile || tile == lastSelectedItem.get() || tile == selectedItemAnimationCopy.get()) return;
    ResetSelectionItems();
    TapSelectItem(tile);
}

// A working copy stands in for its tile: it has the same header flag and position number and
// passes clicks and long presses on. Any other copy is just a picture to animate, with no handlers
// and with raycast targeting off, so that looking up the tile under a dragged copy can find the
// target instead. Returns null without a tile or an aboveOverlayParent, or if the clone has no
// TavoCustomizeItem.
TavoCustomizeItem* TavoCustomizeEmotePickerElements::CreateAnimationCopyOfItem(TavoCustomizeItem* tile,
                                                                               bool workingCopy) {
    if (!tile || !aboveOverlayParent) return nullptr;
    Node* made =
        Instantiate(tile->node(), tile->transform().position(), Quaternion::identity(), &aboveOverlayParent->node());
    auto* copy = made ? made->GetComponent<TavoCustomizeItem>() : nullptr;
    if (!copy) return nullptr;
    // A copied node keeps no badge of its own.
    copy->badge.reset();
    if (workingCopy) {
        copy->isHeaderElement = tile->isHeaderElement;
        copy->positionNumber = tile->positionNumber;
        // Held as a Ref so that a copy whose tile has gone finds it null and ignores the tap.
        Ref<TavoCustomizeItem> source(tile);
        copy->itemClicked = [this, source](KivoCustomizeItem*) {
            if (source) HandleItemSelected(source.get());
        };
        copy->itemLongPressed = [this, source](TavoCustomizeItem*) {
            if (source) HandleItemLongPressed(source.get());
        };
    } else {
        copy->isHeaderElement = false;
        copy->positionNumber = -1;
        copy->itemClicked = nullptr;
        copy->itemLongPressed = nullptr;
        copy->SetRaycastTargetingEnabled(false);
    }
    if (currentLayoutParams && tile->ModelShared())
        copy->LoadViewForData(tile->ModelShared(), tile->Model()->resourceName, *currentLayoutParams);
    auto* rect = copy->node().transformAs<RectTransform>();
    auto* sourceRect = tile->node().transformAs<RectTransform>();
    if (rect && sourceRect) {
        // Out of the grid the copy sizes itself: fixed anchors, the source's pivot and size.
        rect->setAnchorMin({0.5f, 0.5f});
        rect->setAnchorMax({0.5f, 0.5f});
        rect->setPivot(sourceRect->pivot());
        rect->setSizeDelta(sourceRect->size());
        rect->setLocalScale({1, 1, 1});
        rect->setPosition(tile->transform().position());
    }
    // The tablet grid is scaled as a whole; a copy lifted out of it keeps that size.
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance(); rect && ui && ui->isTablet())
        if (Transform* parent = tile->transform().parent()) rect->setLocalScale(parent->localScale());
    copy->SetEmoteHeaderNumberVisibility(false);
    return copy;
}

// ---------------------------------------------------------------- long press and drag

void TavoCustomizeEmotePickerElements::HandleItemLongPressed(TavoCustomizeItem* tile) {
    OnCustomizationTileLongPressed(tile);
}

// Starts a drag: a copy is lifted above the overlay and the tile's own picture is hidden, so the
// emote seems to leave its place. From then on DoUpdate moves the copy and watches for the
// release.
void TavoCustomizeEmotePickerElements::OnCustomizationTileLongPressed(TavoCustomizeItem* tile) {
    if (isPlayingSwapAnimation || !tile) return;
    ClearEmoteBadgeForItem(*tile);
    // A tap selection may still be open, and both kinds of selection share lastSelectedItem and
    // the overlay images, so the old one is undone before the new one is set up.
    ResetSelectionItems();
    TavoCustomizeItem* copy = CreateAnimationCopyOfItem(tile, false);
    if (!copy) return;
    Vector3 local = copy->transform().localPosition();
    local.z = 0;
    copy->transform().setLocalPosition(local);
    copy->node().setName("TavoCustomizeItem-LongPressAnimation");
    selectedItemAnimationCopyForLongPress = Ref<TavoCustomizeItem>(copy);
    onSelectFirstItem();
    SetCustomizeItemEmoteVisibility(*tile, false);
    // Keeps the list still while an inventory tile is dragged. A header tile leaves the list
    // alone, and CleanUpAfterDrag makes the same distinction when it turns scrolling back on.
    if (!tile->isHeaderElement) SetScrollRectMovementEnabled(false);
    lastSelectedItem = Ref<TavoCustomizeItem>(tile);
    UpdateUIToReflectInitialSelection(*tile);
    isLongPressDragging = true;
}

// A drag is in one of three states on each tick: its copy has gone and the drag is cleaned up, the
// pointer is down and the copy follows it, or the pointer is up and the drop is tried.
void TavoCustomizeEmotePickerElements::DoUpdate() {
    if (isLongPressDragging) {
        if (!selectedItemAnimationCopyForLongPress) {
            isLongPressDragging = false;
            CleanUpAfterDrag();
        } else if (Input::touchCount() > 0 || Input::GetMouseButton(0)) {
            const Vector2 point = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
            auto* parent = aboveOverlayParent ? aboveOverlayParent->node().transformAs<RectTransform>() : nullptr;
            Vector2 local;
            if (parent && parent->ScreenPointToLocalPoint(point, nullptr, local)) {
                Transform& t = selectedItemAnimationCopyForLongPress->transform();
                // Only x and y follow the pointer; the copy keeps its own depth.
                t.setLocalPosition({local.x, local.y, t.localPosition().z});
            }
        } else {
            // Cleared before the attempt, so the next tick doesn't try the drop again while the
            // swap or the return tween is still running.
            isLongPressDragging = false;
            Ref<TavoCustomizeEmotePickerElements> self(this);
            AttemptSwapAtCurrentPosition([self] {
                if (self) self->CleanUpAfterDrag();
            });
        }
    }
    if (scrollToRevealItemTween || (selectedItemAnimationCopy && lastSelectedItem &&
                                    std::abs(selectedItemAnimationCopy->transform().position().y -
                                             lastSelectedItem->transform().position().y) > 1e-3f))
        MoveTapCopyOntoItsTile();
}

// Takes x and y from the tile and keeps the copy's own z. The reveal scroll calls this when it
// completes, before its ended callback, so a copy hidden for the scroll is back over its tile by
// the time it is shown.
void TavoCustomizeEmotePickerElements::MoveTapCopyOntoItsTile() {
    if (!selectedItemAnimationCopy || !lastSelectedItem) return;
    const Vector3 target = lastSelectedItem->transform().position();
    Transform& t = selectedItemAnimationCopy->transform();
    t.setPosition({target.x, target.y, t.position().z});
}

// Letting go over nothing, over the dragged tile itself, over the same emote, or from one
// inventory tile onto another turns into a cancelled drag. Otherwise completion goes to the swap,
// and CancelDrag is the way out for an unrecognised case.
void TavoCustomizeEmotePickerElements::AttemptSwapAtCurrentPosition(std::function<void()> completion) {
    if (!selectedItemAnimationCopyForLongPress) return;
    // DoUpdate calls this once no touch is left, so for a drop the point comes from mousePosition.
    const Vector2 point = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    TavoCustomizeItem* found = GetFirstCustomizeItemOverlappingScreenPoint(point);
    TavoCustomizeItem* first = lastSelectedItem.get();
    if (!found || found == first || SameEmote(found, first) || !first ||
        (!first->isHeaderElement && !found->isHeaderElement)) {
        CancelDrag(std::move(completion));
        return;
    }
    Ref<TavoCustomizeEmotePickerElements> self(this);
    AnimateSwap(selectedItemAnimationCopyForLongPress.get(), first, found, false, completion, [self, completion] {
        if (self) self->CancelDrag(completion);
    });
}

// Glides the copy back to its tile and then runs completion, which for a drop is CleanUpAfterDrag.
// With nothing left to glide, completion still runs, so that cleanup isn't lost.
void TavoCustomizeEmotePickerElements::CancelDrag(std::function<void()> completion) {
    if (!lastSelectedItem || !selectedItemAnimationCopyForLongPress) {
        KivoLogger::LogErrorFormatAsException("Unexpected null values during cancel drag animation");
        if (completion) completion();
        return;
    }
    // Without a controller the copy returns in 0.25 seconds at an even pace.
    const float duration = controller ? controller->dragCancelledDuration : 0.25f;
    const auto easing = controller ? controller->dragCancelledTweenEasing : KivoITweener::TweenEasing::Linear;
    AnimateMovingTransform(&selectedItemAnimationCopyForLongPress->transform(),
                           lastSelectedItem->transform().position(), duration, 0, easing, true, std::move(completion));
    onDeselectFirstItem();
}

// Destroying the copy first means the long press branch of ResetSelectionItems is skipped
// afterwards, which is why the list and the tile's picture are restored here. DoUpdate also calls
// this when the copy has vanished, so nothing here relies on it.
void TavoCustomizeEmotePickerElements::CleanUpAfterDrag() {
    DestroyCopy(selectedItemAnimationCopyForLongPress);
    if (lastSelectedItem) {
        if (!lastSelectedItem->isHeaderElement) SetScrollRectMovementEnabled(true);
        SetCustomizeItemEmoteVisibility(*lastSelectedItem, true);
    }
    ResetSelectionItems();
    PerformFrameDelayLayout();
}

// Hits are tried in the order the raycast lists them. A hit is usually a graphic inside a tile, so
// the search goes up through its parents; graphics that belong to no tile are passed over. Null
// means no tile is under the point.
TavoCustomizeItem* TavoCustomizeEmotePickerElements::GetFirstCustomizeItemOverlappingScreenPoint(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    Canvas::RaycastGraphics(screenPoint, hits);
    for (const RaycastResult& hit : hits) {
        if (!hit.node) continue;
        if (auto* tile = hit.node->GetComponentInParent<TavoCustomizeItem>()) return tile;
    }
    return nullptr;
}

// ---------------------------------------------------------------- swaps

void TavoCustomizeEmotePickerElements::AnimateSwap(TavoCustomizeItem* firstCopy, TavoCustomizeItem* first,
                                                   TavoCustomizeItem* second, bool byTap,
                                                   std::function<void()> completion,
                                                   std::function<void()> unrecognised) {
    // An unrecognised pair runs only the unrecognised callback and never completion, so each
    // caller puts its own way out there: the tap path unlocks, the drag path glides back.
    const Case animationCase = first && second ? CaseFor(*first, *second) : Case::Unrecognized;
    if (animationCase == Case::Unrecognized) {
        KivoLogger::LogError("Unexpected animation case.");
        if (unrecognised) unrecognised();
        return;
    }
    Ref<TavoCustomizeEmotePickerElements> self(this);
    // For a tapped swap, start may run only after a scroll, so it holds Refs that can be checked
    // then instead of the raw pointers.
    Ref<TavoCustomizeItem> copyRef(firstCopy), firstRef(first), secondRef(second);
    auto start = [self, copyRef, firstRef, secondRef, byTap, animationCase, completion] {
        if (!self) return;
        // The copy, or a tile, may have gone while the list scrolled; the lock must still end.
        if (!firstRef || !secondRef) {
            self->isPlayingSwapAnimation = false;
            self->SetSaveInteractable(true);
            if (completion) completion();
            return;
        }
        // A tapped swap locked input already; the lock is taken again by the swap itself.
        self->isPlayingSwapAnimation = false;
        self->AnimateSpecificSwapCase(copyRef.get(), firstRef.get(), secondRef.get(), byTap, animationCase, completion);
        self->onStartSwapAnimation();
    };
    // A tapped swap waits until its target is in view: start runs when the scroll ends, or right
    // here if false says that no scroll was started.
    if (byTap) {
        if (!HandlePartiallyObscuredUI(second, nullptr, start)) start();
    } else {
        // After a drag nothing waits for the scroll; the list and the swap move side by side, so
        // no callbacks are passed.
        HandlePartiallyObscuredUI(second, nullptr, nullptr);
        start();
    }
}

// Copies move and shrink together with the pictures of both tiles, then the pictures grow back.
// The emotes change when a copy has shrunk to nothing, and the lock ends with the first picture
// that has grown back. All tweens are started here together, so only their delays set the phases
// apart.
void TavoCustomizeEmotePickerElements::AnimateSpecificSwapCase(TavoCustomizeItem* copyOne, TavoCustomizeItem* tileOne,
                                                               TavoCustomizeItem* tileTwo, bool byTap,
                                                               AnimationCase animationCase,
                                                               std::function<void()> completion) {
    if (isPlayingSwapAnimation) {
        KivoLogger::LogError("Attempted to animate swap when swap already happening.");
        return;
    }
    if (!controller || !tileOne || !tileTwo) return;
    const SharedAnimationCaseParameters& p = controller->ParametersFor(animationCase);
    // Multiplies durations and delays alike, so the phases keep their order. With a multiplier of
    // 0.5, a scale-down of 0.2 seconds and a scale-up delay of 0.2 seconds both become 0.1.
    const float m = byTap ? controller->tapTimeMultiplier : 1.f;
    isPlayingSwapAnimation = true;
    SetSaveInteractable(false);
    // Read before anything is reloaded: exchange reloads tileOne first, and after that its model
    // is already the second emote.
    Shared<TavoEmoteDefinition> oneDefinition = DefinitionOf(tileOne);
    // After a tap the tile still shows its picture under the copy. A long press has hidden it
    // already.
    if (byTap) SetCustomizeItemEmoteVisibility(*tileOne, false);
    // Reported before the exchange, while both tiles still hold their old models.
    ReportEmoteSwapEvent(tileOne, tileTwo, animationCase);

    Ref<TavoCustomizeEmotePickerElements> self(this);
    Ref<TavoCustomizeItem> copy(copyOne), one(tileOne), two(tileTwo);
    // Two copies may each call exchange and both pictures call end, so shared flags let only the
    // first call of each count. A second exchange would do harm: with header tiles A and B the
    // first makes them B and A, and a repeat would read A from the second tile and leave both
    // showing A.
    auto exchanged = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    auto exchange = [self, copy, one, two, oneDefinition, exchanged] {
        if (!self || *exchanged) return;
        *exchanged = true;
        Shared<TavoEmoteDefinition> twoDefinition = DefinitionOf(two.get());
        const KivoCustomizationLayoutParams* params = self->currentLayoutParams;
        // Only header tiles take on a new emote. Moving inventory emote A onto header emote B
        // makes the header tile show A, while the inventory tile goes on showing A.
        if (one && one->isHeaderElement && twoDefinition && params)
            one->ReloadItemWithDefinition(twoDefinition, *params);
        if (two && two->isHeaderElement && oneDefinition && params)
            two->ReloadItemWithDefinition(oneDefinition, *params);
        // Exported after both reloads, so that the list reflects the new header emotes.
        if (self->controller) self->controller->pendingEquippedEmotes = self->ExportPendingEquippedEmotes();
        // Switched off but not destroyed; that is left to the completion, through
        // ResetSelectionItems after a tap or CleanUpAfterDrag after a drag.
        if (copy) copy->node().SetActive(false);
        if (one) SetCustomizeItemEmoteVisibility(*one, true);
        if (two) SetCustomizeItemEmoteVisibility(*two, true);
    };
    auto end = [self, ended, completion] {
        if (!self || *ended) return;
        *ended = true;
        self->isPlayingSwapAnimation = false;
        self->SetSaveInteractable(true);
        if (completion) completion();
    };

    // The first copy travels only towards a header tile. When the target is in the inventory it
    // shrinks where it is, since that tile takes nothing over.
    if ((animationCase == Case::MoveInventoryItemToHeaderItem || animationCase == Case::SwapHeaderItems) && copyOne)
        AnimateMovingTransform(&copyOne->transform(), tileTwo->transform().position(), m * p.moveTileDuration,
                               m * p.moveTileDelay, p.moveTileEasing, false, nullptr);
    // The exchange hangs on the end of the copy's scale-down, when nothing of it is left to see.
    // Without a copy there is no such tween, and the exchange happens at once.
    if (copyOne)
        AnimateScale(&copyOne->transform(), 1, 0, m * p.scaleDownDuration, m * p.scaleDownDelay, p.scaleDownEasing,
                     true, exchange);
    else
        exchange();
    // Brings both pictures down to 0, the scale they grow back from below. These tweens carry no
    // callback, so they go on the list that doesn't require one.
    for (TavoCustomizeItem* tile : {tileOne, tileTwo})
        if (Transform* picture = tile->GetTargetImageSceneObjectTransform())
            AnimateScale(picture, 1, 0, m * p.scaleDownDuration, m * p.scaleDownDelay, p.scaleDownEasing, false,
                         nullptr);
    // When the first tile is a header tile it receives the second tile's emote, so a second copy
    // flies the opposite way. If that copy can't be made, the swap still goes through on the first
    // one.
    if (animationCase == Case::SwapHeaderItems || animationCase == Case::MoveHeaderItemToInventoryItem) {
        if (TavoCustomizeItem* copyTwo = CreateAnimationCopyOfItem(tileTwo, false)) {
            // Its copy carries the picture from here on; exchange makes the tile's own picture
            // visible again.
            SetCustomizeItemEmoteVisibility(*tileTwo, false);
            Ref<TavoCustomizeItem> copyTwoRef(copyTwo);
            AnimateMovingTransform(&copyTwo->transform(), tileOne->transform().position(), m * p.moveTileDuration,
                                   m * p.moveTileDelay, p.moveTileEasing, false, nullptr);
            AnimateScale(&copyTwo->transform(), 1, 0, m * p.scaleDownDuration, m * p.scaleDownDelay, p.scaleDownEasing,
                         true, [self, copyTwoRef, exchange]() mutable {
                             // The second copy is kept in no field, so its own tween has to
                             // destroy it. DestroyCopy empties the captured Ref, which is why the
                             // lambda is mutable.
                             if (self) self->DestroyCopy(copyTwoRef);
                             exchange();
                         });
        }
    }
    for (TavoCustomizeItem* tile : {tileOne, tileTwo})
        if (Transform* picture = tile->GetTargetImageSceneObjectTransform())
            AnimateScale(picture, 0, 1, m * p.scaleUpDuration, m * p.scaleUpDelay, p.scaleUpEasing, true, end);
}

// Both names go out in picking order, while removed and applied are seen from the header. Moving
// inventory emote A onto header emote B reports "A,B" with B removed and A applied. A swap between
// two header tiles leaves both of those empty, as the same emotes stay equipped.
void TavoCustomizeEmotePickerElements::ReportEmoteSwapEvent(TavoCustomizeItem* first, TavoCustomizeItem* second,
                                                            AnimationCase animationCase) {
    if (animationCase == Case::Unrecognized || !first || !second) return;
    const std::string one = first->Model() ? first->Model()->name : std::string();
    const std::string two = second->Model() ? second->Model()->name : std::string();
    std::string removed, applied;
    if (animationCase == Case::MoveInventoryItemToHeaderItem) {
        removed = two;
        applied = one;
    } else if (animationCase == Case::MoveHeaderItemToInventoryItem) {
        removed = one;
        applied = two;
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "EmoteReorder", "parameter_emote_selected",
                                   one + "," + two, "emote_removed", removed, "emote_applied", applied);
}

// True means that a reveal scroll has started and that ended is left to its completion. False
// means that neither callback is used, so a caller with work to do afterwards must go on by
// itself, as AnimateSwap does. Header tiles never need a scroll.
bool TavoCustomizeEmotePickerElements::HandlePartiallyObscuredUI(TavoCustomizeItem* tile, std::function<void()> started,
                                                                 std::function<void()> ended) {
    if (scrollToRevealItemTween) {
        // Only one reveal scroll may run, since two would both write the content's position. The
        // local handle keeps the old tween alive until it has been ended and taken off the lists.
        Tween running = scrollToRevealItemTween;
        running->EndTween(false, false);
        ForgetTween(running.get());
        scrollToRevealItemTween.reset();
    }
    if (!tile || tile->isHeaderElement || !scrollRect || !scrollRect->content || !scrollRect->viewport) return false;
    const float contentHeight = scrollRect->content->size().y;
    const float viewportHeight = scrollRect->viewport->size().y;
    // A list that fits into its viewport has nowhere to scroll.
    if (contentHeight <= viewportHeight) return false;
    if (inventoryOverlay) {
        const auto overlay = inventoryOverlay->node().transformAs<RectTransform>()->GetWorldCorners();
        // The bounds come from the smallest and largest values of the corners, so their order
        // doesn't matter.
        Vector3 lo = overlay[0], hi = overlay[0];
        for (const Vector3& c : overlay) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), 0};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), 0};
        }
        const Vector3 centre = inventoryOverlay->transform().position();
        bool inside = true;
        if (auto* rect = tile->node().transformAs<RectTransform>()) {
            for (const Vector3& c : rect->GetWorldCorners()) {
                // Each corner is pulled a tenth of the way towards the overlay's centre before the
                // test, so a tile slightly over the edge still counts as visible. With the centre
                // at 0 and the edge at 100, a corner at 110 becomes 99 and passes, while one at
                // 112 becomes 100.8 and starts a scroll.
                const float x = centre.x + (c.x - centre.x) * 0.9f;
                const float y = centre.y + (c.y - centre.y) * 0.9f;
                inside = inside && x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y;
            }
        }
        if (inside) return false;
    }
    auto* target = tile->node().transformAs<RectTransform>();
    if (!target) return false;
    Vector2 to = ScrollRectExtensions::GetAnchoredPositionToScrollToItem(*scrollRect, *target, {0, 0}, false);
    // Stops at the end of the list: content 1000 high in a viewport of 400 scrolls to 600 at most.
    to.y = std::min(to.y, contentHeight - viewportHeight);
    const Vector2 from = scrollRect->content->anchoredPosition();
    Ref<RectTransform> content = scrollRect->content;
    Ref<TavoCustomizeEmotePickerElements> self(this);
    const float duration = controller ? controller->scrollToRevealDuration : 0.25f;
    const auto easing = controller ? controller->scrollToRevealTweenEasing : KivoITweener::TweenEasing::Linear;
    auto tween =
        MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction([content, from, to](float f, bool) {
                                           if (content) content->setAnchoredPosition(from + (to - from) * f);
                                       }),
                                       duration, 0.f, easing);
    // The callback gets a plain pointer because a shared handle stored inside the tween's own
    // callback would keep the tween alive for good. It serves only as a key for ForgetTween.
    KivoGenericTweener* raw = tween.get();
    tween->SetOnTweenCompleted({this, [self, raw, ended] {
                                    if (!self) return;
                                    self->MoveTapCopyOntoItsTile();
                                    self->ForgetTween(raw);
                                    self->scrollToRevealItemTween.reset();
                                    if (ended) ended();
                                }});
    scrollToRevealItemTween = tween;
    StartTween(tween, false);
    if (started) started();
    return true;
}

// ---------------------------------------------------------------- tracked tweens

void TavoCustomizeEmotePickerElements::StartTween(const Tween& tween, bool completionRequired) {
    (completionRequired ? callbackRequiredTweens : callbackNotRequiredTweens).push_back(tween);
    // Started after it is listed, so a tween that completed inside Start would already be there
    // for its completion to remove.
    tween->Start();
}

// Compares addresses without following the pointer, and looks in both lists so that callers
// needn't know which one holds the tween.
void TavoCustomizeEmotePickerElements::ForgetTween(const KivoGenericTweener* tween) {
    auto drop = [tween](std::vector<Tween>& list) {
        std::erase_if(list, [tween](const Tween& t) { return t.get() == tween; });
    };
    drop(callbackRequiredTweens);
    drop(callbackNotRequiredTweens);
}

// Moves in x and y from where the transform is at the time of the call, even if a delay follows; z
// stays as it was. From x 10 to x 30, a factor of 0.25 gives 15. A null transform starts nothing,
// and completion is not called.
TavoCustomizeEmotePickerElements::Tween TavoCustomizeEmotePickerElements::AnimateMovingTransform(
    Transform* transform, Vector3 worldTarget, float duration, float delay, KivoITweener::TweenEasing easing,
    bool completionRequired, std::function<void()> completion) {
    if (!transform) return nullptr;
    Ref<Transform> target(transform);
    const Vector3 start = transform->position();
    auto tween = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([target, start, worldTarget](float f, bool) {
            if (!target) return;
            target->setPosition(
                {start.x + (worldTarget.x - start.x) * f, start.y + (worldTarget.y - start.y) * f, start.z});
        }),
        duration, delay, easing);
    KivoGenericTweener* raw = tween.get();
    Ref<TavoCustomizeEmotePickerElements> self(this);
    tween->SetOnTweenCompleted({this, [self, raw, completion] {
                                    if (completion) DelegateExtensions::InvokeNullCheck(completion);
                                    if (self) self->ForgetTween(raw);
                                }});
    StartTween(tween, completionRequired);
    return tween;
}

// Begins at startScale whatever the transform's present scale is, and sets x and y alike with z at
// 1. Going from 1 to 0, a factor of 0.75 gives 0.25. As with moving, a null transform starts
// nothing and doesn't call completion.
TavoCustomizeEmotePickerElements::Tween TavoCustomizeEmotePickerElements::AnimateScale(
    Transform* transform, float startScale, float endScale, float duration, float delay,
    KivoITweener::TweenEasing easing, bool completionRequired, std::function<void()> completion) {
    if (!transform) return nullptr;
    Ref<Transform> target(transform);
    auto tween = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([target, startScale, endScale](float f, bool) {
            if (!target) return;
            const float s = startScale + (endScale - startScale) * f;
            target->setLocalScale({s, s, 1});
        }),
        duration, delay, easing);
    KivoGenericTweener* raw = tween.get();
    Ref<TavoCustomizeEmotePickerElements> self(this);
    tween->SetOnTweenCompleted({this, [self, raw, completion] {
                                    if (completion) DelegateExtensions::InvokeNullCheck(completion);
                                    if (self) self->ForgetTween(raw);
                                }});
    StartTween(tween, completionRequired);
    return tween;
}

// Ends the tweens whose completions carry the state changes first, then the ones that are only for
// show, and finally drops the lock and restores the inventory tiles.
void TavoCustomizeEmotePickerElements::CancelAllAnimations() {
    // Ending a tween runs completions that may start or drop others: walk copies.
    std::vector<Tween> required = callbackRequiredTweens;
    // Cleared before the walk, because clearing afterwards would also drop the tweens that those
    // completions add.
    callbackRequiredTweens.clear();
    for (const Tween& t : required)
        if (t) t->EndTween(true, true);
    // Copied only now, so that it includes optional tweens started by the completions above.
    std::vector<Tween> optional = callbackNotRequiredTweens;
    callbackNotRequiredTweens.clear();
    for (const Tween& t : optional)
        if (t) t->EndTween(true, false);
    scrollToRevealItemTween.reset();
    // A tapped swap still waiting for its reveal scroll was dropped with it; nothing runs any more,
    // so the lock it took must go too.
    isPlayingSwapAnimation = false;
    SetSaveInteractable(true);
    // A scale-down ended above can leave a picture at scale 0, so the inventory tiles get their
    // full scale and alpha back.
    for (size_t i = 0; i < inventoryElements.size(); ++i)
        if (TavoCustomizeItem* tile = inventoryElements[i].get()) ResetAnimationControlledVariables(*tile);
}

void TavoCustomizeEmotePickerElements::SetSaveInteractable(bool interactable) {
    if (saveButton) saveButton->setInteractable(interactable);
}
