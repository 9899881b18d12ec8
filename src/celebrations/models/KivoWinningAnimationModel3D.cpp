/*
 * Runs a celebration in which the cards form a turning 3D figure, seen through a camera rig
 * created for the run. The constructor parses the model and draws a begin, a performance and an
 * end type; StartSequence sets up the rig and switches the cards to the animation shader and layer
 * before the cascade starts. From there the chosen types decide how the cards arrive, perform and
 * leave, while DoUpdate turns the figure at currentSpinSpeed. Cleanup undoes the card changes
 * through ReturnCardsToOrthographicProjection, which relies on what the constructor and
 * PrepareCardsForPerspectiveProjection saved.
 */
#include "celebrations/models/KivoWinningAnimationModel3D.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/models/KivoWinningAnimationModel3DParser.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/core/KivoUtil.h"

namespace {

using Object = KivoWinningAnimationObject;
using Built = Shared<KivoWinningAnimationBase>;
using Easing = KivoTweenerBase::TweenEasing;

constexpr float TWO_PI = 6.28318531f;

// The share of a value within a range; 0 for a range without width, so a flat figure moves as one.
float Fraction(float value, float low, float high) { return high > low ? (value - low) / (high - low) : 0.0f; }

bool ShowingCollectionPopup() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    return logic && logic->showingCollectionPopupFlag;
}

// Reads one vertex as the colour of the whole card, scaling the bytes from 0-255 to 0-1; white
// stands in when there is no mesh or it has no colours.
Color FirstVertexColor(const Shared<Mesh>& mesh) {
    if (!mesh || mesh->colors().empty()) return Color{1, 1, 1, 1};
    Color32 c = mesh->colors().front();
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void SetVertexColor(const Shared<Mesh>& mesh, Color color) {
    if (!mesh) return;
    std::vector<Color> colors(static_cast<size_t>(mesh->vertexCount()), color);
    mesh->setColors(colors);
}

std::string ReadModelText(const Object& asset) {
    auto file = Resources::FindFileWithExtension(asset.textAsset, ".txt");
    if (!file) {
        KivoLogger::LogErrorFormat("{0}: no model at '{1}'", asset.name(), asset.textAsset);
        return {};
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterAnimType(Object::AnimType::MODEL_3D, [](const Object& o, const Object::BuildArgs& a) -> Built {
        std::string text = ReadModelText(o);
        if (text.empty()) return nullptr;
        return MakeShared<KivoWinningAnimationModel3D>(a.deck, a.playfieldRect, a.screenRect, a.cardRect, text,
                                                       o.prefabToInstantiate, o.cardShader, o.cardLayerName);
    });
    Object::RegisterHardCodedAnimType(
        Object::HardCodedAnimType::HOUSE_OF_CARDS, [](const Object& o, const Object::BuildArgs& a) -> Built {
            return MakeShared<KivoWinningAnimationHouseOfCards>(a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                                                                o.prefabToInstantiate, o.cardShader, o.cardLayerName);
        });
    Object::RegisterHardCodedAnimType(
        Object::HardCodedAnimType::OUTSIDE_CYLINDER, [](const Object& o, const Object::BuildArgs& a) -> Built {
            return MakeShared<KivoWinningAnimationOutsideCylinder>(a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                                                                   o.prefabToInstantiate, o.cardShader,
                                                                   o.cardLayerName);
        });
    Object::RegisterHardCodedAnimType(
        Object::HardCodedAnimType::INSIDE_CYLINDER, [](const Object& o, const Object::BuildArgs& a) -> Built {
            return MakeShared<KivoWinningAnimationInsideCylinder>(a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                                                                  o.prefabToInstantiate, o.cardShader, o.cardLayerName);
        });
    Object::RegisterHardCodedAnimType(
        Object::HardCodedAnimType::SATURN, [](const Object& o, const Object::BuildArgs& a) -> Built {
            return MakeShared<KivoWinningAnimationSaturn>(a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                                                          o.prefabToInstantiate, o.cardShader, o.cardLayerName);
        });
}};

}  // namespace

