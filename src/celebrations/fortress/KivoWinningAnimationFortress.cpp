/*
 * Runs two celebrations built on one layout: MakeFortress fills cardDestinations, column by
 * column, with slots worked out from the playfield and card sizes, and hands out cards from the
 * back of the list. The plain one sends a sine wave through the slots and then slides the cards
 * out sideways. The collapse appends six more slots to the same list, flies them in as one ball,
 * and on impact turns the slot nodes into projectiles with their own velocities. hasCardAnimated
 * has one entry per fortress slot, so its size marks where the ball's slots begin.
 */
#include "celebrations/fortress/KivoWinningAnimationFortress.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

using Object = KivoWinningAnimationObject;

const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::SIMPLE_FORTRESS,
                                      Object::PlainBuilder<KivoWinningAnimationSimpleFortress>());
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::FORTRESS_COLLAPSE,
                                      Object::PlainBuilder<KivoWinningAnimationFortressCollapse>());
}};

constexpr float WAVE_HEIGHT = 15.0f;
constexpr float BEHIND_FORTRESS = 50.0f;
constexpr float CANNONBALL_CARD_SPEED = -200.0f;

float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

// ---- simple fortress

KivoWinningAnimationSimpleFortress::KivoWinningAnimationSimpleFortress(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                       Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    autoAdjustCoordScale = false;
    performanceDuration = 2;
    endDuration = 2;
}

void KivoWinningAnimationSimpleFortress::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                    Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    MakeFortress();
}

// Even columns have seven rows and odd ones start at row 1 with six, so there are 4 * 7 + 3 * 6 =
// 46 slots. With 52 cards, indices 51 down to 6 are used up here and 0 to 5 stay free for the
// cannonball.
void KivoWinningAnimationSimpleFortress::MakeFortress() {
    cardDestinations.clear();
    cardDestinations.reserve(cards.size());
    hasCardAnimated.clear();
    hasCardAnimated.reserve(FORTRESS_ROW_COUNT);
    const Rect& p = playfieldRect;
    float cw = cardRect.width, ch = cardRect.height;
    float cx = p.x + p.width / 2;
    float h = std::min(p.height, FORTRESS_ROW_COUNT * ch);
    float w = std::min(p.width, FORTRESS_COL_COUNT * cw);
    // The four gaps from row 2 down to row 6 share the height left after three cards. For h = 5 *
    // ch the gap is ch / 2 and row 6 lands at -2 * ch, its lower edge exactly at -h / 2.
    spaceBetweenRows = (h - 3 * ch) / 4;
    spaceBetweenColumns = (w - cw) / (FORTRESS_COL_COUNT - 1);
    int next = static_cast<int>(cards.size()) - 1;
    for (int i = 0; i < FORTRESS_COL_COUNT; ++i) {
        float fi = static_cast<float>(i);
        for (int j = i % 2 == 0 ? 0 : 1; j < FORTRESS_ROW_COUNT; ++j) {
            // The top two rows stand card to card; the rows below are spread down to the bottom.
            float y = h / 2 - ch / 2 - ch * static_cast<float>(std::min(j, 2)) -
                      spaceBetweenRows * static_cast<float>(std::max(0, j - 2));
            float x = j < 2 ? cx + cw / 2 - w / 2 + spaceBetweenColumns * fi
                            : cx + cw / 2 - w / 3 + (2.0f / 3.0f) * spaceBetweenColumns * fi;
            KivoWinningAnimationCardDestination d;
            d.position = {x, y, 0};
            d.name = Format("Row{0}Col{1}", j, i);
            if (next >= 0) d.card = cards[static_cast<size_t>(next--)];
            cardDestinations.push_back(std::move(d));
            hasCardAnimated.push_back(false);
        }
    }
    endRowIndex = endColIndex = 0;
}

