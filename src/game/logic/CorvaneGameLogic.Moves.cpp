/*
 * Carries out the visible side of a round: the deal, each card's way between stacks, the trick
 * highlight, the gathering of a trick and the trump effects. The card's stack changes at once
 * while tweens catch up, and the game's flow hangs on their completion callbacks. A trick ends
 * through EvaluateTrick, a delay, the gathering, the score display and finally the completion it
 * was given. Since these callbacks come late, they check that their round is still the current
 * one. StopAllExecutionAndAnimations must come before a round is rebuilt, so that no pending timer
 * or tween acts on the new cards.
 */
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/effects/KivoSuitParticleSystem.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/playfield/KivoPlayfieldPositioner.h"
#include "core/logging/KivoLogger.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/seats/CorvaneMatchmakingAnimationSequence.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneBiddingAnimationParameters.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

using namespace corvane_logic;

namespace {
using Easing = KivoITweener::TweenEasing;

bool IsStackOfType(const KivoCardStack* stack, KivoCardStack::StackType type) { return stack && stack->type == type; }

/// Cards of a trick record that are on the table, with the seat that played each.
int NonEmptySlots(const CorvaneModelTrickRecord& trick) {
    int n = 0;
    for (auto& c : trick.cardsInTrick)
        if (c) ++n;
    return n;
}
}  // namespace

// ---- the deal animation

Vector3 CorvaneGameLogic::GetDealFromPosition() const {
    // Cards fly in from the middle of the visible area, x + width / 2 and y + height / 2. Without
    // a positioner the origin serves, which lets a headless table run the same path.
    CorvanePlayfield* table = playfield();
    CorvanePlayfieldPositionerBase* positioner = table ? table->CorvanePositioner() : nullptr;
    if (!positioner) return {0, 0, 0};
    const Rect& camera = positioner->cameraRect;
    return {camera.x + camera.width / 2, camera.y + camera.height / 2, 0};
}

// Deals five cards to each hand in two passes and calls HandleDealFinished when the last card
// lands. The cards already sit in their hand stacks; what is dealt here is their motion.
void CorvaneGameLogic::AnimateCardsIntoDealPosition() {
    // A deal animates once, and only while it is being dealt: a resize or a second request from
    // the framework must not deal the cards again during bidding.
    if (gameState() != State::Dealing || dealAnimationStarted) return;
    // This return comes before the started flag is set, so a later call can still deal once the
    // intro is over.
    if (!IntroAnimationFinished) return;
    auto* state = logicState();
    if (!state || !state->currDealBase()) return;
    dealAnimationStarted = true;

    auto hands = handStacks();
    // Every card starts at the middle of the trick spots, so the kitty's cards, which are not
    // dealt, lie in the kitty's place instead of where the last round left them.
    Vector3 centre{0, 0, 0};
    if (CorvanePlayfield* table = playfield())
        if (CorvanePlayfieldPositionerBase* positioner = table->CorvanePositioner())
            centre = {positioner->layoutValues.trickCenterX, positioner->layoutValues.trickCenterY, 0};
    // Colours left from the last round's highlight are wiped here, so a card shaded in its final
    // trick does not arrive dark.
    for (auto* card : deckCards()) {
        card->SetVertexColor(CARD_HIGHLIGHT_COLOR);
        card->transform().setLocalPosition({centre.x, centre.y, 0});
    }
    Vector3 from = GetDealFromPosition();
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
        leagues && leagues->isSpecialOpponentCapabilityEnabled() &&
        leagues->specialOpponentManager->IsCurrentMatchASpecialOpponentMatchWithoutRematch())
        if (auto* huds = CorvanePlayerHUDController::gameInstance())
            huds->HandleToggleSpecialOpponentMatchInfoText(false);
    TavoGameLogic::AnimateCardsIntoDealPosition();

    if (hands.size() < 4) {
        // A table without hands (a headless game) has nothing to move.
        HandleDealFinished();
        return;
    }
    int dealer = state->currentRoundDealerIndex;
    // Packet sizes by pass, counted from the seat after the dealer. The first seat gets 3 and then
    // 2, the second 2 and then 3, so both passes together give each hand five.
    static constexpr std::array<std::array<int, 4>, 2> kPackets = {{{3, 2, 3, 2}, {2, 3, 2, 3}}};
    std::array<int, 4> dealtPerHand{};
    float delay = 0;
    Shared<KivoVector3Tweener> last;
    for (auto& pass : kPackets) {
        for (int k = 0; k < 4; ++k) {
            // The seat left of the dealer is served first, wrapping round the table: with dealer 3
            // the order is (3 + 1 + 0) % 4 = 0, then 1, 2 and the dealer last.
            int seatIndex = (dealer + 1 + k) % 4;
            auto* hand = hands[static_cast<size_t>(seatIndex)];
            int packet = pass[static_cast<size_t>(k)];
            for (int n = 0; n < packet; ++n) {
                // The running index carries over from the first pass, so the second pass goes on
                // behind the cards already dealt. It rises before the null test, which keeps the
                // later cards in their own places when one is absent.
                int index = dealtPerHand[static_cast<size_t>(seatIndex)]++;
                auto* card = hand->Item(index);
                if (!card) continue;
                auto soundList =
                    packet == 2 ? &CorvaneAudioHooks::twoCardDealSounds : &CorvaneAudioHooks::threeCardDealSounds;
                last = AnimateCardIntoPosition(*card, from, index, 0.2f, delay, [soundList] { PlayRandom(soundList); });
            }
            // Cards of one packet leave together and the next packet waits 0.2 s. The eighth
            // starts at 7 x 0.2 = 1.4 s and lands at 1.6 s.
            delay += 0.2f;
        }
    }
    if (!last) {
        KivoLogger::LogErrorFormatAsExceptionWithCurrentStackTrace(
            "AnimateCardsIntoDealPosition had no cards to animate");
        HandleDealFinished();
        return;
    }
    // The card started last is also among the last to land, since the delays only grow and the
    // durations are equal. Its end therefore stands for the whole deal.
    last->onTweenCompleted.Add({this, [this] { HandleDealFinished(); }});
}

