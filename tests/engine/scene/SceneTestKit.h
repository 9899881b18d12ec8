/*
 * Gives scene tests a behaviour that logs its hooks, a behaviour with many kinds of field, and a
 * fixture that isolates tests and steps frames. Frame() runs the manager's phases, the Recorder
 * hooks they set off append to the log behind HookLog(), and TakeLog() drains it. The log and the
 * scene manager are shared by the whole process, so the fixture resets both before and after a
 * test. A derived fixture that overrides SetUp or TearDown must call the base version.
 */
#pragma once
// Small registered classes that record what the scene does to them.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

/// Every hook call as "name.Hook", in order.
std::vector<std::string>& HookLog();

class Recorder : public Behaviour {
    CORVANE_OBJECT(Recorder, Behaviour)
  public:
    // Runs after the hook is logged, so a callback that reads the log finds its own entry there.
    std::function<void(Recorder&, const std::string& hook)> onHook;
    int updates = 0;

  protected:
    void OnCreated() override { Note("OnCreated"); }
    void OnEnabled() override { Note("OnEnabled"); }
    void OnStart() override { Note("OnStart"); }
    void OnUpdate() override {
        // Raised before Note, so a callback on the first OnUpdate already reads 1.
        ++updates;
        Note("OnUpdate");
    }
    void OnDisabled() override { Note("OnDisabled"); }
    void OnDestroyed() override { Note("OnDestroyed"); }
    void OnParentChanged() override { Note("OnParentChanged"); }

  private:
    void Note(const std::string& hook) {
        HookLog().push_back(node().name() + "." + hook);
        if (onHook) {
            // State inside a mutable callback is changed in this copy and lost, so counters belong
            // outside it, captured by reference.
            auto fn = onHook;  // the hook may replace it
            fn(*this, hook);
        }
    }
};

struct Settings {
    CORVANE_STRUCT(Settings)
  public:
    float speed = 1;
    Ref<Node> target;
};

enum class Mood { Calm, Busy, Cross };
ENUM_NAMES(Mood, Calm, Busy, Cross)

/// Fields of every kind, for the registry, cloning and content tests.
class Holder : public Behaviour {
    CORVANE_OBJECT(Holder, Behaviour)
  public:
    int count = 0;
    float ratio = 0;
    bool flag = false;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 offset;
    Color tint = Color::white();
    Ref<Node> other;
    Ref<Recorder> recorder;
    std::vector<Ref<Node>> rows;
    std::vector<int> numbers;
    Settings settings;
    std::vector<Settings> moreSettings;
    Event<> pressed;
    Event<int> valueChanged;

    float alpha() const { return alpha_; }
    void setAlpha(float a) {
        // Counts calls, not changes: setting the same value twice adds two.
        alpha_ = a;
        ++alphaWrites;
    }
    int alphaWrites = 0;
    int changes = 0;
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Take(int v) { calls.push_back("Take " + std::to_string(v)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Changed() { ++changes; }

  private:
    float alpha_ = 1;
};

/// Starts every test from an empty scene at frame 0.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::instance().Reset();
        Time::Reset();
        // Cleared after the reset, so entries from hooks the reset sets off do not reach the test.
        HookLog().clear();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        HookLog().clear();
    }
    /// One frame of the loop's phases that the scene owns.
    static void Frame(double dt = 1.0 / 60) {
        // Real time moves by the same dt, so tests step the clock without waiting.
        Time::BeginFrame(dt, Time::realtimeSinceStartup() + dt);
        auto& m = SceneManager::instance();
        m.Update();
        m.RunRoutines();
        m.LateUpdate();
        m.EndOfFrame();
    }
    static std::vector<std::string> TakeLog() {
        auto out = HookLog();
        HookLog().clear();
        return out;
    }
};
