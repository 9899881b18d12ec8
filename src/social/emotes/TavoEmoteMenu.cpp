/*
 * Builds, fills and animates the emote menu: a pool of image buttons that travel along a path
 * measured from 0 to 1, plus text buttons placed at offsets from the menu. The controller copies
 * the configured pages, hands the current one to every layout and decides when the menu may open;
 * a layout then shows the page at once or flies old buttons out and new ones in.
 * currentInterpolatePositionMap is the bookkeeping behind this, with -1 marking a free button, and
 * activeTweens keeps running tweens alive and cancellable. Init must come before LoadPages, and
 * LoadPages before ShowEmoteMenu has a page to display.
 */
#include "social/emotes/TavoEmoteMenu.h"

#include <algorithm>
#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenuButton.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoUIManagerBase.h"

REFLECT(TavoEmoteMenu) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using M = TavoEmoteMenu;
    r.Field("_layoutType", &M::_layoutType);
    r.Field("emoteButtonParent", &M::emoteButtonParent);
    r.Field("textEmoteButtonParent", &M::textEmoteButtonParent);
    r.Field("emoteButtonPrefab", &M::emoteButtonPrefab);
    r.Field("textEmoteButtonPrefab", &M::textEmoteButtonPrefab);
    r.Field("closeEmoteMenuButton", &M::closeEmoteMenuButton);
}

REFLECT(TavoEmoteMenuController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using C = TavoEmoteMenuController;
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("backupObsoleteEmotePageConfigs", &C::backupObsoleteEmotePageConfigs);
    r.Field("startingPageIndex", &C::startingPageIndex);
}

namespace {
// Tweens are dropped by identity: a completion holding its own tween shared would keep it alive for ever.
void EraseTween(std::vector<Shared<KivoTweenerBase>>& tweens, const KivoTweenerBase* tween) {
    // The pointer is only compared, not dereferenced, so erasing a tween that CancelAllAnimations
    // already dropped has no effect.
    std::erase_if(tweens, [tween](const Shared<KivoTweenerBase>& t) { return t.get() == tween; });
}
// An exception from the callback is logged here so that the caller goes on; StartWhole depends on
// that to reach the clean-ups that release its buttons and tweens.
void InvokeGuarded(const Delegate<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

void UpdateIndicators() {
    if (Ref<TavoEmoteManager> manager = TavoEmoteManager::instance()) manager->UpdateEmoteMenuIndicators(false);
}

// A true result also proves that the manager exists, which lets the callers use it afterwards
// without testing for null again.
bool BanterShows() {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    return manager && TavoEmoteManager::Static_IsBanterSupportedByApp() && manager->IsBanterViewableByApp();
}

// A completion that runs a list of clean-ups appended while the animation was set up.
struct CleanupList {
    std::vector<std::function<void()>> steps;
    void Run() {
        // The list is moved out before it runs, so a second Run finds nothing to do and the
        // captured references go once the loop is over.
        auto list = std::move(steps);
        for (auto& step : list) step();
    }
};

// One button's travel; it is forgotten, and the button free again, once the whole animation is over.
void StartMove(TavoEmoteMenu& menu, const Shared<KivoGenericTweener>& move, const Ref<TavoEmoteMenuButton>& button,
               CleanupList& cleanups) {
    menu.activeTweens.push_back(move);
    const KivoTweenerBase* moveBase = move.get();
    cleanups.steps.push_back([&menu, moveBase, button] {
        EraseTween(menu.activeTweens, moveBase);
        if (button) button->isAnimating = false;
    });
    move->Start();
}

// The tween that spans a whole reveal or hide: the caller's callback, then the clean-ups.
void StartWhole(TavoEmoteMenu& menu, float seconds, KivoTweenerBase::TweenEasing easing,
                const TavoEmoteMenu::Callback& onComplete, const std::shared_ptr<CleanupList>& cleanups) {
    auto whole = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, seconds, 0.0f, easing);
    const KivoTweenerBase* wholeBase = whole.get();
    whole->onTweenCompleted += TavoEmoteMenu::Callback(&menu, [&menu, onComplete, cleanups, wholeBase] {
        // The caller's callback runs while the buttons still count as animating; the clean-ups
        // then clear that flag and drop the moves, and the whole tween leaves the list last.
        InvokeGuarded(onComplete);
        cleanups->Run();
        EraseTween(menu.activeTweens, wholeBase);
    });
    menu.activeTweens.push_back(whole);
    whole->Start();
}
}  // namespace

