// Customer support on the desktop: the support client's unread counts and events as the
// provider hears them, the shipped help pages it opens, and the mail the e-mail support writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/Testing.h"

#include "core/env/KivoPlatformSchemeStrings.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneServiceDataCenter.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/support/CorvaneSupportProviders.h"
#include "platform/DesktopPlugins.h"
#include "platform/DesktopSupportClient.h"
#include "platform/PlatformSettings.h"

namespace {

/// Lets the test see what the desktop's opener was asked to open: a stand-in `xdg-open` on the PATH.
class FakeOpener {
  public:
    // Must be built before the code under test opens anything, because the PATH it changes is the
    // one a later lookup of `xdg-open` goes by. The members are initialised in declaration order,
    // so the log's path is known when the script's text is put together.
    explicit FakeOpener(const TempFolder& folder) : log_(folder / "opened.txt") {
        const auto script = folder / "xdg-open";
        // The stream is a temporary, so the script is written and closed by the end of this
        // statement, before its permissions change. The script appends its first argument as one
        // line, so several openings add up in one log instead of replacing each other.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The folder goes in front of the old PATH, so this script is found before a real opener,
        // while the shell's other commands stay reachable.
        setenv("PATH", (folder.path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }
    /// The links opened so far, waiting a little for the opener's process to write.
    std::vector<std::string> Opened(size_t expected) const {
        std::vector<std::string> lines;
        // Waits at most about 2 seconds, 200 rounds of 10 ms, and reads the log from its start in
        // each round. When the time runs out it returns what is there, so callers must check the
        // size before they index into the result. It stops at the expected number and doesn't wait
        // for surplus lines.
        for (int i = 0; i < 200; ++i) {
            lines.clear();
            std::ifstream in(log_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

  private:
    std::filesystem::path log_;
    std::string oldPath_;
};

// Fills only the first entry of the platform list; the others keep what the new asset gave them.
Shared<KivoPlatformSchemeStrings> Scheme(const std::string& value) {
    auto strings = DataAsset::Create<KivoPlatformSchemeStrings>();
    strings->platformSchemeStrings[0].value = value;
    return strings;
}

class SupportTest : public ::testing::Test {
  protected:
    // The settings' support block supplies the address that the mail test looks for in its links,
    // so the two must change together.
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string()});
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            R"({"saveCipherKey": "Cv8kQ2pZ", "support": {"email": "help@corvane.test", "apiKey": "local"}})"));
    }
    void TearDown() override {
        // The scene is reset first, while the main thread, the content roots and the support
        // settings its components may use are still in place. The settings put back afterwards
        // have no support block, so nothing of it reaches a later test.
        SceneManager::instance().Reset();
        MainThread::Clear();
        Resources::SetRoots({"content", "build/content"});
        PlatformSettings::SetCurrent(PlatformSettings::FromText("{\"saveCipherKey\": \"Cv8kQ2pZ\"}"));
        StaticReset::RunAll();
    }
    // The config has to be filled in between adding the component and the first frame, since that
    // frame is where the provider starts up. With `configured` false the provider starts without
    // app id and domain. The returned pointer is borrowed and is not to be deleted by the test.
    CorvaneHelpShiftProvider* MakeProvider(bool configured) {
        auto* provider = Node::Create("Support")->AddComponent<CorvaneHelpShiftProvider>();
        if (configured) {
            provider->config = DataAsset::Create<KivoHelpshiftConfig>();
            provider->config->appID = Scheme("corvane-desktop");
            provider->config->domainName = Scheme("local");
        }
        Frame();
        return provider;
    }
    // One engine step of a sixtieth of a second; the tests use it to mark what happens within a
    // call and what waits for a later frame.
    static void Frame() { EngineLoop::instance().Tick(1.0 / 60); }

    TempFolder temp;
};

}  // namespace

