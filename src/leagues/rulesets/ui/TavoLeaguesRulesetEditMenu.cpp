/*
 * Shows the visible rulesets as a carousel of cards and lets the player choose one with a card's
 * save button. The menu is the carousel's delegate: it supplies cell count and width and binds a
 * ruleset to a recycled cell, which redraws itself through RefreshCellView. Cards and cells are
 * numbered differently because of the padding, and lastKnownCardIndex is the card that arrows,
 * jumps and closing start from. On being shown, the menu may run a chain of slide, unlock
 * animation, pause and slide back. Init must come first, as it measures the card width and sets
 * the delegate.
 */
#include "leagues/rulesets/ui/TavoLeaguesRulesetEditMenu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

// rulesetDefinition and isPaddingCell are left out because GetCellView assigns them whenever a
// cell is bound.
REFLECT(TavoLeaguesRulesetCardView) {
    using V = TavoLeaguesRulesetCardView;
    r.Field("cardButton", &V::cardButton);
    r.Field("saveButton", &V::saveButton);
    r.Field("parent", &V::parent);
    r.Field("lockIcon", &V::lockIcon);
    r.Field("icon", &V::icon);
    r.Field("background", &V::background);
    r.Field("textHeader", &V::textHeader);
    r.Field("textRuleset", &V::textRuleset);
    r.Field("textSelected", &V::textSelected);
}

REFLECT(TavoLeaguesRulesetEditMenu) {
    using M = TavoLeaguesRulesetEditMenu;
    r.Field("closeButton", &M::closeButton);
    r.Field("cardCarousel", &M::cardCarousel);
    r.Field("cardPrefab", &M::cardPrefab);
    r.Field("carouselSlideTweenTime", &M::carouselSlideTweenTime);
    r.Field("unlockedCardDisplayTime", &M::unlockedCardDisplayTime);
    r.Field("carouselSlideTweenType", &M::carouselSlideTweenType);
    r.Field("arrowLeft", &M::arrowLeft);
    r.Field("arrowRight", &M::arrowRight);
    r.Field("buttonLeft", &M::buttonLeft);
    r.Field("buttonRight", &M::buttonRight);
    r.Field("cardUnlockAnimation", &M::cardUnlockAnimation);
}

namespace {
TavoLeaguesRulesetManager* Rulesets() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->rulesetManager.get() : nullptr;
}

// Taking a pointer to member lets one helper serve any hook of the set; without a manager or hooks
// the call is silent.
void PlayLeaguesHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr) (hooks->*hook).Play();
}

void PlayCoreHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&(audio->coreAudioHooks().get()->*hook));
}

// The tolerance scales with the larger value and has a floor for values near zero. Around 500 it
// is 0.0005, so 500 and 500.0003 count as equal; around 0 it is about 0.00000095.
bool Approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
    return std::fabs(a - b) < tolerance;
}

void SetAlpha(const Ref<Image>& image, float alpha) {
    if (!image) return;
    Color c = image->color();
    c.a = alpha;
    image->setColor(c);
}
}  // namespace

// ---------------------------------------------------------------- card

void TavoLeaguesRulesetCardView::OnCreated() {
    if (saveButton) saveButton->onClick.AddListener({this, &TavoLeaguesRulesetCardView::OnSavePressed});
    if (cardButton) cardButton->onClick.AddListener({this, &TavoLeaguesRulesetCardView::OnCardPressed});
}

void TavoLeaguesRulesetCardView::OnSavePressed() {
    PlayLeaguesHook(&TavoLeaguesAudioHooks::rulesetSelectUnlocked);
    if (TavoLeaguesRulesetManager* rulesets = Rulesets()) rulesets->OnSaveRuleset(false, rulesetDefinition);
}

void TavoLeaguesRulesetCardView::OnCardPressed() { PlayLeaguesHook(&TavoLeaguesAudioHooks::rulesetSelectLocked); }