// ---------------------------------------------------------------- TavoEmoteMenu

std::optional<std::vector<float>> TavoEmoteMenu::GetEvenlySpacedInterpolatePoints(int n, float min, float max) {
    if (n < 1 || max < min) return std::nullopt;
    std::vector<float> points(static_cast<size_t>(n));
    // One point sits at the start instead of dividing by zero.
    if (n == 1) {
        points[0] = min;
        return points;
    }
    // Dividing by n - 1 puts the last point on max: n = 5 over 0 to 1 gives 0, 0.25, 0.5, 0.75 and
    // 1.
    for (int i = 0; i < n; ++i)
        points[static_cast<size_t>(i)] = (max - min) * static_cast<float>(i) / static_cast<float>(n - 1) + min;
    return points;
}

void TavoEmoteMenu::Init(TavoEmoteMenuController* controller, int maxButtons,
                         const Shared<TavoEmoteConfiguration>& configuration, Callback onClose) {
    emoteMenuController = Ref<TavoEmoteMenuController>(controller);
    maxNumberOfEmoteButtons = maxButtons;
    emoteConfiguration = configuration;
    onClose_ = std::move(onClose);
    // Twice the largest page, because during a page turn old buttons may still be leaving while
    // new ones arrive: pages of up to 5 buttons give a pool of 10. GetFreeNotVisibleButtons adds
    // more if that falls short.
    CreatePooledButtonObjects(2 * maxNumberOfEmoteButtons);
    emoteButtonLerpPositions =
        GetEvenlySpacedInterpolatePoints(maxNumberOfEmoteButtons, 0, 1).value_or(std::vector<float>{});
    if (closeEmoteMenuButton) closeEmoteMenuButton->onClick.AddListener({this, [this] { InvokeGuarded(onClose_); }});
    // The first configured page sets how many text buttons exist for all pages; a later page with
    // more text configs shows only that many. Without a configured page there are none, even if
    // the controller uses its backup pages.
    const Shared<TavoEmoteButtonPage> first =
        configuration && !configuration->pages.empty() ? configuration->pages.front() : nullptr;
    const size_t textCount = first ? first->textButtonConfigs.size() : 0;
    for (size_t i = 0; i < textCount && textEmoteButtonPrefab; ++i) {
        Node* copy =
            Instantiate(textEmoteButtonPrefab, textEmoteButtonParent ? &textEmoteButtonParent->node() : &node());
        auto* button = copy ? copy->GetComponent<TavoEmoteMenuButton>() : nullptr;
        if (!button) continue;
        button->Init(controller);
        button->DisableButton();
        textEmoteButtons.emplace_back(button);
    }
}

std::vector<TavoEmoteMenuButton*> TavoEmoteMenu::CreatePooledButtonObjects(int k) {
    std::vector<TavoEmoteMenuButton*> created;
    for (int i = 0; i < k && emoteButtonPrefab; ++i) {
        Node* copy = Instantiate(emoteButtonPrefab, emoteButtonParent ? &emoteButtonParent->node() : &node());
        auto* button = copy ? copy->GetComponent<TavoEmoteMenuButton>() : nullptr;
        if (!button) continue;
        button->Init(emoteMenuController.get());
        button->DisableButton();
        currentInterpolatePositionMap[button] = -1;
        emoteButtons.emplace_back(button);
        created.push_back(button);
    }
    return created;
}