// Starts a card's flight to its place in its stack and returns the position tween, so the caller
// can attach the end of the deal to it. A card without a stack stays where it is, with a tween of
// the same length.
Shared<KivoVector3Tweener> CorvaneGameLogic::AnimateCardIntoPosition(KivoCard& card, Vector3 from, int index,
                                                                     float duration, float delay, Completion began) {
    auto* stack = card.myStack.get();
    Vector3 to = stack ? stack->GetPositionForCardIndex(index) : card.transform().localPosition();
    auto tween = KivoPositionTweener::GetPooledTween(from, to, Ref<Transform>(&card.transform()), false, duration,
                                                     delay, Easing::QuadOut);
    if (began) tween->onTweenBegan.Add({this, [began] { DelegateExtensions::InvokeNullCheck(began); }});
    tween->Start();
    auto* user = GetHumanPlayer();
    Vector3 euler = card.GetNormalRotation();
    // The user's hand is fanned, so its cards turn to the angle of their index; the others take
    // the card's normal rotation. A card that already has the starting rotation needs no second
    // tween.
    if (auto* hand = AsHand(stack); hand && user && user->hand.get() == stack)
        euler = hand->GetRotationForCardIndex(index).eulerAngles();
    if (euler != Vector3{0, 180, 0}) {
        auto rotation = KivoRotationTweener::GetPooledTween({0, 180, 0}, euler, Ref<Transform>(&card.transform()),
                                                            false, duration, delay, Easing::Linear);
        rotation->SetQuaternionInterpolationEnabled(true);
        rotation->Start();
    }
    return tween;
}

// ---- moving cards between stacks

