/*
 * Drives a link manager by hand, from parsing link text through the queue of pending links to the
 * handlers that are offered them. A test registers recording handlers under a key, feeds in a deep
 * link or notification, then triggers a context such as a dismissed view and looks at what was
 * offered and what is still pending. Whether the first update has finished matters throughout,
 * since it decides if a link is offered inside the receiving call or a frame later. The last tests
 * read handler lists from scene files.
 */
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Exception.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Xml.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/Testing.h"
#include "util/links/KivoLinkManager.h"

namespace {

/// A handler whose answer the test chooses, recording what it was offered.
class TestHandler : public Behaviour, public KivoILinkHandler {
    CORVANE_OBJECT(TestHandler, Behaviour)
  public:
    LinkStatus answer = LinkStatus::Handle;
    // Runs in the middle of an offer, before the answer is returned, so a test can throw from
    // there or call the manager again.
    std::function<void(const PendingLink&)> during;
    std::vector<std::pair<std::string, HandlingContext>> offered;
    LinkStatus AttemptHandleLink(const PendingLink& link, HandlingContext context) override {
        // Recorded before the callback runs, so an offer that ends in an exception is counted too.
        offered.emplace_back(link.handledValue().value_or("<none>"), context);
        if (during) during(link);
        return answer;
    }
};

}  // namespace
REFLECT(TestHandler) {}

namespace {

// 63 is 1 + 2 + 4 + 8 + 16 + 32, the six lowest context flags together.
constexpr auto kAll = HandlingContext(63);

class LinkManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Node* root = Node::Create("Managers");
        // Frame() advances this timer manager by hand, so a test decides when a delayed offer
        // comes due.
        timers = root->AddComponent<KivoTimerManager>();
        manager = Node::Create("Links", root)->AddComponent<KivoLinkManager>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Registers a new handler on a node named after the key. The defaults offer it links in all
    // the contexts of kAll without a usage limit, so a test names just what it restricts. Once the
    // first update has finished, a call also logs "registered late", which the test has to expect.
    TestHandler* Handler(std::string_view key, LinkType type = LinkType::DeepLink, HandlingContext contexts = kAll,
                         LinkUsageLimit limit = LinkUsageLimit::Unlimited) {
        auto* h = Node::Create(std::string(key))->AddComponent<TestHandler>();
        KivoLinkManager::RegisterLinkHandler(h, type, key, contexts, limit);
        return h;
    }
    void Frame() { timers->DoUpdate(KivoTimeVals(1.0f / 60, 1.0f / 60)); }
    // Tells a missing parameter from one that is present with an empty value: the first reads
    // "<absent>", the second "".
    std::string Value(std::string_view key) {
        auto* v = parsed.TryGet(std::string(key));
        return v ? v->AsString() : "<absent>";
    }
    KivoTimerManager* timers = nullptr;
    KivoLinkManager* manager = nullptr;
    KivoLinkParameters parsed;
};

TEST_F(LinkManagerTest, ParsesQueriesLikeLinksAndReferrers) {
    parsed =
        KivoLinkManager::ParseUrlQueryString("corvane://open/path?Promo=Spring%20Sale&flag&empty=&a=b=c&PROMO=x+y");
    EXPECT_EQ(Value("promo"), "x+y");  // the later one wins, plus stays plus
    // A bare name is kept with an empty value, while "empty=" and "a=b=c", with nothing or a
    // second equals sign after the first, are dropped. With both spellings of Promo folded into
    // one, two entries remain.
    EXPECT_EQ(Value("flag"), "");
    EXPECT_EQ(Value("empty"), "<absent>");
    EXPECT_EQ(Value("a"), "<absent>");
    EXPECT_EQ(parsed.size(), 2u);

    parsed = KivoLinkManager::ParseUrlQueryString("Promo=Spring%20Sale&b=2");
    EXPECT_EQ(Value("promo"), "Spring Sale");
    EXPECT_EQ(Value("b"), "2");

    parsed = KivoLinkManager::ParseUrlQueryString("corvane://Open/Page");
    // With neither a question mark nor an equals sign, the whole text becomes one lowercase key
    // with an empty value.
    EXPECT_EQ(Value("corvane://open/page"), "");

    // A stray percent sign stays as it is; the sequences around it are still decoded.
    parsed = KivoLinkManager::ParseUrlQueryString("corvane://open?c=50%off%20now&k%2=1%41");
    // "%of" is no pair of hex digits, so its percent sign stays, while "%20" turns into a space.
    EXPECT_EQ(Value("c"), "50%off now");
    // The key is cut at the equals sign before decoding, which leaves "%2" one digit short, so it
    // stays. In the value, "%41" becomes A.
    EXPECT_EQ(Value("k%2"), "1A");

    // A question mark in the fragment is not a query: the text is read as it stands.
    parsed = KivoLinkManager::ParseUrlQueryString("corvane://open#top?c=1");
    EXPECT_EQ(Value("c"), "<absent>");
    EXPECT_EQ(Value("corvane://open#top?c"), "1");
}

