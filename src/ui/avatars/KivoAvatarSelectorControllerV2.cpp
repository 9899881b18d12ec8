/*
 * Runs a carousel in which the centred picture is the choice, and keeps that choice equal across
 * all layouts. The starting index and the picture list must be set before ViewWillBeShown, which
 * loads every layout and then jumps each to that index. From then on DoUpdate polls the displayed
 * carousel; a changed index goes to the controller, which passes it on to the other layouts. Those
 * catch up on screen when they are enabled. While the view is up, a callback registered with the
 * game manager blocks the frame rate limiter during movement.
 */
#include "ui/avatars/KivoAvatarSelectorControllerV2.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/LocString.h"
#include "util/localization/LocalizeText.h"

using E_ = KivoAvatarSelectorElementsV2;

namespace {
// Takes a pointer to member so that the hook is looked up only once the audio manager and its core
// hooks are known to exist; otherwise nothing plays.
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&(audio->coreAudioHooks().get()->*hook));
}

// Differ by more than float noise, scaled to the values compared.
bool Approximately(float a, float b) {
    // The result is true when the gap is within the tolerance: around 1000, values less than about
    // 0.001 apart count as equal. The tiny floor keeps the bound above zero, without which 0 and 0
    // would not compare as equal.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}

// Stores a curve as text, through ToString and Parse. The member pointer is captured by value
// because the lambdas outlive this call.
void CurveProperty(auto& r, const char* name, AnimationCurve KivoAvatarSelectorElementsV2::*field) {
    r.Property(
        name, [field](const KivoAvatarSelectorElementsV2& e) { return (e.*field).ToString(); },
        [field](KivoAvatarSelectorElementsV2& e, const std::string& t) { e.*field = AnimationCurve::Parse(t); });
}
}  // namespace

REFLECT(KivoAvatarSelectorCellV2) {
    r.OwnNode(false);
    using C = KivoAvatarSelectorCellV2;
    r.Field("cellSize", &C::cellSize);
    r.Field("avatarImage", &C::avatarImage).Required();
    r.Field("cellBgImage", &C::cellBgImage);
    r.Field("canvasGroup", &C::canvasGroup);
}

REFLECT(KivoAvatarSelectorElementsV2) {
    using E = KivoAvatarSelectorElementsV2;
    r.Field("cellPrefab", &E::cellPrefab).Required();
    r.Field("carousel", &E::carousel).Required();
    r.Field("titleText", &E::titleText);
    r.Field("headerText", &E::headerText);
    r.Field("editNameContainer", &E::editNameContainer);
    r.Field("editNameText", &E::editNameText);
    r.Field("doneButton", &E::doneButton).Required();
    r.Field("backButton", &E::backButton);
    r.Field("optionalXButton", &E::optionalXButton);
    r.Field("editNameButtonContainer", &E::editNameButtonContainer);
    r.Field("editNameButton", &E::editNameButton);
    r.Field("sideTouchAreaSizeRatio", &E::sideTouchAreaSizeRatio);
    CurveProperty(r, "cellScaleCurve", &E::cellScaleCurve);
    CurveProperty(r, "cellAlphaCurve", &E::cellAlphaCurve);
    r.Field("carouselSlideTweenTime", &E::carouselSlideTweenTime);
    r.Field("carouselSlideTweenType", &E::carouselSlideTweenType);
    r.Op("OnDoneButtonPressed", &E::OnDoneButtonPressed);
    r.Op("OnBackButtonPressed", &E::OnBackButtonPressed);
    r.Op("OnEditNameButtonPressed", &E::OnEditNameButtonPressed);
}

REFLECT(KivoAvatarSelectorControllerV2) {
    using C = KivoAvatarSelectorControllerV2;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDimmer", &C::bgDimmer);
}

// ---------------------------------------------------------------- cell

void KivoAvatarSelectorCellV2::SetImage(const Shared<KivoAvatarDefinition>& definition) {
    // Lets go of the texture from the cell's previous use before anything can return early.
    loadedAsset = nullptr;
    avatarDefinition = definition;
    if (!definition) return;
    Shared<Texture> texture = definition->GetAvatarAsset();
    // A failed load is logged and leaves the definition set but no texture held.
    if (!texture) {
        KivoLogger::LogError("Error loading asset! " + definition->name +
                             " from bundle: " + definition->assetBundleName);
        return;
    }
    loadedAsset = texture;
    if (avatarImage) avatarImage->setTexture(texture);
}

