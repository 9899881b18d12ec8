/*
 * Moves cards for two win celebrations built on KivoWinningAnimationCascade and registers them
 * under BOUNCE and BOUNCING_BALLS. Both fill the cascade's cardDestinations before the run and
 * then steer destination or ball nodes frame by frame in DoPerformanceUpdate. The bounce lays out
 * four suit piles in StartSequence and gives each card a Projectile; the ball version makes its
 * rings in Initialize and hangs them under ball nodes in BeginAnimation. Projectiles and balls
 * refer to destinations by index, so the order of cardDestinations must not change during a run.
 * DoEndAnimation slides the picture out, and Cleanup destroys the stacks and ball nodes made here.
 */
#include "celebrations/bounce/KivoWinningAnimationBounce.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

using Object = KivoWinningAnimationObject;
using Built = Shared<KivoWinningAnimationBase>;

// Indexed by suit number, where 0 is no suit and the piles use 1 to 4; the clamp in BuildSuitPile
// relies on there being SUIT_COUNT + 1 names.
constexpr const char* SUIT_NAMES[] = {"None", "Spades", "Diamonds", "Clubs", "Hearts"};
constexpr int SUIT_COUNT = 4;
constexpr int RANK_COUNT = 13;
const Vector3 Z_AXIS{0, 0, 1};

const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::BOUNCE, [](const Object&, const Object::BuildArgs& a) {
        return Built(MakeShared<KivoWinningAnimationBounce>(a.foundationStacks, a.deck, a.playfieldRect, a.screenRect,
                                                            a.cardRect));
    });
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::BOUNCING_BALLS, [](const Object&,
                                                                                    const Object::BuildArgs& a) {
        return Built(MakeShared<KivoWinningAnimationBouncingBall>(a.deck, a.playfieldRect, a.screenRect, a.cardRect));
    });
}};

}  // namespace

// ---- bounce

KivoWinningAnimationBounce::KivoWinningAnimationBounce(const Foundations& foundationStacks, Ref<KivoDeck> argDeck,
                                                       Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    (void)foundationStacks;
    autoAdjustCoordScale = false;
    useDestinationZFor2DAnimation = true;
    // With no opening phase the run is the performance plus the end slide, which is what
    // GetDuration adds up.
    beginDuration = 0;
    performanceDuration = TOTAL_BOUNCE_ANIM_DURATION;
}

void KivoWinningAnimationBounce::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                            Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    originalStacks = foundations;
    // Read after the base call, from the member and not the argument. The limits are for a card's
    // centre: on a screen from x 0 to 1000 with cards 100 wide, it stays between 50 and 950, so
    // the card's edge meets the wall.
    const Rect& s = screenRect;
    bounceLeftX = s.x + cardRect.width / 2;
    bounceRightX = s.x + s.width - cardRect.width / 2;
    gravity = -GRAVITY_HEIGHT_MODIFIER * s.height;
    bounceBottomY = s.y + cardRect.height / 2;
}

Ref<KivoCardStack> KivoWinningAnimationBounce::SetupFakeFoundation(int suit, Vector3 localPosition) {
    if (!deck) return nullptr;
    std::vector<KivoCard*> model = deck->GetModelDeck();
    // Refilled from the whole model deck on each call, not just from this suit; null entries are
    // left out.
    cards.clear();
    for (KivoCard* card : model)
        if (card) cards.emplace_back(card);
    return BuildSuitPile(*deck, suit, localPosition, model);
}

Ref<KivoCardStack> KivoWinningAnimationBounce::BuildSuitPile(KivoDeck& deck, int suit, Vector3 localPosition,
                                                             const std::vector<KivoCard*>& model) {
    Node* node = Node::Create(Format("FakeStack: {0}", SUIT_NAMES[std::clamp(suit, 0, SUIT_COUNT)]), &deck.node());
    node->transform().setLocalPosition({localPosition.x, localPosition.y, 0});
    auto* stack = node->AddComponent<KivoCardStack>();
    Vector3 at = node->transform().position();
    for (int rank = 1; rank <= RANK_COUNT; ++rank) {
        int index =
            KivoDeck::GetCardIndexForStandardDeck(static_cast<KivoCard::Rank>(rank), static_cast<KivoCard::Suit>(suit));
        // A card missing from the model is skipped, so a pile may hold fewer than thirteen and a
        // position in it need not match a rank.
        if (index < 0 || index >= static_cast<int>(model.size()) || !model[static_cast<size_t>(index)]) continue;
        KivoCard* card = model[static_cast<size_t>(index)];
        // The pile only lends its place: the card still belongs to the stack it came from.
        Ref<KivoCardStack> previous = card->myStack;
        stack->AddAlways(card, true);
        card->myStack = previous;
        // A smaller z is nearer the front: the Ace lies at -0.01 and the King at -0.13. The z is
        // set in world space and ignores the pile's own.
        card->transform().setPosition({at.x, at.y, -CARD_Z_OFFSET * static_cast<float>(rank)});
    }
    return stack;
}