TEST_F(LinkManagerTest, RegistrationIsUniqueAndValidated) {
    Handler("Promo");
    // Registered as "Promo" but stored in lowercase, which is why "PROMO" below clashes with it.
    EXPECT_TRUE(KivoLinkManager::linkHandlerDictionary().ContainsKey("promo"));
    auto* other = Node::Create("Other")->AddComponent<TestHandler>();
    EXPECT_THROW(
        KivoLinkManager::RegisterLinkHandler(other, LinkType::DeepLink, "PROMO", kAll, LinkUsageLimit::Unlimited),
        InvalidOperationException);

    struct Case {
        const char* key;
        int contexts;
        bool handler;
        const char* message;
    };
    // Each row breaks one rule and keeps to the others, so the expected message can be tied to
    // that rule. The last row relies on the "Promo" handler registered at the top of the test.
    for (auto c : {Case{"welcomeback", 8, false, "Link handler for welcomeback is not assigned"},
                   Case{"welcomeback", 0, true, "No handling contexts configured for link handler Other"},
                   Case{"", 8, true, "Missing handledLink for link handler Other"},
                   Case{"WelcomeBack", 8, true, "Link handler welcomeback must be lowercase"},
                   Case{"dccr", 8, true, "Link handler Other name is used elsewhere in launch URL handling"},
                   Case{"promo", 8, true, "Handler for link promo is already registered"}}) {
        LinkConfig config;
        if (c.handler) config.linkHandler = Ref<Component>(other);
        config.handledLink = c.key;
        config.handledContexts = c.contexts;
        ExpectErrors e(c.message);
        EXPECT_FALSE(KivoLinkManager::ValidateLinkConfig(config)) << c.message;
    }
    LinkConfig good;
    good.linkHandler = Ref<Component>(other);
    good.handledLink = "welcomeback";
    good.handledContexts = 8;
    EXPECT_TRUE(KivoLinkManager::ValidateLinkConfig(good));

    manager->OnFirstUpdateFinished();
    // Coming late is reported as an error, yet the handler is still registered.
    ExpectErrors late("registered late");
    Handler("later");
}

TEST_F(LinkManagerTest, LinksWaitForTheirContextsAndOneAttemptSettlesOne) {
    auto* waits = Handler("waits");
    waits->answer = LinkStatus::Wait;
    auto* first = Handler("first");
    // Limited to dismissed views, so the offers made on receipt and after the first update pass it
    // by.
    auto* second = Handler("second", LinkType::DeepLink, HandlingContext::ViewDismissed);

    EXPECT_TRUE(manager->OnDeepLinkReceived("corvane://x?waits=1&first=2&second=3"));
    // Before the first update: offered at once, inside the call.
    ASSERT_EQ(waits->offered.size(), 1u);
    EXPECT_EQ(waits->offered[0].second, HandlingContext::BeforeDoFirstUpdate);
    EXPECT_EQ(first->offered.size(), 1u);
    EXPECT_TRUE(second->offered.empty());
    // "first" answered Handle and left the queue; "waits" and "second" are still in it.
    EXPECT_EQ(manager->pendingLinks.size(), 2u);
    // The key is matched without regard to case.
    EXPECT_TRUE(manager->IsLinkPending("SECOND", "3"));

    manager->OnFirstUpdateFinished();
    Frame();  // the one-frame offer from receipt
    EXPECT_TRUE(second->offered.empty());
    manager->OnViewDismissed();
    ASSERT_EQ(second->offered.size(), 1u);
    EXPECT_EQ(manager->pendingLinks.size(), 1u);  // the one that waits, for ever
    // One offer came inside the receiving call; the end of the first update, the frame and the
    // dismissed view bring at least two more.
    EXPECT_GE(waits->offered.size(), 3u);

    // After the first update a new link is offered in the next frame, not in the call.
    TestHandler* late = nullptr;
    {
        ExpectErrors e("registered late");
        late = Handler("late");
    }
    manager->OnDeepLinkReceived("late=1");
    EXPECT_TRUE(late->offered.empty());
    Frame();
    ASSERT_EQ(late->offered.size(), 1u);
    EXPECT_EQ(late->offered[0].second, HandlingContext::LinkReceived);
}

