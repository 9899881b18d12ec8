// The data-rights manager against a real HTTP service on loopback, with the shipped screens: what
// the requests carry, how each flow ends (screen, error box, stored code, deleted data), and that
// every loading operation it starts is ended.
#include "services/net/ServicesTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/sinks/KivoAppsFlyerManager.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "services/datarights/screens/KivoUserDataRightsConfirmationController.h"
#include "services/datarights/screens/KivoUserDataRightsOptOutController.h"
#include "services/datarights/screens/KivoUserDataRightsRequestStatusController.h"
#include "services/datarights/screens/KivoUserDataRightsRevokedController.h"
#include "services/net/KivoNetworkingManager.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {

// The least a game manager needs for the deletion flow: it has no game logic or settings, and it
// counts how often the data is deleted.
class RightsGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(RightsGameManager, KivoGameManagerBase)
  public:
    int deletions = 0;
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
    void DeleteGameData(bool allowSaving) override {
        // The base still does its own deletion after the count, so the test sees the real effects
        // as well as the number of calls.
        ++deletions;
        KivoGameManagerBase::DeleteGameData(allowSaving);
    }
};

/// The data-rights service: records every request and answers as told.
class RightsServer {
  public:
    // `path` is already decoded while `target` is the raw request line's form with the query, so
    // escaping can be checked only on `target`. `hasOptOut` is kept apart because a missing
    // parameter also reads as an empty string.
    struct Seen {
        std::string method, path, target, body, country, regime, optOut, token;
        bool hasOptOut = false;
    };
    // The handlers run on the server's threads while the test body runs on its own, so the request
    // list is read and extended under this lock.
    std::mutex mutex;
    std::vector<Seen> seen;
    int portabilityStatus = 200;
    std::string portabilityBody = R"({"claimCode":"QX-17","requestStatus":"In Progress"})";
    std::string statusBody = R"({"claimCode":"ignored","requestStatus":"Opened"})";

    // Declared after the lock, the list and the prepared answers, because its handlers use them:
    // members are built in this order and destroyed in reverse, so the server goes first.
    LoopbackServer server{[this](httplib::Server& s) {
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            // The values are matched to the fields of `Seen` by position, so a field added or
            // moved there must be added or moved here too.
            seen.push_back({req.method, req.path, req.target, req.body, req.get_param_value("c"),
                            req.get_param_value("r"), req.get_param_value("optOut"),
                            req.get_header_value("ApplicationToken"), req.has_param("optOut")});
        };
        s.Get("/dr/version", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(R"({"version":1})", "application/json");
        });
        s.Post("/dr/consent", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("{}", "application/json");
        });
        s.Post("/dr/revoke", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("{}", "application/json");
        });
        s.Post("/dr/portability", [this, record](const httplib::Request& req, httplib::Response& res) {
            // Recording comes before the lock below, since `record` takes the same mutex and a
            // std::mutex must not be locked twice by one thread.
            record(req);
            std::lock_guard lock(mutex);
            res.status = portabilityStatus;
            res.set_content(portabilityBody, "application/json");
        });
        // The pattern needs at least one character after the slash, so a status question with an
        // empty claim code would match no handler and would not be recorded.
        s.Get(R"(/dr/portability/(.+))", [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::lock_guard lock(mutex);
            res.set_content(statusBody, "application/json");
        });
    }};

    std::vector<Seen> Requests() {
        // The list is copied under the lock, so the caller can look through the copy while further
        // requests arrive.
        std::lock_guard lock(mutex);
        return seen;
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return seen.size();
    }
};

}  // namespace

REFLECT(RightsGameManager) {}

