// The souvenir deal's tokens (a coin on each token card, flying to the header as its card turns
// up) and the airplane that crosses the screen before the map or a souvenir deal.
#include <algorithm>

#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/tokens/KivoTravelSouvenirAirplane.h"
#include "events/souvenir/tokens/KivoTravelSouvenirCardToken.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

namespace {
// A missing toolbar counts as hidden, so callers can test this without checking for the toolbar
// first.
bool ToolbarShowing(KivoUIManager& ui) { return ui.toolBar && ui.toolBar->IsToolbarShowing(); }

// The toolbar and the header's statistics give way together, so a coin's path stays clear.
void ToggleToolbarWithStats(KivoUIManager& ui) {
    // The toggle has to come first: the next line reads the toolbar's state afresh, and the
    // statistics follow whatever it reports after the change.
    ui.ToggleToolbar();
    if (ui.inGameHeader) ui.inGameHeader->SetStatsContainerVisiblity(ToolbarShowing(ui), true);
}
}  // namespace

// ---- tokens on the cards

void KivoTravelSouvenirEventsManager::AttachTokensToCards() {
    // The template is loaded on first need and then kept, and one already set on the manager is
    // used as it is. If loading fails the field stays null, the next deal tries again, and
    // AttachToken logs an error for each card it can't serve.
    if (!cardTokenTemplate)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->prefabDefs())
            cardTokenTemplate = KivoLazyLoadingDefinitions::LoadTemplate(ui->prefabDefs()->travelSouvenirCardTokenPath);
    // A deal whose objective has no token goal leaves here, before any listener or screen-size
    // subscription is set up.
    KivoDealObjectiveFindTravelTokenGoal* goal = currentDealObjective ? currentDealObjective->tokenGoal() : nullptr;
    if (!goal) return;
    for (const auto& [id, card] : goal->GetTokenCards())
        if (card) AttachToken(id, *card);
    // The listeners go on after the coins are recorded, because both handlers look the coin up by
    // card id and do nothing when it isn't there.
    currentDealObjective->SetTokenListeners(
        {this, [this](int32_t id, int32_t found, int32_t total) { OnTokenRevealed(id, found, total); }},
        {this, [this](int32_t id, int32_t found, int32_t total) { OnTokenHidden(id, found, total); }});
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->SubscribeToScreenSizeChanged({this, &KivoTravelSouvenirEventsManager::HandleScreenSizeChanged});
}

// A resize ends running coins through their end action rather than dropping them, so the header's
// progress is still brought up to date.
void KivoTravelSouvenirEventsManager::HandleScreenSizeChanged(const KivoLayout&) { CancelTokenAnimations(); }

// Takes a coin from the pool, or makes a new one when the pool has none to give, and records it
// under the card's id. When neither works the card simply has no coin: later reveals and hides
// find no record for it and return.
void KivoTravelSouvenirEventsManager::AttachToken(int32_t cardId, KivoCard& card) {
    Ref<KivoTravelSouvenirCardToken> token;
    // Pool entries that no longer refer to a token are thrown away on the way. With a pool of a
    // live token followed by an empty entry, the empty one is popped first and the loop goes on to
    // the live one.
    while (!token && !cardTokenPool.empty()) {
        token = cardTokenPool.back();
        cardTokenPool.pop_back();
    }
    if (!token) {
        if (!cardTokenTemplate) {
            KivoLogger::LogError(
                "Travel Souvenir Events Error: Failed to create travel card token, please configure lazy loading "
                "definitions");
            return;
        }
        // New coins are made under the manager's own node; Attach below then ties them to their
        // card.
        Node* made = Instantiate(cardTokenTemplate, &node());
        token = Ref<KivoTravelSouvenirCardToken>(made ? made->GetComponent<KivoTravelSouvenirCardToken>() : nullptr);
        if (!token) {
            // A node without the token component would be recorded nowhere and so never removed,
            // hence it is destroyed before giving up.
            if (made) Destroy(made);
            KivoLogger::LogError(
                "Travel Souvenir Events Error: Failed to create travel card token, please configure lazy loading "
                "definitions");
            return;
        }
    }
    // A coin from the pool went through Disable when it was put away, so its node is switched on
    // again before it is attached.
    token->node().SetActive(true);
    token->Attach(card, KivoCard::Side::Back);
    // A card can have one recorded coin. If its id is already taken the newcomer wins, and the old
    // coin is destroyed rather than pooled, so it can't stay behind without a record.
    if (auto it = cardTokenInstances.find(cardId); it != cardTokenInstances.end()) {
        KivoLogger::LogError(Format("Travel Event Error: Travel token already exists for card {0} of {1}",
                                    KivoCard::GetCardRankName(card.rank), KivoCard::GetCardSuitName(card.suit)));
        if (it->second) Destroy(&it->second->node());
        cardTokenInstances.erase(it);
    }
    cardTokenInstances[cardId] = token;
}