// Cells are recycled, so a refresh has to undo whatever the previous ruleset left behind. A
// padding cell just hides the parent and keeps its old texts and sprites, which is why the normal
// path switches the parent on again.
void TavoLeaguesRulesetCardView::RefreshCellView() {
    if (isPaddingCell || !rulesetDefinition) {
        if (parent) parent->node().SetActive(false);
        return;
    }
    TavoLeaguesRulesetManager* rulesets = Rulesets();
    Shared<TavoLeaguesRulesetDefinition> chosen = rulesets ? rulesets->selectedRuleset : nullptr;
    // A ruleset that still reports a recent unlock is drawn as locked, so the card does not give
    // the unlock away before the animation has played.
    const bool looksLocked = rulesetDefinition->IsLocked() || rulesetDefinition->IsUnlockedRecently();
    // The match is by id; with no manager or no chosen ruleset, no card counts as selected.
    const bool selected = chosen && chosen->GetId() == rulesetDefinition->GetId();
    if (parent) parent->node().SetActive(true);
    if (lockIcon) lockIcon->node().SetActive(looksLocked);
    if (textSelected) textSelected->node().SetActive(!looksLocked);
    // The two conditions are exact opposites, so one of the two buttons is interactable at a time.
    // An unlocked, unselected card can be saved; a selected or locked one reacts through
    // cardButton, which just plays a sound.
    if (saveButton) saveButton->setInteractable(!selected && !looksLocked);
    if (cardButton) cardButton->setInteractable(selected || looksLocked);
    if (textSelected)
        textSelected->setText(
            KivoLocalization::Get(LocKey::TavoKey(selected ? "LEAGUES_RULESET_SELECTED" : "LEAGUES_RULESET_SELECT")));
    if (icon) icon->setSprite(rulesetDefinition->logo);
    if (background) background->setSprite(rulesetDefinition->background);
    if (textHeader) textHeader->setText(rulesetDefinition->GetUnlockTextAsDescription());
    if (textRuleset) textRuleset->setText(rulesetDefinition->rulesText.Get());
}

// ---------------------------------------------------------------- carousel

void TavoLeaguesRulesetEditMenu::Init() {
    if (closeButton) {
        // Listeners already on the button are dropped, so a press runs this close handler alone.
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener({this, [this] { HandleCloseButtonClicked(true); }});
    }
    if (buttonLeft) buttonLeft->onClick.AddListener({this, [this] { SlideCarouselToNextCard(-1); }});
    if (buttonRight) buttonRight->onClick.AddListener({this, [this] { SlideCarouselToNextCard(+1); }});
    // The width is measured before Populate because GetCellViewSize and the scroll positions are
    // built on it. Without a prefab or a RectTransform it stays 0.
    if (cardPrefab)
        if (auto* rect = cardPrefab->node().transformAs<RectTransform>()) savedCellViewSize = rect->rect().width;
    if (!cardCarousel) return;
    cardCarouselTransform = Ref<RectTransform>(cardCarousel->node().transformAs<RectTransform>());
    // The delegate is set before Populate, whose ReloadData needs someone to ask for cells. The
    // scroll handlers are attached after it, so scroll events raised during that first reload do
    // not reach OnScrolled.
    cardCarousel->setCarouselDelegate(this);
    if (ScrollView* view = cardCarousel->scrollView())
        if (view->content) view->content->setAnchoredPosition({0, 0});
    Populate();
    cardCarousel->onDragEndedAction = {this, &TavoLeaguesRulesetEditMenu::OnDragEnded};
    cardCarousel->onScrolled.Add({this, &TavoLeaguesRulesetEditMenu::OnScrolled});
}

// Without a manager the list becomes empty. lastKnownCardIndex is not reset here, so code that
// indexes the list with it checks or clamps it against the new size.
void TavoLeaguesRulesetEditMenu::Populate() {
    TavoLeaguesRulesetManager* rulesets = Rulesets();
    rulesetDefinitions = rulesets ? rulesets->GetAllVisibleDefinitions() : std::vector<Definition>{};
    if (cardCarousel) cardCarousel->ReloadData();
}