TEST_F(LinkManagerTest, EqualLinksKeepTheRicherAndOncePerSessionLinksComeOnce) {
    auto* h = Handler("promo", LinkType::DeepLink, HandlingContext::ViewDismissed, LinkUsageLimit::OncePerSession);
    manager->OnFirstUpdateFinished();
    EXPECT_TRUE(manager->OnDeepLinkReceived("promo=a"));
    EXPECT_FALSE(manager->OnDeepLinkReceived("promo=a"));  // as many parameters: the first stays
    // False because no further link was queued, yet the link with more parameters takes the place
    // of the pending one: the count stays at 1 and "extra" can be read.
    EXPECT_FALSE(manager->OnDeepLinkReceived("promo=a&extra=1"));
    ASSERT_EQ(manager->pendingLinks.size(), 1u);
    EXPECT_EQ(manager->pendingLinks[0]->GetParameter<std::string>("extra"), "1");

    manager->OnViewDismissed();
    EXPECT_EQ(h->offered.size(), 1u);
    EXPECT_FALSE(manager->OnDeepLinkReceived("promo=a"));  // consumed this run
    // The session limit goes by key and value together, so another value under the same key is a
    // new link.
    EXPECT_TRUE(manager->OnDeepLinkReceived("promo=b"));
}

TEST_F(LinkManagerTest, NotificationsQueueEveryDelivery) {
    auto* goals = Handler("isNewGoalsReminder", LinkType::Notification, HandlingContext::ViewDismissed);
    Handler("deeponly", LinkType::DeepLink, HandlingContext::ViewDismissed);
    manager->OnFirstUpdateFinished();
    JsonValue data = JsonValue::Parse(R"({"IsNewGoalsReminder": true, "deeponly": "x"})");
    // "deeponly" has a handler for deep links alone, so its entry in a notification queues
    // nothing. Two deliveries therefore make two pending links, not four, and equal notifications
    // are not merged as equal deep links are.
    EXPECT_TRUE(manager->OnNotificationReceived(data));
    EXPECT_TRUE(manager->OnNotificationReceived(data));
    EXPECT_EQ(manager->pendingLinks.size(), 2u);
    // The key is folded to lowercase, while the JSON value keeps its boolean type.
    EXPECT_TRUE(manager->pendingLinks[0]->GetParameter<bool>("isnewgoalsreminder"));
    manager->OnViewDismissed();
    manager->OnViewDismissed();
    EXPECT_EQ(goals->offered.size(), 2u);
}

TEST_F(LinkManagerTest, RefusedDataQueuesNothing) {
    Handler("promo");
    // A parameter named "link" makes the manager refuse the whole text. The valid "promo" beside
    // it is not queued either, as the empty queue below shows.
    EXPECT_THROW(manager->OnDeepLinkReceived("corvane://x?promo=1&link=evil"), ArgumentException);
    // The parameter object takes both spellings; the clash comes up when the manager folds them to
    // one key.
    KivoLinkParameters twice;
    twice.Add("Promo", JsonValue("1"));
    twice.Add("PROMO", JsonValue("2"));
    EXPECT_THROW(manager->OnDeepLinkReceived(twice), ArgumentException);
    EXPECT_THROW(manager->OnNotificationReceived(twice), ArgumentException);
    EXPECT_TRUE(manager->pendingLinks.empty());
    // A key without a handler is no error: the call answers false.
    EXPECT_FALSE(manager->OnDeepLinkReceived("other=1"));
}

TEST_F(LinkManagerTest, AThrowingHandlerDoesNotBlockLaterAttempts) {
    // Meant for the "outer" handler below, which is registered after the first update has
    // finished.
    ExpectError("registered late");
    auto* h = Handler("promo", LinkType::DeepLink, HandlingContext::ViewDismissed);
    manager->OnFirstUpdateFinished();
    manager->OnDeepLinkReceived("promo=1");
    h->during = [](const PendingLink&) { throw InvalidOperationException("boom"); };
    EXPECT_THROW(manager->OnViewDismissed(), InvalidOperationException);
    // If the exception left this flag set, later attempts would look like nested ones and be
    // turned away.
    EXPECT_FALSE(manager->handlingLink);
    h->during = nullptr;
    manager->OnViewDismissed();
    EXPECT_TRUE(manager->pendingLinks.empty());

    // An attempt from inside a handler answers false and leaves its link for later.
    auto* outer = Handler("outer", LinkType::DeepLink, HandlingContext::ViewDismissed);
    // Starts as true, so the false expected below can only come from the nested call.
    bool inner = true;
    outer->during = [&](const PendingLink&) { inner = manager->AttemptHandleLink(HandlingContext::ViewDismissed); };
    manager->OnDeepLinkReceived("outer=1");
    manager->OnViewDismissed();
    EXPECT_FALSE(inner);
}

