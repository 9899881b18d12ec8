// The weekly strip's marker and blocker, given their templates by the weekly map.
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/blockers/KivoSagaMapBlocker.h"
#include "events/framework/maps/marker/KivoSagaMapLevelMarker.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSplinePath.h"

using Scroller = KivoSagaMapProceduralVerticalScroller;

// ---- marker

void Scroller::ConfigureLevelMarker(int level, const Shared<Sprite>& markerSprite,
                                    const Shared<Template>& markerTemplate) {
    if (!markerTemplate) return;
    Node* made = Instantiate(markerTemplate, &node());
    if (!made) return;
    levelMarker = Ref<KivoSagaMapLevelMarker>(made->GetComponent<KivoSagaMapLevelMarker>());
    if (!levelMarker) return;
    levelMarker->Configure(markerSprite);
    SetLevelMarkerAtNode(level, false, {});
}

void Scroller::SetLevelMarkerSprite(const Shared<Sprite>& sprite) {
    if (levelMarker) levelMarker->SetSprite(sprite);
}

void Scroller::SetLevelMarkerAtNode(int level, bool animate, Completion onComplete) {
    markedLevel = level;
    if (levelMarker) levelMarker->AppearAtNode(GetMarkedNode().get(), _blockerLevel, animate, std::move(onComplete));
}

void Scroller::MoveLevelMarkerToNode(int level, float duration, TweenEasing easing, float delay,
                                     Completion onComplete) {
    markedLevel = level;
    if (levelMarker)
        levelMarker->MoveToNode(GetMarkedNode().get(), _blockerLevel, GetMarkerPath(), duration, easing, delay,
                                std::move(onComplete));
}

Ref<KivoSagaMapLevelNode> Scroller::GetMarkedNode() const { return GetNodeForLevel(markedLevel); }

std::optional<KivoBezierPath> Scroller::GetMarkerPath() const {
    int nodeIndex = markedLevel - 2;
    if (nodeIndex < 0) return std::nullopt;
    Ref<Element> element = GetScrollerElementForNodeIndex(nodeIndex);
    auto* weekly = element ? CastComponent<KivoSagaMapScrollerElement>(element.get()) : nullptr;
    if (!weekly) return std::nullopt;
    Ref<KivoSagaMapPathSegment> segment = weekly->GetPathSegment(nodeIndex);
    if (!segment || !segment->splinePath) return std::nullopt;
    return segment->splinePath->GetBezierSplinePath();
}

void Scroller::RemoveLevelMarker(bool animate, Completion onComplete) {
    if (levelMarker) levelMarker->LeaveNode(animate, std::move(onComplete));
}

void Scroller::UpdateLevelMarker() {
    if (levelMarker) levelMarker->OnSegmentUpdated(GetMarkedNode().get(), _blockerLevel);
}

// ---- blocker

void Scroller::InitializeLevelBlocker(const Shared<Template>& blockerTemplate, Completion onBlockerTimerFinished) {
    if (!blockerTemplate) return;
    Node* made = Instantiate(blockerTemplate, nullptr);
    if (!made) return;
    levelBlocker = Ref<KivoSagaMapBlocker>(made->GetComponent<KivoSagaMapBlocker>());
    if (levelBlocker) levelBlocker->ConfigureBlocker(std::move(onBlockerTimerFinished));
}

void Scroller::UpdateLevelBlockerTheme(const Shared<KivoSagaMapBlockerTheme>& theme) {
    if (levelBlocker && theme) levelBlocker->UpdateBlockerTheme(theme);
}

void Scroller::SetBlockedLevel(int level) {
    _blockerLevel = level;
    if (levelBlocker) levelBlocker->SetBlockedNode(GetBlockedNode().get());
    UpdateLevelMarker();
}

Ref<KivoSagaMapLevelNode> Scroller::GetBlockedNode() const {
    if (_blockerLevel == -1) return {};
    return GetNodeForLevel(_blockerLevel);
}

void Scroller::UpdateLevelBlocker() {
    if (levelBlocker) levelBlocker->OnSegmentUpdated(GetBlockedNode().get());
}

void Scroller::UpdateLevelBlockerTimer() {
    if (levelBlocker) levelBlocker->UpdateTimer();
}

void Scroller::SetBlockerUnblockTime(const DateTime& time) {
    if (levelBlocker) levelBlocker->SetUnblockTime(time);
}

void Scroller::CancelUnblockTimer() {
    if (levelBlocker) levelBlocker->CancelUnblockTimer();
}

void Scroller::PlayUnblockAnimation(Completion onComplete) {
    if (levelBlocker) levelBlocker->PlayUnblockAnimation(std::move(onComplete));
}

void Scroller::PlayBlockAnimation(Completion onComplete) {
    if (levelBlocker) levelBlocker->PlayBlockAnimation(std::move(onComplete));
}