void TavoLeaguesRulesetEditMenu::OnDragEnded() {
    // The carousel snaps by itself; the card it settles on is the one known.
    SetLastKnownCardIndex(GetCurrCardIndexFromCarousel(), false);
}

// Keeps the scroll between the centred positions of the first and last card, so a padding cell
// cannot be dragged to the centre. With a single card both limits coincide and the carousel is
// held in place.
void TavoLeaguesRulesetEditMenu::OnScrolled(float position) {
    if (rulesetDefinitions.empty() || !cardCarousel) return;
    const float first = GetScrollPositionForCardIndex(0);
    const float last = GetScrollPositionForCardIndex(static_cast<int>(rulesetDefinitions.size()) - 1);
    const float clamped = Mathf::Clamp(position, std::min(first, last), std::max(first, last));
    // Ends the correction once the position is within range; if setScrollPosition raises
    // onScrolled again, the clamped value stops here instead of recursing.
    if (Approximately(clamped, position)) return;
    cardCarousel->setScrollPosition(clamped);
    cardCarousel->DecorateActiveCells();
}

int TavoLeaguesRulesetEditMenu::GetCurrCardIndexFromCarousel() const {
    if (!cardCarousel) return -1;
    const int dataIndex = cardCarousel->GetCellViewIndexAtPosition(0.5f);
    // With three cards the cells are 0 to 4. The front padding cell gives -1 and the rear one
    // gives 3, and SetLastKnownCardIndex rejects both.
    return dataIndex < 0 ? -1 : DataIndexToCard(dataIndex);
}

// Computes the cell's start and shifts it back by half of the view space left over. With no start
// padding, width 300, spacing 20 and view size 500, card 0 is cell 1: it starts at 320 and is
// centred at 320 - 100 = 220. Card 1 is centred at 540.
float TavoLeaguesRulesetEditMenu::GetScrollPositionForCardIndex(int cardIndex) const {
    if (!cardCarousel) return 0;
    const float start = cardCarousel->paddingStart +
                        static_cast<float>(CardToDataIndex(cardIndex)) * (savedCellViewSize + cardCarousel->spacing);
    return start + (savedCellViewSize - cardCarousel->viewSize()) / 2;
}

// Records the card that is now current, dims an arrow at its end of the list and clears the
// ruleset's recent-unlock mark, since its card has been reached. An index out of range or equal to
// the known one changes nothing, so a repeated report causes no second tick.
void TavoLeaguesRulesetEditMenu::SetLastKnownCardIndex(int cardIndex, bool playSound) {
    if (rulesetDefinitions.empty()) Populate();
    const int count = static_cast<int>(rulesetDefinitions.size());
    if (cardIndex < 0 || cardIndex >= count || cardIndex == lastKnownCardIndex) return;
    lastKnownCardIndex = cardIndex;
    if (playSound) PlayCoreHook(&KivoCoreAudioHooks::carouselScrollTick);
    // With one card both conditions hold and both arrows are dimmed.
    SetAlpha(arrowLeft, cardIndex == 0 ? 0.4f : 1.0f);
    SetAlpha(arrowRight, cardIndex == count - 1 ? 0.4f : 1.0f);
    rulesetDefinitions[static_cast<size_t>(cardIndex)]->ToggleUnlockedRecently(false);
}

void TavoLeaguesRulesetEditMenu::UpdateLastKnownIndex() { SetLastKnownCardIndex(GetCurrCardIndexFromCarousel(), true); }