void KivoTravelSouvenirEventsManager::CancelTokenAnimations() {
    // A cancelled coin runs its end action, which may change the records: walk a copy.
    const auto tokens = cardTokenInstances;
    // Each coin's end action leads to OnTokenAnimationComplete. When the goal is already over, the
    // last coin to stop calls RemoveAllTokens, which empties the map this copy was taken from.
    for (const auto& [id, token] : tokens)
        if (token) token->CancelAnimation(true);
}

// Takes the coins off the table at the end of a deal. With clearPool false they are kept for the
// next deal as far as the pool has room; with clearPool true both they and the pooled ones are
// destroyed.
void KivoTravelSouvenirEventsManager::RemoveAllTokens(bool clearPool) {
    // The last coin's end action asks for this again from inside the walk below.
    if (removingTokens_) return;
    removingTokens_ = true;
    // The flag is lowered by a destructor so that every way out of the function resets it. If it
    // stayed up, all later calls would return at once and coins would pile up.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{removingTokens_};
    // Animations are ended before the copy below is taken, so changes their end actions make to
    // the records are already in it.
    CancelTokenAnimations();
    const auto tokens = cardTokenInstances;
    for (const auto& [id, token] : tokens) {
        // A coin is handled only if it is still the one recorded under its id. One that was
        // removed or replaced during the walk is passed over instead of being pooled or destroyed
        // twice.
        auto recorded = cardTokenInstances.find(id);
        if (!token || recorded == cardTokenInstances.end() || recorded->second != token) continue;
        // The size is checked anew for each coin. If the pool is one short of its capacity and
        // three coins remain, the first is pooled and the other two are destroyed.
        if (clearPool || cardTokenPool.size() >= CARD_TOKEN_POOL_CAPACITY) {
            Destroy(&token->node());
        } else {
            token->Disable();
            cardTokenPool.push_back(token);
        }
    }
    cardTokenInstances.clear();
    if (clearPool) {
        // These are coins left from earlier deals: with clearPool set, the walk above adds nothing
        // to the pool.
        for (const Ref<KivoTravelSouvenirCardToken>& token : cardTokenPool)
            if (token) Destroy(&token->node());
        cardTokenPool.clear();
    }
}

// OnTokenAnimationComplete uses this to tell whether the coin that just ended was the last one
// moving.
int32_t KivoTravelSouvenirEventsManager::GetNumTokenAnimationsInProgress() const {
    int32_t running = 0;
    for (const auto& [id, token] : cardTokenInstances)
        if (token && token->IsAnimating()) ++running;
    return running;
}

float KivoTravelSouvenirEventsManager::GetLongestTokenAnimationTimeLeft() const {
    float longest = 0;
    for (const auto& [id, token] : cardTokenInstances)
        if (token) longest = std::max(longest, token->GetAnimationTimeRemaining());
    return longest;
}

