/*
 * Lays the deck out as celebration figures computed in code: a triangular house, a cylinder seen
 * from outside or inside, and a sphere with a ring. Each Initialize runs its parent class first
 * and then fills or adjusts cardDestinations from cards and cardRect, so the parent call must stay
 * ahead of the building step. A destination pairs a card with its place and rotation in the
 * finished figure, and distances are multiples of the card's width or height. The house and the
 * inside cylinder also override the begin step, to set start poses or the camera around the base
 * class's own work.
 */
#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "celebrations/models/KivoWinningAnimationModel3D.h"
#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float DEG = PI / 180;

}  // namespace

// ---- house of cards

KivoWinningAnimationHouseOfCards::KivoWinningAnimationHouseOfCards(
    Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
    const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset, Shared<Shader> argCardShader,
    const std::string& argCardLayerName)
    : KivoWinningAnimationModel3D(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect, "",
                                  argCameraRootPrefabAsset, std::move(argCardShader), argCardLayerName) {
    beginType = BeginType::DEAL;
    performanceType = PerformanceType::SPIN;
    // Keeps the inherited total and splits it one third to two thirds: a total of 9 becomes 3 for
    // the deal and 6 for the spin. The sum has to be taken before beginDuration is overwritten.
    float total = beginDuration + performanceDuration;
    beginDuration = total / 3;
    performanceDuration = std::max(total - beginDuration, 0.0f);
    smallTriangleCount += 15;
}

void KivoWinningAnimationHouseOfCards::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                  Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationModel3D::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    MakeHouseOfCards();
}

void KivoWinningAnimationHouseOfCards::MakeHouseOfCards() {
    // The slots below pick cards by index, so this sort and the reversal decide which card lands
    // where in the house.
    SortCardsBySuit();
    std::reverse(cards.begin(), cards.end());
    float a = cardRect.height;
    // Each small triangle is equilateral with one card height as its side, and h is the height of
    // such a triangle.
    float h = a * std::sqrt(3.0f) / 2;
    std::vector<KivoWinningAnimationCardDestination> built;
    for (int r = 0; r < BIG_TRIANGLE_SIZE; ++r) {
        // Row 0 is the base. A centroid lies a third of the way up, so taking off 5h/3 centres a
        // figure five rows high on y 0; the 2.5 card heights taken off x further down centre a
        // base of five.
        float y = h * static_cast<float>(r) - 5 * h / 3;
        int count = BIG_TRIANGLE_SIZE - r;
        // Triangles are numbered from the apex down, left to right, for the cards they take.
        int firstTriangle = 0;
        // Adds up the triangles in the rows above this one: the top row gets 0, the next row 1,
        // and the one below that 1 + 2 = 3.
        for (int above = r + 1; above < BIG_TRIANGLE_SIZE; ++above) firstTriangle += BIG_TRIANGLE_SIZE - above;
        for (int j = 0; j < count; ++j) {
            // Each row starts half a side further right than the row under it, so its corners rest
            // on the tips below. Row 0 starts at -2.5a and has its first tip at -2a, which is
            // where row 1 starts.
            float x = a * static_cast<float>(r) / 2 - 2.5f * a + a * static_cast<float>(j);
            size_t triangle = static_cast<size_t>(firstTriangle + j);
            // Past the end of the deck a slot gets an empty card, which BeginAnimation skips.
            auto cardAt = [this](size_t index) { return index < cards.size() ? cards[index] : Ref<KivoCard>(); };
            KivoWinningAnimationCardDestination bottom, left, right;
            // Cards are placed by their centres, on the midpoints of the triangle's sides, so left
            // and right sit h/2 up, written as a * sqrt(3) / 4. Triangle t takes cards 3t, 3t + 1
            // and 3t + 2 for left, right and bottom: triangle 2 holds cards 6, 7 and 8.
            bottom.position = {x + a / 2, y, 0};
            bottom.rotation = Quaternion::Euler(90, 0, -90);
            bottom.name = Format("Row{0}Col{1}Bottom", r, j);
            bottom.card = cardAt(3 * triangle + 2);
            left.position = {x + a / 4, y + a * std::sqrt(3.0f) / 4, 0};
            left.rotation = Quaternion::Euler(30, 90, 0);
            left.name = Format("Row{0}Col{1}Left", r, j);
            left.card = cardAt(3 * triangle);
            right.position = {x + 3 * a / 4, y + a * std::sqrt(3.0f) / 4, 0};
            right.rotation = Quaternion::Euler(30, -90, 0);
            right.name = Format("Row{0}Col{1}Right", r, j);
            right.card = cardAt(3 * triangle + 1);
            built.push_back(std::move(bottom));
            built.push_back(std::move(left));
            built.push_back(std::move(right));
        }
    }
    cardDestinations = std::move(built);
}