namespace {

using Flags = KivoUserDataRightsFlags;
using Designation = Flags::UserDataRightsDesignation;

// Builds just enough of the app for the manager to run its flows: timers, tweens, networking,
// analytics, a canvas with the loading indicator, and the manager itself. The service address
// points at the loopback server, whose request count and the indicator's operation count are what
// the tests mostly check.
class DataRightsManagerTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        DesktopPlugins::Install();
        // The roots must be set and the content reloaded before the first Template::Load below.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        // The server's address is known only at run time, so it is joined into the settings text
        // here, ahead of the networking component and the manager.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            R"({"saveCipherKey":"Cv8kQ2pZ"})",
            R"({"services":{"token":"local://token","dataRights":")" + rights.server.Url("/dr") + R"("}})"));
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        Node::Create("Net")->AddComponent<KivoNetworkingManager>();
        analytics = Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
        analytics->advertisingID = KivoAnalyticsManager::ZERO_ADVERTISING_ID;
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        Node* loading = Node::Create("Loading", root, &RectTransform::StaticType());
        indicator = loading->AddComponent<KivoLoadingIndicator>();
        ui->loadingIndicator = Ref<KivoLoadingIndicator>(indicator);
        Node* holder = Node::Create("Rights");
        // The node stays inactive until all four screen templates are assigned, so the manager
        // first becomes active with them in place.
        holder->SetActive(false);
        manager = holder->AddComponent<KivoUserDataRightsManager>();
        manager->userDataRightsConfirmationPrefab = Template::Load("services/datarights/screens/Confirmation");
        manager->userDataRightsRequestStatusPrefab = Template::Load("services/datarights/screens/RequestStatus");
        manager->userDataRightsRevokedPrefab = Template::Load("services/datarights/screens/Revoked");
        manager->userDataRightsOptOutPrefab = Template::Load("services/datarights/screens/OptOut");
        holder->SetActive(true);
    }
    void TearDown() override {
        // The scene goes first, while the bridge and the services its components may use are still
        // there. The resource roots are shared by the whole process, so they are put back and the
        // content is reloaded for the tests that follow.
        SceneManager::instance().Reset();
        JavaBridge::Reset();
        ServicesTest::TearDown();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    // The regime must be set before the approval, which writes that regime's keys. Without the
    // acknowledgement the consent counts as pending, and the next sign-in sends it.
    void Consented(Designation regime, bool acknowledged) {
        Flags::currentUserDataRightsDesignation = regime;
        Flags::UserConsentApproved();
        if (acknowledged) Flags::UserConsentAcknowledged();
    }
    /// Waits for `count` requests and their answers on the main thread.
    void Answered(size_t count) {
        // `count` is the total since the test began, not the number of new requests. A failure
        // here leaves only this helper, and the test body goes on.
        ASSERT_TRUE(PumpUntil([&] { return rights.Count() >= count; }));
        for (int i = 0; i < 20; ++i) {  // the answers follow their requests
            MainThread::RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // After at least 100 ms of further pumping the total must still be exact, so a request
        // sent once too often fails here as well.
        EXPECT_EQ(rights.Count(), count);
    }
    template <class T>
    T* Showing() const {
        // Null when no view of this type is showing, which the tests use to check that a screen is
        // absent.
        return ui->GetShowingUI<T>();
    }
    std::string ShownBoxTitle() const {
        // Without a message box the title is an empty string, so comparing with "" checks that no
        // box came up.
        auto* box = Showing<KivoMessageBoxController>();
        return box && box->currentlyDisplayedElement() ? box->currentlyDisplayedElement()->titleText->text() : "";
    }
    /// Types the word shown on the confirmation screen and confirms.
    void Confirm(std::string_view typed) {
        auto* screen = Showing<KivoUserDataRightsConfirmationController>();
        ASSERT_NE(screen, nullptr);
        auto* e = screen->currentlyDisplayedElement();
        e->confirmationInputField->setText(typed);
        // The screen has a copy and a delete button, and the one active on its node belongs to the
        // current flow.
        Button* confirm =
            e->confirmCopyButton->node().activeSelf() ? e->confirmCopyButton.get() : e->confirmDeleteButton.get();
        // Invoking the click event directly runs its listeners even when the button is disabled,
        // so this check is what proves that the typed word was accepted.
        ASSERT_TRUE(confirm->IsInteractable());
        confirm->onClick.Invoke();
    }

    // Being a member, the server is running before SetUp asks for its address. The raw pointers
    // below refer to components on scene nodes and must not be used once TearDown has reset the
    // scene.
    RightsServer rights;
    KivoTimerManager* timers = nullptr;
    KivoAnalyticsManager* analytics = nullptr;
    TestUIManager* ui = nullptr;
    KivoLoadingIndicator* indicator = nullptr;
    KivoUserDataRightsManager* manager = nullptr;
};

}  // namespace

