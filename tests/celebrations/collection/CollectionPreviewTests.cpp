// A collected celebration previewed from the collection menu over a dealt table, and the table it
// leaves behind.
#include "support/ShippedTableFixture.h"

#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/collection/KivoAnimationCollectionMenuController.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/table/CorvaneHandCardStack.h"
#include "support/LogicGameManager.h"

REFLECT(LogicGameManager) {}

namespace {

class CollectionPreviewTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        Node::Create("GameManager")->AddComponent<LogicGameManager>()->logic = logic;
        auto deal = CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 3;  // the user bids first, so the table waits
        logic->DealGame(deal, false);
        for (int i = 0; i < 4000 && !(logic->upcardWasShown && logic->model->IsWaitingForInput()); ++i) Frame();
        ASSERT_TRUE(logic->upcardWasShown);
        menu = Node::Create("Menu", nullptr, &RectTransform::StaticType())
                   ->AddComponent<KivoAnimationCollectionMenuController>();
        entry = DataAsset::Create<KivoWinningAnimationObject>();
        entry->animType = KivoWinningAnimationObject::AnimType::HARD_CODED;
        entry->hardCodedAnimType = KivoWinningAnimationObject::HardCodedAnimType::PATH_SQUARE;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
            if (menu) menu->DoUpdate({0.05f, 0.05f});
        }
    }
    /// The opponents' cards lie face down and every hand card sits where the table lays it.
    void ExpectTheTableAsDealt() {
        for (int s = 0; s < 4; ++s) {
            CorvaneHandCardStack* hand = table->handStacks()[size_t(s)].get();
            std::vector<Vector3> at;
            for (auto& c : hand->cards) at.push_back(c->transform().position());
            for (auto& c : hand->cards)
                if (s != 0) EXPECT_EQ(c->sideShown(), KivoCard::Side::Back) << "seat " << s << " " << c->ToString();
            table->PositionAllCards();
            for (size_t i = 0; i < hand->cards.size(); ++i) {
                const Vector3 p = hand->cards[i]->transform().position();
                EXPECT_NEAR(p.x, at[i].x, 0.5f) << "seat " << s << " card " << i;
                EXPECT_NEAR(p.y, at[i].y, 0.5f) << "seat " << s << " card " << i;
            }
        }
    }

    KivoAnimationCollectionMenuController* menu = nullptr;
    Shared<KivoWinningAnimationObject> entry;
};

}  // namespace

TEST_F(CollectionPreviewTest, ThePreviewGivesTheTableBackWhetherItEndsOrTheMenuClosesOverIt) {
    // Played to its end, then the menu closed.
    menu->StartAnimationPreview(entry);
    ASSERT_TRUE(menu->previewAnimationRunning);
    Frames(200);
    EXPECT_FALSE(menu->previewAnimationRunning);
    menu->ViewWillBeDismissed();
    Frames(5);
    ExpectTheTableAsDealt();

    // The menu closed (the back key, the done button) while the celebration still throws the cards:
    // it stops with it, and the closing tween that follows leaves the cards alone.
    menu->StartAnimationPreview(entry);
    Frames(20);
    ASSERT_TRUE(menu->previewAnimationRunning);
    menu->ViewWillBeDismissed();
    EXPECT_FALSE(menu->previewSequenceQueue->IsSequencePlaying());
    Frames(10);
    menu->ViewWasDismissed();
    menu = nullptr;
    Frames(5);
    ExpectTheTableAsDealt();
}
