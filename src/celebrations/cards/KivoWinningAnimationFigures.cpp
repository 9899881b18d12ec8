/*
 * Arranges the cards into one of four moving figures: corner fans, a waving flag, turning gears or
 * two counter-rotating rings. In each figure Initialize first lets the cascade base set itself up,
 * then a Make method replaces cardDestinations with the figure's own places. DoPerformanceUpdate
 * moves the destination transforms or, for the gears, the nodes above them; MoveCardToEndPosition,
 * where overridden, sends one card away. Later steps work out a card's fan, row, gear or ring from
 * its index in cardDestinations, so that list must keep its order once built.
 */
#include "celebrations/cards/KivoWinningAnimationFigures.h"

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
    using H = Object::HardCodedAnimType;
    Object::RegisterHardCodedAnimType(H::FANS, Object::PlainBuilder<KivoWinningAnimationFans>());
    Object::RegisterHardCodedAnimType(H::FLAG, Object::PlainBuilder<KivoWinningAnimationFlag>());
    Object::RegisterHardCodedAnimType(H::GEARS, Object::PlainBuilder<KivoWinningAnimationGears>());
    Object::RegisterHardCodedAnimType(H::NESTED_CIRCLES, Object::PlainBuilder<KivoWinningAnimationNestedCircles>());
}};

const Vector3 Z_AXIS{0, 0, 1};

}  // namespace

// ---- fans

KivoWinningAnimationFans::KivoWinningAnimationFans(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                   Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    autoAdjustCoordScale = false;
    useDestinationZFor2DAnimation = true;
}

void KivoWinningAnimationFans::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                          Rect argScreenRect, Rect argCardRect) {
    // The base call comes first, since MakeFans reads the cards and rects and its destinations
    // must be the ones that remain. argDeck is moved from afterwards.
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    MakeFans();
}

// Even fans take the high-x side and odd ones the low-x side; fans 0 and 1 lie at low y, 2 and 3
// at high y. With a playfield of 1000 by 800 at (0, 0) and cards 100 high, fan 0 is centred on
// (900, 100) and fan 3 on (100, 700).
Vector3 KivoWinningAnimationFans::FanCenter(int fan) const {
    const Rect& p = playfieldRect;
    float h = cardRect.height;
    float x = fan % 2 == 0 ? p.x + p.width - h : p.x + h;
    float y = fan < 2 ? p.y + h : p.y + p.height - h;
    return {x, y, 0};
}

void KivoWinningAnimationFans::MakeFans() {
    cardDestinations.clear();
    float radius = cardRect.height / 2;
    for (int f = 0; f < FAN_COUNT; ++f)
        for (int j = 0; j < FAN_CARD_COUNT; ++j) {
            size_t index = static_cast<size_t>(FAN_CARD_COUNT * f + j);
            // A short deck ends the layout here: 30 cards fill two fans and put four in the third.
            // Cards past the 52nd get no destination.
            if (index >= cards.size()) return;
            KivoWinningAnimationCardDestination d;
            d.card = cards[index];
            d.name = Format("Fan{0}Card{1}", f, j);
            // Thirteen cards leave twelve gaps, so the angles run from -90 through 0 at j = 6 to
            // 90. The 12 must change together with FAN_CARD_COUNT.
            d.PlaceOnCircle(FanCenter(f), radius, static_cast<float>(j) / 12.0f * 180.0f - 90.0f);
            d.position.z = static_cast<float>(index);
            cardDestinations.push_back(std::move(d));
        }
}

void KivoWinningAnimationFans::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)deltaTime;
    // The spread starts at 180 degrees, as in MakeFans, so the first frame does not jump. It ends
    // at 240, with the outer cards at -120 and 120.
    float spread = 180.0f + 60.0f * elapsedPerformanceTime / performanceDuration;
    float radius = cardRect.height / 2;
    for (size_t i = 0; i < cardDestinations.size(); ++i) {
        auto& d = cardDestinations[i];
        if (!d.destination) continue;
        int fan = static_cast<int>(i) / FAN_CARD_COUNT, j = static_cast<int>(i) % FAN_CARD_COUNT;
        Vector3 position;
        Quaternion rotation;
        KivoWinningAnimationCardDestination::PlaceOnCircle(
            FanCenter(fan), radius, spread * static_cast<float>(j) / 12.0f - spread / 2, position, rotation);
        Transform& t = *d.destination;
        // Keeps the depth the transform already has, so the stacking order within a fan survives
        // each new placement.
        position.z = t.localPosition().z;
        t.SetLocalPositionAndRotation(position, rotation);
    }
}