KivoWinningAnimationModel3D::KivoWinningAnimationModel3D(
    Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect, const std::string& argModelText,
    const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset, Shared<Shader> argCardShader,
    const std::string& argCardLayerName)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    if (!argModelText.empty()) {
        // deck is read rather than argDeck, which was moved into the base class above.
        if (auto parsed = KivoWinningAnimationModel3DParser::ParseModel(argModelText, deck.get()))
            cardDestinations = std::move(*parsed);
        isDataDrivenModel = true;
        autoAdjustCoordScale = false;
    }
    if (deck) {
        originalCardLayer = deck->node().layer();
        if (!deck->myCards.empty() && deck->myCards.front() && deck->myCards.front()->cardComponents.renderer)
            if (const Shared<Material>& m = deck->myCards.front()->cardComponents.renderer->sharedMaterial())
                originalCardShader = m->shader();
    }
    // Without a given shader, or with a layer name that is empty or not known, the cards keep what
    // they have on the table.
    animationCardShader = argCardShader ? std::move(argCardShader) : originalCardShader;
    int named = argCardLayerName.empty() ? -1 : Layers::NameToLayer(argCardLayerName);
    animationCardLayer = named >= 0 ? named : originalCardLayer;
    pathToPrefab = argCameraRootPrefabAsset;
    prefabAsset = pathToPrefab.LoadFromResources<Template>();
    animationIs3D = true;
    beginDuration = 2.0f;
    if (!cardDestinations.empty()) {
        // The scales are kept as parsed, so that ApplyCurrentCardScale can start from them each
        // time; scaling the scaled values again would make the factors pile up.
        for (const auto& d : cardDestinations) parsedCardScales.push_back(d.scale);
        if (argCardRect.height > 0.01f) ApplyCurrentCardScale(argCardRect);
    }
    RandomizePresentationTypes();
    // FLYIN comes with fixed partners. The 9 seconds match the first card in FlyIn, which waits 3
    // and flies 6.
    if (beginType == BeginType::FLYIN) {
        performanceType = PerformanceType::SPIN;
        endType = EndType::FLYINALLDIRECTIONS;
        beginDuration = 9.0f;
        performanceDuration = 1.0f;
    }
}

KivoWinningAnimationModel3D::~KivoWinningAnimationModel3D() {
    if (cameraRootObject) Destroy(cameraRootObject);
}

void KivoWinningAnimationModel3D::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                             Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    ApplyCurrentCardScale(argCardRect);
}

void KivoWinningAnimationModel3D::ApplyCurrentCardScale(Rect rect) {
    // Code-built figures have no parsed scales: they keep theirs.
    if (cardDestinations.empty() || parsedCardScales.size() != cardDestinations.size() || rect.height <= 0.01f) return;
    // A destination's scale falls as the table card grows: a rect twice as high halves it.
    float factor = KivoWinningAnimationModel3DParser::MODEL_3D_CARD_HEIGHT / rect.height;
    for (size_t i = 0; i < cardDestinations.size(); ++i) cardDestinations[i].scale = parsedCardScales[i] * factor;
}

void KivoWinningAnimationModel3D::RandomizePresentationTypes() {
    beginType = KivoUtil::GetRandomEnumValue<BeginType>();
    performanceType = KivoUtil::GetRandomEnumValue<PerformanceType>();
    endType = KivoUtil::GetRandomEnumValue<EndType>();
}

void KivoWinningAnimationModel3D::ResetSpinSpeeds(float speed) {
    // With all three equal, DoPerformanceUpdate blends between the same values until the
    // performance sets another target.
    currentSpinSpeed = beginSpinSpeed = performanceSpinSpeed = speed;
}

Camera* KivoWinningAnimationModel3D::FirstRigCamera() const {
    if (!cameraRootObject) return nullptr;
    return cameraRootObject->GetComponentInChildren<Camera>(true);
}

// ---- run

