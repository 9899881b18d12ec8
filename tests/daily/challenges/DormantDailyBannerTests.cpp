// The daily challenge's victory banner as --dormant daily lays it: left unbuilt at the start, built by
// the first won day that asks for it, in the place among the root canvas's children that it held.
#include "support/DormantFixture.h"

#include "DailyTestSupport.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/TestUIManager.h"

namespace {

class DormantDailyBannerTest : public DormantFixture {
  protected:
    void SetUp() override {
        DormantFixture::SetUp();
        Camera::SetScreenSize(540, 960);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        canvas = root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->uiRootCanvas.canvas = Ref<Canvas>(canvas);
        Child("before");
    }
    Node* Child(const char* name) { return Node::Create(name, &canvas->node(), &RectTransform::StaticType()); }
    std::vector<std::string> Children() const {
        std::vector<std::string> names;
        for (Node* child : canvas->node().children()) names.push_back(child->name());
        return names;
    }

    Canvas* canvas = nullptr;
    TestUIManager* ui = nullptr;
};

TEST_F(DormantDailyBannerTest, TheFirstWonDayBuildsTheBannerWhereTheStartLeftItsPlace) {
    LayDormant("daily");
    FirstUpdate();
    EXPECT_FALSE(ui->dailyChallengeVictoryAnimation) << "nothing is built before a day is won";
    ASSERT_EQ(Children().size(), 2u);
    Child("after");

    const Shared<KivoDealBase> deal = MakeShared<DailyTestDeal>(DateTime(2026, 8, 20));
    EXPECT_FALSE(ui->CreateCrownVictorySequence(nullptr));
    EXPECT_FALSE(ui->dailyChallengeVictoryAnimation) << "no deal, no banner";
    EXPECT_TRUE(ui->CreateCrownVictorySequence(deal));
    KivoDailyChallengeVictoryAnimation* banner = ui->dailyChallengeVictoryAnimation.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->node().activeSelf()) << "it waits hidden for its step";
    EXPECT_EQ(Children(), (std::vector<std::string>{"before", banner->node().name(), "after"}));

    // Built once: the trophy's step shows the same banner.
    EXPECT_TRUE(ui->CreateTrophyVictorySequence(deal));
    EXPECT_EQ(ui->dailyChallengeVictoryAnimation.get(), banner);
    EXPECT_EQ(Children().size(), 3u);
}

}  // namespace