// ---- flag

KivoWinningAnimationFlag::KivoWinningAnimationFlag(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                   Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    autoAdjustCoordScale = false;
}

void KivoWinningAnimationFlag::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                          Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    MakeFlag();
}

void KivoWinningAnimationFlag::MakeFlag() {
    cardDestinations.clear();
    // Thirteen columns have twelve gaps. A playfield 1300 wide with cards 100 wide gives a gap of
    // 100 and centres from 50 to 1250 past the left edge.
    spaceBetweenColumns = (playfieldRect.width - cardRect.width) / 12.0f;
    for (int i = 0; i < FLAG_ROW_COUNT; ++i)
        for (int j = 0; j < FLAG_COL_COUNT; ++j) {
            size_t index = static_cast<size_t>(FLAG_COL_COUNT * i + j);
            if (index >= cards.size()) return;
            KivoWinningAnimationCardDestination d;
            d.card = cards[index];
            d.name = Format("Row{0}Col{1}", i, j);
            d.position = {playfieldRect.x + cardRect.width / 2 + spaceBetweenColumns * static_cast<float>(j),
                          1.5f * cardRect.height - static_cast<float>(i) * cardRect.height, 0};
            cardDestinations.push_back(std::move(d));
        }
}

void KivoWinningAnimationFlag::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)deltaTime;
    float lambda = 3.0f * spaceBetweenColumns;
    // A playfield no wider than a card makes lambda zero or negative, which must not reach the
    // division below.
    if (lambda <= 0 || playfieldRect.width <= 0) return;
    // Each column lags the one before it by a third of a radian, as lambda spans three gaps. With
    // a width of 1300 and a gap of 100, k is about 6.9, so the last column, four radians behind,
    // starts after about 0.58.
    float k = 30.0f * lambda / playfieldRect.width;
    float amplitude = 30.0f * (nodeHierarchy ? nodeHierarchy->transform().localScale().y : 1.0f);
    float left = playfieldRect.x + cardRect.width / 2;
    for (auto& d : cardDestinations) {
        if (!d.destination) continue;
        float phase = k * elapsedPerformanceTime + (left - d.position.x) / lambda;
        // The wave has not reached this card yet. The sine starts near 0 when it does, so the card
        // sets off without a jump.
        if (phase <= 0) continue;
        d.destination->setLocalPosition({d.position.x, d.position.y + amplitude * std::sin(phase), d.position.z});
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationFlag::MoveCardToEndPosition(KivoWinningAnimationCardDestination& d) {
    if (!d.card) return nullptr;
    // Pointer subtraction needs d to be an element of cardDestinations itself; a copy would give a
    // meaningless row. Odd rows leave toward -x, even ones toward +x.
    size_t index = static_cast<size_t>(&d - cardDestinations.data());
    int row = static_cast<int>(index) / FLAG_COL_COUNT;
    Transform& t = d.card->transform();
    Vector3 from = t.localPosition();
    float dx = row % 2 == 1 ? -playfieldRect.width : playfieldRect.width;
    return AnimateToPosition(from, {from.x + dx, from.y, from.z}, &t, endDuration, 0, TweenEasing::Linear);
}

// ---- gears

KivoWinningAnimationGears::KivoWinningAnimationGears(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                     Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    // Four gears hold 4 * 13 = 52 cards and eight hold 104. MakeGears loops up to this count, so
    // it must be settled before Initialize.
    gearCount = cards.size() > 52 ? 8 : 4;
}

void KivoWinningAnimationGears::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                           Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    MakeGears();
}

