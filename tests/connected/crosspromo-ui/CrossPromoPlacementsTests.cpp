// Promotions on screen, against a loopback backend named by the ad parameters: the toolbar's tray and
// the results tray show the document's promotions and report their openings, impressions and clicks;
// the dated popup shows once per promotion; the play menu's card is filled once per layout. The trays'
// own mechanics (reversing a slide, closing on a touch outside, pips, visible buttons) come after.
#include "../../ads/AdsTestSupport.h"
#include "../../services/net/ServicesTestSupport.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/KivoCrossPromoSpotData.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonDataAsset.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonUI.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuManager.h"
#include "connected/crosspromo/ui/KivoCrossPromoButton.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "connected/crosspromo/ui/KivoCrossPromoTray.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "services/net/KivoNetworkingManager.h"
#include "support/SharedHost.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/web/KivoWebImageCache.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened gives an empty string rather than an error at this point.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The promotion backend: one document, pictures, and every request it was sent.
struct Backend {
    // Guards the document and the request list: the server answers on its own threads while the
    // test reads on the main one.
    std::mutex mutex;
    std::string document;
    // One entry per request in order of arrival, with the query put back on, such as
    // "/order/tray?promotionIds=1,2". Repeats are kept, because the tests count them.
    std::vector<std::string> paths;
    std::string png = ReadFile(SourcePath("build/content/art/connected/crosspromo/app_placeholder.png"));
    // Declared last so that it is destroyed first: its handler captures this object and uses the
    // mutex and the strings above, which must still exist while it can run.
    std::unique_ptr<LoopbackServer> server;

    Backend() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            // One pattern takes every GET. Only the document and the pictures have a real body;
            // any other path, the trackers among them, gets an empty text answer and is known by
            // its entry in the list alone.
            s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                std::string query;
                // The query is rebuilt from the parsed parameters, so it reads decoded and in the
                // order of the parameter map, whatever escaping the client used. That lets the
                // tests compare plain text such as "1,2,3".
                for (auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
                paths.push_back(req.path + query);
                if (req.path == "/cpx")
                    res.set_content(document, "application/json");
                else if (req.path.starts_with("/img/"))
                    res.set_content(png, "image/png");
                else
                    res.set_content("", "text/plain");
            });
        });
    }
    // Counts by prefix, so "/imp/1" also takes in "/imp/11", "/imp/12" and "/imp/13". The results
    // tray tests use this to count their three promotions together; a test that means one
    // promotion must pick a path that begins no other requested one.
    int Count(std::string_view prefix) {
        std::lock_guard lock(mutex);
        return int(std::count_if(paths.begin(), paths.end(), [&](auto& p) { return p.starts_with(prefix); }));
    }
    // Returns copies made under the lock, so the caller can compare them while further requests
    // still arrive.
    std::vector<std::string> Matching(std::string_view prefix) {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& p : paths)
            if (p.starts_with(prefix)) out.push_back(p);
        return out;
    }
    std::string Url(const std::string& path) const { return server->Url(path); }
};

// One promotion as JSON, with its trackers on this backend and every address derived from the id:
// 11 gives "/img/p11.png", "/imp/11", "/click/11" and the iOS store id "1211". The title goes in
// unescaped, so it must hold no quote or backslash. Doubled braces are literal ones to Format.
std::string Spot(const Backend& b, int id, const std::string& title) {
    return Format(R"({{"id":{0},"titleText":"{1}","imageUrl":"{2}","androidStoreUrl":"https://store.example/{0}",)"
                  R"("iOsStoreId":"12{0}","kochavaAttribution":"{3}","qnxImpressionTracker":"{4}",)"
                  R"("qnxClickTracker":"{5}","analyticsAppName":"app{0}","androidBundleId":"app.example.{0}"}})",
                  id, title, b.Url(Format("/img/p{0}.png", id)), b.Url("/attr"), b.Url(Format("/imp/{0}", id)),
                  b.Url(Format("/click/{0}", id)));
}

// Fixture for the placements: builds a document with seven tray promotions, three results
// promotions and one dated popup, starts a manager on it and hands the tests a UI root to put
// trays on. Time moves only as the tests step frames, apart from the network, which runs in real
// time and has to be waited for.
class CrossPromoPlacementsTest : public AdsTest {
  protected:
    // The graphics context is checked once for the whole suite, before its first test.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        AdsTest::SetUp();
        // 960 / 540 is about 1.78, just above the 1.75 under which a phone gets no results tray.
        Camera::SetScreenSize(540, 960);
        backend = std::make_unique<Backend>();
        const char* titles[] = {"Quillfen", "Larkspur", "Harrow", "Brindle", "Ostrava", "Calloway", "Wrenfield"};
        std::string tray, results;
        // Ids 1 to 7 take the seven titles in order, so id 1 is Quillfen and id 7 is Wrenfield.
        for (int i = 1; i <= 7; ++i) tray += (i > 1 ? "," : "") + Spot(*backend, i, titles[i - 1]);
        // Ids 11 to 13 reuse the last three titles: i = 1 gives id 11 with titles[4], Ostrava. The
        // titles alone therefore do not tell the two placements apart, but the ids in the tracker
        // paths do.
        for (int i = 1; i <= 3; ++i) results += (i > 1 ? "," : "") + Spot(*backend, 10 + i, titles[i + 3]);
        // Written without the lock because nothing can have asked for it yet: the ad parameters
        // that name this backend are set further down.
        backend->document = Format(
            R"({{"validationId":"v1","tray":{{"badgeId":"b1","qnxTrayOpenTracker":"{0}","qnxPromotionOrderTracker":"{1}",)"
            R"("promotions":[{2}]}},"resultscreen":{{"resetIndexId":"r1","qnxPromotionOrderTracker":"{3}",)"
            R"("promotions":[{4}]}},"getx":[{{"getXId":"g1","titleText":"Meet <!GameName!>'s cousin",)"
            R"("descriptionText":"A quiet game of tiles for the evening.","startDate":"2024-01-01T00:00:00",)"
            R"("endDate":"2024-01-31T00:00:00","imageUrl":"{5}","kochavaAttribution":"{6}","analyticsAppName":"tiles",)"
            R"("androidStoreUrl":"https://store.example/tiles","qnxImpressionTracker":"{7}","qnxDismissTracker":"{8}"}}]}})",
            backend->Url("/open"), backend->Url("/order/tray"), tray, backend->Url("/order/results"), results,
            backend->Url("/img/getx.png"), backend->Url("/attr"), backend->Url("/imp/getx"),
            backend->Url("/dismiss/getx"));
        // The backend's address is known only once it is running, so the settings are composed
        // here, and before the ads and the manager start.
        PlatformSettings::SetCurrent(
            PlatformSettings::FromText(Format(R"({{"saveCipherKey":"Cv4n3Kq9","services":{{"token":"local://token"}},)"
                                              R"("adParams":{{"CpxEndpointUrl":"{0}","CpxTrayResults":true}}}})",
                                              backend->Url("/cpx"))));

