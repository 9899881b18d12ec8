#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNodeBase.h"

class KivoSagaMapDefinitions;
class SpriteRenderer;
class TextMesh;
class Transform;

/// One level position of the weekly level map: the weekly twin of the events-hub level node. Its
/// scroller element chooses the button type; the node reads the definitions and the current level
/// from the weekly map's controller.
class KivoSagaMapLevelNode : public KivoSagaMapLevelNodeBase<KivoSagaMapLevelNode, KivoSagaMapLevelNodeButton> {
    CORVANE_OBJECT(KivoSagaMapLevelNode, Behaviour)
    friend class KivoSagaMapLevelNodeBase<KivoSagaMapLevelNode, KivoSagaMapLevelNodeButton>;

  public:
    /// The button shown; at first the one placed in the node's template.
    Ref<NodeButton> button;

    Shared<KivoSagaMapDefinitions> sagaMapDefinitions() const;

    /// Registers the template's button under its type.
    void Init();
    void SetLevelData(int newLevelIndex);
    void SetNodeButton(NodeType type, bool sagaMapShown);
    /// State, scale and highest-level effect of the button from the map's current level.
    void UpdateNodeButton(bool unlockTransitionInProgress, bool animate, bool sagaMapShown);
    /// The same against a given current level.
    void ApplyNodeButton(int currentLevel, bool unlockTransitionInProgress, bool animate, bool sagaMapShown);
    /// Every made button back to `Default`.
    void RefreshAllNodeButtonTypeStates();

  private:
    Ref<NodeButton> shownButton() const { return button; }
    void RedrawShownButton(bool transition, bool animate, bool sagaMapShown) {
        UpdateNodeButton(transition, animate, sagaMapShown);
    }
    bool ReadMapState(int& currentLevel, bool& transitionInProgress) const;
};