void KivoAvatarSelectorCellV2::OnDestroyed() {
    loadedAsset = nullptr;
    Super::OnDestroyed();
}

// ---------------------------------------------------------------- elements

void KivoAvatarSelectorElementsV2::Init(IndexAction indexChanged) {
    if (doneButton) {
        // Init runs at each showing of the view, so the listener is taken off before it is added;
        // otherwise one press would fire several times.
        doneButton->onClick.RemoveListener({this, &E_::OnDoneButtonPressed});
        doneButton->onClick.AddListener({this, &E_::OnDoneButtonPressed});
        doneButton->node().SetActive(true);
    }
    if (optionalXButton) {
        // The X button shares the back button's handler.
        optionalXButton->onClick.RemoveListener({this, &E_::OnBackButtonPressed});
        optionalXButton->onClick.AddListener({this, &E_::OnBackButtonPressed});
        optionalXButton->node().SetActive(true);
    }
    if (editNameButton) {
        editNameButton->onClick.RemoveListener({this, &E_::OnEditNameButtonPressed});
        editNameButton->onClick.AddListener({this, &E_::OnEditNameButtonPressed});
    }
    // Must be in place before the first jump, which reports its index through it.
    onLastKnownIndexChanged = std::move(indexChanged);
    // The width is measured before ReloadData, as GetCellViewSize hands this value to the list for
    // every cell.
    if (cellPrefab)
        if (auto* rt = cellPrefab->node().transformAs<RectTransform>()) savedCellViewSize = rt->rect().width;
    if (!carousel) return;
    carouselTransform = Ref<RectTransform>(carousel->node().transformAs<RectTransform>());
    carousel->setCarouselDelegate(this);
    if (ScrollView* view = carousel->scrollView())
        if (view->content) view->content->setAnchoredPosition({0, 0});
    carousel->ReloadData();
    CanvasGroup* group = carousel->node().GetComponent<CanvasGroup>();
    // Reuses a group already on the node, so a repeated Init adds no second one.
    // DelayResyncCarousel hides the carousel through it.
    if (!group) group = carousel->node().AddComponent<CanvasGroup>();
    carouselCanvasGroup = Ref<CanvasGroup>(group);
    // Assigned and not added, so a second Init replaces the handler.
    carousel->onPointerClickAction = {this, &E_::OnCarouselClicked};
}

int KivoAvatarSelectorElementsV2::GetNumberOfCells(RecyclingList&) { return static_cast<int>(avatars.size()); }

float KivoAvatarSelectorElementsV2::GetCellViewSize(RecyclingList&, int) { return savedCellViewSize; }

RecyclingListCell* KivoAvatarSelectorElementsV2::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!cellPrefab) return nullptr;
    auto* cell = dynamic_cast<KivoAvatarSelectorCellV2*>(list.GetCellView(cellPrefab.get()));
    if (!cell) {
        KivoLogger::LogError("Invalid cell sent to GetCellView");
        return nullptr;
    }
    // An index outside the list still returns a cell, but without setting a picture on it.
    if (dataIndex >= 0 && dataIndex < static_cast<int>(avatars.size()))
        cell->SetImage(avatars[static_cast<size_t>(dataIndex)]);
    return cell;
}

void KivoAvatarSelectorElementsV2::DecorateCellView(KivoCarouselScroller&, RecyclingListCell& cellView, float distance,
                                                    int, int) {
    auto* cell = dynamic_cast<KivoAvatarSelectorCellV2*>(&cellView);
    if (!cell) {
        KivoLogger::LogError("Invalid cell sent to DecorateCellView");
        return;
    }
    // The alpha curve sees a distance held to 0..1, while the scale curve gets it raw: a distance
    // of 1.5 reads alpha at 1 and scale at 1.5.
    if (cell->canvasGroup) cell->canvasGroup->setAlpha(cellAlphaCurve.Evaluate(Mathf::Clamp01(distance)));
    if (cell->cellBgImage) {
        const float scale = cellScaleCurve.Evaluate(distance);
        cell->cellBgImage->transform().setLocalScale({scale, scale, 1});
    }
}

