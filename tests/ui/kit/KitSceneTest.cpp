// The kit scene holds one of every control the screens are built from. It is loaded and drawn
// at phone portrait, phone landscape and tablet sizes, and its controls answer input, so a
// change to a kit template or style that breaks a control shows up here first.
// CORVANE_KEEP_SHOTS=folder keeps the pictures.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "support/SharedHost.h"

namespace {
// One screen shape to test at. The name ends up in failure messages and in the file name of a kept
// picture, so it has to be usable as part of a file name. Width and height are pixels and are
// given to both the host and the camera.
struct Size {
    const char* name;
    int width, height;
};
// The input and fade tests load SIZES[0], so whichever entry stands first decides the shape they
// run at.
constexpr Size SIZES[] = {{"phone_portrait", 540, 960}, {"phone_landscape", 960, 540}, {"tablet", 1024, 768}};

// Searches depth first, a node before its children, and returns the first match or nullptr. The
// root itself counts, so a search that starts at a node of the wanted name returns that node.
// Where two nodes share a name, the one reached first wins.
Node* Find(Node& root, std::string_view name) {
    if (root.name() == name) return &root;
    Node* found = nullptr;
    root.ForEachChild([&](Node& child) {
        // The visit goes on over the remaining children after a hit, so this check keeps a later
        // match from replacing the first, or a later miss from wiping it out.
        if (!found) found = Find(child, name);
    });
    return found;
}

// Runs the engine by fixed steps instead of real time: the default 30 frames are half a second for
// layout and fades to finish.
void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) EngineLoop::instance().Tick(1.0 / 60);
}

// A finger down and up on the middle of a node (screen-space canvases: world is screen pixels).
void Tap(Node& node) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    auto corners = node.transformAs<RectTransform>()->GetWorldCorners();
    const float x = (corners[0].x + corners[2].x) / 2;
    const float y = (corners[0].y + corners[2].y) / 2;
    // The pointer is moved before the press so that it is already over the node. The frames run
    // between press and release keep the two from arriving in the same frame.
    Input::FeedMouseMove({x, y});
    Input::FeedMouseButton(0, true, {x, y});
    Settle(2);
    Input::FeedMouseButton(0, false, {x, y});
    Settle(2);
}

class KitSceneTest : public ::testing::Test {
  protected:
    // Load uses SharedHost() without checking it again, so a missing context is reported here,
    // with its reason.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        // The roots are shared state, so they are set before each test, and before Reload, which
        // then works with these folders.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        // The tick after the reset gives the engine a frame without this test's scene before
        // another test begins.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    // Returns the root named "Kit", or nullptr when the scene does not load or has no such root.
    // The reset comes first, so nodes from an earlier Load must not be used afterwards. The size
    // is set before the scene loads, so the first layout is already made for it.
    Node* Load(const Size& s) {
        SceneManager::instance().Reset();
        SharedHost()->SetSize(s.width, s.height);
        Camera::SetScreenSize(s.width, s.height);
        Scene* scene = SceneManager::instance().LoadScene("scenes/Kit");
        if (!scene) return nullptr;
        Settle();
        for (Node* root : scene->rootNodes())
            if (root->name() == "Kit") return root;
        return nullptr;
    }
};
}  // namespace