void KivoWinningAnimationBounce::CreatePreviewStacks() {
    DestroyCreatedStacks();
    const Rect& s = screenRect;
    const Rect& p = playfieldRect;
    float cw = cardRect.width, ch = cardRect.height;
    for (int suit = 1; suit <= SUIT_COUNT; ++suit) {
        float fs = static_cast<float>(suit);
        // A wide screen gets a column near the right edge, at heights of -1, 0, 1 and 2 cards.
        // Otherwise the piles form a row one card height below the playfield's top, at -1, 0, 1
        // and 2 card widths from the screen's middle.
        Vector3 at = s.width > s.height ? Vector3{s.x + s.width - 1.5f * cw, (fs - 2) * ch, 0}
                                        : Vector3{s.x + s.width / 2 - 2 * cw + fs * cw, p.y + p.height - ch, 0};
        if (Ref<KivoCardStack> stack = SetupFakeFoundation(suit, at)) originalStacks.push_back(stack);
    }
    createdStacks = true;
}

void KivoWinningAnimationBounce::StartSequence(Action onComplete) {
    if (isRunning()) return;
    // The foundations stored by Initialize must leave the list first: CreatePreviewStacks appends
    // to it and sets createdStacks, after which DestroyCreatedStacks destroys every stack in the
    // list.
    originalStacks.clear();
    CreatePreviewStacks();

    size_t maxIndex = 0;
    for (const Ref<KivoCardStack>& stack : originalStacks)
        if (stack && !stack->cards.empty()) maxIndex = std::max(maxIndex, stack->cards.size() - 1);
    float firstZ = !originalStacks.empty() && originalStacks[0] ? originalStacks[0]->transform().position().z : 0;
    const Rect& s = screenRect;
    cardDestinations.clear();
    cardDestinations.reserve(52);
    activeProjectiles.clear();
    // Counts down through 0 without wrapping the unsigned index. Going by depth first and pile
    // second throws the four Kings, then the four Queens, and the Aces last when the piles are
    // full.
    for (size_t k = maxIndex + 1; k-- > 0;) {
        for (size_t j = 0; j < originalStacks.size(); ++j) {
            const Ref<KivoCardStack>& stack = originalStacks[j];
            if (!stack || k >= stack->cards.size() || !stack->cards[k]) continue;
            KivoWinningAnimationCardDestination d;
            d.name = Format("Card[{0}][{1}]", static_cast<int>(j), static_cast<int>(k));
            d.card = stack->cards[k];
            Vector3 at = stack->transform().position();
            // Each later card lies 0.01 farther back, so one thrown earlier is drawn in front of
            // those still waiting.
            d.position = {at.x, at.y, firstZ + CARD_Z_OFFSET * static_cast<float>(cardDestinations.size())};
            Projectile p;
            // Taken before the push below, so it is the index this destination is about to get.
            p.target = cardDestinations.size();
            Random& random = Random::shared();
            // The range reaches toward both walls in proportion to their distance. From x 850 on a
            // screen from 0 to 1000 the speed lies between about -708 and 125, so most cards cross
            // the screen instead of hitting the near wall.
            p.velocity.x = random.Range((s.x - d.position.x) * MIN_VELOCITY_X_MODIFIER,
                                        (s.x + s.width - d.position.x) * MAX_VELOCITY_X_MODIFIER);
            // Both ends are negative, so a card starts downward and first rises after it has met
            // the floor.
            p.velocity.y =
                random.Range(-MIN_VELOCITY_HEIGHT_MODIFIER * s.height, -MAX_VELOCITY_HEIGHT_MODIFIER * s.height);
            // The first card leaves at once, the second after 0.08 and the last of 52 after 51 *
            // 0.08 = 4.08 seconds.
            p.popDelay = TIME_BETWEEN_PROJECTILES * static_cast<float>(activeProjectiles.size());
            activeProjectiles.push_back(p);
            cardDestinations.push_back(std::move(d));
        }
    }
    KivoWinningAnimationCascade::StartSequence(std::move(onComplete));
    // Centres each card on its parent once the base start is done; from then on
    // DoPerformanceUpdate moves the destination node and not the card.
    for (auto& d : cardDestinations)
        if (d.card) d.card->transform().setLocalPosition(Vector3::zero());
}