// Poses the cards before the base class begins, and sets the tilt and the spin speed after it, so
// that these two stand whatever the base call did to them.
void KivoWinningAnimationHouseOfCards::BeginAnimation() {
    size_t n = cardDestinations.size();
    for (size_t i = 0; i < n; ++i) {
        KivoWinningAnimationCardDestination& d = cardDestinations[i];
        if (!d.card) continue;
        Transform& t = d.card->transform();
        // The local reset comes first, so the height is added in world space to the parent's
        // origin and not to the spot where the card lay.
        t.setLocalPosition(Vector3::zero());
        t.setPosition(t.position() + Vector3(0, playfieldRect.height, 0));
        float k = static_cast<float>(1 + (i + 1) / n);
        t.setLocalEulerAngles({540 * k, 0, 540 * k});
        t.setLocalScale(d.card->GetNormalScale());
    }
    KivoWinningAnimationModel3D::BeginAnimation();
    if (nodeHierarchy) nodeHierarchy->transform().setLocalEulerAngles(forwardTilt);
    ResetSpinSpeeds(OVERRIDE_SPIN_SPEED);
}

void KivoWinningAnimationHouseOfCards::DoPerformanceAnimation() {
    KivoWinningAnimationModel3D::DoPerformanceAnimation();
    // Assigned after the base call, so this speed is the one in force when the step has begun.
    performanceSpinSpeed = OVERRIDE_SPIN_SPEED;
}

void KivoWinningAnimationHouseOfCards::ApplySpinSpeed(KivoTimeVals timeVals) {
    // The house turns inside its tilt, so the container spins, not the root.
    if (containerObject) containerObject->transform().Rotate({0, -currentSpinSpeed * timeVals.deltaGameTime(), 0});
}

// ---- cylinders

KivoWinningAnimationOutsideCylinder::KivoWinningAnimationOutsideCylinder(
    Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
    const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset, Shared<Shader> argCardShader,
    const std::string& argCardLayerName)
    : KivoWinningAnimationModel3D(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect, "",
                                  argCameraRootPrefabAsset, std::move(argCardShader), argCardLayerName) {
    beginType = BeginType::DEAL;
    performanceType = PerformanceType::SPIN;
    beginDuration = 1.0f;
    performanceDuration = 5.5f;
    endDuration = 1.0f;
}

void KivoWinningAnimationOutsideCylinder::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                     Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationModel3D::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    MakeCylinder();
}

void KivoWinningAnimationOutsideCylinder::MakeCylinder() {
    float a = cardRect.height, w = cardRect.width;
    // Thirteen cards, each with 5% of spare width, make up the circumference, which gives a radius
    // of about 2.17 card widths.
    float radius = 13 * 1.05f * w / (2 * PI);
    std::vector<KivoWinningAnimationCardDestination> built;
    built.reserve(52);
    for (size_t i = 0; i < 52 && i < cards.size(); ++i) {
        // Fills rows of 13 from the top down. Card 14 gets column 1 and row 2: a turn of about
        // 27.7 degrees and a centre at 2a - 1.5a = 0.5a. The four rows lie at 1.5a, 0.5a, -0.5a
        // and -1.5a, centred on y 0.
        int c = static_cast<int>(i % 13);
        int r = 3 - static_cast<int>(i / 13);
        Quaternion q = Quaternion::Euler(0, static_cast<float>(c) / 13 * 360, 0);
        KivoWinningAnimationCardDestination d;
        d.rotation = q;
        // One turn both places and orients the card, so its local -z side points away from the
        // axis in every column.
        d.position = q * Vector3(0, a * static_cast<float>(r) - 1.5f * a, -radius);
        d.name = Format("Row{0}Col{1}", r, c);
        d.card = cards[i];
        built.push_back(std::move(d));
    }
    cardDestinations = std::move(built);
}

void KivoWinningAnimationInsideCylinder::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                    Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationOutsideCylinder::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                                    argCardRect);
    // Reuses the outside layout and turns each card half round about y without moving it, so the
    // side that faced outward now faces the axis.
    for (auto& d : cardDestinations) d.rotation = d.rotation * Quaternion::Euler(0, 180, 0);
}

