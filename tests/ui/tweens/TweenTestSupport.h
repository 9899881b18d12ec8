/*
 * Gives tween tests a manager driven by hand-made time steps and a tweener that logs what it is
 * told instead of moving anything. A test ticks the manager, then reads the probe's samples or the
 * counts and notes left by completion callbacks. Static state is reset before the manager is
 * created and again after the test.
 */
#pragma once
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/tweens/KivoVector3Tweener.h"

/// Records every sample it is given.
class ProbeTweener : public KivoTweenerBase {
  public:
    struct Sample {
        float factor;
        bool finished;
    };
    std::vector<Sample> samples;
    int scheduled = 0;
    bool throwOnSample = false;
    bool readyToEnd = true;

    void OnTweenScheduledToStart() override { ++scheduled; }
    // Without samples this gives -99, far outside the usual 0 to 1 range, so a tween that never
    // ran can't pass for one at 0.
    float last() const { return samples.empty() ? -99.0f : samples.back().factor; }

  protected:
    void PerformTween(float f, bool finished) override {
        // Throws before recording, so a failed step leaves no sample behind.
        if (throwOnSample) throw std::runtime_error("probe failed");
        samples.push_back({f, finished});
    }
    bool IsTweenReadyToEnd() override { return readyToEnd; }
};

/// A live tween manager per test, ticked by hand on game time.
class TweenTest : public ::testing::Test, public Lifetime {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        manager = Node::Create("tweens")->AddComponent<KivoTweenManager>();
    }
    void TearDown() override { StaticReset::RunAll(); }
    void Tick(float gameDelta) { manager->DoUpdate(KivoTimeVals(gameDelta, gameDelta)); }
    Shared<ProbeTweener> Probe(float duration = 1, float delay = 0,
                               KivoTweenerBase::PlayStyle style = KivoTweenerBase::PlayStyle::Once) {
        auto p = MakeShared<ProbeTweener>();
        p->Init(duration, delay, KivoTweenerBase::TweenEasing::Linear, nullptr, style);
        return p;
    }
    KivoTweenerBase::OnTweenCompletedCallback Count(int& n) {
        // The counter is captured by reference and must outlive the tween.
        return {this, [&n] { ++n; }};
    }
    KivoTweenerBase::OnTweenCompletedCallback Note(std::vector<std::string>& log, std::string text) {
        return {this, [&log, text] { log.push_back(text); }};
    }

    KivoTweenManager* manager = nullptr;
};