void CorvaneGameLogic::HandleCardMove(KivoCard* card, KivoCardStack* from, KivoCardStack* to, Completion completion,
                                      bool isUndo, float moveTime, bool noSound) {
    // The active player is read before the move begins, since the completion may pass the turn on,
    // and at once if the motion cannot be shown.
    auto* active = GetActivePlayer();
    bool userActive = active && active->isHumanPlayer;
    if (!card || !from || !to) {
        // A table without cards (a headless game) has no motion to wait for.
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    // The completion is tied to the landing. What follows below runs while the card is still on
    // its way.
    MoveCardBetweenStacks(*from, *to, *card, isUndo, moveTime,
                          [completion] { DelegateExtensions::InvokeNullCheck(completion); });
    // The hand is dimmed after the card has left it, and the played card is then lit, so it
    // travels in full colour while the rest of the hand goes dark.
    if (userActive && IsStackOfType(to, KivoCardStack::StackType::TRICK)) {
        if (auto* hand = AsHand(active->hand.get())) hand->DimHandIfFaceUp();
        card->SetVertexColor(CARD_HIGHLIGHT_COLOR);
    }
    if (!IsStackOfType(to, KivoCardStack::StackType::COLLECTED) && !noSound) PlayCardMoveSound();
    // The stacks have already changed by now, so the button reflects the state after this move.
    RefreshUndoButton();
    if (auto gm = KivoGameManagerBase::instance()) gm->ResetFrameRateLimiterTimer(FRAME_LIMIT_CARD_PARTICLE_TIME);
}

// Changes the card's stack first and animates afterwards, so other code already finds the card in
// its target while it is still flying.
void CorvaneGameLogic::MoveCardBetweenStacks(KivoCardStack& from, KivoCardStack& to, KivoCard& card, bool isUndo,
                                             float time, Completion callback) {
    // Read before the removal, because the animation needs the card's old place and the origin no
    // longer knows it afterwards.
    int index = from.GetCardIndex(&card);
    from.RemoveAlways(&card);
    to.AddAlways(&card);
    card.SetVisibility(true);
    AnimateCardMoveBetweenStacks(card, index, from, to, isUndo, time, false, std::move(callback));
    // Both ends close up or make room. AnimateHandScrunching ignores stacks that are empty or are
    // not hands, so no test of the types is needed here.
    AnimateHandScrunching(&from, true);
    AnimateHandScrunching(&to, true);
}

// Animates a card that already belongs to the target: position, rotation and scale run as separate
// tweens of equal length, and the position tween alone carries the callback. The origin index must
// be the one the card had before it was removed.
void CorvaneGameLogic::AnimateCardMoveBetweenStacks(KivoCard& card, int originIndex, KivoCardStack& origin,
                                                    KivoCardStack& target, bool isUndo, float time, bool keepRotation,
                                                    Completion callback) {
    auto& t = card.transform();
    // Rotation and scale are taken before the running animations are cancelled, so the new motion
    // picks up from what the player sees at this moment.
    Quaternion startRotation = t.localRotation();
    Vector3 startScale = t.localScale();
    card.CancelAllAnimations();

    Easing easing = Easing::QuadOut;
    bool originIsHand = IsStackOfType(&origin, KivoCardStack::StackType::HAND);
    bool targetIsHand = IsStackOfType(&target, KivoCardStack::StackType::HAND);
    auto* user = GetHumanPlayer();
    bool originIsUsersHand = user && user->hand.get() == &origin;
    // A bot's play into the trick uses its own easing and time, replacing the caller's value. The
    // user's own card keeps the given time, and so does an undo.
    if (!isUndo && IsStackOfType(&target, KivoCardStack::StackType::TRICK) && originIsHand && !originIsUsersHand &&
        gameplayTimingParameters) {
        easing = gameplayTimingParameters->moveToTrickTweenType;
        time = gameplayTimingParameters->moveToTrickTime;
    }

    float z0 = origin.GetPositionForCardIndex(originIndex).z;
    Vector3 p = target.GetPositionForCard(&card);
    // The depth is fixed for the whole flight. From a hand at depth 2 the card flies at 1.95; into
    // a hand from elsewhere it uses its final depth; otherwise it is the offset from the origin's
    // first card plus 15, so the first card itself flies at 15.
    float z = originIsHand ? z0 - 0.05f : targetIsHand ? p.z : z0 - origin.GetPositionForCardIndex(0).z + 15;
    Vector3 local = t.localPosition();
    local.z = z;
    t.setLocalPosition(local);
    // A card leaving a discard spot starts at the spot's centre and goes back under the deck.
    bool fromDiscard = dynamic_cast<CorvaneDiscardCardStack*>(&origin) != nullptr;
    Vector3 start = fromDiscard ? Vector3{0, 0, z} : t.localPosition();

    // The tween can outlive the card or the stack, so the completion holds references that it can
    // test instead of plain pointers.
    Ref<KivoCard> cardRef(&card);
    Ref<KivoCardStack> targetRef(&target);
    auto move = KivoPositionTweener::GetPooledTween(start, {p.x, p.y, z}, Ref<Transform>(&t), false, time, 0, easing);
    // On landing the card first takes its exact place, depth included, asked anew because the
    // stack may have changed during the flight. The callback then goes through the view gate and
    // may be held back, while a discarded card is returned to the deck without waiting for it.
    move->onTweenCompleted.Add({this, [this, cardRef, targetRef, callback, fromDiscard] {
                                    if (cardRef && targetRef)
                                        cardRef->transform().setLocalPosition(
                                            targetRef->GetPositionForCard(cardRef.get()));
                                    if (callback) AttemptViewBlockableCallback(callback);
                                    if (fromDiscard) ReparentCardToDeck(cardRef.get());
                                }});
    auto* targetHand = AsHand(&target);
    // The hand learns of the tween before it starts, and the same is done for the rotation below,
    // so that it knows which cards are still arriving.
    if (targetHand) targetHand->TrackCardEnteringHandTween(move);
    move->Start();

    Vector3 targetEuler = card.GetNormalRotation();
    Vector3 startEuler = startRotation.eulerAngles();
    if (auto* discard = dynamic_cast<CorvaneDiscardCardStack*>(&target)) {
        Vector3 r = startRotation.eulerAngles();
        // A discard spot sets only the turn in the plane; the card keeps its present x and y
        // rotation and so does not flip on the way.
        targetEuler = {r.x, r.y, discard->zRot};
    } else if (targetIsHand) {
        if (targetHand) targetEuler = targetHand->GetRotationForCardIndex(target.GetCardIndex(&card)).eulerAngles();
        bool usersHand = user && user->hand.get() == &target;
        // The double fmod brings the angle into 0 to 360 for negative values too: -180 becomes
        // -180 + 360 = 180, and -360 becomes 0.
        float y = std::fmod(std::fmod(startEuler.y, 360.0f) + 360.0f, 360.0f);
        // A card entering another player's hand with y at 0 begins at 180 instead, its z mirrored
        // to match, so it does not turn over during the flight. keepRotation switches this off.
        if (!usersHand && !keepRotation && y == 0) startEuler = {startEuler.x, 180, -startEuler.z};
    } else if (auto* trick = dynamic_cast<CorvaneTrickCardStack*>(&target)) {
        targetEuler.z = trick->GetZRotationForStack();
    }
    Quaternion startQ = Quaternion::Euler(startEuler);
    Quaternion targetQ = Quaternion::Euler(targetEuler);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation. Close to 1 the two orientations agree and no tween is spent on them.
    if (std::fabs(Quaternion::Dot(startQ, targetQ)) <= 0.999999f) {
        auto rotation =
            KivoRotationTweener::GetPooledTween(startEuler, targetEuler, Ref<Transform>(&t), false, time, 0, easing);
        rotation->SetQuaternionInterpolationEnabled(true);
        if (targetHand) targetHand->TrackCardEnteringHandTween(rotation);
        rotation->Start();
    }
    Vector3 normalScale = card.GetNormalScale();
    if ((startScale - normalScale).sqrMagnitude() >= 1e-10f) {
        t.setLocalScale(startScale);
        // A card from a discard spot holds its scale while it flies; ReparentCardToDeck resets it
        // after the landing, when the parent changes too.
        auto scale = KivoScaleTweener::GetPooledTween(startScale, fromDiscard ? startScale : normalScale,
                                                      Ref<Transform>(&t), false, time, 0, easing);
        scale->Start();
    }
}

// Puts a card back under the deck with the default layer and normal scale, undoing what the
// discard spot changed. A null card is ignored, since the card may have gone by the time the tween
// ends.
void CorvaneGameLogic::ReparentCardToDeck(KivoCard* card) {
    if (!card) return;
    if (auto* d = deck()) card->transform().SetParent(&d->transform());
    card->node().setLayer(0);
    card->ResetScaleToNormal();
}

void CorvaneGameLogic::PlayCardMoveSound() {
    Ref<CorvaneAudioManager> audio = CorvaneAudioManager::gameInstance();
    if (!audio) return;
    Ref<KivoTouchInputManager> input = KivoTouchInputManager::instance();
    // A card let go at the end of a drag sounds different from one that flies by itself, so the
    // touch input is asked which of the two it was.
    if (input && input->IsDraggingCardGroup())
        audio->PlayCardDropSound();
    else
        audio->PlayCardFlingSound();
}

// Returns null when the UI, its definitions or the path is absent. The caller stores the result,
// so a failed load is tried again the next time and a good one is kept.
Shared<Template> CorvaneGameLogic::LoadDiscardGlowTemplate() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui || !ui->wrenPrefabDefs) return nullptr;
    std::string path = KivoStringBackedAsset::ResourcesPathOf(ui->wrenPrefabDefs->discardGlowPath.assetPath());
    return path.empty() ? nullptr : Template::Load(path);
}