        // The tween and UI managers are started by hand here and updated by hand in Step, which
        // gives every test the same fixed frame time.
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        auto* scaler = root->AddComponent<CanvasScaler>();
        ui = root->AddComponent<TestUIManager>();
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = scaler;
        // The dated popup is shown in a message box, so the UI manager needs this template before
        // its first update.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();

        Node::Create("Networking")->AddComponent<KivoNetworkingManager>();
        manager = Node::Create("CrossPromo")->AddComponent<KivoCrossPromoManager>();
        // There are more tags than promotions on purpose: ten for seven in the toolbar's tray and
        // eight for three in the results tray. The tags left over get no promotion, and their
        // buttons must stay hidden.
        for (int i = 1; i <= 10; ++i) manager->crossPromoAdTags.push_back(Format("tray-{0}", i));
        for (int i = 1; i <= 8; ++i) manager->crossPromoAdTags.push_back(Format("results-tray-{0}", i));
        manager->resultsScreenTrayEnabled = true;
        // The store is still empty, so the manager starts as on a first run, with no cached
        // document and no popup marked as seen.
        manager->LoadMyData(save);
        StartAds();
        manager->DoFirstUpdate();
        // With three results promotions the third results tag is the last of them to be filled, so
        // its readiness shows that the document has arrived and has been handed out.
        ASSERT_TRUE(Pump([&] { return manager->IsCrossPromoAdReady("results-tray-3"); })) << "the document is built";
    }
    // The order matters: the server goes first, then the HTTP layer stops, and what it left for
    // the main thread is run before the base fixture takes the rest down.
    void TearDown() override {
        backend.reset();
        Http::Shutdown();
        MainThread::RunPending();
        AdsTest::TearDown();
    }
    // One frame, then a sixtieth of a second for the tweens and the UI manager. Waiting in real
    // time alone moves no slide.
    void Step() {
        Frame();
        tweens->DoUpdate({1.0f / 60, 1.0f / 60});
        ui->DoUpdate({1.0f / 60, 1.0f / 60});
    }
    // Seconds of stepped frames, not of the clock: 0.4 is about 24 calls of Step. Zero or less
    // does nothing.
    void Steps(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Step();
    }
    // Steps a frame before each check, so slides and glides go on while a request is awaited. A
    // test that needs a tray in mid-motion must look at it before it pumps.
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil([&] {
            Step();
            return done();
        });
    }
    /// A template under a strip along the bottom of the screen, as the toolbar holds its tray.
    template <class T>
    T* Make(const char* path) {
        // The strip is made at the first call and shared by later ones in the same test. Its
        // anchors span the full width at the bottom edge, so the size delta adds nothing to the
        // width and makes it 300 high.
        if (!bar) {
            bar = Node::Create("Bar", &ui->node(), &RectTransform::StaticType());
            auto* rect = bar->transformAs<RectTransform>();
            rect->setAnchorMin({0, 0});
            rect->setAnchorMax({1, 0});
            rect->setPivot({0.5f, 0});
            rect->setSizeDelta({0, 300});
        }
        Node* n = Instantiate(Template::Load(path), bar);
        // Gives null both when the template does not load and when its root lacks the component,
        // so callers can check for either with one test.
        return n ? n->GetComponent<T>() : nullptr;
    }
    /// The results tray's host, over the whole screen as the UI manager makes it.
    KivoCrossPromoResultScreenTray* MakeHost() {
        Node* n = Instantiate(Template::Load("connected/crosspromo/ResultsTrayHost"), &ui->node());
        return n ? n->GetComponent<KivoCrossPromoResultScreenTray>() : nullptr;
    }
    // Titles in button order, counting only buttons that are active along with all their parents.
    // Under a shut tray, whose content is inactive, the list is empty.
    static std::vector<std::string> ShownTitles(const std::vector<Ref<KivoCrossPromoButton>>& buttons) {
        std::vector<std::string> titles;
        for (const auto& b : buttons)
            if (b && b->node().activeInHierarchy()) titles.push_back(b->button->label->text());
        return titles;
    }
    void Keep(const std::string& name) {
        // Pictures are written only when this variable names a folder. Drawing is otherwise
        // skipped, so it is switched on for the one step that has to render before the screenshot.
        // That step also moves the animations on by a frame.
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS")) {
            EngineLoop::instance().skipDrawing = false;
            EngineLoop::instance().RequestRedraw();
            Step();
            Graphics::Screenshot((fs::path(keep) / name).string());
            EngineLoop::instance().skipDrawing = true;
        }
    }
    /// A touch on the screen point, down in one frame and up in the next.
    void Touch(Vector2 down, Vector2 up, KivoCrossPromoTray& tray) {
        Input::FeedMouseButton(0, true, down);
        Step();
        // The tray is updated once with the button down and once with it up, because its rule
        // depends on both ends of the touch: where it began and where it was let go.
        tray.DoUpdate({});
        Input::FeedMouseButton(0, false, up);
        Step();
        tray.DoUpdate({});
        Step();
    }

    std::unique_ptr<Backend> backend;
    // Lives as long as the test, so a second manager can load what a first one saved, as after a
    // restart.
    KivoDictionaryStorage save;
    // This and the pointers below do not own anything: the objects belong to their nodes in the
    // scene.
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    // The popup test destroys this manager and puts a new one here; older copies of the pointer
    // are dead from then on.
    KivoCrossPromoManager* manager = nullptr;
    Node* bar = nullptr;
};

