#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "events/framework/maps/scroller/KivoSagaMapStripPiece.h"

class KivoSagaMapLevelNode;
class KivoSagaMapPathSegment;
class Transform;

/// A piece of the weekly map: its level nodes (lowest first), the path segment leaving each and
/// the spots where decoration nodes put their decoration. Its colours come from the weekly
/// event's map theme.
class KivoSagaMapScrollerElement
    : public KivoSagaMapStripPiece<KivoSagaMapScrollerElement, KivoSagaMapLevelNode, KivoSagaMapPathSegment> {
    CORVANE_OBJECT(KivoSagaMapScrollerElement, KivoVerticalScrollerElement)
    friend class KivoSagaMapStripPiece<KivoSagaMapScrollerElement, KivoSagaMapLevelNode, KivoSagaMapPathSegment>;

  public:
    void DoFirstUpdate() override;
    void RefreshPathColors();
    void RefreshAllNodeButtonState();
    /// Badge levels win over decoration levels; level numbers count from 1.
    void UpdateNodeButtons(const std::vector<int>& badgeLevels, const std::vector<int>& decorationLevels,
                           bool sagaMapShown);

  private:
    // What the shared piece asks of this one.
    int DisplayedLevelForPaths();
    void OnNodesRenumbered(int) {}
    static void CancelButtonClickOf(KivoSagaMapLevelNode& node);
    static bool HasDecorationButton(const KivoSagaMapLevelNode& node);
};
