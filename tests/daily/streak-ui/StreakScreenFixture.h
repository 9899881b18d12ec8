/*
 * Gives each test a fresh engine state with one streak manager, the timers and tweens it relies
 * on, and a canvas node to put screens under. SetUp clears the static state before it loads
 * content and installs the clock, and only then creates the nodes. Tests move the date through
 * `clock` and run animations through Tick, which steps the timers and then the tweens but never
 * changes the clock. TearDown takes the clock away, empties the scene and clears the static state
 * again.
 */
#pragma once
// The streak's screens from their real templates on a manual clock set to Thursday 31 December
// 2026, mid-morning, with a streak manager, its timers and tweens stepped by hand, and a canvas.
#include <gtest/gtest.h>

#include "core/timers/KivoTimerManager.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoStreakFreezeInventory.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
class StreakScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
        // The clock was handed over as a shared pointer, so this date and later changes by a test
        // reach the code that reads Clock.
        clock->SetUtcNow(DateTime(2026, 12, 31, 10, 0, 0));
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        manager = Node::Create("Streak")->AddComponent<KivoDailyStreakManager>();
        manager->streakFreezeInventory = DataAsset::Create<KivoStreakFreezeInventory>();
        manager->ActivateRemoteConfigValues();
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        Clock::Set(nullptr);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    void Tick(float seconds, float step = 1.0f / 60) {
        // The small slack absorbs rounding in the summed steps, so Tick(0.5f) runs 30 frames and
        // not a 31st.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            const KivoTimeVals vals(step, step);
            timers->DoUpdate(vals);
            tweens->DoUpdate(vals);
        }
    }

    std::shared_ptr<ManualClock> clock;
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    KivoDailyStreakManager* manager = nullptr;
    Node* root = nullptr;
};
}  // namespace