// Follows one opening from start to end: the slide, the reports of the opening and the order, the
// glide, the impressions, two taps and the touch outside.
TEST_F(CrossPromoPlacementsTest, TheToolbarTrayShowsThePromotionsAndReportsItsOpeningImpressionsAndClicks) {
    auto* tray = Make<KivoCrossPromoTrayScrolling>("connected/crosspromo/ToolbarTray");
    ASSERT_NE(tray, nullptr);
    int closeAll = 0;
    tray->Init(Delegate<void()>::Unowned([&] { ++closeAll; }));
    EXPECT_TRUE(tray->IsTrayClosed() && !tray->tweening);
    EXPECT_FALSE(tray->trayContentContainer->activeSelf()) << "a new tray shuts at once";
    ASSERT_TRUE(tray->IsCrossPromoTrayReady());

    // No toolbar owns this tray, so the test itself tells the manager of the opening before it
    // toggles the tray.
    manager->OnTrayWillOpen(false);
    tray->ToggleCrossPromoTray(0.25f);
    // Longer than the 0.25 second slide, so the tray is fully open afterwards, with its glide
    // still ahead or under way.
    Steps(0.4f);
    ASSERT_TRUE(tray->opened);
    // Seven promotions: all seven shown (more than the five of a short tray), with two pips.
    EXPECT_EQ(
        ShownTitles(tray->crossPromoButtons),
        (std::vector<std::string>{"Quillfen", "Larkspur", "Harrow", "Brindle", "Ostrava", "Calloway", "Wrenfield"}));
    EXPECT_EQ(tray->pips.size(), 2u);
    // The opening and the order are separate requests and may land in either order.
    ASSERT_TRUE(Pump([&] { return backend->Count("/order/tray") == 1 && backend->Count("/open") == 1; }));
    // One request carries all the ids, in the order of the buttons.
    EXPECT_EQ(backend->Matching("/order/tray"), (std::vector<std::string>{"/order/tray?promotionIds=1,2,3,4,5,6,7"}));
    EXPECT_EQ(Events("treasuredata", "CP_Tray_Impression").size(), 1u);
    Keep("crosspromo_toolbar_tray.png");

    // The one-time glide ends, and the buttons in view report once each.
    Steps(1.2f);
    // The impressions are checked only after the glide, since the strip moves until then and what
    // is in view changes.
    ASSERT_TRUE(tray->hasAutoScrolled);
    ASSERT_TRUE(Pump([&] { return backend->Count("/imp/") > 0; }));
    // Each impression is its own request over a real socket: let the rest of this opening land first.
    int seen = -1;
    // Stops when two counts a quarter of a second apart agree, or after 20 rounds, about five
    // seconds. Starting from -1 forces at least one round. The final count is the baseline for the
    // repeat below.
    for (int i = 0; i < 20 && seen != backend->Count("/imp/"); ++i) {
        seen = backend->Count("/imp/");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Steps(0.1f);
    }
    // Asked again with the tray still open and the strip at rest: the same buttons are in view,
    // and they have already reported.
    tray->TriggerImpressionsOnVisibleButtons();
    Steps(0.2f);
    EXPECT_EQ(backend->Count("/imp/"), seen) << "at most one impression per button and opening";

    // A tap opens the store and reports; a second one within three seconds does nothing.
    tray->crossPromoButtons[1]->button->onClick.Invoke();
    tray->crossPromoButtons[1]->button->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return backend->Count("/click/2") == 1; }));
    EXPECT_EQ(Events("treasuredata", "CP_Tray_Click").size(), 1u);
    // Just over the three seconds for which a further tap is ignored.
    Steps(3.1f);
    tray->crossPromoButtons[0]->button->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return backend->Count("/click/1") == 1; }));

    // A touch that starts and ends outside closes the owner's trays; one that starts on it does not.
    auto* panel = tray->trayContentRect.get();
    const std::array<Vector3, 4> corners = panel->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so halfway between them is the middle of the panel.
    const Vector2 inside((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    // Near the top left of a 540 x 960 screen, far above the strip at the bottom.
    const Vector2 outside(10, 940);
    ASSERT_TRUE(tray->IsScreenPointOnTray(inside));
    // A finger that slides off the tray was dragging it, so letting go outside must not count as a
    // touch outside.
    Touch(inside, outside, *tray);
    EXPECT_EQ(closeAll, 0);
    Touch(outside, outside, *tray);
    EXPECT_EQ(closeAll, 1);
}

// A finger that lands between two pictures, or on a name, drags the strip as one on a picture does.
TEST_F(CrossPromoPlacementsTest, ADragFromTheGapBetweenTwoPromotionsScrollsTheTray) {
    auto* tray = Make<KivoCrossPromoTrayScrolling>("connected/crosspromo/ToolbarTray");
    ASSERT_NE(tray, nullptr);
    tray->Init(Delegate<void()>::Unowned([] {}));
    manager->OnTrayWillOpen(false);
    tray->ToggleCrossPromoTray(0.25f);
    // Time for both the slide and the glide. A glide still running would move the strip by itself
    // and blur what the drag did.
    Steps(2.0f);
    ASSERT_TRUE(tray->opened && tray->scrollingContent);
    auto middle = [](Component& c) {
        auto corners = c.node().transformAs<RectTransform>()->GetWorldCorners();
        return Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    };
    auto edges = [](Component& c) { return c.node().transformAs<RectTransform>()->GetWorldCorners(); };
    // Halfway between the right edge of the first button and the left edge of the second, at the
    // height of the first one's middle.
    const Vector2 gap((edges(*tray->crossPromoButtons[0])[2].x + edges(*tray->crossPromoButtons[1])[0].x) / 2,
                      middle(*tray->crossPromoButtons[0]).y);
    const Vector2 name = middle(*tray->crossPromoButtons[1]->button->label);
    const Vector2 start = tray->scrollingContent->anchoredPosition();
    for (Vector2 from : {gap, name}) {
        SCOPED_TRACE(from.x);
        // The points were measured with the strip here, and the drag before has moved it, so
        // without this the second touch would land somewhere else.
        tray->scrollingContent->setAnchoredPosition(start);
        const float before = start.x;
        Input::FeedMouseMove(from);
        Input::FeedMouseButton(0, true, from);
        Step();
        // Eight moves of 10 add up to 80 to the left. Only 40 is asked of the strip, which leaves
        // room for the distance a finger travels before it counts as a drag.
        for (int i = 1; i <= 8; ++i) {
            Input::FeedMouseMove(from - Vector2(10.0f * i, 0));
            Step();
        }
        EXPECT_LT(tray->scrollingContent->anchoredPosition().x, before - 40) << "the strip follows the finger";
        Input::FeedMouseButton(0, false, from - Vector2(80, 0));
        Step();
        // Lets any motion left over from the release run out before the next point is tried.
        Steps(1.0f);
    }
}

// Drives the tray through its host, in the order a results screen does: set up, attach, choose the
// animation, place, open. It then checks that each position reports once and that a new opening
// starts the count afresh.
TEST_F(CrossPromoPlacementsTest, TheResultsTrayShowsTheResultsPromotionsAndReportsEachPositionOncePerOpening) {
    auto* host = MakeHost();
    ASSERT_NE(host, nullptr);
    ui->resultsScreenCrossPromoTray = Ref<KivoCrossPromoResultScreenTray>(host);
    host->SetupCrossPromoTray(false, {});
    ASSERT_TRUE(host->crossPromoTray) << "a 540 x 960 phone is tall enough";
    // Tags count from 1, while the host counts positions from 0: position 1 is tag
    // "results-tray-2" and promotion 12.
    EXPECT_EQ(host->crossPromoTray->crossPromoButtons[0]->crossPromoTag, "results-tray-1");
    host->OpenCrossPromoTray(true);
    EXPECT_FALSE(host->TrayIsOpen()) << "not attached to a results screen";
    host->AttachCrossPromoTray();
    // Fixes the animation, which would otherwise be drawn at random by weight, so that the checks
    // on the bounce hold on every run.
    host->SetTrayOpenAnimTypeSelector(
        [](KivoCrossPromoTrayScrollingResultsElement&) { return ResultsTrayOpenAnimType::Bounce; });
    host->UpdateTrayOpenedPosition(0, 360);
    host->OpenCrossPromoTray(true);
    Steps(0.4f);
    ASSERT_TRUE(host->crossPromoTray->opened);
    EXPECT_EQ(ShownTitles(host->crossPromoTray->activeCrossPromoButtons),
              (std::vector<std::string>{"Ostrava", "Calloway", "Wrenfield"}));
    EXPECT_TRUE(host->crossPromoTray->inputBlocker->enabled()) << "taps wait for the bounce";
    ASSERT_TRUE(Pump([&] { return backend->Count("/order/results") == 1; }));
    EXPECT_EQ(backend->Matching("/order/results"), (std::vector<std::string>{"/order/results?promotionIds=11,12,13"}));
    auto opened = Events("treasuredata", "CP_Results_Tray_Impression");
    // Must stop the test on failure, since the next line reads the first event.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["parameters"]["parameter_cp_animation"].AsString(), "Bounce");
    Keep("crosspromo_results_tray.png");
    Steps(2.0f);
    EXPECT_FALSE(host->crossPromoTray->inputBlocker->enabled());

    // Called twice in a row on purpose: the second call finds the same buttons in view and must
    // add no request.
    host->crossPromoTray->TriggerImpressionsOnVisibleButtons();
    host->crossPromoTray->TriggerImpressionsOnVisibleButtons();
    // The reports travel on their own threads: wait for all three, then make sure none comes twice.
    ASSERT_TRUE(Pump([&] { return backend->Count("/imp/11") == 1 && backend->Count("/imp/1") >= 3; }));
    Steps(0.2f);
    // The prefix covers 11, 12 and 13. The toolbar's tray is not open here, so promotion 1 cannot
    // add to the count.
    EXPECT_EQ(backend->Count("/imp/1"), 3) << "positions 0 to 2, once each";
    EXPECT_FALSE(host->AttemptTriggerPromoImpression(1));
    EXPECT_FALSE(host->AttemptTriggerPromoImpression(10)) << "the eleventh position never reports";

    // Closing while shutting leaves it shut, and the next opening may report again.
    host->CloseCrossPromoTray(true);
    host->CloseCrossPromoTray(true);
    Steps(0.4f);
    EXPECT_FALSE(host->TrayIsOpen());
    // With false the tray opens at once, without a slide. Promotion 12 has one report from the
    // first opening, so reaching two proves that the marks were cleared.
    host->OpenCrossPromoTray(false);
    ASSERT_TRUE(Pump([&] { return backend->Count("/imp/12") == 2; })) << "a new opening reports again";
}

// Results that close while the promotions still hop stop the hops and put every picture back.
TEST_F(CrossPromoPlacementsTest, ClosingTheResultsTrayMidBouncePutsThePicturesBack) {
    auto* host = MakeHost();
    ASSERT_NE(host, nullptr);
    ui->resultsScreenCrossPromoTray = Ref<KivoCrossPromoResultScreenTray>(host);
    host->SetupCrossPromoTray(false, {});
    ASSERT_TRUE(host->crossPromoTray);
    auto& tray = *host->crossPromoTray;
    host->AttachCrossPromoTray();
    host->SetTrayOpenAnimTypeSelector(
        [](KivoCrossPromoTrayScrollingResultsElement&) { return ResultsTrayOpenAnimType::Bounce; });
    // The rest positions are taken before the opening, while nothing has moved a picture yet.
    std::vector<Vector2> rest;
    for (const auto& b : tray.crossPromoButtons) rest.push_back(b->buttonImageTransform->anchoredPosition());
    host->OpenCrossPromoTray(false);
    // The start delay plus half of the first upward move puts the first picture partway up,
    // whatever durations the template sets.
    Steps(host->startAnimDelay + host->buttonAnimUp1Duration * 0.5f);
    ASSERT_TRUE(tray.openTweenSequenceController) << "the hops are under way";
    EXPECT_GT(tray.crossPromoButtons[0]->buttonImageTransform->anchoredPosition().y, rest[0].y);
    EXPECT_TRUE(tray.inputBlocker->enabled());

    // Detaching has to do three things at once: drop the running sequence, let taps through again
    // and return each picture to its rest position. No frame is stepped before the checks, so none
    // of it may wait for an update.
    host->DetachCrossPromoTray();
    EXPECT_FALSE(tray.openTweenSequenceController);
    EXPECT_FALSE(tray.inputBlocker->enabled()) << "taps are no longer held back";
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(tray.crossPromoButtons[i]->buttonImageTransform->anchoredPosition(), rest[i]) << i;
    // A tween that was still alive would lift the picture again within this second.
    Steps(1.0f);
    EXPECT_EQ(tray.crossPromoButtons[0]->buttonImageTransform->anchoredPosition(), rest[0]) << "nothing hops on";
}

// Results that come back at a new screen size open the tray at once, the first time too: the strip is
// measured with the promotions it now shows, so they count as seen and the glide has its length.
TEST_F(CrossPromoPlacementsTest, AResultsTrayOpenedAtOnceTheFirstTimeReportsItsButtonsAndGlides) {
    auto* host = MakeHost();
    ASSERT_NE(host, nullptr);
    ui->resultsScreenCrossPromoTray = Ref<KivoCrossPromoResultScreenTray>(host);
    host->SetupCrossPromoTray(false, {});
    ASSERT_TRUE(host->crossPromoTray);
    Steps(0.2f);
    host->AttachCrossPromoTray();
    host->SetTrayOpenAnimTypeSelector(
        [](KivoCrossPromoTrayScrollingResultsElement&) { return ResultsTrayOpenAnimType::Scroll; });
    host->UpdateTrayOpenedPosition(0, 360);
    // No frame passes between the opening and the next checks, so the strip must be measured and
    // the buttons marked as seen inside this call.
    host->OpenCrossPromoTray(false);
    ASSERT_TRUE(host->crossPromoTray->opened);
    EXPECT_TRUE(host->promoImpressionArray[0] && host->promoImpressionArray[1] && host->promoImpressionArray[2])
        << "the three results promotions are in view";
    // The glide sets the strip's position as it updates, so one frame is needed before its
    // starting offset shows.
    Step();
    EXPECT_LT(host->crossPromoTray->scrollingContent->anchoredPosition().x, -1.0f)
        << "the glide starts off to the left";
    ASSERT_TRUE(Pump([&] { return backend->Count("/imp/1") == 3; }));
}

TEST_F(CrossPromoPlacementsTest, TheDatedPopupShowsOnceAndTracksItsButtons) {
    // The get-X part is built from the cached file at the next start.
    manager->SaveMyData(save);
    // The step lets the old manager go before its successor is made, so that the two do not work
    // side by side.
    Destroy(&manager->node());
    Step();
    manager = Node::Create("CrossPromo")->AddComponent<KivoCrossPromoManager>();
    manager->LoadMyData(save);
    manager->DoFirstUpdate();
    ASSERT_TRUE(manager->cpxBurstConfigured);
    // The popup shows the promotion's picture, so the download has to be in the cache before a
    // date is tried.
    ASSERT_TRUE(Pump([&] { return manager->crossPromoImageCache->IsImageCached(backend->Url("/img/getx.png")); }));

    // One second before the start date. A refusal must not mark the popup as seen, or the next
    // call would fail too.
    EXPECT_FALSE(manager->DisplayGetXPromotionForDate(DateTime(2023, 12, 31, 23, 59, 59)));
    ASSERT_TRUE(manager->DisplayGetXPromotionForDate(DateTime(2024, 1, 31, 0, 0, 0)))
        << "the window's last moment counts";
    Steps(0.5f);
    KivoMessageBoxElements* box = nullptr;
    // The message box is created under the UI root when it is needed, so the test has to look for
    // it among the children.
    ui->node().ForEachChild([&](Node& child) {
        if (auto* c = child.GetComponentInChildren<KivoMessageBoxController>()) box = c->currentlyDisplayedElement();
    });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleText->text(), "Meet 's cousin") << "no app title without a game manager";
    EXPECT_EQ(box->button1->label->text(), "No thanks");
    EXPECT_EQ(box->button2->label->text(), "Play now");
    EXPECT_TRUE(box->mainImage->texture());
    ASSERT_TRUE(Pump([&] { return backend->Count("/imp/getx") == 1; }));
    EXPECT_EQ(Events("treasuredata", "CP_Prompt").size(), 1u);
    Keep("crosspromo_getx_popup.png");
    box->OnButton1Clicked();
    ASSERT_TRUE(Pump([&] { return backend->Count("/dismiss/getx") == 1; }));
    // The seen list is saved as text, here the promotion's id followed by a byte of value 2.
    EXPECT_EQ(manager->GetSeenGetXPromoSerializeString(), "g1\x02");
    // The tenth of January lies inside the window, so only the seen mark can refuse it.
    EXPECT_FALSE(manager->DisplayGetXPromotionForDate(DateTime(2024, 1, 10, 0, 0, 0))) << "seen";
}

