// The older launch consent flow, kept behind its test: its two flows, its popups per device and
// orientation, and what it records.
#include "core/CoreTestSupport.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "services/datarights/KivoCCPAABTest.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/consent/KivoUserDataRightsConsentHandler_Legacy.h"

namespace {

using Flags = KivoUserDataRightsFlags;
using Designation = Flags::UserDataRightsDesignation;
using Legacy = KivoUserDataRightsConsentHandler_Legacy;

// Each test gets a handler built by hand: a component on a node under a canvas, with the popup
// slots filled here instead of by a scene file. Tests choose a designation, call Init, then press
// buttons through onClick and read which popups are active.
class LegacyConsentTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The screen starts upright, width below height; tests turn the phone by swapping the two
        // numbers.
        Camera::SetScreenSize(1080, 1920);
        Node* root = Node::Create("Loading", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        handler = Node::Create("Legacy", root, &RectTransform::StaticType())->AddComponent<Legacy>();
        // Turns a bare layout name into a full asset path, so "OptOut" gives
        // "Assets/Content/Resources/services/datarights/legacy/OptOut.xml".
        auto path = [](const char* name) {
            KivoStringBackedSceneObjectAsset a;
            a._assetPath = std::string("Assets/Content/Resources/services/datarights/legacy/") + name + ".xml";
            return a;
        };
        // The loop runs over pointers to the handler's own fields, so writing through f fills the
        // slot itself. The three slots of a group share one layout, so a test can tell the popups
        // apart only by the handler field that holds them, not by their content.
        for (auto* f : {&handler->gdprConsentPhonePortraitPrefab, &handler->gdprConsentPhoneLandscapePrefab,
                        &handler->gdprConsentTabletPrefab})
            *f = path("GDPRConsent");
        for (auto* f : {&handler->ccpaConsentPhonePortraitPrefab, &handler->ccpaConsentPhoneLandscapePrefab,
                        &handler->ccpaConsentTabletPrefab})
            *f = path("CCPAConsent");
        for (auto* f : {&handler->gdprConsentRevokedPortraitPrefab, &handler->gdprConsentRevokedLandscapePrefab,
                        &handler->gdprConsentRevokedTabletPrefab})
            *f = path("ConsentRevoked");
        for (auto* f : {&handler->ccpaConsentOptOutPortraitPrefab, &handler->ccpaConsentOptOutLandscapePrefab,
                        &handler->ccpaConsentOptOutTabletPrefab})
            *f = path("OptOut");
        // A background given, so no bundle is looked for.
        handler->ccpaBackgroundTexture = Texture::Create(4, 4);
    }
    // The scene goes first, while the roots its content came from are still set. The roots and the
    // loader outlive the test, so they are put back for the next one.
    void TearDown() override {
        SceneManager::instance().Reset();
        JavaBridge::Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    // A popup that was never created counts as not showing, just like a hidden one. Where a test
    // must prove that none was made, it checks the reference itself.
    template <class P>
    static bool Showing(const Ref<P>& popup) {
        return popup && popup->node().activeSelf();
    }
    Legacy* handler = nullptr;
    // Counts the runs of the callback given to Init, so a test notices both a flow that continues
    // too early and one that continues twice.
    int continued = 0;
};

}  // namespace

TEST_F(LegacyConsentTest, TheRestOfTheWorldGetsTheCaliforniaPopupsAndRecordsItsOwnConsent) {
    EXPECT_FALSE(KivoCCPAABTest::UseLegacyFlow());
    // The designation is static state that decides the flow, so it has to be set before the
    // handler is asked or started.
    Flags::currentUserDataRightsDesignation = Designation::ROW;
    ASSERT_TRUE(handler->ShouldShowUserDataRightsConsent());
    // The first argument picks the device: false fills the phone popups and leaves the tablet one
    // null, true does the reverse.
    handler->Init(false, [this] { ++continued; });
    EXPECT_FALSE(handler->useFlowForGDPR);
    EXPECT_TRUE(Showing(handler->ccpaConsentPopupPortrait));
    EXPECT_FALSE(Showing(handler->ccpaConsentPopupLandscape));
    EXPECT_FALSE(handler->ccpaConsentPopupTablet);
    EXPECT_FALSE(Showing(handler->ccpaOptOutPopupPortrait));

    // Turning the phone shows the other orientation's popup only.
    Camera::SetScreenSize(1920, 1080);
    // The handler's rect is not stretched in this test and no canvas update runs, so the turn has
    // to be passed on by hand.
    handler->SetLandscapeOrientation();
    EXPECT_TRUE(Showing(handler->ccpaConsentPopupLandscape));
    EXPECT_FALSE(Showing(handler->ccpaConsentPopupPortrait));

    handler->ccpaConsentPopupLandscape->consentApprovedButton->onClick.Invoke();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(PreferenceStore::instance().GetInt(Flags::ROW_CONSENT_ACCEPTED), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PreferenceStore::instance().GetInt(Flags::CCPA_OPT_OUT, -1), 0);
    EXPECT_FALSE(Showing(handler->ccpaConsentPopupLandscape));
}