void KivoWinningAnimationSimpleFortress::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)deltaTime;
    float r = nodeHierarchy ? nodeHierarchy->transform().localScale().y : 1;
    const Rect& p = playfieldRect;
    // Slots of the ball come after the fortress's in cardDestinations and have no entry in
    // hasCardAnimated, hence the bound.
    for (size_t n = 0; n < FortressCardCount() && n < cardDestinations.size(); ++n) {
        KivoWinningAnimationCardDestination& d = cardDestinations[n];
        if (hasCardAnimated[n] || !d.destination) continue;
        Vector3 at = d.position;
        float phase = p.width / 60 * elapsedPerformanceTime;
        // A slot one column spacing further right lags by one radian, which makes the wave travel
        // from left to right. A field 600 wide adds 10 radians a second, so a slot's half wave
        // lasts about 0.31 seconds. On a field no wider than one card the spacing is not positive
        // and the division is skipped.
        if (spaceBetweenColumns > 0) phase += (p.x + cardRect.width / 2 - at.x) / spaceBetweenColumns;
        if (phase <= 0) continue;
        float s = std::sin(phase);
        d.destination->setLocalPosition({at.x, at.y + WAVE_HEIGHT * r * s, at.z});
        if (s < 0) hasCardAnimated[n] = true;
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationSimpleFortress::MoveCardToEndPosition(
    KivoWinningAnimationCardDestination& d) {
    // The indices follow MakeFortress's order, so calls must come in the order of
    // cardDestinations. They advance before the card check, so that a slot without a card still
    // uses up its place.
    int row = endRowIndex, col = endColIndex;
    if (++endRowIndex >= FORTRESS_ROW_COUNT) {
        ++endColIndex;
        endRowIndex = endColIndex % 2 == 1 ? 1 : 0;
    }
    if (!d.card) return nullptr;
    // Even columns leave to the right and odd ones to the left, except that columns 2 and 5 of the
    // top row swap sides.
    float dx = col % 2 == 0 ? 2 * playfieldRect.width : -2 * playfieldRect.width;
    if (row == 0 && (col + 1) % 3 == 0) dx = -dx;
    Transform& t = d.card->transform();
    Vector3 from = t.localPosition();
    // The delay grows more with the row than with the column: the last slot, row 6 and column 6,
    // starts after 1.2 + 0.3 = 1.5 seconds, moves for 0.4 and is done at 1.9, inside the
    // endDuration of 2.
    return AnimateToPosition(from, from + Vector3{dx, 0, 0}, &t, endDuration / 5,
                             static_cast<float>(row) * 0.2f + static_cast<float>(col) * 0.05f, TweenEasing::Linear);
}

// ---- fortress collapse

KivoWinningAnimationFortressCollapse::KivoWinningAnimationFortressCollapse(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                           Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationSimpleFortress(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    performanceDuration = 4;
    endDuration = 0.5f;
    ComputeCannonballValues();
}

// Velocity, gravity and drag are per frame and work out to a flight of 60 frames. By then x has
// moved 60 - 60 * 59 / 480 = 52.625 starting steps, which times 8 / 420 is just over the whole
// distance to the centre. For y it is 30.5 * 2 / 60, also just over one, with the climb slowed to
// zero.
void KivoWinningAnimationFortressCollapse::ComputeCannonballValues() {
    const Rect& p = playfieldRect;
    Vector2 c = p.center();
    cannonballPosition = {2 * p.width, -2 * p.height, 0};
    cannonballVelocity = {(c.x - 2 * p.width) * 8 / 420, (c.y + 2 * p.height) * 2 / 60, 0};
    cannonballGravity = cannonballVelocity.y / -60;
    cannonballDrag = cannonballVelocity.x / -240;
}

void KivoWinningAnimationFortressCollapse::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                      Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationSimpleFortress::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                                   argCardRect);
    // The window may have changed since the deal built this celebration.
    ComputeCannonballValues();
    hasCollided = false;
    // Has to follow MakeFortress, which clears cardDestinations; the ball's slots are appended
    // behind the fortress's.
    MakeCannonball();
    const Rect& s = screenRect;
    bounceBottomY = s.y + cardRect.height / 2;
    bounceLeftX = s.x + cardRect.width / 2;
    bounceRightX = s.x + s.width - cardRect.width / 2;
    gravity = -1.5f * s.height;
}

void KivoWinningAnimationFortressCollapse::MakeCannonball() {
    cannonballCards.clear();
    cannonballCards.reserve(CANNONBALL_CARD_COUNT);
    for (int i = 0; i < CANNONBALL_CARD_COUNT; ++i) {
        KivoWinningAnimationCardDestination d;
        d.PlaceOnCircle(cannonballPosition, 0.1f, static_cast<float>(i) / CANNONBALL_CARD_COUNT * 180.0f);
        d.position.z = static_cast<float>(i);
        d.name = Format("CannonballCard{0}", i);
        if (static_cast<size_t>(i) < cards.size()) d.card = cards[static_cast<size_t>(i)];
        // The index is taken before the push, so it names the slot about to be added. Indices stay
        // right when the vector grows and moves its elements; pointers would not.
        cannonballCards.push_back(cardDestinations.size());
        cardDestinations.push_back(std::move(d));
    }
}

