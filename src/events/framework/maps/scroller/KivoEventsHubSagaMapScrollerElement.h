#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/scroller/KivoSagaMapStripPiece.h"

class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapLevelNode;
class KivoEventsHubSagaMapPathSegment;
class KivoSagaMapPropsGroup;
class Transform;

/// A piece of an events-hub map: its level nodes (lowest first), the path segment leaving each,
/// its props and the spots where decoration nodes put their decoration.
class KivoEventsHubSagaMapScrollerElement
    : public KivoSagaMapStripPiece<KivoEventsHubSagaMapScrollerElement, KivoEventsHubSagaMapLevelNode,
                                   KivoEventsHubSagaMapPathSegment> {
    CORVANE_OBJECT(KivoEventsHubSagaMapScrollerElement, KivoVerticalScrollerElement)
    friend class KivoSagaMapStripPiece<KivoEventsHubSagaMapScrollerElement, KivoEventsHubSagaMapLevelNode,
                                       KivoEventsHubSagaMapPathSegment>;

  public:
    Ref<KivoSagaMapPropsGroup> propsGroup;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;

    void Init(const Shared<KivoEventsHubSagaMapConfigData>& configData);
    void SetSagaMapConfigData(const Shared<KivoEventsHubSagaMapConfigData>& configData);
    void UpdateElementWithCurrentConfig();
    void RefreshPathColors();
    void UpdateLevelNodesButtonType(bool sagaMapShown);

    void UpdatePropsZoneGuideObjectVisibility(bool visible);
    /// Its props go back to their pools while it waits off the strip.
    void ReturnPropsToPool();

  private:
    // What the shared piece asks of this one.
    int DisplayedLevelForPaths();
    void OnNodesRenumbered(int startNodeIndex);
    static void CancelButtonClickOf(KivoEventsHubSagaMapLevelNode& node);
    static bool HasDecorationButton(const KivoEventsHubSagaMapLevelNode& node);
};
