#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"

#include <algorithm>
#include <limits>

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/framework/maps/props/KivoSagaMapPropsGroup.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"

REFLECT(KivoEventsHubSagaMapScrollerElement) {
    using E = KivoEventsHubSagaMapScrollerElement;
    r.Field("levelNodes", &E::levelNodes);
    r.Field("pathSegments", &E::pathSegments);
    r.Field("propsGroup", &E::propsGroup);
    r.Field("decorationLocations", &E::decorationLocations);
    r.Field("topDecorationHeightOffset", &E::topDecorationHeightOffset);
    r.Field("bottomDecorationHeightOffset", &E::bottomDecorationHeightOffset);
    r.Field("isInfinite", &E::isInfinite);
    r.Check([](const E& e, auto& problems) {
        if (e.levelNodes.size() != e.pathSegments.size())
            problems.push_back("levelNodes and pathSegments must be of equal length");
        if (static_cast<int>(e.levelNodes.size()) != e._amountOfItemsInElement)
            problems.push_back("_amountOfItemsInElement must be the number of levelNodes");
    });
}

namespace {
// The map's displayed level, less one while the next level is being unlocked.
int DisplayedLevelForSegments(const Shared<KivoEventsHubSagaMapConfigData>& config) {
    if (!config || !config->sagaMapController) return 1;
    const auto& controller = *config->sagaMapController;
    return controller.currentDisplayedLevel - (controller.isUnlockNextLevelTransitionInProgress ? 1 : 0);
}
}  // namespace

void KivoEventsHubSagaMapScrollerElement::Init(const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    sagaMapConfigData = configData;
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n) n->Init(configData);
    for (const Ref<KivoEventsHubSagaMapPathSegment>& s : pathSegments) {
        if (!s) continue;
        s->SetLockedState(true);
        if (configData)
            s->SetPathColors(configData->mapPathConfigData.pathBaseColor, configData->mapPathConfigData.pathFillColor);
    }
}

void KivoEventsHubSagaMapScrollerElement::SetSagaMapConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    sagaMapConfigData = configData;
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n) n->SetSagaMapConfigData(configData);
}

void KivoEventsHubSagaMapScrollerElement::UpdateElementWithCurrentConfig() {
    RefreshPathColors();
    UpdateLevelNodesButtonType(false);
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n) n->UpdateLeveNodeWithCurrentConfig();
}

void KivoEventsHubSagaMapScrollerElement::RefreshPathColors() {
    if (!sagaMapConfigData) return;
    for (const Ref<KivoEventsHubSagaMapPathSegment>& s : pathSegments)
        if (s)
            s->SetPathColors(sagaMapConfigData->mapPathConfigData.pathBaseColor,
                             sagaMapConfigData->mapPathConfigData.pathFillColor);
}

void KivoEventsHubSagaMapScrollerElement::UpdateLevelNodesButtonType(bool sagaMapShown) {
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n) n->UpdateNodeButtonType(sagaMapShown, false);
}

void KivoEventsHubSagaMapScrollerElement::OnCurrentIndexUpdated(int startNodeIndex, bool infinite) {
    isInfinite = infinite;
    int displayed = DisplayedLevelForSegments(sagaMapConfigData);
    for (size_t i = 0; i < levelNodes.size(); ++i) {
        int levelIndex = startNodeIndex + static_cast<int>(i);
        if (const Ref<KivoEventsHubSagaMapLevelNode>& n = levelNodes[i]) {
            if (levelIndex < 0)
                n->node().SetActive(false);
            else
                n->SetLevelData(levelIndex);
            n->node().setName(Format("Level {0}", levelIndex + 1));
        }
        if (i < pathSegments.size() && pathSegments[i]) pathSegments[i]->SetLockedState(levelIndex + 1 >= displayed);
    }
    if (propsGroup && sagaMapConfigData) {
        Transform* zoneParent =
            sagaMapConfigData->sagaMapController ? &sagaMapConfigData->sagaMapController->transform() : nullptr;
        propsGroup->OnSegmentIndexChanged(sagaMapConfigData->GetPropsDefinitionsIfAny(), zoneParent,
                                          sagaMapConfigData->GetPropsPlacementSeed(), currentIndex(), startNodeIndex,
                                          sagaMapConfigData->totalNumLevels);
    }
}

