/*
 * Runs an avatar picker in which a carousel chooses the overlay and option rows choose hairstyle,
 * hair colour, skin tone and hat. The controller creates one selection object and shares it with
 * its layouts, so an index written by one layout is what the others read at their next resync.
 * Layouts store indices and then redecorate their cells, which render the combined avatar. Data is
 * loaded first and the layouts are initialised when the view is about to be shown; until then a
 * resync leaves the carousel alone. Done turns the indices back into definitions and passes a new
 * record to the callback.
 */
#include "ui/avatars/TavoOnlineAvatarSelector.h"

#include <algorithm>
#include <cmath>

#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/avatars/TavoOnlineAvatarDefinitions.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"
#include "ui/avatars/TavoOnlineAvatarSelectorOptions.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

using SelectorElements_ = TavoOnlineAvatarSelectorElements;

namespace {
// Takes a pointer to member, so callers name the hook without fetching the hooks object. With no
// audio manager or no core hooks the call does nothing.
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&(audio->coreAudioHooks().get()->*hook));
}

// The tolerance grows with the values: around 1000 it is about 0.001, around 1 it is about
// 0.000001. The tiny fixed floor is needed for two zeros, because 0 < 0 would be false and equal
// positions would count as different.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}

// Exposes a curve as text, using ToString to read and Parse to write. The lambdas copy the member
// pointer, so they stay valid after this function returns.
void CurveProperty(auto& r, const char* name, AnimationCurve TavoOnlineAvatarSelectorElements::*field) {
    r.Property(
        name, [field](const TavoOnlineAvatarSelectorElements& e) { return (e.*field).ToString(); },
        [field](TavoOnlineAvatarSelectorElements& e, const std::string& t) { e.*field = AnimationCurve::Parse(t); });
}

// An index outside the list gives an empty pointer, which is how "nothing selected" is expressed:
// a hat index of -1 reads as no hat. The range test has to come before the cast, since -1 as
// size_t would be a huge position.
template <class T>
Shared<T> At(const std::vector<Shared<T>>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)] : Shared<T>();
}

// Writes the position of the first entry with this id and skips null entries. Without a match the
// index keeps its earlier value, so an unknown id leaves the current selection in place.
template <class T>
void IndexOfId(const std::vector<Shared<T>>& list, int32_t id, int32_t& index) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->UniqueId() == id) {
            index = static_cast<int32_t>(i);
            return;
        }
}

int RandomIndex(size_t count) { return TavoOnlineAvatarData::EngineRandom(0, static_cast<int>(count)); }

// Gives null when the game manager, the avatar manager or the catalogue is not there.
// LoadWithAvatarDefinitions accepts that null and loads empty lists.
TavoOnlineAvatarDefinitions* AvatarCatalogue() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    TavoAvatarManager* avatars = gm ? gm->GetSubManager<TavoAvatarManager>() : nullptr;
    return avatars ? avatars->GetOnlineAvatarDefinitions() : nullptr;
}
}  // namespace

REFLECT(TavoOnlineAvatarSelectorCell) {
    r.OwnNode(false);
    using C = TavoOnlineAvatarSelectorCell;
    r.Field("cellSize", &C::cellSize);
    r.Field("avatarImage", &C::avatarImage).Required();
    r.Field("cellBgImage", &C::cellBgImage);
    r.Field("canvasGroup", &C::canvasGroup);
}

REFLECT(TavoOnlineAvatarSelectorElements) {
    using E = TavoOnlineAvatarSelectorElements;
    r.Field("cellPrefab", &E::cellPrefab).Required();
    // The close button, random button and hat options are not marked Required, and the methods
    // below test each for null before using it.
    r.Field("closeButton", &E::closeButton);
    r.Field("carousel", &E::carousel).Required();
    r.Field("hairstyleOptions", &E::hairstyleOptions).Required();
    r.Field("hairColorOptions", &E::hairColorOptions).Required();
    r.Field("skintoneOptions", &E::skintoneOptions).Required();
    r.Field("hatOptions", &E::hatOptions);
    r.Field("randomButton", &E::randomButton);
    r.Field("doneButton", &E::doneButton).Required();
    r.Field("noneOptionTile", &E::noneOptionTile);
    r.Field("tilePrefab", &E::tilePrefab);
    r.Field("tileParent", &E::tileParent);
    r.Field("sideTouchAreaSizeRatio", &E::sideTouchAreaSizeRatio);
    CurveProperty(r, "cellScaleCurve", &E::cellScaleCurve);
    CurveProperty(r, "cellAlphaCurve", &E::cellAlphaCurve);
    r.Field("carouselSlideTweenTime", &E::carouselSlideTweenTime);
    r.Field("carouselSlideTweenType", &E::carouselSlideTweenType);
    r.Op("OnRandomButtonPressed", &E::OnRandomButtonPressed);
    r.Op("OnDoneButtonPressed", &E::OnDoneButtonPressed);
    r.Op("OnCloseButtonPressed", &E::OnCloseButtonPressed);
}

