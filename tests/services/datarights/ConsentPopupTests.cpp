// The launch consent on the shipped popups: no way past it but accepting, the choices each
// regime records, the layout for the screen's shape, and turning the device.
#include "core/CoreTestSupport.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "services/datarights/KivoLegalPages.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/consent/KivoUserDataRightsConsentHandler.h"
#include "services/datarights/consent/KivoUserDataRightsConsentPopups.h"

namespace {

using Flags = KivoUserDataRightsFlags;
using Designation = Flags::UserDataRightsDesignation;

// Each test drives the real handler: SetUp builds it on an empty canvas, Launch picks the regime
// and opens the consent, and the tests then click the buttons of whichever layout Shown finds.
// Popups are reached only through the handler's consentPopupInstance and declinePopupInstance.
class ConsentPopupTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        DesktopPlugins::Install();
        // The roots have to be set before the reload and before the definitions are loaded below,
        // since both read from them.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // 2052 / 1080 is exactly 1.9, the lowest ratio that still counts as SixteenNine, so every
        // launch starts upright in that class.
        Camera::SetScreenSize(1080, 2052);
        Node* root = Node::Create("Loading", nullptr, &RectTransform::StaticType());
        canvas = root->AddComponent<Canvas>();
        Node* holder = Node::Create("Consent", root, &RectTransform::StaticType());
        // Anchors from corner to corner stretch the holder over the whole canvas, so the popups
        // get the full screen to lay out in.
        holder->transformAs<RectTransform>()->setAnchorMin({0, 0});
        holder->transformAs<RectTransform>()->setAnchorMax({1, 1});
        handler = holder->AddComponent<KivoUserDataRightsConsentHandler>();
        handler->consentPopupDefinitions = DataAsset::Load<KivoUserDataRightsLazyLoadingDefinitions>(
            "data/services/datarights/ConsentPopupDefinitions");
        // A fatal failure in SetUp skips the test body, so no test runs with a handler that has no
        // popups to open.
        ASSERT_TRUE(handler->consentPopupDefinitions);
    }
    // Resource roots and loaded content are shared by the whole process, so they go back to the
    // defaults here for the tests that follow.
    void TearDown() override {
        SceneManager::instance().Reset();
        JavaBridge::Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    // The regime comes first, because both the question whether consent is due and the popup that
    // Init opens depend on it. A failed assertion leaves only this function, not the test, which
    // is why the tests check for a layout themselves.
    void Launch(Designation regime) {
        Flags::currentUserDataRightsDesignation = regime;
        ASSERT_TRUE(handler->ShouldShowUserDataRightsConsent());
        handler->Init(canvas, false, [this] { ++continued; });
    }
    template <class T>
    T* Popup(KivoIUserDataRightsConsentPopup* popup) const {
        // The cast gives null when no popup is open and also when the open one belongs to another
        // regime, so a wrong popup shows up as a missing one.
        return dynamic_cast<T*>(popup);
    }
    /// The layout of a popup that is on screen, or none.
    template <class E, class C>
    static E* Shown(C* controller) {
        // A controller can be hidden through a parent, so the whole chain above it counts; below
        // it, each layout's own flag tells which one is switched on.
        if (!controller || !controller->node().activeInHierarchy()) return nullptr;
        for (auto& layout : controller->instancedLayouts)
            if (layout && layout->node().activeSelf()) return layout.get();
        return nullptr;
    }
    // Reads the value back from the preferences file as written, not from the flags in memory. A
    // missing or unparsable file gives an empty string, which fails the comparison instead of
    // stopping the test.
    static std::string PrivacyString() {
        auto text = Files::current()->Read("android_shared_prefs.json");
        auto json = text ? JsonValue::TryParse(*text) : std::nullopt;
        return json ? (*json)[""]["IABUSPrivacy_String"].AsString() : std::string();
    }

    Canvas* canvas = nullptr;
    KivoUserDataRightsConsentHandler* handler = nullptr;
    // How often the handler let the launch go on. Launch does not reset it, so it adds up over
    // several launches in one test.
    int continued = 0;
};

using GDPRPopup = KivoUserDataRightsGDPRConsentPopupController;
using GDPRElements = KivoUserDataRightsGDPRConsentPopupElements;
using RevokedPopup = KivoUserDataRightsGDPRConsentRevokedPopupController;
using RevokedElements = KivoUserDataRightsGDPRConsentRevokedPopupElements;
using CCPAPopup = KivoUserDataRightsCCPAConsentPopupController;
using CCPAElements = KivoUserDataRightsCCPAConsentPopupElements;
using OptOutPopup = KivoUserDataRightsCCPAOptOutPopupController;
using OptOutElements = KivoUserDataRightsCCPAOptOutPopupElements;

}  // namespace