void KivoWinningAnimationGears::MakeGears() {
    cardDestinations.clear();
    gears.clear();
    const Rect& p = playfieldRect;
    // Gear centres are 2q apart and each radius is half a card height short of q, which leaves one
    // card height between neighbouring circles. An 800 by 800 playfield with cards 100 high gives
    // q = 200, radius 150 and a first gear at (-200, -200), measured from the playfield's middle.
    float q = std::min(p.width, p.height) / 4;
    float radius = q - cardRect.height / 2;
    for (int g = 0; g < gearCount; ++g) {
        Gear gear;
        gear.position = {q + 2 * q * static_cast<float>(g % 2) - p.width / 2,
                         q + 2 * q * static_cast<float>(g / 2) - p.height / 2};
        // Forms a chessboard: gears 0 and 3 turn one way, 1 and 2 the other, so direct neighbours
        // turn against each other.
        gear.reverseDirection = (g / 2) % 2 != g % 2;
        std::vector<KivoWinningAnimationCardDestination> run;
        for (int j = 0; j < GEAR_CARD_COUNT; ++j) {
            size_t index = static_cast<size_t>(GEAR_CARD_COUNT * g + j);
            if (index >= cards.size()) break;
            KivoWinningAnimationCardDestination d;
            d.card = cards[index];
            d.name = Format("Card{0}", j);
            d.PlaceOnCircle({gear.position.x, gear.position.y, 0}, radius,
                            static_cast<float>(j) / static_cast<float>(GEAR_CARD_COUNT) * 360.0f);
            run.push_back(std::move(d));
        }
        // The gear's first card is launched last, so it lies in front of the others.
        if (!run.empty()) std::rotate(run.begin(), run.begin() + 1, run.end());
        // Indices are recorded after the rotation, so they match the final list: in a full gear 0,
        // entry 0 is card 1 and entry 12 is card 0.
        for (auto& d : run) {
            gear.childDestinations.push_back(cardDestinations.size());
            cardDestinations.push_back(std::move(d));
        }
        gears.push_back(std::move(gear));
    }
}

// Puts a node between the destinations and their former parent, so that one rotation moves a whole
// ring. On a repeated call existing nodes are reused and children already beneath them are
// skipped.
void KivoWinningAnimationGears::InsertGearsIntoHierarchy() {
    for (size_t g = 0; g < gears.size(); ++g) {
        Gear& gear = gears[g];
        if (!gear.sceneObject) {
            Node* node = Node::Create(Format("Gear{0}", static_cast<int>(g)));
            node->transform().setLocalPosition({gear.position.x, gear.position.y, 0});
            gear.sceneObject = node;
        }
        Transform& gearTransform = gear.sceneObject->transform();
        for (size_t index : gear.childDestinations) {
            auto& d = cardDestinations[index];
            if (!d.destination) continue;
            Transform* parent = d.destination->parent();
            if (parent == &gearTransform) continue;
            // The gear first takes the place in the tree that the destination held and only then
            // receives it, so the ring stays attached to the same hierarchy.
            if (gearTransform.parent() != parent) gearTransform.SetParent(parent, false);
            d.destination->SetParent(&gearTransform, true);
        }
    }
}

void KivoWinningAnimationGears::BeginAnimation() {
    InsertGearsIntoHierarchy();
    KivoWinningAnimationCascade::BeginAnimation();
}

void KivoWinningAnimationGears::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)elapsedPerformanceTime;
    for (Gear& gear : gears) {
        if (!gear.sceneObject) continue;
        float degrees = (gear.reverseDirection ? -GEAR_ROTATION_SPEED : GEAR_ROTATION_SPEED) * deltaTime;
        Transform& t = gear.sceneObject->transform();
        t.setLocalRotation(t.localRotation() * Quaternion::AngleAxis(degrees, Z_AXIS));
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationGears::MoveCardToEndPosition(KivoWinningAnimationCardDestination& d) {
    if (!d.card) return nullptr;
    size_t index = static_cast<size_t>(&d - cardDestinations.data());
    // The owner is searched for in the index lists; an index found in none of them counts as gear
    // 0.
    int owner = 0;
    for (size_t g = 0; g < gears.size(); ++g)
        if (std::find(gears[g].childDestinations.begin(), gears[g].childDestinations.end(), index) !=
            gears[g].childDestinations.end())
            owner = static_cast<int>(g);
    Vector3 offset;
    switch (owner % 4) {
        case 1:
            offset = {playfieldRect.width, 0, 0};
            break;
        case 2:
            offset = {-playfieldRect.width, 0, 0};
            break;
        case 3:
            offset = {0, playfieldRect.height, 0};
            break;
        default:
            offset = {0, -playfieldRect.height, 0};
            break;
    }
    Transform& t = d.card->transform();
    Vector3 from = t.localPosition();
    return AnimateToPosition(from, from + offset, &t, GEAR_LEAVE_TIME, 0, TweenEasing::IOSEaseInOut);
}

void KivoWinningAnimationGears::Cleanup(bool performCallback) {
    KivoWinningAnimationCascade::Cleanup(performCallback);
    for (Gear& gear : gears) {
        if (gear.sceneObject) Destroy(gear.sceneObject);
        gear.sceneObject = nullptr;
    }
}

// ---- nested circles

KivoWinningAnimationNestedCircles::KivoWinningAnimationNestedCircles(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                     Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    // Folds the opening phase into the performance without changing the total time. The sum must
    // come before the reset, or the opening time would be lost.
    performanceDuration += beginDuration;
    beginDuration = 0;
    autoAdjustCoordScale = false;
    useDestinationZFor2DAnimation = true;
}

void KivoWinningAnimationNestedCircles::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                   Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    MakeCircles();
}

