/*
 * Equips one piece of the events-hub map: it passes the configuration to the level nodes, colours
 * the path segments and keeps the props group in step as the piece is renumbered or pooled. The
 * shared piece template, instantiated here, reaches the private methods at the end through
 * friendship. Init is the full set-up and also locks the segments, while SetSagaMapConfigData only
 * replaces the configuration pointer in the piece and its nodes. New path colours therefore show
 * once UpdateElementWithCurrentConfig or RefreshPathColors has run. Empty entries in the node and
 * segment lists are skipped.
 */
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
#include "events/framework/maps/scroller/KivoSagaMapStripPiece.Impl.h"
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
    // A segment is the path leaving the node at the same position, so the two lists have to pair
    // up. The item count is stored apart from the lists, and a wrong one would make the piece
    // claim a range of nodes that it does not have. Each mismatch is reported on its own.
    r.Check([](const E& e, auto& problems) {
        if (e.levelNodes.size() != e.pathSegments.size())
            problems.push_back("levelNodes and pathSegments must be of equal length");
        if (static_cast<int>(e.levelNodes.size()) != e._amountOfItemsInElement)
            problems.push_back("_amountOfItemsInElement must be the number of levelNodes");
    });
}

template class KivoSagaMapStripPiece<KivoEventsHubSagaMapScrollerElement, KivoEventsHubSagaMapLevelNode,
                                     KivoEventsHubSagaMapPathSegment>;

namespace {
// The map's displayed level, less one while the next level is being unlocked.
int DisplayedLevelForSegments(const Shared<KivoEventsHubSagaMapConfigData>& config) {
    // Without a controller the map counts as being at level 1, the same fallback as the scroller's
    // GetDisplayedLevel.
    if (!config || !config->sagaMapController) return 1;
    const auto& controller = *config->sagaMapController;
    // While level 10 is being unlocked the answer is 9, so the segment leading to level 10 does
    // not count as reached while its fill is still playing.
    return controller.currentDisplayedLevel - (controller.isUnlockNextLevelTransitionInProgress ? 1 : 0);
}
}  // namespace

void KivoEventsHubSagaMapScrollerElement::Init(const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    sagaMapConfigData = configData;
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n) n->Init(configData);
    for (const Ref<KivoEventsHubSagaMapPathSegment>& s : pathSegments) {
        if (!s) continue;
        // Locking needs no configuration, so a segment starts out locked even when configData is
        // null; only the colours are left for later.
        s->SetLockedState(true);
        if (configData)
            s->SetPathColors(configData->mapPathConfigData.pathBaseColor, configData->mapPathConfigData.pathFillColor);
    }
}

void KivoEventsHubSagaMapScrollerElement::SetSagaMapConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    sagaMapConfigData = configData;
    // Segments are left out because they hold colours, not the configuration.
    for (const Ref<KivoEventsHubSagaMapLevelNode>& n : levelNodes)
        if (n) n->SetSagaMapConfigData(configData);
}

void KivoEventsHubSagaMapScrollerElement::UpdateElementWithCurrentConfig() {
    RefreshPathColors();
    // Button types are chosen anew before the nodes update themselves, and with sagaMapShown
    // false, since this is a change of configuration and not the map being shown.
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

void KivoEventsHubSagaMapScrollerElement::UpdatePropsZoneGuideObjectVisibility(bool visible) {
    if (propsGroup) propsGroup->UpdatePropsZoneGuideObjectVisibility(visible);
}

void KivoEventsHubSagaMapScrollerElement::ReturnPropsToPool() {
    // The scroller calls this when it pools the piece. PrewarmProps counts on it: its pool size
    // assumes that waiting pieces hold no props.
    if (propsGroup) propsGroup->ReturnZonesToPool();
}

int KivoEventsHubSagaMapScrollerElement::DisplayedLevelForPaths() {
    return DisplayedLevelForSegments(sagaMapConfigData);
}

void KivoEventsHubSagaMapScrollerElement::OnNodesRenumbered(int startNodeIndex) {
    // Without a configuration there are no definitions, seed or level count to place props by, so
    // the group is left as it is.
    if (!propsGroup || !sagaMapConfigData) return;
    Transform* zoneParent =
        sagaMapConfigData->sagaMapController ? &sagaMapConfigData->sagaMapController->transform() : nullptr;
    // The parent given for the zones is the controller's transform, not this piece's. The seed and
    // the level count come from the shared configuration, while the piece index and the start node
    // say which stretch of the map is to be dressed.
    propsGroup->OnSegmentIndexChanged(sagaMapConfigData->GetPropsDefinitionsIfAny(), zoneParent,
                                      sagaMapConfigData->GetPropsPlacementSeed(), currentIndex(), startNodeIndex,
                                      sagaMapConfigData->totalNumLevels);
}

void KivoEventsHubSagaMapScrollerElement::CancelButtonClickOf(KivoEventsHubSagaMapLevelNode& node) {
    // A node may have no active button, in which case there is no click to cancel.
    if (node.activeButton) node.activeButton->CancelButtonClick();
}

bool KivoEventsHubSagaMapScrollerElement::HasDecorationButton(const KivoEventsHubSagaMapLevelNode& node) {
    // A node without an active button counts as having no decoration.
    return node.activeButton && node.activeButton->type() == KivoEventsHubSagaMapNodeButtonBase::NodeType::Decoration;
}
