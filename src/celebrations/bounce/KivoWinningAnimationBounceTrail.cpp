/*
 * Throws the cards of the suit piles off the screen one at a time and paints a trail behind them.
 * StartSequence prepares the piles, the trail camera and a timer; DoUpdate then moves the flying
 * cards and releases new ones until the last has left or the timer runs out, and Cleanup puts the
 * cards back. A thrown card is registered with the trail camera, which stamps it into a kept image
 * at its own interval and draws that image as one quad. Initialize has to run before
 * StartSequence, because the floor and the side limits are worked out there.
 */
#include "celebrations/bounce/KivoWinningAnimationBounceTrail.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/bounce/KivoWinningAnimationBounce.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

REFLECT(KivoWinningAnimationBounceTrailCamera) {
    using C = KivoWinningAnimationBounceTrailCamera;
    r.Field("renderBlitMaterial", &C::renderBlitMaterial);
    r.Field("ourCamera", &C::ourCamera);
}

namespace {

using Object = KivoWinningAnimationObject;
using Built = Shared<KivoWinningAnimationBase>;
using Mode = KivoWinningAnimationBounceTrail::BounceTrailMode;

constexpr int SUIT_COUNT = 4;

// Registers both variants during static initialisation. The builders differ just in the mode,
// which the inner lambda holds by value because it outlives the call to trail().
const KivoWinningAnimationRegistration registration{[] {
    auto trail = [](Mode mode) {
        return [mode](const Object& o, const Object::BuildArgs& a) {
            return Built(MakeShared<KivoWinningAnimationBounceTrail>(
                mode, a.foundationStacks, o.prefabToInstantiate, a.deck, a.playfieldRect, a.screenRect, a.cardRect));
        };
    };
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::BOUNCE_TRAILS, trail(Mode::NORMAL));
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::BOUNCE_TRAILS_SEPARATE, trail(Mode::SPLIT));
}};

// A missing manager, logic or deal counts as no event. The base class's Cleanup lists the same
// four types when it decides whether the HUD stays hidden.
bool InEventDeal() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (!deal) return false;
    using Type = KivoDealBase::Type;
    return deal->type == Type::WeeklyEvent || deal->type == Type::HolidayEvent || deal->type == Type::TravelEvent ||
           deal->type == Type::TravelSouvenirEvent;
}

}  // namespace

// ---- trail camera

void KivoWinningAnimationBounceTrailCamera::Initialize(float timeBetweenSnapshotsSeconds) {
    timeBetweenAccumulate = timeBetweenSnapshotsSeconds;
    activeItems.clear();
}

// The node's old layer is not kept here, and RemoveItem does not bring it back; the animation's
// Cleanup does that from originalCardLayer. An item without a MeshRenderer is still listed, but
// Stamp passes over it.
void KivoWinningAnimationBounceTrailCamera::AddTrackingItem(Node& sceneObject) {
    sceneObject.setLayer(node().layer());
    TrackedItem item;
    item.sceneObject = &sceneObject;
    item.transform = &sceneObject.transform();
    if (auto* renderer = sceneObject.GetComponent<MeshRenderer>()) {
        // Material and mesh are taken once, at this moment, so a mesh given to the renderer later
        // does not show up in the trail.
        item.material = renderer->sharedMaterial();
        item.mesh = renderer->mesh;
    }
    activeItems.push_back(std::move(item));
}

void KivoWinningAnimationBounceTrailCamera::RemoveItem(const Node& sceneObject) {
    // Erases each matching entry, so a node that was added twice is gone after one call. Copies
    // already stamped stay in the image.
    std::erase_if(activeItems, [&](const TrackedItem& item) { return item.sceneObject.get() == &sceneObject; });
}

