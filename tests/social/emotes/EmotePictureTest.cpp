// The emote menu drawn for real over the felt, open on its first page, with the reply bubble: the
// pictures are kept in build/pictures (emote_menu_portrait.png, emote_menu_landscape.png,
// emote_menu_tablet.png).
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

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
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoReplyBubbleController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"

namespace {
Host* SharedHost() {
    static Host* host = nullptr;
    if (host) return host;
    auto* made = new Host();
    HostOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    if (!made->Start(o)) return nullptr;
    return host = made;
}

class PictureEmoteManager : public TavoEmoteManager {
    CORVANE_OBJECT(PictureEmoteManager, TavoEmoteManager)
  public:
    bool IsFeatureSupported() const override { return true; }
    int GetAppUserIndex() const override { return 0; }
    std::vector<Button*> GetOpenEmoteMenuButtons() override { return {}; }
    Vector3 GetAppUserEmoteMenuPosition() override { return {}; }
};
REFLECT(PictureEmoteManager) {}

class EmotePicture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        ::unsetenv("LC_ALL");
    }
};
}  // namespace

TEST_F(EmotePicture, TheMenuOpenOverTheUsersSeat) {
    std::filesystem::create_directories(SourcePath("build/pictures"));
    for (auto [w, h, tablet, name] :
         {std::tuple{540, 960, false, "emote_menu_portrait"}, std::tuple{960, 540, false, "emote_menu_landscape"},
          std::tuple{1024, 768, true, "emote_menu_tablet"}}) {
        SharedHost()->SetSize(w, h);
        Camera::SetScreenSize(w, h);
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
        Node* managerNode = Node::Create("Emotes");
        managerNode->SetActive(false);
        auto* manager = managerNode->AddComponent<PictureEmoteManager>();
        manager->configuration = DataAsset::Load<TavoEmoteConfiguration>("data/social/emotes/EmoteConfiguration");
        managerNode->SetActive(true);

        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        Node* felt = Node::Create("Felt", canvas, &RectTransform::StaticType());
        felt->AddComponent<Image>()->setSprite(Resources::Load<Sprite>("art/kit/felt"));
        felt->transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
        felt->transformAs<RectTransform>()->setSizeDelta({0, 0});
        // The user's seat sits low in the middle; the menu is centred on it.
        Node* seat = Node::Create("Seat", canvas, &RectTransform::StaticType());
        auto* seatRect = seat->transformAs<RectTransform>();
        seatRect->setAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
        seatRect->setSizeDelta({0, 0});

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
        manager->emoteUIManager = std::make_unique<TavoEmoteUIManager>();
        manager->emoteUIManager->playerEmoteMenuController = Ref<TavoEmoteMenuController>(menu);
        manager->emoteUIManager->RefreshEquippedEmoteMenu();
        menu->ShowEmoteMenu();
        if (w > h) {
            reply->OpenReplyBubbleFtue();
            reply->node().transformAs<RectTransform>()->setAnchoredPosition({520, 0});
        }

        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures").string() + "/" + name + ".png")) << name;
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
}