TEST_F(LegacyConsentTest, AGDPRDeclineShowsTheRevokedPopupOverTheConsentOnATablet) {
    Flags::currentUserDataRightsDesignation = Designation::GDPR;
    handler->Init(true, [this] { ++continued; });
    ASSERT_TRUE(Showing(handler->gdprConsentPopupTablet));
    EXPECT_FALSE(handler->gdprConsentPopupPortrait);
    auto* agree = handler->gdprConsentPopupTablet->consentApprovedButton->node().GetComponentInChildren<Label>();
    ASSERT_NE(agree, nullptr);
    EXPECT_EQ(agree->text(), "I agree");
    EXPECT_NE(handler->gdprConsentPopupTablet->gdprBody->text().find("Corvane keeps"), std::string::npos);
    handler->gdprConsentPopupTablet->consentRevokedButton->onClick.Invoke();
    EXPECT_TRUE(Showing(handler->gdprRevokedPopupTablet));
    // The consent popup stays active beneath the revoked one, so going back only has to hide the
    // upper popup.
    EXPECT_TRUE(Showing(handler->gdprConsentPopupTablet));
    EXPECT_TRUE(Legacy::didShowInitialRevokePopup());
    handler->SetPortraitOrientation();  // tablets do not follow the orientation
    EXPECT_TRUE(Showing(handler->gdprRevokedPopupTablet));
    handler->gdprRevokedPopupTablet->goBackButton->onClick.Invoke();
    EXPECT_FALSE(Showing(handler->gdprRevokedPopupTablet));
    EXPECT_TRUE(Showing(handler->gdprConsentPopupTablet));
    // Neither declining nor going back may end the flow; only the approval below does.
    EXPECT_EQ(continued, 0);
    handler->gdprConsentPopupTablet->consentApprovedButton->onClick.Invoke();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Flags::HasUserConsented());
}

TEST_F(LegacyConsentTest, APhoneTurnedWhileAPopupShowsSwitchesItByItself) {
    // Stretched over the canvas as in the loading scene, so a turned screen resizes the handler.
    auto* rect = handler->node().transformAs<RectTransform>();
    // Anchors at opposite corners with no size delta make the rect follow its parent's size
    // exactly.
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    // This pass gives the handler its upright size before Init, so the later pass brings a real
    // change of size.
    Canvas::UpdateAll(0, 0, false);
    Flags::currentUserDataRightsDesignation = Designation::CCPA;
    handler->Init(false, [this] { ++continued; });
    ASSERT_TRUE(Showing(handler->ccpaConsentPopupPortrait));
    ASSERT_FALSE(Showing(handler->ccpaConsentPopupLandscape));

    Camera::SetScreenSize(1920, 1080);
    // Setting the screen size alone does not reach the handler; the canvas update carries the new
    // size down to it, and the popups switch without a call to SetLandscapeOrientation.
    Canvas::UpdateAll(0, 0, false);
    EXPECT_TRUE(Showing(handler->ccpaConsentPopupLandscape));
    EXPECT_FALSE(Showing(handler->ccpaConsentPopupPortrait));

    handler->ccpaConsentPopupLandscape->ccpaOptOutAction();
    ASSERT_TRUE(Showing(handler->ccpaOptOutPopupLandscape));
    Camera::SetScreenSize(1080, 1920);
    Canvas::UpdateAll(0, 0, false);
    EXPECT_TRUE(Showing(handler->ccpaOptOutPopupPortrait));
    EXPECT_FALSE(Showing(handler->ccpaOptOutPopupLandscape));
    // A turn must switch the popup that is up, here the opt-out, and must not bring back the
    // consent popup it replaced.
    EXPECT_FALSE(Showing(handler->ccpaConsentPopupPortrait));
    EXPECT_FALSE(Showing(handler->ccpaConsentPopupLandscape));
}