REFLECT(TavoOnlineAvatarSelectorController) {
    using C = TavoOnlineAvatarSelectorController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
    r.Field("isCancellable", &C::isCancellable);
}

// ---- selection data

Shared<TavoAvatarHat> TavoOnlineAvatarSelectionData::currentHat() const { return At(avatarHats, hatIdx); }
Shared<TavoAvatarOverlay> TavoOnlineAvatarSelectionData::currentOverlay() const {
    return At(avatarOverlays, overlayIdx);
}
Shared<TavoAvatarHairstyle> TavoOnlineAvatarSelectionData::currentHairstyle() const {
    return At(avatarHairstyles, hairstyleIdx);
}
Shared<TavoAvatarHairColor> TavoOnlineAvatarSelectionData::currentHairColor() const {
    return At(avatarHairColors, hairColorIdx);
}
Shared<TavoAvatarBase> TavoOnlineAvatarSelectionData::currentBase() const { return At(avatarBases, baseIdx); }

// ---- a cell

TavoOnlineAvatarSelectorCell::TavoOnlineAvatarSelectorCell()
    : avatarRenderer(std::make_unique<TavoOnlineAvatarRenderer>()) {}

// Defined in this file because destroying the unique_ptr needs the renderer's complete type, which
// is included here.
TavoOnlineAvatarSelectorCell::~TavoOnlineAvatarSelectorCell() = default;

// A null base, hairstyle, hair colour or overlay means "keep what the renderer has".
// DecorateCellView relies on this to refresh a cell without knowing its overlay.
void TavoOnlineAvatarSelectorCell::SetAvatarData(const Shared<TavoAvatarBase>& base,
                                                 const Shared<TavoAvatarHairstyle>& hairstyle,
                                                 const Shared<TavoAvatarHairColor>& hairColor,
                                                 const Shared<TavoAvatarOverlay>& overlay,
                                                 const Shared<TavoAvatarHat>& hat) {
    if (!avatarRenderer) return;
    if (base) avatarRenderer->SetBase(base);
    if (hairstyle) avatarRenderer->SetHairstyle(hairstyle);
    if (hairColor) avatarRenderer->SetHairColor(hairColor);
    if (overlay) avatarRenderer->SetOverlay(overlay);
    // The hat is passed on even when null, unlike the other parts, because null is a real choice
    // here: without it a cell would go on wearing a hat the user has taken off.
    avatarRenderer->SetHat(hat);
    Shared<RenderTarget> render = avatarRenderer->RenderAvatarIfNeeded(false);
    // Without a render the image is given an empty texture, so it does not go on showing an
    // earlier avatar.
    if (avatarImage) avatarImage->setTexture(render ? render->texture() : Shared<Texture>());
}

// Scales the background image and whatever is parented to it, not the cell's own transform, and
// keeps depth at 1.
void TavoOnlineAvatarSelectorCell::SetScale(float s) {
    if (cellBgImage) cellBgImage->transform().setLocalScale({s, s, 1});
}

void TavoOnlineAvatarSelectorCell::SetAlpha(float a) {
    // Curves may overshoot their end values, so the alpha is held between 0 and 1.
    if (canvasGroup) canvasGroup->setAlpha(std::clamp(a, 0.0f, 1.0f));
}

void TavoOnlineAvatarSelectorCell::OnDestroyed() {
    // The image drops the texture first, because that texture belongs to the render target the
    // renderer is about to clean up.
    if (avatarImage) avatarImage->setTexture(nullptr);
    if (avatarRenderer) avatarRenderer->Cleanup();
    Super::OnDestroyed();
}

// ---- one layout

void TavoOnlineAvatarSelectorElements::Init() {
    // Each listener is removed before it is added, because Init runs again whenever the view is
    // about to be shown. Otherwise a second run would make one press fire the handler twice.
    if (randomButton) {
        randomButton->onClick.RemoveListener({this, &SelectorElements_::OnRandomButtonPressed});
        randomButton->onClick.AddListener({this, &SelectorElements_::OnRandomButtonPressed});
    }
    if (doneButton) {
        doneButton->onClick.RemoveListener({this, &SelectorElements_::OnDoneButtonPressed});
        doneButton->onClick.AddListener({this, &SelectorElements_::OnDoneButtonPressed});
    }
    if (closeButton) {
        closeButton->onClick.RemoveListener({this, &SelectorElements_::OnCloseButtonPressed});
        closeButton->onClick.AddListener({this, &SelectorElements_::OnCloseButtonPressed});
    }
    // The prefab's width becomes the size of every cell. It has to be read before the reload
    // below, since GetCellViewSize answers from this saved value.
    if (cellPrefab)
        if (auto* rt = cellPrefab->node().transformAs<RectTransform>()) savedCellViewSize = rt->rect().width;
    if (carousel) {
        // The delegate is set before ReloadData, as the cell count, sizes and cells all come from
        // this object.
        carousel->setCarouselDelegate(this);
        if (ScrollView* view = carousel->scrollView())
            if (view->content) view->content->setAnchoredPosition({0, 0});
        carousel->ReloadData();
        CanvasGroup* group = carousel->node().GetComponent<CanvasGroup>();
        // DelayResyncCarousel hides the carousel through this group, so one is added when the
        // layout has none.
        if (!group) group = carousel->node().AddComponent<CanvasGroup>();
        carouselCanvasGroup = Ref<CanvasGroup>(group);
        carousel->onPointerClickAction = {this, &SelectorElements_::OnCarouselClicked};
    }
    // From here on ResyncData may move the carousel and DoUpdate does its work.
    isInitialized = true;
}

