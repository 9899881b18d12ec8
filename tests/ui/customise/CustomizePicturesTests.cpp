// The customise picker and preview drawn from their templates with the shipped catalogue, at phone
// portrait, phone landscape and tablet sizes; pictures go to build/pictures.
#include <gtest/gtest.h>

#include "support/LogicGameManager.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

#include <filesystem>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneGameLogic.h"
#include "platform/DesktopPlugins.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/localization/KivoLocalization.h"

REFLECT(LogicGameManager) {}

namespace {
using Type = KivoCustomizePicker::CustomizationType;
using Page = KivoCustomizePicker::CustomizationPage;

// One screen to draw at. The name ends the picture's file name and marks failure messages, so it
// must stay unique among the shapes, or one picture would overwrite another.
struct Shape {
    const char* name;
    int width, height;
    KivoLayout layout;
};
// Landscape is portrait with its sides swapped. The layouts differ in their first two values only.
// The array is static, so the layout addresses passed to Init stay valid for the whole run.
const Shape kShapes[] = {{"portrait", 540, 960, KivoLayout{1, 1, 2, 2}},
                         {"landscape", 960, 540, KivoLayout{1, 2, 2, 2}},
                         {"tablet", 1024, 768, KivoLayout{2, 2, 2, 2}}};

// SetUp loads the content and the catalogue, Open builds one screen from a template, and Draw lets
// it settle and writes it to a file. The tests between them only choose what the screen shows.
class CustomizePicturesTest : public ::testing::Test {
  protected:
    // One host serves the whole suite; Open resizes it for a shape instead of creating another
    // context.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    // The static reset comes first, so that the plugins, content roots and catalogue set up after
    // it are not lost to it again.
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // The roots are changed before the reload, because Reload has to read from the new
        // folders. TearDown goes back to the relative roots with the same pair of calls.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The text tables name the keys that templates use, so they load first.
        (void)KivoLocalization::GetTranslatedValue(LocKey::Kivo(static_cast<int32_t>(0xE8D38DB9u)));
        options = DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
        // A fatal check, since the next line dereferences the catalogue.
        ASSERT_TRUE(options);
        options->LoadRuntimeDefinitions();
    }
    // The scene is cleared and one frame runs without it before the content roots change, so no
    // screen of this test is still up while the content reloads.
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Returns the root node of the template, whose parent is the new canvas. With freshScene
    // false, nodes that the test made earlier stay alive, and the caller has to remove the canvas
    // of the previous shape itself.
    Node* Open(const Shape& shape, const char* path, bool freshScene = true) {
        if (freshScene) SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        // The host's surface and the camera's screen size get the same numbers, and both are set
        // before the canvas exists, so that it is laid out for this shape from its first frame.
        SharedHost()->SetSize(shape.width, shape.height);
        Camera::SetScreenSize(shape.width, shape.height);
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        return Instantiate(Template::Load(path), canvas);
    }
    // Ten frames, a sixth of a second at 60 per second, let the layout settle. The requested
    // redraw and one more frame then make sure that the screenshot shows the final state.
    void Draw(const std::string& name) {
        for (int i = 0; i < 10; ++i) EngineLoop::instance().Tick(1.0 / 60);
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        std::filesystem::create_directories(SourcePath("build/pictures"));
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures/" + name + ".png").string()));
    }
    Shared<KivoCustomizationOptions> options;
    // The same for all shapes, while the layout passed beside it in Init changes with the shape.
    const KivoLayout supported{3, 3, 2, 2};
};

// Draws nine pictures, three tabs at three sizes. The tabs are changed by calling OnTabChanged
// with their index, not by a tap.
TEST_F(CustomizePicturesTest, PickerOnEveryTab) {
    for (const Shape& shape : kShapes) {
        Node* made = Open(shape, "ui/customise/CustomizePicker");
        ASSERT_NE(made, nullptr);
        auto* picker = made->GetComponent<KivoCustomizePickerController>();
        ASSERT_NE(picker, nullptr);
        // Init hands over the layouts before Configure fills the picker; the displayed element is
        // read only after both.
        picker->Init(&shape.layout, &supported);
        picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
        ASSERT_NE(picker->currentlyDisplayedElement(), nullptr);
        EXPECT_FALSE(picker->currentlyDisplayedElement()->activeViews.empty()) << shape.name;
        KivoToggleGroup* tabs = picker->currentlyDisplayedElement()->tabView.get();
        ASSERT_NE(tabs, nullptr);
        // The labels in tab order. The index is the one that OnTabChanged takes below: 1 for the
        // faces and 2 for the backs.
        const char* names[] = {"Table background", "Card faces", "Card backs"};
        for (int i = 0; i < 3; ++i) {
            KivoToggle* tab = tabs->GetToggleAtIndex(i);
            ASSERT_TRUE(tab && tab->label) << shape.name;
            EXPECT_EQ(tab->label->text(), names[i]) << shape.name;
        }
        Draw(std::string("customise_picker_backgrounds_") + shape.name);
        picker->OnTabChanged(1);
        Draw(std::string("customise_picker_faces_") + shape.name);
        picker->OnTabChanged(2);
        Draw(std::string("customise_picker_backs_") + shape.name);
    }
}

