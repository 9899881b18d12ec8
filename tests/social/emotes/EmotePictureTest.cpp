// The emote menu drawn for real over the felt, open on its first page, with the reply bubble: the
// pictures are kept in build/pictures (emote_menu_portrait.png, emote_menu_landscape.png,
// emote_menu_tablet.png). Beside them, sheets of every emote and avatar in both styles.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoReplyBubbleController.h"
#include "support/SharedHost.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"

namespace {
// Fills in the questions a game would answer, with the user at seat 0, no open menu buttons and a
// zero menu position, so the menu can be built with no card table in the scene.
class PictureEmoteManager : public TavoEmoteManager {
    CORVANE_OBJECT(PictureEmoteManager, TavoEmoteManager)
  public:
    bool IsFeatureSupported() const override { return true; }
    int GetAppUserIndex() const override { return 0; }
    std::vector<Button*> GetOpenEmoteMenuButtons() override { return {}; }
    Vector3 GetAppUserEmoteMenuPosition() override { return {}; }
};
REFLECT(PictureEmoteManager) {}

// Tests here share one host and one engine loop, so whatever a test leaves in the scene would show
// up in the next picture; TearDown clears it.
class EmotePicture : public ::testing::Test {
  protected:
    // A fatal check at suite level: without a GL context there is nothing to draw on, and the
    // tests below use the host without checking it again.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        DesktopPlugins::Install();
        // The roots are set before the loader reloads, so the reload works from these two folders.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        // The scene goes first, then one frame runs, so the loop has passed through an empty scene
        // before another test adds nodes.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        ::unsetenv("LC_ALL");
    }
};
}  // namespace

