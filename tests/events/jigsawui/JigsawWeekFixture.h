// The jigsaw week laid with the events hub as the dormant overlay lays them, over a returning user's
// table views on a fixed clock and a phone's screen: for the table's events button and the popups that
// fly into it.
#pragma once
#include <gtest/gtest.h>

#include "support/DormantFixture.h"
#include "support/SettingsGameManager.h"
#include "support/SharedHost.h"

#include <memory>

#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"

class JigsawWeekFixture : public DormantFixture {
  protected:
    // The button's icon and the flying pieces are drawn into images.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        DormantFixture::SetUp();
        Clock::Set(std::make_shared<ManualClock>(DateTime(2024, 3, 13, 12, 0, 0)));
        Camera::SetScreenSize(540, 960);
    }
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }
    /// The user's events switch as given; `drawn` puts the views under a canvas.
    void LayWeek(bool eventsEnabled, bool drawn) {
        game = Node::Create("Game")->AddComponent<SettingsGameManager>();
        game->isExistingUser = true;
        game->settings->eventsEnabled = eventsEnabled;
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        if (drawn) root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->uiRoot = Ref<RectTransform>(static_cast<RectTransform*>(&root->transform()));
        ui->defs = DataAsset::Load<KivoLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
        ASSERT_TRUE(ui->defs);
        LayDormant("events,jigsaw");
        FirstUpdate();
        jigsaw = KivoJigsawEventsManager::instance().get();
        ASSERT_TRUE(jigsaw);
        ASSERT_TRUE(jigsaw->activeEvent());
        hub = KivoEventsHubManager::instance().get();
        ASSERT_TRUE(hub);
    }

    SettingsGameManager* game = nullptr;
    TestUIManager* ui = nullptr;
    KivoJigsawEventsManager* jigsaw = nullptr;
    KivoEventsHubManager* hub = nullptr;
};
