/*
 * Drives the terms, privacy, tracking and tap-to-move prompts through their state alone, with no
 * window opened. The usual path is to load a prompt from a KivoDictionaryStorage, report an event
 * such as an acceptance, a fresh install or a tap, ask whether it would show, and then save it.
 * Saves that must prove something go to a second, empty storage, so a value found there was
 * written by the prompt and is not left over from the input. What a prompt remembers between runs
 * lives in that storage, so the load has to come before the events.
 */
#include "../CoreTestSupport.h"

#include "core/prompts/KivoTapMovePrompt.h"
#include "core/prompts/KivoTermsOfServiceUpdatePrompt.h"
#include "core/prompts/KivoUserTrackingPopup.h"
#include "core/storage/KivoDictionaryStorage.h"

namespace {

using Tos = KivoTermsOfServiceUpdatePrompt;

// One row per starting state; afterwards is expected both in the prompt's field and in what it
// saves.
struct TosCase {
    const char* stored;  // null: nothing stored
    bool freshInstall;
    bool shows;
    const char* afterwards;
};

// Without ad parameters the announced version is the default one, which is never prompted for.
TEST_F(CoreTest, TermsPromptNeverAsksForTheDefaultVersionAndAFreshInstallTakesWhatIsCurrent) {
    // The second row shows that a stored version other than the default is neither prompted for
    // nor overwritten: TOS_B goes in and TOS_B comes out.
    const TosCase cases[] = {
        {nullptr, false, false, "CCPA_2020"},
        {"TOS_B", false, false, "TOS_B"},
        {nullptr, true, false, "CCPA_2020"},  // "FreshInstall" until the first look
    };
    for (const auto& c : cases) {
        KivoDictionaryStorage store;
        if (c.stored) store.SetString(Tos::CURRENT_UPDATE_PROMPT_VERSION, c.stored);
        Tos prompt;
        prompt.LoadMyData(store);
        if (c.freshInstall) {
            // The fresh install is reported after the load, so its marker replaces whatever the
            // load set. AttemptToShow then swaps the marker for the current version, which is why
            // the field is compared before and after that call.
            prompt.OnFreshInstall();
            EXPECT_EQ(prompt.currentUpdatePromptVersion, Tos::FRESH_INSTALL_UPDATE_PROMPT_VERSION);
        }
        EXPECT_EQ(prompt.AttemptToShow(), c.shows) << (c.stored ? c.stored : "-");
        EXPECT_EQ(prompt.currentUpdatePromptVersion, c.afterwards);
        KivoDictionaryStorage saved;
        prompt.SaveMyData(saved);
        EXPECT_EQ(saved.GetString(Tos::CURRENT_UPDATE_PROMPT_VERSION, ""), c.afterwards);
    }
}

TEST_F(CoreTest, TermsPromptAcceptsTheAnnouncedVersionAndLinksBothPages) {
    Tos prompt;
    prompt.currentUpdatePromptVersion = "TOS_A";
    prompt.latestUpdatePromptVersion = "TOS_B";
    // Accepting copies the latest version over the current one, so TOS_A becomes TOS_B and the
    // same announcement is settled.
    prompt.OnAccepted();
    EXPECT_EQ(prompt.currentUpdatePromptVersion, "TOS_B");
    std::string body = prompt.GetMainText();
    EXPECT_NE(body.find(Tos::TEXT_LINK_TOS_STRING), std::string::npos);
    EXPECT_NE(body.find(Tos::TEXT_LINK_PP_STRING), std::string::npos);
    // A brace left in the text would mean that a link placeholder was not filled in.
    EXPECT_EQ(body.find('{'), std::string::npos);
    auto actions = prompt.GetTextLinkActions();
    EXPECT_EQ(actions.size(), 2u);
    EXPECT_TRUE(actions.contains("TOS") && actions.contains("PP"));
    actions["PP"]();  // no game manager: nothing to open, nothing fails
}

TEST_F(CoreTest, PrivacyPolicyShowsUntilAcceptedAndStaysAccepted) {
    KivoDictionaryStorage store;
    KivoPrivacyPolicy policy;
    policy.LoadMyData(store);
    EXPECT_TRUE(policy.ShouldShowPrivacyPolicyMessageBox());
    int dismissed = 0;
    // The callback must run exactly once, as part of the acceptance itself.
    policy.OnAccepted([&] { ++dismissed; });
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(policy.ShouldShowPrivacyPolicyMessageBox());
    policy.SaveMyData(store);
    KivoPrivacyPolicy next;
    next.LoadMyData(store);
    EXPECT_TRUE(next.hasShown);
    KivoPrivacyPolicy fresh;
    // A fresh install settles the policy without OnAccepted and without a load.
    fresh.OnFreshInstall();
    EXPECT_FALSE(fresh.ShouldShowPrivacyPolicyMessageBox());
}

TEST_F(CoreTest, TrackingPopupNeverShowsKeepsTheActionUnrunAndKeepsItsFlag) {
    KivoUserTrackingPopup popup;
    int ran = 0;
    EXPECT_FALSE(popup.AttemptToShow([&] { ++ran; }, true));
    EXPECT_FALSE(popup.ShouldShow());
    EXPECT_EQ(ran, 0);
    // The action is stored for later although the popup reported false, so a caller can't take the
    // false result to mean that its callback was dropped.
    EXPECT_TRUE(static_cast<bool>(popup.popupDismissedCallback));
    KivoDictionaryStorage store;
    store.SetBool(KivoUserTrackingPopup::USER_TRACKING_PRE_POPUP_SHOWN_KEY, true);
    popup.LoadMyData(store);
    KivoDictionaryStorage saved;
    popup.SaveMyData(saved);
    EXPECT_TRUE(saved.GetBool(KivoUserTrackingPopup::USER_TRACKING_PRE_POPUP_SHOWN_KEY, false));
}

// Each row replays the taps first and the deals second. With 4 deals and 9 taps both limits are
// met and the prompt shows; with 3 deals it goes on tracking; with 10 taps the state is Done
// before the first deal is counted.
TEST_F(CoreTest, TapMovePromptShowsOnceAfterMoreThanThreeDealsWithFewerThanTenTaps) {
    using State = KivoTapMovePrompt::PromptState;
    struct Case {
        int deals, taps;
        bool shows;
        State after;
    };
    const Case cases[] = {
        {4, 9, true, State::Done},
        {3, 0, false, State::Tracking},
        {4, 10, false, State::Done},  // ten taps end the tracking
    };
    for (const auto& c : cases) {
        KivoTapMovePrompt prompt;
        prompt.promptStatus = State::Tracking;
        for (int i = 0; i < c.taps; ++i) prompt.TrackTapMove();
        for (int i = 0; i < c.deals; ++i) prompt.TrackGameDealt();
        EXPECT_EQ(prompt.AttemptToShow(), c.shows) << c.deals << " deals, " << c.taps << " taps";
        EXPECT_EQ(prompt.promptStatus, c.after);
        // A second attempt fails in each row: two are Done by now, and the one with 3 deals is
        // still short of its fourth.
        EXPECT_FALSE(prompt.AttemptToShow());
    }
}

TEST_F(CoreTest, TapMovePromptSavesItsCountersOnlyWhileTracking) {
    KivoDictionaryStorage store;
    KivoTapMovePrompt prompt;
    prompt.promptStatus = KivoTapMovePrompt::PromptState::Tracking;
    prompt.TrackGameDealt();
    prompt.TrackTapMove();
    prompt.SaveMyData(store);
    KivoTapMovePrompt loaded;
    loaded.LoadMyData(store);
    EXPECT_TRUE(loaded.isTrackingStats());
    EXPECT_EQ(loaded.gamesDealt, 1);
    EXPECT_EQ(loaded.draggableCardsTapped, 1);

    KivoDictionaryStorage done;
    // The stored 2 reads back as Done. The 7 deals beside it are ignored on load, so the counter
    // stays 0 and the next save omits its key.
    done.SetInt(KivoTapMovePrompt::STATE_KEY, 2);
    done.SetInt(KivoTapMovePrompt::GAMES_DEALT_KEY, 7);
    KivoTapMovePrompt finished;
    finished.LoadMyData(done);
    EXPECT_EQ(finished.promptStatus, KivoTapMovePrompt::PromptState::Done);
    EXPECT_EQ(finished.gamesDealt, 0);
    KivoDictionaryStorage written;
    finished.SaveMyData(written);
    EXPECT_FALSE(written.HasKey(KivoTapMovePrompt::GAMES_DEALT_KEY));
}
}  // namespace
