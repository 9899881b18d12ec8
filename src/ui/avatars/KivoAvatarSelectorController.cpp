/*
 * Runs a picture carousel whose chosen index is one static value, shared by every layout and kept
 * from one opening to the next. The controller hands the picture list, texts and callbacks to each
 * layout. A layout that becomes active or gets a new list counts down two late updates, then
 * reloads the carousel, jumps to the shared index and snaps to it. While the user browses, the
 * scroller's snap event writes the index back; the done button turns it into the picture's unique
 * id, and the back button returns it to the stored avatar.
 */
#include "ui/avatars/KivoAvatarSelectorController.h"

#include <algorithm>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "ui/avatars/NonDrawableGraphic.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

// The value -1 stands for "not chosen yet"; Reload then replaces it with the stored avatar index.
int KivoAvatarSelectorElements::snappedIndex = -1;

namespace {
// The static outlives each selector, so a reset has to put -1 back, or the next Reload would keep
// the old index and not ask for the stored one.
const StaticReset::Registration resetSnapped{[] { KivoAvatarSelectorElements::snappedIndex = -1; }};
constexpr auto FOOTER_TEXT = LocKey::KivoKey("AVATAR_SELECTOR_FOOTER");

int StoredAvatarIndex() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->GetAvatarOffsetIndex() : 0;
}
}  // namespace

REFLECT(KivoAvatarSelectorCell) {
    r.OwnNode(false);
    using C = KivoAvatarSelectorCell;
    r.Field("cellSize", &C::cellSize);
    r.Field("avatarImage", &C::avatarImage).Required();
}

REFLECT(KivoAvatarSelectorElements) {
    using E = KivoAvatarSelectorElements;
    r.Field("cellPrefab", &E::cellPrefab).Required();
    r.Field("multiplayerAvatarScroller", &E::multiplayerAvatarScroller).Required();
    r.Field("footerText", &E::footerText);
    r.Field("backButton", &E::backButton);
    r.Field("doneButton", &E::doneButton);
}

REFLECT(KivoAvatarSelectorController) {
    using C = KivoAvatarSelectorController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDimmer", &C::bgDimmer);
}

// ---------------------------------------------------------------- cell

void KivoAvatarSelectorCell::SetImage(const Shared<KivoAvatarDefinition>& definition) {
    // Releases the texture from the cell's previous use first, so a null definition or a failed
    // load leaves the cell holding no asset.
    loadedAsset = nullptr;
    avatarDefinition = definition;
    if (!definition) return;
    loadedAsset = definition->GetAvatarAsset();
    if (loadedAsset && avatarImage) avatarImage->setTexture(loadedAsset);
}

void KivoAvatarSelectorCell::OnDestroyed() {
    loadedAsset = nullptr;
    Super::OnDestroyed();
}

// ---------------------------------------------------------------- elements

void KivoAvatarSelectorElements::OnCreated() {
    Super::OnCreated();
    if (backButton) backButton->onClick.AddListener({this, &KivoAvatarSelectorElements::OnBackButtonPressed});
    if (doneButton) doneButton->onClick.AddListener({this, &KivoAvatarSelectorElements::OnDoneButtonPressed});
}

void KivoAvatarSelectorElements::OnEnabled() {
    Super::OnEnabled();
    // Two late updates: the first takes the count to 1 and returns, the second reaches 0 and does
    // the reload.
    needsCentering = 2;
}

void KivoAvatarSelectorElements::LoadWithAvatarDefinitions(
    const std::vector<Shared<KivoAvatarDefinition>>& definitions) {
    avatars = definitions;
    // An inactive layout needs no countdown here, because OnEnabled starts one when it is
    // activated.
    if (node().activeInHierarchy()) needsCentering = 2;
}

void KivoAvatarSelectorElements::SetFooterText(const std::string& text) {
    if (footerText) footerText->setText(text);
}