// Waits for a pause, shows the glow on the card, waits again and then calls the completion. The
// completion does not depend on the effect: with no card or template the two waits still run and
// the flow goes on. Without timing parameters both waits are zero.
void CorvaneGameLogic::PlayDiscardGlowAnim(KivoCard* card, KivoCardStack*, KivoCardStack*, Completion completion) {
    auto* ui = CorvaneUIManager::gameInstance();
    auto* timings = ui ? ui->biddingAnimationParameters.get() : nullptr;
    float pause = timings ? timings->discardCardPauseDuration() : 0;
    float glow = timings ? timings->discardCardGlowDuration() : 0;
    Ref<KivoCard> cardRef(card);
    StartTableTimer(pause, [this, cardRef, glow, completion] {
        if (!discardGlowVFX) discardGlowVFX = LoadDiscardGlowTemplate();
        Ref<Node> effect;
        if (cardRef && discardGlowVFX && !discardGlowVFX->empty()) {
            // The name marks an effect made earlier for this card. Finding it among the children
            // lets it be switched on again, so repeated discards do not pile up copies.
            std::string name = discardGlowVFX->root().name() + "(Clone)";
            cardRef->node().ForEachChild([&](Node& child) {
                if (!effect && child.name() == name) effect = Ref<Node>(&child);
            });
            if (!effect) {
                if (Node* made = Instantiate(*discardGlowVFX, &cardRef->node())) {
                    made->setName(name);
                    effect = Ref<Node>(made);
                }
            }
            if (effect) {
                effect->SetActive(true);
                // The effect and its direct children take the card's current layer, since a card
                // on the discard spot can lie on another layer than the one the template was built
                // with.
                int layer = cardRef->node().layer();
                effect->setLayer(layer);
                effect->ForEachChild([layer](Node& child) { child.setLayer(layer); });
            }
        }
        StartTableTimer(glow, [effect, completion] {
            if (effect) effect->SetActive(false);
            DelegateExtensions::InvokeNullCheck(completion);
        });
    });
}

// ---- hands

void CorvaneGameLogic::AnimateAllHandsScrunching(bool animated) {
    for (auto* hand : handStacks())
        if (!hand->IsEmpty()) AnimateHandScrunching(hand, animated);
}

// Safe to call for either end of a move: a null or empty stack, or one that is not a hand, is
// passed over.
void CorvaneGameLogic::AnimateHandScrunching(KivoCardStack* stack, bool animated) {
    if (!stack || stack->IsEmpty() || stack->type != KivoCardStack::StackType::HAND) return;
    if (auto* hand = AsHand(stack)) hand->AnimateHandScrunching(animated, false);
}

void CorvaneGameLogic::RefreshHighlightingOfAllHandsByPlayableCards() {
    for (auto* stack : handStacks())
        if (auto* hand = AsHand(stack)) hand->RefreshHighlightingOfHandByPlayableCards();
}

void CorvaneGameLogic::HighlightAllCardsInAppUserHand() {
    if (auto* user = GetHumanPlayer())
        if (auto* hand = AsHand(user->hand.get())) hand->HighlightAllCards();
}

void CorvaneGameLogic::HighlightAllCards() {
    for (auto* card : deckCards()) card->SetVertexColor(CARD_HIGHLIGHT_COLOR);
}

void CorvaneGameLogic::DimAllHandsIfFaceUp() {
    for (auto* stack : handStacks())
        if (auto* hand = AsHand(stack)) hand->DimHandIfFaceUp();
}

// Hands drop their own animation data along with the card tweens. A hand stack of another class
// has no such data, so its cards are cancelled one by one.
void CorvaneGameLogic::ClearAllHandsAnimations() {
    for (auto* stack : handStacks()) {
        if (auto* hand = AsHand(stack)) {
            hand->ClearAllCardAnimationsAndAnimationData();
            continue;
        }
        for (auto& c : stack->cards)
            if (c) c->CancelAllAnimations();
    }
}

// ---- the trick highlight