void KivoAvatarSelectorElementsV2::SetLastKnownDataIndex(int index, bool tick) {
    const int n = carousel ? carousel->numberOfCells() : 0;
    // Wraps an index that counts through loops: with 8 pictures, 10 becomes 2. The check avoids a
    // division by zero when there is no carousel or no cell.
    if (n != 0) index %= n;
    if (index != lastKnownDataIndex) {
        // Stored before the report, because the controller answers by calling this method on every
        // layout, this one included. The index then already matches and the exchange ends.
        lastKnownDataIndex = index;
        DelegateExtensions::InvokeNullCheck(onLastKnownIndexChanged, index);
        // The controller relays with tick off, so one change sounds once and not once per layout.
        if (tick) PlayCore(&KivoCoreAudioHooks::carouselScrollTick);
    }
    if (doneButton) doneButton->node().SetActive(true);
}

// Finds the data index of the cell at position 0.5, folding loops back into the list: with 6
// pictures, cell 13 is picture 1. Gives -1 when there are no cells or none is found.
int KivoAvatarSelectorElementsV2::GetCurrDataIndexFromCarousel() const {
    const int n = carousel ? carousel->numberOfCells() : 0;
    if (n <= 0) return -1;
    const int index = carousel->GetCellViewIndexAtPosition(0.5f);
    return index < 0 ? -1 : index % n;
}

void KivoAvatarSelectorElementsV2::JumpToDataIndex(int index, float tweenTime, ListTweenType tweenType, bool tick) {
    // Recorded even when the carousel can't move now, being hidden or without a layout. OnEnabled
    // later uses the stored index to catch up.
    SetLastKnownDataIndex(index, false);
    if (!carousel || !carousel->node().activeInHierarchy() || !carousel->hasValidLayout()) return;
    // Speed left from a drag would carry the list away from the target.
    if (ScrollView* view = carousel->scrollView()) view->setVelocity({0, 0});
    // Counting starts from the picture now centred, so the first tick waits until another one
    // takes its place.
    tickIndex_ = GetCurrDataIndexFromCarousel();
    carousel->JumpToDataIndex(lastKnownDataIndex, carousel->snapJumpToOffset, carousel->snapJumpToOffset,
                              carousel->snapUseCellSpacing, tweenType, tweenTime);
    if (tick) {
        // The list reports each tween step through onScrolled.
        carousel->onScrolled.Remove({this, &E_::OnScrolledTick});
        carousel->onScrolled.Add({this, &E_::OnScrolledTick});
    }
}

// Ticks while a tween runs and removes itself at the first scroll report after it, so that later
// drags are ticked by DoUpdate alone.
void KivoAvatarSelectorElementsV2::OnScrolledTick(float) {
    if (!carousel || !carousel->isTweening()) {
        if (carousel) carousel->onScrolled.Remove({this, &E_::OnScrolledTick});
        return;
    }
    StepTick();
}

Delegate<void()> KivoAvatarSelectorElementsV2::GetScrollTickSoundUpdateCallback() {
    // The baseline is taken when the callback is requested, so the caller should ask for it just
    // before the movement starts.
    tickIndex_ = GetCurrDataIndexFromCarousel();
    return {this, &E_::StepTick};
}

// Plays one tick when the centred picture differs from the last one seen. A step that skips
// several pictures still gives a single tick.
void KivoAvatarSelectorElementsV2::StepTick() {
    const int index = GetCurrDataIndexFromCarousel();
    if (index == tickIndex_) return;
    tickIndex_ = index;
    PlayCore(&KivoCoreAudioHooks::carouselScrollTick);
}

void KivoAvatarSelectorElementsV2::SlideCarouselToNextIndex(MoveDirection direction) {
    const int n = carousel ? carousel->numberOfCells() : 0;
    // Without cells or a known index there is nothing to count the step from.
    if (n <= 0 || lastKnownDataIndex < 0) return;
    // The second remainder keeps the result from going negative: in a list of 5, a step of -1 from
    // 0 gives -1, then 4, and a step of +1 from 4 gives 0.
    const int next = ((lastKnownDataIndex + static_cast<int>(direction)) % n + n) % n;
    // The jump stores the target at once, so a second tap during the slide counts from that target
    // and not from the picture passing by.
    JumpToDataIndex(next, carouselSlideTweenTime, carouselSlideTweenType, false);
}

void KivoAvatarSelectorElementsV2::OnMoveArrowTapped(MoveDirection direction) {
    SlideCarouselToNextIndex(direction);
    PlayCore(&KivoCoreAudioHooks::carouselArrowTap);
}