void KivoWinningAnimationModel3D::StartSequence(Action onComplete) {
    // A second start during a run is ignored, and its onComplete is not called.
    if (isRunning()) return;
    ResetSpinSpeeds(20);
    if (!prefabAsset) prefabAsset = pathToPrefab.LoadFromResources<Template>();
    Transform* parent = TableParent();
    if (prefabAsset) cameraRootObject = Instantiate(prefabAsset, parent ? &parent->node() : nullptr);
    if (!cameraRootObject) {
        // Without a rig nothing would draw the figure: end at once.
        KivoLogger::LogErrorFormat("The 3D card celebration has no camera rig at '{0}'", pathToPrefab._assetPath);
        // The cards have not been prepared yet, so the cascade's Cleanup is called directly,
        // leaving out this class's own restoring. The base start comes first to take the callback
        // that Cleanup(true) is asked to perform.
        KivoWinningAnimationBase::StartSequence(std::move(onComplete));
        KivoWinningAnimationCascade::Cleanup(true);
        return;
    }

    cameraDistance = 0;
    bool collectionPopup = ShowingCollectionPopup();
    for (Camera* camera : cameraRootObject->GetComponentsInChildren<Camera>(true)) {
        Transform& t = camera->transform();
        float oldZ = t.position().z;
        float oldFar = camera->farClipPlane;
        cameraDistance = KivoUtil::CalculateCameraDistance(camera->fieldOfView, screenRect.height);
        Vector3 local = t.localPosition();
        t.setLocalPosition({local.x, local.y, -cameraDistance});
        // Moving the camera back must not pull the far plane in with it. A camera at z -10 with a
        // far plane of 100 sees up to z 90; moved to -500 it needs 590.
        camera->farClipPlane = std::max(camera->farClipPlane, oldZ + oldFar - t.position().z);
        if (collectionPopup) camera->depth = 0;
    }
    PrepareCardsForPerspectiveProjection();
    KivoWinningAnimationCascade::StartSequence(std::move(onComplete));
}

void KivoWinningAnimationModel3D::PrepareCardsForPerspectiveProjection() {
    // The shader is set on the shared material, so going through the first card is enough for all
    // renderers using that material, and the change lasts until
    // ReturnCardsToOrthographicProjection sets it back.
    if (!cards.empty() && cards.front() && cards.front()->cardComponents.renderer && animationCardShader)
        if (const Shared<Material>& m = cards.front()->cardComponents.renderer->sharedMaterial())
            m->setShader(animationCardShader);
    tableSortingOrders.clear();
    for (auto& d : cardDestinations) {
        MeshRenderer* renderer = d.card ? d.card->cardComponents.renderer.get() : nullptr;
        // Slots without a card or renderer get a 0, so that index i here matches index i in
        // cardDestinations when the orders are put back.
        tableSortingOrders.push_back(renderer ? renderer->sortingOrder : 0);
        if (renderer) renderer->sortingOrder = 0;
        if (!d.card) continue;
        d.card->node().setLayer(animationCardLayer);
        SetVertexColor(d.card->cardComponents.filter, Color{1, 1, 1, 1});
    }
}

void KivoWinningAnimationModel3D::ReturnCardsToOrthographicProjection() {
    if (!cards.empty() && cards.front() && cards.front()->cardComponents.renderer && originalCardShader)
        if (const Shared<Material>& m = cards.front()->cardComponents.renderer->sharedMaterial())
            m->setShader(originalCardShader);
    for (size_t i = 0; i < cardDestinations.size(); ++i) {
        KivoWinningAnimationCardDestination& d = cardDestinations[i];
        // The size check covers a cleanup without a preceding preparation, when the list is empty.
        if (d.card && d.card->cardComponents.renderer && i < tableSortingOrders.size())
            d.card->cardComponents.renderer->sortingOrder = tableSortingOrders[i];
        if (d.card) {
            d.card->node().setLayer(originalCardLayer);
            // FADEOUT ends with alpha 0, so without this the cards would stay invisible on the
            // table.
            SetVertexColor(d.card->cardComponents.filter, Color{1, 1, 1, 1});
            if (deck && d.card->transform().parent() != &deck->transform())
                d.card->transform().SetParent(&deck->transform(), false);
            d.card->transform().setLocalPosition(Vector3::zero());
        }
        // parsedCardScales itself stays untouched, so the next Initialize can apply a new card
        // height to it.
        if (i < parsedCardScales.size()) d.scale = parsedCardScales[i];
    }
    tableSortingOrders.clear();
}

