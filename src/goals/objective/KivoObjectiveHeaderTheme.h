#pragma once
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/assets/KivoAssetDefinitions.h"

class Sprite;

/// The two decorations that frame an event's objective header, and their tints.
class KivoObjectiveHeaderTheme : public DataAsset {
    CORVANE_OBJECT(KivoObjectiveHeaderTheme, DataAsset)
  public:
    KivoAssetBundleSpriteResourceDefinition headerDecorationLeftResourceDefinition;
    KivoAssetBundleResource<Sprite> headerDecorationLeftResource;
    KivoAssetBundleSpriteResourceDefinition headerDecorationRightResourceDefinition;
    KivoAssetBundleResource<Sprite> headerDecorationRightResource;
    Color leftHeaderDecorationColor{1, 1, 1, 1};
    Color rightHeaderDecorationColor{1, 1, 1, 1};

    /// Loaded from the bundle on first use.
    Shared<Sprite> headerDecorationLeft();
    Shared<Sprite> headerDecorationRight();
};
