#pragma once
#include "engine/scene/DataAsset.h"

/// Names the look of a level map's blocker; the maps that theme their blockers derive from it.
class KivoSagaMapBlockerTheme : public DataAsset {
    CORVANE_OBJECT(KivoSagaMapBlockerTheme, DataAsset)
};
