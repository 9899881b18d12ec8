// Every celebration the catalogue ships, run the ways a game can end it: to its end, skipped with
// its ending, cut off at once (a tap or a resize), and built at the deal then measured again after
// the window changed. Each must end once and leave the cards, their materials and the cameras as
// it found them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../bounce/CelebrationFamilyFixture.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/models/KivoWinningAnimationModel3D.h"
#include "celebrations/svg/KivoWinningAnimationSVG.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

// The deal was on a phone held upright; the win comes after it was turned.
constexpr Rect WIDE_PLAYFIELD{-420, -230, 840, 460};
// Centred on the origin, it leaves the wide playfield a margin of 60 at the sides (480 - 420) and
// 40 above and below (270 - 230).
constexpr Rect WIDE_SCREEN{-480, -270, 960, 540};
constexpr Rect WIDE_CARD{0, 0, 52, 78};

// ToTheEnd and ResizedToTheEnd differ only in the rectangles handed to Initialize. Skip and Cut
// both go through CancelSequence, with opposite flags.
enum class Ending { ToTheEnd, Skip, Cut, ResizedToTheEnd };

// The shader is kept beside the material pointers because a material whose shader was swapped is
// still the same pointer, so comparing the materials alone would miss it.
struct CardState {
    Transform* parent;
    int layer;
    int sortingOrder;
    std::vector<Shared<Material>> materials;
    Shared<Shader> shader;
    Quaternion rotation;
};

// A copy by value, so cameras registered or removed later don't alter it. The pointers serve only
// for comparison with a later list.
struct CameraState {
    std::vector<Camera*> registered;
    bool orthographic, physical;
    float fieldOfView, focalLength, orthographicSize;
    Vector2 lensShift;
    uint32_t cullingMask;
    Vector3 position;
};

// Run takes a snapshot with Cards and Cameras, plays one celebration, then hands the snapshot to
// ExpectAsFound. The same deck and camera serve every run of a test, so anything left behind by
// one run would become the starting state of the next.
class CatalogueTest : public CelebrationFamilyTest {
  protected:
    void SetUp() override {
        CelebrationFamilyTest::SetUp();
        // The roots must be set before Reload and before the list is loaded, since both look up
        // content through them.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        list = DataAsset::Load<KivoWinningAnimationsList>("data/celebrations/WinningAnimationsList");
        // Real cards draw with a shared material and an order on the table.
        material = Material::Create(Shader::Find("Unlit/Color"));
        // All cards share one material but get their own sorting order, 1 for the first, 2 for the
        // second and so on. Putting the same order back on every card, or giving one card
        // another's, therefore fails the comparison.
        for (size_t i = 0; i < deck->myCards.size(); ++i) {
            KivoCard& card = *deck->myCards[i];
            card.SetCardGeometry(KivoMeshComponents(card.node()));
            card.cardComponents.renderer->setSharedMaterial(material);
            card.cardComponents.renderer->sortingOrder = static_cast<int>(i) + 1;
        }
        tableCamera = Node::Create("TableCamera")->AddComponent<Camera>();
        tableCamera->orthographic = true;
        tableCamera->pixelPerfect = true;
    }
    void TearDown() override {
        // Puts back the relative roots and reloads, so tests that run later in the same process
        // don't read through this fixture's paths.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CelebrationFamilyTest::TearDown();
    }