// The consent's controller outlives the trip to the decline page, so the same pointer serves
// throughout; its layout is looked up anew after each step, since it is hidden and shown again.
TEST_F(ConsentPopupTest, DecliningUnderTheGDPRLeadsBackToTheConsentAndOnlyAcceptingGoesOn) {
    Launch(Designation::GDPR);
    auto* consent = Popup<GDPRPopup>(handler->consentPopupInstance());
    GDPRElements* shown = Shown<GDPRElements>(consent);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->gdprBody->text().find("<link=TOS>") != std::string::npos);
    EXPECT_EQ(shown->consentApprovedText->text(), "I agree");

    shown->consentRevokedButton->onClick.Invoke();
    EXPECT_EQ(Shown<GDPRElements>(consent), nullptr);
    auto* revoked = Popup<RevokedPopup>(handler->declinePopupInstance());
    RevokedElements* why = Shown<RevokedElements>(revoked);
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(KivoUserDataRightsConsentHandler::didShowInitialRevokePopup());
    EXPECT_EQ(continued, 0);

    // Going back closes the decline popup for good, so neither revoked nor why is used after this
    // click.
    why->backButton->onClick.Invoke();
    EXPECT_EQ(handler->declinePopupInstance(), nullptr);
    shown = Shown<GDPRElements>(consent);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(Flags::HasUserConsented());

    shown->consentApprovedButton->onClick.Invoke();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Flags::HasUserConsented());
    // Consent and its acknowledgement are separate flags: accepting sets the first and leaves the
    // second unset.
    EXPECT_FALSE(Flags::HasUserConsentBeenAcknowledged());
    EXPECT_EQ(Shown<GDPRElements>(consent), nullptr);
    // The same question that Launch asks now answers no, so the consent would not be shown again.
    EXPECT_FALSE(handler->ShouldShowUserDataRightsConsent());
}

TEST_F(ConsentPopupTest, InCaliforniaTheChoiceIsWhetherToOptOutAndBothWaysAccept) {
    struct Case {
        bool optOut;
        const char* privacy;
    };
    for (const Case& c : {Case{false, "1YNN"}, Case{true, "1YYN"}}) {
        // Both cases share one fixture. The consent accepted in the first would otherwise still
        // stand in the second, and Launch asserts that consent is due.
        PreferenceStore::instance().DeleteAll();
        Launch(Designation::CCPA);
        auto* consent = Popup<CCPAPopup>(handler->consentPopupInstance());
        CCPAElements* shown = Shown<CCPAElements>(consent);
        ASSERT_NE(shown, nullptr);
        if (c.optOut) {
            // The opt-out page opens from a link in the body text and takes the handler's decline
            // slot, hiding the consent meanwhile.
            shown->OnBodyLinkClicked("CCPA");
            auto* optOut = Popup<OptOutPopup>(handler->declinePopupInstance());
            OptOutElements* page = Shown<OptOutElements>(optOut);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(Shown<CCPAElements>(consent), nullptr);
            page->backButton->onClick.Invoke();  // back to the consent, then once more to the opt-out
            ASSERT_NE(Shown<CCPAElements>(consent), nullptr);
            Shown<CCPAElements>(consent)->OnBodyLinkClicked("CCPA");
            page = Shown<OptOutElements>(Popup<OptOutPopup>(handler->declinePopupInstance()));
            ASSERT_NE(page, nullptr);
            page->acceptButton->onClick.Invoke();
        } else {
            shown->OnBodyLinkClicked("elsewhere");  // not a link of the text: nothing happens
            EXPECT_EQ(handler->declinePopupInstance(), nullptr);
            shown->consentApprovedButton->onClick.Invoke();
        }
        // Opting out is also a way to accept: the consent is recorded in both cases and only the
        // opt-out flag differs.
        EXPECT_TRUE(Flags::HasUserConsented());
        EXPECT_EQ(Flags::CCPA_HasUserOptedOut(), c.optOut);
        // The third character carries the choice: 1YNN without the opt-out, 1YYN with it.
        EXPECT_EQ(PrivacyString(), c.privacy);
        EXPECT_EQ(handler->declinePopupInstance(), nullptr);
        EXPECT_EQ(Shown<CCPAElements>(consent), nullptr);
    }
    // One for each case: the detour back from the opt-out page did not count as going on.
    EXPECT_EQ(continued, 2);
}