// Goes by the coin records, not by which side the card shows, so it stays true after the card is
// turned up until its coin is removed. A null stack or a stack without a top card gives false.
bool KivoTravelSouvenirEventsManager::IsTopCardToken(const KivoCardStack* stack) const {
    KivoCard* top = stack ? stack->GetTopCard() : nullptr;
    return top && cardTokenInstances.contains(GetUniqueCardId(*top)) && currentDealObjective;
}

// When cards are lifted off a tableau stack, the coin on the face-down card right beneath them
// flashes. Every unmet condition just means no flash.
void KivoTravelSouvenirEventsManager::OnCardsDragStarted(KivoTouchCardGroup& group) {
    KivoCardStack* source = group.sourceStack();
    if (!source || source->type != KivoCardStack::StackType::TABLEAU) return;
    // The stack still counts the dragged cards here. Dragging 3 of 7 gives 7 - 3 - 1 = 3, the
    // index of the card just below the group at 4 to 6; dragging the whole stack gives -1 and
    // nothing is uncovered.
    const int uncovered = source->count() - group.count() - 1;
    if (uncovered < 0) return;
    KivoCard* card = source->cards[size_t(uncovered)].get();
    if (!card || card->sideShown() != KivoCard::Side::Back || !currentDealObjective || !tokenAnimationParameters)
        return;
    auto it = cardTokenInstances.find(GetUniqueCardId(*card));
    if (it == cardTokenInstances.end() || !it->second) return;
    KivoDealObjectiveFindTravelTokenGoal* goal = currentDealObjective->tokenGoal();
    const int32_t found = goal ? int32_t(goal->GetFoundTokens().size()) : 0;
    const int32_t total = goal ? int32_t(goal->GetTokenCards().size()) : 0;
    // The second argument tells whether this is the last coin still to be found. The card is face
    // down and not yet counted, so with 3 coins and 2 found, 2 >= 3 - 1 holds; with only 1 found
    // it does not.
    it->second->PlayFlashAnimation(*tokenAnimationParameters, found >= total - 1, true);
}

// Called through the objective's listener when a token card turns up; it clears the way and sends
// the coin off. Without animation parameters nothing starts, so no end action runs for this coin
// either.
void KivoTravelSouvenirEventsManager::OnTokenRevealed(int32_t cardId, int32_t tokensFound, int32_t tokenCards) {
    if (!tokenAnimationParameters) {
        KivoLogger::LogError(
            "Travel Souvenir Events Error: Unable to start token coin animation, please configure the animation "
            "parameters on the scene instance");
        return;
    }
    auto it = cardTokenInstances.find(cardId);
    if (it == cardTokenInstances.end() || !it->second) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Only landscape hides the toolbar for the flight. OnTokenAnimationComplete brings it back
    // after a delay.
    if (ui && KivoUIManager::isLandscape() && ToolbarShowing(*ui)) ToggleToolbarWithStats(*ui);
    Ref<KivoTouchInputManager> touch = KivoTouchInputManager::instance();
    it->second->AnimateCoinToObjectiveHeader(*tokenAnimationParameters, {this, [this] { OnTokenAnimationComplete(); }},
                                             touch && touch->IsDraggingCardGroup(), tokensFound, tokenCards);
}

// The card was turned back down, so its coin is stopped. The counts are ignored because the end
// action reads the progress from the goal itself.
void KivoTravelSouvenirEventsManager::OnTokenHidden(int32_t cardId, int32_t, int32_t) {
    auto it = cardTokenInstances.find(cardId);
    if (it != cardTokenInstances.end() && it->second) it->second->CancelAnimation(true);
}

