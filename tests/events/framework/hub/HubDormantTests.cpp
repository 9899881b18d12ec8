#include <gtest/gtest.h>

#include <vector>

#include "dormant/EventsHubSamples.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "events/framework/model/KivoIEventManager.h"
#include "support/DormantFixture.h"

namespace {
class HubDormantTest : public DormantFixture {};

TEST_F(HubDormantTest, LaidEventsHoldTheHubWithTheSampleEventsUnderIt) {
    std::vector<Node*> nodes = LayDormant("events");
    ASSERT_TRUE(FeatureNode(nodes, "events"));
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(KivoEventsHubManager::IsFeatureAvailable());
    FirstUpdate();
    Ref<SampleEventsManager> samples = SampleEventsManager::instance();
    ASSERT_TRUE(samples);
    // Under the hub, where restore links find it, and registered once.
    EXPECT_EQ(samples->node().parent(), &hub->node());
    ASSERT_EQ(hub->eventManagers().size(), 1u);

    // The voyage ends first, then the lanterns and the climb; the finished garden after them, then
    // the frost to come.
    std::vector<int> ids;
    for (const auto& e : hub->GetSortedListOfEventsForEventsHub()) ids.push_back(e->eventDefinitionId());
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3, 4, 5}));
    EXPECT_EQ(hub->GetEventToShowOnPlayfieldButton()->eventDefinitionId(), 2);
    // A record for each running event and each archived one; the one to come has none yet.
    EXPECT_EQ(hub->GetEventsRewardCollectionData().size(), 9u);
    EXPECT_TRUE(hub->ShouldBadgeRewardCollection());
    hub->ResetBadgeNewlyEarnedIndicators();
    EXPECT_FALSE(hub->ShouldBadgeRewardCollection());
    Update(1.5f);
}
}  // namespace
