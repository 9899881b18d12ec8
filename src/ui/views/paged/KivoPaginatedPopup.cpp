/*
 * Runs a popup of fixed pages in several layouts at once. A click or swipe on one layout calls the
 * actions the controller handed it in Init; the controller then turns the page in every layout and
 * afterwards runs the caller's callback and the arrow sound. Inside a layout, currentPageIndex_
 * selects the page, SwapPages cross-fades the old and the new one, and UpdateNavigation brings the
 * counter, dots and arrows into line. A set inTweener marks a turn in progress and holds off
 * further turns by arrow or swipe. Init has to come before any input, since it supplies the
 * actions and builds the dots.
 */
#include "ui/views/paged/KivoPaginatedPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "ui/widgets/banks/KivoRawImageLoaders.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoPaginatedPopupPage) {
    r.OwnNode(false);
    r.Field("_group", &KivoPaginatedPopupPage::_group);
    r.Field("_pageText", &KivoPaginatedPopupPage::_pageText);
    r.Field("pageImage", &KivoPaginatedPopupPage::pageImage);
    r.Field("_pageButton", &KivoPaginatedPopupPage::_pageButton);
    r.Field("pageRawImageLoader", &KivoPaginatedPopupPage::pageRawImageLoader);
}

// Only the authored references and settings are registered. State built while running, such as
// pageDots, the two tweeners and pageTurnedViaDrag, is left out.
REFLECT(KivoPaginatedPopupElements) {
    r.Field("rootGroup", &KivoPaginatedPopupElements::rootGroup);
    r.Field("header", &KivoPaginatedPopupElements::header);
    r.Field("closeButton", &KivoPaginatedPopupElements::closeButton);
    r.Field("prevButton", &KivoPaginatedPopupElements::prevButton);
    r.Field("nextButton", &KivoPaginatedPopupElements::nextButton);
    r.Field("pageCount", &KivoPaginatedPopupElements::pageCount);
    r.Field("pageDotPrefab", &KivoPaginatedPopupElements::pageDotPrefab);
    r.Field("pageDotActiveColor", &KivoPaginatedPopupElements::pageDotActiveColor);
    r.Field("pageDotInactiveColor", &KivoPaginatedPopupElements::pageDotInactiveColor);
    r.Field("pageDotGroup", &KivoPaginatedPopupElements::pageDotGroup);
    r.Field("pageTurnDragThreshold", &KivoPaginatedPopupElements::pageTurnDragThreshold);
    r.Field("pageTurnDragDistance", &KivoPaginatedPopupElements::pageTurnDragDistance);
    r.Field("shouldAllowPageTurning", &KivoPaginatedPopupElements::shouldAllowPageTurning);
    r.Field("pages", &KivoPaginatedPopupElements::pages);
}

REFLECT(KivoPaginatedPopupController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoPaginatedPopupController::layoutPrefabs);
    r.Field("_dimmer", &KivoPaginatedPopupController::_dimmer);
    r.Field("rootGroup", &KivoPaginatedPopupController::rootGroup);
    // The handlers are registered under string names, which do not follow a rename of the C++
    // method.
    r.Op("OnCloseButtonPressed", &KivoPaginatedPopupController::OnCloseButtonPressed);
    r.Op("OnNextButtonPressed", &KivoPaginatedPopupController::OnNextButtonPressed);
    r.Op("OnPreviousButtonPressed", &KivoPaginatedPopupController::OnPreviousButtonPressed);
}

// ---- page

std::string KivoPaginatedPopupPage::pageText() const { return _pageText ? _pageText->text() : std::string(); }

void KivoPaginatedPopupPage::setPageText(std::string_view text) {
    if (_pageText) _pageText->setText(text);
}

// Both the button and its label are optional. An empty result therefore means either a blank label
// or no label at all.
std::string KivoPaginatedPopupPage::pageButtonLabelText() const {
    return _pageButton && _pageButton->label ? _pageButton->label->text() : std::string();
}

void KivoPaginatedPopupPage::setPageButtonLabelText(std::string_view text) {
    if (_pageButton && _pageButton->label) _pageButton->label->setText(text);
}