// Attaches the same card twice to one layout, then clicks it. The click callback and the tracker
// request are two separate paths and are checked separately.
TEST_F(CrossPromoPlacementsTest, ThePlayMenuCardIsFilledOncePerLayoutAndSendsItsClick) {
    auto* playMenu = Node::Create("PlayMenuPromo")->AddComponent<KivoCrossPromoPlayMenuManager>();
    playMenu->featureSupported = true;
    playMenu->layoutPrefabs = {Template::Load("connected/crosspromo/PlayMenuPromoTablet"),
                               Template::Load("connected/crosspromo/PlayMenuPromoPhoneLandscape"),
                               Template::Load("connected/crosspromo/PlayMenuPromoPhonePortrait")};
    auto asset = MakeShared<TavoCrossPromoPlayMenuButtonDataAsset>();
    // The promotion's name is the last part of this path, "Tiles".
    asset->setPath("data/crosspromo/Tiles");
    asset->androidPackageName = "app.example.tiles";
    // The bracketed word is a placeholder that is replaced by the loaded language when the request
    // goes out, as the check on the request shows.
    asset->qnxClickLinkAndroid = backend->Url("/menu/click?lang=[appLanguage]");
    int clicks = 0;
    asset->SetKivoCrossPromoPlayMenuButtonPromoObject(Delegate<void()>::Unowned([&] { ++clicks; }));
    Shared<KivoCrossPromoPlayMenuButtonPromo> promo = asset->GetPromoPlayButton();
    ASSERT_TRUE(promo);
    EXPECT_EQ(promo->GetScriptableObjectName(), "Tiles");
    promo->mainText = "Your partner found a new game of tiles.";
    promo->backgroundColor = Color(0.95f, 0.9f, 0.8f, 1);
    playMenu->currentPromo = promo;

    Node* column = Node::Create("Buttons", &ui->node(), &RectTransform::StaticType());
    // Something must already be in the column, or finding the card at index 0 would not prove that
    // it goes in front.
    Node::Create("Existing", column, &RectTransform::StaticType());
    const KivoLayout portrait(1, 1, -1, -1);
    playMenu->AttachCrossPromoButtonIfNeeded(portrait, *column);
    playMenu->AttachCrossPromoButtonIfNeeded(portrait, *column);
    ASSERT_EQ(playMenu->activeInstances.size(), 1u) << "a second showing makes no second card";
    EXPECT_TRUE(playMenu->IsCrossPromoButtonActive(portrait));
    EXPECT_FALSE(playMenu->IsCrossPromoButtonActive(KivoLayout(2, 2, -1, -1)));
    KivoCrossPromoPlayMenuButtonUI* card = playMenu->activeInstances[0].second.get();
    EXPECT_EQ(card->node().siblingIndex(), 0);
    EXPECT_EQ(card->mainText->text(), promo->mainText);
    EXPECT_EQ(card->buttonText->text(), "Get") << "no override keeps the template's text";
    Keep("crosspromo_play_menu_card.png");

    // The download button and the area around it lead to the same callback, so one click on each
    // makes two.
    card->downloadButton->onClick.Invoke();
    card->clickArea->onClick.Invoke();
    EXPECT_EQ(clicks, 2);
    playMenu->TrySendQNXClickEvent();
    ASSERT_TRUE(Pump([&] { return backend->Count("/menu/click") == 1; }));
    EXPECT_EQ(backend->Matching("/menu/click")[0], "/menu/click?lang=" + KivoLocalization::currentLoadedLanguage());
    playMenu->DetachCrossPromoButton();
    EXPECT_TRUE(playMenu->activeInstances.empty());
}