void KivoWinningAnimationModel3D::Cleanup(bool performCallback) {
    // The table is put back before the completion runs, as the next sequence may use the cards at once.
    ReturnCardsToOrthographicProjection();
    if (cameraRootObject) Destroy(cameraRootObject);
    cameraRootObject = nullptr;
    prefabAsset = nullptr;
    KivoWinningAnimationCascade::Cleanup(performCallback);
    if (deck)
        for (auto& d : cardDestinations)
            if (d.card) d.card->node().setLayer(originalCardLayer);
}

void KivoWinningAnimationModel3D::DoUpdate(KivoTimeVals timeVals) {
    KivoWinningAnimationCascade::DoUpdate(timeVals);
    // The cascade's update may end the run, so isRunning is asked after it.
    if (isRunning()) ApplySpinSpeed(timeVals);
}

void KivoWinningAnimationModel3D::ApplySpinSpeed(KivoTimeVals timeVals) {
    // Speeds are degrees per second: 20 gives a full turn in 18 seconds, 180 in 2.
    if (nodeHierarchy) nodeHierarchy->transform().Rotate({0, -currentSpinSpeed * timeVals.deltaGameTime(), 0});
}

// Local zero is a card's place in the figure, the point that BuildUp, PopIntoExistence and FlyIn
// move to.
void KivoWinningAnimationModel3D::PositionCardsForBeginning() {
    for (auto& d : cardDestinations)
        if (d.card) d.card->transform().setLocalPosition(Vector3::zero());
}

// ---- begin

void KivoWinningAnimationModel3D::BeginAnimation() {
    if (!nodeHierarchy) return;
    Transform& root = nodeHierarchy->transform();
    if (isDataDrivenModel) {
        // 87.5 model units come out as 80 percent of the playfield's shorter side: with 700 the
        // scale is 6.4.
        float s = std::min(playfieldRect.width, playfieldRect.height) / 87.5f * 0.8f;
        root.setLocalScale({s, s, s});
    }
    root.setRotation(Quaternion::AngleAxis(90, Vector3::up()));
    // At scale zero nothing shows until the begin type gives a card its size: BuildUp does so at
    // once, PopIntoExistence by tween, FlyIn when the flight starts.
    for (auto& d : cardDestinations)
        if (d.card) d.card->transform().setLocalScale(Vector3::zero());
    switch (beginType) {
        case BeginType::DEAL:
            Deal();
            break;
        case BeginType::BUILDUP:
            BuildUp();
            break;
        case BeginType::POPINTOEXISTENCE:
            PopIntoExistence();
            break;
        case BeginType::FLYIN:
            FlyIn();
            break;
        default:
            KivoLogger::LogErrorFormat("Invalid begin type ({0})", static_cast<int>(beginType));
            KivoWinningAnimationCascade::BeginAnimation();
    }
}

void KivoWinningAnimationModel3D::Deal() {
    ResetSpinSpeeds(10);
    size_t n = cardDestinations.size();
    // Starts are spread so that the last card still lands within beginDuration: with 2 seconds and
    // 52 cards they are 1.7 / 52, about 0.033, apart, and the last one is done at about 1.97. With
    // no cards the loop body, and so the division, is not reached.
    for (size_t i = 0; i < n; ++i)
        AnimateCardToDestination(cardDestinations[i], 0.3f,
                                 (beginDuration - 0.3f) / static_cast<float>(n) * static_cast<float>(i));
}

void KivoWinningAnimationModel3D::BuildUp() {
    if (cardDestinations.empty()) return;
    float ymin = std::numeric_limits<float>::max(), ymax = std::numeric_limits<float>::lowest();
    for (const auto& d : cardDestinations) ymin = std::min(ymin, d.position.y), ymax = std::max(ymax, d.position.y);
    size_t n = cardDestinations.size();
    for (size_t i = 0; i < n; ++i) {
        KivoWinningAnimationCardDestination& d = cardDestinations[i];
        if (!d.card) continue;
        Transform& t = d.card->transform();
        t.setLocalPosition(Vector3::zero());
        // The offset is added to the world position, so each card starts straight above its place
        // however the figure is turned.
        t.setPosition(t.position() + Vector3(0, playfieldRect.height, 0));
        t.setLocalScale(d.card->GetNormalScale());
        // The lowest cards go first and the highest start at 2 - 0.75 = 1.25 seconds, which lets
        // them land as the begin phase ends. A figure of one height lands all at once.
        float delay = Fraction(d.position.y, ymin, ymax) * (beginDuration - 0.75f);
        AnimateToPosition(t.localPosition(), Vector3::zero(), &t, 0.75f, delay, Easing::Linear);
        float k = static_cast<float>(1 + (i + 1) / n);
        AnimateToRotation({540 * k, 0, 540 * k}, Vector3::zero(), &t, 0.75f, delay, false, Easing::Linear);
    }
}