void CorvaneGameLogic::UpdateLeadingTrickHighlight(const CorvaneModelTrickRecord* trick) {
    if (!trick) {
        auto current = GetCurrTrickRecord();
        trick = current.get();
    }
    if (!trick) return;
    // Earlier colour tweens are stopped first; otherwise an old one could go on writing its colour
    // over the new one on the same card.
    StopAllHighlightTweeners();
    auto taking = trick->GetCardTakingTrick(4);
    if (!taking) return;
    // Empty slots are skipped, as a lone hand leaves one. With three cards on the table the taking
    // card is lit and the other two are shaded, and this is worked out afresh each time a card
    // lands.
    for (int i = 0; i < trick->numCardsInTrick && i < 4; ++i) {
        auto& slot = trick->cardsInTrick[static_cast<size_t>(i)];
        if (!slot) continue;
        auto* card = GetDeckCard(*slot);
        if (!card) continue;
        AnimateTrickHighlight(*slot == *taking ? CARD_HIGHLIGHT_COLOR : CARD_SHADED_COLOR, *card, false);
    }
}

// Fades a card to a colour, or sets it at once when skip is true. The running tween is kept in
// cardHighlightTweeners so that it can be stopped later.
void CorvaneGameLogic::AnimateTrickHighlight(Color colour, KivoCard& card, bool skip) {
    if (skip) {
        card.SetVertexColor(colour);
        return;
    }
    Color current = card.GetLeftVertexColor();
    Vector4 d{current.r - colour.r, current.g - colour.g, current.b - colour.b, current.a - colour.a};
    // A card that already has the colour gets no tween. This is common, since the highlight is
    // recomputed for the whole trick with each card.
    if (d.sqrMagnitude() < 1e-10f) return;
    float duration = gameplayTimingParameters ? gameplayTimingParameters->lightUpTweenDuration : 0.2f;
    float delay = gameplayTimingParameters ? gameplayTimingParameters->lightUpTweenDelay : 0.0f;
    Easing easing = gameplayTimingParameters ? gameplayTimingParameters->cardHighlightingTweenType : Easing::CubeOut;
    Ref<KivoCard> cardRef(&card);
    // The vector only carries progress from 0 to 1, and its x is the weight of the blend: at 0.5
    // the card shows the colour halfway between start and target.
    auto tween = KivoVector3Tweener::GetPooledTween(
        {0, 0, 0}, {1, 1, 1},
        KivoVector3Tweener::OnTweenAction(this,
                                          [cardRef, current, colour](Vector3 f) {
                                              if (!cardRef) return;
                                              cardRef->SetVertexColor(Color::Lerp(current, colour, f.x));
                                          }),
        duration, delay, easing);
    Shared<KivoTweenerBase> base = tween;
    cardHighlightTweeners.push_back(base);
    // The tween takes itself off the list when it is cleaned up, found by identity, so the list
    // holds no finished tweens that a later stop would have to deal with.
    tween->onTweenCleanup.Add({this, [this](KivoTweenerBase& done) {
                                   std::erase_if(cardHighlightTweeners, [&done](const Shared<KivoTweenerBase>& t) {
                                       return t.get() == &done;
                                   });
                               }});
    tween->Start();
}

// The list is emptied before the tweens are removed. If a removal triggers the cleanup handler,
// that handler erases from the member list and not from the one walked here.
void CorvaneGameLogic::StopAllHighlightTweeners() {
    auto tweens = std::move(cardHighlightTweeners);
    cardHighlightTweeners.clear();
    if (auto tm = KivoTweenManager::instance())
        for (auto& t : tweens) tm->RemoveTweener(t, false, false);
}

// ---- a card lands in the trick

void CorvaneGameLogic::OnTrickCardPlayed(const CorvaneCardSlot& card) {
    auto trick = GetCurrTrickRecord();
    auto* r = round();
    if (!trick || !r) return;
    // Empty plays do not count, so a value of 1 means that this card leads the trick, even when an
    // idle seat has already passed.
    int present = NonEmptySlots(*trick);
    if (card && present == 1) {
        // If trump is not set the upcard's suit takes its place, and 0 is used when there is no
        // upcard either.
        int trump = r->currentTrumpSuit != 0 ? r->currentTrumpSuit : (r->GetUpcard() ? r->GetUpcard()->suit : 0);
        // The left bower is compared by card because its printed suit is not the trump suit
        // although it ranks as trump. Either way of leading trump marks the suit as led.
        if (card->suit == trump || *card == CorvaneUtil::GetLeftBower(trump)) r->SetTrumpHasBeenLeadSuit(true);
    }
    UpdateLeadingTrickHighlight(trick.get());
    // The user's own card does not start the bower effect. When another seat plays, the whole
    // trick is looked through, so a bower the user played before can be marked then.
    if (card && trick->GetPlayerIndexOfCard(card) != 0) UpdateBowerVFXForTrick(trick.get());
    // The first card fixes which suit has to be followed, so the hands are dimmed and laid out
    // anew.
    if (present == 1) {
        DimAllHandsIfFaceUp();
        AnimateAllHandsScrunching(true);
    }
    CheckForCorvaneMoments(*trick, card);
    CheckForTrickCardLandingAnimations(*trick, card);
    if (card && trick->FindIndexOfCard(card) >= 0 && hintManager)
        if (auto* kivoCard = GetDeckCard(*card))
            hintManager->OnTrickCardPlayed(*kivoCard, *trick, r->GetTrickIndex() == 4);
}

