#pragma once
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Template.h"
#include "util/assets/KivoAssetDefinitions.h"

/// The profile's screens, made when shown.
class TavoPlayerProfilesLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(TavoPlayerProfilesLazyLoadingDefinitions, DataAsset)
  public:
    Shared<Template> customizationsPageController;
    Shared<Template> profilePageController;
    /// The progression bar that carries the avatar button.
    KivoStringBackedSceneObjectAsset progressionBarWithProfilePrefab;
    Shared<Template> reportCardHighlightsController;
};