/// The handler list as the main scene writes it: one LinkConfig element a handler.
TEST(LinkHandlerListTest, LoadsFromASceneAndRegistersAtCreation) {
    StaticReset::RunAll();
    TempFolder temp;
    // An output stream does not create folders, so this one must exist before the scene is
    // written.
    std::filesystem::create_directories(temp / "scenes");
    std::ofstream(temp / "scenes/Links.xml") << R"(<Scene>
  <TestHandler name="UIManager"/>
  <KivoLinkManager name="Links">
    <linkHandlers>
      <LinkConfig linkHandler="#UIManager" type="DeepLink" handledLink="welcomeback" handledContexts="34" usageLimit="Unlimited"/>
    </linkHandlers>
  </KivoLinkManager>
</Scene>)";
    Resources::SetRoots({temp.path().string()});
    ASSERT_TRUE(SceneManager::instance().LoadScene("scenes/Links"));
    SceneManager::instance().Update();
    auto manager = KivoLinkManager::instance();
    ASSERT_TRUE(manager);
    // The scene calls the node "Links"; the manager has given it this name instead.
    EXPECT_EQ(manager->node().name(), "LinkManager");
    const LinkConfig* config = KivoLinkManager::linkHandlerDictionary().TryGet("welcomeback");
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->handler());
    // The 34 in the scene is 32 + 2, the union of these two flags.
    EXPECT_EQ(config->contexts(), HandlingContext::InterruptStartupPrompts | HandlingContext::DoFirstUpdateFinished);

    SceneManager::instance().Reset();
    StaticReset::RunAll();
    // Leaves Bad.xml as the one scene in the folder for the content check below.
    std::filesystem::remove(temp / "scenes/Links.xml");

    // A list that repeats a key, or names one that code registers, is a content error.
    std::ofstream(temp / "scenes/Bad.xml") << R"(<Scene>
  <TestHandler name="UIManager"/>
  <KivoLinkManager>
    <linkHandlers>
      <LinkConfig linkHandler="#UIManager" handledLink="c" handledContexts="8"/>
      <LinkConfig linkHandler="#UIManager" handledLink="promo" handledContexts="8"/>
      <LinkConfig linkHandler="#UIManager" handledLink="Promo" handledContexts="8"/>
    </linkHandlers>
  </KivoLinkManager>
</Scene>)";
    // The keys "promo" and "Promo" are equal once case is folded, so the third entry is reported
    // twice: for its capital letter and as a repeat. The entry "c" collides with a key that code
    // registers.
    auto problems = ContentLoader::instance().CheckAll();
    std::string all;
    for (auto& p : problems) all += p.ToString() + "\n";
    EXPECT_NE(all.find("link handler c is registered by code"), std::string::npos) << all;
    EXPECT_NE(all.find("link handler Promo must be lowercase"), std::string::npos) << all;
    EXPECT_NE(all.find("link handler Promo is listed twice"), std::string::npos) << all;
    SceneManager::instance().Reset();
    // The roots outlive the test, so the usual ones are put back for whatever runs next.
    Resources::SetRoots({"content", "build/content"});
    StaticReset::RunAll();
}

/// The shipped main scene: its link manager lists "welcomeback" among unique lower-case keys.
TEST(LinkHandlerListTest, TheMainSceneListsWelcomeBack) {
    // Read as plain XML instead of being loaded as a scene, so none of its components has to be
    // built.
    std::ifstream in(SourcePath("content/scenes/Main.xml"));
    std::stringstream text;
    text << in.rdbuf();
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(text.str())) << doc.error();
    std::vector<std::string> keys;
    bool hasManager = false;
    // A std::function, because the lambda calls itself and needs a name it can capture by
    // reference.
    std::function<void(XmlElement)> walk = [&](XmlElement e) {
        if (e.name() == "KivoLinkManager") hasManager = true;
        if (e.name() == "LinkConfig") keys.emplace_back(e.attributeOr("handledLink", ""));
        for (auto c : e.children()) walk(c);
    };
    walk(doc.root());
    // A scene without a manager skips the test; one with a manager but without the key fails it.
    if (!hasManager) GTEST_SKIP() << "the main scene has no link manager yet";
    EXPECT_NE(std::find(keys.begin(), keys.end(), "welcomeback"), keys.end());
}

}  // namespace