namespace {
// Sets the alpha as well as the active flag, because a finished fade-out leaves the group at alpha
// 0: activating such a page alone would show nothing.
void ShowPageAt(KivoPaginatedPopupPage* page, bool shown) {
    if (!page) return;
    if (CanvasGroup* group = page->group()) group->setAlpha(shown ? 1.0f : 0.0f);
    page->node().SetActive(shown);
}

// A tweener taken out of its field first, so that its own completion may clear the field.
void EndFade(Shared<KivoCanvasGroupAlphaTweener>& fade) {
    if (!fade) return;
    Shared<KivoCanvasGroupAlphaTweener> running = fade;
    fade = {};
    running->Remove(true, true);
}
}  // namespace

// ---- one layout

void KivoPaginatedPopupElements::Init(Action argOnClose, Action argOnNext, Action argOnPrevious) {
    // The parameter is taken by value, so passing the member itself hands over a copy. The call
    // also returns the layout to its first page and builds its dots.
    SetPages(pages);
    SetOnCloseButtonPressed(std::move(argOnClose));
    onNextAction = std::move(argOnNext);
    onPreviousAction = std::move(argOnPrevious);
    // A repeated Init replaces the two actions but must not add the click listeners again, or one
    // click would turn two pages. The listeners read the actions at click time, so replacing them
    // is enough.
    if (!buttonsHooked_) {
        buttonsHooked_ = true;
        if (nextButton) nextButton->onClick.AddListener({this, &KivoPaginatedPopupElements::OnNextClicked});
        if (prevButton) prevButton->onClick.AddListener({this, &KivoPaginatedPopupElements::OnPreviousClicked});
    }
}

// The click listener is attached together with the first action; later actions only join the list.
// Without a close button, or with an empty action, nothing is stored.
void KivoPaginatedPopupElements::SetOnCloseButtonPressed(Action action) {
    if (!closeButton || !action) return;
    if (closeActions_.empty()) closeButton->onClick.AddListener({this, &KivoPaginatedPopupElements::OnCloseClicked});
    closeActions_.push_back(std::move(action));
}

void KivoPaginatedPopupElements::OnCloseClicked() {
    // Iterates over a copy, as an action may add another one and so reallocate closeActions_
    // during the loop.
    const std::vector<Action> actions = closeActions_;
    for (const Action& a : actions) DelegateExtensions::InvokeNullCheck(a);
}

void KivoPaginatedPopupElements::OnNextClicked() { DelegateExtensions::InvokeNullCheck(onNextAction); }

void KivoPaginatedPopupElements::OnPreviousClicked() { DelegateExtensions::InvokeNullCheck(onPreviousAction); }

void KivoPaginatedPopupElements::EndFades() {
    EndFade(outTweener);
    EndFade(inTweener);
}

void KivoPaginatedPopupElements::SetHeaderText(std::string_view text) {
    if (header) header->setText(text);
}

// Replaces the page list and starts over at page 0, with one dot for each entry when both the dot
// group and the prefab are set. Pages dropped from the list are not hidden here; the caller does
// that beforehand.
void KivoPaginatedPopupElements::SetPages(std::vector<Ref<KivoPaginatedPopupPage>> argPages) {
    pages = std::move(argPages);
    // Fades end before the loop below sets visibility: an old fade-out completing later would
    // deactivate a page that had just been shown.
    EndFades();
    for (Ref<Image>& dot : pageDots)
        if (dot) Destroy(&dot->node());
    pageDots.clear();
    currentPageIndex_ = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        ShowPageAt(pages[i].get(), i == 0);
        if (pageDotGroup && pageDotPrefab) {
            Node* dot = Instantiate(pageDotPrefab, &pageDotGroup->node());
            if (Image* image = dot ? dot->GetComponent<Image>() : nullptr) pageDots.emplace_back(image);
        }
    }
    UpdateNavigation();
}

// The range check covers an empty list, where the index is 0, and any value written through
// setCurrentPageIndex. Callers have to handle the null.
KivoPaginatedPopupPage* KivoPaginatedPopupElements::GetDisplayedPage() const {
    if (currentPageIndex_ < 0 || currentPageIndex_ >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<size_t>(currentPageIndex_)].get();
}

