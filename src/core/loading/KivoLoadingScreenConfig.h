#pragma once
#include <string>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "ui/views/KivoLayout.h"

class Template;
class Transform;
class KivoLoadingViewBase;

/// What the loading screen shows besides its animation: the default tip, whether one frame is
/// drawn before the main scene loads, and an optional extra view for phones and tablets.
class KivoLoadingScreenConfig : public DataAsset {
    CORVANE_OBJECT(KivoLoadingScreenConfig, DataAsset)
  public:
    bool useDefaultTip = false;
    std::string defaultTip;
    bool renderFrameBeforeLoadingMainScene = false;
    Shared<Template> templateOptionalLoadingView_Pho;
    Shared<Template> templateOptionalLoadingView_Tab;

    bool UseDefaultTip() const { return useDefaultTip; }
    const std::string& DefaultTip() const { return defaultTip; }
    bool ShouldRenderFrameBeforeLoadingMainScene() const { return renderFrameBeforeLoadingMainScene; }

    /// The view of the template for the current device, shown under `parent`; null when there is
    /// none for it. The supported layouts are not consulted.
    virtual KivoLoadingViewBase* ShowLoadingView(const KivoLayout& currentLayout, const KivoLayout& supportedLayouts,
                                                 Transform& parent);
};