TEST_F(CustomizePicturesTest, TheDarkModeArrowPointsAtTheShownTab) {
    // The shipped catalogue has a dark table, so the picker carries its switch. The game is only
    // asked for its catalogue: it is not run.
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    logic->playCustomizationOptions = options;
    // Deactivating the node leaves the component reachable through the game manager, which is all
    // this test needs of it.
    logic->node().SetActive(false);
    auto* game = Node::Create("GameManager")->AddComponent<LogicGameManager>();
    game->logic = logic;
    game->node().SetActive(false);
    // Corners 0 and 2 lie diagonally opposite, so the mean of their x values is the centre: 100
    // and 180 give 140. The cast to a reference throws if the transform is not a RectTransform.
    auto centreX = [](const Transform& t) {
        const auto corners = dynamic_cast<const RectTransform&>(t).GetWorldCorners();
        return (corners[0].x + corners[2].x) * 0.5f;
    };
    for (const Shape& shape : kShapes) {
        // The scene must not be reset here: that would take away the logic and the game manager,
        // which serve all three shapes.
        Node* made = Open(shape, "ui/customise/CustomizePicker", false);
        ASSERT_NE(made, nullptr);
        auto* picker = made->GetComponent<KivoCustomizePickerController>();
        picker->Init(&shape.layout, &supported);
        picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
        KivoCustomizePickerElements* shown = picker->currentlyDisplayedElement();
        ASSERT_TRUE(shown && shown->darkModeTopArrow && shown->darkModeButton) << shape.name;
        // The positions compared below are meaningful only after the layout has run, hence these
        // frames.
        for (int i = 0; i < 10; ++i) EngineLoop::instance().Tick(1.0 / 60);
        EXPECT_TRUE(shown->darkModeButton->node().activeInHierarchy()) << shape.name;
        // Tab 0 needs no call, because Configure already opened the picker on the backgrounds.
        // Going to 2 and then back to 1 moves the arrow in both directions.
        for (int tab : {0, 2, 1}) {
            if (tab != 0) picker->OnTabChanged(tab);
            ASSERT_TRUE(shown->darkModeTopArrow->node().activeSelf()) << shape.name;
            // No frame runs between the tab change and this measurement, so the arrow has to be in
            // place as soon as OnTabChanged returns. Half a unit is allowed for rounding.
            EXPECT_NEAR(centreX(*shown->darkModeTopArrow),
                        centreX(shown->tabView->GetToggleAtIndex(tab)->node().transform()), 0.5f)
                << shape.name << ", tab " << tab;
        }
        // Destroying the canvas takes the picker with it, and only the logic and the game manager
        // remain for the next shape.
        Destroy(made->parent());
    }
}

// Configure takes a background, a face and a back together, even when the preview is for a card
// back, so all three are looked up in the catalogue.
TEST_F(CustomizePicturesTest, PreviewOfAChoice) {
    for (const Shape& shape : kShapes) {
        Node* made = Open(shape, "ui/customise/CustomizePreview");
        ASSERT_NE(made, nullptr);
        auto* preview = made->GetComponent<KivoCustomizePreviewController>();
        ASSERT_NE(preview, nullptr);
        preview->Init(&shape.layout, &supported);
        preview->Configure(KivoCustomizePreviewController::PreviewType::CardBack,
                           options->GetBackgroundForIdOrDefault(1), options->GetCardFaceForIdOrDefault(9),
                           options->GetCardBackForIdOrDefault(0));
        Draw(std::string("customise_preview_") + shape.name);
    }
}
}  // namespace
