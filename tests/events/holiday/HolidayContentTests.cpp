#include <gtest/gtest.h>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Resources.h"
#include "events/holiday/KivoHolidayEventsData.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"

namespace {
using Status = KivoHolidayEventBadgeStatus;

bool IsWhite(const Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

class HolidayContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
};

// The first two tiers show the week's grey picture, so their tier colour must tint it, or an earned
// badge looks unearned on the map and in the reward collection.
TEST_F(HolidayContentTest, TheGreyTiersAreTintedAndEveryTierHasARoundBorder) {
    auto data = DataAsset::Load<KivoHolidayEventsData>("data/events/holiday/HolidayEventsData");
    ASSERT_TRUE(data);
    for (Status s : {Status::FirstBadge, Status::SecondBadge}) {
        EXPECT_FALSE(IsWhite(data->GetBadgeColorForStatus(s, false))) << int(s);
        EXPECT_FALSE(IsWhite(data->GetBorderColorForStatus(s))) << int(s);
    }
    for (Status s : {Status::ThirdBadge, Status::FourthBadge, Status::FifthBadge}) {
        EXPECT_TRUE(IsWhite(data->GetBadgeColorForStatus(s, false))) << int(s);
        EXPECT_FALSE(IsWhite(data->GetBorderColorForStatus(s))) << int(s);
    }
    // The badges are round: a border of another shape shows around them as stray corners.
    for (Status s :
         {Status::FirstBadge, Status::SecondBadge, Status::ThirdBadge, Status::FourthBadge, Status::FifthBadge}) {
        Shared<Sprite> border = data->GetBadgeBorderSpriteForStatus(s);
        ASSERT_TRUE(border) << int(s);
        EXPECT_EQ(border->rect().width, border->rect().height) << int(s);
    }
}

}  // namespace
