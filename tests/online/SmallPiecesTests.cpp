#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "online/TavoOnlineUpdateAppPrompt.h"
#include "online/extensions/DelegateExtensions.h"

namespace {
/// The gate on a given version code and ad parameters, recording the prompt it would show.
class Gate : public TavoOnlineUpdateAppPrompt {
  public:
    int versionCode = 120;
    std::map<std::string, int> params;
    std::string shown;
    Version GetCurrentVersion() override { return {versionCode, 0}; }
    Version GetAdParamsVersion(const std::string& key) override {
        auto it = params.find(key);
        return {it == params.end() ? 0 : it->second, 0};
    }
    void ShowUpdatePrompt() override { shown = "update"; }
    void ShowTemporarilyUnavailablePrompt() override { shown = "unavailable"; }
};
}  // namespace

TEST(OnlineVersionGate, PromptsOnlyAnAppBehindItsTarget) {
    struct Case {
        int update, unavailable;
        const char* shown;
    };
    for (const Case& c : {Case{121, 0, "update"}, Case{120, 121, "unavailable"}, Case{121, 121, "update"},
                          Case{120, 120, ""}, Case{0, 0, ""}}) {
        Gate gate;
        if (c.update) gate.params[TavoOnlineUpdateAppPrompt::AD_PARAMS_UPDATE_ONLINE_PROMPT_VERSION_KEY] = c.update;
        if (c.unavailable)
            gate.params[TavoOnlineUpdateAppPrompt::AD_PARAMS_ONLINE_UNAVAILABLE_PROMPT_VERSION_KEY] = c.unavailable;
        EXPECT_EQ(gate.ShowIfNeeded(), std::string(c.shown) != "") << c.update << "/" << c.unavailable;
        EXPECT_EQ(gate.shown, c.shown);
    }
}

TEST(OnlineDelegateExtensions, SkipsNoneAndLetsFailuresThrough) {
    std::function<void(int)> none;
    online::DelegateExtensions::InvokeNullCheck(none, 1);
    int got = 0;
    std::function<void(int)> set = [&](int v) { got = v; };
    online::DelegateExtensions::InvokeNullCheck(set, 7);
    EXPECT_EQ(got, 7);
    std::function<void()> failing = [] { throw std::runtime_error("stop"); };
    EXPECT_THROW(online::DelegateExtensions::InvokeNullCheck(failing), std::runtime_error);
    Multicast<void()> listeners;
    listeners.Add(Delegate<void()>::Unowned([] { throw std::runtime_error("stop"); }));
    EXPECT_THROW(online::DelegateExtensions::InvokeNullCheck(listeners), std::runtime_error);
}