// Gives -1 for a free or unknown button, otherwise its place on the path, or the provisional 1 it
// was given when claimed.
float TavoEmoteMenu::RecordedPosition(TavoEmoteMenuButton* button) const {
    auto it = currentInterpolatePositionMap.find(button);
    return it == currentInterpolatePositionMap.end() ? -1.0f : it->second;
}

std::vector<TavoEmoteMenuButton*> TavoEmoteMenu::GetFreeNotVisibleButtons(int n) {
    std::vector<TavoEmoteMenuButton*> claimed;
    for (const Ref<TavoEmoteMenuButton>& ref : emoteButtons) {
        if (static_cast<int>(claimed.size()) >= n) break;
        TavoEmoteMenuButton* button = ref.get();
        if (!button || RecordedPosition(button) != -1.0f) continue;
        // Marked as taken at once, so an overlapping claim cannot pick the same button; the true
        // position is written when the button is placed or arrives.
        currentInterpolatePositionMap[button] = 1;
        button->DisableButton();
        claimed.push_back(button);
    }
    // New buttons are made after the loop because CreatePooledButtonObjects appends to
    // emoteButtons, which could invalidate the iteration above. With n = 6 and 4 free buttons, 2
    // are created and stay in the pool.
    const int missing = n - static_cast<int>(claimed.size());
    if (missing > 0)
        for (TavoEmoteMenuButton* button : CreatePooledButtonObjects(missing)) {
            currentInterpolatePositionMap[button] = 1;
            claimed.push_back(button);
        }
    return claimed;
}

void TavoEmoteMenu::HideAllEmoteButtons() {
    for (const Ref<TavoEmoteMenuButton>& button : emoteButtons)
        if (button) {
            currentInterpolatePositionMap[button.get()] = -1;
            button->DisableButton();
        }
    for (const Ref<TavoEmoteMenuButton>& button : textEmoteButtons)
        if (button) button->DisableButton();
}

// Yields one position per button in ascending order, which AnimateShowingEmoteButtons relies on
// when it takes the last as the farthest.
std::vector<float> TavoEmoteMenu::GetEmoteButtonPositions(const TavoEmoteButtonPage& page) const {
    const int n = static_cast<int>(page.buttonConfigs.size());
    const int lerpCount = static_cast<int>(emoteButtonLerpPositions.size());
    auto even = [n] { return GetEvenlySpacedInterpolatePoints(n, 0, 1).value_or(std::vector<float>{}); };
    switch (page.spacingType) {
        case TavoEmoteButtonPageSpacing::EvenlySpaced:
            return even();
        case TavoEmoteButtonPageSpacing::LeftAligned:
            // A page as large as the largest has no room to align within; it is spread instead.
            if (n > lerpCount) return even();
            // Takes the first n slots of the largest configured page. With 5 slots, a loaded page
            // of 4 gets 0, 0.25, 0.5 and 0.75 here, and 0.25 to 1 when right-aligned; a page of 6,
            // being 5 configured buttons and the next-page button, was already spread above.
            return {emoteButtonLerpPositions.begin(), emoteButtonLerpPositions.begin() + n};
        case TavoEmoteButtonPageSpacing::RightAligned:
            if (n > lerpCount) return even();
            return {emoteButtonLerpPositions.end() - n, emoteButtonLerpPositions.end()};
    }
    KivoLogger::LogErrorFormat("Unrecognized emote menu page spacing config: {0}", static_cast<int>(page.spacingType));
    return even();
}

std::vector<Vector3> TavoEmoteMenu::GetWorldPoints(const std::vector<float>& positions) const {
    std::vector<Vector3> points;
    points.reserve(positions.size());
    for (float t : positions) points.push_back(GetWorldPositionFromInterpolatePosition(t));
    return points;
}

std::vector<Vector3> TavoEmoteMenu::GetEvenlySpacedWorldPoints(int n) const {
    return GetWorldPoints(GetEvenlySpacedInterpolatePoints(n, 0, 1).value_or(std::vector<float>{}));
}