void KivoEventsHubSagaMapScrollerElement::Refresh() { OnCurrentIndexUpdated(currentStartNodeIndex(), isInfinite); }

void KivoEventsHubSagaMapScrollerElement::CancelPossibleButtonClicks() {
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n && n->activeButton) n->activeButton->CancelButtonClick();
}

void KivoEventsHubSagaMapScrollerElement::HookIntoPointerEvents(PointListener onPointerDown, PointListener onPointerUp,
                                                                PointListener onDrag,
                                                                NodeClickedListener onNodeClicked) {
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n) n->HookIntoPointerEvents(onPointerDown, onPointerUp, onDrag, onNodeClicked);
}

Ref<KivoEventsHubSagaMapLevelNode> KivoEventsHubSagaMapScrollerElement::GetNode(int levelIndex) const {
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n && n->levelIndex == levelIndex) return n;
    return {};
}

Ref<KivoEventsHubSagaMapPathSegment> KivoEventsHubSagaMapScrollerElement::GetPathSegment(int levelIndex) const {
    for (size_t i = 0; i < levelNodes.size(); ++i)
        if (levelNodes[i] && levelNodes[i]->levelIndex == levelIndex)
            return i < pathSegments.size() ? pathSegments[i] : Ref<KivoEventsHubSagaMapPathSegment>{};
    return {};
}

Ref<KivoEventsHubSagaMapLevelNode> KivoEventsHubSagaMapScrollerElement::GetHighestNode() const {
    return levelNodes.empty() ? Ref<KivoEventsHubSagaMapLevelNode>{} : levelNodes.back();
}

int KivoEventsHubSagaMapScrollerElement::HighestLevelIndex() const {
    if (Ref<KivoEventsHubSagaMapLevelNode> highest = GetHighestNode()) return highest->levelIndex;
    return currentStartNodeIndex() + amountOfItemsInElement() - 1;
}

void KivoEventsHubSagaMapScrollerElement::UpdateElementActiveNodes(bool active, int count) {
    if (count < 1 || levelNodes.empty()) return;
    int n = std::min(count, static_cast<int>(levelNodes.size()));
    for (int i = 0; i < n; ++i)
        if (const auto& node = levelNodes[levelNodes.size() - 1 - static_cast<size_t>(i)])
            node->node().SetActive(active);
}

void KivoEventsHubSagaMapScrollerElement::UpdateElementActiveSegments(bool active, int count) {
    if (count < 1 || pathSegments.empty()) return;
    int n = std::min(count, static_cast<int>(pathSegments.size()));
    for (int i = 0; i < n; ++i)
        if (const auto& s = pathSegments[pathSegments.size() - 1 - static_cast<size_t>(i)]) s->node().SetActive(active);
}

Transform* KivoEventsHubSagaMapScrollerElement::GetDecorationTransformForNode(const KivoEventsHubSagaMapLevelNode& n) {
    Vector3 at = n.transform().position();
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<Transform>& spot : decorationLocations) {
        if (!spot) continue;
        Vector3 p = spot->position();
        float dx = p.x - at.x, dy = p.y - at.y;
        float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = spot.get();
        }
    }
    if (best) return best;
    KivoLogger::LogError(Format("Level {0} has no decoration positions set up on its map element", n.levelIndex));
    return &transform();
}

float KivoEventsHubSagaMapScrollerElement::GetDecorationNodeElementOffset(int nodeIndex) {
    auto ui = KivoUIManager::instance();
    if (KivoUIManagerBase::isPortrait() || (ui && ui->isTablet())) return 0;
    Ref<KivoEventsHubSagaMapLevelNode> n = GetNode(nodeIndex);
    if (!n || !n->activeButton || n->activeButton->type() != KivoEventsHubSagaMapNodeButtonBase::NodeType::Decoration)
        return 0;
    Transform* spot = GetDecorationTransformForNode(*n);
    return spot->position().y > transform().position().y ? topDecorationHeightOffset : bottomDecorationHeightOffset;
}

void KivoEventsHubSagaMapScrollerElement::UpdatePropsZoneGuideObjectVisibility(bool visible) {
    if (propsGroup) propsGroup->UpdatePropsZoneGuideObjectVisibility(visible);
}

void KivoEventsHubSagaMapScrollerElement::ReturnPropsToPool() {
    if (propsGroup) propsGroup->ReturnZonesToPool();
}
