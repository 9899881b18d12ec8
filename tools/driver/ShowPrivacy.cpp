// The consent asked at a first launch and the data-rights flows of Settings › Data, for `show`
// and the tour. The flows talk to the in-process data-rights service, as they do in the game.
#include "DriveScreen.h"
#include "DriveShow.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "services/datarights/consent/KivoUserDataRightsConsentPopups.h"
#include "services/datarights/screens/KivoUserDataRightsConfirmationController.h"
#include "ui/manager/KivoUIManager.h"

namespace {
// The consent comes before the game, on a launch that asks for it, under the regime of the
// locale's country.
constexpr const char* kConsentUnitedStates = R"({"_args": ["--ask-consent"], "_env": {"LC_ALL": "en_US.UTF-8"}})";
constexpr const char* kConsentEurope = R"({"_args": ["--ask-consent"], "_env": {"LC_ALL": "de_DE.UTF-8"}})";
constexpr const char* kConsentElsewhere = R"({"_args": ["--ask-consent"], "_env": {"LC_ALL": "en_IN.UTF-8"}})";
// The California rights screen under the California rules, as a user in the United States reaches it.
constexpr const char* kUnitedStates = R"({"_env": {"LC_ALL": "en_US.UTF-8"}})";

Ref<KivoUserDataRightsManager> DataRights(DriveShowContext& c) {
    Ref<KivoUserDataRightsManager> rights = KivoUserDataRightsManager::instance();
    if (!rights) c.Fail("the app has no data-rights manager");
    return rights;
}

/// Starts a flow and lets its service call answer; true once a new view is on top.
template <class Start>
bool Flow(DriveShowContext& c, Start start, const char* what) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    const KivoIPresentableUIView* before = ui->GetTopDisplayedView();
    start();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        const KivoIPresentableUIView* top = ui->GetTopDisplayedView();
        if (top && top != before && !ui->IsViewAnimating()) return true;
        c.frames(1);
    }
    return c.Fail(std::string(what) + " did not open");
}

bool PopupShown(DriveShowContext& c, const char* name, const char* what) {
    for (const std::string& view : ReadScreen(4096, 4096).views)
        if (view.find(name) != std::string::npos) return true;
    return c.Fail(std::string("no ") + what + " is shown");
}

bool ConsentShown(DriveShowContext& c) { return PopupShown(c, "Consent", "consent popup"); }

/// The consent popup's layout on screen, of the given kind; null when none is.
template <class Elements>
Elements* ShownElements() {
    auto& scenes = SceneManager::instance();
    for (size_t i = 0; i < scenes.sceneCount(); ++i)
        for (Node* root : scenes.GetSceneAt(i).rootNodes())
            for (Elements* e : root->GetComponentsInChildren<Elements>())
                if (e->node().activeInHierarchy()) return e;
    return nullptr;
}

/// Presses the shown button with that label, as a tap would.
bool PressLabelled(DriveShowContext& c, const std::string& label) {
    for (const ScreenItem& item : ReadScreen(4096, 4096).buttons)
        if (item.text == label && item.target)
            if (auto* button = item.target->GetComponent<Button>()) {
                button->Press();
                return true;
            }
    return c.Fail("no button \"" + label + "\" is shown");
}

/// On the confirmation screen: types the word it asks for and presses the button that sends the
/// request, then waits for the answer's screen.
template <class Send>
bool Confirm(DriveShowContext& c, Send send, const char* what) {
    auto* screen = ShownElements<KivoUserDataRightsConfirmationElements>();
    if (!screen || !screen->confirmationInputField || !screen->confirmationCodeTextBottom)
        return c.Fail("no confirmation screen is shown");
    screen->confirmationInputField->setText(screen->confirmationCodeTextBottom->text());
    Button* button = send(*screen);
    if (!button || !button->interactable()) return c.Fail("the typed word did not free the request's button");
    return Flow(
        c, [&] { button->Press(); }, what);
}
/// What a failing step of a request names.
struct RequestSteps {
    const char* start;
    const char* confirmation;
    const char* answer;
};