// Connects the option rows to the shared selection. The callbacks look up avatarData when they
// fire, not when they are made, so after another load they write to the new data. Loading null
// clears the pointer and returns, and callbacks from an earlier load then do nothing.
void TavoOnlineAvatarSelectorElements::LoadWithAvatarData(std::shared_ptr<TavoOnlineAvatarSelectionData> data) {
    avatarData = std::move(data);
    if (!avatarData) return;
    const Ref<TavoOnlineAvatarSelectorElements> self(this);
    if (hairstyleOptions) {
        hairstyleOptions->SetVisibleOptionCount(static_cast<int>(avatarData->avatarHairstyles.size()));
        hairstyleOptions->onSelectionChanged = [self](int index) {
            if (!self || !self->avatarData) return;
            self->avatarData->hairstyleIdx = index;
            self->RedecorateCells();
        };
    }
    if (hairColorOptions) {
        const auto& colors = avatarData->avatarHairColors;
        hairColorOptions->SetVisibleOptionCount(static_cast<int>(colors.size()));
        // Option numbers match list positions, so a null entry is skipped without shifting the
        // colours after it.
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i]) hairColorOptions->SetOptionColor(static_cast<int>(i), colors[i]->color);
        hairColorOptions->onSelectionChanged = [self](int index) {
            if (!self || !self->avatarData) return;
            self->avatarData->hairColorIdx = index;
            self->RedecorateCells();
        };
    }
    if (skintoneOptions) {
        const auto& bases = avatarData->avatarBases;
        skintoneOptions->SetVisibleOptionCount(static_cast<int>(bases.size()));
        for (size_t i = 0; i < bases.size(); ++i)
            if (bases[i]) skintoneOptions->SetOptionColor(static_cast<int>(i), bases[i]->pickerColor);
        skintoneOptions->onSelectionChanged = [self](int index) {
            if (!self || !self->avatarData) return;
            self->avatarData->baseIdx = index;
            self->RedecorateCells();
        };
    }
    if (hatOptions) {
        const std::vector<Shared<TavoAvatarHat>> hats = avatarData->avatarHats;
        hatOptions->Populate(hats, noneOptionTile.get(), tilePrefab, tileParent.get());
        hatOptions->onSelectionChanged = [self](int index) {
            if (!self || !self->avatarData) return;
            // The index is stored as it comes. One outside the hat list, such as -1, reads back as
            // no hat through currentHat.
            self->avatarData->hatIdx = index;
            self->RedecorateCells();
        };
    }
    // Runs last, when the rows have their option counts and can show the stored selection.
    ResyncData(false);
}

// Brings the carousel and the option rows in line with the shared selection. The carousel moves
// only if its centre differs from the stored overlay, so a layout that already agrees is not
// disturbed. Without animation the jump takes zero time.
void TavoOnlineAvatarSelectorElements::ResyncData(bool animate) {
    if (!avatarData) return;
    if (isInitialized && GetCurrDataIndexFromCarousel() != avatarData->overlayIdx)
        JumpToDataIndex(avatarData->overlayIdx, animate ? carouselSlideTweenTime : 0,
                        animate ? carouselSlideTweenType : ListTweenType::Immediate, false);
    if (hairstyleOptions) hairstyleOptions->SetSelectedOption(avatarData->hairstyleIdx);
    if (hairColorOptions) hairColorOptions->SetSelectedOption(avatarData->hairColorIdx);
    if (skintoneOptions) skintoneOptions->SetSelectedOption(avatarData->baseIdx);
    if (hatOptions) hatOptions->SetSelectedOption(avatarData->hatIdx);
    if (doneButton) doneButton->node().SetActive(true);
    // Needed even when the carousel did not move, since a new hat or hair colour changes the
    // picture in each visible cell.
    RedecorateCells();
}

void TavoOnlineAvatarSelectorElements::RedecorateCells() {
    if (carousel && carousel->hasValidLayout()) carousel->DecorateActiveCells();
}