// Derives the whole navigation state from the index and the page count, so it must run after each
// change of either. With 3 pages, index 0 gives the counter 1 and 3 and disables only the previous
// arrow; index 2 gives 3 and 3 and disables only the next one. An empty list disables both.
void KivoPaginatedPopupElements::UpdateNavigation() {
    const int count = static_cast<int>(pages.size());
    if (pageCount)
        pageCount->setText(KivoLocalization::Get(LocKey::KivoKey("PAGE_COUNT"), currentPageIndex_ + 1, count));
    for (size_t i = 0; i < pageDots.size(); ++i)
        if (pageDots[i])
            pageDots[i]->setColor(static_cast<int>(i) == currentPageIndex_ ? pageDotActiveColor : pageDotInactiveColor);
    if (prevButton) prevButton->setInteractable(currentPageIndex_ > 0);
    if (nextButton) nextButton->setInteractable(currentPageIndex_ < count - 1);
}

void KivoPaginatedPopupElements::ShowNextPage() {
    // Turns are dropped, not queued, while a page fades in. Comparing with the size as a signed
    // int matters for an empty list: 0 >= -1 returns here, whereas an unsigned size minus one
    // would wrap around.
    if (IsAnimatingNextPage() || currentPageIndex_ >= static_cast<int>(pages.size()) - 1) return;
    KivoPaginatedPopupPage* from = GetDisplayedPage();
    ++currentPageIndex_;
    SwapPages(from, GetDisplayedPage());
    UpdateNavigation();
}

void KivoPaginatedPopupElements::ShowPreviousPage() {
    if (IsAnimatingNextPage() || currentPageIndex_ <= 0) return;
    KivoPaginatedPopupPage* from = GetDisplayedPage();
    --currentPageIndex_;
    SwapPages(from, GetDisplayedPage());
    UpdateNavigation();
}

// Changes visibility only; the caller has already moved currentPageIndex_ and calls
// UpdateNavigation afterwards. Either page may be null, and a page without a CanvasGroup switches
// at once instead of fading.
void KivoPaginatedPopupElements::SwapPages(KivoPaginatedPopupPage* argOutPage, KivoPaginatedPopupPage* argInPage) {
    EndFades();
    // A layout that is not on display swaps without tweens, so its inTweener stays empty and it is
    // ready for the next turn along with the displayed layout.
    if (!node().activeInHierarchy()) {
        ShowPageAt(argOutPage, false);
        ShowPageAt(argInPage, true);
        return;
    }
    if (argOutPage) {
        // The completion keeps its own Ref to the outgoing page, so it still hides the right one
        // after the index has moved or the list was replaced.
        Ref<KivoPaginatedPopupPage> page(argOutPage);
        if (argOutPage->group()) {
            outTweener = KivoCanvasGroupAlphaTweener::GetPooledTween(
                1, 0, Ref<CanvasGroup>(argOutPage->group()), PAGE_ANIMATION_DURATION, 0,
                KivoTweenerBase::TweenEasing::IOSEaseInOut, {this, [this, page] {
                                                                 if (page) page->node().SetActive(false);
                                                                 outTweener = {};
                                                             }});
            outTweener->Start();
        } else {
            argOutPage->node().SetActive(false);
        }
    }
    if (argInPage) {
        argInPage->node().SetActive(true);
        if (CanvasGroup* group = argInPage->group()) {
            // Starts from alpha 0 before the tween does, so the page does not appear at full
            // strength first.
            group->setAlpha(0);
            inTweener = KivoCanvasGroupAlphaTweener::GetPooledTween(
                0, 1, Ref<CanvasGroup>(group), PAGE_ANIMATION_DURATION, 0, KivoTweenerBase::TweenEasing::IOSEaseInOut,
                {this, [this] { inTweener = {}; }});
            inTweener->Start();
        }
    }
}

// Jumps without a fade, even in the middle of a turn. An index outside the list is ignored and
// leaves the current page as it is.
void KivoPaginatedPopupElements::ShowPage(int argPageIndex) {
    if (argPageIndex < 0 || argPageIndex >= static_cast<int>(pages.size())) return;
    currentPageIndex_ = argPageIndex;
    // Both fades end first: a page still fading out would otherwise be hidden after the jump.
    EndFades();
    for (size_t i = 0; i < pages.size(); ++i) ShowPageAt(pages[i].get(), static_cast<int>(i) == argPageIndex);
    UpdateNavigation();
}

// Hides the arrow altogether, while UpdateNavigation changes only whether it can be pressed. A
// hidden arrow thus stays hidden across page turns.
void KivoPaginatedPopupElements::SetPrevButtonActive(bool active) {
    if (prevButton) prevButton->node().SetActive(active);
}