void KivoWinningAnimationInsideCylinder::BeginAnimation() {
    if (Camera* camera = FirstRigCamera(); camera && nodeHierarchy) {
        Transform& root = nodeHierarchy->transform();
        // Brings the figure three quarters of the way to the camera and moves the near plane out
        // to the root's depth. With the camera at local z -8 the root goes to -6 and the near
        // plane to 2, so what lies closer than that is not drawn.
        root.setLocalPosition(camera->transform().localPosition() * 0.75f);
        camera->nearClipPlane = root.localPosition().z - camera->transform().localPosition().z;
    }
    KivoWinningAnimationModel3D::BeginAnimation();
}

// ---- Saturn

KivoWinningAnimationSaturn::KivoWinningAnimationSaturn(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                       Rect argCardRect,
                                                       const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset,
                                                       Shared<Shader> argCardShader,
                                                       const std::string& argCardLayerName)
    : KivoWinningAnimationModel3D(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect, "",
                                  argCameraRootPrefabAsset, std::move(argCardShader), argCardLayerName) {
    beginType = BeginType::DEAL;
    performanceType = PerformanceType::SPIN;
    beginDuration = 1.0f;
    performanceDuration = 5.5f;
    endDuration = 1.0f;
}

void KivoWinningAnimationSaturn::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                            Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationModel3D::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    CreateSaturnAnimation(DEFAULT_SPHERE_ACCURACY);
}

// Puts up to 40 cards on a sphere, bottom row first, then a ring around it. The accuracy sets both
// the number of rows and the cards in each: 0.25 gives 10 rows, the first six holding 1, 3, 5, 8,
// 9 and 10 cards, 36 in all, and the seventh stops after 4.
void KivoWinningAnimationSaturn::CreateSaturnAnimation(float accuracy) {
    std::vector<KivoWinningAnimationCardDestination> built;
    built.reserve(52);
    float w = cardRect.width;
    float radius = 2 * w;
    int rows = static_cast<int>(std::ceil(accuracy * 40.0f));
    size_t next = 0;
    auto nextCard = [this, &next] { return next < cards.size() ? cards[next] : Ref<KivoCard>(); };
    for (int i = 0; i < rows && next < 40; ++i) {
        float phi = 180.0f / static_cast<float>(rows) * static_cast<float>(i) - 90;
        int count = static_cast<int>(std::floor(std::cos(phi * DEG) * 40 * accuracy));
        // Near the pole the cosine is about 0 and the count can come out as 0. One card there
        // keeps the division for theta valid.
        if (count < 2) count = 1;
        for (int j = 0; j < count && next < 40; ++j) {
            float theta = 360.0f / static_cast<float>(count) * static_cast<float>(j);
            Vector3 p{radius * std::cos(phi * DEG) * std::cos(theta * DEG), radius * std::sin(phi * DEG),
                      radius * std::cos(phi * DEG) * std::sin(theta * DEG)};
            float length = p.magnitude();
            // Points from the centre out through the card, so that cards look away from the
            // sphere. The length test avoids dividing by zero when the card width is 0.
            Vector3 forward = length > 0.00001f ? p / length : Vector3::zero();
            KivoWinningAnimationCardDestination d;
            d.position = p;
            d.rotation = Quaternion::LookRotation(forward, Vector3::up());
            d.name = Format("Sphere_Row{0}_Col{1}", i, j);
            d.card = nextCard();
            ++next;
            built.push_back(std::move(d));
        }
    }
    size_t sphere = built.size();
    if (sphere <= 51) {
        // The sphere holds at most 40 cards, so the ring gets 12, spaced 30 degrees apart, and
        // carries on in the deck where the sphere stopped.
        size_t count = std::min<size_t>(52 - sphere, 12);
        for (size_t i = 0; i < count; ++i) {
            float alpha = 360.0f / static_cast<float>(count) * static_cast<float>(i);
            KivoWinningAnimationCardDestination d;
            d.position = {1.5f * radius * std::cos(alpha * DEG), 0, 1.5f * radius * std::sin(alpha * DEG)};
            // The pitch of 90 lays the card flat, and the yaw follows the angle around the ring,
            // which has a radius of three card widths.
            d.rotation = Quaternion::Euler(90, -alpha, 0);
            d.name = Format("Ring_Card{0}", i);
            size_t index = sphere + i;
            d.card = index < cards.size() ? cards[index] : Ref<KivoCard>();
            built.push_back(std::move(d));
        }
    }
    cardDestinations = std::move(built);
}