// Moves to a card, clamping the index into the list. The index is recorded before the check for an
// active carousel, so a jump requested while it is hidden is not lost:
// ResyncCarouselWithLastKnownIndex applies it later.
void TavoLeaguesRulesetEditMenu::JumpToIndex(int cardIndex, float tweenTime, ListTweenType tweenType, bool playSound) {
    const int count = static_cast<int>(rulesetDefinitions.size());
    if (count == 0) return;
    cardIndex = std::clamp(cardIndex, 0, count - 1);
    SetLastKnownCardIndex(cardIndex, false);
    if (!cardCarousel || !cardCarousel->node().activeInHierarchy()) return;
    if (playSound) {
        // Starting from the card in view keeps the first scroll event from ticking for a card that
        // was already there. Remove before Add leaves a single subscription even if an earlier
        // slide has not detached its own.
        tickCard_ = GetCurrCardIndexFromCarousel();
        cardCarousel->onScrolled.Remove({this, &TavoLeaguesRulesetEditMenu::OnSlideTick});
        cardCarousel->onScrolled.Add({this, &TavoLeaguesRulesetEditMenu::OnSlideTick});
    }
    // Speed left over from a drag would otherwise keep pushing the content while the jump moves
    // it.
    if (ScrollView* view = cardCarousel->scrollView()) view->setVelocity({0, 0});
    cardCarousel->JumpToDataIndex(CardToDataIndex(cardIndex), cardCarousel->snapJumpToOffset,
                                  cardCarousel->snapCellCenterOffset, cardCarousel->snapUseCellSpacing, tweenType,
                                  tweenTime);
}

// Plays a tick when the card in view changes during a slide, and detaches itself at the first
// scroll event that finds the slide over, so later dragging makes no ticks through it.
void TavoLeaguesRulesetEditMenu::OnSlideTick(float) {
    if (!cardCarousel || !cardCarousel->isTweening()) {
        if (cardCarousel) cardCarousel->onScrolled.Remove({this, &TavoLeaguesRulesetEditMenu::OnSlideTick});
        return;
    }
    const int card = GetCurrCardIndexFromCarousel();
    if (card == tickCard_) return;
    tickCard_ = card;
    PlayCoreHook(&KivoCoreAudioHooks::carouselScrollTick);
}

void TavoLeaguesRulesetEditMenu::SlideCarouselToNextCard(int direction) {
    const int count = static_cast<int>(rulesetDefinitions.size());
    if (count == 0) return;
    // At either end the clamped target equals the known card, so the press neither moves nor
    // sounds. With no known card (-1), both arrows lead to card 0: -1 + 1 is 0, and -2 is clamped
    // to 0.
    const int target = std::clamp(lastKnownCardIndex + direction, 0, count - 1);
    if (target == lastKnownCardIndex) return;
    JumpToIndex(target, carouselSlideTweenTime, carouselSlideTweenType, false);
    PlayCoreHook(&KivoCoreAudioHooks::carouselArrowTap);
}

void TavoLeaguesRulesetEditMenu::ResyncCarouselWithLastKnownIndex() {
    // A running slide is left to finish, because an immediate jump would cut it short.
    if (!cardCarousel || cardCarousel->isTweening() || lastKnownCardIndex < 0) return;
    JumpToIndex(lastKnownCardIndex, 0, ListTweenType::Immediate, false);
    cardCarousel->DecorateActiveCells();
}

void TavoLeaguesRulesetEditMenu::RefreshCells() {
    if (cardCarousel) cardCarousel->RefreshActiveCells();
}

// Closing by the button first moves the known card to the selected ruleset, so the callback gets
// that one and not the card last browsed to. Other ways of closing pass the last known card. If
// nothing matches, the index becomes -1, the callback gets null and the next showing populates the
// list again.
void TavoLeaguesRulesetEditMenu::HandleCloseButtonClicked(bool byCloseButton) {
    TavoLeaguesRulesetManager* rulesets = Rulesets();
    if (byCloseButton && rulesets) {
        Definition selected = rulesets->GetSelectedRuleset(true);
        auto it = std::find(rulesetDefinitions.begin(), rulesetDefinitions.end(), selected);
        lastKnownCardIndex = it == rulesetDefinitions.end() ? -1 : static_cast<int>(it - rulesetDefinitions.begin());
    }
    Definition centred = lastKnownCardIndex >= 0 && lastKnownCardIndex < static_cast<int>(rulesetDefinitions.size())
                             ? rulesetDefinitions[static_cast<size_t>(lastKnownCardIndex)]
                             : nullptr;
    // Calling a copy keeps the function alive if the callback replaces or clears
    // onButtonCloseClicked while it runs.
    CloseAction close = onButtonCloseClicked;
    if (close) close(byCloseButton, centred);
}