// A button listens for its tag becoming ready. The test checks that it takes a new promotion this
// way after its setup, and that destroying it ends the listening.
TEST_F(CrossPromoPlacementsTest, AReadyButtonFollowsAReassignmentAndLetsGoWhenDestroyed) {
    auto* tray = Make<KivoCrossPromoTrayScrolling>("connected/crosspromo/ToolbarTray");
    tray->Init({});
    KivoCrossPromoButton* first = tray->crossPromoButtons[0].get();
    first->SetupCrossPromoButton();
    EXPECT_EQ(first->button->label->text(), "Quillfen");
    // Counted while the tray is alive. The later check asks only for fewer, as other listeners may
    // remain.
    const size_t listeners = manager->CrossPromoAdReady.listenerCount();

    // A new order puts the second promotion first; the ready button follows without a new Init.
    std::rotate(manager->trayPromos.begin(), manager->trayPromos.begin() + 1, manager->trayPromos.end());
    manager->ReassignAllQnxAdTags();
    EXPECT_EQ(first->button->label->text(), "Larkspur");

    Destroy(&tray->node());
    Step();
    EXPECT_LT(manager->CrossPromoAdReady.listenerCount(), listeners);
    // Announces the tags once more with the tray gone: a listener left behind by a destroyed
    // button would be called here.
    manager->ReassignAllQnxAdTags();
}

