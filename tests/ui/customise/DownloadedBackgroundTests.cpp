// A background from a loopback content server in the customise picker: the signed manifest brings
// its tile, a tap downloads its full picture with progress on the tile, the next tap chooses it and
// the table draws it. Tiles that go back to the pool forget their download. Pictures of the tile's
// states go to build/pictures.
#include "../../ads/AdsTestSupport.h"
#include "../../cardtable/logic/TestLogic.h"
#include "../../services/net/ServicesTestSupport.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "cardtable/cards/KivoBackground.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"
#include "connected/dlc/KivoDynamicContentManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "support/LogicGameManager.h"
#include "support/SharedHost.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/web/KivoWebImageCache.h"

REFLECT(TestLogic) {}
REFLECT(TestPlayfield) {}

namespace {
namespace fs = std::filesystem;
using Type = KivoCustomizePicker::CustomizationType;
using Page = KivoCustomizePicker::CustomizationPage;

// Used on both sides: the client gets it through the platform settings, and the server signs with
// it to compare.
constexpr const char* kSecret = "s3cret";
// Must differ from the ids of the shipped backgrounds, or Arrive would find one of those without
// any manifest.
constexpr int kBackgroundId = 9001;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The content server: the manifest only to a request signed with the secret; the full picture
/// comes in slices, so that its progress can be seen.
struct ContentServer {
    // The handlers run on the server's threads; the lock keeps two manifest requests from changing
    // the counter at the same time.
    std::mutex mutex;
    std::string manifest;
    // Lets a test tell a wrongly signed request from a manifest that simply never came.
    int refused = 0;
    // Both pictures come from the built content and are in memory before the constructor's body
    // starts the server.
    std::string thumb = ReadFile(SourcePath("build/content/art/ui/customise/sample_table_thumb.png"));
    std::string full = ReadFile(SourcePath("build/content/art/ui/customise/sample_table.png"));
    // Declared last and therefore destroyed first: its handlers use the members above, which must
    // outlive it.
    std::unique_ptr<LoopbackServer> server;

    ContentServer() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            // With one request to a connection, no idle connection keeps a server thread busy
            // afterwards.
            s.set_keep_alive_max_count(1);
            // The pattern accepts whatever follows /dlc/, because the client fills its version
            // into that part of the address.
            s.Get(R"(/dlc/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                std::string text;
                // The signed text is the escaped values alone, without names or separators, in
                // this order; the secret goes at the end. Values 1, 2, 3, 4, 5 give 12345 plus the
                // secret. Another order gives another checksum, and the request is refused.
                for (const char* key : {"h", "i", "m", "td", "v"})
                    text += KivoUtil::EscapeLongDataString(req.get_param_value(key));
                if (req.get_param_value("signature") != KivoUtil::CalcMD5(text + kSecret)) {
                    ++refused;
                    res.status = 403;
                    return;
                }
                res.set_content(manifest, "application/json");
            });
            s.Get("/img/thumb.png",
                  [this](const httplib::Request&, httplib::Response& res) { res.set_content(thumb, "image/png"); });
            s.Get("/img/full.png", [this](const httplib::Request&, httplib::Response& res) {
                // The provider is called again and again until the whole size has been sent. At
                // 16384 bytes every 20 milliseconds, a picture of 160 KiB takes ten calls and at
                // least 200 milliseconds, long enough for the tile's bar to be seen moving.
                res.set_content_provider(full.size(), "image/png",
                                         [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                             std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                             // The length is what remains to be sent, so the
                                             // smaller of the two keeps the last slice from
                                             // reading past the end of the picture.
                                             sink.write(full.data() + offset, std::min<size_t>(length, 16384));
                                             return true;
                                         });
            });
        });
    }
    std::string Url(const std::string& path) const { return server->Url(path); }
};

