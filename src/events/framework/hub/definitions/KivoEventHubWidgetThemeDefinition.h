#pragma once
#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"

/// How a hub card draws its event's background picture.
class KivoEventHubBackgroundImageSettings {
    CORVANE_STRUCT(KivoEventHubBackgroundImageSettings)
  public:
    ImageType backgroundImageType = ImageType::Simple;
    bool preserveAspectRatio = false;
    float pixelsPerUnitMultiplier = 1;
};

/// The colours of an event's card in the hub, and how its background picture is drawn.
class KivoEventHubWidgetThemeDefinition {
    CORVANE_STRUCT(KivoEventHubWidgetThemeDefinition)
  public:
    using BackgroundImageSettings = KivoEventHubBackgroundImageSettings;

    Color headerColor{0, 0, 0, 1};
    Color footerColor{0, 0, 0, 1};
    BackgroundImageSettings backgroundImageSettings;
};
