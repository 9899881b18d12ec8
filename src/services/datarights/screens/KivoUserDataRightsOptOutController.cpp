/*
 * Lets the user toggle the California opt-out and stores the result on closing. ViewWillBeShown
 * reads the stored flag into both the initial and the current choice, and each click flips the
 * current one and repaints every layout. Dismiss compares the two and, if they differ, writes the
 * flag, informs the ad manager and the rights manager, and then closes.
 */
#include "services/datarights/screens/KivoUserDataRightsOptOutController.h"

#include "ads/KivoAdManager.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "services/datarights/KivoLegalPages.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoUserDataRightsOptOutElements) {
    r.Field("optOutButton", &KivoUserDataRightsOptOutElements::optOutButton);
    r.Field("optOutButtonFill", &KivoUserDataRightsOptOutElements::optOutButtonFill);
    r.Field("doneButton", &KivoUserDataRightsOptOutElements::doneButton);
    r.Field("bodyText", &KivoUserDataRightsOptOutElements::bodyText);
}

REFLECT(KivoUserDataRightsOptOutController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoUserDataRightsOptOutController::layoutPrefabs);
    r.Field("_dimmer", &KivoUserDataRightsOptOutController::_dimmer);
    r.Op("OnOptOutStatusChanged", &KivoUserDataRightsOptOutController::OnOptOutStatusChanged);
}

// ---- one layout

void KivoUserDataRightsOptOutElements::OnCreated() {
    KivoMultiLayoutElementBase::OnCreated();
    // Links work only if a LabelLinks component sits on the same node as the body label. The
    // listener is added here and not in Init, which can run again and would add another.
    if (bodyText)
        if (auto* links = bodyText->node().GetComponent<LabelLinks>())
            links->onLinkClicked.AddListener({this, [this](std::string link) { OnLinkClicked(link); }});
}

void KivoUserDataRightsOptOutElements::Init(std::function<void()> onChanged, bool optedOut) {
    onOptOutStatusButtonClicked = std::move(onChanged);
    if (doneButton) {
        // Init may run more than once. With two listeners left on the toggle, one click would flip
        // the choice twice and seem to do nothing.
        doneButton->onClick.RemoveAllListeners();
        doneButton->onClick.AddListener({this, &KivoUserDataRightsOptOutElements::OnDone});
    }
    if (optOutButton) {
        optOutButton->onClick.RemoveAllListeners();
        optOutButton->onClick.AddListener({this, [this] {
                                               auto action = onOptOutStatusButtonClicked;
                                               DelegateExtensions::InvokeNullCheck(action);
                                           }});
    }
    SetOptedOut(optedOut);
}

void KivoUserDataRightsOptOutElements::SetOptedOut(bool optedOut) {
    if (optOutButtonFill) optOutButtonFill->SetActive(optedOut);
}

void KivoUserDataRightsOptOutElements::OnDone() {
    // The layout must be a direct child of the controller's node, or Done has no effect. The
    // lookup asks for this very controller type because its Dismiss stores the choice before
    // closing.
    Node* parent = node().parent();
    if (auto* controller = parent ? parent->GetComponent<KivoUserDataRightsOptOutController>() : nullptr)
        controller->Dismiss();
}

void KivoUserDataRightsOptOutElements::OnLinkClicked(const std::string& link) { KivoLegalPages::OpenForLink(link); }

// ---- the controller

void KivoUserDataRightsOptOutController::ViewWillBeShown() {
    // Both start equal, so closing without a change writes and reports nothing.
    initiallyOptedOut = currentlyOptedOut = KivoUserDataRightsFlags::CCPA_HasUserOptedOut();
    ForEachLayout([this](KivoUserDataRightsOptOutElements& e) {
        e.Init(
            [this, life = lifeToken()] {
                // The listener sits on a button and holds a bare pointer to the controller; the
                // token keeps it from being used once the controller is gone.
                if (life->alive) OnOptOutStatusChanged();
            },
            currentlyOptedOut);
    });
}

void KivoUserDataRightsOptOutController::OnOptOutStatusChanged() {
    // Nothing is stored yet. From a stored false, one click gives true and Dismiss saves an
    // opt-out; a second click gives false again and Dismiss saves nothing.
    currentlyOptedOut = !currentlyOptedOut;
    ForEachLayout([this](KivoUserDataRightsOptOutElements& e) { e.SetOptedOut(currentlyOptedOut); });
}

void KivoUserDataRightsOptOutController::Dismiss() {
    if (currentlyOptedOut != initiallyOptedOut) {
        // Brought level before the calls below, so a second Dismiss while the screen is closing
        // does not store and report the same choice again.
        initiallyOptedOut = currentlyOptedOut;
        if (currentlyOptedOut)
            KivoUserDataRightsFlags::CCPA_UserOptOut();
        else
            KivoUserDataRightsFlags::CCPA_UserOptIn();
        // The flag is written before either manager is told, so one that reads it back finds the
        // new value. If a manager does not exist, the choice is still stored.
        if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->SetCCPAOptOutStatus(currentlyOptedOut);
        if (Ref<KivoUserDataRightsManager> manager = KivoUserDataRightsManager::instance())
            manager->OnCaliforniaRightsSettingChanged();
    }
    // The base class has to be named here; a plain Dismiss would call this method again without
    // end.
    KivoUserDataRightsScreen<KivoUserDataRightsOptOutElements>::Dismiss();
}
