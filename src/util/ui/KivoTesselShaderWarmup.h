#pragma once
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"

/// The shader sets the streaming edition would warm up; nothing in the app reads it.
class KivoTesselShaderWarmup : public DataAsset {
    CORVANE_OBJECT(KivoTesselShaderWarmup, DataAsset)
  public:
    /// Content paths of shaders.
    std::vector<std::string> shaderVariantCollections;
};
