/*
 * Shows move hints on the card table and pulses a glow on highlighted objects. A request or the
 * auto hint timer collects the useful moves, and DoSingleHint clears the previous step's objects
 * before it plays the move at its index. Hint cards pass from the pool to the active list and back
 * through CleanupHintsObjects, which also ends the tweens that StartHintTweener tracks. Highlights
 * keep their own list and a single pulse tween outside that cleanup; adding them cancels running
 * hints, and clearing them puts auto hints back on the timer.
 */
#include "cardtable/hints/KivoHintManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/hints/KivoHintCard.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {
constexpr auto EASE = KivoTweenerBase::TweenEasing::IOSEaseInOut;
// White with zero alpha, so a fade between this and WHITE changes opacity alone and never tints
// the card.
constexpr Color CLEAR_WHITE{1, 1, 1, 0};
constexpr Color WHITE{1, 1, 1, 1};

// Null when there is no game manager, so callers must check the result before use.
KivoGameLogic* Logic() {
    auto manager = KivoGameManagerBase::instance();
    return manager ? manager->gameLogicBase() : nullptr;
}

void SetMeshColor(const Shared<Mesh>& mesh, Color color) {
    if (!mesh) return;
    std::vector<Color> colors(mesh->vertices().size(), color);
    mesh->setColors(colors);
}

// Goes through the tween manager while there is one; otherwise the tween is told to remove itself,
// so that it ends in either case.
void RemoveWhereItStands(const Shared<KivoTweenerBase>& tween) {
    if (!tween) return;
    if (auto tweens = KivoTweenManager::instance())
        tweens->RemoveTweener(tween, false, false);
    else
        tween->Remove(false, false);
}
}  // namespace

// Works on a private copy of the material, which the hint cards and highlights made here share; a
// null material stays null.
KivoHintManager::KivoHintManager(const Shared<Material>& glowMaterial)
    : hintGlowMaterial(glowMaterial ? Material::Copy(*glowMaterial) : nullptr) {}

// The timer's callback captures this manager, so a pending countdown is stopped before the manager
// goes.
KivoHintManager::~KivoHintManager() {
    if (auto timer = autoHintTimer) timer->Stop();
}

// Counts updates, not seconds: a countdown of 2 drops to 1 on the first update and cancels the
// hints on the second, while 0 means nothing is scheduled. The count is lowered before CancelHints
// runs, so the cancel already sees it at 0.
void KivoHintManager::DoUpdate(KivoTimeVals) {
    if (cancelHintCountdown >= 1) {
        const bool due = cancelHintCountdown == 1;
        --cancelHintCountdown;
        if (due) CancelHints();
    }
}

bool KivoHintManager::CanShowHints() {
    // A mini game covers the table: a hint for the hidden cards would stand over it.
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
        miniGames && miniGames->IsMiniGameActive())
        return false;
    KivoGameLogic* logic = Logic();
    // Hints need a normal, running game: during a replay or an auto-complete the cards move
    // without the player, and without game logic the answer is false.
    return logic && logic->gameState() == KivoGameLogic::State::Normal && logic->IsGameInProgress() &&
           !logic->IsGameBeingReplayed() && !logic->isAutoCompleteRunning;
}

void KivoHintManager::PerformHints() {
    // A cancel scheduled by the touch that pressed the hint button must not end this hint.
    cancelHintCountdown = 0;
    // A request made while a hint is showing is dropped here and is neither counted nor reported
    // to listeners.
    if (hintsActive || !CanShowHints()) return;
    ClearHints();
    ++numTimesHintsRequested_;
    onHintRequested.Trigger();
    // Must be set before DoSingleHint, which treats a false flag as a cancelled run and finishes
    // at once.
    hintsActive = true;
    DoSingleHint(GetUsefulMovesList(), 0);
}

// Plays one step of a hint run, or ends the run when it was cancelled or the index is past the
// last move. With three moves, indexes 0 to 2 play and 3 finishes. Index 0 goes through even for
// an empty list, so PerformSingleHint must cope with having no move.
void KivoHintManager::DoSingleHint(const std::vector<KivoMoveData>& moves, int moveIndex) {
    CleanupHintsObjects();
    if (!hintsActive || (moveIndex > 0 && moveIndex >= int(moves.size()))) {
        HintsFinished();
        return;
    }
    PerformSingleHint(moves, moveIndex);
}