void KivoWinningAnimationBounce::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)elapsedPerformanceTime;
    for (Projectile& p : activeProjectiles) {
        // Keeps falling below zero after the release, which is harmless because just its sign is
        // tested.
        p.popDelay -= deltaTime;
        if (p.popDelay > 0) continue;
        if (p.target >= cardDestinations.size()) continue;
        Ref<Transform> node = cardDestinations[p.target].destination;
        if (!node) continue;
        Vector3 at = node->position();
        float x = at.x + p.velocity.x * deltaTime;
        if (x < bounceLeftX) {
            p.velocity.x = -p.velocity.x;
            // Putting the card back on the limit keeps the next frame from finding it still
            // outside and turning it round again. Side walls cost no speed.
            x = bounceLeftX;
        } else if (x > bounceRightX) {
            p.velocity.x = -p.velocity.x;
            x = bounceRightX;
        }
        float y = at.y + p.velocity.y * deltaTime;
        if (y < bounceBottomY) {
            // The floor takes a fifth of the speed in both directions: (100, -500) becomes (80,
            // 400).
            p.velocity.x *= BOUNCE_DECAY_X_VELOCITY;
            p.velocity.y *= -BOUNCE_DECAY_Y_VELOCITY;
            y = bounceBottomY;
        }
        node->setPosition({x, y, at.z});
        // Gravity is added after the move, so it first shows in the next frame's step.
        p.velocity.y += gravity * deltaTime;
    }
}

void KivoWinningAnimationBounce::DoEndAnimation() {
    CancelAllTweeners(false);
    if (!containerObject) return;
    Transform& t = containerObject->transform();
    Vector3 from = t.localPosition();
    // Sliding the container takes along whatever hangs under it. The goal is 4.5 card heights
    // below the screen's bottom: with the bottom at -500 and cards 100 high, y ends at -950.
    Vector3 to{from.x, screenRect.y - 0.5f * cardRect.height - END_MOVE_Y_MULTIPLIER * cardRect.height, from.z};
    AnimateToPosition(from, to, &t, endDuration, 0, TweenEasing::SineOut);
}

void KivoWinningAnimationBounce::DestroyCreatedStacks() {
    // The flag separates piles built here from foundations handed to Initialize, which share the
    // list but must not be destroyed. Clearing it makes a second call do nothing.
    if (createdStacks)
        for (Ref<KivoCardStack>& stack : originalStacks)
            if (stack) Destroy(&stack->node());
    if (createdStacks) originalStacks.clear();
    createdStacks = false;
}

void KivoWinningAnimationBounce::Cleanup(bool performCallback) {
    DestroyCreatedStacks();
    // Still needed after the call above, which leaves the list alone when it holds the foundations
    // from Initialize.
    originalStacks.clear();
    activeProjectiles.clear();
    KivoWinningAnimationCascade::Cleanup(performCallback);
    // The piles lent their order to `cards`; the deck's own list is the one to hand back.
    TakeDeckCards();
}

// ---- bouncing ball

KivoWinningAnimationBouncingBall::KivoWinningAnimationBouncingBall(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                   Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    // One ball takes thirteen cards, so 4 balls hold 52 and 8 hold 104. The count is settled here
    // and later calls keep it.
    ballCount = cards.size() > 52 ? 8 : 4;
    balls.reserve(static_cast<size_t>(ballCount));
}

void KivoWinningAnimationBouncingBall::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                  Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    // Needs the cards, rectangles and orientation that the base call has set up.
    MakeBalls();
    // The opening time is moved into the performance, keeping their sum. It must be added before
    // it is zeroed, or that time would be lost.
    performanceDuration += beginDuration;
    beginDuration = 0;
    autoAdjustCoordScale = false;
    useDestinationZFor2DAnimation = true;
}