struct Shape {
    const char* name;
    int width, height;
    KivoLayout layout;
};
// Portrait has to stay first: the tests that need a single shape take kShapes[0], and two pictures
// carry portrait in their fixed names.
const Shape kShapes[] = {{"portrait", 540, 960, KivoLayout{1, 1, 2, 2}},
                         {"landscape", 960, 540, KivoLayout{1, 2, 2, 2}},
                         {"tablet", 1024, 768, KivoLayout{2, 2, 2, 2}}};

// Arrive brings the background into the catalogue over two starts of the manager, OpenPicker shows
// it, TileOf finds its tile, and Pump runs frames until the network has answered. A table without
// a dealt game stands ready to draw the choice.
class DownloadedBackgroundTest : public AdsTest {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        AdsTest::SetUp();
        // Screenshots need drawing, so it is switched on after the base class has done its own
        // set-up.
        EngineLoop::instance().skipDrawing = false;
        (void)KivoLocalization::GetTranslatedValue(LocKey::Kivo(static_cast<int32_t>(0xE8D38DB9u)));
        // The server has to run before the manifest is written, since the manifest carries the
        // server's own addresses.
        content = std::make_unique<ContentServer>();
        // Doubled braces are the format's way to write a literal brace. Of the placeholders, 0 is
        // the id, 1 the thumbnail's address and 2 that of the full picture.
        content->manifest =
            Format(R"({{"promotions":[],"backgrounds":[{{"name":"Harbour","uniqueId":{0},"thumbnailImage":"{1}",)"
                   R"("isActive":true,"displayOrder":1,"mainAsset":{{"asset1x":"{2}"}},"scaleMode":"Crop",)"
                   R"("rotationMode":"DontRotate","portraitCropMode":"Center",)"
                   R"("cropPortrait":{{"xOffset":0,"yOffset":0,"xScale":1,"yScale":1}},"landscapeCropMode":"Center",)"
                   R"("cropLandscape":{{"xOffset":0,"yOffset":0,"xScale":1,"yScale":1}}}}]}})",
                   kBackgroundId, content->Url("/img/thumb.png"), content->Url("/img/full.png"));
        // Endpoint and secret are in the settings before StartManager creates the first manager.
        // The bracketed part of the address is left for the client to fill in.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            Format(R"({{"saveCipherKey":"Cv4n3Kq9","adParams":{{"DlcEndpointUrl":"{0}","DlcEndpointUrlSecret":"{1}",)"
                   R"("DlcRefreshId":"r1"}}}})",
                   content->Url("/dlc/[clientVersion]"), kSecret)));
        options = DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
        ASSERT_TRUE(options);
        options->LoadRuntimeDefinitions();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
        logic->setEnabled(false);  // the logic of a table that is not dealt
        logic->playfield = Node::Create("Playfield")->AddComponent<TestPlayfield>();
        Node* table = Node::Create("Background", &logic->playfield->node());
        // The renderer and its material are added before the KivoBackground component, which draws
        // through them. The material is a new one, so changing its texture touches nothing else.
        table->AddComponent<MeshRenderer>()->setSharedMaterial(MakeShared<Material>(Shader::Find("Unlit/Texture")));
        logic->playfield->_background = Ref<KivoBackground>(table->AddComponent<KivoBackground>());
        logic->playCustomizationOptions = options;
        // The table starts with a background from the catalogue, so the later change to the
        // downloaded one is a real change.
        logic->currentBackground = options->GetBackgroundForIdOrDefault(0);
        gm = Node::Create("GameManager")->AddComponent<LogicGameManager>();
        gm->setEnabled(false);
        gm->logic = logic;
    }
    // The server goes before the client's network is shut down. Callbacks that are still queued
    // then run while the scene and the options exist, and only after that does the base class take
    // those down.
    void TearDown() override {
        manager = nullptr;
        content.reset();
        Http::Shutdown();
        MainThread::RunPending();
        AdsTest::TearDown();
    }
    /// A start of the app with the hooks a game that drives the manager would call.
    void StartManager() {
        // A second call is a restart: the old manager writes its state to save before it is
        // destroyed, and the new one reads it back from there.
        if (manager) {
            manager->SaveMyData(save);
            Destroy(&manager->node());
        }
        Frame();
        manager = Node::Create("Dlc")->AddComponent<KivoDynamicContentManager>();
        // The saved state is loaded before the first update, so that the update can use the
        // manifest that an earlier start has stored.
        manager->LoadMyData(save);
        ads->DoFirstUpdate();
        ads->InitializeAds(true, true);
        Frame();
        manager->DoFirstUpdate();
    }
    // Runs a frame and the manager's update until done returns true, and tells whether it did. The
    // update is called by hand because the game manager is disabled. StartManager must have run
    // before.
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil(
            [&] {
                Frame();
                manager->DoUpdate({1.0f / 60, 1.0f / 60});
                return done();
            },
            20);
    }
    /// The manifest fetched at one start and read at the next, its thumbnail in the catalogue.
    Shared<KivoBackgroundDefinition> Arrive() {
        StartManager();
        // The checksum is empty until a manifest has been taken in, so it marks the end of the
        // fetch. If it never comes, the empty result lets the caller's check fail.
        if (!Pump([&] { return !manager->lastManifestMd5.empty(); })) return {};
        // This restart is needed: the fetched manifest is applied from the saved state, not by the
        // manager that fetched it.
        StartManager();
        Shared<KivoBackgroundDefinition> found;
        // The assignment is intended: it keeps the background for the return and ends the wait
        // once there is one. On a time-out, found stays empty.
        Pump([&] { return bool(found = options->GetBackgroundForId(kBackgroundId)); });
        return found;
    }
    // Replaces the canvas of an earlier call, so pickers and tiles obtained before are gone and
    // must be looked up again. Returns null when the template or its controller is absent.
    KivoCustomizePickerController* OpenPicker(const Shape& shape) {
        if (canvas) Destroy(canvas);
        SharedHost()->SetSize(shape.width, shape.height);
        Camera::SetScreenSize(shape.width, shape.height);
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        Node* made = Instantiate(Template::Load("ui/customise/CustomizePicker"), canvas);
        auto* picker = made ? made->GetComponent<KivoCustomizePickerController>() : nullptr;
        if (!picker) return nullptr;
        picker->Init(&shape.layout, &supported);
        // Counts the requests for a preview, which is how the tests see whether a tap has chosen
        // something.
        picker->SetPreviewButtonCB([this] { ++previews; });
        picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
        return picker;
    }
    // Tiles without a model, such as the one that adds a photo, are passed over. The result is
    // null when the background is not listed, and the tile can be handed to another option once
    // the tab changes.
    static KivoCustomizeItem* TileOf(KivoCustomizePickerController& picker) {
        for (const auto& tile : picker.currentlyDisplayedElement()->activeViews)
            if (tile->Model() && tile->Model()->UniqueId() == kBackgroundId) return tile.get();
        return nullptr;
    }
    // Only frames run here, without the manager's update. The requested redraw makes sure the
    // picture holds the state that the test has just checked.
    void Draw(const std::string& name) {
        for (int i = 0; i < 3; ++i) Frame();
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        fs::create_directories(SourcePath("build/pictures"));
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures/" + name + ".png").string()));
    }
    static std::string Status(const KivoCustomizeItem& tile) { return tile.lblDownloadStatus->text(); }
    // A null node counts as hidden, and so does an active node below an inactive parent.
    static bool Shown(const Node* n) { return n && n->activeInHierarchy(); }

    std::unique_ptr<ContentServer> content;
    // Belongs to the fixture, not to a manager, and so carries the state from one start to the
    // next.
    KivoDictionaryStorage save;
    KivoDynamicContentManager* manager = nullptr;
    Shared<KivoCustomizationOptions> options;
    TestLogic* logic = nullptr;
    LogicGameManager* gm = nullptr;
    Node* canvas = nullptr;
    int previews = 0;
    const KivoLayout supported{3, 3, 2, 2};
};