void KivoAvatarSelectorElements::OnLateUpdate() {
    if (needsCentering > 0) {
        if (--needsCentering > 0) return;
        Reload();
        KivoCarouselScroller* scroller = multiplayerAvatarScroller.get();
        if (!scroller) return;
        // Read after Reload, which connects the delegate that supplies the count.
        const int n = scroller->numberOfCells();
        // The first two pictures sit one loop further on, so the carousel can be dragged both ways at
        // once; the list's jump already lands in its middle loop, so the data index is what it takes.
        const int index = snappedIndex < 2 ? snappedIndex + n : snappedIndex;
        // An empty list would make the remainder divide by zero. With 10 pictures, index 1 becomes
        // 11 and then 1 again, 7 stays 7, and 12 left over from a longer list wraps to 2.
        if (n > 0)
            scroller->JumpToDataIndex(index % n, scroller->snapJumpToOffset, scroller->snapCellCenterOffset,
                                      scroller->snapUseCellSpacing, ListTweenType::Immediate, 0);
        // Stops on the cell now at the watch position and brings the shared index back into the
        // list's range.
        SnapImmediately();
        if (ScrollView* view = scroller->scrollView())
            if (view->content && !view->content->node().GetComponent<Graphic>())
                view->content->node().AddComponent<NonDrawableGraphic>();
        // The cells are decorated on the next late update, after the jump above, and only once per
        // reload.
        needsVisualUpdates = true;
    } else if (needsVisualUpdates) {
        needsVisualUpdates = false;
        if (multiplayerAvatarScroller) multiplayerAvatarScroller->DecorateActiveCells();
    }
}

void KivoAvatarSelectorElements::Reload() {
    // Only an unset index is looked up, so a reload during the run keeps the picture last reached.
    // A negative stored index is raised to 0.
    if (snappedIndex < 0) snappedIndex = std::max(0, StoredAvatarIndex());
    KivoCarouselScroller* scroller = multiplayerAvatarScroller.get();
    if (!scroller) return;
    scroller->setCarouselDelegate(this);
    // Reload runs again at each enabling or new list. Without the removal, every reload would add
    // one more call of the same handler.
    scroller->onSnapped.Remove({this, &KivoAvatarSelectorElements::OnSnapped});
    scroller->onSnapped.Add({this, &KivoAvatarSelectorElements::OnSnapped});
    scroller->onScrolled.Remove({this, &KivoAvatarSelectorElements::OnScrolled});
    scroller->onScrolled.Add({this, &KivoAvatarSelectorElements::OnScrolled});
    scroller->ReloadData();
}

void KivoAvatarSelectorElements::OnSnapped(int dataIndex) { snappedIndex = dataIndex; }

void KivoAvatarSelectorElements::OnScrolled(float) {
    // Scrolling keeps the full frame rate; the limiter comes back once the list rests.
    const bool scrolling = multiplayerAvatarScroller && multiplayerAvatarScroller->isScrolling();
    // Scroll events repeat while the list moves, so the game manager is called only when the state
    // flips; pause and resume then alternate.
    if (scrolling == limiterPaused_) return;
    limiterPaused_ = scrolling;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
        if (scrolling)
            gm->PauseFrameRateLimiter();
        else
            gm->ResumeFrameRateLimiter();
    }
}

// Ends any motion at once and takes the cell at the scroller's watch offset as the choice. With no
// scroller, layout, pictures or cell found, the shared index stays as it was.
void KivoAvatarSelectorElements::SnapImmediately() {
    KivoCarouselScroller* scroller = multiplayerAvatarScroller.get();
    if (!scroller || !scroller->hasValidLayout()) return;
    const int n = scroller->numberOfCells();
    if (n <= 0) return;
    const int index = scroller->GetCellViewIndexAtPosition(scroller->snapWatchOffset);
    if (index < 0) return;
    // A tween still running could carry the list on past the jump below.
    scroller->StopTween();
    scroller->JumpToDataIndex(index, scroller->snapJumpToOffset, scroller->snapCellCenterOffset,
                              scroller->snapUseCellSpacing, ListTweenType::Immediate, 0);
    // The position lookup can count through repeated loops of the list: with 10 pictures, cell 23
    // is picture 3.
    snappedIndex = index % n;
}

void KivoAvatarSelectorElements::OnBackButtonPressed() {
    // Drops what was browsed, so the next opening starts at the stored avatar again.
    snappedIndex = StoredAvatarIndex();
    DelegateExtensions::InvokeNullCheck(onBackButtonPressed);
}