// Celebrates a card that trumped another one in the trick. The sound needs no table and comes
// first; the burst is placed on the card and scaled like the cards before it is emitted.
void CorvaneGameLogic::CheckForTrickCardLandingAnimations(const CorvaneModelTrickRecord& trick,
                                                          const CorvaneCardSlot& card) {
    if (!card || !trick.DidCardTrumpAnyCard(card)) return;
    Play(&CorvaneAudioHooks::trickTrumpedSound);
    auto* table = playfield();
    auto* kivoCard = GetDeckCard(*card);
    if (!table || !kivoCard) return;
    // The table has one burst, whatever the suit that trumped.
    auto* burst = table->GetParticleSystemForSuit(KivoCard::Suit::Spades);
    if (!burst) return;
    Vector3 at = kivoCard->transform().position();
    burst->transform().setPosition({at.x, at.y, 0});
    if (auto* positioner = table->positioner()) burst->SetScale(positioner->cardScale, 599);
    burst->Emit();
}

// Marks the bowers lying in the trick, each with the hint card of its side. It does nothing until
// a valid trump is set, because without one no card is a bower.
void CorvaneGameLogic::UpdateBowerVFXForTrick(const CorvaneModelTrickRecord* trick) {
    if (!trick) {
        auto current = GetCurrTrickRecord();
        trick = current.get();
    }
    auto* r = round();
    if (!trick || !r || !CorvaneUtil::IsValidSuit(r->currentTrumpSuit)) return;
    if (!hintManager) return;
    int trump = r->currentTrumpSuit;
    auto left = CorvaneUtil::GetLeftBower(trump);
    auto right = CorvaneUtil::GetRightBower(trump);
    for (auto& slot : trick->cardsInTrick) {
        if (!slot) continue;
        bool isLeft = *slot == left;
        if (!isLeft && *slot != right) continue;
        if (auto* kivoCard = GetDeckCard(*slot))
            hintManager->ShowBowerHint(*kivoCard, isLeft ? leftBowerHintCard.get() : rightBowerHintCard.get(), isLeft);
    }
}

// ---- the end of a trick

void CorvaneGameLogic::EvaluateTrick(Completion completion) {
    // Ends a trick in stages: highlight, delay, gathering, score display, completion. A trick that
    // is absent or not yet full skips all of it and calls the completion at once, so the flow does
    // not stall.
    auto trick = GetCurrTrickRecord();
    // A lone hand's trick holds the idle partner's empty play too: every slot filled is a full trick.
    if (!trick || trick->numCardsInTrick != 4) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    UpdateLeadingTrickHighlight(trick.get());
    DimAllHandsIfFaceUp();
    int winner = trick->GetPlayerIndexTakingTrick(4);
    if (winner < 0) KivoLogger::LogError("EvaluateTrick(), winningPlayerIndex is -1");
    // The sound is loaded ahead, while the trick is still being shown, so it is ready when the
    // round's end is announced.
    if (HasRoundBeenWon()) {
        if (auto* hook = GetVictorySoundAudioHook()) hook->Preload();
    }
    float startDelay = collectTrickAnimationParameters ? collectTrickAnimationParameters->sequenceStartDelay() : 0;
    // A deal dealt while this trick is still shown (a new game started meanwhile) has its own flow:
    // what is left of this trick's showing must not move that round on.
    Shared<CorvaneModelRound> trickRound = model->currentRound();
    collectTrickDelayTimer = StartTableTimer(startDelay, [this, winner, completion, trickRound] {
        collectTrickDelayTimer = nullptr;
        // The round is compared at each late point: after the delay, after the gathering and again
        // inside the view gate, where the callback may have been held for a long time. If it has
        // changed, the completion is dropped on purpose.
        if (!IsCurrentRound(trickRound)) return;
        auto collected = [this, completion, trickRound] {
            if (!IsCurrentRound(trickRound)) return;
            AttemptViewBlockableCallback([this, completion, trickRound] {
                if (IsCurrentRound(trickRound)) OnCompleteCollectTrickAnimationSequence(completion);
            });
        };
        // A table without its cards has nothing to gather.
        if (collectTrickAnimationSequence && playfield()) {
            // A gathering cut short by the deal that ended its round never finishes by itself: left
            // standing, it would let no later trick be gathered.
            if (collectTrickAnimationSequence->isPlaying()) collectTrickAnimationSequence->CancelSequence(true);
            collectTrickAnimationSequence->PerformSequence(winner, collected);
        } else {
            collected();
        }
    });
}

// Compares the shared pointers, not their contents, so a new round with equal values is still
// another round. A null round counts as not current.
bool CorvaneGameLogic::IsCurrentRound(const Shared<CorvaneModelRound>& round) const {
    return model && round && model->currentRound() == round;
}