std::vector<Vector3> TavoEmoteMenu::GetRepresentativeUIWorldPoints() const {
    std::vector<Vector3> points;
    auto add = [&points](const std::vector<Ref<TavoEmoteMenuButton>>& buttons) {
        for (const Ref<TavoEmoteMenuButton>& button : buttons) {
            if (!button || !button->node().activeInHierarchy()) continue;
            if (auto* rect = button->node().transformAs<RectTransform>()) {
                const auto corners = rect->GetWorldCorners();
                points.insert(points.end(), corners.begin(), corners.end());
            }
        }
    };
    add(emoteButtons);
    add(textEmoteButtons);
    return points;
}

void TavoEmoteMenu::DisplayPage(const Shared<TavoEmoteButtonPage>& page, bool animate) {
    if (!page) return;
    // Remembered before any animation, so ShowEmoteMenu returns to this page even if the turn is
    // cut short.
    lastPageShown_ = page;
    const std::vector<float> positions = GetEmoteButtonPositions(*page);
    if (!animate) {
        DisplayPageImmediate(page, positions);
        return;
    }
    // No callback is passed, as the reveal below is timed from the start of the hide and not from
    // its end; the two may overlap.
    AnimateHidingEmoteButtons(nullptr);
    const float wait = emoteConfiguration ? emoteConfiguration->startRevealTweenDelayAfterHideTween : 0.0f;
    // The callback needs its own tween's address, known only once the tween is built, so it reads
    // it through this holder. Being a raw pointer, it creates no ownership cycle. The wait tween
    // stays in activeTweens until the reveal has finished.
    auto holder = std::make_shared<const KivoTweenerBase*>(nullptr);
    auto waitTween = MakeShared<KivoGenericTweener>(
        wait, Callback(this, [this, page, positions, holder] {
            const KivoTweenerBase* self = *holder;
            AnimateShowingEmoteButtons(page, static_cast<int>(page->buttonConfigs.size()), positions,
                                       {this, [this, self] { EraseTween(activeTweens, self); }});
            TryAnimateChangingTextEmoteButtons(page);
        }));
    *holder = waitTween.get();
    activeTweens.push_back(waitTween);
    waitTween->Start();
}

void TavoEmoteMenu::DisplayPageImmediate(const Shared<TavoEmoteButtonPage>& page, const std::vector<float>& positions) {
    const size_t count = page->buttonConfigs.size();
    if (count != positions.size()) {
        KivoLogger::LogErrorFormat("Cannot display page with {0} buttons and {1} button positions.", count,
                                   positions.size());
        if (Ref<TavoEmoteManager> manager = TavoEmoteManager::instance()) manager->DismissEmoteMenu(true);
        return;
    }
    HideAllEmoteButtons();
    std::vector<TavoEmoteMenuButton*> buttons = GetFreeNotVisibleButtons(static_cast<int>(count));
    for (size_t i = 0; i < buttons.size() && i < count; ++i) {
        buttons[i]->EnableButton(page->buttonConfigs[i], GetWorldPositionFromInterpolatePosition(positions[i]));
        currentInterpolatePositionMap[buttons[i]] = positions[i];
    }
    if (!BanterShows()) return;
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    for (size_t i = 0; i < page->textButtonConfigs.size() && i < textEmoteButtons.size(); ++i) {
        if (!textEmoteButtons[i]) continue;
        Vector3 offset = manager->emoteUIManager
                             ? manager->emoteUIManager->GetWorldPositionOffsetForTextEmoteButtonAtIndex(
                                   static_cast<int>(i), _layoutType)
                             : Vector3{};
        textEmoteButtons[i]->EnableButton(page->textButtonConfigs[i], node().transform().position() + offset);
    }
}