void KivoAvatarSelectorElements::OnDoneButtonPressed() {
    // Snapping comes first so that a list still moving yields the picture now at the watch offset,
    // not the one from the last snap event.
    SnapImmediately();
    // The shared index may be left from a longer list: then nothing is chosen.
    if (snappedIndex < 0 || snappedIndex >= static_cast<int>(avatars.size())) return;
    const Shared<KivoAvatarDefinition>& avatar = avatars[static_cast<size_t>(snappedIndex)];
    // The callback gets the definition's unique id, not its position in the list. A null entry
    // reports nothing.
    if (avatar) DelegateExtensions::InvokeNullCheck(onDoneButtonPressed, avatar->UniqueId());
}

void KivoAvatarSelectorElements::DecorateCellView(KivoCarouselScroller&, RecyclingListCell& cellView, float distance,
                                                  int, int) {
    auto* cell = dynamic_cast<KivoAvatarSelectorCell*>(&cellView);
    if (!cell || !cell->avatarImage) return;
    // Opacity and scale fall together with the distance: 0 gives 1, 0.3 gives 0.7, and 0.5 or more
    // stays at 0.5.
    const float value = 1 - std::min(0.5f, distance);
    Color c = cell->avatarImage->color();
    c.a = value;
    cell->avatarImage->setColor(c);
    cell->avatarImage->transform().setLocalScale({value, value, 1});
}

int KivoAvatarSelectorElements::GetNumberOfCells(RecyclingList&) { return static_cast<int>(avatars.size()); }

// Every cell has the prefab's size, whatever its index.
float KivoAvatarSelectorElements::GetCellViewSize(RecyclingList&, int) { return cellPrefab ? cellPrefab->cellSize : 0; }

RecyclingListCell* KivoAvatarSelectorElements::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!cellPrefab) return nullptr;
    auto* cell = dynamic_cast<KivoAvatarSelectorCell*>(list.GetCellView(cellPrefab.get()));
    // The list may hand over a cell used before, so its picture is set on each request. An index
    // outside the list leaves the cell unchanged.
    if (cell && dataIndex >= 0 && dataIndex < static_cast<int>(avatars.size()))
        cell->SetImage(avatars[static_cast<size_t>(dataIndex)]);
    return cell;
}

// ---------------------------------------------------------------- controller

void KivoAvatarSelectorController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    const std::string footer = KivoLocalization::Get(FOOTER_TEXT);
    ForEachLayout([&](KivoAvatarSelectorElements& e) {
        // Bound to the controller's method and not to its delegate, so a back action set after
        // Init is still the one that runs.
        e.onBackButtonPressed = {this, &KivoAvatarSelectorController::OnBackButtonPressed};
        e.SetFooterText(footer);
    });
}

void KivoAvatarSelectorController::SetFooterText(const std::string& text) {
    ForEachLayout([&](KivoAvatarSelectorElements& e) { e.SetFooterText(text); });
}

void KivoAvatarSelectorController::LoadWithAvatarDefinitions(
    const std::vector<Shared<KivoAvatarDefinition>>& definitions) {
    ForEachLayout([&](KivoAvatarSelectorElements& e) { e.LoadWithAvatarDefinitions(definitions); });
}

void KivoAvatarSelectorController::SetOnDoneButtonPressed(IndexAction action) {
    // Each layout gets its own copy, as the done button calls the layout's delegate without
    // passing through the controller.
    ForEachLayout([&](KivoAvatarSelectorElements& e) { e.onDoneButtonPressed = action; });
}

void KivoAvatarSelectorController::OnBackButtonPressed() { DelegateExtensions::InvokeNullCheck(onBackButtonPressed); }

bool KivoAvatarSelectorController::HandleBackButtonPressed() {
    OnBackButtonPressed();
    // Reports the press as handled even when no back action is set.
    return true;
}

// Dismissal ends the controller and its node, so a new showing needs a new instance.
void KivoAvatarSelectorController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoAvatarSelectorController::GetPresentationParams() {
    KivoAvatarSelectorElements* element = currentlyDisplayedElement();
    // Null while no layout is displayed.
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoAvatarSelectorController::GetPresentationTarget() {
    KivoAvatarSelectorElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}