void KivoPaginatedPopupElements::SetNextButtonActive(bool active) {
    if (nextButton) nextButton->node().SetActive(active);
}

// Applies to the dots that exist now. SetPages creates new ones, so the choice has to be made
// again after it.
void KivoPaginatedPopupElements::SetPageDotsActive(bool active) {
    for (Ref<Image>& dot : pageDots)
        if (dot) dot->node().SetActive(active);
}

void KivoPaginatedPopupElements::SetCloseButtonInteractable(bool interactable) {
    if (closeButton) closeButton->setInteractable(interactable);
}

// Narrows the list for good: the kept pages are renumbered from 0, and a second call counts within
// the shortened list. Of 5 pages, the range 1 to 3 keeps three, and the old page 1 becomes page 0.
void KivoPaginatedPopupElements::SetPageRangesToShow(int argFirstPageIndex, int argLastPageIndex) {
    const int n = static_cast<int>(pages.size());
    if (n == 0) return;
    const int first = std::clamp(argFirstPageIndex, 0, n - 1);
    const int last = std::clamp(argLastPageIndex, 0, n - 1);
    // A reversed range yields an empty list: first 3 and last 1 give -1, which is raised to 0, and
    // every page is hidden.
    const int count = std::clamp(last - first + 1, 0, n - first);
    std::vector<Ref<KivoPaginatedPopupPage>> range;
    for (int i = 0; i < n; ++i) {
        if (i >= first && i < first + count)
            range.push_back(pages[static_cast<size_t>(i)]);
        else
            ShowPageAt(pages[static_cast<size_t>(i)].get(), false);
    }
    SetPages(std::move(range));
}

// With a dpi of twice STANDARD_DPI, threshold 10 and distance 75, the limits become 20 and 150
// pixels. A single move of 24 sideways turns the page whatever its vertical part. A slow move of
// (6, 2) turns it only once the pointer is more than 150 sideways from the press.
bool KivoPaginatedPopupElements::IsDragTurn(Vector2 delta, Vector2 fromPress, float dpi, float threshold,
                                            float distance) {
    const float scale = dpi / KivoUIManagerBase::STANDARD_DPI;
    const float dx = std::fabs(delta.x);
    if (dx >= threshold * scale) return true;
    return dx > std::fabs(delta.y) && std::fabs(fromPress.x) > distance * scale;
}

void KivoPaginatedPopupElements::OnDrag(PointerEvent& e) {
    if (IsAnimatingNextPage() || pageTurnedViaDrag || !shouldAllowPageTurning) return;
    if (!IsDragTurn(e.delta, e.position - e.pressPosition, KivoUtil::GetScreenDPI(), pageTurnDragThreshold,
                    pageTurnDragDistance))
        return;
    // Latched before the action runs, so that the remaining events of the same drag cannot turn
    // more pages. OnEndDrag releases it.
    pageTurnedViaDrag = true;
    // Moving right goes back and moving left goes forward. Going through the actions rather than
    // ShowNextPage lets the controller turn the other layouts too.
    if (e.delta.x >= 0)
        DelegateExtensions::InvokeNullCheck(onPreviousAction);
    else
        DelegateExtensions::InvokeNullCheck(onNextAction);
}

void KivoPaginatedPopupElements::OnEndDrag(PointerEvent&) { pageTurnedViaDrag = false; }

void KivoPaginatedPopupElements::OnDestroyed() {
    // Fades target this layout's pages; they must not outlive them.
    if (outTweener) outTweener->Remove(false, false);
    if (inTweener) inTweener->Remove(false, false);
    outTweener = {};
    inTweener = {};
    KivoMultiLayoutElementBase::OnDestroyed();
}

// ---- controller

void KivoPaginatedPopupController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoPaginatedPopupElements>::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoPaginatedPopupElements& e) {
        // The lambdas call virtual handlers, so a derived controller's overrides receive the
        // clicks. They hold a plain pointer to the controller and must not run after it is gone.
        e.Init([this] { OnCloseButtonPressed(); }, [this] { OnNextButtonPressed(); },
               [this] { OnPreviousButtonPressed(); });
    });
}

void KivoPaginatedPopupController::SetHeader(std::string_view argHeaderText) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) { e.SetHeaderText(argHeaderText); });
}