// Moves the carousel to a data index, optionally ticking as pictures pass the centre.
void TavoOnlineAvatarSelectorElements::JumpToDataIndex(int index, float tweenTime, ListTweenType tweenType,
                                                       bool playSound) {
    // Stored before the early returns, so a hidden layout or one without a valid layout still
    // records the choice, and a later resync moves its carousel there. It also means the index
    // already names the target while a slide is running.
    if (avatarData) avatarData->overlayIdx = index;
    if (!carousel || !carousel->node().activeInHierarchy() || !carousel->hasValidLayout()) return;
    if (GetNumberOfCells(*carousel) <= 0) return;
    // Leftover drag speed would otherwise keep pushing against the jump.
    if (ScrollView* view = carousel->scrollView()) view->setVelocity({0, 0});
    // Start from the picture now in the centre, so the first tick sounds only once another one
    // takes its place.
    tickIndex_ = GetCurrDataIndexFromCarousel();
    // Reuses the carousel's snap offset and spacing settings, so a jump comes to rest where a snap
    // would.
    carousel->JumpToDataIndex(index, carousel->snapJumpToOffset, carousel->snapJumpToOffset,
                              carousel->snapUseCellSpacing, tweenType, tweenTime);
    if (playSound) {
        // Removing first keeps a single subscription when a jump starts while an earlier one is
        // still ticking.
        carousel->onScrolled.Remove({this, &SelectorElements_::OnScrolledTick});
        carousel->onScrolled.Add({this, &SelectorElements_::OnScrolledTick});
    }
}

// Ticks during a slide and unsubscribes itself at the first scroll event after the tween has
// ended, so ordinary dragging does not tick through this path.
void TavoOnlineAvatarSelectorElements::OnScrolledTick(float) {
    if (!carousel || !carousel->isTweening()) {
        if (carousel) carousel->onScrolled.Remove({this, &SelectorElements_::OnScrolledTick});
        return;
    }
    StepTick();
}

// Resets the tick to the current centre, then hands out StepTick for the caller to run on each
// step of its own movement.
Delegate<void()> TavoOnlineAvatarSelectorElements::GetScrollTickSoundUpdateCallback() {
    tickIndex_ = GetCurrDataIndexFromCarousel();
    return {this, &SelectorElements_::StepTick};
}

// Compares only the current centre with the last one. If one step moves from picture 4 to picture
// 7, a single tick is heard, not three.
void TavoOnlineAvatarSelectorElements::StepTick() {
    const int index = GetCurrDataIndexFromCarousel();
    if (index == tickIndex_) return;
    tickIndex_ = index;
    PlayCore(&KivoCoreAudioHooks::carouselScrollTick);
}

// The carousel loops, so cell view indices can run past the list and are folded back: with 5
// overlays, cell view 12 is data index 12 % 5 = 2.
int TavoOnlineAvatarSelectorElements::GetCurrDataIndexFromCarousel() const {
    const int n = carousel && avatarData ? static_cast<int>(avatarData->avatarOverlays.size()) : 0;
    // A missing carousel makes n zero, so the first test also protects the pointer used in the
    // second.
    if (n <= 0 || !carousel->hasValidLayout()) return -1;
    const int index = carousel->GetCellViewIndexAtPosition(0.5f);
    return index < 0 ? -1 : index % n;
}

void TavoOnlineAvatarSelectorElements::SlideCarouselToNextIndex(MoveDirection direction) {
    const int n = avatarData ? static_cast<int>(avatarData->avatarOverlays.size()) : 0;
    if (n <= 0) return;
    // The remainder of a negative number is negative in C++, hence the extra + n. With 5 overlays,
    // Left from 0 gives -1 % 5 = -1, then 4; Right from 4 gives 0, then 5 % 5 = 0.
    const int next = ((avatarData->overlayIdx + static_cast<int>(direction)) % n + n) % n;
    // No ticks are requested, as OnMoveArrowTapped plays a sound of its own.
    JumpToDataIndex(next, carouselSlideTweenTime, carouselSlideTweenType, false);
}

void TavoOnlineAvatarSelectorElements::OnMoveArrowTapped(MoveDirection direction) {
    SlideCarouselToNextIndex(direction);
    PlayCore(&KivoCoreAudioHooks::carouselArrowTap);
}

void TavoOnlineAvatarSelectorElements::OnCarouselClicked(PointerEvent& e) {
    // Letting go after a drag also arrives as a click, and it must not step the carousel a second
    // time.
    if (e.dragging || !carousel) return;
    auto* rect = carousel->node().transformAs<RectTransform>();
    if (!rect) return;
    Vector2 local;
    if (!rect->ScreenPointToLocalPoint(e.position, e.pressRaycast.camera.get(), local)) return;
    const Rect r = rect->rect();
    // Turns the tap into a fraction of the width, measured from the left edge. With a width of 400
    // and a left edge at -200, a local x of -100 gives 0.25, which is a left tap when the side
    // ratio is 0.3. A zero width gives 0 instead of a division by zero.
    const float t = r.width == 0 ? 0 : std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    // Taps between the two side areas do nothing. Left is tested first, so it wins if a ratio
    // above 0.5 makes the areas overlap.
    if (t < sideTouchAreaSizeRatio)
        OnMoveArrowTapped(MoveDirection::Left);
    else if (t > 1 - sideTouchAreaSizeRatio)
        OnMoveArrowTapped(MoveDirection::Right);
}

