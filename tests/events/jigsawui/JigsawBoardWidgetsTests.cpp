// The jigsaw board's small parts on their own: a thumbnail's progress mask and percentage, the
// results section's count badge and flashing buttons, the badge widget's border tint, the
// end-of-game step that completes at once without an event, and the rewards button's badge.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/jigsaw/KivoJigsawEventRewardsStatus.h"
#include "events/jigsaw/ui/KivoEventHubPuzzleWidget.h"
#include "events/jigsaw/ui/KivoJigsawEarnedAnimationSequence.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawResultsDisplay.h"
#include "events/jigsaw/ui/KivoJigsawScreenElements.h"
#include "events/jigsaw/ui/KivoJigsawThumbnailToggle.h"
#include "support/Testing.h"
#include "ui/views/KivoBadge.h"

namespace {

// Runs the widgets without a board or a running event: a test either builds a bare node tree with
// the few parts its widget needs or instantiates a shipped template. No frames are advanced, so
// what a test checks has to be in place by the time the call before it returns.
class JigsawBoardWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Templates and shaders are looked up under these two roots, so they are set before a test
        // loads anything. The reload comes after the change of roots, here and in TearDown, so
        // that the loader works from the new ones.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        // The tests create parentless nodes and mostly leave them standing, so the scene is reset
        // between tests rather than by each of them.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    // Builds the smallest thumbnail SetProgress can work on: a picture with a material of the
    // thumbnail shader, a percentage label and `masks` progress textures. The label hangs directly
    // under the thumbnail's own node, so unlike in the shipped template there is no pill between
    // them.
    KivoJigsawThumbnailToggle* Thumbnail(int masks) {
        Node* node = Node::Create("Thumbnail", nullptr, &RectTransform::StaticType());
        auto* picture = Node::Create("Picture", node, &RectTransform::StaticType())->AddComponent<Image>();
        picture->setMaterial(Material::Create(Shader::Find("events/jigsaw/Thumbnail")));
        auto* toggle = node->AddComponent<KivoJigsawThumbnailToggle>();
        toggle->targetGraphic = picture;
        toggle->progressText = Node::Create("Text", node, &RectTransform::StaticType())->AddComponent<Label>();
        // The masks are alike in size, so a test tells them apart by identity, comparing the
        // texture on the material with the list's entry.
        for (int i = 0; i < masks; ++i) toggle->thumbnailMasks.push_back(Texture::Create(4, 4));
        return toggle;
    }
};

