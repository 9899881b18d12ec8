#pragma once
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class KivoPlayfieldSpacingValues;
class Template;

/// The templates and number sizes of one kind of events-hub level map: one button template
/// per node type, the marker, the blocker and the clouds.
class KivoEventsHubSagaMapDefinitions : public DataAsset {
    CORVANE_OBJECT(KivoEventsHubSagaMapDefinitions, DataAsset)
  public:
    /// The largest size of level numbers, and the smaller one from `reducedNodeFontSizeLevelStart` on.
    float defaultNodeFontSize = 12;
    float reducedNodeFontSize = 9;
    int reducedNodeFontSizeLevelStart = 1000;
    Shared<Template> nodeButton;
    Shared<Template> nodeButtonBadge;
    Shared<Template> nodeButtonDecoration;
    Shared<Template> nodeButtonChallenge;
    Shared<Template> nodeTravelSouvenirBadge;
    Shared<Template> nodeMarkerPrefab;
    Shared<Template> sagaMapBlockerPrefab;
    /// Its root carries the map's clouds.
    Shared<Template> sagaMapCloudsPrefab;
    /// The spacing that sizes the map camera.
    Shared<KivoPlayfieldSpacingValues> playfieldSpacingValues;
    float orthgraphicCameraSizingConstant = 12;

    /// The size level numbers may take at that level.
    float GetNodeFontSize(int levelNumber) const {
        return levelNumber < reducedNodeFontSizeLevelStart ? defaultNodeFontSize : reducedNodeFontSize;
    }
};