void KivoHintManager::ScheduleAutoHints() { ScheduleAutoHintsWithDelay(GetAutoHintDelay()); }

// Restarts the wait: a countdown already running is replaced, so repeated calls push the auto hint
// back and do not queue several. When hints are off or not possible now, the call returns before
// touching the current timer.
void KivoHintManager::ScheduleAutoHintsWithDelay(float delay) {
    if (!AreAutoHintsEnabled() || !CanShowHints()) return;
    if (auto timer = autoHintTimer) timer->Stop();
    autoHintTimer = MakeShared<KivoCountdownTimer>(
        delay, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { OnAutoHintTimerFired(); }});
    autoHintTimer->Start();
}

void KivoHintManager::OnAutoHintTimerFired() {
    if (auto timer = autoHintTimer) timer->Stop();
    // Cleared before the hint is performed, so a timer scheduled from inside that call is not
    // wiped out afterwards.
    autoHintTimer = nullptr;
    // The table may have changed during the delay, so permission is asked again here and not only
    // when scheduling.
    if (!CanShowAutoHints()) return;
    PerformAutoHint(GetUsefulMovesList());
    RaiseOnAutoHintTriggered();
}

// Gives the hint cards on show a new face and back. Pooled cards are left out because
// FetchPooledCard copies its source card again before reuse.
void KivoHintManager::UpdateHintCardVisuals(KivoCardLoader* cardLoader, KivoCardFaceDefinition* cardFace,
                                            KivoCardBackDefinition* cardBack, float heightWidthRatio) {
    if (!cardLoader) return;
    for (auto& hint : activeHintCards) {
        if (!hint) continue;
        cardLoader->SetCardImage(*hint, KivoCard::Side::Front, cardFace, heightWidthRatio);
        cardLoader->SetCardImage(*hint, KivoCard::Side::Back, cardBack, heightWidthRatio);
    }
}

// Auto hints count as off while the manager or its settings do not exist.
bool KivoHintManager::AreAutoHintsEnabled() {
    auto manager = KivoGameManagerBase::instance();
    KivoUserSettings* settings = manager ? manager->baseSettings() : nullptr;
    return settings && settings->isAutoHintsEnabled;
}