// Builds the scene anew for each screen size, lets the opening play out, takes the picture and
// clears the scene again.
TEST_F(EmotePicture, TheMenuOpenOverTheUsersSeat) {
    std::filesystem::create_directories(SourcePath("build/pictures"));
    // The tablet flag has to be given by hand because the size does not tell: 960x540 and 1024x768
    // are both wider than high and both count as landscape below.
    for (auto [w, h, tablet, name] :
         {std::tuple{540, 960, false, "emote_menu_portrait"}, std::tuple{960, 540, false, "emote_menu_landscape"},
          std::tuple{1024, 768, true, "emote_menu_tablet"}}) {
        // Host and camera get the same size before the canvas exists, so the layout is worked out
        // for the surface it is drawn on.
        SharedHost()->SetSize(w, h);
        Camera::SetScreenSize(w, h);
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
        Node* managerNode = Node::Create("Emotes");
        // The node stays off until the configuration is set, so anything the manager does on
        // becoming active finds it there.
        managerNode->SetActive(false);
        auto* manager = managerNode->AddComponent<PictureEmoteManager>();
        manager->configuration = DataAsset::Load<TavoEmoteConfiguration>("data/social/emotes/EmoteConfiguration");
        managerNode->SetActive(true);

        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        Node* felt = Node::Create("Felt", canvas, &RectTransform::StaticType());
        felt->AddComponent<Image>()->setSprite(Resources::Load<Sprite>("art/kit/felt"));
        // Anchors at opposite corners with a zero size delta stretch the felt over the whole
        // canvas.
        felt->transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
        felt->transformAs<RectTransform>()->setSizeDelta({0, 0});
        // The user's seat sits low in the middle; the menu is centred on it.
        Node* seat = Node::Create("Seat", canvas, &RectTransform::StaticType());
        auto* seatRect = seat->transformAs<RectTransform>();
        // Both anchors on one point and no size make the seat a mere point, half way across and a
        // fifth of the way up.
        seatRect->setAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
        seatRect->setSizeDelta({0, 0});

        // Passed by address to both controllers, so it must live as long as they may use it; as a
        // local of the loop body it outlasts the scene reset at the end of the pass.
        KivoLayout layout;
        layout.device = int32_t(tablet ? LayoutDevices::Tablet : LayoutDevices::Phone);
        layout.orientation = int32_t(w > h ? LayoutOrientations::Landscape : LayoutOrientations::Portrait);
        auto* menu =
            Instantiate(Template::Load("social/emotes/EmoteMenu"), seat)->GetComponent<TavoEmoteMenuController>();
        auto* reply =
            Instantiate(Template::Load("social/emotes/ReplyBubble"), seat)->GetComponent<TavoReplyBubbleController>();
        ASSERT_TRUE(menu && reply);
        menu->Init(&layout, &layout);
        reply->Init(&layout, &layout);
        // The manager owns the UI manager. The menu is linked before the refresh, so that the
        // refresh has a menu to fill with the equipped emotes.
        manager->emoteUIManager = std::make_unique<TavoEmoteUIManager>();
        manager->emoteUIManager->playerEmoteMenuController = Ref<TavoEmoteMenuController>(menu);
        manager->emoteUIManager->RefreshEquippedEmoteMenu();
        menu->ShowEmoteMenu();
        // The two wide sizes also show the reply bubble, set 520 units right of the seat because
        // the menu is centred there; the portrait picture has the menu alone.
        if (w > h) {
            reply->OpenReplyBubbleFtue();
            reply->node().transformAs<RectTransform>()->setAnchoredPosition({520, 0});
        }

        // Forty frames of 1/60 s are about 0.67 s, time for the opening movement before the
        // picture is taken.
        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
        // The redraw is asked for before the last tick, so that this tick draws the frame the
        // screenshot reads.
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures").string() + "/" + name + ".png")) << name;
        // Without the reset, the next size would be drawn with this one's canvas and managers
        // still in the scene.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
}

// Every picture of a kind in the modern style on the left and the classic one on the right, by file
// name: both styles have the same pictures, and each loads.
TEST_F(EmotePicture, SheetsOfEveryEmoteAndAvatarInBothStyles) {
    namespace fs = std::filesystem;
    std::filesystem::create_directories(SourcePath("build/pictures"));
    const fs::path bundles = SourcePath("content/AssetBundles/Android");
    // One picture sheet. Columns count for one style, so a sheet is twice as wide, and a cell's
    // edge is in canvas units with the margin included.
    struct Sheet {
        const char* name;
        const char* kind;  // the bundle's name without its style
        int columns;
        float cell;
    };
    for (const Sheet& sheet :
         {Sheet{"emote_sheet", "emotes", 8, 110}, Sheet{"avatar_sheet_relaxed", "avatars_relaxed", 8, 90},
          Sheet{"avatar_sheet_leagues", "avatars_leagues", 9, 78}}) {
        SCOPED_TRACE(sheet.name);
        std::vector<std::string> names[2];
        const char* styles[2] = {"modern", "classic"};
        for (int s = 0; s < 2; ++s) {
            // Kind and style make the folder name, such as emotes_modern. The iterator throws if
            // the folder does not exist, which fails the test.
            for (const auto& entry : fs::directory_iterator(bundles / (std::string(sheet.kind) + "_" + styles[s])))
                if (entry.path().extension() == ".svg") names[s].push_back(entry.path().stem().string());
            // A directory is listed in no fixed order; sorting makes the two lists comparable and
            // puts a picture in the same cell on both sides.
            std::sort(names[s].begin(), names[s].end());
        }
        // A mismatch is reported but the sheet is still drawn, which helps to see what differs; an
        // empty modern list ends the test.
        EXPECT_EQ(names[0], names[1]) << "both styles draw the same pictures";
        ASSERT_FALSE(names[0].empty());
        // Division rounded up: 31 pictures in 8 columns give (31 + 7) / 8 = 4 rows.
        const int rows = int((names[0].size() + size_t(sheet.columns) - 1) / size_t(sheet.columns));
        // Half a sheet is its columns plus 20 on either side. Eight cells of 110 give 920, so the
        // sheet is 1840 wide; four rows with 120 for title and margin make it 560 high.
        const float half = sheet.cell * float(sheet.columns) + 40;
        const int w = int(2 * half), h = int(sheet.cell * float(rows) + 120);
        SharedHost()->SetSize(w, h);
        Camera::SetScreenSize(w, h);
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        // Anchor and pivot at the top left and a negated y let callers count downwards from the
        // top of the sheet.
        auto place = [](Node* n, Vector2 topLeft, Vector2 size) {
            auto* rt = n->transformAs<RectTransform>();
            rt->setAnchors({0, 1}, {0, 1});
            rt->setPivot({0, 1});
            rt->setSizeDelta(size);
            rt->setAnchoredPosition({topLeft.x, -topLeft.y});
        };
        Node* felt = Node::Create("Felt", canvas, &RectTransform::StaticType());
        felt->AddComponent<Image>()->setSprite(Resources::Load<Sprite>("art/kit/felt"));
        place(felt, {0, 0}, {float(w), float(h)});
        for (int s = 0; s < 2; ++s) {
            // Modern starts at 20 and classic at half + 20, which is 940 on the emote sheet.
            const float left = float(s) * half + 20;
            Node* title = Node::Create(std::string("Title") + styles[s], canvas, &RectTransform::StaticType());
            auto* label = title->AddComponent<Label>();
            label->setFontSize(44);
            label->setText(s == 0 ? "Modern" : "Classic");
            place(title, {left, 20}, {half - 40, 70});
            for (size_t i = 0; i < names[s].size(); ++i) {
                // The path goes without the .svg ending, since the names were collected as stems.
                const std::string path =
                    std::string("AssetBundles/Android/") + sheet.kind + "_" + styles[s] + "/" + names[s][i];
                Shared<Sprite> sprite = Resources::Load<Sprite>(path);
                // A picture that does not load is named and its cell stays without a sprite, so
                // one run reports the lot.
                EXPECT_TRUE(sprite) << path;
                Node* cell = Node::Create(names[s][i], canvas, &RectTransform::StaticType());
                auto* image = cell->AddComponent<Image>();
                image->setSprite(sprite);
                image->setPreserveAspect(true);
                // Remainder gives the column and quotient the row: picture 10 of 8 columns is in
                // column 2, row 1, so with cells of 110 it sits at left + 220 and y = 210.
                const float x = left + float(i % size_t(sheet.columns)) * sheet.cell;
                const float y = 100 + float(i / size_t(sheet.columns)) * sheet.cell;
                // Four units are left free on each side, so a cell of 110 holds a picture of 102.
                place(cell, {x + 4, y + 4}, {sheet.cell - 8, sheet.cell - 8});
            }
        }
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures").string() + "/" + sheet.name + ".png"));
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
}