TEST_F(JigsawBoardWidgets, AThumbnailShowsTheMaskOfItsProgressAndItsPercentage) {
    KivoJigsawThumbnailToggle* thumbnail = Thumbnail(4);
    struct Case {
        float progress;
        // Index into the four masks, one for each full quarter reached: 0.74 * 4 = 2.96, two full
        // quarters, so index 1. Below the first quarter there is no mask to show.
        int mask;  // -1: black
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary and fall on a half percent, which pins the rounding to
    // the even neighbour: 12.5 gives 12 and 37.5 gives 38. The mask doesn't round up with the
    // text: 0.74 stays on the second mask, though it is close to the third.
    for (const Case& c : {Case{0.2f, -1, "20%"}, Case{0.25f, 0, "25%"}, Case{0.74f, 1, "74%"}, Case{0.125f, -1, "12%"},
                          Case{0.375f, 0, "38%"}, Case{1.0f, 3, "100%"}}) {
        SCOPED_TRACE(c.progress);
        // The flags are complete, then in progress. One thumbnail serves all the cases, and
        // progress falls as well as rises between them, so a mask left from the case before would
        // show up here.
        thumbnail->SetProgress(false, true, c.progress);
        const Shared<Texture> shown =
            thumbnail->thumbnailMaterial()->GetTexture(KivoJigsawThumbnailToggle::THUMBNAIL_MASK_TEX_ID());
        EXPECT_EQ(shown, c.mask < 0 ? Texture::Black() : thumbnail->thumbnailMasks[size_t(c.mask)]);
        EXPECT_EQ(thumbnail->progressText->text(), c.text);
        EXPECT_TRUE(thumbnail->node().activeSelf());
    }
    // Complete and no longer in progress: the percentage goes; neither: the thumbnail hides.
    thumbnail->SetProgress(true, false, 1.0f);
    EXPECT_EQ(thumbnail->progressText->text(), "");
    EXPECT_FALSE(thumbnail->progressText->node().activeSelf());
    thumbnail->SetProgress(false, false, 0.0f);
    EXPECT_FALSE(thumbnail->node().activeSelf());
}

TEST_F(JigsawBoardWidgets, AFinishedThumbnailHidesThePillBehindItsPercentage) {
    Node* node = Instantiate(Template::Load("events/jigsaw/Thumbnail"), nullptr);
    ASSERT_NE(node, nullptr);
    auto* thumbnail = node->GetComponent<KivoJigsawThumbnailToggle>();
    ASSERT_TRUE(thumbnail && thumbnail->progressText);
    // The pill is found as the label's parent, so switching it off takes the percentage out of
    // sight with it.
    Node* pill = thumbnail->progressText->node().parent();
    // Were the label directly under the thumbnail, the node checked below would be the thumbnail
    // itself, and hiding it would hide the picture too.
    ASSERT_NE(pill, node);
    // Read before the first SetProgress, so that it is the template's own colour and not one a
    // fade has already altered.
    const Color pillColor = pill->GetComponent<Image>()->color();
    thumbnail->SetProgress(false, true, 0.5f);
    EXPECT_TRUE(pill->activeSelf());
    thumbnail->SetProgress(true, false, 1.0f);
    // No time passes after the call, so the pill has to be off at once and not at the end of a
    // fade.
    EXPECT_FALSE(pill->activeSelf());
    // Started again after a fade, the pill comes back at its own colour.
    thumbnail->SetProgress(false, true, 0.25f);
    EXPECT_TRUE(pill->activeSelf());
    // The whole colour is compared, so an alpha left partly faded would fail as surely as a wrong
    // tint.
    EXPECT_EQ(pill->GetComponent<Image>()->color(), pillColor);
}

TEST_F(JigsawBoardWidgets, AThumbnailWithoutMasksStaysBlackAndEachHasItsOwnMaterial) {
    KivoJigsawThumbnailToggle* a = Thumbnail(0);
    KivoJigsawThumbnailToggle* b = Thumbnail(0);
    a->SetProgress(false, true, 1.0f);
    // Full progress would pick the last mask, but with an empty list there is none to index, and
    // the black texture has to stand in.
    EXPECT_EQ(a->thumbnailMaterial()->GetTexture(KivoJigsawThumbnailToggle::THUMBNAIL_MASK_TEX_ID()), Texture::Black());
    // The mask is set on the material, so two thumbnails sharing one would both show the progress
    // of whichever was set last.
    EXPECT_NE(a->thumbnailMaterial().get(), b->thumbnailMaterial().get());
}

TEST_F(JigsawBoardWidgets, TheResultsCountBadgeGoesAtZeroAndComesBack) {
    Node* node = Node::Create("Results", nullptr, &RectTransform::StaticType());
    auto* display = node->AddComponent<KivoJigsawResultsDisplay>();
    display->pieceBackground = Node::Create("Piece", node, &RectTransform::StaticType())->transformAs<RectTransform>();
    display->SetPieceCount(3);
    ASSERT_TRUE(display->pieceCountBadge);
    // At zero the badge reference itself must read as empty, so the next non-zero count has to
    // supply a badge again.
    display->SetPieceCount(0);
    EXPECT_FALSE(display->pieceCountBadge);
    display->SetPieceCount(4);
    EXPECT_TRUE(display->pieceCountBadge);

    display->SetSubheaderText("");
    EXPECT_FALSE(display->customHeaderTextSet);
    display->SetSubheaderText("Two pieces left");
    EXPECT_TRUE(display->customHeaderTextSet);
    // No flasher: the build button never reads as flashing.
    display->SetButtonFlashing(true);
    // The field keeps what was asked for, while IsButtonFlashing also depends on a flasher, which
    // this display was never given.
    EXPECT_TRUE(display->isButtonFlashing);
    EXPECT_FALSE(display->IsButtonFlashing());
}

TEST_F(JigsawBoardWidgets, ABorderTintedOpaqueWhiteTurnsItsEffectOff) {
    Node* node = Node::Create("Widget", nullptr, &RectTransform::StaticType());
    auto* widget = node->AddComponent<KivoEventHubPuzzleWidget>();
    auto* border = Node::Create("Border", node, &RectTransform::StaticType())->AddComponent<Image>();
    border->setMaterial(Material::Create(Shader::Find("ui/eventshub/BadgeRecolor")));
    PuzzleBadgeContainerInfo tier;
    // The only tier stands for one puzzle: status 1 selects it, while status 2 matches nothing and
    // leaves the selection null.
    tier.puzzleReward = 1;
    tier.puzzleBadgeImages.push_back({});
    tier.puzzleBadgeImages[0].badgeBorderImage = border;
    widget->jigsawPuzzleBadgeContainerInfo.push_back(tier);
    widget->SetBadgeContainer(KivoJigsawEventPuzzleStatus(2));
    EXPECT_EQ(widget->badgeContainer(), nullptr);
    widget->SetBorderColor(Color::red(), 0);  // nothing selected: nothing happens
    widget->SetBadgeContainer(KivoJigsawEventPuzzleStatus(1));
    ASSERT_NE(widget->badgeContainer(), nullptr);
    // Holding the material here keeps it alive, so the tinted one can't be given the same address
    // and pass for it by chance.
    const Shared<Material> shared = border->material();
    widget->SetBorderColor(Color::red(), 0);
    // The tint goes to a material of the border's own; written to the shared one, it would
    // recolour whatever else draws with it.
    EXPECT_NE(border->material().get(), shared.get());
    EXPECT_EQ(border->material()->GetFloat(KivoEventHubPuzzleWidget::BADGE_SHADER_ENABLED_PROPERTY()), 1.0f);
    widget->SetBorderColor(Color::white(), 0);
    EXPECT_EQ(border->material()->GetFloat(KivoEventHubPuzzleWidget::BADGE_SHADER_ENABLED_PROPERTY()), 0.0f);
}

TEST_F(JigsawBoardWidgets, TheEarnedStepCompletesOnceAtOnceWithoutAnEvent) {
    auto sequence = std::make_unique<KivoJigsawEarnedAnimationSequence>();
    int completed = 0;
    // Nothing has been set up on the sequence, so it has no event to animate. The callback must
    // run inside this call, or whoever waits for the step would wait forever.
    sequence->StartSequence(KivoIWinningSequence::Action::Unowned([&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    // A collect press arriving after the step has ended must not report completion a second time.
    sequence->HandleCollectPressed();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence->canBeSkipped());
    EXPECT_FALSE(sequence->canBeAutoSkipped());
}

// The shipped widget: every tier's container carries the reward collection's "New" mark, shown only
// while the week's status says its puzzles were newly earned.
TEST_F(JigsawBoardWidgets, EveryTierOfTheShippedWidgetShowsTheNewMarkOnlyWhenNewlyEarned) {
    Node* node = Instantiate(Template::Load("events/jigsaw/PuzzleWidget"));
    ASSERT_NE(node, nullptr);
    auto* widget = node->GetComponent<KivoEventHubPuzzleWidget>();
    ASSERT_NE(widget, nullptr);
    for (int tier = 1; tier <= 3; ++tier) {
        // SetNewlyEarned acts on the container selected at the time, so the tier is chosen first
        // and its own mark is then followed through hidden, shown and hidden again.
        widget->SetBadgeContainer(KivoJigsawEventPuzzleStatus(tier));
        PuzzleBadgeContainerInfo* container = widget->badgeContainer();
        ASSERT_TRUE(container && container->newKeywordIndicator) << "tier " << tier;
        EXPECT_FALSE(container->newKeywordIndicator->activeSelf()) << "tier " << tier;
        widget->SetNewlyEarned(true);
        EXPECT_TRUE(container->newKeywordIndicator->activeSelf()) << "tier " << tier;
        widget->SetNewlyEarned(false);
        EXPECT_FALSE(container->newKeywordIndicator->activeSelf()) << "tier " << tier;
    }
}

// The shipped pointer, placed as the board places it (under the progress view at a waiting slot, at
// the waiting pieces' scale), lies inside the view camera's clip range and in front of the pieces.
TEST_F(JigsawBoardWidgets, TheShippedPointerIsDrawnByTheViewsCameraOverThePieces) {
    Node* view = Instantiate(Template::Load("events/jigsaw/ProgressView"));
    ASSERT_NE(view, nullptr);
    auto* progress = view->GetComponent<KivoJigsawEventProgressView>();
    ASSERT_TRUE(progress && progress->puzzleCamera && progress->puzzleContainer);
    Node* pointer = Instantiate(Template::Load("events/jigsaw/Pointer"), view);
    ASSERT_NE(pointer, nullptr);
    pointer->SetActive(true);
    pointer->transform().setLocalPosition({-120, -300, 0});
    // Only x and y are scaled up. With z at 1, the depth offsets of the pointer's sprites stay as
    // authored, which the depth checks below rely on.
    pointer->transform().setLocalScale({90, 90, 1});
    const Camera& camera = *progress->puzzleCamera;
    const float cameraZ = camera.transform().position().z;
    const float piecesZ = progress->puzzleContainer->position().z;
    const std::vector<SpriteRenderer*> sprites = pointer->GetComponentsInChildren<SpriteRenderer>(true);
    // Without a sprite the loop below would check nothing and the test would pass.
    ASSERT_FALSE(sprites.empty());
    for (SpriteRenderer* sprite : sprites) {
        // Depth is taken as the difference in world z, which is the distance from the camera as
        // long as it looks straight along +z. A smaller z is therefore nearer to it, hence the
        // comparison with the pieces below.
        const float depth = sprite->transform().position().z - cameraZ;
        EXPECT_GT(depth, camera.nearClipPlane);
        EXPECT_LT(depth, camera.farClipPlane);
        EXPECT_LT(sprite->transform().position().z, piecesZ);
        // The mask has one bit for each layer: a sprite on layer 5 needs the bit of value 32 set,
        // or the camera skips it however well it is placed.
        EXPECT_NE(camera.cullingMask & (1 << sprite->node().layer()), 0);
    }
}

// The rewards button's badge on every layout keeps to the button's top-right corner and covers at most
// half its width, whatever the button's size, so the shield under it stays in sight.
TEST_F(JigsawBoardWidgets, TheRewardsBadgeKeepsToItsButtonsCornerOnEveryLayout) {
    struct Case {
        const char* layout;
        Vector2 screen;
    };
    for (const Case& c : {Case{"events/jigsaw/JigsawScreenPortrait", {2048, 3641}},
                          Case{"events/jigsaw/JigsawScreenLandscape", {3641, 2048}},
                          Case{"events/jigsaw/JigsawScreenTablet", {2731, 2048}}}) {
        SCOPED_TRACE(c.layout);
        Node* root = Node::Create("Screen", nullptr, &RectTransform::StaticType());
        // The root gets its size before the layout is instantiated under it, so anchored parts
        // resolve against this screen shape.
        root->transformAs<RectTransform>()->setSizeDelta(c.screen);
        Node* made = Instantiate(Template::Load(c.layout), root);
        auto* elements = made ? made->GetComponentInChildren<KivoJigsawScreenElements>(true) : nullptr;
        ASSERT_TRUE(elements && elements->badgeButton);
        // The badge is looked up only after this call, which is what puts it on the button.
        elements->BadgeRewardsButton();
        auto* badge = elements->badgeButton->node().GetComponentInChildren<KivoBadge>(true);
        ASSERT_NE(badge, nullptr);
        const auto button = elements->badgeButton->node().transformAs<RectTransform>()->GetWorldCorners();
        const auto mark = badge->node().transformAs<RectTransform>()->GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, so these differences are
        // positive.
        const float width = button[2].x - button[0].x, height = button[2].y - button[0].y;
        EXPECT_LE(mark[2].x - mark[0].x, 0.5f * width);
        EXPECT_GE(mark[0].x, button[0].x + 0.5f * width);
        EXPECT_GE(mark[0].y, button[0].y + 0.5f * height);
        // The tolerance scales with the button: on one spanning x 0 to 200, the badge must begin
        // at 100 or later and end between 190 and 210.
        EXPECT_NEAR(mark[2].x, button[2].x, 0.05f * width);
        EXPECT_NEAR(mark[2].y, button[2].y, 0.05f * height);
    }
}

// Whatever of the board shows through the tutorial's dim, the steps lie on their own card: at every
// screen shape each step's picture and whole text stand inside it, the texts short of its edge.
TEST_F(JigsawBoardWidgets, TheTutorialStepsStandWholeOnTheirCardAtEveryShape) {
    for (Vector2 screen : {Vector2{2048, 3641}, Vector2{3641, 2048}, Vector2{2731, 2048}}) {
        SCOPED_TRACE(screen.x);
        Node* root = Node::Create("Screen", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        root->transformAs<RectTransform>()->setSizeDelta(screen);
        Node* made = Instantiate(Template::Load("events/jigsaw/TutorialLayout"), root);
        Node* card = made ? made->Find("screen/card") : nullptr;
        ASSERT_TRUE(card);
        // No frame runs here to lay out the canvas, so it is forced before the corners and the
        // text's overflow are read; otherwise they could be those of a layout not yet made for
        // this screen.
        Canvas::ForceUpdateCanvases();
        const auto back = card->transformAs<RectTransform>()->GetWorldCorners();
        for (const char* step : {"win", "place", "collect"}) {
            SCOPED_TRACE(step);
            Node* node = made->Find(std::string("screen/steps/") + step);
            ASSERT_TRUE(node && node->Find("picture") && node->Find("text"));
            auto* text = node->Find("text")->GetComponent<Label>();
            ASSERT_TRUE(text);
            // A text can overflow while its rectangle lies within the card, so the corner checks
            // below wouldn't notice it.
            EXPECT_FALSE(text->layout().overflows()) << text->text();
            for (const char* part : {"picture", "text"}) {
                const auto at = node->Find(part)->transformAs<RectTransform>()->GetWorldCorners();
                // The margin applies to the sides only. On a card spanning x 100 to 900, a text
                // must keep within 140 to 860, while a picture may reach the edges.
                const float margin = std::string(part) == "text" ? 40.0f : 0.0f;
                EXPECT_GE(at[0].x, back[0].x + margin) << part;
                EXPECT_LE(at[2].x, back[2].x - margin) << part;
                EXPECT_GE(at[0].y, back[0].y) << part;
                EXPECT_LE(at[2].y, back[2].y) << part;
            }
        }
        // Removed at once, so the next shape's forced update doesn't lay out this canvas again.
        DestroyImmediate(root);
    }
}
}  // namespace