// Follows one background through its states in order: offered, downloading, ready, chosen and
// drawn. Each step builds on the one before, so a failed precondition ends the test.
TEST_F(DownloadedBackgroundTest, ASignedManifestBringsABackgroundThatIsDownloadedChosenAndDrawn) {
    Shared<KivoBackgroundDefinition> bg = Arrive();
    ASSERT_TRUE(bg) << "the downloaded background never joined the catalogue";
    EXPECT_EQ(content->refused, 0);
    // The same object under its downloadable type, which gives access to the hint that later steps
    // wait for.
    auto dlc = bg.As<KivoDynamicContentBackgroundDefinition>();
    ASSERT_TRUE(dlc);

    // Listed with its thumbnail and the offer to download, and not chosen by a tap.
    for (const Shape& shape : kShapes) {
        KivoCustomizePickerController* picker = OpenPicker(shape);
        ASSERT_TRUE(picker);
        KivoCustomizeItem* tile = TileOf(*picker);
        ASSERT_TRUE(tile) << shape.name;
        EXPECT_TRUE(Shown(tile->parentDownloadingOverlay.get())) << shape.name;
        EXPECT_TRUE(Shown(tile->downloadIcon.get()));
        EXPECT_FALSE(Shown(&tile->sliderDownloadProgress->node()));
        EXPECT_EQ(Status(*tile), "Tap to download");
        EXPECT_NE(tile->targetImage->texture(), Texture::White()) << "its thumbnail shows";
        EXPECT_FALSE(Shown(tile->darkModeIcon.get()));
        for (const auto& other : picker->currentlyDisplayedElement()->activeViews)
            if (other->Model() && other->Model()->UniqueId() == 9)
                EXPECT_TRUE(Shown(other->darkModeIcon.get())) << "the dark table's background carries the moon";
        Draw(std::string("customise_dlc_offered_") + shape.name);
    }
    // The loop ended on the tablet shape; the picker is opened anew for portrait, and the tile has
    // to be fetched from this new picker.
    KivoCustomizePickerController* picker = OpenPicker(kShapes[0]);
    KivoCustomizeItem* tile = TileOf(*picker);
    ASSERT_TRUE(tile);
    // The first tap only starts the download: the pending choice stays as it was and no preview is
    // asked for.
    tile->OnPointerClick();
    EXPECT_NE(picker->pendingBackground(), bg);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(manager->numberOfInitiatedDownloads, 1u);
    EXPECT_EQ(Status(*tile), "Downloading…");
    EXPECT_FALSE(Shown(tile->downloadIcon.get()));
    tile->OnPointerClick();
    EXPECT_EQ(manager->numberOfInitiatedDownloads, 1u) << "a tap while it downloads is ignored";

    // Progress moves on the tile's bar; the picture is taken part way.
    ASSERT_TRUE(Pump([&] { return tile->sliderDownloadProgress->value() > 0.2f; }));
    EXPECT_TRUE(Shown(&tile->sliderDownloadProgress->node()));
    // Together with the wait for more than 0.2, this shows that the bar was caught part way and
    // did not jump from empty to full.
    EXPECT_LT(tile->sliderDownloadProgress->value(), 0.99f);
    Draw("customise_dlc_downloading_portrait");
    // The hint is set once the full picture has arrived, so it serves as the sign that the
    // download is over.
    ASSERT_TRUE(Pump([&] { return dlc->shouldShowTapToView(); }));
    EXPECT_EQ(Status(*tile), "Tap to view");
    EXPECT_FALSE(Shown(&tile->sliderDownloadProgress->node()));
    EXPECT_FALSE(Shown(tile->downloadIcon.get()));
    Draw("customise_dlc_ready_portrait");

    // Now it is an option like the others, and the table draws its full picture.
    tile->OnPointerClick();
    EXPECT_EQ(picker->pendingBackground(), bg);
    EXPECT_EQ(previews, 1);
    // The tap left only a pending choice in the picker; the test applies it to the table itself.
    logic->ChangeBackground(picker->pendingBackground());
    KivoBackground* drawn = logic->playfield->background();
    ASSERT_TRUE(drawn->picture());
    // The width tells the full picture from its thumbnail.
    EXPECT_EQ(drawn->picture()->width(), 1600);
    EXPECT_EQ(logic->playfield->background()->meshRenderer->sharedMaterial()->mainTexture(), drawn->picture());
    EXPECT_FALSE(dlc->shouldShowTapToView()) << "showing it on the table clears the hint";
    EXPECT_EQ(manager->GetBackgroundForId(kBackgroundId), dlc) << "a saved choice of it can be loaded again";
}