// Replaces the image and so wipes the trails. Without a graphics context the buffer stays null,
// which Stamp and Draw both test for.
void KivoWinningAnimationBounceTrailCamera::MakeBuffer() {
    if (accumulationBuffer) accumulationBuffer->Release();
    accumulationBuffer = nullptr;
    if (!Graphics::hasContext()) return;
    int w = std::max(1, Camera::screenWidth()), h = std::max(1, Camera::screenHeight());
    accumulationBuffer = RenderTarget::Create(w, h, 0, TextureFormat::RGBA32);
    accumulationBuffer->name = "Bounce trail";
    // The one place where the image is cleared. It starts fully transparent, and Stamp draws on
    // top of what is there, which is what makes the copies add up.
    accumulationBuffer->Clear(true, true, Color{0, 0, 0, 0});
    // Keeps Draw from showing the new image until something has been stamped into it.
    hasRendered = false;
}

void KivoWinningAnimationBounceTrailCamera::OnStart() {
    MakeBuffer();
    // Counting from now means that the first stamp comes one full interval after the start.
    lastTimeAccumulated = static_cast<float>(Time::time());
    Camera* main = Camera::main();
    if (ourCamera && main && main != ourCamera.get()) {
        ourCamera->orthographicSize = main->orthographicSize;
        // The stamps must land where the table's camera shows the cards.
        ourCamera->transform().setPosition(main->transform().position());
        ourCamera->transform().setRotation(main->transform().rotation());
    }
}

void KivoWinningAnimationBounceTrailCamera::OnEnabled() { RegisterDrawSource(); }
void KivoWinningAnimationBounceTrailCamera::OnDisabled() { UnregisterDrawSource(); }

void KivoWinningAnimationBounceTrailCamera::OnDestroyed() {
    if (accumulationBuffer) accumulationBuffer->Release();
    accumulationBuffer = nullptr;
    activeItems.clear();
}

// Called with the camera about to render, so others are turned away first; otherwise the interval
// would be used up by a camera that does not show the trails.
void KivoWinningAnimationBounceTrailCamera::OnBeforeRender(Camera& camera) {
    if (&camera != ourCamera.get()) return;
    // A resized screen starts the trails afresh rather than stretching the old ones.
    if (accumulationBuffer && (accumulationBuffer->width() != Camera::screenWidth() ||
                               accumulationBuffer->height() != Camera::screenHeight()))
        MakeBuffer();
    float now = static_cast<float>(Time::time());
    if (now - lastTimeAccumulated <= timeBetweenAccumulate) return;
    Stamp();
    // Set to the current time, not advanced by the interval, so a slow frame is never made up for
    // with extra stamps. With an interval of 0.04 s and frames of 1/60 s, a stamp falls on every
    // third frame, about 0.05 s apart.
    lastTimeAccumulated = now;
    hasRendered = true;
}

// Draws the tracked items at their present places, in the order in which they were added.
void KivoWinningAnimationBounceTrailCamera::Stamp() {
    if (!accumulationBuffer || !ourCamera) return;
    // This runs just before a camera renders, so the target that was active has to be put back
    // afterwards, or later drawing would land in the trail image.
    Shared<RenderTarget> previous = RenderTarget::active();
    RenderTarget::SetActive(accumulationBuffer);
    Graphics::PushMatrix(ourCamera->viewProjectionMatrix());
    for (const TrackedItem& item : activeItems)
        if (item.mesh && item.material && item.transform && item.sceneObject && item.sceneObject->activeInHierarchy())
            Graphics::DrawMesh(*item.mesh, item.transform->localToWorldMatrix(), *item.material);
    Graphics::PopMatrix();
    RenderTarget::SetActive(previous);
}

int KivoWinningAnimationBounceTrailCamera::drawLayer() const { return node().layer(); }
const Camera* KivoWinningAnimationBounceTrailCamera::drawCamera() const { return ourCamera.get(); }