// Updates the taker's pips and the score box for the gathered trick, then plays the closing of a
// won round if there is one, and passes on to the completion. If a new round has begun the display
// is left alone.
void CorvaneGameLogic::OnCompleteCollectTrickAnimationSequence(Completion completion) {
    auto* r = round();
    auto* state = logicState();
    if (!r || !state || NewRoundHasBegun()) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    if (auto last = GetLastTrickRecordInHistory()) {
        int winner = last->GetPlayerIndexTakingTrick(4);
        if (auto* p = GetPlayer(winner, false)) {
            p->UpdatePlayerBidPips(true, false);
            // Seats 0 and 2 are the user's team, so an even winner updates the ally box and an odd
            // one the opponents'.
            if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
                boxes->UpdateTeamScoreBox(winner % 2 == 0, true, false, false, 0, true);
        }
    }
    std::vector<std::function<void(Completion)>> sequences;
    sequences.reserve(3);
    if (HasRoundBeenWon()) {
        // Trump is saved before it is reset, as later steps can no longer ask the round for it.
        // The reset comes before the card treatment, so the faces are redrawn for a round without
        // trump.
        lastRoundTrumpSuit = r->currentTrumpSuit;
        r->ResetTrumpSuit();
        ApplyTrumpCardTreatment(false);
        sequences.push_back([this](Completion next) {
            // Half a second passes before the boxes leave and three quarters more for their exit,
            // so the next step comes 1.25 s after this one starts.
            StartTableTimer(0.5f, [this, next] {
                if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
                    boxes->PlayOutroAnimationForAllScoreBoxes();
                StartTableTimer(0.75f, next);
            });
        });
    }
    if (sequences.empty()) {
        FinishCollectTrickSequence(completion);
        return;
    }
    // The queue is shared, since the steps run from timers long after this method has returned.
    auto queue = std::make_shared<std::vector<std::function<void(Completion)>>>(std::move(sequences));
    auto step = std::make_shared<std::function<void()>>();
    // The step holds itself only weakly; the pending continuation keeps it alive, so the chain
    // is freed once it ends or is dropped.
    std::weak_ptr<std::function<void()>> weakStep = step;
    Ref<CorvaneGameLogic> self(this);
    Shared<CorvaneModelRound> trickRound = model->currentRound();
    *step = [this, self, queue, weakStep, completion, trickRound] {
        // If the logic has gone or the round has changed, the chain ends here without calling the
        // completion, so the old trick cannot push the new round forward.
        if (!self || !IsCurrentRound(trickRound)) return;
        if (queue->empty() || NewRoundHasBegun()) {
            AttemptViewBlockableCallback(
                [this, completion] { OnCompletePostTrickCollectionSpecialAnimationSequence(completion); });
            return;
        }
        auto strong = weakStep.lock();
        if (!strong) return;
        // Copied out and erased before it runs, so when the step continues the chain, the queue
        // already starts with the following entry.
        auto next = queue->front();
        queue->erase(queue->begin());
        AttemptViewBlockableCallback([next, strong] { next([strong] { (*strong)(); }); });
    };
    (*step)();
}

// Separates real bidding from a finished round whose trump was just cleared: at trick index 5 the
// answer is false and the ending goes on, while at index 0 during bidding it is true. No round at
// all also counts as begun, which makes callers finish early.
bool CorvaneGameLogic::NewRoundHasBegun() const {
    // The finished round's trump is reset before its end is shown, so "no trump" alone does not
    // mean bidding: only a round without its five tricks is a new one.
    auto* r = round();
    return !r || (model->IsBiddingPhase() && r->GetTrickIndex() < 5);
}

void CorvaneGameLogic::OnCompletePostTrickCollectionSpecialAnimationSequence(Completion completion) {
    if (NewRoundHasBegun()) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    FinishCollectTrickSequence(completion);
}

// The shared end of both paths. The hints hear of the won trick before the completion runs,
// because the completion may already start the next one.
void CorvaneGameLogic::FinishCollectTrickSequence(Completion completion) {
    if (auto last = GetLastTrickRecordInHistory(); last && hintManager)
        if (auto* winner = GetPlayer(last->GetPlayerIndexTakingTrick(4), false))
            hintManager->OnTrickWon(*winner, *last, HasRoundBeenWon());
    DelegateExtensions::InvokeNullCheck(completion);
}

// Chooses the sound for the end of a round, the strongest result first: a won game, then the ally
// team's special results, then a plain win or loss. The pointer leads into the audio hooks and is
// null only when there are none.
KivoAudioHook* CorvaneGameLogic::GetVictorySoundAudioHook() {
    auto* hooks = Hooks();
    if (!hooks) return nullptr;
    if (IsGameCompleted() || CheckTrickAboutToWinGame()) return &hooks->victorySound;
    switch (GetAllyTeamRoundCompleteType()) {
        case RoundCompleteType::ExcellentRound:
            return &hooks->excellentRoundComplete;
        case RoundCompleteType::PerfectShutout:
            return &hooks->perfectShutoutRoundComplete;
        case RoundCompleteType::PerfectShutoutGoingAlone:
            return &hooks->perfectShutoutRoundCompleteGoingAlone;
        default:
            break;
    }
    auto* ally = GetAllyTeam();
    return ally && ally->wonRound() ? &hooks->goodRoundComplete : &hooks->normalRoundComplete;
}

// Tells whether the score of the finished round will end the game before it has been added to the
// total. With 8 points in total, 2 from the round and a threshold of 10 it is true. Before the
// fifth trick is complete it is false.
bool CorvaneGameLogic::CheckTrickAboutToWinGame() const {
    auto* r = round();
    if (!r || r->GetTrickIndex() <= 4 || !IsRoundInProgress()) return false;
    int threshold = score ? score->pointThreshold : 10;
    for (auto& t : teams)
        if (t && t->totalScore() + t->roundScore() >= threshold) return true;
    return false;
}

// ---- trump treatment

void CorvaneGameLogic::ApplyTrumpCardTreatment(bool swap) {
    // The sound and the new faces come with each call, also when trump is cleared after a round;
    // the swap effect is shown only on request and is started before the faces change.
    Play(&CorvaneAudioHooks::trumpSuitCardTreatment);
    if (swap) ShowTrumpSwapVFX();
    SetTrumpCardFaces();
}

void CorvaneGameLogic::SetTrumpCardFaces() {
    // The game's card loader names the trump's own faces for the round's trump.
    if (auto* table = playfield(); table && currentCardFace)
        table->ChangeCardFace(currentCardFace.get(), table->GetCardWidthHeightRatio());
}