// Does nothing more unless a recently unlocked ruleset is in the list. Then the steps chain
// through callbacks: slide to the card, play the unlock, restore the ruleset's state, wait, and
// slide to the selected ruleset. With the default times and no clip, the slide back starts after
// 0.25 + 0.25 + 0.75 = 1.25.
void TavoLeaguesRulesetEditMenu::OnViewWasShown() {
    if (lastKnownCardIndex < 0) Populate();
    TavoLeaguesRulesetManager* rulesets = Rulesets();
    Definition r = rulesets ? rulesets->GetRecentlyUnlockedRuleset() : nullptr;
    if (rulesetDefinitions.empty() || !r) return;
    auto it = std::find(rulesetDefinitions.begin(), rulesetDefinitions.end(), r);
    if (it == rulesetDefinitions.end()) return;
    const int card = static_cast<int>(it - rulesetDefinitions.begin());
    // Shown locked first, then it unlocks in front of the user.
    r->SetHiddenWhenLockedOverride(false);
    r->ResetUnlockConditionMet();
    // Redraws before the slide starts, so the card comes into view in the state just set.
    RefreshCells();
    JumpToIndex(card, carouselSlideTweenTime, carouselSlideTweenType, true);
    // Ends the steps of an earlier showing, which could otherwise slide the carousel in the middle
    // of this one.
    ClearTimers();
    // The wait is as long as the slide, so the animation begins when the card has arrived.
    unlockStep_ = MakeShared<KivoGenericTweener>(
        carouselSlideTweenTime, Delegate<void()>(this, [this, card, r] {
            StartCardUnlockAnimation(card, r, carouselSlideTweenTime, [this, r] {
                // Undoes the two temporary changes made above, and the refresh then draws the card
                // from its real state.
                r->ResetHiddenWhenLockedOverride();
                r->SetUnlockConditionMet();
                r->ToggleUnlockedRecently(false);
                RefreshCells();
                returnStep_ = MakeShared<KivoGenericTweener>(
                    unlockedCardDisplayTime, Delegate<void()>(this, [this] {
                        TavoLeaguesRulesetManager* m = Rulesets();
                        Definition selected = m ? m->GetSelectedRuleset(true) : nullptr;
                        auto at = std::find(rulesetDefinitions.begin(), rulesetDefinitions.end(), selected);
                        // If the selected ruleset is not in the list, the carousel stays on the
                        // unlocked card.
                        if (at != rulesetDefinitions.end())
                            JumpToIndex(static_cast<int>(at - rulesetDefinitions.begin()), carouselSlideTweenTime,
                                        carouselSlideTweenType, true);
                    }));
                returnStep_->Start();
            });
        }));
    unlockStep_->Start();
}