void KivoWinningAnimationBounceTrailCamera::Draw(DrawContext& context) {
    // Nothing is drawn before the first stamp, nor when the blit material or the camera is not
    // set.
    if (!hasRendered || !accumulationBuffer || !renderBlitMaterial || !ourCamera) return;
    // The image covers the camera's whole view, behind everything the camera draws live.
    float z = (ourCamera->nearClipPlane + ourCamera->farClipPlane) / 2;
    // Corners and uvs run in the same order: bottom left, top left, top right, bottom right.
    // Changing one list without the other would twist or mirror the image. The depth halfway
    // between the clip planes keeps the quad from being clipped.
    Vector3 corners[4] = {ourCamera->ViewportToWorldPoint({0, 0, z}), ourCamera->ViewportToWorldPoint({0, 1, z}),
                          ourCamera->ViewportToWorldPoint({1, 1, z}), ourCamera->ViewportToWorldPoint({1, 0, z})};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    DrawState state;
    state.material = renderBlitMaterial.get();
    state.texture = accumulationBuffer->texture().get();
    context.list->BeginGroup(1000, -32768, context.DepthOf(corners[0]));
    DrawVertex* v = context.list->AddQuads(state, 1);
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], Color32(255, 255, 255, 255), uvs[i]};
}

// ---- bounce trail

