#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "ui/views/KivoLayout.h"
#include "util/assets/KivoAssetDefinitions.h"

class Canvas;
class Node;
class RectTransform;
class KivoIUserDataRightsConsentPopup;

/// Where the five consent popups' templates are.
class KivoUserDataRightsLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(KivoUserDataRightsLazyLoadingDefinitions, DataAsset)
  public:
    KivoStringBackedSceneObjectAsset gdprConsentPopupDefinition;
    KivoStringBackedSceneObjectAsset gdprConsentRevokedPopupDefinition;
    KivoStringBackedSceneObjectAsset ccpaConsentPopupDefinition;
    KivoStringBackedSceneObjectAsset ccpaConsentOptOutPopupDefinition;
    KivoStringBackedSceneObjectAsset restOfWorldConsentPopupDefinition;
};

/// Asks for the user's consent at launch, before the main scene loads, under the regime of this
/// launch. There is no way past it but accepting: declining under GDPR leads back to the consent,
/// and under CCPA the choice is only whether to opt out of the sale of data.
class KivoUserDataRightsConsentHandler : public Behaviour {
    CORVANE_OBJECT(KivoUserDataRightsConsentHandler, Behaviour)
  public:
    using Designation = KivoUserDataRightsFlags::UserDataRightsDesignation;
    static constexpr float ASPECT_RATIO_THRESHOLD = 1.9f;

    Shared<KivoUserDataRightsLazyLoadingDefinitions> consentPopupDefinitions;
    Ref<Node> consentPopupBackground;

    /// The popups as they stand; none once destroyed.
    KivoIUserDataRightsConsentPopup* consentPopupInstance() const;
    /// The GDPR declined popup or the CCPA opt-out popup.
    KivoIUserDataRightsConsentPopup* declinePopupInstance() const;
    Designation flow = Designation::NONE;
    KivoLayout supportedLayouts;
    Ref<RectTransform> parentCanvas;
    std::function<void()> consentApproveAction;

    /// Set once the GDPR declined popup has been shown in this process.
    static bool didShowInitialRevokePopup();
    static void setDidShowInitialRevokePopup(bool value);

    bool ShouldShowUserDataRightsConsent() const;
    void Init(Canvas* canvas, bool deviceIsTablet, std::function<void()> onConsentConfirmed);
    void SetPortraitOrientation();
    void SetLandscapeOrientation();

    /// SixteenNine when the safe area's long side is at least 1.9 times its short side.
    static LayoutAspectRatios AspectRatioFor(float safeWidth, float safeHeight);

  protected:
    void OnDestroyed() override;
    /// The canvas turned: the loading screen and the popups follow.
    void OnRectResized() override;

  private:
    void ShowConsentPopup();
    void OnConsentApproved();
    void OnGDPRConsentRevoked();
    void ShowCCPAOptOutPopup();
    void HideDeclinePopup();
    void OnCCPAConsentAndOptIn();
    void OnCCPAConsentAndOptOut();
    void UpdatePopups();
    /// Makes a popup of `T` from `definition` under this handler, or none.
    template <class T>
    T* Create(const KivoStringBackedSceneObjectAsset& definition);
    std::function<void()> Guarded(void (KivoUserDataRightsConsentHandler::*step)());

    Ref<Behaviour> consentPopupComponent_;
    Ref<Behaviour> declinePopupComponent_;
};
