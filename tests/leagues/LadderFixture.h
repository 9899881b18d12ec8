#pragma once
// A small ladder to play on: a pool of 40 computer participants (ids 10..49) and tiers with
// running thresholds 100, 200, 300, ...; the last gem group is the final one (20 a tier).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/points/TavoLeaguesPointsDefinition.h"
#include "support/Testing.h"
#include "util/extensions/ListExtensions.h"

struct TierSpec {
    std::string gem;
    int threshold;
    float modifier = 1.5f;
    int max = 10;
};

inline Shared<TavoLeaguesConfiguration> MakeConfiguration(const std::vector<TierSpec>& tiers, int poolSize = 40) {
    auto config = DataAsset::Create<TavoLeaguesConfiguration>();
    for (int i = 0; i < poolSize; ++i)
        config->participantDefinitions.push_back(
            TavoLeaguesParticipantDefinition::Make(10 + i, "Bot" + std::to_string(i)));
    for (const TierSpec& spec : tiers) {
        auto tier = DataAsset::Create<TavoLeaguesTierDefinition>();
        tier->gemTier = spec.gem;
        tier->_pointsToCompleteTier = spec.threshold;
        tier->_botDailyProgressionGamesModifier = spec.modifier;
        tier->_botDailyProgressionGamesMax = spec.max;
        config->_baseTierDefinitions.push_back(tier);
    }
    config->pointsForGamePlacement = {30, -10};
    auto scheme = DataAsset::Create<TavoLeaguesPointsDefinition>();
    scheme->definitionId = "DefaultNegative";
    scheme->pointsForGamePlacement = config->pointsForGamePlacement;
    config->alternatePointDefinitions.push_back(scheme);
    return config;
}

/// Tiers 0..count-1, threshold 100 × (i + 1); gem groups of two, the last group final.
inline std::vector<TierSpec> Tiers(int count) {
    std::vector<TierSpec> specs;
    for (int i = 0; i < count; ++i) specs.push_back({"G" + std::to_string(i / 2), 100 * (i + 1)});
    return specs;
}

class LadderTest : public ::testing::Test {
  protected:
    std::shared_ptr<ManualClock> clock;
    KivoDictionaryStorage store;
    Shared<TavoLeaguesConfiguration> config;
    CorvaneLeaguesManager* ladder = nullptr;

    void SetUp() override {
        StaticReset::RunAll();
        ListExtensions::optInRepeatedRandomRolls = true;
        ListExtensions::defaultRandom().SetSeed(11);
        clock = std::make_shared<ManualClock>(DateTime(2025, 3, 12, 12, 0, 0, DateTimeKind::Utc));  // a Wednesday
        Clock::Set(clock);
        config = MakeConfiguration(Tiers(6));
    }
    void TearDown() override {
        Clock::Set(nullptr);
        ListExtensions::optInRepeatedRandomRolls = false;
    }

    /// A new ladder on the configuration, loaded from the store, as at every start of the app.
    CorvaneLeaguesManager& Start() {
        if (ladder) DestroyImmediate(&ladder->node());
        ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        ladder->leaguesConfiguration = config;
        // Unless a test says otherwise the user has seen negative points: losses cost what the table says.
        if (!store.HasKey("HasOnlySeenPositivePoints")) store.SetBool("HasOnlySeenPositivePoints", false);
        ladder->LoadMyData(store);
        return *ladder;
    }
    void SaveAndRestart() {
        ladder->SaveMyData(store);
        Start();
    }
    TavoLeaguesParticipantData& User() { return *ladder->humanPlayerParticipantData; }
    int BotCount() const {
        int n = 0;
        for (const auto& p : ladder->sortedParticipantsInTier) n += !p->isHumanPlayer;
        return n;
    }
    /// A finished league game with the user's partnership winning or losing.
    void PlayGame(bool userWins) {
        ladder->pendingLeaguesGameResults = true;
        userWins ? ladder->OnLeaguesGameWon() : ladder->OnLeaguesGameLost();
        std::vector<int> scores = userWins ? std::vector<int>{10, 6, 10, 6} : std::vector<int>{6, 10, 6, 10};
        ladder->ProcessPendingLeaguesResultsIfNeeded(scores);
    }
    void NextDay(int days = 1) { clock->ShiftWallClock(TimeSpan::FromDays(days)); }
};