void TavoLeaguesRulesetEditMenu::StartCardUnlockAnimation(int cardIndex, const Definition&, float delay,
                                                          std::function<void()> done) {
    if (cardUnlockAnimationTweener) {
        cardUnlockAnimationTweener->EndTween(true, false);
        cardUnlockAnimationTweener = nullptr;
    }
    ClipPlayer* player = nullptr;
    // The search covers just the active cells, so the player stays null when the card is out of
    // view or has no ClipPlayer.
    if (cardCarousel)
        for (const Ref<RecyclingListCell>& cell : cardCarousel->activeCellViews())
            if (cell && cell->dataIndex == CardToDataIndex(cardIndex)) player = cell->node().GetComponent<ClipPlayer>();
    cardUnlockAnimationComponent = Ref<ClipPlayer>(player);
    auto finish = Delegate<void()>(this, [done] {
        if (done) done();
    });
    if (player && cardUnlockAnimation) {
        // Cells are reused, so the player may already hold the clip from an earlier run; it is
        // added only if no state has its name.
        if (!player->state(cardUnlockAnimation->name())) player->AddClip(cardUnlockAnimation);
        cardUnlockAnimationTweener = MakeShared<KivoEngineAnimationTweener>(
            cardUnlockAnimationComponent, cardUnlockAnimation, 0.0f, KivoITweener::TweenEasing::Linear, finish);
        cardUnlockAnimationTweener->Start();
        return;
    }
    // With nothing to animate, a plain timer still calls done after the delay, so the caller's
    // chain continues. Being kept in unlockStep_, it is ended by ClearTimers too.
    unlockStep_ = MakeShared<KivoGenericTweener>(delay, finish);
    unlockStep_->Start();
}

// Five rulesets give seven cells. An empty list gives none, rather than two padding cells with
// nothing between them.
int TavoLeaguesRulesetEditMenu::GetNumberOfCells(RecyclingList&) {
    return rulesetDefinitions.empty() ? 0 : static_cast<int>(rulesetDefinitions.size()) + 2 * NUM_PADDING_CELLS;
}

// Padding cells are as wide as cards; GetScrollPositionForCardIndex relies on this equal width.
float TavoLeaguesRulesetEditMenu::GetCellViewSize(RecyclingList&, int) { return savedCellViewSize; }

RecyclingListCell* TavoLeaguesRulesetEditMenu::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!cardPrefab) return nullptr;
    // A null from the list and a cell of another type both end up in the error branch, as
    // dynamic_cast yields null for either.
    auto* card = dynamic_cast<TavoLeaguesRulesetCardView*>(list.GetCellView(cardPrefab.get()));
    if (!card) {
        KivoLogger::LogError("Invalid cell sent to GetCellView");
        return nullptr;
    }
    const int index = DataIndexToCard(dataIndex);
    const bool inList = index >= 0 && index < static_cast<int>(rulesetDefinitions.size());
    // Both fields are written on every binding, so a cell reused as padding does not keep its
    // former ruleset.
    card->isPaddingCell = !inList;
    card->rulesetDefinition = inList ? rulesetDefinitions[static_cast<size_t>(index)] : nullptr;
    card->RefreshCellView();
    return card;
}

void TavoLeaguesRulesetEditMenu::DecorateCellView(KivoCarouselScroller&, RecyclingListCell& cellView, float, int, int) {
    auto* card = dynamic_cast<TavoLeaguesRulesetCardView*>(&cellView);
    if (!card) {
        KivoLogger::LogError("Invalid cell sent to DecorateCellView");
        return;
    }
    card->RefreshCellView();
}

void TavoLeaguesRulesetEditMenu::OnEnabled() {
    // Skips an enable that follows no disable. After a disable, the carousel catches up with a
    // card index recorded while it could not move.
    if (!currentlyDisabled) return;
    currentlyDisabled = false;
    ResyncCarouselWithLastKnownIndex();
}

void TavoLeaguesRulesetEditMenu::ClearTimers() {
    if (unlockStep_) unlockStep_->EndTween(false, false);
    if (returnStep_) returnStep_->EndTween(false, false);
    unlockStep_ = nullptr;
    returnStep_ = nullptr;
}

void TavoLeaguesRulesetEditMenu::OnDestroyed() {
    ClearTimers();
    if (cardUnlockAnimationTweener) cardUnlockAnimationTweener->EndTween(true, false);
    if (cardCarousel) {
        cardCarousel->onScrolled.Remove({this, &TavoLeaguesRulesetEditMenu::OnScrolled});
        // A slide cut off by destruction has not detached OnSlideTick itself, so it is removed
        // here along with OnScrolled.
        cardCarousel->onScrolled.Remove({this, &TavoLeaguesRulesetEditMenu::OnSlideTick});
    }
}