TEST_F(KitSceneTest, DrawsEveryControlWithItsTextOnEveryScreen) {
    for (const Size& s : SIZES) {
        Node* kit = Load(s);
        ASSERT_NE(kit, nullptr) << s.name;
        for (const char* name : {"brand", "card", "sparkles", "welcome", "deal", "rules", "settingsPopup", "sounds",
                                 "hints", "list", "later", "save"})
            EXPECT_NE(Find(*kit, name), nullptr) << s.name << ": " << name;

        // Every label shows a text from the kit's texts (no key left as it is) and lies on screen;
        // the scrolling list's rows may run past its mask.
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        int labels = 0;
        // A std::function, because the lambda passes itself on to ForEachChild. An inactive node
        // ends the walk for its whole subtree, so hidden popups are neither counted nor measured.
        std::function<void(Node&)> walk = [&](Node& node) {
            if (!node.activeInHierarchy()) return;
            if (auto* label = node.GetComponent<Label>(); label && !label->text().empty()) {
                ++labels;
                EXPECT_EQ(label->text().find("KIT_"), std::string::npos) << s.name << ": " << node.name();
                for (auto& c : node.transformAs<RectTransform>()->GetWorldCorners()) {
                    // One pixel of slack allows for rounding: at 540 x 960 a corner may lie from
                    // -1 to 541 across and from -1 to 961 up.
                    EXPECT_GE(c.x, -1) << s.name << ": " << node.name();
                    EXPECT_LE(c.x, w + 1) << s.name << ": " << node.name();
                    EXPECT_GE(c.y, -1) << s.name << ": " << node.name();
                    EXPECT_LE(c.y, h + 1) << s.name << ": " << node.name();
                }
            }
            // A label on "rows" itself would still be checked; its children are skipped and do not
            // add to the count.
            if (node.name() != "rows") node.ForEachChild(walk);
        };
        walk(*kit);
        // Without a minimum, a kit whose labels were all missing or empty would pass, since the
        // checks above would never run.
        EXPECT_GE(labels, 9) << s.name;

        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        auto path = dir / "frame.png";
        ASSERT_TRUE(Graphics::Screenshot(path.string()));
        // This is a second capture, named for instance kit_tablet.png. Its result is not asserted,
        // so the test does not depend on the chosen folder.
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (std::string("kit_") + s.name + ".png")).string());
        Shared<Texture> frame = Texture::Load(path.string());
        ASSERT_TRUE(frame);
        // The felt, not the clear colour, fills the screen.
        Color32 corner = frame->GetPixel32(2, frame->height() - 3);
        // The sample lies just inside a corner, at (2, 957) for 540 x 960, where a background that
        // stops short would show. Comparing green with red leaves the exact shade free to change.
        EXPECT_GT(corner.g, corner.r) << s.name;
    }
}

TEST_F(KitSceneTest, ControlsAnswerInput) {
    Node* kit = Load(SIZES[0]);
    ASSERT_NE(kit, nullptr);
    Node* sounds = Find(*kit, "sounds");
    ASSERT_NE(sounds, nullptr);
    auto* toggle = sounds->GetComponentInChildren<Toggle>();
    ASSERT_NE(toggle, nullptr);
    // The starting state is read, not assumed, so the kit may ship the toggle on or off.
    const bool was = toggle->isOn();
    Tap(toggle->node());
    EXPECT_EQ(toggle->isOn(), !was);

    Node* later = Find(*kit, "later");
    ASSERT_NE(later, nullptr);
    auto* disabled = later->GetComponentInChildren<Button>();
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->IsInteractable());
    Node* save = Find(*kit, "save");
    ASSERT_NE(save, nullptr);
    auto* enabled = save->GetComponentInChildren<Button>();
    ASSERT_NE(enabled, nullptr);
    EXPECT_TRUE(enabled->IsInteractable());
    int clicks = 0;
    // The delegates refer to local counters, so no tap may reach these buttons after the test
    // returns.
    enabled->onClick.AddListener(Delegate<void()>::Unowned([&] { ++clicks; }));
    Tap(enabled->node());
    EXPECT_EQ(clicks, 1);
    int ignored = 0;
    disabled->onClick.AddListener(Delegate<void()>::Unowned([&] { ++ignored; }));
    // The enabled button has just counted a tap fed the same way, so a zero here means the button
    // refused it, not that the tap went astray.
    Tap(disabled->node());
    EXPECT_EQ(ignored, 0);
}

// A disabled icon or outline button fades its icon or text with its face, not the face alone.
TEST_F(KitSceneTest, DisabledButtonsFadeTheirContentWithTheFace) {
    Node* kit = Load(SIZES[0]);
    ASSERT_NE(kit, nullptr);
    for (auto [button, content] : {std::pair{"settings", "icon"}, std::pair{"rules", "label"}}) {
        SCOPED_TRACE(button);
        Node* node = Find(*kit, button);
        ASSERT_NE(node, nullptr);
        auto* b = node->GetComponent<Button>();
        // The search starts at the button, so an "icon" or "label" elsewhere in the kit cannot
        // match.
        Node* inner = Find(*node, content);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(inner, nullptr);
        auto* graphic = inner->GetComponent<Graphic>();
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->tint().a, 1.0f);
        b->setInteractable(false);
        // The fade has to be over before the comparison below, which wants the content's whole
        // tint equal to the face's.
        Settle();
        EXPECT_LT(graphic->tint().a, 1.0f);
        EXPECT_EQ(graphic->tint(), b->targetGraphic->tint());
        b->setInteractable(true);
        Settle();
        EXPECT_EQ(graphic->tint().a, 1.0f);
    }
}