void KivoWinningAnimationBouncingBall::MakeBalls() {
    for (Ball& ball : balls)
        if (ball.sceneObject) Destroy(ball.sceneObject);
    balls.clear();
    cardDestinations.clear();
    cardDestinations.reserve(static_cast<size_t>(CARDS_PER_BALL * ballCount));
    float ch = cardRect.height;
    ballRadius = BALL_CARD_RADIUS_RATIO * ch;
    const Rect& p = playfieldRect;
    float side = std::min(p.width, p.height);
    // The upward speed runs from m to 1.5 m. Against gravity of 5 heights per second squared, a
    // portrait launch of 1.6 to 2.4 heights per second climbs about 0.26 to 0.58 of the height, a
    // landscape one 0.4 to 0.9.
    float m = p.height * (isPortrait ? MIN_Y_VEL_FACTOR_PORTRAIT : MIN_Y_VEL_FACTOR_LANDSCAPE);
    Random& random = Random::shared();
    for (int b = 0; b < ballCount; ++b) {
        Ball ball;
        ball.velocity = {random.Range(-side, side), random.Range(m, MAX_Y_VEL_FACTOR * m)};
        for (int i = 0; i < CARDS_PER_BALL; ++i) {
            size_t index = static_cast<size_t>(CARDS_PER_BALL * b + i);
            KivoWinningAnimationCardDestination d;
            // The circle runs through the card centres, half a card height inside the rim: cards
            // 100 high give a ballRadius of 140 and a circle of 90.
            d.PlaceOnCircle(Vector3::zero(), ballRadius - ch / 2,
                            static_cast<float>(i) / static_cast<float>(CARDS_PER_BALL) * 360.0f);
            // A running number over all balls, so no two cards share a depth; PlaceBallCards later
            // passes it to the card.
            d.position.z = static_cast<float>(i + CARDS_PER_BALL * b);
            d.name = Format("Card{0}", i);
            // Too few cards leave a destination without one; the ring keeps its thirteen places.
            if (index < cards.size()) d.card = cards[index];
            ball.childDestinations.push_back(cardDestinations.size());
            cardDestinations.push_back(std::move(d));
        }
        balls.push_back(std::move(ball));
    }
}

void KivoWinningAnimationBouncingBall::BeginAnimation() {
    for (size_t b = 0; b < balls.size(); ++b) {
        Ball& ball = balls[b];
        // A ball that already has its node keeps it, and without a container none is made and the
        // ball is passed over.
        if (!ball.sceneObject && containerObject) {
            Node* node = Node::Create(Format("Ball{0}", static_cast<int>(b)), containerObject.get());
            node->transform().setLocalPosition(Vector3::zero());
            ball.sceneObject = node;
        }
        if (!ball.sceneObject) continue;
        for (size_t index : ball.childDestinations)
            if (Ref<Transform> t = cardDestinations[index].destination)
                t->SetParent(&ball.sceneObject->transform(), true);
    }
}

void KivoWinningAnimationBouncingBall::PlaceBallCards(Ball& ball) {
    float radius = ballRadius - cardRect.height / 2;
    int last = CARDS_PER_BALL - 1;
    for (size_t k = 0; k < ball.childDestinations.size(); ++k) {
        KivoWinningAnimationCardDestination& d = cardDestinations[ball.childDestinations[k]];
        if (!d.destination) continue;
        // The last card stays at 180 degrees while the others fan out from it. At fanAmount 0 all
        // thirteen lie there; at 0.5 the first is at about 13.8, and at 1 at about -152.3, one
        // even step of 27.7 from the last, which closes the ring.
        float angle =
            180.0f - static_cast<float>(last - static_cast<int>(k)) / CARDS_PER_BALL * 360.0f * ball.fanAmount;
        Vector3 position;
        Quaternion rotation;
        KivoWinningAnimationCardDestination::PlaceOnCircle(Vector3::zero(), radius, angle, position, rotation);
        d.destination->setLocalPosition(position);
        d.destination->setLocalRotation(rotation);
        if (!d.card) continue;
        Transform& ct = d.card->transform();
        ct.setLocalPosition({0, 0, d.position.z});
        d.card->FlipToSideRotationOnly(KivoCard::Side::Front);
        d.card->ResetRotation();
        d.card->ResetScaleToNormal();
    }
}

