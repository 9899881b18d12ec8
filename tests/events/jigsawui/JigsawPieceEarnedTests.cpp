// The piece-earned popup's slots: a slot a piece only when every piece has one, and a popup opened
// without a running jigsaw week that is done before it shows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "events/jigsaw/ui/KivoJigsawPieceEarnedController.h"

namespace {

// Checks which slots the piece-earned layout shows for a given award, and that its popup finishes
// by itself when no jigsaw week runs. SetUp builds four slots, each a node with a CanvasGroup and
// a RawImage beneath it, and no events manager. Pieces() makes the pictures to award, and Shown()
// reads back the active state of each slot's container after Configure.
class JigsawPieceEarned : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Node* root = Node::Create("Layout", nullptr, &RectTransform::StaticType());
        layout = root->AddComponent<KivoJigsawPieceEarnedElements>();
        for (int i = 0; i < 4; ++i) {
            Node* slot = Node::Create("slot", root, &RectTransform::StaticType());
            slot->AddComponent<CanvasGroup>();
            Node* image = Node::Create("image", slot, &RectTransform::StaticType());
            layout->puzzleImages.emplace_back(image->AddComponent<RawImage>());
        }
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    static std::vector<Shared<Texture>> Pieces(int count) {
        std::vector<Shared<Texture>> out;
        // Blank pictures are enough, as the test compares which texture a slot holds and not its
        // pixels.
        for (int i = 0; i < count; ++i) out.push_back(Texture::Create(8, 8));
        return out;
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (int i = 0; i < int(layout->puzzleImages.size()); ++i)
            out.push_back(layout->GetPuzzlePieceContainer(i)->node().activeSelf());
        return out;
    }
    KivoJigsawPieceEarnedElements* layout = nullptr;
};

TEST_F(JigsawPieceEarned, EachPieceHasASlotOrNoneShows) {
    const std::vector<Shared<Texture>> three = Pieces(3);
    layout->Configure(three, 3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(layout->puzzleImages[2]->texture(), three[2]);
    EXPECT_EQ(layout->defaultNumPiecesToAward, 3);
    EXPECT_FALSE(layout->IsCollectionAnimationPlaying());

    // Six pieces for four slots: rather than a part of the award, nothing.
    layout->Configure(Pieces(6), 6);
    // The call before left three slots showing, so this also proves that they are hidden again.
    EXPECT_EQ(Shown(), (std::vector<bool>(4, false)));
    // A count of three without any pictures must show no empty slots.
    layout->Configure({}, 3);
    EXPECT_EQ(Shown(), (std::vector<bool>(4, false)));
}

TEST_F(JigsawPieceEarned, WithoutAJigsawWeekThePopupIsDoneAtOnce) {
    Node* node = Node::Create("Popup", nullptr, &RectTransform::StaticType());
    auto* popup = node->AddComponent<KivoJigsawPieceEarnedController>();
    int done = 0;
    popup->Configure([&done] { ++done; });
    // No frame is stepped, so the callback has to run inside Configure itself. The popup must also
    // have let go of it, leaving nothing to call a second time.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(popup->isTransitioning());
    EXPECT_FALSE(popup->viewDismissCallback);
}

}  // namespace
