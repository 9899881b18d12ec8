#pragma once
// A league view drawn for real at phone portrait, phone landscape and tablet sizes, over the felt,
// with the ladder loaded from the shipped configuration.
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/scene/DataAsset.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "support/DrawnScreenFixture.h"

namespace {
class DrawnLeaguesFixture : public DrawnScreenFixture {
  protected:
    void MakeManagers() override {
        ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        ladder->leaguesConfiguration = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
        KivoDictionaryStorage store;
        ladder->LoadMyData(store);
    }

    CorvaneLeaguesManager* ladder = nullptr;
};
}  // namespace