TEST_F(SupportTest, WithoutConfigurationTheClientStaysOutAndTheCountIsZeroAtOnce) {
    CorvaneHelpShiftProvider* provider = nullptr;
    {
        // The guard spans only the making of the provider, which includes its first frame, so the
        // expected error must come from there and not from the count request below.
        ExpectErrors guard{"KivoHelpshiftProvider needs app id"};
        provider = MakeProvider(false);
    }
    EXPECT_FALSE(provider->isClientInstalled());
    std::vector<int> answers;
    provider->GetUnreadMessagesCount(
        KivoHelpshiftProvider::CountListener::Unowned([&](int n) { answers.push_back(n); }));
    EXPECT_EQ(answers, std::vector<int>{0}) << "answered before the call returns";
    Frame();
    // The list still has one entry after a frame, so the immediate answer isn't followed by a
    // delayed second one.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SupportTest, AnInstalledClientAnswersEveryWaitingListenerOnceInALaterFrame) {
    CorvaneHelpShiftProvider* provider = MakeProvider(true);
    ASSERT_TRUE(provider->isClientInstalled());
    std::vector<int> answers;
    // The same listener is queued twice and counts as two waiting requests, hence the answer {0,
    // 0} after one frame. The second frame adds nothing, which shows that a listener is dropped
    // once it has been answered.
    auto listener = KivoHelpshiftProvider::CountListener::Unowned([&](int n) { answers.push_back(n); });
    provider->GetUnreadMessagesCount(listener);
    provider->GetUnreadMessagesCount(listener);
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_EQ(answers, (std::vector<int>{0, 0}));
    Frame();
    EXPECT_EQ(answers.size(), 2u) << "each listener hears one answer";
}

TEST_F(SupportTest, ReplyCountsRaiseTheResponseEventOncePerNewCount) {
    CorvaneHelpShiftProvider* provider = MakeProvider(true);
    std::vector<int> raised;
    struct Owner : Lifetime {
    } owner;
    // The owner is declared after `raised`, so it is destroyed before the vector its handler
    // writes to.
    provider->customerServiceResponseReceived.Add({&owner, [&](int n) { raised.push_back(n); }});
    auto count = [](JsonValue n) {
        JsonValue data = JsonValue::MakeObject();
        data.Set("count", std::move(n));
        return data;
    };
    // Traced: the first 2 is new and raises, the second 2 equals the known count and is silent, 0
    // lowers the count without an event, and the last 2 is new again. That gives {2, 2} with a
    // current count of 2.
    for (int n : {2, 2, 0, 2}) provider->HandleHelpshiftEvent("receivedUnreadMessageCount", count(n));
    EXPECT_EQ(raised, (std::vector<int>{2, 2}));
    EXPECT_EQ(provider->currentMessageCount, 2);

    // A count that is no number answers the waiting listeners with 0 and keeps what was known.
    std::vector<int> answers;
    provider->GetUnreadMessagesCount(
        KivoHelpshiftProvider::CountListener::Unowned([&](int n) { answers.push_back(n); }));
    provider->HandleHelpshiftEvent("receivedUnreadMessageCount", count("many"));
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(provider->currentMessageCount, 2);

    // A reply count the client names as text: one that is no integer raises nothing, so no badge.
    const size_t before = raised.size();
    provider->didReceiveInAppNotificationCount("abc");
    EXPECT_EQ(raised.size(), before);
    // The last value raised so far was 2, so finding 3 at the back proves that this text was
    // parsed and raised an event of its own.
    provider->didReceiveInAppNotificationCount("3");
    EXPECT_EQ(raised.back(), 3);
}

TEST_F(SupportTest, AFailingListenerCostsTheOthersNothingAndHearsOnce) {
    CorvaneHelpShiftProvider* provider = MakeProvider(true);
    int failing = 0;
    std::vector<int> answers;
    // Registered ahead of the listener that records, so an exception that ended the round would
    // leave `answers` empty.
    provider->GetUnreadMessagesCount(KivoHelpshiftProvider::CountListener::Unowned([&](int) {
        ++failing;
        throw std::runtime_error("listener broke");
    }));
    provider->GetUnreadMessagesCount(
        KivoHelpshiftProvider::CountListener::Unowned([&](int n) { answers.push_back(n); }));
    {
        // The exception doesn't reach the caller of HandleHelpshiftEvent; it turns up as a logged
        // error, which the guard expects.
        ExpectErrors guard{"listener broke"};
        JsonValue data = JsonValue::MakeObject();
        data.Set("count", 3);
        provider->HandleHelpshiftEvent("receivedUnreadMessageCount", data);
    }
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(answers, std::vector<int>{3});
    // The failing listener is taken off the list as well, so the next count will not call it
    // again.
    EXPECT_TRUE(provider->onNotificationCountFetched.empty());
}

