/*
 * Creates, shows and swaps the launch consent popups and records the user's answer in
 * KivoUserDataRightsFlags. Init fixes the layout and the designation and shows the consent popup;
 * the popups then call back through Guarded steps, which either bring up a decline popup in place
 * of the consent or end in OnConsentApproved. One consent popup and one decline popup at most are
 * referenced at a time, and the consent popup is hidden rather than rebuilt while the other is up.
 * OnRectResized passes a turn of the screen to the loading screen and then to whichever popups
 * exist.
 */
#include "services/datarights/consent/KivoUserDataRightsConsentHandler.h"

#include <algorithm>

#include "core/loading/KivoLoadingScreenController.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "services/datarights/consent/KivoUserDataRightsConsentPopups.h"
#include "util/ui/KivoScreen.h"

REFLECT(KivoUserDataRightsLazyLoadingDefinitions) {
    r.Field("gdprConsentPopupDefinition", &KivoUserDataRightsLazyLoadingDefinitions::gdprConsentPopupDefinition);
    r.Field("gdprConsentRevokedPopupDefinition",
            &KivoUserDataRightsLazyLoadingDefinitions::gdprConsentRevokedPopupDefinition);
    r.Field("ccpaConsentPopupDefinition", &KivoUserDataRightsLazyLoadingDefinitions::ccpaConsentPopupDefinition);
    r.Field("ccpaConsentOptOutPopupDefinition",
            &KivoUserDataRightsLazyLoadingDefinitions::ccpaConsentOptOutPopupDefinition);
    r.Field("restOfWorldConsentPopupDefinition",
            &KivoUserDataRightsLazyLoadingDefinitions::restOfWorldConsentPopupDefinition);
}

REFLECT(KivoUserDataRightsConsentHandler) {
    r.OwnNode(false);
    r.Field("consentPopupDefinitions", &KivoUserDataRightsConsentHandler::consentPopupDefinitions);
    r.Field("consentPopupBackground", &KivoUserDataRightsConsentHandler::consentPopupBackground);
    r.Op("SetPortraitOrientation", &KivoUserDataRightsConsentHandler::SetPortraitOrientation);
    r.Op("SetLandscapeOrientation", &KivoUserDataRightsConsentHandler::SetLandscapeOrientation);
}

namespace {

// The flag is a function static, so all handlers in the process share it, it outlives each of
// them, and it is ready for use whatever the order in which static objects start up.
bool& RevokePopupShown() {
    static bool shown = false;
    return shown;
}

// A function static is initialised only once per process, so a reset has to write false back
// itself; otherwise true from an earlier run would remain.
const StaticReset::Registration resetHandler([] { RevokePopupShown() = false; });

// The components are held as Behaviour, so the popup interface is reached by a dynamic_cast across
// the object. An empty Ref gives null, and so does a component without the interface, which is why
// callers test the result each time.
KivoIUserDataRightsConsentPopup* AsPopup(const Ref<Behaviour>& component) {
    return component ? dynamic_cast<KivoIUserDataRightsConsentPopup*>(component.get()) : nullptr;
}

}  // namespace

bool KivoUserDataRightsConsentHandler::didShowInitialRevokePopup() { return RevokePopupShown(); }
void KivoUserDataRightsConsentHandler::setDidShowInitialRevokePopup(bool value) { RevokePopupShown() = value; }

KivoIUserDataRightsConsentPopup* KivoUserDataRightsConsentHandler::consentPopupInstance() const {
    return AsPopup(consentPopupComponent_);
}

KivoIUserDataRightsConsentPopup* KivoUserDataRightsConsentHandler::declinePopupInstance() const {
    return AsPopup(declinePopupComponent_);
}

// With NONE the result is false and the stored consent is not even queried; with another
// designation it is true until consent is on record.
bool KivoUserDataRightsConsentHandler::ShouldShowUserDataRightsConsent() const {
    return KivoUserDataRightsFlags::currentUserDataRightsDesignation != Designation::NONE &&
           !KivoUserDataRightsFlags::HasUserConsented();
}

LayoutAspectRatios KivoUserDataRightsConsentHandler::AspectRatioFor(float safeWidth, float safeHeight) {
    // Sorting the sides first gives the same result in both orientations. 2400 by 1080 gives 2.22
    // and so SixteenNine; 1920 by 1080 gives 1.78, below the threshold, and so FourThree. A short
    // side of zero is caught before the division and also gives FourThree.
    const float longer = std::max(safeWidth, safeHeight), shorter = std::min(safeWidth, safeHeight);
    return shorter > 0 && longer / shorter >= ASPECT_RATIO_THRESHOLD ? LayoutAspectRatios::SixteenNine
                                                                     : LayoutAspectRatios::FourThree;
}