TEST_F(DataRightsManagerTest, TheSignInSendsAPendingConsentWithEveryIdentifierAndTheRegime) {
    struct Case {
        Designation regime;
        const char* r;
        bool optOut;
    };
    for (const Case& c : {Case{Designation::CCPA, "CCPA", true}, Case{Designation::GDPR, "GDPR", false},
                          Case{Designation::ROW, "ROW", false}}) {
        // Clears the previous regime's consent and acknowledgement, so each pass starts with a
        // pending consent and no stored opt-out choice.
        PreferenceStore::instance().DeleteAll();
        Consented(c.regime, false);
        const size_t before = rights.Count();
        manager->UserAuthenticatedFromSocialManager(false);
        Answered(before + 1);
        RightsServer::Seen consent = rights.Requests().back();
        EXPECT_EQ(consent.method, "POST");
        EXPECT_EQ(consent.path, "/dr/consent");
        EXPECT_EQ(consent.regime, c.r);
        // The opt-out parameter belongs to the CCPA alone; for the other two regimes it must be
        // missing altogether, not sent as false.
        EXPECT_EQ(consent.hasOptOut, c.optOut);
        if (c.optOut) EXPECT_EQ(consent.optOut, "true");  // a user who never chose counts as opted out
        EXPECT_FALSE(consent.token.empty());
        // The all-zero advertising id names nobody: it stays out; the device id goes in.
        auto body = JsonValue::Parse(consent.body);
        ASSERT_GE(body["identifiers"].size(), 1u);
        EXPECT_EQ(body["identifiers"][0]["type"].AsString(), "GID");
        for (size_t i = 0; i < body["identifiers"].size(); ++i)
            EXPECT_NE(body["identifiers"][i]["type"].AsString(), "GAID");
        // Approval alone does not set this, so it shows that the service's answer was handled.
        EXPECT_TRUE(Flags::HasUserConsentBeenAcknowledged());
    }
    // Acknowledged consent is not sent again.
    const size_t before = rights.Count();
    manager->UserAuthenticatedFromSocialManager(true);
    MainThread::RunPending();
    EXPECT_EQ(rights.Count(), before);

    analytics->advertisingID = "38400000-8cf0-11bd-b23e-10b96e40000d";
    manager->canCollectUserIdentifiers = true;
    manager->GetAllUserDataIdentifiers();
    // With a non-zero id and collection allowed, the advertising id takes the first place and the
    // device id moves behind it, hence at least two entries.
    ASSERT_GE(manager->userDataIdentifiers.size(), 2u);
    EXPECT_EQ(manager->userDataIdentifiers[0].type, "GAID");
    EXPECT_EQ(manager->userDataIdentifiers[0].value, "38400000-8cf0-11bd-b23e-10b96e40000d");
}

TEST_F(DataRightsManagerTest, AnswersThatCannotBeUsedStoreNothingShowTheErrorAndEndTheLoading) {
    // Already acknowledged, so the sign-in sends nothing and the counts in the loop hold the
    // flow's own requests.
    Consented(Designation::GDPR, true);
    manager->UserAuthenticatedFromSocialManager(false);
    struct Case {
        int status;
        const char* body;
        bool stored;
    };
    // The first row is a success status with a body that is not JSON; the third has a usable claim
    // code but a failing status. Neither may be stored, so status and content must both be right.
    const Case cases[] = {
        {200, "<html>down for maintenance</html>", false},
        {200, R"({"requestStatus":"Completed"})", false},  // no claim code to ask about later
        {500, R"({"claimCode":"QX-1"})", false},
        {200, R"({"claimCode":"QX-17","requestStatus":"In Progress"})", true},
    };
    for (const Case& c : cases) {
        rights.portabilityStatus = c.status;
        rights.portabilityBody = c.body;
        // With a code still stored the flow would ask for its status instead of showing the
        // confirmation screen that this loop types into.
        manager->portabilityRequestClaimCode.clear();
        const size_t before = rights.Count();
        manager->StartPortabilityRequestFlow();
        Answered(before + 1);  // the version check
        Confirm(" c o P y ");
        Answered(before + 3);  // the consent, then the request
        EXPECT_EQ(manager->portabilityRequestClaimCode, c.stored ? "QX-17" : "") << c.body;
        EXPECT_EQ(indicator->loadingOperationCount(), 0) << c.body;
        if (c.stored) {
            auto* status = Showing<KivoUserDataRightsRequestStatusController>();
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->currentlyDisplayedElement()->claimCodeText->text(), "QX-17");
            EXPECT_EQ(manager->portabilityRequestDateTime, KivoDateTime::Now());
        } else {
            EXPECT_EQ(ShownBoxTitle(), "Something went wrong") << c.body;
        }
        // A view left open would be found by the next case and could make it pass on the previous
        // answer.
        ui->DismissAllViewsImmediately();
    }
}