KivoWinningAnimationBounceTrail::KivoWinningAnimationBounceTrail(
    BounceTrailMode mode, const Foundations& argOriginStacks,
    const KivoStringBackedSceneObjectAsset& argCameraSpaceAsset, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
    Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationBase(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      curMode(mode),
      originStacks(argOriginStacks),
      pathToPrefab_(argCameraSpaceAsset) {
    // The template is loaded here and nowhere else, and Cleanup lets go of it. If it is missing or
    // empty the cards still fly, but without trails.
    prefabAsset = pathToPrefab_.LoadFromResources<Template>();
    if (prefabAsset && !prefabAsset->empty())
        prefabTrailCamera = prefabAsset->root().GetComponent<KivoWinningAnimationBounceTrailCamera>();
    timeBetweenPops = TIME_BETWEEN_PROJECTILES;
    if (deck) originalCardLayer = deck->node().layer();
}

// Covers an animation destroyed without Cleanup. Cleanup sets the pointer to null, so the node is
// not destroyed twice.
KivoWinningAnimationBounceTrail::~KivoWinningAnimationBounceTrail() {
    if (instantiatedCameraComp) Destroy(&instantiatedCameraComp->node());
}

void KivoWinningAnimationBounceTrail::Initialize(const Foundations& argFoundations, Ref<KivoDeck> argDeck,
                                                 Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationBase::Initialize(argFoundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                         argCardRect);
    originStacks = argFoundations;
    if (deck) originalCardLayer = deck->node().layer();
    const Rect& s = screenRect;
    // The limits are for card centres, hence the half cards: a card rests with its lower edge on
    // the screen's bottom and counts as gone once it is wholly outside. With a screen from 0 to
    // 1000 and cards 100 wide, the side limits are -50 and 1050.
    bounceBottomY = s.y + cardRect.height / 2;
    hideCardLeft = s.x - cardRect.width / 2;
    hideCardRight = s.x + s.width + cardRect.width / 2;
    // Replaces the list that the base class has just taken from the deck with the model deck's
    // cards, from which BuildStacks makes its piles.
    cards.clear();
    if (deck)
        for (KivoCard* card : deck->GetModelDeck())
            if (card) cards.emplace_back(card);
}

// Index of the last card in the tallest pile, for example 12 for a pile of 13. Returns -1 when
// there are no piles or they are all empty, which DoUpdate reads as nothing left to throw.
int KivoWinningAnimationBounceTrail::LargestCardIndex() const {
    int largest = -1;
    for (const Ref<KivoCardStack>& stack : originStacks)
        if (stack) largest = std::max(largest, static_cast<int>(stack->cards.size()) - 1);
    return largest;
}

void KivoWinningAnimationBounceTrail::BuildStacks() {
    // Has to come before the clear, because it finds the piles to destroy through originStacks.
    DestroyCreatedStacks();
    originStacks.clear();
    if (!deck) return;
    deck->ResetInitializingCardMapping();
    std::vector<KivoCard*> model;
    for (const Ref<KivoCard>& card : cards) model.push_back(card.get());
    const Rect& s = screenRect;
    const Rect& p = playfieldRect;
    float cw = cardRect.width, ch = cardRect.height;
    for (int suit = 1; suit <= SUIT_COUNT; ++suit) {
        float fs = static_cast<float>(suit);
        // A wide screen gets a column near the right edge, with suits 1 to 4 at heights -1, 0, 1
        // and 2 cards. Otherwise they form a row one card height below the playfield's top, at -1,
        // 0, 1 and 2 card widths from the screen's centre.
        Vector3 at = s.width > s.height ? Vector3{s.x + s.width - 1.5f * cw, (fs - 2) * ch, 0}
                                        : Vector3{s.x + s.width / 2 - 2 * cw + fs * cw, p.y + p.height - ch, 0};
        if (Ref<KivoCardStack> stack = KivoWinningAnimationBounce::BuildSuitPile(*deck, suit, at, model))
            originStacks.push_back(stack);
    }
    createdStacks = true;
}

// Pairs up neighbouring piles, so an odd number, or fewer than two, is left where it stands. The
// cards are moved, not the pile nodes.
void KivoWinningAnimationBounceTrail::PlaceSplitStacks() {
    int n = static_cast<int>(originStacks.size());
    if (n < 2 || n % 2 != 0) return;
    float cw = cardRect.width, ch = cardRect.height;
    for (int i = 0; i < n / 2; ++i) {
        // With four piles and cards of 100 by 140, the first pair stands at x = 50 and -50, y =
        // -70, and the second at x = 100 and -100, y = 70.
        float a = cw / 2 + cw * static_cast<float>(i) / 2;
        float b = ch * static_cast<float>(1 - n / 2) / 2 + ch * static_cast<float>(i);
        for (int side = 0; side < 2; ++side) {
            const Ref<KivoCardStack>& stack = originStacks[static_cast<size_t>(2 * i + side)];
            if (!stack) continue;
            for (const Ref<KivoCard>& card : stack->cards) {
                if (!card) continue;
                float z = card->transform().position().z;
                card->transform().setPosition({side == 0 ? a : -a, b, z});
            }
        }
    }
}

void KivoWinningAnimationBounceTrail::StartSequence(Action argOnComplete) {
    // A second start during a run is ignored, and its callback is dropped without being called.
    if (isRunning()) return;
    KivoWinningAnimationBase::StartSequence(std::move(argOnComplete));
    setIsRunning(true);
    // Comes after the base call, which resets the rotation of the cards.
    FlipAllCardsToFront();
    // Own piles are built when none were given, in a preview and in event deals; otherwise the
    // given ones are used as they stand.
    if (originStacks.empty() || isDisplayingPreview() || InEventDeal()) BuildStacks();
    if (curMode == BounceTrailMode::SPLIT) PlaceSplitStacks();

    if (prefabAsset && deck) {
        Node* parent = deck->node().parent();
        if (Node* copy = Instantiate(*prefabAsset, parent))
            instantiatedCameraComp = copy->GetComponent<KivoWinningAnimationBounceTrailCamera>();
    }
    // Empties the tracking list, so it has to come before the first ThrowCard.
    if (instantiatedCameraComp) instantiatedCameraComp->Initialize(TIME_BETWEEN_SNAPSHOTS);

    // Upper limit for the run, as the timer's callback calls Cleanup(true). DoUpdate ends sooner
    // when the last card is gone.
    StartAnimationTimer(GetDuration());
    // Tied to the screen height so that the motion looks alike at any size. On a height of 1000
    // gravity is 3000, and the fastest split throw, 1000 upward, rises by about 1000 * 1000 / 6000
    // = 167.
    gravity = GRAVITY_HEIGHT_MODIFIER * screenRect.height;
    numCardsPopped = 0;
    nextStackIndex = 0;
    timeUntilNextPop = 0;
    nextCardPopIndex = std::max(nextCardPopIndex, LargestCardIndex());
}

float KivoWinningAnimationBounceTrail::GetXVelocityForCard(float x) const {
    const Rect& s = screenRect;
    float minimum = MIN_VELOCITY_X_WIDTH_CAP_MODIFIER * s.width;
    if (curMode == BounceTrailMode::SPLIT)
        return x < s.x + s.width / 2 ? -VELOCITY_X_SPLIT_MODIFIER * s.width : VELOCITY_X_SPLIT_MODIFIER * s.width;
    // In normal mode the range spans the speeds toward both edges, at 0.83 of the distance per
    // second. A card within 0.15 of the width from an edge is thrown only the other way, as it
    // would otherwise leave almost at once. On a width of 800, x = 50 gives lo = -42, which
    // becomes 100, and hi = 625; x = 400 gives -333 to 333.
    float lo = (s.x - x) * MIN_VELOCITY_X_MODIFIER;
    float hi = (s.x + s.width - x) * MAX_VELOCITY_X_MODIFIER;
    float edge = s.width / 8;
    if (lo > -edge) lo = edge;
    if (hi < edge) hi = -edge;
    return GetRandomWithinRangeAtLeast(lo, hi, minimum);
}

float KivoWinningAnimationBounceTrail::GetRandomWithinRangeAtLeast(float lo, float hi, float minimum) {
    float v = Random::shared().Range(lo, hi);
    // Zero goes to the positive side. With a minimum of 133, a drawn -20 becomes -133 and 110
    // becomes 133.
    if (std::abs(v) < minimum) v = v < 0 ? -minimum : minimum;
    return v;
}

// Split throws go up at half to one screen height per second; normal ones start downward at a
// quarter to half of it.
float KivoWinningAnimationBounceTrail::GetYVelocityForCard() const {
    float sh = screenRect.height;
    if (curMode == BounceTrailMode::SPLIT)
        return Random::shared().Range(SPLIT_MIN_VELOCITY_HEIGHT_MODIFIER * sh, SPLIT_MAX_VELOCITY_HEIGHT_MODIFIER * sh);
    return Random::shared().Range(-MIN_VELOCITY_HEIGHT_MODIFIER * sh, -MAX_VELOCITY_HEIGHT_MODIFIER * sh);
}

// The card stays in its pile's list, since DoUpdate finds the next card by index and relies on the
// lists not shrinking.
void KivoWinningAnimationBounceTrail::ThrowCard(KivoCard& card) {
    Transform& t = card.transform();
    Vector3 at = t.position();
    Projectile p;
    p.targetCard = &card;
    p.transform = &t;
    p.velocity = {GetXVelocityForCard(at.x), GetYVelocityForCard()};
    // Each throw gets its own depth, 0, -0.01, -0.02 and so on, so that crossing cards do not
    // share one. DoUpdate keeps this z during the flight.
    t.setPosition({at.x, at.y, -CARD_Z_OFFSET * static_cast<float>(numCardsPopped)});
    if (instantiatedCameraComp) instantiatedCameraComp->AddTrackingItem(card.node());
    activeProjectiles.push_back(std::move(p));
}

// Flying cards are moved before a new one is released, so a card first moves in the update after
// its throw.
void KivoWinningAnimationBounceTrail::DoUpdate(KivoTimeVals timeVals) {
    if (!isRunning()) return;
    float dt = timeVals.deltaGameTime();
    // The index advances only when the entry is kept, since erasing shifts the next projectile
    // into the same slot.
    for (size_t i = 0; i < activeProjectiles.size();) {
        Projectile& p = activeProjectiles[i];
        if (!p.transform || !p.targetCard) {
            activeProjectiles.erase(activeProjectiles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Vector3 at = p.transform->position();
        p.velocity.y -= dt * gravity;
        float y = at.y + dt * p.velocity.y;
        // The bounce keeps 0.8 of the speed, so -1000 becomes 800. Setting y to the floor matters
        // as well: a card left below it could be turned round again in the next update and sink.
        if (y < bounceBottomY) {
            p.velocity.y = -BOUNCE_DECAY_Y_VELOCITY * p.velocity.y;
            y = bounceBottomY;
        }
        float x = at.x + dt * p.velocity.x;
        // Held separately because the erase below invalidates p, while the position is still
        // written afterwards.
        Ref<Transform> moved = p.transform;
        bool gone = x < hideCardLeft || x > hideCardRight;
        if (gone) {
            if (instantiatedCameraComp) instantiatedCameraComp->RemoveItem(p.targetCard->node());
            p.targetCard->SetVisibility(false, true);
            activeProjectiles.erase(activeProjectiles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
        moved->setPosition({x, y, at.z});
    }

    if (nextCardPopIndex >= 0) {
        // At most one card is thrown per update. Four piles of 13 at 0.08 s apart take a little
        // over 4 s.
        timeUntilNextPop -= dt;
        if (timeUntilNextPop <= 0) {
            if (nextStackIndex < static_cast<int>(originStacks.size())) {
                const Ref<KivoCardStack>& stack = originStacks[static_cast<size_t>(nextStackIndex)];
                // A pile too short for this index is passed over without setting the delay, so the
                // next pile gets its turn in the following update.
                if (stack && nextCardPopIndex < static_cast<int>(stack->cards.size()) &&
                    stack->cards[static_cast<size_t>(nextCardPopIndex)]) {
                    ThrowCard(*stack->cards[static_cast<size_t>(nextCardPopIndex)]);
                    timeUntilNextPop = timeBetweenPops;
                    ++numCardsPopped;
                }
            }
            // Goes round the piles at one index and then steps down, so the piles are used up
            // evenly from the end of their lists.
            if (++nextStackIndex >= static_cast<int>(originStacks.size())) {
                nextStackIndex = 0;
                --nextCardPopIndex;
            }
        }
    }

    if (nextCardPopIndex < 0 && activeProjectiles.empty()) {
        // Every card has left the screen: end now rather than wait out the timer.
        if (animTimer)
            animTimer->StopAndCallCompleteDelegate();
        else
            Cleanup(true);
    }
}

void KivoWinningAnimationBounceTrail::CancelSequence(bool argPerformCallback, bool argImmediate) {
    (void)argImmediate;
    Cleanup(argPerformCallback);
}

// Piles that were handed in belong to the table and are left alone. The list itself is not
// emptied; the callers do that.
void KivoWinningAnimationBounceTrail::DestroyCreatedStacks() {
    if (createdStacks)
        for (Ref<KivoCardStack>& stack : originStacks)
            if (stack) Destroy(&stack->node());
    createdStacks = false;
}

void KivoWinningAnimationBounceTrail::Cleanup(bool performCallback) {
    // Goes back to the deck's full card list, so that the resets below also reach cards that were
    // not in the model deck.
    TakeDeckCards();
    // Runs the completion callback, so the trail camera and the built piles still exist while it
    // is called.
    KivoWinningAnimationBase::Cleanup(performCallback);
    if (instantiatedCameraComp) Destroy(&instantiatedCameraComp->node());
    DestroyCreatedStacks();
    prefabAsset = nullptr;
    prefabTrailCamera = nullptr;
    // Replaces the depths that ThrowCard gave to the cards.
    ReorderZValues(true);
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        card->ResetRotation();
        card->ResetScaleToNormal();
        card->SetVisibility(false, true);
        // Undoes the layer change from AddTrackingItem; without it, thrown cards would stay on the
        // trail camera's layer.
        card->node().setLayer(originalCardLayer);
    }
    instantiatedCameraComp = nullptr;
    activeProjectiles.clear();
    originStacks.clear();
}