void KivoWinningAnimationFortressCollapse::BeginAnimation() {
    KivoWinningAnimationCascade::BeginAnimation();
    if (!containerObject) return;
    Node* ball = Node::Create("Cannonball", containerObject.get());
    ball->transform().setPosition(cannonballPosition);
    cannonballObject = ball;
    for (size_t index : cannonballCards)
        if (Ref<Transform> t = cardDestinations[index].destination) t->SetParent(&ball->transform(), true);
}

void KivoWinningAnimationFortressCollapse::Collide() {
    Transform& ball = cannonballObject->transform();
    Vector3 at = ball.position();
    ball.setPosition({at.x, at.y, at.z + BEHIND_FORTRESS});
    hasCollided = true;
    activeProjectiles.clear();
    const Rect& p = playfieldRect;
    Vector2 c = p.center();
    float half = std::max(p.width, p.height) / 2;
    for (size_t n = 0; n < cardDestinations.size(); ++n) {
        const KivoWinningAnimationCardDestination& d = cardDestinations[n];
        if (!d.destination) continue;
        Vector3 local = d.destination->localPosition();
        float dx = local.x - c.x, dy = local.y - c.y;
        // f is the distance from the centre as a share of half the longer side, held between 0.1
        // and 1. Near the centre a card gets the full playfield width per second on each axis and
        // starts after 0.05 seconds; at the rim it gets a tenth of that, after 0.5.
        float f = half > 0 ? std::clamp(std::sqrt(dx * dx + dy * dy) / half, 0.1f, 1.0f) : 1.0f;
        Projectile projectile;
        projectile.target = n;
        if (std::find(cannonballCards.begin(), cannonballCards.end(), n) != cannonballCards.end())
            projectile.velocity = {CANNONBALL_CARD_SPEED, 0};
        else
            projectile.velocity = {SignOf(dx) * p.width / (10 * f), SignOf(dy) * p.width / (10 * f)};
        projectile.popDelay = 0.5f * f;
        activeProjectiles.push_back(projectile);
    }
}

void KivoWinningAnimationFortressCollapse::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)elapsedPerformanceTime;
    if (!hasCollided && cannonballObject) {
        // A fixed step a frame: the flight's length is counted in frames, whatever they last.
        Transform& ball = cannonballObject->transform();
        ball.setPosition(ball.position() + cannonballVelocity);
        // The flight wears down the stored velocity, so each run depends on Initialize calling
        // ComputeCannonballValues again.
        cannonballVelocity.x += cannonballDrag;
        cannonballVelocity.y += cannonballGravity;
        if (ball.position().x <= playfieldRect.center().x) Collide();
    }
    if (!hasCollided) return;
    for (Projectile& p : activeProjectiles) {
        p.popDelay -= deltaTime;
        if (p.popDelay > 0) continue;
        Ref<Transform> node = cardDestinations[p.target].destination;
        if (!node) continue;
        Vector3 at = node->position();
        float x = at.x + p.velocity.x * deltaTime;
        if (x < bounceLeftX) {
            // Clamping to the wall before turning the velocity keeps the card from being turned
            // back again on the next frame.
            x = bounceLeftX;
            p.velocity.x = -p.velocity.x;
        } else if (x > bounceRightX) {
            x = bounceRightX;
            p.velocity.x = -p.velocity.x;
        }
        float y = at.y + p.velocity.y * deltaTime;
        if (y < bounceBottomY) {
            y = bounceBottomY;
            p.velocity.x *= BOUNCE_DECAY_X_VELOCITY;
            // Each floor hit keeps 0.8 of both speeds: a card landing at -100 leaves at 80, before
            // gravity is added below.
            p.velocity.y *= -BOUNCE_DECAY_Y_VELOCITY;
        }
        node->setPosition({x, y, at.z});
        p.velocity.y += gravity * deltaTime;
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationFortressCollapse::MoveCardToEndPosition(
    KivoWinningAnimationCardDestination& d) {
    if (!d.card) return nullptr;
    Transform& t = d.card->transform();
    Vector3 from = t.localPosition();
    return AnimateToPosition(from, from + Vector3{0, -2 * playfieldRect.height, 0}, &t, endDuration / 3, 0,
                             TweenEasing::Linear);
}

void KivoWinningAnimationFortressCollapse::Cleanup(bool performCallback) {
    KivoWinningAnimationSimpleFortress::Cleanup(performCallback);
    if (cannonballObject) Destroy(cannonballObject);
    cannonballObject = nullptr;
    activeProjectiles.clear();
}