/// A request that is confirmed by its word and answered through the delete button (the deletion and the
/// withdrawal): its first screen, "confirm" the screen that asks for the word, "done" the answer.
bool Request(DriveShowContext& c, void (KivoUserDataRightsManager::*start)(), const RequestSteps& steps) {
    Ref<KivoUserDataRightsManager> rights = DataRights(c);
    if (!rights || !Flow(
                       c, [&] { ((*rights).*start)(); }, steps.start))
        return false;
    if (c.variant.empty()) return true;
    if (!Flow(
            c, [&] { PressLabelled(c, "Continue"); }, steps.confirmation))
        return false;
    if (c.variant != "done") return true;
    return Confirm(
        c, [](KivoUserDataRightsConfirmationElements& e) { return e.confirmDeleteButton.get(); }, steps.answer);
}
}  // namespace

// "optOut": the user has followed the body's link to opt out of the sale of data.
CORVANE_DRIVE_SHOW_VARIANTS(consent, "privacy", kConsentUnitedStates, "wait 2", {"optOut"}, [](DriveShowContext& c) {
    if (c.variant != "optOut") return ConsentShown(c);
    auto* popup = ShownElements<KivoUserDataRightsCCPAConsentPopupElements>();
    if (!popup) return c.Fail("no California consent popup is shown");
    popup->OnBodyLinkClicked(KivoUserDataRightsCCPAConsentPopupElements::TEXT_LINK_CCPA);
    c.frames(30);
    return PopupShown(c, "OptOut", "opt-out popup");
});

// "declined": the user has said no thanks, and is told why the game needs the consent.
CORVANE_DRIVE_SHOW_VARIANTS(consentEurope, "privacy", kConsentEurope, "wait 2", {"declined"}, [](DriveShowContext& c) {
    if (c.variant != "declined") return ConsentShown(c);
    auto* popup = ShownElements<KivoUserDataRightsGDPRConsentPopupElements>();
    if (!popup || !popup->consentRevokedButton) return c.Fail("no European consent popup is shown");
    popup->consentRevokedButton->Press();
    c.frames(30);
    return PopupShown(c, "Revoked", "declined-consent popup");
});
CORVANE_DRIVE_SHOW(consentElsewhere, "privacy", kConsentElsewhere, "wait 2", ConsentShown);

CORVANE_DRIVE_SHOW(dataRightsCalifornia, "privacy", kUnitedStates, "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoUserDataRightsManager> rights = DataRights(c);
    return rights && Flow(
                         c, [&] { rights->ShowCaliforniaRightsPopup(); }, "the California rights popup");
});

// "sent": the word typed and the request sent, the request's status as the service answers.
CORVANE_DRIVE_SHOW_VARIANTS(dataRightsCopy, "privacy", "", "wait 5\npages", {"sent"}, [](DriveShowContext& c) {
    Ref<KivoUserDataRightsManager> rights = DataRights(c);
    if (!rights || !Flow(
                       c, [&] { rights->StartPortabilityRequestFlow(); }, "the request for a copy"))
        return false;
    if (c.variant != "sent") return true;
    return Confirm(
        c, [](KivoUserDataRightsConfirmationElements& e) { return e.confirmCopyButton.get(); }, "the request's status");
});

CORVANE_DRIVE_SHOW_VARIANTS(dataRightsDelete, "privacy", "", "wait 5\npages", ({"confirm", "done"}),
                            [](DriveShowContext& c) {
                                return Request(c, &KivoUserDataRightsManager::StartDeleteMyDataFlow,
                                               {"the deletion of the user's data", "the confirmation of the deletion",
                                                "the answer to the deletion"});
                            });

CORVANE_DRIVE_SHOW_VARIANTS(dataRightsRevoke, "privacy", "", "wait 5\npages", ({"confirm", "done"}),
                            [](DriveShowContext& c) {
                                return Request(c, &KivoUserDataRightsManager::StartRevocationFlow,
                                               {"the withdrawal of consent", "the confirmation of the withdrawal",
                                                "the answer to the withdrawal"});
                            });