void KivoUserDataRightsConsentHandler::Init(Canvas* canvas, bool deviceIsTablet,
                                            std::function<void()> onConsentConfirmed) {
    parentCanvas = Ref<RectTransform>(canvas ? canvas->node().transformAs<RectTransform>() : nullptr);
    const Rect safe = SafeArea::screenSafeArea();
    supportedLayouts = KivoLayout{};
    supportedLayouts.device = int32_t(deviceIsTablet ? LayoutDevices::Tablet : LayoutDevices::Phone);
    supportedLayouts.platform = int32_t(LayoutPlatforms::Android);
    supportedLayouts.aspectRatio = int32_t(AspectRatioFor(safe.width, safe.height));
    consentApproveAction = std::move(onConsentConfirmed);
    // Read once: ShowConsentPopup switches on this copy, so a later change of the global
    // designation does not alter a running flow. Like the canvas and the layout, it must be set
    // before ShowConsentPopup builds the popup.
    flow = KivoUserDataRightsFlags::currentUserDataRightsDesignation;
    if (consentPopupBackground) consentPopupBackground->SetActive(true);
    ShowConsentPopup();
}

// Wraps a member step for a popup's button. The lambda holds the life token beside the raw pointer
// and tests it first, so a call that arrives after the handler is gone does nothing instead of
// touching a dead object.
std::function<void()> KivoUserDataRightsConsentHandler::Guarded(void (KivoUserDataRightsConsentHandler::*step)()) {
    return [this, step, life = lifeToken()] {
        if (life->alive) (this->*step)();
    };
}

template <class T>
T* KivoUserDataRightsConsentHandler::Create(const KivoStringBackedSceneObjectAsset& definition) {
    Shared<Template> prefab = definition.LoadFromResources<Template>();
    if (!prefab) {
        KivoLogger::LogErrorFormat("Consent popup template missing: {0}", definition.assetPath());
        return nullptr;
    }
    Node* copy = Instantiate(prefab, &node());
    T* popup = copy ? copy->GetComponent<T>() : nullptr;
    // A copy without the wanted component is destroyed here, or it would stay under this node with
    // nothing referring to it. The caller then gets null, as it does for a missing template.
    if (!popup && copy) Destroy(copy);
    return popup;
}

// Builds the popup only when none is alive, so coming back from a decline popup just shows the
// existing one again. If it has been destroyed meanwhile, the same call makes a new one.
void KivoUserDataRightsConsentHandler::ShowConsentPopup() {
    if (!consentPopupInstance() && consentPopupDefinitions) {
        const auto& defs = *consentPopupDefinitions;
        switch (flow) {
            // ROW has a single way on: approval. The other two designations also pass a step for
            // declining or opting out.
            case Designation::ROW:
                if (auto* popup =
                        Create<KivoUserDataRightsROWConsentPopupController>(defs.restOfWorldConsentPopupDefinition)) {
                    popup->Init(parentCanvas.get(), supportedLayouts,
                                Guarded(&KivoUserDataRightsConsentHandler::OnConsentApproved));
                    consentPopupComponent_ = Ref<Behaviour>(popup);
                }
                break;
            case Designation::CCPA:
                if (auto* popup =
                        Create<KivoUserDataRightsCCPAConsentPopupController>(defs.ccpaConsentPopupDefinition)) {
                    popup->Init(parentCanvas.get(), supportedLayouts,
                                Guarded(&KivoUserDataRightsConsentHandler::OnCCPAConsentAndOptIn),
                                Guarded(&KivoUserDataRightsConsentHandler::ShowCCPAOptOutPopup));
                    consentPopupComponent_ = Ref<Behaviour>(popup);
                }
                break;
            case Designation::GDPR:
                if (auto* popup =
                        Create<KivoUserDataRightsGDPRConsentPopupController>(defs.gdprConsentPopupDefinition)) {
                    popup->Init(parentCanvas.get(), supportedLayouts,
                                Guarded(&KivoUserDataRightsConsentHandler::OnConsentApproved),
                                Guarded(&KivoUserDataRightsConsentHandler::OnGDPRConsentRevoked));
                    consentPopupComponent_ = Ref<Behaviour>(popup);
                }
                break;
            default:
                break;
        }
    }
    // Null here when the designation is NONE, the definitions are absent or creation failed;
    // nothing is shown then.
    if (auto* popup = consentPopupInstance()) popup->ShowView();
}