void TavoEmoteMenu::AnimateHidingEmoteButtons(Callback onComplete) {
    std::vector<TavoEmoteMenuButton*> candidates;
    for (const Ref<TavoEmoteMenuButton>& button : emoteButtons) {
        if (!button || !button->node().activeSelf()) continue;
        const float p = RecordedPosition(button.get());
        if (p >= 0 && p <= 1) candidates.push_back(button.get());
    }
    if (candidates.empty()) {
        InvokeGuarded(onComplete);
        return;
    }
    std::ranges::stable_sort(candidates, {}, [this](TavoEmoteMenuButton* b) { return RecordedPosition(b); });
    const float p0 = RecordedPosition(candidates.front());
    const float E = emoteConfiguration ? emoteConfiguration->endInterpolatePosition : 1.25f;
    const float T = emoteConfiguration ? emoteConfiguration->hideTweenTotalDuration : 0.25f;
    const auto easing = emoteConfiguration ? emoteConfiguration->hideTweenEasing : KivoTweenerBase::TweenEasing::Linear;
    const float fade = emoteConfiguration ? emoteConfiguration->emoteButtonHideTweenDuration : 0.15f;
    auto cleanups = std::make_shared<CleanupList>();
    for (TavoEmoteMenuButton* b : candidates) {
        const float p = RecordedPosition(b);
        b->isAnimating = true;
        const float span = E - p0;
        // Time is proportional to distance, so under linear easing all buttons move at one speed.
        // With E = 1.25, T = 0.25 and buttons at 0, 0.5 and 1, the durations are 0.25, 0.15 and
        // 0.05; a zero span uses T directly.
        const float d = span != 0 ? T * std::abs(E - p) / span : T;
        Ref<TavoEmoteMenuButton> ref(b);
        auto move = MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction([this, ref, p, E](float f, bool) {
                if (ref) ref->node().transform().setPosition(GetWorldPositionFromInterpolatePosition(p + (E - p) * f));
            }),
            d, 0.0f, easing, Callback(this, [this, ref] {
                // Each button becomes claimable as its own travel ends: in that example the one at
                // 1 is free after 0.05 seconds, before the whole hide is over.
                if (ref) currentInterpolatePositionMap[ref.get()] = -1;
            }));
        // The fade never outlasts the travel: a button is free for the next page only once it is gone.
        b->AnimateDisablingButton(std::min(fade, d), std::max(0.0f, d - fade), easing);
        StartMove(*this, move, ref, *cleanups);
    }
    StartWhole(*this, T, easing, onComplete, cleanups);
}

void TavoEmoteMenu::AnimateShowingEmoteButtons(const Shared<TavoEmoteButtonPage>& page, int n,
                                               const std::vector<float>& positions, Callback onComplete) {
    std::vector<TavoEmoteMenuButton*> buttons = GetFreeNotVisibleButtons(n);
    // The callback still runs when nothing can be shown, as DisplayPage uses it to drop its wait
    // tween. Past this check positions is not empty, so back() is valid.
    if (buttons.empty() || buttons.size() != positions.size()) {
        InvokeGuarded(onComplete);
        return;
    }
    const float S = emoteConfiguration ? emoteConfiguration->startInterpolatePosition : -0.25f;
    const float R = emoteConfiguration ? emoteConfiguration->revealTweenTotalDuration : 0.3f;
    const auto easing =
        emoteConfiguration ? emoteConfiguration->revealTweenEasing : KivoTweenerBase::TweenEasing::Linear;
    const float fade = emoteConfiguration ? emoteConfiguration->emoteButtonRevealTweenDuration : 0.15f;
    const float P = positions.back();
    auto cleanups = std::make_shared<CleanupList>();
    for (size_t i = 0; i < buttons.size(); ++i) {
        TavoEmoteMenuButton* b = buttons[i];
        const float e = positions[i];
        b->isAnimating = true;
        const float span = P - S;
        // Every button starts at S and waits R - d, so all arrive together at R with the farthest
        // leaving first. With S = -0.25, R = 0.3 and positions 0, 0.5 and 1, the durations are
        // 0.06, 0.18 and 0.3 and the delays 0.24, 0.12 and 0.
        const float d = std::max(0.0f, span != 0 ? R * std::abs(e - S) / span : R);
        b->AnimateEnablingButton(page->buttonConfigs[i], GetWorldPositionFromInterpolatePosition(S), fade, R - d,
                                 easing);
        Ref<TavoEmoteMenuButton> ref(b);
        auto move = MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction([this, ref, S, e](float f, bool) {
                if (ref) ref->node().transform().setPosition(GetWorldPositionFromInterpolatePosition(S + (e - S) * f));
            }),
            d, R - d, easing, Callback(this, [this, ref, e] {
                if (ref) currentInterpolatePositionMap[ref.get()] = e;
            }));
        StartMove(*this, move, ref, *cleanups);
    }
    StartWhole(*this, R, easing, onComplete, cleanups);
}

