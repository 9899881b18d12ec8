/*
 * Dresses the travel map and its souvenir variant, and hands the marker's moves to a shared motion
 * helper. Ground and blocker pieces receive a configuration through the framework's base type,
 * cast it to the type they understand and leave their renderers unchanged when the cast fails. The
 * markers look up the active event through its manager instead. The souvenir background and marker
 * inherit the travel behaviour and replace just the source of the look, while the souvenir blocker
 * stands on its own.
 */
#include "events/travel/map/KivoTravelEventsSagaMapPieces.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelEventsSagaMapDefinitions) {
    using C = KivoTravelEventsSagaMapDefinitions;
    r.Field("_decorationGenerationSeed", &C::_decorationGenerationSeed);
    r.Field("_decorationDefinitions", &C::_decorationDefinitions);
}

REFLECT(KivoTravelEventsSagaMapBackground) {
    using C = KivoTravelEventsSagaMapBackground;
    r.Field("baseSpriteRenderer", &C::baseSpriteRenderer);
    r.Field("gradientSpriteRenderer", &C::gradientSpriteRenderer);
}

// Registers no fields because the two renderers are declared in the travel background, whose own
// block lists them.
REFLECT(KivoTravelSouvenirEventsSagaMapBackground) {}

REFLECT(KivoTravelSouvenirEventsSagaMapLevelMarker) {}

REFLECT(KivoTravelEventsSagaMapBlocker) {
    using C = KivoTravelEventsSagaMapBlocker;
    r.Field("closedBlockerSprite", &C::closedBlockerSprite);
    r.Field("openBlockerSprite", &C::openBlockerSprite);
}

// Derives from the framework blocker and not from the travel one, so it declares and registers its
// own pair of renderers. A field added to the travel blocker does not reach it.
REFLECT(KivoTravelSouvenirEventsSagaMapBlocker) {
    using C = KivoTravelSouvenirEventsSagaMapBlocker;
    r.Field("closedBlockerSprite", &C::closedBlockerSprite);
    r.Field("openBlockerSprite", &C::openBlockerSprite);
}

REFLECT(KivoTravelEventsSagaMapLevelMarker) {
    using C = KivoTravelEventsSagaMapLevelMarker;
    r.Field("scaleTime", &C::scaleTime);
    r.Field("easingIn", &C::easingIn);
    r.Field("easingOut", &C::easingOut);
    r.Field("additionalPathTime", &C::additionalPathTime);
}

// ---- background

void KivoTravelEventsSagaMapBackground::UpdateBackgroundWithConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    // The cast yields null for a null configuration as well as for one of another type, so both
    // leave the current colours in place.
    auto* travel = dynamic_cast<KivoTravelEventsSagaMapConfigData*>(configData.get());
    if (!travel) return;
    if (baseSpriteRenderer) baseSpriteRenderer->color = travel->backgroundBaseColor;
    if (gradientSpriteRenderer) gradientSpriteRenderer->color = travel->backgroundGradientColor;
}

void KivoTravelEventsSagaMapBackground::ResizeWithRect(Rect rect) {
    KivoEventsHubSagaMapBackground::ResizeWithRect(rect);
    ResizeSpriteWithRect(baseSpriteRenderer.get(), rect);
    ResizeSpriteWithRect(gradientSpriteRenderer.get(), rect);
}

void KivoTravelEventsSagaMapBackground::ResizeSpriteWithRect(SpriteRenderer* renderer, Rect rect) {
    if (!renderer || !renderer->sprite) return;
    const Sprite& sprite = *renderer->sprite;
    const float width = sprite.rect().width, height = sprite.rect().height;
    // A zero size would divide by zero below, so the scale is left as it was.
    if (width <= 0 || height <= 0) return;
    // A sprite at scale 1 measures its pixels divided by pixelsPerUnit, so the scale is the wanted
    // size over that. A 200 pixel wide sprite at 100 pixels per unit spans 2 units; for a
    // rectangle 10 wide the scale is 10 / 200 * 100 = 5. Width and height scale separately, so
    // proportions follow the rectangle.
    renderer->transform().setLocalScale(
        {rect.width / width * sprite.pixelsPerUnit(), rect.height / height * sprite.pixelsPerUnit(), 0});
}