void KivoWinningAnimationModel3D::PopIntoExistence() {
    ResetSpinSpeeds(90);
    if (cardDestinations.empty()) return;
    float zmin = std::numeric_limits<float>::max(), zmax = std::numeric_limits<float>::lowest();
    for (const auto& d : cardDestinations) zmin = std::min(zmin, d.position.z), zmax = std::max(zmax, d.position.z);
    for (auto& d : cardDestinations) {
        if (!d.card) continue;
        // Cards appear in order of their depth along z; the last one starts at 2 - 0.6 = 1.4
        // seconds and finishes at 2.
        float delay =
            KivoTweenerBase::EaseValue(Easing::IOSEaseIn, Fraction(d.position.z, zmin, zmax)) * (beginDuration - 0.6f);
        Transform& t = d.card->transform();
        t.setLocalPosition(Vector3::zero());
        AnimateToPosition(Vector3::zero(), Vector3::zero(), &t, 0.6f, delay, Easing::Linear);
        AnimateToScale(t.localScale(), d.card->GetNormalScale(), &t, 0.6f, delay, Easing::Linear);
        AnimateToRotation({360, 360, 0}, Vector3::zero(), &t, 0.6f, delay, false, Easing::Linear);
    }
}

void KivoWinningAnimationModel3D::FlyIn() {
    float a = 1;
    if (HasTimeLimit() && timeLimit() < beginDuration) {
        // A tight time limit squeezes the whole entrance by the factor a. With a limit of 6, a
        // performance of 1 and an end of 0.5 seconds, 4.5 of 9 remain and a is 0.5. The floor of
        // 0.1 keeps a above zero for the division below.
        float shortened = std::max(timeLimit() - performanceDuration - endDuration, 0.1f);
        a = shortened / beginDuration;
        beginDuration = shortened;
    }
    // Dividing by a lets the figure turn by the same angle in less time: 5 * 9 and 10 * 4.5 are
    // both 45 degrees.
    ResetSpinSpeeds(5 / a);
    for (size_t i = 0; i < cardDestinations.size(); ++i) {
        KivoWinningAnimationCardDestination& d = cardDestinations[i];
        if (!d.card) continue;
        // Later cards start sooner and fly shorter, by one second on both for every 13 cards. Card
        // 0 waits 3 seconds and arrives at 9, card 13 waits 2 and arrives at 7, card 39 leaves at
        // once and arrives at 3.
        float q = static_cast<float>(i) / 13.0f;
        float duration = a * Mathf::Clamp(6 - q, 0.0f, 6.0f);
        float delay = a * Mathf::Clamp(3 - q, 0.0f, 3.0f);
        Transform& t = d.card->transform();
        Ref<KivoCard> card = d.card;
        Shared<KivoPositionTweener> flight =
            AnimateToPosition(t.localPosition(), Vector3::zero(), &t, duration, delay, Easing::IOSEaseOut);
        if (flight) {
            // The callback gets a raw pointer because a Shared one, stored in the tween itself,
            // would keep the tween alive for good.
            KivoPositionTweener* raw = flight.get();
            flight->onTweenBegan +=
                KivoTweenerBase::OnTweenBeganCallback{this, [this, card, raw] {
                                                          if (!card) return;
                                                          // The start point is set when the flight begins, as
                                                          // the figure goes on turning during the delay. It
                                                          // lies cameraDistance nearer the camera along world
                                                          // z than the card's place, and is handed to the
                                                          // tween in local coordinates.
                                                          Transform& ct = card->transform();
                                                          ct.setLocalScale(card->GetNormalScale());
                                                          ct.setLocalPosition(Vector3::zero());
                                                          ct.setPosition(ct.position() - Vector3(0, 0, cameraDistance));
                                                          raw->setFrom(ct.localPosition());
                                                      }};
        }
        AnimateToRotation({360, 360, 0}, Vector3::zero(), &t, duration, delay, false, Easing::IOSEaseOut);
    }
}

