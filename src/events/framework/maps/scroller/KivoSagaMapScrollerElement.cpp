/*
 * Gives a strip piece its weekly look: path colours from the event's map theme, and badge,
 * decoration or normal buttons on its level nodes. Numbering, look-ups and hiding of parts are
 * done by the KivoSagaMapStripPiece template, instantiated here, which calls back into this class
 * for the displayed level and for button details. The theme and the level come from the
 * world-space controller found through the piece, so a piece outside a map gets no theme and level
 * 1. DoFirstUpdate prepares nodes and segments, and the refresh methods can then be repeated when
 * the theme or button states change.
 */
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"

#include <algorithm>
#include <limits>

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapStripPiece.Impl.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"

REFLECT(KivoSagaMapScrollerElement) {
    using E = KivoSagaMapScrollerElement;
    r.Field("levelNodes", &E::levelNodes);
    r.Field("pathSegments", &E::pathSegments);
    r.Field("decorationLocations", &E::decorationLocations);
    r.Field("topDecorationHeightOffset", &E::topDecorationHeightOffset);
    r.Field("bottomDecorationHeightOffset", &E::bottomDecorationHeightOffset);
    r.Field("isInfinite", &E::isInfinite);
    // Nodes and segments are paired by position in the two lists, and the number of items is used
    // to work out which levels a piece covers, so all three have to agree.
    r.Check([](const E& e, auto& problems) {
        if (e.levelNodes.size() != e.pathSegments.size())
            problems.push_back("levelNodes and pathSegments must be of equal length");
        if (static_cast<int>(e.levelNodes.size()) != e._amountOfItemsInElement)
            problems.push_back("_amountOfItemsInElement must be the number of levelNodes");
    });
}

// Emits the shared piece's member functions for the weekly types; their bodies are visible only
// where the Impl header is included.
template class KivoSagaMapStripPiece<KivoSagaMapScrollerElement, KivoSagaMapLevelNode, KivoSagaMapPathSegment>;

namespace {
// The map's level reached, less one while the next level is being unlocked; 1 outside a map.
int DisplayedLevelForSegments(const Component& piece) {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(piece);
    if (!map) return 1;
    // OnCurrentIndexUpdated locks a segment when its level is at or above this value. At current
    // level 8 the path leaving level 7 is open; during the unlock the value is 7, so that path
    // stays locked until the transition is over.
    return map->currentLevel - (map->isUnlockNextLevelTransitionInProgress ? 1 : 0);
}

Shared<KivoEventMapTheme> ThemeOf(const Component& piece) {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(piece);
    // Null when there is no map or the map has no configuration yet, so callers test the result
    // before using it.
    return map && map->sagaMapConfigData ? map->GetSagaMapTheme() : nullptr;
}
}  // namespace

void KivoSagaMapScrollerElement::DoFirstUpdate() {
    KivoVerticalScrollerElement::DoFirstUpdate();
    Shared<KivoEventMapTheme> theme = ThemeOf(*this);
    // Without a theme the method stops here, so the nodes are not initialised either. The map and
    // its configuration must therefore exist before a piece's first update.
    if (!theme) {
        KivoLogger::LogErrorFormatAsException(
            "Could not find KivoSagaMapWeeklyEventsWorldSpaceConfigData! We only support weekly events config data "
            "for saga map at the moment.");
        return;
    }
    for (const Ref<KivoSagaMapLevelNode>& n : levelNodes)
        if (n) n->Init();
    for (const Ref<KivoSagaMapPathSegment>& s : pathSegments) {
        if (!s) continue;
        // Locked is only the starting state; OnCurrentIndexUpdated sets each segment from the
        // displayed level.
        s->SetLockedState(true);
        s->SetPathColors(theme->mapPathColor, theme->mapPathFilledColor);
    }
}

void KivoSagaMapScrollerElement::RefreshPathColors() {
    Shared<KivoEventMapTheme> theme = ThemeOf(*this);
    // Unlike the first update, a missing theme is no error here: the segments keep the colours
    // they have.
    if (!theme) return;
    for (const Ref<KivoSagaMapPathSegment>& s : pathSegments)
        if (s) s->SetPathColors(theme->mapPathColor, theme->mapPathFilledColor);
}

void KivoSagaMapScrollerElement::RefreshAllNodeButtonState() {
    for (const Ref<KivoSagaMapLevelNode>& n : levelNodes)
        if (n) n->RefreshAllNodeButtonTypeStates();
}

void KivoSagaMapScrollerElement::UpdateNodeButtons(const std::vector<int>& badgeLevels,
                                                   const std::vector<int>& decorationLevels, bool sagaMapShown) {
    using NodeType = KivoSagaMapLevelNodeButton::NodeType;
    auto holds = [](const std::vector<int>& levels, int level) {
        return std::find(levels.begin(), levels.end(), level) != levels.end();
    };
    for (const Ref<KivoSagaMapLevelNode>& n : levelNodes) {
        if (!n) continue;
        int level = n->levelIndex + 1;
        // The badge test comes first. A node with index 9 is level 10, and if 10 is in both lists
        // it becomes a badge node.
        NodeType type = holds(badgeLevels, level)        ? NodeType::Badge
                        : holds(decorationLevels, level) ? NodeType::Decoration
                                                         : NodeType::Normal;
        n->SetNodeButton(type, sagaMapShown);
    }
}

int KivoSagaMapScrollerElement::DisplayedLevelForPaths() { return DisplayedLevelForSegments(*this); }

void KivoSagaMapScrollerElement::CancelButtonClickOf(KivoSagaMapLevelNode& node) {
    if (node.button) node.button->CancelButtonClick();
}

// A node without a button counts as having no decoration, so GetDecorationNodeElementOffset
// returns 0 for it.
bool KivoSagaMapScrollerElement::HasDecorationButton(const KivoSagaMapLevelNode& node) {
    return node.button && node.button->type() == KivoSagaMapLevelNodeButton::NodeType::Decoration;
}
