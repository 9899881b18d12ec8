/*
 * Checks small pieces of online play one by one: the version gate, the null-checked delegate
 * calls, the matchmaking loading tags, the waiting label and the wording of a failed reconnect.
 * Test subclasses override the virtual calls that would show or stop something on screen and
 * record them instead, so a test reads back what would have happened. The matchmaking tests follow
 * a tag from start to stop and collect the cancelled flag handed to its callback. The tests share
 * no state; each builds its own objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "support/Testing.h"

#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "online/TavoOnlineGameUIManager.h"
#include "online/TavoOnlineNetworkGameRoomColyseus.h"
#include "online/TavoOnlineUpdateAppPrompt.h"
#include "online/extensions/DelegateExtensions.h"
#include "online/ui/TavoOnlineTextAnimatedMultipleLineUI.h"
#include "ui/views/KivoLoadingIndicator.h"

namespace {
/// The gate on a given version code and ad parameters, recording the prompt it would show.
class Gate : public TavoOnlineUpdateAppPrompt {
  public:
    int versionCode = 120;
    std::map<std::string, int> params;
    std::string shown;
    Version GetCurrentVersion() override { return {versionCode, 0}; }
    // A key absent from params reads as version 0, which the current version 120 is never behind,
    // so an unset target prompts nothing.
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
    // With the app at 120, a target of 121 prompts and a target of 120 does not, since the app
    // must be strictly behind. When both targets are 121 the update prompt wins over the
    // unavailable one.
    for (const Case& c : {Case{121, 0, "update"}, Case{120, 121, "unavailable"}, Case{121, 121, "update"},
                          Case{120, 120, ""}, Case{0, 0, ""}}) {
        // A fresh gate for each case keeps the parameters and the recorded prompt of one case out
        // of the next.
        Gate gate;
        // A zero target is left out of the map rather than stored, so the cases with a 0 go
        // through the missing-key branch of GetAdParamsVersion.
        if (c.update) gate.params[TavoOnlineUpdateAppPrompt::AD_PARAMS_UPDATE_ONLINE_PROMPT_VERSION_KEY] = c.update;
        if (c.unavailable)
            gate.params[TavoOnlineUpdateAppPrompt::AD_PARAMS_ONLINE_UNAVAILABLE_PROMPT_VERSION_KEY] = c.unavailable;
        // The return value must agree with whether a prompt was shown; the next check tells which
        // one it was.
        EXPECT_EQ(gate.ShowIfNeeded(), std::string(c.shown) != "") << c.update << "/" << c.unavailable;
        EXPECT_EQ(gate.shown, c.shown);
    }
}

TEST(OnlineDelegateExtensions, SkipsNoneAndLetsFailuresThrough) {
    std::function<void(int)> none;
    // Calling an empty std::function directly would throw std::bad_function_call, so getting past
    // this line shows that the call was skipped.
    online::DelegateExtensions::InvokeNullCheck(none, 1);
    int got = 0;
    std::function<void(int)> set = [&](int v) { got = v; };
    online::DelegateExtensions::InvokeNullCheck(set, 7);
    EXPECT_EQ(got, 7);
    std::function<void()> failing = [] { throw std::runtime_error("stop"); };
    EXPECT_THROW(online::DelegateExtensions::InvokeNullCheck(failing), std::runtime_error);
    Multicast<void()> listeners;
    // A listener's exception must also pass through a multicast, not just through a single
    // function.
    listeners.Add(Delegate<void()>::Unowned([] { throw std::runtime_error("stop"); }));
    EXPECT_THROW(online::DelegateExtensions::InvokeNullCheck(listeners), std::runtime_error);
}

namespace {
/// The manager with no indicators, recording which tags its playfield display was told to stop.
class PlayfieldUI : public TavoOnlineGameUIManager {
  public:
    PlayfieldUI() : TavoOnlineGameUIManager(nullptr, nullptr) {}
    std::vector<std::string> stopped;
    void StopMatchmakingUI(const std::string& tag) override { stopped.push_back(tag); }
};
}  // namespace

TEST(OnlineGameUI, MatchmakingTagsOpenCloseAndReport) {
    // Each missing indicator is reported when made and at each use.
    ExpectError("Missing matchmaking loading screen for online games. This must be implemented.");
    ExpectError("Missing reconnecting loading screen for online games. This must be implemented.");
    ExpectError("Missing loading screen for online games");
    // On the playfield: nothing is shown, the tag is open until stopped, and the stop reports false.
    PlayfieldUI ui;
    std::vector<bool> reports;
    ui.StartMatchmakingLoading(
        "looking_for_match", [&](bool cancelled) { reports.push_back(cancelled); }, true);
    EXPECT_TRUE(ui.IsAnyMatchmakingUIActive());
    EXPECT_TRUE(reports.empty());
    ui.StopMatchmakingLoading("looking_for_match");
    EXPECT_FALSE(ui.IsAnyMatchmakingUIActive());
    EXPECT_EQ(ui.stopped, std::vector<std::string>{"looking_for_match"});
    EXPECT_EQ(reports, std::vector<bool>{false});
    ui.StopMatchmakingLoading("looking_for_match");  // no longer open: ignored
    // Still one report after two stops: the callback runs once per start.
    EXPECT_EQ(reports.size(), 1u);

    // With the loading screen but no indicator, the start reports false at once and the tag opens with id 0.
    ui.firebaseUseMatchmakingLoadingScreen = true;
    // Drops the report of the first half, so the single false expected below can only come from
    // the second start.
    reports.clear();
    ui.StartMatchmakingLoading(
        "room_assigned", [&](bool cancelled) { reports.push_back(cancelled); }, false);
    EXPECT_EQ(reports, std::vector<bool>{false});
    // at() throws on a missing tag, so this checks both that the tag was opened and that its id is
    // 0.
    EXPECT_EQ(ui.matchmakingLoadingTags.at("room_assigned"), 0u);
    EXPECT_FALSE(ui.IsShowingReconnectPopup());
    ui.DismissReconnectPopup();  // none up: nothing
}

// A second match request while the first still loads ends the first's operation before keeping the
// new one, so that the screen closes with the second.
TEST(OnlineGameUI, AnOpenTagStartedAgainStopsItsRunningOperation) {
    ExpectError("Missing reconnecting loading screen for online games. This must be implemented.");
    auto* indicator = Node::Create("Loading")->AddComponent<KivoLoadingIndicator>();
    TavoOnlineGameUIManager ui(indicator, nullptr);
    ui.firebaseUseMatchmakingLoadingScreen = true;
    std::vector<bool> first, second;
    ui.StartMatchmakingLoading(
        "looking_for_match", [&](bool cancelled) { first.push_back(cancelled); }, true);
    // The id is copied before the second start, because the tag then stands for the new operation
    // and the old id could no longer be looked up.
    const uint32_t firstId = ui.matchmakingLoadingTags.at("looking_for_match");
    ui.StartMatchmakingLoading(
        "looking_for_match", [&](bool cancelled) { second.push_back(cancelled); }, true);
    // Being replaced counts as a cancellation and reports true, whereas the ordinary stop further
    // down reports false.
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(indicator->IsRunning(firstId));
    // A count of 2 here would mean that the first operation was left running, and the stop by tag
    // would then not close the screen.
    EXPECT_EQ(indicator->loadingOperationCount(), 1);
    ui.StopMatchmakingLoading("looking_for_match");
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(indicator->loadingOperationCount(), 0);
    EXPECT_FALSE(ui.IsAnyMatchmakingUIActive());
}

TEST(OnlineWaitingLabel, FillsTheLinesItHasAndCountsItsDots) {
    Node* root = Node::Create("Waiting");
    auto* waiting = root->AddComponent<TavoOnlineTextAnimatedMultipleLineUI>();
    Label* first = Node::Create("L1", root)->AddComponent<Label>();
    Label* second = Node::Create("L2", root)->AddComponent<Label>();
    waiting->lines = {Ref<Label>(first), Ref<Label>(second)};
    waiting->animatedDots = Ref<Label>(Node::Create("Dots", root)->AddComponent<Label>());
    // Three strings meet two labels: "three" has no label to go to and is dropped.
    waiting->SetLines({"one", "two", "three"});
    EXPECT_EQ(first->text(), "one");
    EXPECT_EQ(second->text(), "two");
    // A shorter list rewrites only the labels it reaches, so the second keeps "two" from the call
    // before.
    waiting->SetLines({"again"});
    EXPECT_EQ(first->text(), "again");
    EXPECT_EQ(second->text(), "two");
    std::vector<std::string> dots;
    // The dots repeat every four steps, the fourth being empty; the fifth step shows the cycle
    // starting over.
    for (int i = 0; i < 5; ++i) {
        waiting->Animate();
        dots.push_back(waiting->animatedDots->text());
    }
    EXPECT_EQ(dots, (std::vector<std::string>{".", "..", "...", "", "."}));
    Destroy(root);
}

TEST(OnlineReconnectFailure, ALongRoomIdIsRedactedWithoutOverflowingTheStack) {
    // A pattern matcher would recurse once per character of the server's message.
    std::string id(200000, 'r');
    auto gone =
        TavoOnlineNetworkGameRoomColyseus::ClassifyReconnectFailure({0, "room \"" + id + "\" not found", false});
    EXPECT_TRUE(gone.canceled);
    EXPECT_EQ(gone.text, TavoOnlineNetworkGameRoomColyseus::LOG_SUPPRESSION_ROOM_CLOSED);
    // The id is found between the quotes but replaced wherever it occurs, including the later
    // unquoted one. Without "not found" the failure stays an exception and keeps its redacted
    // text.
    auto other = TavoOnlineNetworkGameRoomColyseus::ClassifyReconnectFailure(
        {0, "room \"" + id + "\" is full, " + id + " again", false});
    EXPECT_EQ(other.text, "room \"REDACTED\" is full, REDACTED again");
    EXPECT_TRUE(other.asException);
    // No closing quote, or nothing between the quotes: nothing to redact.
    for (std::string text : {"room \"" + id, std::string("room \"\" not found")}) {
        auto f = TavoOnlineNetworkGameRoomColyseus::ClassifyReconnectFailure({0, text, false});
        EXPECT_EQ(f.text, text);
        EXPECT_TRUE(f.asException);
    }
}