// Consent is recorded before the callback runs, so code started by the callback already finds it
// set. The popup and the background are hidden only after the callback returns.
void KivoUserDataRightsConsentHandler::OnConsentApproved() {
    KivoUserDataRightsFlags::UserConsentApproved();
    if (consentApproveAction) {
        // Calling a copy keeps the callable alive even if the call clears or replaces the member,
        // as OnDestroyed does.
        std::function<void()> callback = consentApproveAction;
        callback();
    }
    if (auto* popup = consentPopupInstance()) popup->HideView();
    if (consentPopupBackground) consentPopupBackground->SetActive(false);
}

void KivoUserDataRightsConsentHandler::OnGDPRConsentRevoked() {
    KivoUserDataRightsFlags::UserConsentRevoked();
    // An earlier decline popup is dismissed before its reference is dropped, because the reference
    // is the only handle this class keeps on it.
    if (auto* decline = declinePopupInstance()) decline->DismissView();
    declinePopupComponent_.reset();
    if (consentPopupDefinitions)
        if (auto* popup = Create<KivoUserDataRightsGDPRConsentRevokedPopupController>(
                consentPopupDefinitions->gdprConsentRevokedPopupDefinition)) {
            popup->Init(parentCanvas.get(), supportedLayouts,
                        Guarded(&KivoUserDataRightsConsentHandler::HideDeclinePopup));
            popup->ShowView();
            declinePopupComponent_ = Ref<Behaviour>(popup);
        }
    setDidShowInitialRevokePopup(true);
    if (auto* popup = consentPopupInstance()) popup->HideView();
}

// Nothing is recorded yet: the opt-out is stored only in OnCCPAConsentAndOptOut, so going back
// from this popup leaves the flags as they were.
void KivoUserDataRightsConsentHandler::ShowCCPAOptOutPopup() {
    if (auto* decline = declinePopupInstance()) decline->DismissView();
    declinePopupComponent_.reset();
    if (consentPopupDefinitions)
        if (auto* popup = Create<KivoUserDataRightsCCPAOptOutPopupController>(
                consentPopupDefinitions->ccpaConsentOptOutPopupDefinition)) {
            popup->Init(parentCanvas.get(), supportedLayouts,
                        Guarded(&KivoUserDataRightsConsentHandler::HideDeclinePopup),
                        Guarded(&KivoUserDataRightsConsentHandler::OnCCPAConsentAndOptOut));
            popup->ShowView();
            declinePopupComponent_ = Ref<Behaviour>(popup);
        }
    if (auto* popup = consentPopupInstance()) popup->HideView();
}

void KivoUserDataRightsConsentHandler::HideDeclinePopup() {
    if (auto* decline = declinePopupInstance()) decline->DismissView();
    declinePopupComponent_.reset();
    ShowConsentPopup();
}

// HideDeclinePopup shows the consent popup again, so it has to come before OnConsentApproved,
// which hides it. In the reverse order the consent popup would be back on screen after approval.
void KivoUserDataRightsConsentHandler::OnCCPAConsentAndOptIn() {
    KivoUserDataRightsFlags::CCPA_UserOptIn();
    HideDeclinePopup();
    OnConsentApproved();
}

// Opting out still counts as consent to go on: the choice is stored first, then the same approval
// path runs as for opting in.
void KivoUserDataRightsConsentHandler::OnCCPAConsentAndOptOut() {
    KivoUserDataRightsFlags::CCPA_UserOptOut();
    HideDeclinePopup();
    OnConsentApproved();
}

void KivoUserDataRightsConsentHandler::UpdatePopups() {
    if (auto* popup = consentPopupInstance()) popup->UpdateView();
    if (auto* decline = declinePopupInstance()) decline->UpdateView();
}

// Both orientations lead to the same update, since each popup works out the current orientation
// itself in UpdateView.
void KivoUserDataRightsConsentHandler::SetPortraitOrientation() { UpdatePopups(); }
void KivoUserDataRightsConsentHandler::SetLandscapeOrientation() { UpdatePopups(); }

// Releases whatever the callback captured as soon as the handler is destroyed.
void KivoUserDataRightsConsentHandler::OnDestroyed() { consentApproveAction = nullptr; }

void KivoUserDataRightsConsentHandler::OnRectResized() {
    // Without a popup the resize is ignored altogether, so the loading screen is not told of the
    // turn from here either.
    if (!consentPopupInstance() && !declinePopupInstance()) return;
    // A width equal to the height counts as landscape: 1080 by 2400 is portrait, 1000 by 1000 is
    // not.
    const bool portrait = KivoScreen::width() < KivoScreen::height();
    if (Ref<KivoLoadingScreenController> loading = KivoLoadingScreenController::instance()) {
        if (portrait)
            loading->SetPortraitOrientation();
        else
            loading->SetLandscapeOrientation();
    }
    if (portrait)
        SetPortraitOrientation();
    else
        SetLandscapeOrientation();
}