TEST_F(DataRightsManagerTest, ARecentRequestIsAskedAboutByItsEscapedCodeAnOldOneIsAskedAgain) {
    Consented(Designation::GDPR, true);
    manager->UserAuthenticatedFromSocialManager(false);
    manager->portabilityRequestClaimCode = "a/b&c d";
    // A request made exactly 365 days ago still counts as recent; one day more, as tested below,
    // makes it old.
    manager->portabilityRequestDateTime = KivoDateTime::Now().AddDays(-365);
    manager->StartPortabilityRequestFlow();
    // Two requests: the version check and the status question.
    Answered(2);
    // The slash, ampersand and space must arrive as %2F, %26 and %20. An unescaped slash would
    // split the code into two path segments. The query is cut off before comparing.
    std::string target = rights.Requests().back().target;
    EXPECT_EQ(target.substr(0, target.find('?')), "/dr/portability/a%2Fb%26c%20d");
    auto* status = Showing<KivoUserDataRightsRequestStatusController>();
    ASSERT_NE(status, nullptr);
    // "Opened" reads as in progress; the stored code is shown, not the reply's.
    EXPECT_EQ(status->currentlyDisplayedElement()->statusText->text(),
              "Your copy is being prepared. Check again later.");
    EXPECT_EQ(status->currentlyDisplayedElement()->claimCodeText->text(), "a/b&c d");
    EXPECT_TRUE(status->currentlyDisplayedElement()->urlButton->node().activeSelf());
    EXPECT_EQ(indicator->loadingOperationCount(), 0);
    ui->DismissAllViewsImmediately();

    manager->portabilityRequestDateTime = KivoDateTime::Now().AddDays(-366);
    manager->StartPortabilityRequestFlow();
    // Only the version check is added this time: the old code is not asked about, and the user is
    // led straight to confirming a new request.
    Answered(3);
    EXPECT_NE(Showing<KivoUserDataRightsConfirmationController>(), nullptr);
}

TEST_F(DataRightsManagerTest, ARequestTheServiceNoLongerKnowsLetsTheNextAskMakeANewOne) {
    Consented(Designation::GDPR, true);
    manager->UserAuthenticatedFromSocialManager(false);
    manager->portabilityRequestClaimCode = "QX-9";
    manager->portabilityRequestDateTime = KivoDateTime::Now().AddDays(-3);
    rights.statusBody = R"({"claimCode":"QX-9","requestStatus":"Unknown"})";
    manager->StartPortabilityRequestFlow();
    Answered(2);
    auto* status = Showing<KivoUserDataRightsRequestStatusController>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentlyDisplayedElement()->statusText->text(),
              "This copy can no longer be found. Ask for a new one.");
    EXPECT_EQ(status->currentlyDisplayedElement()->claimCodeText->text(), "QX-9");
    // The request is forgotten, so there is no copy for the button to open: it is not offered.
    status->ForEachLayout([](KivoUserDataRightsRequestStatusElements& e) {
        EXPECT_FALSE(e.urlButton->node().activeSelf()) << e.node().name();
        EXPECT_TRUE(e.doneButton->node().activeSelf()) << e.node().name();
    });
    ui->DismissAllViewsImmediately();

    // Asked again, as the screen says, it leads to a new request instead of the same answer.
    manager->StartPortabilityRequestFlow();
    // One more request, the version check, and no status question: the stored code was dropped
    // when the service answered "Unknown".
    Answered(3);
    EXPECT_NE(Showing<KivoUserDataRightsConfirmationController>(), nullptr);
    EXPECT_EQ(Showing<KivoUserDataRightsRequestStatusController>(), nullptr);
}