void TavoOnlineAvatarSelectorElements::OnRandomButtonPressed() {
    PlayCore(&KivoCoreAudioHooks::defaultButtonTapSound);
    if (!avatarData) return;
    TavoOnlineAvatarSelectionData& d = *avatarData;
    // An empty hat list gives -1, which reads as no hat.
    d.hatIdx = d.avatarHats.empty() ? -1 : RandomIndex(d.avatarHats.size());
    d.overlayIdx = RandomIndex(d.avatarOverlays.size());
    d.hairstyleIdx = RandomIndex(d.avatarHairstyles.size());
    d.hairColorIdx = RandomIndex(d.avatarHairColors.size());
    d.baseIdx = RandomIndex(d.avatarBases.size());
    // All five indices are written before this single resync, so the cells are redrawn for the
    // finished combination while the carousel slides to the new overlay.
    ResyncData(true);
}

void TavoOnlineAvatarSelectorElements::OnDoneButtonPressed() {
    // Settles the carousel before the callback runs, because the callback builds its record from
    // overlayIdx. Pressed in the middle of a slide, this picks the picture under the centre at
    // that moment, not the one the slide was heading for.
    SnapImmediately();
    if (onDoneButtonPressed) onDoneButtonPressed();
}

void TavoOnlineAvatarSelectorElements::OnCloseButtonPressed() {
    SnapImmediately();
    if (onCloseButtonPressed) onCloseButtonPressed();
}

// Stops any movement and makes the centred picture the choice. The tween has to stop before the
// centre is read, or the index could be out of date.
void TavoOnlineAvatarSelectorElements::SnapImmediately() {
    if (!carousel || !carousel->node().activeInHierarchy() || !carousel->hasValidLayout()) return;
    const ListTweenType saved = carousel->snapTweenType;
    // A snap started by the carousel during this method is immediate as well. The saved type is
    // restored at the end, so later snaps animate as configured.
    carousel->snapTweenType = ListTweenType::Immediate;
    if (carousel->isTweening()) carousel->StopTween();
    const int index = GetCurrDataIndexFromCarousel();
    if (index >= 0) JumpToDataIndex(index, 0, ListTweenType::Immediate, false);
    carousel->snapTweenType = saved;
}

// Hides the carousel and repositions it after the given number of ticks, so the user does not see
// it at the wrong picture meanwhile.
void TavoOnlineAvatarSelectorElements::DelayResyncCarousel(int ticks) {
    if (carouselCanvasGroup) carouselCanvasGroup->setAlpha(0);
    // Keeps DoUpdate from taking the picture that happens to be centred during the wait as a new
    // choice.
    delayUpdatingCarousel = true;
    // A newer request replaces the waiting one, so only the last timer fires.
    if (resyncTimer_) resyncTimer_->Stop();
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) {
        // Without a timer manager the resync runs at once; otherwise the carousel would stay at
        // alpha 0.
        OnDelayedResync();
        return;
    }
    resyncTimer_ = timers->StartFrameTimer(ticks, {this, [this](KivoTimerBase&) { OnDelayedResync(); }});
}

void TavoOnlineAvatarSelectorElements::OnDelayedResync() {
    resyncTimer_ = nullptr;
    // Only the move depends on the node being active. The alpha and the flag are restored in
    // either case, or the layout would come back invisible and ignore drags.
    if (node().activeInHierarchy()) ResyncCarouselWithOverlayIndex();
    if (carouselCanvasGroup) carouselCanvasGroup->setAlpha(1);
    delayUpdatingCarousel = false;
}

void TavoOnlineAvatarSelectorElements::ResyncCarouselWithOverlayIndex() {
    // A running tween is left alone, as overlayIdx already holds its target. A negative index
    // means there is no picture to go to.
    if (!carousel || carousel->isTweening() || !avatarData || avatarData->overlayIdx < 0) return;
    JumpToDataIndex(avatarData->overlayIdx, 0, ListTweenType::Immediate, false);
    carousel->RefreshActiveCells();
    carousel->DecorateActiveCells();
}

void TavoOnlineAvatarSelectorElements::SetCloseButtonVisible(bool visible) {
    if (closeButton) closeButton->node().SetActive(visible);
}

void TavoOnlineAvatarSelectorElements::MarkAllHatRewardsAsSeen() {
    if (hatOptions) hatOptions->MarkAllHatsAsSeen(hatOptions->cachedHatButtonOptions);
}