void KivoPaginatedPopupController::SetOnCloseButtonPressed(Action argOnClose) {
    if (argOnClose) onCloseButtonPressed.push_back(std::move(argOnClose));
}

// The displayed layout's close button decides for every way of closing: while it is not
// interactable, the back button and the dimmer are refused as well. With no layout or no close
// button, closing is allowed.
bool KivoPaginatedPopupController::CanBeDismissed() const {
    KivoPaginatedPopupElements* shown = currentlyDisplayedElement();
    if (!shown || !shown->GetCloseButton()) return true;
    return shown->GetCloseButton()->interactable();
}

void KivoPaginatedPopupController::OnCloseButtonPressed() {
    if (onCloseButtonPressed.empty() || !CanBeDismissed()) return;
    // Copied because a close action may add to the list while it is being run.
    const std::vector<Action> actions = onCloseButtonPressed;
    for (const Action& a : actions) DelegateExtensions::InvokeNullCheck(a);
}

void KivoPaginatedPopupController::OnNextButtonPressed() {
    KivoPaginatedPopupElements* shown = currentlyDisplayedElement();
    // Tested before anything else, so a press during the fade triggers neither the callback nor
    // the sound.
    if (shown && shown->IsAnimatingNextPage()) return;
    // All layouts turn, not just the displayed one, so that a change of layout continues on the
    // same page.
    ForEachLayout([](KivoPaginatedPopupElements& e) { e.ShowNextPage(); });
    DelegateExtensions::InvokeNullCheck(onNextButtonPressed);
    PlayArrowSound();
}

void KivoPaginatedPopupController::OnPreviousButtonPressed() {
    KivoPaginatedPopupElements* shown = currentlyDisplayedElement();
    if (shown && shown->IsAnimatingNextPage()) return;
    ForEachLayout([](KivoPaginatedPopupElements& e) { e.ShowPreviousPage(); });
    DelegateExtensions::InvokeNullCheck(onPrevButtonPressed);
    PlayArrowSound();
}

// Points into the audio manager's own hooks, so the caller does not own the result. Null means
// there is no sound to play.
KivoAudioHook* KivoPaginatedPopupController::GetArrowButtonPressedAudio() {
    auto audio = KivoAudioManager::instance();
    if (!audio || !audio->coreAudioHooks()) return nullptr;
    return &audio->coreAudioHooks()->defaultButtonTapSound;
}

void KivoPaginatedPopupController::PlayArrowSound() {
    auto audio = KivoAudioManager::instance();
    KivoAudioHook* hook = GetArrowButtonPressedAudio();
    if (audio && hook) audio->PlayAudioHook(hook);
}

void KivoPaginatedPopupController::SetCloseButtonInteractable(bool interactable) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) { e.SetCloseButtonInteractable(interactable); });
}

void KivoPaginatedPopupController::ShowPage(int argPageIndex) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) { e.ShowPage(argPageIndex); });
}

// A result of 0 stands for the first page and also for no displayed layout.
int KivoPaginatedPopupController::GetCurrentPageIndex() const {
    KivoPaginatedPopupElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetCurrentPageIndex() : 0;
}

int KivoPaginatedPopupController::GetPageCount() const {
    KivoPaginatedPopupElements* shown = currentlyDisplayedElement();
    return shown ? static_cast<int>(shown->GetPages().size()) : 0;
}

void KivoPaginatedPopupController::SetPageRangesToShow(int argFirstPageIndex, int argLastPageIndex) {
    ForEachLayout([&](KivoPaginatedPopupElements& e) {
        // Only help layouts take the range; any other layout keeps its full list.
        if (auto* help = dynamic_cast<KivoFTUEHelpElements*>(&e))
            help->SetPageRangesToShow(argFirstPageIndex, argLastPageIndex);
    });
}

// The popup serves for one showing: its node is destroyed on dismissal, so pointers to it must not
// be kept beyond that.
void KivoPaginatedPopupController::ViewWasDismissed() { Destroy(&node()); }

// Returns true even when the close was refused or no close action is set.
bool KivoPaginatedPopupController::HandleBackButtonPressed() {
    OnCloseButtonPressed();
    return true;
}

KivoPresentationParams* KivoPaginatedPopupController::GetPresentationParams() {
    KivoPaginatedPopupElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoPaginatedPopupController::GetPresentationTarget() {
    KivoPaginatedPopupElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}