    // Entries follow the order of deck->myCards, and ExpectAsFound pairs them with the cards by
    // index.
    std::vector<CardState> Cards() const {
        std::vector<CardState> out;
        for (const Ref<KivoCard>& card : deck->myCards)
            out.push_back({card->transform().parent(), card->node().layer(),
                           card->cardComponents.renderer->sortingOrder, card->cardComponents.renderer->sharedMaterials,
                           material->shader(), card->transform().localRotation()});
        return out;
    }
    CameraState Cameras() const {
        const Camera& c = *tableCamera;
        // Filled by position, so the values must stay in the order in which CameraState declares
        // its fields.
        return {Graphics::cameras(), c.orthographic, c.usePhysicalProperties, c.fieldOfView,           c.focalLength,
                c.orthographicSize,  c.lensShift,    c.cullingMask,           c.transform().position()};
    }
    // Call it only once the celebration is over and the end-of-frame work has run. Camera floats
    // are compared exactly, so a celebration has to put back the saved values; only the card
    // rotation gets a tolerance.
    void ExpectAsFound(const std::vector<CardState>& cards, const CameraState& cameras, size_t tableChildren) {
        ExpectTableRestored();
        for (size_t i = 0; i < cards.size(); ++i) {
            KivoCard& card = *deck->myCards[i];
            SCOPED_TRACE(card.ToString());
            EXPECT_EQ(card.transform().parent(), cards[i].parent);
            EXPECT_EQ(card.node().layer(), cards[i].layer);
            EXPECT_EQ(card.cardComponents.renderer->sortingOrder, cards[i].sortingOrder);
            EXPECT_EQ(card.cardComponents.renderer->sharedMaterials, cards[i].materials);
            // Switching the shared material's shader would change every card drawn with it.
            EXPECT_EQ(card.cardComponents.renderer->sharedMaterial()->shader(), cards[i].shader);
            EXPECT_TRUE(card.transform().localRotation().Approximately(cards[i].rotation, 1e-3f));
        }
        CameraState now = Cameras();
        // Compares both the members and their order, so a camera left registered, or the table
        // camera dropped or moved in the list, fails here.
        EXPECT_EQ(now.registered, cameras.registered);
        EXPECT_EQ(now.orthographic, cameras.orthographic);
        EXPECT_EQ(now.physical, cameras.physical);
        EXPECT_EQ(now.fieldOfView, cameras.fieldOfView);
        EXPECT_EQ(now.focalLength, cameras.focalLength);
        EXPECT_EQ(now.orthographicSize, cameras.orthographicSize);
        EXPECT_EQ(now.lensShift, cameras.lensShift);
        EXPECT_EQ(now.cullingMask, cameras.cullingMask);
        EXPECT_EQ(now.position, cameras.position);
        // A node left under the deck's parent, or one missing from it, shows up as a changed child
        // count.
        EXPECT_EQ(deck->node().parent()->transform().childCount(), tableChildren);
    }
    // One sum stands for six checks: a NaN or an infinity in any term makes the total non-finite,
    // and opposite infinities add up to NaN rather than cancelling out.
    bool CardsFinite() const {
        for (const Ref<KivoCard>& card : deck->myCards) {
            Vector3 p = card->transform().position(), s = card->transform().localScale();
            if (!std::isfinite(p.x + p.y + p.z + s.x + s.y + s.z)) return false;
        }
        return true;
    }

    /// Builds the entry, runs it as `ending` says (`at` seconds in for a skip or a cut) and checks
    /// what it left.
    void Run(const KivoWinningAnimationObject& entry, Ending ending, float at) {
        // The snapshots come before the celebration is built, so changes made by its constructor
        // count as well as those made while it plays.
        auto cards = Cards();
        auto cameras = Cameras();
        size_t tableChildren = deck->node().parent()->transform().childCount();
        bool resized = ending == Ending::ResizedToTheEnd;
        // Always built with the upright rectangles. In the resized case Initialize then gets the
        // wide ones, so measurements kept from construction would be out of date.
        auto animation = entry.GetWinningAnimation(deck, PLAYFIELD, SCREEN, CARD);
        ASSERT_TRUE(animation);
        if (resized)
            animation->Initialize({}, deck, WIDE_PLAYFIELD, WIDE_SCREEN, WIDE_CARD);
        else
            animation->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        Start(*animation);
        bool finite = true;
        if (ending == Ending::Skip || ending == Ending::Cut) {
            // With `at` 0 this loop never runs and the cancel comes before the first frame; with
            // 0.5 it comes after about 30 frames.
            float start = now;
            while (!completed && now - start < at) Frame(*animation, 1.0f / 60), finite = finite && CardsFinite();
            // A celebration shorter than `at` has already ended by itself and must not be
            // cancelled. It is then held to exactly one completion, like an uncut run.
            if (!completed) animation->CancelSequence(ending == Ending::Skip, ending == Ending::Cut);
        }
        // The limit counts from here, after any cancel, so a skipped ending gets its own 30
        // seconds however late the skip came.
        float start = now;
        while (ending != Ending::Cut && !completed && now - start < 30)
            Frame(*animation, 1.0f / 60), finite = finite && CardsFinite();
        // A cut hands over at once without a callback. A skipped pair of models hands over first and
        // slides out after; a second of frames lets that finish, and shows nothing moves after.
        for (int i = 0; i < 60; ++i) Frame(*animation, 1.0f / 60);
        SceneManager::instance().EndOfFrame();
        EXPECT_TRUE(finite);
        // The 60 extra frames count too, so a celebration has roughly 29 seconds to finish before
        // this fails.
        EXPECT_LT(now - start, 30.0f) << "never ended";
        bool cutInTime = ending == Ending::Cut && completions == 0;
        if (!cutInTime) EXPECT_EQ(completions, 1);
        ExpectAsFound(cards, cameras, tableChildren);
        // Cleared for the next Run of the same test, whose loops stop on `completed` and whose
        // check counts `completions`.
        completed = false, completions = 0;
    }