// Uses the whole toolbar, since it is the owner that takes the next order on opening, and it holds
// a tray for each of its layouts.
TEST_F(CrossPromoPlacementsTest, EachToolbarOpeningTakesTheNextOrderOnceAndHidesPromotionsItDropped) {
    manager->midSessionTrayVariationSupported = true;
    manager->_cachedEndpointUrl = backend->Url("/cpx?promotionordering=1");
    // Two orders, given as promotion ids: the first opening takes 3 then 1, the second takes 1, 2,
    // 3.
    manager->toolbarCrossPromoTrayVariations = KivoCrossPromoManager::CrossPromoTrayVariationConfig(
        std::vector<CrossPromoTrayPromotionOrdering>{{{3, 1}}, {{1, 2, 3}}});
    Node* made = Instantiate(Template::Load("ui/menus/Toolbar"), &ui->node());
    auto* toolbar = made->GetComponent<KivoToolbarController>();
    const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
    toolbar->Init(&portrait, &phones);
    ASSERT_EQ(toolbar->instancedLayouts.size(), 2u) << "a phone holds both of its layouts";
    toolbar->SetupCrossPromoTray(true);
    ASSERT_TRUE(toolbar->IsCrossPromoTrayReady());

    // Two layouts, one opening: the first order is taken, once.
    toolbar->ToggleCrossPromoTray();
    // The index moves from 0 to 1. A value of 2 would mean that each of the two layouts had taken
    // an order of its own.
    EXPECT_EQ(manager->toolbarCrossPromoTrayVariations.currentIndex, 1);
    std::vector<int> ids;
    for (const auto& p : manager->trayPromos) ids.push_back(p->id);
    // The order replaces the list instead of only sorting it: promotions 2 and 4 to 7 are gone.
    EXPECT_EQ(ids, (std::vector<int>{3, 1}));
    EXPECT_TRUE(manager->ShouldTrayResetScrollPositionOnOpen(false));
    Steps(0.4f);
    // The tags that lost their promotion raised nothing; the opening hid their buttons.
    auto* tray = dynamic_cast<KivoCrossPromoTrayScrolling*>(toolbar->currentlyDisplayedElement()->crossPromoTray.get());
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(ShownTitles(tray->crossPromoButtons), (std::vector<std::string>{"Harrow", "Quillfen"}));

    toolbar->ForceAllCrossPromoTraysClosed();
    // The slide must be finished first, because a toggle during a slide reverses it.
    Steps(0.4f);
    EXPECT_FALSE(toolbar->IsCrossPromoTrayOpen());
    toolbar->ToggleCrossPromoTray();
    // Both orders have now been taken, so the index stands one past the last.
    EXPECT_EQ(manager->toolbarCrossPromoTrayVariations.currentIndex, 2);
}

TEST_F(CrossPromoPlacementsTest, TheSingleResultsButtonRotatesThroughTheResultsPromotions) {
    // Without a results tray the results placement is one button that moves on after each impression.
    manager->resultsScreenTrayEnabled = false;
    manager->crossPromoAdTags.push_back("result");
    manager->currentResultPromoIndex = 0;
    std::vector<int> shown;
    // Three promotions and four rounds, so that the last round shows the return to the first.
    for (int i = 0; i < 4; ++i) {
        if (i == 0)
            manager->AssignQnxAdForTag("result");
        else
            manager->ReloadCrossPromoAd("result");
        ASSERT_TRUE(manager->IsCrossPromoAdReady("result"));
        shown.push_back(manager->qnxAssignedPromos.Get("result")->id);
        // The impression is what moves the index on; the next reload then picks the promotion it
        // points to.
        manager->CrossPromoSpotImpression("result");
    }
    EXPECT_EQ(shown, (std::vector<int>{11, 12, 13, 11})) << "after the last one it starts again";
    KivoDictionaryStorage restart;
    manager->SaveMyData(restart);
    // Four impressions take the index from 0 through 1, 2 and 0 to 1. The default of -1 would show
    // that nothing had been saved.
    EXPECT_EQ(restart.GetInt(KivoCrossPromoManager::PREFS_KEY_LAST_RESULTS_INDEX, -1), 1) << "kept across restarts";
}

