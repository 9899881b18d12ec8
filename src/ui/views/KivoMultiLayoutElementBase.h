#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"

/// The base of a layout variant: where it applies and the flags the view stack reads from it.
class KivoMultiLayoutElementBase : public Behaviour,
                                   public KivoIMultiLayoutElementFull,
                                   public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoMultiLayoutElementBase, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    bool _areBannerAdsSupported = false;
    BannerAdPosition _bannerAdPosition = BannerAdPosition::TopCenter;
    bool _isCovering = false;
    bool _constrainToSafeArea = false;

    Transform* GetPresentationTarget() override { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() override { return presentationParams.get(); }
    bool areBannerAdsSupported() const override { return _areBannerAdsSupported; }
    BannerAdPosition bannerAdPosition() const override { return _bannerAdPosition; }
    /// The house banner this variant shows in its banner space; none for a library banner only.
    Shared<KivoInternalBannerAdDefinition> _bannerAdDefinition;
    Shared<KivoInternalBannerAdDefinition> bannerAd() const override { return _bannerAdDefinition; }
    bool isCovering() const override { return _isCovering; }
    bool constrainToSafeArea() const override { return _constrainToSafeArea; }
    const KivoLayout& layoutType() const override { return _layoutType; }
};