void TavoOnlineAvatarSelectorElements::ClearAllHatBadges() {
    if (hatOptions) hatOptions->ClearAllHatBadges();
}

void TavoOnlineAvatarSelectorElements::CleanupResources() {
    if (hatOptions) hatOptions->CleanupResources();
}

// True while the carousel is moving by drag speed, tween or scroll, so that frames are not limited
// during motion. A speed of 0.1 or less counts as standing still.
bool TavoOnlineAvatarSelectorElements::ShouldBlockFrameRateLimiter() const {
    if (!carousel) return false;
    ScrollView* view = carousel->scrollView();
    const float speed = view ? view->velocity().magnitude() : 0;
    return speed > 0.1f || carousel->isTweening() || carousel->isScrolling();
}

// Runs once per update: it refreshes cell decoration shortly after the scroll position changes,
// then takes over a newly centred picture as the choice.
void TavoOnlineAvatarSelectorElements::DoUpdate() {
    if (!isInitialized || !node().activeInHierarchy() || !carousel || !carousel->hasValidLayout() || !avatarData)
        return;
    // A negative count means idle. A detected move sets it to 2; the next updates see 2, then 1,
    // then 0, and the last of these redecorates. Movement thus triggers decoration on the third
    // update after it was noticed, not on each one.
    const int c = pendingScrollPosUpdateCount;
    pendingScrollPosUpdateCount = c - 1;
    if (c == 0) {
        pendingScrollPosUpdateCount = -1;
        // Recorded at the moment of decoration, so a carousel that has stopped compares as equal
        // below and the countdown does not start again.
        lastKnownScrollPosition = carousel->scrollPosition();
        carousel->DecorateActiveCells();
    }
    if (pendingScrollPosUpdateCount < 0 && !Approximately(carousel->scrollPosition(), lastKnownScrollPosition))
        pendingScrollPosUpdateCount = 2;
    // During a tween overlayIdx already names the target, and the pictures passing by must not
    // overwrite it. During a delayed resync the centre is not yet meaningful.
    if (carousel->isTweening() || delayUpdatingCarousel) return;
    const int centred = GetCurrDataIndexFromCarousel();
    // Reached when the user drags: the centred picture becomes the choice, with a tick. A centre
    // of -1 is ignored, so losing the layout does not erase the selection.
    if (centred >= 0 && centred != avatarData->overlayIdx) {
        avatarData->overlayIdx = centred;
        PlayCore(&KivoCoreAudioHooks::carouselScrollTick);
    }
}

void TavoOnlineAvatarSelectorElements::OnEnabled() {
    Super::OnEnabled();
    // Only a return from the disabled state needs a resync. Without data the flag stays set, so a
    // later enable can still do it.
    if (!currentlyDisabled || !avatarData) return;
    currentlyDisabled = false;
    // A carousel without a valid layout cannot jump yet, so the move is put off by one tick.
    if (carousel && carousel->hasValidLayout())
        ResyncCarouselWithOverlayIndex();
    else
        DelayResyncCarousel(1);
    // The selection is shared, so another layout may have changed it while this one was off; the
    // option rows have to catch up too.
    ResyncData(false);
}

void TavoOnlineAvatarSelectorElements::OnDisabled() {
    currentlyDisabled = true;
    Super::OnDisabled();
}

void TavoOnlineAvatarSelectorElements::OnDestroyed() {
    // The timer's callback holds a plain this pointer, so it must not fire once the object is
    // gone.
    if (resyncTimer_) resyncTimer_->Stop();
    resyncTimer_ = nullptr;
    Super::OnDestroyed();
}

int TavoOnlineAvatarSelectorElements::GetNumberOfCells(RecyclingList&) {
    // Zero before data is loaded, which gives an empty carousel.
    return avatarData ? static_cast<int>(avatarData->avatarOverlays.size()) : 0;
}

float TavoOnlineAvatarSelectorElements::GetCellViewSize(RecyclingList&, int) { return savedCellViewSize; }

RecyclingListCell* TavoOnlineAvatarSelectorElements::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!cellPrefab) return nullptr;
    auto* cell = dynamic_cast<TavoOnlineAvatarSelectorCell*>(list.GetCellView(cellPrefab.get()));
    if (!cell) {
        KivoLogger::LogError("Invalid cell sent to GetCellView");
        return nullptr;
    }
    // This is where a cell receives its overlay. Later decoration passes none and depends on the
    // cell's renderer still holding this one.
    if (avatarData) DressCell(*cell, At(avatarData->avatarOverlays, dataIndex));
    return cell;
}