TEST_F(CrossPromoPlacementsTest, AReversedSlideGoesBackFromWhereItStoodAndAClosingTrayIsNotReopened) {
    auto* tray = Make<KivoCrossPromoTrayScrolling>("connected/crosspromo/ToolbarTray");
    tray->Init({});
    tray->ToggleCrossPromoTray(0.25f);
    // Less than half of the 0.25 second slide, so the tray is on its way up but not open.
    Steps(0.1f);
    const float halfway = tray->transform().localPosition().y;
    EXPECT_GT(halfway, 0.0f);
    tray->ToggleCrossPromoTray(0.25f);
    // The state flips with the toggle, before the tray has moved back.
    EXPECT_TRUE(tray->IsTrayClosed());
    Step();
    // A slide that restarted from the fully open position would jump above the point where the
    // tray stood.
    EXPECT_LE(tray->transform().localPosition().y, halfway) << "back from where it stood";
    // Forcing a tray shut is not a toggle: on a tray that is already closing it must not turn the
    // slide round again.
    tray->ForceCrossPromoTrayClosed();
    Steps(0.4f);
    EXPECT_FALSE(tray->IsTrayOpen()) << "a tray on its way shut stays shut";
    EXPECT_FALSE(tray->trayContentContainer->activeSelf());
    EXPECT_EQ(Events("treasuredata", "CP_Tray_Impression").size(), 0u) << "it never finished opening";
}

// Shutting the tray mid-glide ends the glide out of sight: nothing it would have shown counts as seen.
TEST_F(CrossPromoPlacementsTest, AGlideCutShortByClosingReportsNoButtons) {
    auto* tray = Make<KivoCrossPromoTrayScrolling>("connected/crosspromo/ToolbarTray");
    tray->Init({});
    manager->OnTrayWillOpen(false);
    tray->ToggleCrossPromoTray(0.25f);
    // Enough for the slide but not for the glide that follows, which is what the next two checks
    // rely on.
    Steps(0.4f);
    ASSERT_TRUE(tray->opened);
    ASSERT_FALSE(tray->hasAutoScrolled) << "the glide is still running";
    tray->ToggleCrossPromoTray(0.25f);
    Steps(0.4f);
    ASSERT_TRUE(tray->IsTrayClosed() && !tray->tweening);
    EXPECT_TRUE(tray->hasAutoScrolled) << "the glide ends with the tray";
    // Ending the glide normally counts the buttons in view as seen. Here the tray is already shut,
    // so the list must stay empty.
    EXPECT_TRUE(tray->seenCrossPromoButtons.empty());
}

// Below five high-priority promotions the tray still shows five; above that it shows as many as
// there are, up to the promotions available.
TEST_F(CrossPromoPlacementsTest, HighPriorityPromotionsDecideHowManyButtonsAndPipsShow) {
    struct Case {
        int highPriority;
        // The third case asks for ten, but the document has only seven promotions, so seven show,
        // with the same two pips.
        size_t shown, pips;
    } cases[] = {{3, 5, 0}, {7, 7, 2}, {10, 7, 2}};
    for (const Case& c : cases) {
        auto* tray = Make<KivoCrossPromoTrayScrolling>("connected/crosspromo/ToolbarTray");
        tray->Init({});
        manager->numHighPriorityPromos = c.highPriority;
        // The choice of buttons and pips is made here, before any slide, so the tray need not be
        // toggled.
        tray->OnTrayWillOpen();
        EXPECT_EQ(tray->activeCrossPromoButtons.size(), c.shown) << c.highPriority;
        EXPECT_EQ(tray->pips.size(), c.pips) << c.highPriority;
        EXPECT_EQ(tray->hasAutoScrolled, c.pips == 0) << "no pips, no glide";
        // Each case needs a new tray, because one that has laid its pips remembers that it did.
        Destroy(&tray->node());
        Step();
    }
}

// A reassignment between two openings shows every button whose tag got a promotion, and a later choice
// may need more pips than an earlier one: each opening keeps the cap and lays the pips it needs.
TEST_F(CrossPromoPlacementsTest, EachOpeningKeepsTheCapAndBringsBackThePipsItNeeds) {
    auto* tray = Make<KivoCrossPromoTrayScrolling>("connected/crosspromo/ToolbarTray");
    tray->Init({});
    manager->numHighPriorityPromos = 3;
    tray->OnTrayWillOpen();
    ASSERT_EQ(tray->activeCrossPromoButtons.size(), 5u);
    // Announces every tag that has a promotion, which switches on the two buttons the first
    // opening had hidden.
    manager->ReassignAllQnxAdTags();
    tray->OnTrayWillOpen();
    int shown = 0;
    // Looks at the button's own flag, not at its parents: the tray is still shut, so nothing in it
    // counts as active on screen.
    for (const auto& b : tray->crossPromoButtons) shown += b->button->node().activeSelf();
    EXPECT_EQ(shown, 5) << "the reassignment showed all seven; the opening keeps five";

    // A new document with more high-priority promotions, then a reset of the choice.
    manager->numHighPriorityPromos = 7;
    // Clearing this makes the next opening choose anew. The pips were not needed the first time,
    // so they must now be switched on again.
    tray->hasSetUpPips = false;
    tray->OnTrayWillOpen();
    EXPECT_EQ(tray->activeCrossPromoButtons.size(), 7u);
    ASSERT_EQ(tray->pips.size(), 2u);
    for (const auto& pip : tray->pips) EXPECT_TRUE(pip->node().activeSelf());
}