void KivoTravelSouvenirEventsSagaMapBackground::UpdateBackgroundWithConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    auto* souvenir = dynamic_cast<KivoTravelSouvenirEventsSagaMapConfigData*>(configData.get());
    if (!souvenir) return;
    if (baseSpriteRenderer) baseSpriteRenderer->color = souvenir->backgroundBaseColor;
    if (gradientSpriteRenderer) gradientSpriteRenderer->color = souvenir->backgroundGradientColor;
}

// ---- blocker

void KivoTravelEventsSagaMapBlocker::UpdateBlockerFromConfig(const Shared<KivoEventsHubSagaMapConfigData>& config) {
    auto* travel = dynamic_cast<KivoTravelEventsSagaMapConfigData*>(config.get());
    if (!travel) return;
    if (closedBlockerSprite) closedBlockerSprite->sprite = travel->blockerSprite;
    if (openBlockerSprite) openBlockerSprite->sprite = travel->blockerSprite;
}

void KivoTravelSouvenirEventsSagaMapBlocker::UpdateBlockerFromConfig(
    const Shared<KivoEventsHubSagaMapConfigData>& config) {
    auto* souvenir = dynamic_cast<KivoTravelSouvenirEventsSagaMapConfigData*>(config.get());
    if (!souvenir) return;
    if (closedBlockerSprite) closedBlockerSprite->sprite = souvenir->blockerSprite;
    if (openBlockerSprite) openBlockerSprite->sprite = souvenir->blockerSprite;
}

// ---- marker

void KivoTravelEventsSagaMapLevelMarker::Init() { ResetMotion(); }

// The motion code works in terms of stops, so the node is turned into one here and the blocker
// level is passed on with it.
void KivoTravelEventsSagaMapLevelMarker::OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode, int blockerLevel) {
    FollowStop(StopAt(markedNode), blockerLevel);
}

void KivoTravelEventsSagaMapLevelMarker::AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                                                      bool animate, OnCompleteCallback onComplete) {
    AppearAtStop(StopAt(nextNode), blockerLevel, animate, std::move(onComplete));
}

void KivoTravelEventsSagaMapLevelMarker::LeaveNode(bool animate, OnCompleteCallback onComplete) {
    LeaveStop(animate, std::move(onComplete));
}

void KivoTravelEventsSagaMapLevelMarker::MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                                                    const std::optional<KivoBezierPath>& animationPath,
                                                    float animationDuration, TweenEasing animationEasing,
                                                    float animationDelay, OnCompleteCallback onComplete) {
    // The target is captured as a Ref, not as the raw pointer, and its stop is computed whenever
    // the lambda runs instead of once up front, so a delayed move can read where the node is at
    // that moment.
    Ref<KivoEventsHubSagaMapLevelNode> next(nextNode);
    MoveToStop([next] { return StopAt(next.get()); }, blockerLevel, animationPath, animationDuration, animationEasing,
               animationDelay, std::move(onComplete));
}

void KivoTravelEventsSagaMapLevelMarker::UpdateLevelMarkerTheme() {
    Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance();
    Shared<KivoTravelEventInstance> active = travel ? travel->activeEvent() : nullptr;
    Shared<KivoTravelEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    // Each lookup above yields null when the one before it is missing, so without a manager, an
    // active event, a definition or its assets the marker keeps its present picture.
    if (definition && definition->travelEventAssets()) SetMarkerSprite(definition->travelEventAssets()->markerSprite());
}

void KivoTravelSouvenirEventsSagaMapLevelMarker::UpdateLevelMarkerTheme() {
    Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance();
    Shared<KivoTravelSouvenirEventInstance> active = souvenir ? souvenir->activeEvent() : nullptr;
    Shared<KivoTravelSouvenirEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    // The picture comes from the souvenir manager's event, not the travel one; the movement
    // methods are inherited unchanged.
    if (definition && definition->travelSouvenirEventAssets())
        SetMarkerSprite(definition->travelSouvenirEventAssets()->markerSprite());
}