void CorvaneGameLogic::ShowTrumpSwapVFX() {
    auto* r = round();
    if (!r) return;
    int suit;
    // While the user is bidding no trump is set yet, so the upcard's suit stands for what ordering
    // up would bring. Outside the order-up phase there is no such suit and no effect.
    if (model->IsBiddingPhase() && r->currentTurnPlayerIndex == 0 && !r->IsTrumpSuitEstablished()) {
        if (!r->IsInOrderUpPhase()) return;
        suit = r->GetUpcard() ? r->GetUpcard()->suit : 0;
    } else {
        suit = currentTrumpSuit();
    }
    auto* user = GetHumanPlayer();
    for (auto* card : GetAllTrumpSuitKivoCards(suit)) {
        auto it = cardToTrumpSwapVFXMap.find(card);
        if (it == cardToTrumpSwapVFXMap.end() || !it->second) continue;
        // Effects are limited to visible cards in the user's hand, so they do not give away which
        // trumps the other seats hold.
        if (!user || !user->hand || card->myStack.get() != user->hand.get() || !card->GetVisibility()) continue;
        Ref<Node> effect = it->second;
        effect->SetActive(true);
        // The timer holds a reference and tests it, because the card and its effect may be gone
        // after the second has passed.
        StartTableTimer(1.0f, [effect] {
            if (effect) effect->SetActive(false);
        });
    }
}

// Gathers the trump cards among the deck's cards: the suit's ace, its nine to king, and the left
// bower from the other suit. With a deck holding each once that makes 6 + 1 = 7. Suit 0, no trump,
// gives an empty list.
std::vector<KivoCard*> CorvaneGameLogic::GetAllTrumpSuitKivoCards(int suit) const {
    std::vector<KivoCard*> out;
    if (suit == 0) return out;
    auto left = CorvaneUtil::GetLeftBower(suit);
    for (auto* card : deckCards()) {
        int rank = static_cast<int>(card->rank);
        int cardSuit = static_cast<int>(card->suit);
        bool high = rank == CorvaneCard::RANK_ACE || (rank >= CorvaneCard::RANK_9 && rank <= CorvaneCard::RANK_KING);
        if ((cardSuit == suit && high) || (rank == left.rank && cardSuit == left.suit)) out.push_back(card);
    }
    return out;
}

// Hangs one inactive swap effect on each card that can be trump and enters it in the map that
// ShowTrumpSwapVFX searches. A card that already carries the effect is skipped, so calling this
// again adds no second copy. Ranks outside nine to ace are passed over.
void CorvaneGameLogic::InitTrumpSwapVFX() {
    if (!trumpSwapVFX) return;
    // Every card of the deck, also before the first deal has put any card in a stack.
    std::vector<KivoCard*> cards;
    if (KivoDeck* d = deck())
        for (auto& card : d->myCards)
            if (card) cards.push_back(card.get());
    if (cards.empty()) cards = deckCards();
    for (auto* card : cards) {
        int rank = static_cast<int>(card->rank);
        if (rank != CorvaneCard::RANK_ACE && (rank < CorvaneCard::RANK_9 || rank > CorvaneCard::RANK_KING)) continue;
        bool has = false;
        card->node().ForEachChild([&](Node& child) {
            if (child.name().find(VFX_TRUMP_SWAP) != std::string::npos) has = true;
        });
        if (has) continue;
        Node* effect = Instantiate(trumpSwapVFX, &card->node());
        if (!effect) continue;
        effect->SetActive(false);
        // The new effect is laid exactly over its card and then follows it as a child.
        effect->transform().SetPositionAndRotation(card->transform().position(), card->transform().rotation());
        cardToTrumpSwapVFXMap[card] = Ref<Node>(effect);
    }
}

// ---- stopping everything

void CorvaneGameLogic::StopAllExecutionAndAnimations() {
    // Held callbacks are dropped first, so that nothing stopped below can still be continued by a
    // view that closes later. The players, tweens and timers follow, which ends the chains that
    // would otherwise ask for the next action.
    CancelViewBlockedCallbacks();
    for (auto& p : players)
        if (p) p->StopAllExecutionAndAnimations();
    for (auto* card : deckCards()) card->CancelAllAnimations();
    CancelBiddingPhase();
    StopTableTimers();
    if (auto* kitty = dynamic_cast<CorvaneKittyCardStack*>(kittyStack())) kitty->StopUpcardReveal();
    StopAllHighlightTweeners();
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->CancelAllCurrentAnimations(true);
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) boxes->CancelAllCurrentAnimations(true);
    // Cancelled as for an undo: the stop comes before the round is rebuilt, so the gathering's ending
    // (pips, score box, the turn passed on) must not run, and its cards stay for the rebuild to place.
    if (collectTrickAnimationSequence) collectTrickAnimationSequence->CancelSequence(true);
    if (hintManager) hintManager->ClearHints(true, true, false, false);
    // A deal that was requested but not yet begun is withdrawn as well, or it would start on the
    // next update after the stop.
    animateDealNextUpdate = false;
}

// Ends the animations whose targets were computed for the old size, then lets the base lay the
// table out again. The leading trick is highlighted anew while a round is running. An exception is
// logged and goes no further, so a failed layout does not stop the game.
void CorvaneGameLogic::HandleScreenSizeChanged() {
    try {
        if (matchmakingAnimationSequence) matchmakingAnimationSequence->CancelSequence(false, false, false);
        if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->CancelAllCurrentAnimations(false);
        if (collectTrickAnimationSequence) collectTrickAnimationSequence->CancelSequence();
        if (IsRoundInProgress()) UpdateLeadingTrickHighlight();
        TavoGameLogic::HandleScreenSizeChanged();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}