TEST_F(DataRightsManagerTest, AConsentIsCountedOnceByRegimeAndARequestIsCountedWhenSent) {
    // Logged events leave a line in the crash handler's pending messages, and the exact lines are
    // counted there. The total covers the whole test, so each name must come to 1 and not to 1 per
    // request.
    auto logged = [](const std::string& name) {
        const auto& crumbs = KivoFirebaseCrashlyticsHandler::pendingLogMessages();
        return std::count(crumbs.begin(), crumbs.end(), "[Analytics] " + name);
    };
    struct Case {
        Designation regime;
        const char* confirmed;
        const char* requested;
    };
    for (const Case& c : {Case{Designation::GDPR, "gdpr_confirm", "gdpr_portability_submit"},
                          Case{Designation::CCPA, "CCPAConfirm", "CCPADataRequest"},
                          Case{Designation::ROW, "PrivacyConfirm", "PrivacyDataRequest"}}) {
        PreferenceStore::instance().DeleteAll();
        Consented(c.regime, false);
        // Each regime makes four requests: the pending consent, the version check, the consent
        // again and the portability request. The running total therefore ends at 4, 8 and 12.
        size_t sent = rights.Count();
        manager->UserAuthenticatedFromSocialManager(false);
        Answered(++sent);
        EXPECT_EQ(logged(c.confirmed), 1) << c.confirmed;

        // Already acknowledged: the consent is sent again before the request but not counted again.
        manager->portabilityRequestClaimCode.clear();
        manager->StartPortabilityRequestFlow();
        Answered(++sent);
        Confirm("copy");
        EXPECT_EQ(logged(c.requested), 1) << c.requested;  // before any answer
        sent += 2;
        Answered(sent);
        EXPECT_EQ(rights.Requests().back().path, "/dr/portability");
        EXPECT_EQ(manager->portabilityRequestClaimCode, "QX-17");
        EXPECT_EQ(logged(c.confirmed), 1) << c.confirmed;
        ui->DismissAllViewsImmediately();
    }
}

TEST_F(DataRightsManagerTest, BeforeTheSignInNoRequestGoesOutAndTheFlowEndsInTheError) {
    Consented(Designation::GDPR, true);
    // A recent stored code would normally lead to a status question. As there was no sign-in, the
    // flow stops after the version check, so the one request seen is that check.
    manager->portabilityRequestClaimCode = "QX-2";
    manager->portabilityRequestDateTime = KivoDateTime::Now();
    manager->StartPortabilityRequestFlow();
    Answered(1);
    EXPECT_EQ(rights.Requests()[0].path, "/dr/version");
    EXPECT_EQ(ShownBoxTitle(), "Something went wrong");
    EXPECT_EQ(indicator->loadingOperationCount(), 0);
}

TEST_F(DataRightsManagerTest, DeletingTheDataShowsTheFinalScreenThenDeletesItAndReleasesEveryIndicator) {
    auto* game = Node::Create("Game")->AddComponent<RightsGameManager>();
    Consented(Designation::GDPR, false);  // the consent goes first in the chain
    manager->UserAuthenticatedFromSocialManager(false);
    Answered(1);
    // The sign-in has just had the consent acknowledged. Setting the key back to 0 makes it
    // pending again, so the deletion has to send it once more before the revocation.
    PreferenceStore::instance().SetInt(Flags::GDPR_CONSENT_ACKNOWLEDGED, 0);

    manager->StartDeleteMyDataFlow();
    Answered(2);
    EXPECT_EQ(ShownBoxTitle(), "Delete your data?");
    auto* box = Showing<KivoMessageBoxController>();
    // The second button is the one that goes on with the deletion; it opens the confirmation
    // screen that Confirm expects.
    box->currentlyDisplayedElement()->button2->onClick.Invoke();
    Confirm("delete");
    // The four are the sign-in's consent, the version check, the repeated consent and the
    // revocation, so the last two sit at indexes 2 and 3.
    Answered(4);
    EXPECT_EQ(rights.Requests()[2].path, "/dr/consent");
    EXPECT_EQ(rights.Requests()[3].path, "/dr/revoke");
    auto* revoked = Showing<KivoUserDataRightsRevokedController>();
    ASSERT_NE(revoked, nullptr);
    EXPECT_EQ(revoked->currentlyDisplayedElement()->titleText->text(), "Delete my data");
    // The back button is handled on the final screen too, and by then the game's data has been
    // deleted exactly once.
    EXPECT_TRUE(revoked->HandleBackButtonPressed());
    EXPECT_EQ(game->deletions, 1);
    EXPECT_FALSE(Flags::HasUserConsented());
    // The consent's own indicator ended too, so nothing blocks and cancelling works again.
    EXPECT_EQ(indicator->loadingOperationCount(), 0);
}