// A listener that throws a standard exception is logged and goes no further, so it cannot break
// the timer callback this runs in.
void KivoHintManager::RaiseOnAutoHintTriggered() {
    try {
        onAutoHintTriggered.Trigger();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

// Asks the goal behind the current event deal which of the moves help it. The deal has a single
// type, so at most one of the two branches applies. The result is empty when there is no deal, no
// matching event or no answer from the goal.
std::vector<KivoMoveData> KivoHintManager::GetUsefulObjectiveMoves(KivoGameLogic* gameLogic,
                                                                   const std::vector<KivoMoveData>& moves) {
    KivoGameLogicState* state = gameLogic ? gameLogic->logicStateBase() : nullptr;
    Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
    if (KivoWeeklyEventsManager::IsFeatureAvailable() && deal && deal->type == KivoDealBase::Type::WeeklyEvent) {
        Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
        if (weekly->currentDealObjective && weekly->currentDealObjective->backingGoal)
            if (auto useful = weekly->currentDealObjective->backingGoal->GetUsefulObjectiveMoves(gameLogic, moves))
                return *useful;
    }
    if (KivoHolidayEventsManager::IsFeatureAvailable() && deal && deal->type == KivoDealBase::Type::HolidayEvent) {
        Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
        if (holiday->currentDealObjective && holiday->currentDealObjective->backingGoal())
            if (auto useful = holiday->currentDealObjective->backingGoal()->GetUsefulObjectiveMoves(gameLogic, moves))
                return *useful;
    }
    return {};
}

// ---- hint cards

KivoHintCard* KivoHintManager::FetchHintCard(KivoCard& sourceCard) {
    // The card is prepared before it joins activeHintCards. Being in that list is what lets
    // CleanupHintsObjects hide the card and return it to the pool.
    KivoHintCard* hint = pooledHintCards.empty() ? CreateNewHintCard(sourceCard) : FetchPooledCard(sourceCard);
    if (!hint) return nullptr;
    PrepareHintCard(*hint, sourceCard);
    activeHintCards.emplace_back(hint);
    return hint;
}

// Takes cards from the back of the pool and discards references whose card no longer exists. If
// none is left alive, a new card is made, so a pool holding nothing but dead entries still yields
// a card.
KivoHintCard* KivoHintManager::FetchPooledCard(KivoCard& sourceCard) {
    while (!pooledHintCards.empty()) {
        Ref<KivoHintCard> hint = pooledHintCards.back();
        pooledHintCards.pop_back();
        if (!hint) continue;  // destroyed with its scene
        KivoCard::CopyCard(sourceCard, *hint, false);
        return hint.get();
    }
    return CreateNewHintCard(sourceCard);
}

KivoHintCard* KivoHintManager::CreateNewHintCard(KivoCard& sourceCard) {
    return KivoHintCard::CreateHintCardFromSource(sourceCard, hintGlowMaterial);
}

// Resets what an earlier use may have left on a pooled card: renderer, name, place, scale, active
// state, glow and side shown.
void KivoHintManager::PrepareHintCard(KivoHintCard& hintCard, KivoCard& sourceCard) {
    if (hintCard.cardComponents.renderer) hintCard.cardComponents.renderer->setEnabled(true);
    hintCard.node().setName(Format(KivoHintCard::HINT_CARD_NAME_FORMAT, sourceCard.node().name()));
    // Uses the place where the source card will come to rest, so a hint for a card still in motion
    // appears at its end position.
    hintCard.transform().setLocalPosition(sourceCard.GetLocalPositionAfterAnimationCompletes());
    hintCard.ResetScaleToNormal();
    hintCard.node().SetActive(true);
    if (KivoHintCardGlow* glow = hintCard.hintGlow.get()) {
        const Rect r = GetCardRect();
        const Vector2 s = GetHintGlowScale();
        Transform& g = glow->transform();
        g.SetParent(&hintCard.transform(), false);
        g.setLocalPosition({0, 0, 0.05f});
        // The height scale is multiplied in so that the glow keeps the card's proportions. For a
        // card 0.7 wide and 1.0 high with a glow scale of (1.1, 1.2), x is 0.7 * 1.1 * 1.2 = 0.924
        // and y is 1.2. A zero height gives x = 0 and avoids the division.
        g.setLocalScale({r.height != 0 ? r.width / r.height * s.x * s.y : 0.0f, s.y, 1});
    }
    hintCard.FlipToSide(sourceCard.sideShown(), false);
    // Comes after the flip because the glow is a child of the card: setting its world rotation
    // last keeps it from taking on the card's turn.
    if (KivoHintCardGlow* glow = hintCard.hintGlow.get()) glow->transform().setRotation(Quaternion::identity());
}

// Hides the card and pools it but leaves it in activeHintCards. CleanupHintsObjects is looping
// over that list when it calls this and clears it afterwards.
void KivoHintManager::ReturnHintCard(KivoHintCard& hintCard) {
    hintCard.node().SetActive(false);
    pooledHintCards.emplace_back(&hintCard);
}

void KivoHintManager::CleanupHintsObjects() {
    // The list is moved out first because a tween's cleanup callback erases from hintTweeners,
    // which would upset a loop over the member itself. Tweens go before cards, so none is left
    // driving a card that is back in the pool.
    auto tracked = std::move(hintTweeners);
    hintTweeners.clear();
    for (auto& tween : tracked) RemoveWhereItStands(tween);
    for (auto& hint : activeHintCards)
        if (hint) ReturnHintCard(*hint);
    activeHintCards.clear();
    // Matched by index with activeHintCards, so the two lists have to be emptied together.
    hintCardCounterparts.clear();
}

// Refits the hint on show after the source cards have changed size or place. Entry i of
// hintCardCounterparts holds the source card and the destination of active card i, and a running
// move is given new end points without being restarted.
void KivoHintManager::UpdateHintCardDimensions() {
    for (size_t i = 0; i < activeHintCards.size() && i < hintCardCounterparts.size(); ++i) {
        KivoHintCard* hint = activeHintCards[i].get();
        KivoCard* source = hintCardCounterparts[i].first.get();
        Transform* target = hintCardCounterparts[i].second.get();
        if (!hint || !source) continue;
        hint->transform().setLocalScale(source->transform().localScale());
        hint->transform().setLocalPosition(source->GetLocalPositionAfterAnimationCompletes());
        // A hint without a destination has no move to redirect; its new scale and position are
        // enough.
        if (!target) continue;
        for (auto& tween : hintTweeners) {
            auto position = tween.As<KivoPositionTweener>();
            // Picks out the move that drives this very card; colour, scale and rotation tweens in
            // the list are passed over.
            if (!position || position->target().get() != &hint->transform()) continue;
            const Vector3 from = source->transform().localPosition();
            const Vector3 to = target->localPosition();
            position->setFrom({from.x, from.y, HINT_CARD_Z});
            position->setTo({to.x, to.y, HINT_CARD_Z});
        }
    }
}

// ---- tracked tweens

void KivoHintManager::StartHintTweener(const Shared<KivoTweenerBase>& tween) {
    // Tracks the tween so that CleanupHintsObjects can end it early. The tween is listed and its
    // cleanup callback attached before Start, so even one that finishes immediately takes itself
    // off the list. A null tween is ignored.
    if (!tween) return;
    hintTweeners.push_back(tween);
    tween->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{
        this, [this](KivoTweenerBase& cleaned) {
            std::erase_if(hintTweeners, [&](const Shared<KivoTweenerBase>& t) { return t.get() == &cleaned; });
        }};
    tween->Start();
}

void KivoHintManager::StartHintTweeners(const std::vector<Shared<KivoTweenerBase>>& tweens) {
    for (auto& tween : tweens) StartHintTweener(tween);
}

void KivoHintManager::FadeCardIn(float fadeInTime, const std::vector<Ref<KivoHintCard>>& hintCards) {
    for (auto& hint : hintCards) {
        if (!hint) continue;
        // The card face appears at full opacity at once and just the glow fades in. The reset is
        // needed because FadeCardOut leaves the vertex colours transparent.
        SetMeshColor(hint->cardComponents.filter, WHITE);
        KivoHintCardGlow* glow = hint->hintGlow.get();
        if (!glow) continue;
        StartHintTweener(
            KivoVertexColorTweener::GetPooledTween(CLEAR_WHITE, WHITE, glow->glowFilter, fadeInTime, 0, EASE));
        if (glow->glowRenderer) glow->glowRenderer->setEnabled(true);
    }
}

// Card and glow get the same duration, delay and easing, so they disappear together.
void KivoHintManager::FadeCardOut(float duration, float delay, const std::vector<Ref<KivoHintCard>>& hintCards) {
    for (auto& hint : hintCards) {
        if (!hint) continue;
        StartHintTweener(KivoVertexColorTweener::GetPooledTween(WHITE, CLEAR_WHITE, hint->cardComponents.filter,
                                                                duration, delay, EASE));
        if (KivoHintCardGlow* glow = hint->hintGlow.get())
            StartHintTweener(
                KivoVertexColorTweener::GetPooledTween(WHITE, CLEAR_WHITE, glow->glowFilter, duration, delay, EASE));
    }
}

void KivoHintManager::FadeCardGlowInAndOut(float duration, float delay,
                                           const std::vector<Ref<KivoHintCard>>& hintCards) {
    // With this limit the pulse has no practical end of its own and lasts until the tween is
    // removed.
    FadeCardGlowInAndOut(duration, delay, hintCards, FLT_MAX);
}

void KivoHintManager::FadeCardGlowInAndOut(float duration, float delay, const std::vector<Ref<KivoHintCard>>& hintCards,
                                           float runtime) {
    for (auto& hint : hintCards) {
        KivoHintCardGlow* glow = hint ? hint->hintGlow.get() : nullptr;
        if (!glow) continue;
        if (glow->glowRenderer) glow->glowRenderer->setEnabled(true);
        // Hides the glow right away, so it does not show in its old colour while the delay runs.
        glow->SetVertexColor(CLEAR_WHITE);
        auto tween = KivoVertexColorTweener::GetPooledTween(CLEAR_WHITE, WHITE, glow->glowFilter, duration, delay, EASE,
                                                            nullptr, KivoTweenerBase::PlayStyle::PingPong);
        tween->setRuntimeLimit(runtime);
        tween->setBlockFrameRateLimiter(false);
        StartHintTweener(tween);
    }
}

// Pairs cards with destinations by index and ignores the surplus of the longer list. Card 0 gets
// no depth offset, card 1 one step and card 2 two, which keeps stacked cards in separate planes. A
// null on either side skips that pair without shifting the depth of later ones.
void KivoHintManager::MoveCardsToDestinations(float duration, float delay,
                                              const std::vector<Ref<KivoHintCard>>& hintCards,
                                              const std::vector<Ref<Transform>>& destinations) {
    for (size_t i = 0; i < hintCards.size() && i < destinations.size(); ++i)
        if (hintCards[i] && destinations[i])
            MoveCardToDestination(duration, delay, *hintCards[i], destinations[i]->localPosition(),
                                  float(i) * HINT_CARDS_Z_ORDER_OFFSET);
}

void KivoHintManager::MoveCardToDestination(float duration, float delay, KivoHintCard& hintCard, Vector3 destination,
                                            float zOffset) {
    // Both ends of the move use this depth, so the card travels within one plane whatever z the
    // destination has.
    const float z = HINT_CARD_Z - zOffset;
    // The start point is read now, not when the delay is over, so the card should already be in
    // place when this is called.
    const Vector3 from = hintCard.transform().localPosition();
    StartHintTweener(KivoPositionTweener::GetPooledTween({from.x, from.y, z}, {destination.x, destination.y, z},
                                                         Ref<Transform>(&hintCard.transform()), false, duration, delay,
                                                         EASE));
}

// Runs move, scale and rotation as three tweens with the same timing, so they begin and end
// together.
void KivoHintManager::MoveCardToDestinationWithRotationAndScale(KivoHintCard& hintCard, float duration, float delay,
                                                                Vector3 position, Vector3 rotation, Vector3 scale,
                                                                float zOffset) {
    MoveCardToDestination(duration, delay, hintCard, position, zOffset);
    Transform& t = hintCard.transform();
    Ref<Transform> target(&t);
    StartHintTweener(KivoScaleTweener::GetPooledTween(t.localScale(), scale, target, false, duration, delay, EASE));
    auto rotate =
        KivoRotationTweener::GetPooledTween(t.localEulerAngles(), rotation, target, false, duration, delay, EASE);
    // Interpolates the orientation as a whole and not angle by angle: from 350 to 10 degrees,
    // plain angles would swing back through 340 degrees where a turn of 20 is enough. Set before
    // the tween starts.
    rotate->SetQuaternionInterpolationEnabled(true);
    StartHintTweener(rotate);
}

// ---- highlights

void KivoHintManager::HighlightCards(const std::vector<Ref<Node>>& objects, float duration, PlayStyle playStyle,
                                     bool removeOthers) {
    CancelHints();
    auto listed = [&](const Node* n) {
        return std::any_of(objects.begin(), objects.end(), [n](const Ref<Node>& o) { return o.get() == n; });
    };
    if (removeOthers) {
        // Gathered into a separate list first, since RemoveCardHighlights erases from
        // highlightedCards and must not do so during this loop.
        std::vector<Ref<Node>> others;
        for (auto& [object, glow] : highlightedCards)
            if (!listed(object.get())) others.push_back(object);
        RemoveCardHighlights(others);
    }
    for (auto& object : objects) {
        if (!object) continue;
        // Checked afresh for each object, so one that is already highlighted, or listed twice,
        // still gets a single glow.
        const bool has = std::any_of(highlightedCards.begin(), highlightedCards.end(),
                                     [&](auto& entry) { return entry.first.get() == object.get(); });
        if (!has) AttachHighlight(*object);
    }
    if (auto pulse = highlightedCardTweener) {
        // An equal pulse carries on without a visible restart: 0.5 against 0.505 seconds is within
        // the tolerance, 0.5 against 0.52 is not. Newly attached glows join it, because
        // UpdateHighlightedCardGlow covers the whole list on each step.
        if (duration > 0 && pulse->style() == playStyle && std::fabs(pulse->duration() - duration) <= 0.01f) return;
        highlightedCardTweener = nullptr;
        if (auto tweens = KivoTweenManager::instance())
            tweens->RemoveTweener(pulse, true, false);
        else
            pulse->Remove(true, false);
    }
    // With a duration of zero or less no pulse is started, and the glows are left without
    // animation.
    if (duration > 0) {
        highlightedCardTweener = MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction([this](float factor, bool) { UpdateHighlightedCardGlow(factor); }),
            duration, 0, EASE, nullptr, playStyle);
        highlightedCardTweener->Start();
    }
}

// The factor becomes the alpha of the glows; clamping turns 1.2 into 1 and -0.1 into 0.
void KivoHintManager::UpdateHighlightedCardGlow(float factor) {
    factor = std::clamp(factor, 0.0f, 1.0f);
    for (auto& [object, glow] : highlightedCards)
        if (glow) glow->SetVertexColor({1, 1, 1, factor});
}

void KivoHintManager::AttachHighlight(Node& object) {
    KivoGameLogic* logic = Logic();
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    Node* folder = playfield ? playfield->gameplayFolderSceneObject() : nullptr;
    KivoHintCardGlow* glow =
        KivoHintCardGlow::CreateHintCardGlow(hintGlowMaterial, folder ? &folder->transform() : nullptr);
    glow->node().setName(object.name() + "_Highlight");
    // As a child of the object, the glow follows its movement and is hidden along with it.
    glow->node().SetParent(&object, false);
    const Rect card = playfield ? playfield->GetCurrentCardRect() : Rect{};
    Transform& t = glow->transform();
    t.setLocalPosition({0, 0, 0.1f});
    // The x scale follows the card's proportions, as for hint cards; a card height of zero gives a
    // glow of no width instead of a division by zero.
    t.setLocalScale(
        {card.height != 0 ? card.width / card.height * HIGHLIGHT_GLOW_X_SCALE : 0.0f, HINT_GLOW_Y_SCALE, 1});
    t.setLocalRotation(Quaternion::identity());
    highlightedCards.emplace_back(Ref<Node>(&object), Ref<KivoHintCardGlow>(glow));
}

// Destroys the glow but keeps the list entry; RemoveCardHighlights erases the entry right after.
void KivoHintManager::RemoveHighlight(Node& object) {
    for (auto& [node, glow] : highlightedCards)
        if (node.get() == &object && glow) Destroy(&glow->node());
}

void KivoHintManager::RemoveCardHighlights(const std::vector<Ref<Node>>& objects) {
    for (auto& object : objects) {
        if (!object) continue;
        RemoveHighlight(*object);
        std::erase_if(highlightedCards, [&](auto& entry) { return entry.first.get() == object.get(); });
    }
    // The pulse serves all highlights, so it stops when the last one is gone, and auto hints may
    // then be scheduled again. With no pulse running, this step is skipped.
    if (highlightedCards.empty() && highlightedCardTweener) {
        RemoveWhereItStands(highlightedCardTweener);
        highlightedCardTweener = nullptr;
        ScheduleAutoHints();
    }
}

void KivoHintManager::ClearCardHighlights() {
    for (auto& [object, glow] : highlightedCards)
        if (glow) Destroy(&glow->node());
    highlightedCards.clear();
    if (auto pulse = highlightedCardTweener) {
        // The member is emptied before the removal, so code run by the removal finds no pulse; the
        // local handle keeps the tween alive until then.
        highlightedCardTweener = nullptr;
        RemoveWhereItStands(pulse);
    }
    ScheduleAutoHints();
}

// Switches the highlighted object itself, and its glow goes with it as a child; the list and the
// pulse stay as they are.
void KivoHintManager::SetCardHighlightVisibility(bool visible) {
    for (auto& [object, glow] : highlightedCards)
        if (object) object->SetActive(visible);
}