void TavoOnlineAvatarSelectorElements::DecorateCellView(KivoCarouselScroller&, RecyclingListCell& cellView,
                                                        float distance, int, int) {
    auto* cell = dynamic_cast<TavoOnlineAvatarSelectorCell*>(&cellView);
    if (!cell) {
        KivoLogger::LogError("Invalid cell sent to DecorateCellView");
        return;
    }
    // The null overlay keeps the picture the cell was given in GetCellView, while the other parts
    // are taken from the current selection.
    if (avatarData) DressCell(*cell, nullptr);
    // The alpha curve sees the distance limited to 0 to 1, while the scale curve gets it
    // unlimited, so it may need sensible values beyond 1.
    cell->SetAlpha(cellAlphaCurve.Evaluate(std::clamp(distance, 0.0f, 1.0f)));
    cell->SetScale(cellScaleCurve.Evaluate(distance));
}

// Requires avatarData; both callers test it first.
void TavoOnlineAvatarSelectorElements::DressCell(TavoOnlineAvatarSelectorCell& cell,
                                                 const Shared<TavoAvatarOverlay>& overlay) {
    const TavoOnlineAvatarSelectionData& d = *avatarData;
    cell.SetAvatarData(d.currentBase(), d.currentHairstyle(), d.currentHairColor(), overlay, d.currentHat());
}

// ---- the controller

void TavoOnlineAvatarSelectorController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoEmbeddedMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // Loading happens before the layouts' own Init, which waits for ViewWillBeShown, so the
    // carousels already have their data when they first reload.
    LoadWithAvatarDefinitions(AvatarCatalogue());
    const Ref<TavoOnlineAvatarSelectorController> self(this);
    ForEachLayout([&](TavoOnlineAvatarSelectorElements& layout) {
        layout.onCloseButtonPressed = [self] {
            // Goes through the controller's handler rather than straight to the callback, so that
            // isCancellable is respected.
            if (self) self->OnBackButtonPressed();
        };
    });
    SetCloseButtonVisible(isCancellable);
}

// Builds a fresh selection and gives the same object to each layout. Null definitions still
// produce an object, only with empty lists, so later calls have something to work on.
void TavoOnlineAvatarSelectorController::LoadWithAvatarDefinitions(TavoOnlineAvatarDefinitions* definitions) {
    auto data = std::make_shared<AvatarSelectionData>();
    if (definitions) {
        data->avatarHats = definitions->GetHats(true, false, true);
        data->avatarOverlays = definitions->GetOverlays(true);
        data->avatarHairstyles = definitions->GetHairstyles(true);
        data->avatarHairColors = definitions->GetHairColors(true);
        data->avatarBases = definitions->GetBases(true);
    }
    currentSelectionData = data;
    ForEachLayout([&](TavoOnlineAvatarSelectorElements& layout) { layout.LoadWithAvatarData(data); });
}

// Selects the parts named by a saved record, converting ids to list positions: with ids 10, 20 and
// 30, a chosen id of 20 becomes index 1.
void TavoOnlineAvatarSelectorController::SetSelections(const TavoOnlineAvatarData* record,
                                                       TavoOnlineAvatarDefinitions* definitions) {
    if (!record || !currentSelectionData) return;
    // Works on a copy of the five ids, so filling in unset parts does not alter the caller's
    // record.
    TavoOnlineAvatarData chosen;
    chosen.baseId = record->baseId;
    chosen.hairstyleId = record->hairstyleId;
    chosen.hairColorId = record->hairColorId;
    chosen.overlayId = record->overlayId;
    chosen.hatId = record->hatId;
    if (definitions)
        chosen.RandomizeUnsetComponentIds(*definitions, &TavoOnlineAvatarData::EngineRandom, true, nullptr, false);
    AvatarSelectionData& d = *currentSelectionData;
    IndexOfId(d.avatarBases, chosen.baseId, d.baseIdx);
    IndexOfId(d.avatarHairstyles, chosen.hairstyleId, d.hairstyleIdx);
    IndexOfId(d.avatarHairColors, chosen.hairColorId, d.hairColorIdx);
    IndexOfId(d.avatarOverlays, chosen.overlayId, d.overlayIdx);
    IndexOfId(d.avatarHats, chosen.hatId, d.hatIdx);
    ForEachLayout([](TavoOnlineAvatarSelectorElements& layout) { layout.ResyncData(false); });
}

// Without loaded data the result is a blank record, not null. An index outside its list passes an
// empty definition to the setter.
Shared<TavoOnlineAvatarData> TavoOnlineAvatarSelectorController::BuildRecord() const {
    auto record = MakeShared<TavoOnlineAvatarData>();
    if (!currentSelectionData) return record;
    const AvatarSelectionData& d = *currentSelectionData;
    record->setBaseDefinition(d.currentBase());
    record->setHairstyleDefinition(d.currentHairstyle());
    record->setHairColorDefinition(d.currentHairColor());
    record->setOverlayDefinition(d.currentOverlay());
    record->setHatDefinition(d.currentHat());
    return record;
}

