// What support data tells of the holiday and travel events where the events hub runs: each type's
// switch, then its running week, progress, the travel deal number and the badges, before the
// brain-training and jigsaw groups; a type that is not laid is its switch alone, "Off".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connected/support/KivoServiceDataCenter.h"
#include "engine/base/Clock.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "support/DormantFixture.h"

namespace {

class HolidaySupportDataTest : public DormantFixture {
  protected:
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }
    /// The event entries in order: from the first switch to the end of the jigsaw group.
    static std::vector<std::pair<std::string, std::string>> EventEntries(const KivoServiceDataCenter& center) {
        std::vector<std::pair<std::string, std::string>> out;
        bool inEvents = false;
        for (const KivoServiceData& entry : center.serviceData()) {
            inEvents = inEvents || entry._title == "Holiday Events Enabled";
            if (inEvents && entry._title.find("Event") != std::string::npos)
                out.emplace_back(entry._title, entry.entryData());
        }
        return out;
    }
};

TEST_F(HolidaySupportDataTest, TheHolidayAndTravelGroupsComeFirstWithTheirWeeks) {
    Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 10, 12, 0, 0)));  // a Tuesday
    LayDormant("holiday,travel");
    FirstUpdate();
    ASSERT_TRUE(KivoEventsHubManager::IsFeatureAvailable());
    Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
    Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance();
    ASSERT_TRUE(holiday && holiday->activeEvent());
    ASSERT_TRUE(travel && travel->activeEvent());
    holiday->OnDealComplete();

    auto center = KivoServiceDataCenter::Create<KivoServiceDataCenter>();
    const auto entries = EventEntries(*center);
    std::vector<std::string> titles;
    for (const auto& [title, value] : entries) titles.push_back(title);
    const std::vector<std::string> expected{"Holiday Events Enabled",   "Holiday Event",
                                            "Holiday Event Progress",   "Holiday Events Num Badges",
                                            "Travel Events Enabled",    "Travel Event",
                                            "Travel Event Progress",    "Current Travel Event Deal Seed",
                                            "Travel Events Num Badges", "Brain Training Events Enabled",
                                            "Jigsaw Events Enabled"};
    ASSERT_EQ(titles, expected);
    auto week = holiday->activeEvent();
    EXPECT_EQ(entries[0].second, "On");
    EXPECT_EQ(entries[1].second, week->eventDefinition()->GetEventName().GetEnglish() +
                                     ", ID:" + std::to_string(week->eventDefinitionId()));
    EXPECT_EQ(entries[2].second, "1/" + std::to_string(week->GetNumberOfLevelsInEvent()));
    EXPECT_EQ(entries[3].second, std::to_string(holiday->GetNumRewardsEarned()));
    EXPECT_EQ(entries[4].second, "On");
    EXPECT_EQ(entries[6].second, "0/" + std::to_string(travel->activeEvent()->GetNumberOfLevelsInEvent()));
    // No travel deal is played.
    EXPECT_EQ(entries[7].second, "N/A");
    EXPECT_EQ(entries[9].second, "Off");
    EXPECT_EQ(entries[10].second, "Off");
}

}  // namespace
