#pragma once
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Template;

/// The online screens made only when first needed: the online avatar selector and the consent popup.
class TavoOnlineLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(TavoOnlineLazyLoadingDefinitions, DataAsset)
  public:
    Shared<Template> onlineAvatarSelectorControllerPrefab;
    Shared<Template> onlineConsentTesselPrefab;
};
