#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNodeBase.h"

class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapDefinitions;
class SpriteRenderer;
class TextMesh;
class Transform;

/// One level position of an events-hub level map. The scroller moves it from level to level; it
/// keeps one button per node type it has needed (made from the definitions' templates, hidden
/// when not in use), shows the one its level calls for and draws it locked, current or achieved
/// from the map's displayed level. It holds no progress of its own.
class KivoEventsHubSagaMapLevelNode
    : public KivoSagaMapLevelNodeBase<KivoEventsHubSagaMapLevelNode, KivoEventsHubSagaMapNodeButtonBase> {
    CORVANE_OBJECT(KivoEventsHubSagaMapLevelNode, Behaviour)
    friend class KivoSagaMapLevelNodeBase<KivoEventsHubSagaMapLevelNode, KivoEventsHubSagaMapNodeButtonBase>;

  public:
    Ref<NodeButton> activeButton;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;

    Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions() const;

    void Init(Shared<KivoEventsHubSagaMapConfigData> config);
    void SetSagaMapConfigData(Shared<KivoEventsHubSagaMapConfigData> config);
    /// Redraws every made button with its present state, then the active one from the map.
    void UpdateLeveNodeWithCurrentConfig();
    void SetLevelData(int newLevelIndex);
    /// Shows the button type of the node's level (a plain one when forced, or for a shop already achieved).
    void UpdateNodeButtonType(bool sagaMapShown, bool forceNormalType);
    void SetNodeButton(NodeType type, bool sagaMapShown);
    /// State, scale and highest-level effect of the active button from the map's displayed level.
    void UpdateActiveNodeButton(bool unlockTransitionInProgress, bool animate, bool sagaMapShown);
    /// The same against a given displayed level.
    void ApplyActiveNodeButton(int displayedLevel, bool unlockTransitionInProgress, bool animate, bool sagaMapShown);

  private:
    Ref<NodeButton> shownButton() const { return activeButton; }
    void RedrawShownButton(bool transition, bool animate, bool sagaMapShown) {
        UpdateActiveNodeButton(transition, animate, sagaMapShown);
    }
    void RefreshNumberText();
    /// The map's displayed level and transition flag; false while no map controller shows the node.
    bool ReadMapState(int& displayedLevel, bool& transitionInProgress) const;
};