// The back key does what a popup's Go back button does; the consent itself, which has none, stays.
void PressBack() {
    // A key press needs two frames, one with the key down and one with it up. Each is given a
    // later time than the last, and Update lets the scene react to it.
    Input::FeedKey(KeyCode::Escape, true);
    Input::BeginFrame(Time::realtimeSinceStartup() + 0.02);
    SceneManager::instance().Update();
    Input::FeedKey(KeyCode::Escape, false);
    Input::BeginFrame(Time::realtimeSinceStartup() + 0.04);
    SceneManager::instance().Update();
    // Clears the fed key state so that a second call in the same test starts from a fresh press.
    Input::Reset();
}

TEST_F(ConsentPopupTest, TheBackKeyGoesBackFromTheDeclinePageAndLeavesTheConsentUp) {
    Launch(Designation::GDPR);
    auto* gdpr = Popup<GDPRPopup>(handler->consentPopupInstance());
    // With only the consent up, the key must neither close it nor open the decline page.
    PressBack();
    ASSERT_NE(Shown<GDPRElements>(gdpr), nullptr);
    EXPECT_EQ(handler->declinePopupInstance(), nullptr);
    Shown<GDPRElements>(gdpr)->consentRevokedButton->onClick.Invoke();
    ASSERT_NE(Shown<RevokedElements>(Popup<RevokedPopup>(handler->declinePopupInstance())), nullptr);
    PressBack();
    EXPECT_EQ(handler->declinePopupInstance(), nullptr);
    EXPECT_NE(Shown<GDPRElements>(gdpr), nullptr);
    EXPECT_EQ(continued, 0);
}

TEST_F(ConsentPopupTest, TheBackKeyGoesBackFromTheOptOutPageToTheConsent) {
    Launch(Designation::CCPA);
    auto* ccpa = Popup<CCPAPopup>(handler->consentPopupInstance());
    ASSERT_NE(Shown<CCPAElements>(ccpa), nullptr);
    Shown<CCPAElements>(ccpa)->OnBodyLinkClicked("CCPA");
    ASSERT_NE(Shown<OptOutElements>(Popup<OptOutPopup>(handler->declinePopupInstance())), nullptr);
    PressBack();
    EXPECT_EQ(handler->declinePopupInstance(), nullptr);
    EXPECT_NE(Shown<CCPAElements>(ccpa), nullptr);
    // Leaving the opt-out page records nothing: the user still has to choose.
    EXPECT_FALSE(Flags::HasUserConsented());
    EXPECT_EQ(continued, 0);
}

TEST_F(ConsentPopupTest, TheScreenShapeChoosesTheAspectClassAndTurningSwitchesTheLayout) {
    using A = LayoutAspectRatios;
    EXPECT_EQ(KivoUserDataRightsConsentHandler::AspectRatioFor(1080, 2052), A::SixteenNine);  // exactly 1.9
    // One pixel less gives 2051 / 1080, about 1.899, which falls below the limit.
    EXPECT_EQ(KivoUserDataRightsConsentHandler::AspectRatioFor(1080, 2051), A::FourThree);
    // The long side is divided by the short one whichever comes first: 2400 / 1080 is about 2.22,
    // while width over height for an upright screen would be below 1.
    EXPECT_EQ(KivoUserDataRightsConsentHandler::AspectRatioFor(2400, 1080), A::SixteenNine);

    Launch(Designation::ROW);
    auto* consent = Popup<KivoUserDataRightsROWConsentPopupController>(handler->consentPopupInstance());
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(handler->supportedLayouts.aspectRatio, int32_t(A::SixteenNine));
    auto* upright = Shown<KivoUserDataRightsROWConsentPopupElements>(consent);
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->layoutType().orientation, int32_t(LayoutOrientations::Portrait));

    // The sides are swapped, so the aspect class stays the same and only the orientation can
    // account for the new layout.
    Camera::SetScreenSize(2052, 1080);
    handler->SetLandscapeOrientation();
    auto* wide = Shown<KivoUserDataRightsROWConsentPopupElements>(consent);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->layoutType().orientation, int32_t(LayoutOrientations::Landscape));
    // The upright layout is switched off, not destroyed, so its pointer can still be asked.
    EXPECT_FALSE(upright->node().activeSelf());
    // Accepting on the layout that came in after the turn must reach the same callback as on the
    // first.
    wide->consentApprovedButton->onClick.Invoke();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(PreferenceStore::instance().GetInt(Flags::ROW_CONSENT_ACCEPTED), 1);
}