TEST_F(DataRightsManagerTest, TheCaliforniaChoiceCountsOnlyWhenChangedAndCarriesTheNewOptOut) {
    Consented(Designation::CCPA, true);
    Flags::CCPA_UserOptIn();
    // The outside analytics clients, started while the user shared their data.
    auto* attribution = Node::Create("Attribution")->AddComponent<KivoAppsFlyerManager>();
    auto* general = Node::Create("General")->AddComponent<KivoFirebaseAnalyticsManager>();
    analytics->appsFlyerManager = Ref<KivoAppsFlyerManager>(attribution);
    analytics->firebaseAnalyticsManager = Ref<KivoFirebaseAnalyticsManager>(general);
    attribution->StartSDK();
    general->OnFirebaseInitialized();
    // These are preconditions: both clients must begin in the sharing state, or the checks at the
    // end would prove nothing.
    ASSERT_EQ(attribution->partnerDataSharingFilter, "");
    ASSERT_TRUE(general->consentGranted);
    manager->UserAuthenticatedFromSocialManager(false);
    manager->ShowCaliforniaRightsPopup();
    auto* screen = Showing<KivoUserDataRightsOptOutController>();
    ASSERT_NE(screen, nullptr);
    // Switching twice returns to the stored choice, so dismissing must send no request and show no
    // message box.
    screen->OnOptOutStatusChanged();
    screen->OnOptOutStatusChanged();
    screen->Dismiss();
    // Runs whatever the dismissal queued for the main thread, so a request started from there
    // would not be missed.
    MainThread::RunPending();
    EXPECT_EQ(rights.Count(), 0u);
    EXPECT_EQ(ShownBoxTitle(), "");

    manager->ShowCaliforniaRightsPopup();
    screen = Showing<KivoUserDataRightsOptOutController>();
    ASSERT_NE(screen, nullptr);
    // The fill is the tick mark for opting out: off for the stored opt-in, and on after the click
    // below. The two switches made earlier left no trace.
    EXPECT_FALSE(screen->currentlyDisplayedElement()->optOutButtonFill->activeSelf());
    screen->currentlyDisplayedElement()->optOutButton->onClick.Invoke();
    EXPECT_TRUE(screen->currentlyDisplayedElement()->optOutButtonFill->activeSelf());
    screen->currentlyDisplayedElement()->doneButton->onClick.Invoke();
    // A single request in total: this flow sends the changed consent without a version check
    // before it.
    Answered(1);
    EXPECT_EQ(PreferenceStore::instance().GetInt(Flags::CCPA_OPT_OUT), 1);
    EXPECT_EQ(rights.Requests()[0].optOut, "true");
    EXPECT_TRUE(Flags::HasUserConsentBeenAcknowledged());
    EXPECT_EQ(ShownBoxTitle(), "California privacy rights");
    // The opt-out holds for the outside clients at once, not from the next launch on.
    EXPECT_EQ(attribution->partnerDataSharingFilter, "all");
    EXPECT_FALSE(general->consentGranted);
}