void KivoAvatarSelectorElementsV2::OnCarouselClicked(PointerEvent& e) {
    // The release at the end of a drag must not count as a tap on a side area.
    if (e.dragging || !carouselTransform) return;
    Vector2 local;
    const Camera* camera = e.pressRaycast.camera.get();
    if (!carouselTransform->ScreenPointToLocalPoint(e.position, camera, local)) return;
    const Rect r = carouselTransform->rect();
    // Turns the tap into a fraction of the width: with a left edge of -400 and a width of 800, a
    // local x of -300 gives 0.125. At a side ratio of 0.2 that is a left tap, above 0.8 is a right
    // tap, and anything between does nothing.
    const float x = r.width == 0 ? 0 : Mathf::Clamp01((local.x - r.x) / r.width);
    if (x < sideTouchAreaSizeRatio)
        OnMoveArrowTapped(MoveDirection::Left);
    else if (x > 1 - sideTouchAreaSizeRatio)
        OnMoveArrowTapped(MoveDirection::Right);
}

// Redecorates the cells shortly after the list has moved and keeps the last known index in step
// with it. Hidden layouts return at once, so they can't overwrite the index they were given.
void KivoAvatarSelectorElementsV2::DoUpdate() {
    if (!node().activeInHierarchy() || !carousel || !carousel->hasValidLayout()) return;
    // A negative count means no redecoration is due. Movement sets it to 2; the next two updates
    // take it to 1 and 0, and the third finds 0, stores the position and decorates.
    const int c = pendingScrollPosUpdateCount;
    pendingScrollPosUpdateCount = c - 1;
    if (c == 0) {
        pendingScrollPosUpdateCount = -1;
        lastKnownScrollPosition = carousel->scrollPosition();
        carousel->DecorateActiveCells();
    }
    // Compared with the position stored at the last decoration, so slow movement adds up until it
    // counts. No new countdown starts while one is running.
    if (pendingScrollPosUpdateCount < 0 && !Approximately(carousel->scrollPosition(), lastKnownScrollPosition))
        pendingScrollPosUpdateCount = 2;
    // During a tween the stored index is already the target; reading the centre then would replace
    // it with each picture passed on the way.
    if (!carousel->isTweening()) SetLastKnownDataIndex(GetCurrDataIndexFromCarousel(), true);
}

void KivoAvatarSelectorElementsV2::OnEnabled() {
    Super::OnEnabled();
    // Catches up once per disabled spell, as the index may have changed through another layout
    // meanwhile.
    if (!currentlyDisabled) return;
    currentlyDisabled = false;
    // Jumping needs a valid layout; without one, the resync waits a frame.
    if (carousel && carousel->hasValidLayout())
        ResyncCarouselWithLastKnownDataIndex();
    else
        DelayResyncCarousel(1);
}

void KivoAvatarSelectorElementsV2::OnDisabled() {
    currentlyDisabled = true;
    Super::OnDisabled();
}

void KivoAvatarSelectorElementsV2::OnDestroyed() {
    // A pending timer would otherwise call back into a destroyed layout.
    if (resyncTimer_) resyncTimer_->Stop();
    resyncTimer_ = nullptr;
    Super::OnDestroyed();
}

void KivoAvatarSelectorElementsV2::DelayResyncCarousel(int frames) {
    // Hidden until the delayed resync, so the list isn't seen at its old position first.
    if (carouselCanvasGroup) carouselCanvasGroup->setAlpha(0);
    // Only one resync is kept pending; a new request restarts the wait.
    if (resyncTimer_) resyncTimer_->Stop();
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    // With no timer manager the resync runs now, which also makes the carousel visible again.
    if (!timers) {
        OnDelayedResync();
        return;
    }
    resyncTimer_ = timers->StartFrameTimer(frames, {this, [this](KivoTimerBase&) { OnDelayedResync(); }});
}

void KivoAvatarSelectorElementsV2::OnDelayedResync() {
    resyncTimer_ = nullptr;
    if (node().activeInHierarchy()) ResyncCarouselWithLastKnownDataIndex();
    // Outside the check above, so a layout disabled during the wait doesn't stay transparent.
    if (carouselCanvasGroup) carouselCanvasGroup->setAlpha(1);
}

void KivoAvatarSelectorElementsV2::ResyncCarouselWithLastKnownDataIndex() {
    // A running tween is already on its way to the stored index, so it is left alone.
    if (!carousel || carousel->isTweening() || lastKnownDataIndex < 0) return;
    JumpToDataIndex(lastKnownDataIndex, 0, ListTweenType::Immediate, false);
    carousel->RefreshActiveCells();
    carousel->DecorateActiveCells();
}