void TavoEmoteMenu::TryAnimateChangingTextEmoteButtons(const Shared<TavoEmoteButtonPage>& page) {
    if (!BanterShows() || !page) return;
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    TavoEmoteTextBanterConfiguration* banter = manager->banterConfiguration();
    bool anyVisible = false;
    for (const Ref<TavoEmoteMenuButton>& button : textEmoteButtons) {
        if (!button) continue;
        // Read before CancelAnimations, so the choice between swapping and simply showing rests on
        // the state before the cancel.
        anyVisible = anyVisible || button->IsCurrentlyVisible();
        button->CancelAnimations();
        button->isAnimating = true;
    }
    const int c = static_cast<int>(page->textButtonConfigs.size());
    if (c < 1) return;
    const float M = banter->maxDelayBeforeShowingLastTextEmoteButton;
    for (int i = 0; i < c && i < static_cast<int>(textEmoteButtons.size()); ++i) {
        Ref<TavoEmoteMenuButton> button = textEmoteButtons[static_cast<size_t>(i)];
        if (!button) continue;
        // The last button goes first: of three, index 0 waits M, index 1 half of M and index 2
        // nothing. A lone button gets 0, which avoids dividing by zero.
        const float fraction =
            c > 1 ? std::clamp(static_cast<float>(c - 1 - i) / static_cast<float>(c - 1), 0.0f, 1.0f) : 0.0f;
        float wait = M * fraction;
        const Vector3 offset =
            manager->emoteUIManager
                ? manager->emoteUIManager->GetWorldPositionOffsetForTextEmoteButtonAtIndex(i, _layoutType)
                : Vector3{};
        const Vector3 place = node().transform().position() + offset;
        Shared<TavoEmoteButtonConfig> config = page->textButtonConfigs[static_cast<size_t>(i)];
        // Visible buttons first play the hide clip and take the new config when it ends, so the
        // content does not change in view. anyVisible covers the whole group, which keeps the
        // buttons in step.
        if (anyVisible) {
            button->PlayAnimationClip(banter->hideTextEmoteButton, wait, {this, [button, config, place] {
                                                                              if (button)
                                                                                  button->EnableButtonWhileInvisible(
                                                                                      config, place);
                                                                          }});
            // The show clip waits for the hide clip as well: a stagger of 0.2 and a hide clip of
            // 0.1 start it at 0.3.
            wait += banter->hideTextEmoteButton ? banter->hideTextEmoteButton->length() : 0.0f;
        } else {
            button->EnableButtonWhileInvisible(config, place);
        }
        button->PlayAnimationClip(banter->showTextEmoteButton, wait, {this, [button] {
                                                                          if (button) button->isAnimating = false;
                                                                      }});
    }
}

void TavoEmoteMenu::CancelAllAnimations(const Shared<TavoEmoteButtonPage>& pageToDisplay) {
    // Taken out of the member first, so nothing that ending a tween triggers can alter the list
    // being walked.
    std::vector<Shared<KivoTweenerBase>> tweens = std::move(activeTweens);
    activeTweens.clear();
    for (const auto& t : tweens) t->EndTween(false, false);
    for (auto* list : {&emoteButtons, &textEmoteButtons})
        for (const Ref<TavoEmoteMenuButton>& button : *list)
            if (button) {
                button->CancelAnimations();
                button->isAnimating = false;
            }
    // Recorded positions are not reset above; showing a page without animation does that through
    // HideAllEmoteButtons. A caller that passes null needs to display a page next, as
    // ShowEmoteMenu does.
    if (pageToDisplay) DisplayPage(pageToDisplay, false);
}