void KivoWinningAnimationBouncingBall::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    // Despite its name the constant works as a rate, two balls per second: the first enters at 0.5
    // seconds, the fourth at 2 and the eighth at 4.
    int inPlay =
        static_cast<int>(std::min(elapsedPerformanceTime * DELAY_BETWEEN_BALL_INTROS, static_cast<float>(ballCount)));
    inPlay = std::min(inPlay, static_cast<int>(balls.size()));
    const Rect& p = playfieldRect;
    for (int b = 0; b < inPlay; ++b) {
        Ball& ball = balls[static_cast<size_t>(b)];
        if (!ball.sceneObject) continue;
        ball.prevFanAmount = ball.fanAmount;
        ball.fanAmount += 1.5f * deltaTime;
        // A ball stands still until its ring is open, about 0.67 seconds after it enters. From
        // then on each frame overshoots 1, is set back and goes on to the motion below.
        if (ball.fanAmount <= 1) continue;
        ball.fanAmount = 1;
        Transform& t = ball.sceneObject->transform();
        // A ball moving right turns clockwise, by an angle that grows with its speed: 200 units
        // per second over 0.02 seconds gives about -2.3 degrees.
        t.setLocalRotation(t.localRotation() *
                           Quaternion::AngleAxis(-ball.velocity.x * deltaTime * ROTATION_FROM_VEL_FACTOR, Z_AXIS));
        t.setPosition(t.position() + Vector3{ball.velocity.x * deltaTime, ball.velocity.y * deltaTime, 0});
        Vector3 local = t.localPosition();
        // Setting the sign, instead of flipping it, keeps a ball that is still past the wall in
        // the next frame heading inward, so its position needs no correction.
        if (local.x < p.x + ballRadius) ball.velocity.x = std::abs(ball.velocity.x);
        if (local.x > p.x + p.width - ballRadius) ball.velocity.x = -std::abs(ball.velocity.x);
        if (local.y < p.y + ballRadius) {
            // The floor reverses the speed, so the ball must be lifted back onto it, or the next
            // frame would reverse it again. A fall at -1000 comes back at 950, and sideways speed
            // keeps 92 percent.
            t.setLocalPosition({local.x, p.y + ballRadius, local.z});
            ball.velocity.x *= BOUNCE_X_DECAY;
            ball.velocity.y *= -BOUNCE_Y_DECAY;
        }
        ball.velocity.y -= GRAVITY_FACTOR * p.height * deltaTime;
    }
    for (int b = 0; b < inPlay; ++b) {
        Ball& ball = balls[static_cast<size_t>(b)];
        // The threshold is the smallest positive float, so this asks whether the fan changed at
        // all. An open ring is not laid out again; its cards ride on the ball node.
        if (std::abs(ball.fanAmount - ball.prevFanAmount) >= std::numeric_limits<float>::denorm_min())
            PlaceBallCards(ball);
    }
}

void KivoWinningAnimationBouncingBall::DoEndAnimation() {
    // Running tweens are stopped first so that they do not pull against the end moves started
    // below.
    CancelAllTweeners(false);
    for (auto& d : cardDestinations) MoveCardToEndPosition(d);
    for (Ball& ball : balls) {
        if (!ball.sceneObject) continue;
        Transform& t = ball.sceneObject->transform();
        Vector3 from = t.localPosition();
        // The ball's centre ends one radius below the playfield, in the same time its cards take
        // to gather.
        AnimateToPosition(from, {from.x, playfieldRect.y - ballRadius, from.z}, &t, END_TWEEN_DURATION, 0,
                          TweenEasing::Linear);
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationBouncingBall::MoveCardToEndPosition(
    KivoWinningAnimationCardDestination& d) {
    if (!d.destination) return nullptr;
    // Works by address, so d must be an element of cardDestinations itself and not a copy.
    size_t index = static_cast<size_t>(&d - cardDestinations.data());
    float spin = 0;
    for (const Ball& ball : balls)
        if (ball.sceneObject && std::find(ball.childDestinations.begin(), ball.childDestinations.end(), index) !=
                                    ball.childDestinations.end())
            spin = ball.sceneObject->transform().localEulerAngles().z;
    Vector3 position;
    Quaternion rotation;
    // The ball's own turn is subtracted so that the cards gather at its lowest point however it
    // has spun: a turn of 30 degrees gives 150.
    KivoWinningAnimationCardDestination::PlaceOnCircle(Vector3::zero(), ballRadius - cardRect.height / 2, 180.0f - spin,
                                                       position, rotation);
    Transform& t = *d.destination;
    Vector3 toAngles = rotation.eulerAngles();
    auto rotationTween =
        AnimateToRotation(t.localEulerAngles(), toAngles, &t, END_TWEEN_DURATION, 0, false, TweenEasing::Linear);
    // Held weakly so that the callback does not keep the rotation tween alive; when the position
    // tween completes, a rotation tween that is already gone is passed over.
    WeakShared<KivoRotationTweener> weakRotation = rotationTween;
    return AnimateToPosition(t.localPosition(), position, &t, END_TWEEN_DURATION, 0, TweenEasing::Linear,
                             Completed{this, [weakRotation] {
                                           if (auto r = weakRotation.lock()) r->Remove(true, false);
                                       }});
}

void KivoWinningAnimationBouncingBall::Cleanup(bool performCallback) {
    KivoWinningAnimationCascade::Cleanup(performCallback);
    for (Ball& ball : balls) {
        if (ball.sceneObject) Destroy(ball.sceneObject);
        // Clearing the node lets BeginAnimation make a new one, and a fan of 0 makes the ring open
        // again in the next run.
        ball.sceneObject = nullptr;
        ball.fanAmount = 0;
    }
}