// Settles the choice before the view acts on it. A list that isn't tweening takes the picture now
// centred; a tweening one goes straight to its target, even if other pictures were still passing.
void KivoAvatarSelectorElementsV2::SnapImmediately() {
    if (!carousel || !carousel->hasValidLayout()) return;
    // Saved after the early return above and put back at the end, so the carousel's own snap
    // setting survives this call.
    const ListTweenType saved = carousel->snapTweenType;
    carousel->snapTweenType = ListTweenType::Immediate;
    if (!carousel->isTweening()) {
        const int index = GetCurrDataIndexFromCarousel();
        if (index >= 0) JumpToDataIndex(index, 0, ListTweenType::Immediate, false);
    } else {
        // Stopped first, so the tween can't go on moving the list after the jump.
        carousel->StopTween();
        if (lastKnownDataIndex >= 0) JumpToDataIndex(lastKnownDataIndex, 0, ListTweenType::Immediate, false);
    }
    carousel->snapTweenType = saved;
}

void KivoAvatarSelectorElementsV2::OnDoneButtonPressed() {
    // Must come before the index is read, since it may still change it.
    SnapImmediately();
    // An empty list or an index left from another list chooses nothing.
    if (lastKnownDataIndex < 0 || lastKnownDataIndex >= static_cast<int>(avatars.size())) return;
    const Shared<KivoAvatarDefinition>& avatar = avatars[static_cast<size_t>(lastKnownDataIndex)];
    if (!avatar) return;
    // Sends the definition's unique id, not its position in the list.
    DelegateExtensions::InvokeNullCheck(onDoneButtonPressed, avatar->UniqueId());
}

void KivoAvatarSelectorElementsV2::OnBackButtonPressed() {
    // This can still report a changed index, which then reaches the controller before the back
    // action runs.
    SnapImmediately();
    DelegateExtensions::InvokeNullCheck(onBackButtonPressed);
}

void KivoAvatarSelectorElementsV2::OnEditNameButtonPressed() {
    DelegateExtensions::InvokeNullCheck(onEditNameButtonPressed);
}

// True during inertia above a speed of 0.1, during a tween, or while the list counts as scrolling;
// any one is enough, as an arrow slide, for example, sets the velocity to zero first.
bool KivoAvatarSelectorElementsV2::ShouldBlockFrameRateLimiter() const {
    if (!carousel) return false;
    ScrollView* view = carousel->scrollView();
    const float speed = view ? view->velocity().magnitude() : 0;
    return speed > 0.1f || carousel->isTweening() || carousel->isScrolling();
}

void KivoAvatarSelectorElementsV2::SetCanPlayerEditNickname(bool canEdit) {
    // Only switches whether the button responds; DisablePlayerNameEditBox is the one that hides
    // its container.
    if (editNameButton) editNameButton->setInteractable(canEdit);
}

void KivoAvatarSelectorElementsV2::SetEditNameText(const std::string& nickname) {
    if (editNameText) editNameText->setText(nickname);
}

void KivoAvatarSelectorElementsV2::SetEditNameVisible(bool visible) {
    if (editNameContainer) editNameContainer->SetActive(visible);
}

void KivoAvatarSelectorElementsV2::DisablePlayerNameEditBox() {
    if (editNameButtonContainer) editNameButtonContainer->node().SetActive(false);
}

void KivoAvatarSelectorElementsV2::SetTitle(const LocString& text) {
    if (titleText) titleText->SetOverrideId(text);
}

void KivoAvatarSelectorElementsV2::SetHeader(const LocString& text) {
    if (headerText) headerText->SetOverrideId(text);
}

// ---------------------------------------------------------------- controller

void KivoAvatarSelectorControllerV2::SetData(int startingIndex) {
    // Only stored here; ViewWillBeShown applies it, so a call after that doesn't move the
    // carousel.
    startingDataIndex = startingIndex;
    hasDataBeenSet = true;
}

void KivoAvatarSelectorControllerV2::LoadWithAvatarDefinitions(
    const std::vector<Shared<KivoAvatarDefinition>>& definitions) {
    // Replaces the lists without reloading. The carousel picks them up in Init, so this belongs
    // before ViewWillBeShown.
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.avatars = definitions; });
}

void KivoAvatarSelectorControllerV2::SetTitleTextOverrideId(const LocString& text) {
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.SetTitle(text); });
}

void KivoAvatarSelectorControllerV2::SetHeaderOverrideId(const LocString& text) {
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.SetHeader(text); });
}

void KivoAvatarSelectorControllerV2::SetOnDoneButtonPressed(IndexAction action) {
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.onDoneButtonPressed = action; });
}