TEST_F(DataRightsManagerTest, TheWordMatchesWithoutCaseOrSpacesOnEveryLayout) {
    auto* screen = ui->CreateUserDataRightsConfirmationPopup<KivoUserDataRightsConfirmationController>(
        manager->userDataRightsConfirmationPrefab);
    ASSERT_NE(screen, nullptr);
    int confirmed = 0;
    // The word and the button are set before the view is shown. As only a delete button is given,
    // the copy button must stay hidden.
    screen->SetConfirmationCode("DELETE");
    screen->SetDeleteConfirmButton("Delete my data", [&confirmed] { ++confirmed; });
    ui->ShowView(screen);
    auto* shown = screen->currentlyDisplayedElement();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->confirmationInputField->characterLimit(), 20);
    EXPECT_FALSE(shown->confirmCopyButton->node().activeSelf());
    struct Case {
        const char* typed;
        bool matches;
    };
    // Spaces and the tab are dropped and case is ignored, but the rest must be equal: "DELETX" has
    // the right length and "DELETEE" contains the word, and both are refused.
    for (const Case& c : {Case{"", false}, Case{"delete", true}, Case{" d E l e t e\t", true}, Case{"DELETX", false},
                          Case{"DELETEE", false}}) {
        shown->confirmationInputField->setText(c.typed);
        for (auto& layout : screen->instancedLayouts) {
            EXPECT_EQ(layout->confirmDeleteButton->interactable(), c.matches) << c.typed;
            EXPECT_EQ(layout->confirmationInputField->text(), c.typed);  // the hidden layouts follow
        }
    }
    EXPECT_TRUE(screen->HandleBackButtonPressed());
    // The last text typed was wrong and the button is disabled, yet invoking the event directly
    // still reaches the callback, which is what this step checks.
    shown->confirmDeleteButton->onClick.Invoke();
    EXPECT_EQ(confirmed, 1);

    // With no word given the screen makes an eight-digit number to type.
    for (int i = 0; i < 50; ++i) {
        std::string code = KivoUserDataRightsConfirmationController::GenerateConfirmationCode();
        ASSERT_EQ(code.size(), 8u);
        EXPECT_NE(code[0], '0');
    }
    auto* numeric = ui->CreateUserDataRightsConfirmationPopup<KivoUserDataRightsConfirmationController>(
        manager->userDataRightsConfirmationPrefab);
    // No word was set on this screen, so by the time it is shown it has made its own code and
    // switched the field to digits.
    ui->ShowView(numeric);
    auto* e = numeric->currentlyDisplayedElement();
    EXPECT_EQ(e->confirmationInputField->contentType, InputContentType::IntegerNumber);
    EXPECT_EQ(e->processedConfirmationCode.size(), 8u);
}

TEST_F(DataRightsManagerTest, ARefusedServiceEndsEveryFlowInTheErrorWithNoIndicatorLeft) {
    // A port nobody listens on: bound for its number, then closed again.
    int freePort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        freePort = ntohs(address.sin_port);
        ::close(fd);
    }
    Consented(Designation::GDPR, true);
    manager->UserAuthenticatedFromSocialManager(false);
    // Replaces the address after SetUp, so the manager is otherwise ready and signed in, and only
    // the connection fails.
    manager->GDPRBaseURL->values[0].productionValue = "http://127.0.0.1:" + std::to_string(freePort) + "/dr";
    for (void (KivoUserDataRightsManager::*flow)() :
         {&KivoUserDataRightsManager::StartPortabilityRequestFlow, &KivoUserDataRightsManager::StartDeleteMyDataFlow,
          &KivoUserDataRightsManager::StartRevocationFlow}) {
        (manager->*flow)();
        // Nothing has been pumped since the flow began, so its failure cannot have been handled
        // yet and exactly one operation is open.
        EXPECT_EQ(indicator->loadingOperationCount(), 1);  // blocking while the service is asked
        ASSERT_TRUE(PumpUntil([&] { return indicator->loadingOperationCount() == 0; }));
        EXPECT_EQ(ShownBoxTitle(), "Something went wrong");
        ui->DismissAllViewsImmediately();
    }
    // The loopback service is still running, so a count of zero shows that the flows really used
    // the replaced address.
    EXPECT_EQ(rights.Count(), 0u);
}