TEST_F(CrossPromoPlacementsTest, TheResultsTrayOpeningIsDrawnByWeightAndNeedsATallEnoughPhone) {
    // Valid means three weights that add up to about 100. A sum of 100.5 passes, 110 does not, and
    // two weights fail although they add up to exactly 100.
    EXPECT_TRUE(KivoCrossPromoResultScreenTray::AreAnimWeightsValid({0, 50, 50}));
    EXPECT_TRUE(KivoCrossPromoResultScreenTray::AreAnimWeightsValid({0.5f, 50, 50}));
    EXPECT_FALSE(KivoCrossPromoResultScreenTray::AreAnimWeightsValid({10, 50, 50}));
    EXPECT_FALSE(KivoCrossPromoResultScreenTray::AreAnimWeightsValid({50, 50}));
    auto* made = MakeHost();
    KivoCrossPromoResultScreenTray& host = *made;
    std::set<int> drawn;
    // The argument seeds the draw, so the 40 results are the same on each run. With the default
    // weights both animations turn up and None does not.
    for (int seed = 0; seed < 40; ++seed) drawn.insert(host.GetResultsTrayOpenAnimationType(seed));
    EXPECT_EQ(drawn, (std::set<int>{int(ResultsTrayOpenAnimType::Scroll), int(ResultsTrayOpenAnimType::Bounce)}));
    // The first weight belongs to None, so with all 100 on it any seed must give None.
    host.animWeights = {100, 0, 0};
    EXPECT_EQ(host.GetResultsTrayOpenAnimationType(7), int(ResultsTrayOpenAnimType::None));
    host.animWeights = {20, 20};
    EXPECT_EQ(host.GetResultsTrayOpenAnimationType(7), int(ResultsTrayOpenAnimType::None)) << "not three weights";

    Camera::SetScreenSize(540, 918);
    host.SetupCrossPromoTray(false, {});
    EXPECT_FALSE(host.crossPromoTray) << "1.7 is below the phone limit of 1.75";
    EXPECT_FALSE(host.IsResultScreenTrayReady());
    // Without a tray the height is zero, so a caller can use the answer without checking first.
    EXPECT_EQ(host.GetResultsTrayHeight(true), 0.0f);
    Camera::SetScreenSize(540, 972);
    // Setup may be called again after it was refused: the same host gets its tray once the screen
    // is tall enough, 972 / 540 = 1.8.
    host.SetupCrossPromoTray(false, {});
    EXPECT_TRUE(host.crossPromoTray) << "1.8 gets one";
}

}  // namespace

// Plain arithmetic on the tray's static helpers, so it needs neither the fixture nor a scene.
TEST(CrossPromoTrayGeometry, PipsAndVisibleButtons) {
    struct PipCase {
        float x;
        // The scroll position runs from 0 to 1. With three pips 0.5 lights the middle one, index
        // 1, and with two it already lights the second, while 0.49 does not. The far end, 1.0,
        // must stay on the last index, 2, and not run past it.
        int pips, lit;
    } pips[] = {{0.0f, 3, 0}, {0.5f, 3, 1}, {0.99f, 3, 2}, {1.0f, 3, 2}, {0.5f, 2, 1}, {0.49f, 2, 0}};
    for (const PipCase& c : pips)
        EXPECT_EQ(KivoCrossPromoTrayScrolling::PipIndexForPosition(c.x, c.pips), c.lit) << c.x << " of " << c.pips;
    // Up to five buttons fit on one page and need no pips. A sixth brings two at once, as a single
    // pip would tell nothing, and ten buttons bring three.
    EXPECT_EQ(KivoCrossPromoTrayScrolling::PipCountForButtons(5), 0);
    EXPECT_EQ(KivoCrossPromoTrayScrolling::PipCountForButtons(6), 2);
    EXPECT_EQ(KivoCrossPromoTrayScrolling::PipCountForButtons(10), 3);
    // The first of four buttons sits at 18.75 % of the content: a view from the left edge sees it
    // once it is wider than that.
    EXPECT_FALSE(KivoCrossPromoTrayScrolling::IsButtonInView(0, 4, 1000, 0, 187.5f));
    // On a content width of 1000 the first button's point is 187.5, and the bound is strict: a
    // view of exactly 187.5 misses it and 188 takes it in.
    EXPECT_TRUE(KivoCrossPromoTrayScrolling::IsButtonInView(0, 4, 1000, 0, 188));
    // A view of the left half, 0 to 500, does not reach the last of the four buttons.
    EXPECT_FALSE(KivoCrossPromoTrayScrolling::IsButtonInView(3, 4, 1000, 0, 500));
}

// A page of the toolbar's tray is five promotions (more bring pips); every tray's view holds such a
// page whole, so that no promotion of the first page is cut at the tray's edge.
TEST(CrossPromoTrayGeometry, EveryTrayViewHoldsAPageOfFiveWholePromotions) {
    for (const char* path : {"connected/crosspromo/ToolbarTray", "connected/crosspromo/ResultsTrayPhonePortrait",
                             "connected/crosspromo/ResultsTrayTablet"}) {
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        Node* made = Instantiate(Template::Load(path), root);
        auto* tray = made ? made->GetComponent<KivoCrossPromoTray>() : nullptr;
        // Inactive objects are searched too, since the tray's content may be switched off in the
        // template.
        auto* scroll = made ? made->GetComponentInChildren<ScrollView>(true) : nullptr;
        ASSERT_TRUE(tray && scroll && scroll->viewport && scroll->content) << path;
        ASSERT_GE(tray->crossPromoButtons.size(), 5u) << path;
        // No promotion is assigned here, so the buttons are switched on by hand to take their
        // place in the strip.
        for (const auto& b : tray->crossPromoButtons) b->node().SetActive(true);
        // No frame runs in this test, so the layout has to be worked out at once, before any
        // corner is read.
        LayoutRebuilder::ForceRebuildLayoutImmediate(made->transformAs<RectTransform>());
        // Measured from the strip's start, where the view stands when the tray opens.
        const auto view = scroll->viewport->GetWorldCorners();
        const float fifthRight =
            tray->crossPromoButtons[4]->node().transformAs<RectTransform>()->GetWorldCorners()[2].x;
        // Compares two widths, from the strip's left edge to the fifth button's right edge and
        // across the view, so it does not matter where on the screen the tray stands.
        EXPECT_LE(fifthRight - scroll->content->GetWorldCorners()[0].x, view[2].x - view[0].x) << path;
        // There is no fixture to clear the scene, so each template starts from an empty one.
        SceneManager::instance().Reset();
    }
}