// ---- performance

void KivoWinningAnimationModel3D::DoPerformanceAnimation() {
    switch (performanceType) {
        case PerformanceType::WAVE:
            DoWave();
            break;
        case PerformanceType::SPIN:
            DoSpin();
            break;
        case PerformanceType::FASTSPIN:
            DoFastSpin();
            break;
        case PerformanceType::FASTSPINBOUNCE:
            DoBounce();
            break;
        default:
            KivoLogger::LogErrorFormat("Invalid performanceType ({0})", static_cast<int>(performanceType));
    }
}

void KivoWinningAnimationModel3D::DoSpin() {
    // After FLYIN the slow speed set there is kept, so the figure does not speed up.
    if (beginType != BeginType::FLYIN) performanceSpinSpeed = 20;
}

void KivoWinningAnimationModel3D::DoFastSpin() { performanceSpinSpeed = 180; }

void KivoWinningAnimationModel3D::DoWave() {
    performanceSpinSpeed = 180;
    if (cardDestinations.empty()) return;
    float ymin = std::numeric_limits<float>::max(), ymax = std::numeric_limits<float>::lowest();
    float zmin = ymin, zmax = ymax;
    for (const auto& d : cardDestinations) {
        ymin = std::min(ymin, d.position.y), ymax = std::max(ymax, d.position.y);
        zmin = std::min(zmin, d.position.z), zmax = std::max(zmax, d.position.z);
    }
    float hop = 1.1f;
    if (HasTimeLimit() && timeLimit() < GetDuration()) {
        // A whole number of hops fills the time: 3 seconds make 3 hops of 1.0 rather than 1.1.
        float available = availablePerformanceDuration();
        // At least one hop, however short the time left.
        hop = available / std::max(1.0f, std::nearbyint(available / 1.1f));
    }
    for (auto& d : cardDestinations) {
        if (!d.destination) continue;
        // Depth along z shifts a slot by up to one full hop and height by up to 0.25 seconds, so
        // the wave runs through the figure from low z to high z.
        float delay = Fraction(d.position.y, ymin, ymax) * 0.25f + hop * Fraction(d.position.z, zmin, zmax) + 0.2f;
        auto tween = AnimateToPosition(d.position, d.position + Vector3(0, 5, 0), d.destination, hop, delay,
                                       Easing::Linear, {}, PlayStyle::Loop);
        if (tween)
            tween->customEaseMethod = KivoTweenerBase::DoCustomEaseDelType{
                // The sine counts just where it is above 0.5, so a slot is off its rest position
                // from t = 1/12 to 5/12, reaches the full 5 units at t = 0.25 and rests for the
                // other two thirds of the loop.
                this, [](float t) { return 2 * std::min(1.0f, std::max(0.0f, std::sin(TWO_PI * t) - 0.5f)); }};
    }
}

void KivoWinningAnimationModel3D::DoBounce() {
    performanceSpinSpeed = 180;
    if (!nodeHierarchy) return;
    float hop = 2;
    if (HasTimeLimit() && timeLimit() < GetDuration()) {
        float b = availablePerformanceDuration() - 0.2f;
        // A loop holds two bounces, hence the 2. With b = 2.6 three bounces fit, each of 0.867
        // seconds, and hop becomes 1.73.
        hop = b / std::max(1.0f, std::nearbyint(b)) * 2;
        // b can be zero or negative when almost no time is left; the loop then keeps its 2
        // seconds.
        if (hop <= 0) hop = 2;
    }
    Transform& root = nodeHierarchy->transform();
    Vector3 from = root.localPosition();
    auto tween = AnimateToPosition(from, from + Vector3(0, 10 * root.localScale().y, 0), &root, hop, 0.2f,
                                   Easing::Linear, {}, PlayStyle::Loop);
    if (tween)
        tween->customEaseMethod = KivoTweenerBase::DoCustomEaseDelType{
            this, [this](float t) {
                float spin = performanceSpinSpeed != 0 ? Mathf::Clamp01(currentSpinSpeed / performanceSpinSpeed) : 1.0f;
                // The height drops as the spin picks up: at full spin the factor is 1 - 0.5, so
                // bounces reach half of the 10 units. abs makes both halves of the sine an upward
                // bounce.
                return std::abs(std::sin(TWO_PI * t)) *
                       (1 - 0.5f * KivoTweenerBase::EaseValue(Easing::IOSEaseInOut, spin));
            }};
}