void TavoOnlineAvatarSelectorController::SetOnDoneButtonPressed(DoneCallback callback) {
    const Ref<TavoOnlineAvatarSelectorController> self(this);
    ForEachLayout([&](TavoOnlineAvatarSelectorElements& layout) {
        // The record is built when the button is pressed, after the layout has snapped, so it
        // holds the final choice. Setting a new callback replaces the earlier one in each layout.
        layout.onDoneButtonPressed = [self, callback] {
            if (self && callback) callback(self->BuildRecord());
        };
    });
}

void TavoOnlineAvatarSelectorController::SetCloseButtonVisible(bool visible) {
    // Hiding the button also turns off the back action, since OnBackButtonPressed tests this flag.
    isCancellable = visible;
    ForEachLayout([visible](TavoOnlineAvatarSelectorElements& layout) { layout.SetCloseButtonVisible(visible); });
}

// Shared end point of the close button and the back key, so both follow the same rule.
void TavoOnlineAvatarSelectorController::OnBackButtonPressed() {
    if (onBackButtonPressed && isCancellable) onBackButtonPressed();
}

bool TavoOnlineAvatarSelectorController::HandleBackButtonPressed() {
    OnBackButtonPressed();
    // Reported as handled even when cancelling is not allowed, so a back press the picker ignores
    // is not offered elsewhere.
    return true;
}

void TavoOnlineAvatarSelectorController::MarkAllHatRewardsAsSeen() {
    ForEachLayout([](TavoOnlineAvatarSelectorElements& layout) { layout.MarkAllHatRewardsAsSeen(); });
}

void TavoOnlineAvatarSelectorController::ClearAllHatBadges() {
    ForEachLayout([](TavoOnlineAvatarSelectorElements& layout) { layout.ClearAllHatBadges(); });
}

bool TavoOnlineAvatarSelectorController::ShouldBlockFrameRateLimiter() {
    // Only the displayed layout counts; movement left over in a hidden one does not matter.
    TavoOnlineAvatarSelectorElements* shown = currentlyDisplayedElement();
    return shown && shown->ShouldBlockFrameRateLimiter();
}

void TavoOnlineAvatarSelectorController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoEmbeddedMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Looked up after the base class has dealt with the new size, so the resync goes to the layout
    // now on display. The one-tick wait lets its rectangles settle first.
    if (TavoOnlineAvatarSelectorElements* shown = currentlyDisplayedElement()) shown->DelayResyncCarousel(1);
}

void TavoOnlineAvatarSelectorController::DoUpdate(KivoTimeVals timeVals) {
    KivoEmbeddedMultiLayoutUI::DoUpdate(timeVals);
    // Hidden layouts return early from their own DoUpdate, so they cannot overwrite the shared
    // overlay.
    ForEachLayout([](TavoOnlineAvatarSelectorElements& layout) { layout.DoUpdate(); });
}

void TavoOnlineAvatarSelectorController::ViewWillBeShown() {
    // All layouts are initialised before any jump, since a carousel has no cells to jump to until
    // its delegate is set and its data reloaded.
    ForEachLayout([](TavoOnlineAvatarSelectorElements& layout) { layout.Init(); });
    const int overlay = currentSelectionData ? currentSelectionData->overlayIdx : 0;
    ForEachLayout([overlay](TavoOnlineAvatarSelectorElements& layout) {
        layout.JumpToDataIndex(overlay, 0, ListTweenType::Immediate, false);
    });
}

void TavoOnlineAvatarSelectorController::ViewWasShown() {
    // Showing the view again must not add a second blocker. The flag is set only if a game manager
    // was found, so a later call can try again.
    if (blockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
        gm->AddFrameRateLimiterBlocker({this, &TavoOnlineAvatarSelectorController::ShouldBlockFrameRateLimiter});
        blockerRegistered_ = true;
    }
}

void TavoOnlineAvatarSelectorController::ViewWasDismissed() {
    // The blocker refers to this object, so it is removed before the node is destroyed.
    RemoveBlocker();
    ForEachLayout([](TavoOnlineAvatarSelectorElements& layout) { layout.CleanupResources(); });
    Destroy(&node());
}

void TavoOnlineAvatarSelectorController::RemoveBlocker() {
    if (!blockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &TavoOnlineAvatarSelectorController::ShouldBlockFrameRateLimiter});
    // Cleared even when the game manager is already gone, as there is then nothing left to remove.
    blockerRegistered_ = false;
}

// Covers destruction without a dismissal. After a normal dismissal the flag is already false and
// this does nothing.
void TavoOnlineAvatarSelectorController::OnDestroyed() { RemoveBlocker(); }

// Presentation settings come from the layout on display, and are null when there is none.
KivoPresentationParams* TavoOnlineAvatarSelectorController::GetPresentationParams() {
    TavoOnlineAvatarSelectorElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* TavoOnlineAvatarSelectorController::GetPresentationTarget() {
    TavoOnlineAvatarSelectorElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}