// The end action of every coin, whether it arrived or was cancelled. The header's progress is
// updated here and not at the reveal, so the number changes when the coin's animation ends.
void KivoTravelSouvenirEventsManager::OnTokenAnimationComplete() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoObjectiveGoal* goal = Goal();
    if (ui && ui->inGameHeader && goal) {
        ui->inGameHeader->UpdateObjectiveProgressDisplay(*goal);
        // Coins are cleared only once the goal has left InProgress and no other coin is moving. If
        // two were turned up close together, the first to end leaves the clearing to the second.
        if (goal->currentGoalState() > GoalState::InProgress && GetNumTokenAnimationsInProgress() == 0)
            RemoveAllTokens(false);
    }
    if (ui && KivoUIManager::isLandscape() && !ToolbarShowing(*ui))
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartCountdownTimer(TOGGLE_TOOLBAR_LANDSCAPE_DELAY,
                                        {this, [this](KivoTimerBase&) {
                                             // Goal and UI are looked up again when the timer
                                             // fires, since the deal may have changed during the
                                             // delay. A goal that is already Awarded leaves the
                                             // toolbar hidden.
                                             KivoObjectiveGoal* now = Goal();
                                             Ref<KivoUIManager> later = KivoUIManager::instance();
                                             if (later && !(now && now->currentGoalState() == GoalState::Awarded))
                                                 ToggleToolbarWithStats(*later);
                                         }});
}

// ---- the airplane

void KivoTravelSouvenirEventsManager::ShowAirplaneTransitionBeforeDeal() {
    // The hub is dismissed and the new game dealt only after the airplane has crossed, so both
    // happen behind it. The interstitial is held back before the deal is started.
    ShowAirplane(0, {this, [this] {
                         if (KivoEventsHubManager::IsFeatureAvailable())
                             KivoEventsHubManager::instance()->DismissEventsHub(false);
                         if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->SetDontShowNextInterstitial();
                         DealNextTravelEventGame();
                     }});
}

// Builds the airplane under the UI root and hands it to StartAirplaneTransition. The action may
// run before this returns, so callers must have everything it needs ready beforehand.
void KivoTravelSouvenirEventsManager::ShowAirplane(float initialDelay, Delegate<void()> showAction) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    RectTransform* root = ui ? ui->GetUiRoot() : nullptr;
    Shared<Template> prefab =
        ui && ui->prefabDefs()
            ? KivoLazyLoadingDefinitions::LoadTemplate(ui->prefabDefs()->travelSouvenirAirplaneTransitionUI)
            : nullptr;
    Node* node = prefab && root ? Instantiate(prefab, &root->node()) : nullptr;
    auto* airplane = node ? node->GetComponent<KivoTravelSouvenirAirplane>() : nullptr;
    auto* rect = node ? dynamic_cast<RectTransform*>(&node->transform()) : nullptr;
    if (!airplane || !rect) {
        // Without the airplane what it would have covered happens at once.
        if (node) Destroy(node);
        DelegateExtensions::InvokeNullCheck(showAction);
        return;
    }
    // An anchored rect is as wide as its size delta plus its anchor span times its parent's width,
    // so this makes the blocker as wide as the canvas. With a canvas of 1000, a plane of 400 and
    // anchors from 0 to 1, the delta is 600 and the width 400 + 600 = 1000.
    const float width = root->rect().width;
    if (RectTransform* blocker = airplane->mapBlocker())
        blocker->setSizeDelta(
            {width - (blocker->anchorMax().x - blocker->anchorMin().x) * rect->rect().width, blocker->sizeDelta().y});
    // The plane stays hidden until the tween's began callback switches it on.
    node->SetActive(false);
    Ref<Node> plane(node);
    // After the action the plane is moved behind its siblings in order, so that UI the action
    // added to the same root doesn't come after it.
    StartAirplaneTransition(*airplane, *rect, initialDelay, width, {this, [showAction, plane] {
                                                                        DelegateExtensions::InvokeNullCheck(showAction);
                                                                        if (plane) plane->SetAsLastSibling();
                                                                    }});
}

