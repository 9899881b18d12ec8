#pragma once
// What the event tests share: the player data an analytics manager adds over the columns another
// event wrote first, and which of those columns an event's deal keeps.
#include <gtest/gtest.h>

#include <string>

#include "analytics/KivoAnalyticsManager.h"
#include "engine/scene/Node.h"
#include "platform/DesktopPlugins.h"

/// The player data added over another event's name, objective count and deal objective type.
inline AnalyticsEvent PlayerDataOverAnotherEvent() {
    DesktopPlugins::Install();
    auto* analytics = Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    AnalyticsEvent data;
    data.Set("parameter_current_event", std::string("another event"));
    data.Set("parameter_num_objectives_in_event", 7);
    data.Set("parameter_deal_objective_type", std::string("another goal"));
    analytics->PopulatePlayerData(data);
    return data;
}

/// An event's deal keeps the other event's name and count, and nulls the deal objective's type and
/// details.
inline void ExpectAnotherEventKept(const AnalyticsEvent& data) {
    EXPECT_EQ(data.Get("parameter_current_event"), AnalyticsValue(std::string("another event")));
    EXPECT_EQ(data.Get("parameter_num_objectives_in_event"), AnalyticsValue(7));
    EXPECT_EQ(data.Get("parameter_deal_objective_type"), AnalyticsValue(std::string("Null")));
    EXPECT_EQ(data.Get("parameter_deal_objective_details"), AnalyticsValue(std::string("Null")));
}