TEST_F(SupportTest, FaqPagesAreTheShippedHelpPagesAndASessionIsViewed) {
    FakeOpener opener(temp);
    CorvaneHelpShiftProvider* provider = MakeProvider(true);
    int viewed = 0;
    struct Owner : Lifetime {
    } owner;
    provider->viewedResponse.Add({&owner, [&] { ++viewed; }});
    // Three known ids and the general call make four openings. The sorted comparison below checks
    // the set of pages, not which call opened which one.
    provider->ShowFaqPage("4619");
    provider->ShowFaqPage("4620");
    provider->ShowFaqPage("4621");
    provider->ShowFaqs();
    provider->ShowFaqPage("9999");  // no such page: nothing opens
    Frame();
    std::vector<std::string> opened = opener.Opened(4);
    ASSERT_EQ(opened.size(), 4u);
    const std::string pages = "file://" + std::filesystem::absolute(SourcePath("content/pages/support")).string();
    // Each page opens in its own opener process, so they may log in any order.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{pages + "/index.html", pages + "/rules.html", pages + "/terms.html",
                                                pages + "/tips.html"}));
    // Five calls but four views: the unknown id doesn't count as a viewed session. Looking at help
    // pages doesn't mark a conversation as started either.
    EXPECT_EQ(viewed, 4);
    EXPECT_FALSE(provider->hasStartedConversation);
}

TEST_F(SupportTest, TheSupportMailEscapesSubjectAndBodyAndAConversationIsAMail) {
    FakeOpener opener(temp);
    auto* email = Node::Create("Mail")->AddComponent<CorvaneEmailCustomerServiceProvider>();
    // Called by hand because no frame runs before the link is read.
    email->DoFirstUpdate();
    const std::string link = email->ContactUsLink();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the link begins with this text.
    EXPECT_EQ(link.rfind("mailto:help@corvane.test?subject=", 0), 0u) << link;
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_EQ(link.find('\n'), std::string::npos);
    EXPECT_NE(link.find("%0A"), std::string::npos) << "line breaks of the body are encoded";
    // The encoded form of "Screen Resolution : ", which also shows that the colon between title
    // and value is escaped.
    EXPECT_NE(link.find("Screen%20Resolution%20%3A%20"), std::string::npos);
    EXPECT_EQ(link.find("Game%20Log"), std::string::npos) << "the game logs go to the support client only";

    CorvaneHelpShiftProvider* provider = MakeProvider(true);
    provider->ContactUs();
    std::vector<std::string> opened = opener.Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    // In this mail the address is encoded too, @ becoming %40, unlike in the e-mail provider's
    // link above. The body carries the game log that the other mail leaves out.
    EXPECT_EQ(opened[0].rfind("mailto:help%40corvane.test?subject=Corvane%20Support&body=", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("Game%20Log%3A%20Round"), std::string::npos);
}

TEST_F(SupportTest, MailOnlyFactsStayOutOfTheMetadataAndAbsentServicesSaySo) {
    auto center = KivoServiceDataCenter::Create<CorvaneServiceDataCenter>();
    const std::map<std::string, std::string> metadata = center->RetrieveHelpshiftData();
    const std::string mail = center->RetrieveEmailData();
    // Each title is checked both ways: absent as a metadata key, present in the mail as "title :
    // ". The tags go the other way, in the metadata but not in the mail.
    for (const char* title : {"Language", "Android Version", "Device Model", "App Identifier"}) {
        EXPECT_EQ(metadata.count(title), 0u) << title;
        EXPECT_NE(mail.find(std::string(title) + " : "), std::string::npos) << title;
    }
    EXPECT_EQ(mail.find("tags : "), std::string::npos);
    EXPECT_EQ(metadata.at("tags").rfind("android", 0), 0u);
    // Absent values are spelled out, and not uniformly: "N/A" for these two, "(None)" for the test
    // group. `at` throws if a key is missing, so each of these lines also proves that the key
    // exists.
    EXPECT_EQ(metadata.at("Ad Control Version"), "N/A");
    EXPECT_EQ(metadata.at("QNID"), "N/A");
    EXPECT_EQ(metadata.at("AB TEST 1"), "(None)");
    EXPECT_EQ(metadata.at("Brand"), "Linux");
    EXPECT_EQ(metadata.at("Store"), "Google");
    center->ValidateUniqueKeys();
}