// Runs the whole crossing as a chain: the flight, one frame's wait, the action, another frame's
// wait, then a fade that destroys the plane. The callbacks hold references and test them, as the
// plane may be gone before its turn comes.
void KivoTravelSouvenirEventsManager::StartAirplaneTransition(KivoTravelSouvenirAirplane& airplane, RectTransform& rect,
                                                              float initialDelay, float canvasWidth,
                                                              Delegate<void()> showAction) {
    airplane.AttemptConfigureCloudParticlesLandscape();
    Ref<KivoTravelSouvenirAirplane> plane(&airplane);
    Ref<RectTransform> target(&rect);
    // The path runs two canvas widths to either side of the centre. For a width of 1000 the plane
    // starts at 2000, is at 0 halfway and ends at -2000.
    const Vector2 from{2 * canvasWidth, 0};
    const Vector2 to{-2 * canvasWidth, 0};
    auto fly = MakeShared<KivoGenericTweener>(
        [target, from, to](float f, bool) {
            if (target) target->setAnchoredPosition(Vector2::LerpUnclamped(from, to, f));
        },
        AIRPLANE_FLY_DURATION, initialDelay, KivoTweenerBase::TweenEasing::Linear);
    // Input goes off when the tween begins and comes back in the cleanup callback below; the two
    // belong together.
    fly->onTweenBegan +=
        KivoTweenerBase::OnTweenBeganCallback{this, [plane] {
                                                  if (plane) plane->node().SetActive(true);
                                                  if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                                                      ui->DisableInput();
                                              }};
    fly->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [this, plane, showAction] {
            if (plane && plane->particles()) plane->particles()->SetActive(false);
            Ref<KivoTimerManager> timers = KivoTimerManager::instance();
            // Without timers the frame waits can't be made, so the action runs at once and the
            // plane goes without a fade.
            if (!timers) {
                DelegateExtensions::InvokeNullCheck(showAction);
                if (plane) Destroy(&plane->node());
                return;
            }
            // The action gets a frame of its own after the flight, and the fade starts a frame
            // later still, so the heavy work and the fade don't share a frame.
            timers->StartFrameTimer(
                1, {this, [this, plane, showAction](KivoTimerBase&) {
                        DelegateExtensions::InvokeNullCheck(showAction);
                        Ref<KivoTimerManager> next = KivoTimerManager::instance();
                        if (!next) return;
                        next->StartFrameTimer(
                            1, {this, [plane](KivoTimerBase&) {
                                    if (!plane) return;
                                    CanvasGroup* group = plane->canvasGroup();
                                    if (!group) {
                                        Destroy(&plane->node());
                                        return;
                                    }
                                    auto fade = KivoCanvasGroupAlphaTweener::GetPooledTween(
                                        1, 0, Ref<CanvasGroup>(group), AIRPLANE_FADE_OUT_DURATION, 0,
                                        KivoTweenerBase::TweenEasing::IOSEaseIn);
                                    // This callback is not tied to the manager as the others are:
                                    // it needs only the plane, which must be destroyed whatever
                                    // becomes of the manager.
                                    fade->onTweenCompleted +=
                                        KivoTweenerBase::OnTweenCompletedCallback{Delegate<void()>::Unowned([plane] {
                                            if (plane) Destroy(&plane->node());
                                        })};
                                    fade->Start();
                                }});
                    }});
        }};
    // The raw pointer is used only for comparison. Capturing the shared pointer in the tween's own
    // callback would make the tween keep itself alive.
    KivoTweenerBase* raw = fly.get();
    fly->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{
        this, [this, raw](KivoTweenerBase&) {
            // If another flight has taken the field in the meantime, it must not be cleared by the
            // older one's cleanup.
            if (airplaneTransitionTweener.get() == raw) airplaneTransitionTweener = nullptr;
            // The map's unlock walk gives input back itself.
            KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
            if (map && map->isUnlockNextLevelTransitionInProgress) return;
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
        }};
    // Recorded before Start, so a cleanup that came during Start would still find the tween and
    // clear it.
    airplaneTransitionTweener = fly;
    fly->Start();
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->travelSouvenirSagamapTransition);
}