TEST_F(DownloadedBackgroundTest, APooledTileForgetsTheDownloadOfItsLastOption) {
    Shared<KivoBackgroundDefinition> bg = Arrive();
    ASSERT_TRUE(bg);
    auto dlc = bg.As<KivoDynamicContentBackgroundDefinition>();
    KivoCustomizePickerController* picker = OpenPicker(kShapes[0]);
    KivoCustomizeItem* tile = TileOf(*picker);
    ASSERT_TRUE(tile);
    // Makes sure the tile really held the download before; without this, the checks after the
    // recycling could pass for no reason.
    ASSERT_TRUE(tile->dlcModel);
    // The background leaves the grid: its tile returns to the pool and comes back for another option.
    options->runTimeBackgrounds.erase(
        std::remove(options->runTimeBackgrounds.begin(), options->runTimeBackgrounds.end(), bg),
        options->runTimeBackgrounds.end());
    // Going to the card backs and returning makes the picker fill its grid again, now from the
    // list without the removed background.
    picker->OnTabChanged(2);
    picker->OnTabChanged(0);
    for (const auto& view : picker->currentlyDisplayedElement()->activeViews) {
        EXPECT_FALSE(view->dlcModel);
        EXPECT_FALSE(view->IsLockShown());
        EXPECT_FALSE(Shown(view->parentDownloadingOverlay.get()));
    }
    KivoCustomizeItem* photo = picker->currentlyDisplayedElement()->activeViews.front().get();
    ASSERT_FALSE(photo->Model()) << "the add-photo tile comes first";
    photo->OnPointerClick();
    EXPECT_EQ(manager->numberOfInitiatedDownloads, 0u) << "a recycled tile never starts the old option's download";
    // The test still holds the removed background and can raise its progress. A tile that was
    // still listening would show its bar at half.
    dlc->onDownloadProgress().Trigger(0.5f);
    for (const auto& view : picker->currentlyDisplayedElement()->activeViews)
        EXPECT_FALSE(Shown(&view->sliderDownloadProgress->node()));
}

TEST_F(DownloadedBackgroundTest, ClosingThePickerMarksDownloadedBackgroundsAsViewed) {
    Shared<KivoBackgroundDefinition> bg = Arrive();
    ASSERT_TRUE(bg);
    auto dlc = bg.As<KivoDynamicContentBackgroundDefinition>();
    // Setting the flag directly gives the state after a finished download without running one.
    dlc->_shouldShowTapToView = true;
    KivoCustomizePickerController* picker = OpenPicker(kShapes[0]);
    ASSERT_TRUE(picker);
    EXPECT_EQ(Status(*TileOf(*picker)), "Tap to view");
    // No tile is tapped here: closing the picker alone has to clear the hint.
    picker->ViewWasDismissed();
    EXPECT_FALSE(dlc->shouldShowTapToView());
}
}  // namespace