void KivoWinningAnimationModel3D::DoPerformanceUpdate(float, float elapsedPerformanceTime) {
    // The elapsed seconds serve directly as the blend value, so the change of speed takes the
    // first second; from 10 to 180 the middle is 95.
    float eased =
        Mathf::Clamp01(KivoTweenerBase::EaseValue(Easing::IOSEaseInOut, Mathf::Clamp01(elapsedPerformanceTime)));
    currentSpinSpeed = beginSpinSpeed + (performanceSpinSpeed - beginSpinSpeed) * eased;
}

// ---- end

Shared<KivoPositionTweener> KivoWinningAnimationModel3D::MoveCardToEndPosition(KivoWinningAnimationCardDestination& d) {
    if (!d.card) return nullptr;
    Transform& t = d.card->transform();
    Shared<Mesh> mesh = d.card->cardComponents.filter;
    // Start values double as end values, so each end type changes just what it needs and the other
    // tweens hold still.
    Color fromColor = FirstVertexColor(mesh), toColor = fromColor;
    Vector3 fromScale = t.localScale(), toScale = fromScale;
    Vector3 fromPosition = t.localPosition(), toPosition = fromPosition;
    Vector3 fromRotation = t.localEulerAngles(), toRotation = fromRotation;
    float w = 1.4f * playfieldRect.width, h = 1.4f * playfieldRect.height;
    float duration = 0;
    // Worked out from the address, so d has to be the element inside cardDestinations and not a
    // copy.
    size_t index = static_cast<size_t>(&d - cardDestinations.data());
    switch (endType) {
        case EndType::VERTICALSPLIT:
            toPosition.x += index % 2 == 0 ? w : -w;
            duration = 0.5f;
            break;
        case EndType::FLYINALLDIRECTIONS: {
            Vector2 p;
            // Points outside the unit circle are drawn again; keeping the square's corners would
            // favour the diagonals.
            do p = {Random::shared().Range(-1.0f, 1.0f), Random::shared().Range(-1.0f, 1.0f)};
            while (p.sqrMagnitude() > 1);
            float length = p.magnitude();
            // Avoids dividing by a length near zero; a card that draws such a point stays where it
            // is.
            Vector2 dir = length > 0.00001f ? p / length : Vector2::zero();
            // The diagonal is used for all directions alike: a field of 300 by 400 gives 420 and
            // 560, and a reach of 700.
            float reach = std::sqrt(w * w + h * h);
            toPosition = toPosition + Vector3(dir.x, dir.y, 0) * reach;
            duration = 1.0f;
            break;
        }
        case EndType::POPOUTOFEXISTENCE:
            toRotation = Vector3::zero();
            toScale = Vector3::zero();
            duration = 0.75f;
            break;
        case EndType::FADEOUT:
            toColor = Color{1, 1, 1, 0};
            duration = 0.5f;
            break;
        default:
            return KivoWinningAnimationCascade::MoveCardToEndPosition(d);
    }
    AnimateToVertexColor(fromColor, toColor, mesh, duration, 0, Easing::IOSEaseInOut);
    AnimateToRotation(fromRotation, toRotation, &t, duration, 0, false, Easing::IOSEaseInOut);
    AnimateToScale(fromScale, toScale, &t, duration, 0, Easing::IOSEaseInOut);
    // The three others end with the flight, at their end values.
    Ref<Transform> target = &t;
    // The position tween is made even for end types that do not move the card, since its
    // completion sets the final colour, rotation and scale and it is the one handed to the caller.
    return AnimateToPosition(fromPosition, toPosition, &t, duration, 0, Easing::IOSEaseInOut,
                             Completed{this, [target, mesh, toColor, toRotation, toScale] {
                                           SetVertexColor(mesh, toColor);
                                           if (!target) return;
                                           target->setLocalEulerAngles(toRotation);
                                           target->setLocalScale(toScale);
                                       }});
}