void KivoAvatarSelectorControllerV2::SetOnBackButtonPressed(Action action) {
    // Kept here as well as in the layouts: HandleBackButtonPressed calls this copy, the on-screen
    // buttons call theirs.
    onBackButtonPressed = action;
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.onBackButtonPressed = action; });
}

void KivoAvatarSelectorControllerV2::SetOnEditNameButtonPressed(Action action) {
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.onEditNameButtonPressed = action; });
}

void KivoAvatarSelectorControllerV2::SetEditNameText(const std::string& nickname) {
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.SetEditNameText(nickname); });
}

void KivoAvatarSelectorControllerV2::SetEditNameVisible(bool visible) {
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.SetEditNameVisible(visible); });
}

void KivoAvatarSelectorControllerV2::SetCanPlayerEditNickname(bool canEdit) {
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.SetCanPlayerEditNickname(canEdit); });
}

void KivoAvatarSelectorControllerV2::DisablePlayerNameEditBox() {
    ForEachLayout([](KivoAvatarSelectorElementsV2& e) { e.DisablePlayerNameEditBox(); });
}

void KivoAvatarSelectorControllerV2::OnLastKnownDataIndexChanged(int index) {
    // Gives the index to every layout without moving their carousels, and silently, since the
    // reporting layout has played any tick itself.
    ForEachLayout([&](KivoAvatarSelectorElementsV2& e) { e.SetLastKnownDataIndex(index, false); });
}

bool KivoAvatarSelectorControllerV2::ShouldBlockFrameRateLimiter() {
    KivoAvatarSelectorElementsV2* element = currentlyDisplayedElement();
    // Only the displayed layout counts; with none displayed, nothing is blocked.
    return element && element->ShouldBlockFrameRateLimiter();
}

void KivoAvatarSelectorControllerV2::ViewWillBeShown() {
    // A missing SetData is logged, and the view still opens at the first picture.
    if (!hasDataBeenSet) {
        KivoLogger::LogError("Avatar Selector Controller (v2) was shown before SetData() was called");
        startingDataIndex = 0;
    }
    // All layouts are initialised before any of them jumps. The first jump reports its index to
    // every layout, and each wraps it by its own cell count, which must be loaded by then.
    ForEachLayout([this](KivoAvatarSelectorElementsV2& e) {
        e.Init({this, &KivoAvatarSelectorControllerV2::OnLastKnownDataIndexChanged});
    });
    ForEachLayout([this](KivoAvatarSelectorElementsV2& e) {
        e.JumpToDataIndex(startingDataIndex, 0, ListTweenType::Immediate, false);
    });
}

void KivoAvatarSelectorControllerV2::ViewWasShown() {
    // Registers the blocker at most once. Without a game manager the flag stays false, so a later
    // call can try again.
    if (blockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
        gm->AddFrameRateLimiterBlocker({this, &KivoAvatarSelectorControllerV2::ShouldBlockFrameRateLimiter});
        blockerRegistered_ = true;
    }
}

void KivoAvatarSelectorControllerV2::ViewWasDismissed() {
    // Taken off before the node is destroyed, because the registered callback points into this
    // controller.
    RemoveBlocker();
    Destroy(&node());
}

void KivoAvatarSelectorControllerV2::RemoveBlocker() {
    if (!blockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoAvatarSelectorControllerV2::ShouldBlockFrameRateLimiter});
    blockerRegistered_ = false;
}

// Covers destruction without a dismissal. After ViewWasDismissed the flag is already false and
// this does nothing.
void KivoAvatarSelectorControllerV2::OnDestroyed() { RemoveBlocker(); }

bool KivoAvatarSelectorControllerV2::HandleBackButtonPressed() {
    DelegateExtensions::InvokeNullCheck(onBackButtonPressed);
    // The press counts as handled even when no back action is set.
    return true;
}

void KivoAvatarSelectorControllerV2::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI::DoUpdate(timeVals);
    // Runs for every layout; those that are inactive return at once.
    ForEachLayout([](KivoAvatarSelectorElementsV2& e) { e.DoUpdate(); });
}

KivoPresentationParams* KivoAvatarSelectorControllerV2::GetPresentationParams() {
    KivoAvatarSelectorElementsV2* element = currentlyDisplayedElement();
    // Null while no layout is displayed.
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoAvatarSelectorControllerV2::GetPresentationTarget() {
    KivoAvatarSelectorElementsV2* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}
