/*
 * Builds a small working set of managers around one weekly podium schedule, so that a test can
 * move the clock and look at what the podium manager makes of it. SetUp resets static state,
 * installs the seed, clock and reachability, creates the managers and lastly hands the podium
 * manager, loaded from empty storage, to the collection. A test gets its race from Start, which
 * ticks the manager once and returns its active event. Later moves in time take two steps: AtLocal
 * sets the clock, then Tick lets the manager act on it.
 */
#pragma once
// A registered podium competition on a device clock seven hours behind UTC, so that a slip
// between local and universal time shows; Tuesday 5 March 2024 05:00 local, in the week that
// runs from Monday 00:00 to Sunday 00:00.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoServerTimeManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventDefinition.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/podium/TavoPodiumCompetitionProgressArchive.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Application.h"
#include "engine/scene/Node.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "support/Testing.h"

namespace podium_test {

inline const TimeSpan kOffset = TimeSpan::FromHours(-7);
inline DateTime L(int day, int hour, int minute = 0) {
    return DateTime(2024, 3, day, hour, minute, 0, DateTimeKind::Local);
}

class PodiumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first: run after the lines below, it could undo the seed, clock and
        // override they install.
        StaticReset::RunAll();
        Random::SetShared(20240305);
        clock = std::make_shared<ManualClock>(DateTime(2024, 3, 5, 12, 0, 0, DateTimeKind::Utc), kOffset);
        Clock::Set(clock);
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Node::Create("Time")->AddComponent<KivoServerTimeManager>()->setLastRequestSucceeded(true);
        Node::Create("Goals")->AddComponent<KivoGoalsManager>();
        Node* node = Node::Create("Events");
        // The node stays inactive until the configuration is assigned, so the collection manager
        // never becomes active without one.
        node->SetActive(false);
        collection = node->AddComponent<TavoDynamicEventCollectionManager>();
        collection->configuration = DataAsset::Create<TavoDynamicEventCollectionConfiguration>();
        node->SetActive(true);

        definition = DataAsset::Create<TavoPodiumCompetitionEventDefinition>();
        definition->eventId = "crowns";
        definition->minimumLeaguesTierRequirement = 0;
        for (const char* key : {"Trophy_Gold", "Trophy_Silver", "Trophy_Bronze"}) {
            auto trophy = DataAsset::Create<TavoAvatarTrophyReward>();
            trophy->_rewardKey = key;
            trophy->_doesExpire = true;
            definition->topXTrophies.push_back(trophy);
        }
        schedule = MakeShared<TavoPodiumCompetitionScheduleDefinition>();
        schedule->schedule.startDay = DayOfWeek::Monday;
        schedule->schedule.endDay = DayOfWeek::Sunday;
        schedule->eventDefinition = definition;
        manager = MakeShared<TavoPodiumCompetitionManager>(schedule);
        KivoDictionaryStorage empty;
        manager->LoadMyData(empty);
        collection->AddEventManager(manager);
    }
    void TearDown() override {
        // The override and the clock are global, so they would outlast this fixture if they were
        // not put back.
        Application::setInternetReachabilityOverride(std::nullopt);
        Clock::Set(nullptr);
    }

    // Subtracting the negative offset adds seven hours: 00:01 local on the 10th becomes 07:01 UTC.
    // The manager is not told until the next Tick.
    void AtLocal(DateTime local) { clock->SetUtcNow(local - kOffset); }
    DateTime Now() const { return TavoDynamicEventCollectionConfiguration::CurrentServerTime(); }
    void Tick() { manager->AttemptToAddAndUpdateAllEventStates(Now()); }
    Shared<TavoPodiumCompetitionEventInstance> Start() {
        Tick();
        return manager->activeEvent();
    }
    // The id is the index into the participants. The cast is unchecked, so the slot must hold a
    // bot; PodiumHopTest passes 1 to 14.
    static TavoPodiumCompetitionParticipantBot& Bot(TavoPodiumCompetitionProgressArchive& archive, int id) {
        return static_cast<TavoPodiumCompetitionParticipantBot&>(*archive.participants[static_cast<size_t>(id)]);
    }

    std::shared_ptr<ManualClock> clock;
    TavoDynamicEventCollectionManager* collection = nullptr;
    Shared<TavoPodiumCompetitionEventDefinition> definition;
    Shared<TavoPodiumCompetitionScheduleDefinition> schedule;
    Shared<TavoPodiumCompetitionManager> manager;
};

}  // namespace podium_test