    Shared<KivoWinningAnimationsList> list;
    Shared<Material> material;
    Ref<Camera> tableCamera;
};

}  // namespace

TEST_F(CatalogueTest, EveryShippedCelebrationEndsOnceAndLeavesTheTableAsItFoundIt) {
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->winningAnimationObjects.empty());
    struct Case {
        const char* name;
        Ending ending;
        float at;
    };
    // `at` is read only for skips and cuts, so the two runs to the end leave it 0.
    const Case cases[] = {
        {"to the end", Ending::ToTheEnd, 0},       {"resized since the deal", Ending::ResizedToTheEnd, 0},
        {"skipped at once", Ending::Skip, 0},      {"skipped midway", Ending::Skip, 3},
        {"cut while arriving", Ending::Cut, 0.5f}, {"cut late", Ending::Cut, 6.5f},
    };
    for (const auto& entry : list->winningAnimationObjects) {
        ASSERT_TRUE(entry);
        for (const Case& c : cases) {
            SCOPED_TRACE(entry->name() + ", " + c.name);
            Run(*entry, c.ending, c.at);
            // A failed ASSERT inside Run returns only from Run, so the test has to stop here
            // itself.
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(CatalogueTest, ABrokenDrawingOrModelIsLoggedAndTheCelebrationStillEnds) {
    KivoStringBackedSceneObjectAsset rig;
    rig._assetPath = "Resources/celebrations/models/CameraRig.xml";
    // The first image is complete and the second has no height, so reading fails when one card has
    // already been taken in.
    const std::string half =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
        "<image width=\"43\" height=\"64\" xlink:href=\"c/2x/l1h@\"/>\n<image width=\"43\" xlink:href=\"\"/>\n</svg>";
    struct Case {
        const char* name;
        // Building is put off until the loop calls it, so that errors logged by a constructor fall
        // within the life of ExpectErrors.
        std::function<Shared<KivoWinningAnimationBase>()> build;
        const char* error;
    };
    const Case cases[] = {
        {"drawing that is no XML",
         [&] { return MakeShared<KivoWinningAnimationSVG>(deck, PLAYFIELD, SCREEN, CARD, "<svg", false); },
         "Error parsing SVG"},
        {"drawing broken after its first card",
         [&] { return MakeShared<KivoWinningAnimationSVG>(deck, PLAYFIELD, SCREEN, CARD, half, false); },
         "Error parsing SVG"},
        {"curve that is no XML",
         [&] { return MakeShared<KivoWinningAnimationSVGPath>(deck, PLAYFIELD, SCREEN, CARD, "<svg", 1.0f, false); },
         "SVG"},
        {"model of short lines",
         [&] {
             return MakeShared<KivoWinningAnimationModel3D>(deck, PLAYFIELD, SCREEN, CARD, "1s 0 0\n2s 0", rig, nullptr,
                                                            "Card3D");
         },
         "Error parsing Model3D"},
        {"model broken after its first card",
         [&] {
             // The first line has nine numbers after its name and the second only eight, so the
             // fault comes after one good card.
             return MakeShared<KivoWinningAnimationModel3D>(
                 deck, PLAYFIELD, SCREEN, CARD, "1s 0 0 0 0 0 0 1 1 1\n2s 0 0 0 0 0 0 1 1", rig, nullptr, "Card3D");
         },
         "Error parsing Model3D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cards = Cards();
        auto cameras = Cameras();
        size_t tableChildren = deck->node().parent()->transform().childCount();
        // Must exist before c.build() and stays until the end of the iteration, covering building,
        // playing and the final checks.
        ExpectErrors expected(c.error);
        auto animation = c.build();
        animation->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        Start(*animation);
        RunToEnd(*animation, 60, 30);
        // A few frames past the end give a late second completion, or a late move of a card, the
        // chance to show before the checks.
        for (int i = 0; i < 10; ++i) Frame(*animation, 1.0f / 60);
        SceneManager::instance().EndOfFrame();
        EXPECT_EQ(completions, 1);
        ExpectAsFound(cards, cameras, tableChildren);
    }
}