TEST_F(ConsentPopupTest, EveryPopupHasALayoutForEveryDeviceShapeAndOrientation) {
    const auto& d = *handler->consentPopupDefinitions;
    // A popup's prefab with the controller type its root must have and the elements type its
    // layouts must have.
    struct Entry {
        const KivoStringBackedSceneObjectAsset* definition;
        const TypeInfo* controller;
        const TypeInfo* elements;
    };
    const Entry popups[] = {
        {&d.gdprConsentPopupDefinition, &GDPRPopup::StaticType(), &GDPRElements::StaticType()},
        {&d.gdprConsentRevokedPopupDefinition, &RevokedPopup::StaticType(), &RevokedElements::StaticType()},
        {&d.ccpaConsentPopupDefinition, &CCPAPopup::StaticType(), &CCPAElements::StaticType()},
        {&d.ccpaConsentOptOutPopupDefinition, &OptOutPopup::StaticType(), &OptOutElements::StaticType()},
        {&d.restOfWorldConsentPopupDefinition, &KivoUserDataRightsROWConsentPopupController::StaticType(),
         &KivoUserDataRightsROWConsentPopupElements::StaticType()},
    };
    for (const Entry& popup : popups) {
        // The prefabs are inspected as loaded, without opening a popup, so no regime has to be
        // launched.
        Shared<Template> prefab = popup.definition->LoadFromResources<Template>();
        ASSERT_TRUE(prefab) << popup.definition->assetPath();
        auto* root = prefab->root().GetComponent<Behaviour>();
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->typeInfo().IsA(*popup.controller)) << popup.definition->assetPath();
        std::vector<Shared<Template>> layouts;
        // The layout list is read through the concrete controller type, hence one cast for each of
        // the five popups.
        if (auto* c = dynamic_cast<GDPRPopup*>(root)) layouts = c->layoutPrefabs;
        if (auto* c = dynamic_cast<RevokedPopup*>(root)) layouts = c->layoutPrefabs;
        if (auto* c = dynamic_cast<CCPAPopup*>(root)) layouts = c->layoutPrefabs;
        if (auto* c = dynamic_cast<OptOutPopup*>(root)) layouts = c->layoutPrefabs;
        if (auto* c = dynamic_cast<KivoUserDataRightsROWConsentPopupController*>(root)) layouts = c->layoutPrefabs;
        // Two devices, two aspects and two orientations make eight combinations for each popup;
        // the platform is held at 2 throughout.
        for (int device : {1, 2})
            for (int aspect : {1, 2})
                for (int orientation : {1, 2}) {
                    bool covered = false;
                    for (const auto& layout : layouts) {
                        auto* e =
                            layout ? layout->root().GetComponent<KivoUserDataRightsConsentPopupElements>() : nullptr;
                        // An empty entry, or a layout made for another popup, cannot cover a
                        // combination.
                        if (!e || !e->typeInfo().IsA(*popup.elements)) continue;
                        const KivoLayout& t = e->layoutType();
                        // One layout has to match all four properties at once; two that each match
                        // a part do not add up to cover.
                        covered =
                            covered ||
                            (KivoLayout::IsMatch(device, t.device) && KivoLayout::IsMatch(aspect, t.aspectRatio) &&
                             KivoLayout::IsMatch(2, t.platform) && KivoLayout::IsMatch(orientation, t.orientation));
                    }
                    // Not fatal, so one run lists every gap with the popup and the combination it
                    // lacks.
                    EXPECT_TRUE(covered) << popup.definition->assetPath() << " device " << device << " aspect "
                                         << aspect << " orientation " << orientation;
                }
    }
}

// Runs without the fixture, so it sets the resource root itself and puts the defaults back at its
// end.
TEST(LegalPages, TheShippedPagesAreFoundByNameOnly) {
    Resources::SetRoots({SourcePath("content").string()});
    for (std::string_view page : {KivoLegalPages::TERMS_OF_SERVICE, KivoLegalPages::PRIVACY_POLICY}) {
        std::string url = KivoLegalPages::PageUrl(page);
        ASSERT_TRUE(url.starts_with("file://")) << page;
        auto text = Files::ReadAbsolute(url.substr(7));
        ASSERT_TRUE(text) << url;
        EXPECT_NE(text->find("on your computer"), std::string::npos) << page;
    }
    // A path that climbs out, an empty name, a name with a folder before it and a page that does
    // not exist all give an empty URL.
    for (const char* outside : {"../settings.json", "", "pages/privacy.html", "missing.html"})
        EXPECT_EQ(KivoLegalPages::PageUrl(outside), "") << outside;
    Resources::SetRoots({"content", "build/content"});
}