// ---------------------------------------------------------------- TavoEmoteMenuController

TavoEmoteManager* TavoEmoteMenuController::emoteManager() const { return TavoEmoteManager::instance().get(); }

void TavoEmoteMenuController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<TavoEmoteMenu>::Init(currentLayout, supportedLayouts);
    TavoEmoteManager* manager = emoteManager();
    Shared<TavoEmoteConfiguration> configuration = manager ? manager->configuration : nullptr;
    const PageList& pages =
        configuration && !configuration->pages.empty() ? configuration->pages : backupObsoleteEmotePageConfigs;
    // Counted over the configured pages, before LoadPages gives each loaded page one more button,
    // so a loaded page can exceed this by one.
    int maxButtons = 0;
    for (const auto& page : pages)
        if (page) maxButtons = std::max(maxButtons, static_cast<int>(page->buttonConfigs.size()));
    ForEachLayout([&](TavoEmoteMenu& menu) {
        menu.Init(this, maxButtons, configuration, {this, [this] { CloseEmoteMenu(); }});
    });
}

void TavoEmoteMenuController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<TavoEmoteMenu>::HandleScreenSizeChanged(currentLayout);
    // Buttons are placed at world points when shown, so the page is laid out again for the new
    // size. Before pages are loaded currentPage is null and this only cancels.
    CancelAllAnimations(currentPage);
}

void TavoEmoteMenuController::LoadPages(const PageList& pagesIn, const EquippedEmotes& equippedEmotes) {
    const PageList& pages = pagesIn.empty() ? backupObsoleteEmotePageConfigs : pagesIn;
    // Pages are copied because the loop below replaces, appends and reverses buttons, which must
    // not reach the shared configuration.
    loadedEmotePages.clear();
    for (const auto& page : pages)
        if (page) loadedEmotePages.push_back(page->Copy());
    for (size_t i = 0; i < loadedEmotePages.size(); ++i) {
        TavoEmoteButtonPage& page = *loadedEmotePages[i];
        if (i < equippedEmotes.size()) {
            // Slots follow the configured order, so this must precede the reversal. An empty slot
            // keeps the page's own button, and slots beyond the page are ignored.
            const auto& equipped = equippedEmotes[i];
            for (size_t j = 0; j < equipped.size() && j < page.buttonConfigs.size(); ++j)
                if (equipped[j]) page.buttonConfigs[j] = equipped[j];
        }
        auto next = MakeShared<TavoEmoteButtonConfig>();
        next->isNextPageButton = true;
        // The last page leads back to the first: three pages give 1, 2 and 0, and a single page
        // points to itself.
        next->goToNextPageIndex = i + 1 < loadedEmotePages.size() ? static_cast<int>(i + 1) : 0;
        page.buttonConfigs.push_back(next);
        // Puts the next-page button at the start of the path: A, B, C becomes next, C, B, A.
        std::ranges::reverse(page.buttonConfigs);
    }
    DisplayPage(startingPageIndex, false);
}

void TavoEmoteMenuController::DisplayPage(int pageIndex, bool animate) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(loadedEmotePages.size())) return;
    currentPage = loadedEmotePages[static_cast<size_t>(pageIndex)];
    TavoEmoteMenu* shown = currentlyDisplayedElement();
    // Every layout receives the page so that a layout switch finds it ready; only the one on
    // display animates.
    ForEachLayout([&](TavoEmoteMenu& menu) { menu.DisplayPage(currentPage, animate && &menu == shown); });
}

