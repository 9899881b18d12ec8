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
    r.Check([](const E& e, auto& problems) {
        if (e.levelNodes.size() != e.pathSegments.size())
            problems.push_back("levelNodes and pathSegments must be of equal length");
        if (static_cast<int>(e.levelNodes.size()) != e._amountOfItemsInElement)
            problems.push_back("_amountOfItemsInElement must be the number of levelNodes");
    });
}

namespace {
// The map's level reached, less one while the next level is being unlocked; 1 outside a map.
int DisplayedLevelForSegments(const Component& piece) {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(piece);
    if (!map) return 1;
    return map->currentLevel - (map->isUnlockNextLevelTransitionInProgress ? 1 : 0);
}

Shared<KivoEventMapTheme> ThemeOf(const Component& piece) {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(piece);
    return map && map->sagaMapConfigData ? map->GetSagaMapTheme() : nullptr;
}
}  // namespace

void KivoSagaMapScrollerElement::DoFirstUpdate() {
    KivoVerticalScrollerElement::DoFirstUpdate();
    Shared<KivoEventMapTheme> theme = ThemeOf(*this);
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
        s->SetLockedState(true);
        s->SetPathColors(theme->mapPathColor, theme->mapPathFilledColor);
    }
}

void KivoSagaMapScrollerElement::RefreshPathColors() {
    Shared<KivoEventMapTheme> theme = ThemeOf(*this);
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
        NodeType type = holds(badgeLevels, level)        ? NodeType::Badge
                        : holds(decorationLevels, level) ? NodeType::Decoration
                                                         : NodeType::Normal;
        n->SetNodeButton(type, sagaMapShown);
    }
}

void KivoSagaMapScrollerElement::OnCurrentIndexUpdated(int startNodeIndex, bool infinite) {
    isInfinite = infinite;
    int displayed = DisplayedLevelForSegments(*this);
    for (size_t i = 0; i < levelNodes.size(); ++i) {
        int levelIndex = startNodeIndex + static_cast<int>(i);
        if (const Ref<KivoSagaMapLevelNode>& n = levelNodes[i]) {
            if (levelIndex < 0)
                n->node().SetActive(false);
            else
                n->SetLevelData(levelIndex);
            n->node().setName(Format("Level {0}", levelIndex + 1));
        }
        if (i < pathSegments.size() && pathSegments[i]) pathSegments[i]->SetLockedState(levelIndex + 1 >= displayed);
    }
}

void KivoSagaMapScrollerElement::Refresh() { OnCurrentIndexUpdated(currentStartNodeIndex(), isInfinite); }

void KivoSagaMapScrollerElement::CancelPossibleButtonClicks() {
    for (const Ref<KivoSagaMapLevelNode>& n : levelNodes)
        if (n && n->button) n->button->CancelButtonClick();
}

void KivoSagaMapScrollerElement::HookIntoPointerEvents(PointListener onPointerDown, PointListener onPointerUp,
                                                       PointListener onDrag, NodeClickedListener onNodeClicked) {
    for (const Ref<KivoSagaMapLevelNode>& n : levelNodes)
        if (n) n->HookIntoPointerEvents(onPointerDown, onPointerUp, onDrag, onNodeClicked);
}

Ref<KivoSagaMapLevelNode> KivoSagaMapScrollerElement::GetNode(int levelIndex) const {
    for (const Ref<KivoSagaMapLevelNode>& n : levelNodes)
        if (n && n->levelIndex == levelIndex) return n;
    return {};
}

Ref<KivoSagaMapPathSegment> KivoSagaMapScrollerElement::GetPathSegment(int levelIndex) const {
    for (size_t i = 0; i < levelNodes.size(); ++i)
        if (levelNodes[i] && levelNodes[i]->levelIndex == levelIndex)
            return i < pathSegments.size() ? pathSegments[i] : Ref<KivoSagaMapPathSegment>{};
    return {};
}

Ref<KivoSagaMapLevelNode> KivoSagaMapScrollerElement::GetHighestNode() const {
    return levelNodes.empty() ? Ref<KivoSagaMapLevelNode>{} : levelNodes.back();
}

int KivoSagaMapScrollerElement::HighestLevelIndex() const {
    if (Ref<KivoSagaMapLevelNode> highest = GetHighestNode()) return highest->levelIndex;
    return currentStartNodeIndex() + amountOfItemsInElement() - 1;
}

void KivoSagaMapScrollerElement::UpdateElementActiveNodes(bool active, int count) {
    if (count < 1 || levelNodes.empty()) return;
    int n = std::min(count, static_cast<int>(levelNodes.size()));
    for (int i = 0; i < n; ++i)
        if (const auto& node = levelNodes[levelNodes.size() - 1 - static_cast<size_t>(i)])
            node->node().SetActive(active);
}

void KivoSagaMapScrollerElement::UpdateElementActiveSegments(bool active, int count) {
    if (count < 1 || pathSegments.empty()) return;
    int n = std::min(count, static_cast<int>(pathSegments.size()));
    for (int i = 0; i < n; ++i)
        if (const auto& s = pathSegments[pathSegments.size() - 1 - static_cast<size_t>(i)]) s->node().SetActive(active);
}

Transform* KivoSagaMapScrollerElement::GetDecorationTransformForNode(const KivoSagaMapLevelNode& n) {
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

float KivoSagaMapScrollerElement::GetDecorationNodeElementOffset(int nodeIndex) {
    auto ui = KivoUIManager::instance();
    if (KivoUIManagerBase::isPortrait() || (ui && ui->isTablet())) return 0;
    Ref<KivoSagaMapLevelNode> n = GetNode(nodeIndex);
    if (!n || !n->button || n->button->type() != KivoSagaMapLevelNodeButton::NodeType::Decoration) return 0;
    Transform* spot = GetDecorationTransformForNode(*n);
    return spot->position().y > transform().position().y ? topDecorationHeightOffset : bottomDecorationHeightOffset;
}
