#pragma once
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"

class KivoPlayfieldSpacingValues;
class Template;

/// The templates, number sizes and blocker rules of the weekly level map. The weekly events
/// manager's current distance and ranges, when it has them, win over the asset's.
class KivoSagaMapDefinitions : public DataAsset {
    CORVANE_OBJECT(KivoSagaMapDefinitions, DataAsset)
  public:
    float defaultNodeFontSize = 12;
    float reducedNodeFontSize = 9;
    int reducedNodeFontSizeLevelStart = 1000;
    Shared<Template> nodeButton;
    Shared<Template> nodeButtonBadge;
    Shared<Template> nodeButtonDecoration;
    Shared<Template> nodeMarkerPrefab;
    Shared<Template> sagaMapBlockerPrefab;
    /// The spacing that sizes the map camera.
    Shared<KivoPlayfieldSpacingValues> playfieldSpacingValues;
    float orthgraphicCameraSizingConstant = 12;
    int blockerLevelsDistance = 0;
    BlockerExclusionMode blockerExclusionMode = BlockerExclusionMode::SkipPosition;
    std::vector<BlockerExcludeRange> excludedBlockerLevels;

    virtual int GetBlockerLevelsDistance() const;
    virtual BlockerExclusionMode GetBlockerExclusionMode() const { return blockerExclusionMode; }
    virtual std::vector<BlockerExcludeRange> GetBlockerExcludeLevels() const;

    float GetNodeFontSize(int levelNumber) const {
        return levelNumber < reducedNodeFontSizeLevelStart ? defaultNodeFontSize : reducedNodeFontSize;
    }
};