// A missing UI manager counts as no view being displayed, whereas a single blocker is enough to
// refuse.
bool TavoEmoteMenuController::CanOpenEmoteMenu() const {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    return emoteMenuBlockers.empty() && !(ui && ui->IsViewDisplayed()) && TavoEmoteManager::IsEmotesEnabled();
}

void TavoEmoteMenuController::ShowEmoteMenu() {
    if (!CanOpenEmoteMenu()) return;
    if (TavoEmoteManager* manager = emoteManager()) manager->OnOpenEmoteMenu();
    // In front of whatever joined its group since, the table's hint among them.
    node().SetAsLastSibling();
    node().SetActive(true);
    // A page turn cut short by closing would still hide or fly in buttons of the page shown now.
    ForEachLayout([](TavoEmoteMenu& layout) { layout.CancelAllAnimations(nullptr); });
    // Index 0 is the fallback when the last page shown is not among the loaded ones; pages are
    // matched by identity, and LoadPages makes new copies.
    int index = 0;
    if (TavoEmoteMenu* shown = currentlyDisplayedElement()) {
        auto it = std::ranges::find(loadedEmotePages, shown->lastPageShown());
        if (it != loadedEmotePages.end()) index = static_cast<int>(it - loadedEmotePages.begin());
    }
    DisplayPage(index, false);
}

void TavoEmoteMenuController::CloseEmoteMenu() {
    // The node's own state tells whether the menu was open, so repeated closing notifies the
    // manager once.
    if (node().activeSelf())
        if (TavoEmoteManager* manager = emoteManager()) manager->OnCloseEmoteMenu();
    node().SetActive(false);
}

void TavoEmoteMenuController::AddEmoteMenuBlocker(const std::string& blockerId) {
    // Blockers are not counted: adding one id twice stores it once, and one removal lifts it.
    if (std::ranges::find(emoteMenuBlockers, blockerId) != emoteMenuBlockers.end()) return;
    emoteMenuBlockers.push_back(blockerId);
    UpdateIndicators();
}

void TavoEmoteMenuController::RemoveEmoteMenuBlocker(const std::string& blockerId) {
    if (std::erase(emoteMenuBlockers, blockerId) == 0) return;
    UpdateIndicators();
}

void TavoEmoteMenuController::ClearEmoteMenuBlockers() {
    emoteMenuBlockers.clear();
    UpdateIndicators();
}

void TavoEmoteMenuController::UpdateLayout(const std::function<void(RectTransform&)>& positioningFunction) {
    ShowLayout(KivoUIManagerBase::currentLayout());
    if (!positioningFunction) return;
    // Applied to hidden layouts too, and guarded one by one, so an exception for one layout does
    // not keep the others from being placed.
    ForEachLayout([&](TavoEmoteMenu& menu) {
        if (auto* rect = menu.node().transformAs<RectTransform>()) {
            try {
                positioningFunction(*rect);
            } catch (const std::exception& e) {
                KivoLogger::LogException(e);
            }
        }
    });
}

Bounds TavoEmoteMenuController::GetCurrentlyDisplayedElementUIWorldBounds() const {
    TavoEmoteMenu* shown = currentlyDisplayedElement();
    if (!shown || !shown->node().activeInHierarchy()) return {};
    const std::vector<Vector3> points = shown->GetRepresentativeUIWorldPoints();
    if (points.size() < 2) return {};
    // Starting from the first point keeps the origin out of the box unless the buttons really span
    // it.
    Bounds box(points.front(), Vector3{});
    for (const Vector3& p : points) box.Encapsulate(p);
    return box;
}

// Null stands for the current page here. ShowEmoteMenu calls the layouts directly with null to
// cancel without displaying anything.
void TavoEmoteMenuController::CancelAllAnimations(Shared<TavoEmoteButtonPage> pageToDisplay) {
    if (!pageToDisplay) pageToDisplay = currentPage;
    ForEachLayout([&](TavoEmoteMenu& menu) { menu.CancelAllAnimations(pageToDisplay); });
}