void KivoWinningAnimationNestedCircles::MakeCircles() {
    cardDestinations.clear();
    circles.clear();
    // For a shorter side of 800 and cards 100 high, the outer radius is 485 and the inner one 380,
    // a card height plus 5 less.
    float radius = std::min(playfieldRect.width, playfieldRect.height) / 2 + 0.8f * cardRect.height + 5;
    for (int k = 0; k < CIRCLE_COUNT; ++k) {
        Circle circle;
        for (int i = 0; i < CIRCLE_CARD_COUNT; ++i) {
            size_t index = static_cast<size_t>(CIRCLE_CARD_COUNT * k + i);
            if (index >= cards.size()) break;
            KivoWinningAnimationCardDestination d;
            d.card = cards[index];
            d.name = Format("Card{0}", i);
            d.PlaceOnCircle(Vector3::zero(), radius,
                            static_cast<float>(i) / static_cast<float>(CIRCLE_CARD_COUNT) * 360.0f);
            d.position.z = static_cast<float>(index);
            circle.childDestinations.push_back(cardDestinations.size());
            cardDestinations.push_back(std::move(d));
        }
        circles.push_back(std::move(circle));
        radius -= cardRect.height + 5;
    }
}

void KivoWinningAnimationNestedCircles::PositionCardsForBeginning() {
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        Transform& t = card->transform();
        t.SetLocalPositionAndRotation(Vector3::zero(), Quaternion::identity());
        t.setLocalScale(Vector3::zero());
    }
}

void KivoWinningAnimationNestedCircles::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)deltaTime;
    for (size_t k = 0; k < circles.size(); ++k) {
        // The angle comes from the total elapsed time and is applied to the stored rest pose, so
        // no error builds up between frames. At 0.5 the rings stand at about 28.6 and -28.6
        // degrees.
        float degrees = (k == 0 ? 1.0f : -1.0f) * CIRCLE_ROTATION_SPEED * elapsedPerformanceTime;
        Quaternion turn = Quaternion::AngleAxis(degrees, Z_AXIS);
        for (size_t index : circles[k].childDestinations) {
            auto& d = cardDestinations[index];
            if (!d.destination) continue;
            // Position and rotation get the same turn, so a card keeps its angle to the centre;
            // turning about z leaves its depth alone.
            d.destination->SetLocalPositionAndRotation(turn * d.position, turn * d.rotation);
        }
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationNestedCircles::MoveCardToEndPosition(
    KivoWinningAnimationCardDestination& d) {
    if (!d.card) return nullptr;
    Transform& t = d.card->transform();
    Vector3 from = t.localPosition();
    float halfDiagonal =
        std::sqrt(playfieldRect.width * playfieldRect.width + playfieldRect.height * playfieldRect.height) / 2;
    // Sends the card along its own up direction by half the playfield's diagonal, 500 for 600 by
    // 800, in a fixed time instead of endDuration.
    return AnimateToPosition(from, from + t.up() * halfDiagonal, &t, 0.75f, 0, TweenEasing::IOSEaseInOut);
}
