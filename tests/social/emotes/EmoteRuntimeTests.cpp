// The emote runtime at a table of four text-capable bubbles: the road from a request to a seat,
// banter replies and their limits, the menu's blockers, and the saved state.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/ui/TavoCoreAudioHooks.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "social/emotes/TavoEmoteAudioHooks.h"
#include "social/emotes/TavoEmoteBanterAuthoring.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteDefinition.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoPlayerBubble.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/audio/KivoAudioManager.h"

namespace {
// A manager with the feature and the equipped menu switched on and the user at seat 0, so the
// tests exercise the base class's own rules.
class TableEmoteManager : public TavoEmoteManager {
    CORVANE_OBJECT(TableEmoteManager, TavoEmoteManager)
  public:
    // Read by IsBanterViewableByApp; a test turns it off to see text refused while the rest of the
    // setup stays the same.
    bool banterViewable = true;
    bool IsFeatureSupported() const override { return true; }
    bool SupportsEquippedEmoteMenu() const override { return true; }
    bool IsBanterViewableByApp() const override { return banterViewable; }
    int GetAppUserIndex() const override { return 0; }
    std::vector<Button*> GetOpenEmoteMenuButtons() override { return {}; }
    Vector3 GetAppUserEmoteMenuPosition() override { return {}; }
};

// A bubble layout built in code instead of from a template: four nodes, each with the label and
// image its bubble writes to.
class FourSeats : public TavoPlayerBubblesElement {
    CORVANE_OBJECT(FourSeats, TavoPlayerBubblesElement)
  public:
    void Init() override {
        // Emptied first, so a second Init does not leave the earlier bubbles in front of the new
        // ones; the position in this list is the seat.
        playerBubbles.clear();
        for (int seat = 0; seat < 4; ++seat) {
            Node* n = Node::Create("Bubble" + std::to_string(seat), &node(), &RectTransform::StaticType());
            Node* label = Node::Create("text", n, &RectTransform::StaticType());
            Node* image = Node::Create("image", n, &RectTransform::StaticType());
            auto* bubble = n->AddComponent<TavoPlayerBubble>();
            bubble->emoteText = Ref<Label>(label->AddComponent<Label>());
            bubble->emoteImage = Ref<Image>(image->AddComponent<Image>());
            playerBubbles.emplace_back(bubble);
        }
        // Comes after the loop because it has to find the four bubbles in the list.
        HideAllBubbles();
    }
};

// Plays the emote sound table of the content.
class TableAudio : public KivoAudioManager {
    CORVANE_OBJECT(TableAudio, KivoAudioManager)
  public:
    // Handed out by reference and empty until SetUp assigns it, right after the component is
    // added.
    Shared<KivoCoreAudioHooks> hooks;
    const Shared<KivoCoreAudioHooks>& coreAudioHooks() const override { return hooks; }
};

REFLECT(TableAudio) {}
REFLECT(TableEmoteManager) {}
REFLECT(FourSeats) {}

// Puts timers, tweens, sound, manager and bubbles together without the engine loop. Time moves
// when a test calls Tick, so delays can be checked to the hundredth of a second.
class EmoteRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before anything is created, so that static state from an earlier test does not
        // reach this one.
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        auto core = MakeShared<TavoCoreAudioHooks>();
        core->emoteAudioHooks = DataAsset::Load<TavoEmoteAudioHooks>("data/social/emotes/EmoteAudioHooks");
        ASSERT_TRUE(core->emoteAudioHooks);
        Node::Create("Audio")->AddComponent<TableAudio>()->hooks = core;
        auto config = MakeShared<TavoEmoteConfiguration>();
        // Lines and triggers come from the real content, which is why the tests can name line ids
        // and expect their exact words.
        config->banterConfiguration =
            DataAsset::Load<TavoEmoteTextBanterConfiguration>("data/social/emotes/EmoteBanterConfiguration");
        ASSERT_TRUE(config->banterConfiguration);
        // A plain pointer for the tests' convenience; it holds no share in the asset.
        banter = config->banterConfiguration.get();
        auto page = MakeShared<TavoEmoteButtonPage>();
        // Three buttons are enough for the menu state; their order is the slot number, so 1103 is
        // slot 2.
        for (int id : {1000, 1012, 1103}) {
            auto button = MakeShared<TavoEmoteButtonConfig>();
            button->id = id;
            page->buttonConfigs.push_back(button);
        }
        // The second page is a copy, so its slot 2 also starts as 1103, which the save test relies
        // on.
        config->pages = {page, page->Copy()};
        Node* managerNode = Node::Create("Emotes");
        // Kept off until the configuration is assigned, so the manager does not become active
        // without one.
        managerNode->SetActive(false);
        manager = managerNode->AddComponent<TableEmoteManager>();
        manager->configuration = config;
        managerNode->SetActive(true);

        Node* bubblesNode = Node::Create("Bubbles", nullptr, &RectTransform::StaticType());
        bubbles = bubblesNode->AddComponent<TavoPlayerBubblesController>();
        Node* layout = Node::Create("Layout", bubblesNode, &RectTransform::StaticType());
        auto* seats = layout->AddComponent<FourSeats>();
        seats->Init();
        // The layout has to be both listed and set as the displayed one: Bubble looks seats up
        // through the active layout.
        bubbles->instancedLayouts.emplace_back(seats);
        bubbles->setCurrentlyDisplayedElement(seats);
        manager->emoteUIManager = std::make_unique<TavoEmoteUIManager>();
        manager->emoteUIManager->playerBubblesController = Ref<TavoPlayerBubblesController>(bubbles);
        // The user has answered the reply prompt once, so computer lines may show.
        manager->replyFtueSeenCount = 1;
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    // Timers run before tweens, and the whole span is one update. A bubble asked to show by a
    // timer may therefore need a further short Tick before its text can be read.
    void Tick(float seconds) {
        timers->DoUpdate({seconds, seconds});
        tweens->DoUpdate({seconds, seconds});
    }
    TavoPlayerBubble* Bubble(int seat) { return bubbles->GetActiveLayoutBubbleOfSpecificPlayer(seat); }
    // A hidden bubble may still hold its last text, so the flag is checked first; a hidden or
    // absent bubble reads as empty.
    std::string TextAt(int seat) {
        TavoPlayerBubble* b = Bubble(seat);
        return b && b->shouldBeShowing ? b->emoteText->text() : std::string();
    }
    // Does not check for null, so it needs the four bubbles SetUp makes.
    int SeatsShowing() {
        int n = 0;
        for (int seat = 0; seat < 4; ++seat) n += Bubble(seat)->shouldBeShowing ? 1 : 0;
        return n;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TableEmoteManager* manager = nullptr;
    TavoPlayerBubblesController* bubbles = nullptr;
    TavoEmoteTextBanterConfiguration* banter = nullptr;
};
}  // namespace

// Covers two ways of failing: the manager turns down an id it has no entry for, and the bubble
// drops a request it cannot draw. Neither may leave the seat blocked.
TEST_F(EmoteRuntimeTest, AnUnknownEmoteIsRefusedWithoutSilencingTheSeat) {
    // No catalogue entry: refused before it reaches the bubble, which stays free.
    EXPECT_FALSE(manager->TryPlayEmote(1, TavoEmoteRequest::GetBotRequest(1011)));
    // Had the refused request been left pending, the seat would be taken by an emote that cannot
    // show.
    EXPECT_FALSE(Bubble(1)->pendingEmoteRequest);
    // A request whose picture is missing is dropped at show time, releasing its waiters.
    int finished = 0;
    auto orphan = TavoEmoteRequest::GetDefaultRequest(4242);
    orphan->WithEmoteFinishedShowingCallback(Delegate<void()>::Unowned([&finished] { ++finished; }));
    // Goes straight to the bubble, past the manager's check, so the request is accepted here and
    // fails one tick later.
    ASSERT_TRUE(Bubble(1)->TryPlayEmote(orphan));
    Tick(0.02f);
    // Exactly one call: code waiting for the emote to end is let go although nothing was shown,
    // and not twice.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Bubble(1)->shouldBeShowing);
    // The seat still speaks.
    auto line = TavoEmoteRequest::GetSpecificLineIDTextRequest(10101, TavoEmoteConfiguration::EmoteText_BotText);
    EXPECT_TRUE(manager->TryPlayEmote(1, line));
    Tick(0.02f);
    EXPECT_EQ(TextAt(1), "Trump is on the table!");
}

// Three requests reach one bubble before any tick, so they compete for its single pending place;
// the one left when time moves is shown.
TEST_F(EmoteRuntimeTest, BubbleQueueKeepsTheFirstOfEqualPriorityAndYieldsToHigher) {
    auto first = TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3001);
    auto second = TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3002);
    auto urgent = TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3004);
    urgent->WithPriority(5);
    int droppedCalls = 0;
    first->WithEmoteFinishedShowingCallback(Delegate<void()>::Unowned([&droppedCalls] { ++droppedCalls; }));
    EXPECT_TRUE(Bubble(2)->TryPlayEmote(first));
    // Equal priority does not replace what is already waiting, so the first line keeps its place.
    EXPECT_FALSE(Bubble(2)->TryPlayEmote(second));
    EXPECT_TRUE(Bubble(2)->TryPlayEmote(urgent));
    Tick(0.02f);
    EXPECT_EQ(TextAt(2), "Oops!");
    // The displaced request's callback has not run: being pushed out of the queue is not reported
    // as having finished showing.
    EXPECT_EQ(droppedCalls, 0);
    // Showing: refused until in + hold + out have passed.
    EXPECT_FALSE(Bubble(2)->TryPlayEmote(TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3001)));
    // With the first 0.02 s this makes 2.12 s, just past the 2 s a line lasts, and the seat is
    // free again.
    Tick(1.0f);
    Tick(1.1f);
    EXPECT_FALSE(Bubble(2)->shouldBeShowing);
    EXPECT_TRUE(Bubble(2)->TryPlayEmote(TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3001)));
}

// Follows a user's line from the request to a computer's answer, with the clock stopped just
// before and just after the delay.
TEST_F(EmoteRuntimeTest, UserLineIsAnsweredByAnotherSeatAfterTheReplyDelay) {
    auto line = TavoEmoteRequest::GetPlayerTextRequest(1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->lineId, 3001);  // a first use shows the trigger's first line
    ASSERT_TRUE(manager->PlayEmoteAndSendEmoteRequestSignal(0, line));
    // The answer is already waiting here, before the user's own bubble has been drawn.
    ASSERT_TRUE(manager->scheduledReplyEmoteRequest);
    Tick(0.02f);
    EXPECT_EQ(TextAt(0), "Nice play!");
    EXPECT_EQ(SeatsShowing(), 1);
    // 0.02 + 1.4 = 1.42 s, still short of 1.5 s, so the user's bubble is the one showing.
    Tick(1.4f);
    EXPECT_EQ(SeatsShowing(), 1);  // 2 s x 75 % = 1.5 s
    // Now 1.52 s have passed and the timer fires; the short tick after it lets the answering
    // bubble appear.
    Tick(0.1f);
    Tick(0.02f);
    EXPECT_EQ(SeatsShowing(), 2);
    EXPECT_FALSE(manager->scheduledReplyEmoteRequest);
    std::string reply;
    // Which opponent answers is not fixed, so seats 1 to 3 are searched for the one with text.
    for (int seat = 1; seat < 4; ++seat)
        if (!TextAt(seat).empty()) reply = TextAt(seat);
    EXPECT_EQ(reply, "Thanks, I try!");
    // The answer is counted as a reply, and the user's trigger is remembered, which later widens
    // the choice of lines for that trigger.
    EXPECT_EQ(manager->recentBanterStats->numBotReplyBantersSeenThisRound, 1);
    EXPECT_EQ(manager->recentBanterStats->userSentBanterTriggerIds, (std::vector<int>{1}));
}

// Each line is reported by who said it and whether it answers a recent computer line.
TEST_F(EmoteRuntimeTest, BanterEventsNameTheSpeakerAndTheAnswer) {
    DesktopPlugins::Install();  // the analytics ask the device for its region
    Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    // Starting at the present length skips messages logged before this test.
    size_t seen = KivoFirebaseCrashlyticsHandler::pendingLogMessages().size();
    // Returns the text emote events logged since the last call: seen is captured by reference and
    // moves on to the end, so an event is reported once.
    auto events = [&] {
        std::vector<std::string> names;
        const auto& lines = KivoFirebaseCrashlyticsHandler::pendingLogMessages();
        for (; seen < lines.size(); ++seen) {
            const std::string& line = lines[seen];
            const size_t at = line.find("] TextEmote");
            // Skips the bracket and the space, so the name starts at TextEmote and runs to the end
            // of the message.
            if (at != std::string::npos) names.push_back(line.substr(at + 2));
        }
        return names;
    };
    // Any answer to the last line is called off, so only the user's own line is reported.
    auto userLine = [&] {
        manager->ClearScheduledReplyRequest();
        // Ten steps of 0.5 s are 5 s, well past the 2 s of a line; without them seat 0 might still
        // be showing its last line and refuse the new one.
        for (int i = 0; i < 10; ++i) Tick(0.5f);
        return manager->TryPlayEmote(0, TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3001));
    };

    ASSERT_TRUE(manager->PlayEmoteAndSendEmoteRequestSignal(0, TavoEmoteRequest::GetPlayerTextRequest(1)));
    Tick(0.02f);
    Tick(1.5f);
    // The computer's answer logs two events, as a line sent and as a reply.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"TextEmoteSentPlayer", "TextEmoteSentOpponent", "TextEmoteReplyOpponent"}));
    // A computer line was said this turn, so the user's next line answers it; after the prompt it
    // is the prompt's answer.
    ASSERT_TRUE(userLine());
    // A user's answer, unlike the computer's, logs the reply event alone, with no
    // TextEmoteSentPlayer beside it.
    EXPECT_EQ(events(), (std::vector<std::string>{"TextEmoteReplyPlayer"}));
    // The computer line of this turn still counts, so the next check shows that the prompt's flag
    // takes precedence over it.
    manager->isReplyFtueBotResponseReady = true;
    ASSERT_TRUE(userLine());
    EXPECT_EQ(events(), (std::vector<std::string>{"TextEmoteReplyFTUE"}));
    // Two turns on the line no longer answers anything.
    manager->UpdatePastTurnStatistics();
    manager->UpdatePastTurnStatistics();
    ASSERT_TRUE(userLine());
    // Back to a plain sent line: neither the old computer line nor the prompt's flag counts any
    // more.
    EXPECT_EQ(events(), (std::vector<std::string>{"TextEmoteSentPlayer"}));
    // Trigger 99000 has its own event name, so the prompt's line is kept apart from ordinary
    // computer lines.
    ASSERT_TRUE(manager->TryPlayEmote(2, TavoEmoteRequest::GetTextTriggerRequest(99000)));
    EXPECT_EQ(events(), (std::vector<std::string>{"TextEmoteSentFTUE"}));
}

TEST_F(EmoteRuntimeTest, ReplyChanceFallsWithComputerLinesThisTurn) {
    const auto line = TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3001);
    manager->recentBanterStats->numBotTextEmotesThisTurn = 2;
    // The answer can depend on chance, so one refusal would prove little; twenty in a row show
    // that two computer lines this turn bring the chance to nothing.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(manager->ShouldMakeBanterReply(*line));
    manager->recentBanterStats->numBotTextEmotesThisTurn = 0;
    // With no computer line yet this turn, a single check is enough because the reply is expected
    // to be certain.
    EXPECT_TRUE(manager->ShouldMakeBanterReply(*line));
    // A guaranteed reply after the prompt, whatever was said.
    manager->recentBanterStats->numBotTextEmotesThisTurn = 2;
    // The count is put back to 2, which was refused above, so the flag alone makes the difference.
    manager->isReplyFtueBotResponseReady = true;
    EXPECT_TRUE(manager->ShouldMakeBanterReply(*line));
    // Nothing answers a computer's own line.
    EXPECT_FALSE(manager->ShouldMakeBanterReply(*TavoEmoteRequest::GetTextTriggerRequest(20)));
}

// Goes through the limits in the order a game would meet them: trigger per round, replies per
// round, trigger per game, then computer-initiated lines per round. The counts carry over from
// step to step, so the order matters.
TEST_F(EmoteRuntimeTest, RateLimitsPerRoundAndPerGame) {
    // Makes a new request on each call, so no request is used twice.
    auto bot = [](int line) {
        return TavoEmoteRequest::GetSpecificLineIDTextRequest(line, TavoEmoteConfiguration::EmoteText_BotText);
    };
    // One line per trigger per round.
    EXPECT_FALSE(manager->ShouldBanterBeRateLimited(1, bot(10101), false));
    ASSERT_TRUE(manager->TryPlayEmote(1, bot(10101)));
    // 10101 and 10102 belong to the same trigger, so the first blocks the second, even from
    // another seat; 10103 has a different trigger and stays free.
    EXPECT_TRUE(manager->ShouldBanterBeRateLimited(3, bot(10102), false));
    EXPECT_FALSE(manager->ShouldBanterBeRateLimited(3, bot(10103), false));
    // A reply counts against the reply limit only.
    EXPECT_EQ(manager->recentBanterStats->numBotInitiatedBantersSeenThisRound, 1);
    // Nothing here marks 10001 as a reply; the counts below show that the manager tells it from
    // the line itself.
    ASSERT_TRUE(manager->TryPlayEmote(2, bot(10001)));
    EXPECT_EQ(manager->recentBanterStats->numBotInitiatedBantersSeenThisRound, 1);
    EXPECT_EQ(manager->recentBanterStats->numBotReplyBantersSeenThisRound, 1);
    ASSERT_TRUE(manager->TryPlayEmote(3, bot(10003)));
    EXPECT_TRUE(manager->ShouldBanterBeRateLimited(1, bot(10005), true));  // 2 replies a round

    // The next round frees the trigger and the replies, up to twice a game per trigger.
    manager->UpdatePastRoundStatistics();
    EXPECT_FALSE(manager->ShouldBanterBeRateLimited(1, bot(10005), true));
    EXPECT_FALSE(manager->ShouldBanterBeRateLimited(3, bot(10102), false));
    // Seat 3 was given 10003 above and no time has passed since; the 5 s free it for the next
    // line.
    Tick(5);
    ASSERT_TRUE(manager->TryPlayEmote(3, bot(10102)));
    manager->UpdatePastRoundStatistics();
    // The trigger was used once in each of two rounds, 10101 and then 10102, so a third use is
    // refused even in a new round.
    EXPECT_TRUE(manager->ShouldBanterBeRateLimited(3, bot(10101), false));
    // Clears the count per game as well, so the same request is let through again.
    manager->UpdatePastGameStatistics();
    EXPECT_FALSE(manager->ShouldBanterBeRateLimited(3, bot(10101), false));

    // Three computer-initiated lines a round, whatever their triggers.
    std::vector<TavoEmoteManager::BanterOption> options{{bot(10101), 1}, {bot(10103), 2}, {bot(10104), 3}};
    // Set by hand right after the game reset, so the triggers are unused and the filter can empty
    // the list because of this limit alone.
    manager->recentBanterStats->numBotInitiatedBantersSeenThisRound = 3;
    manager->FilterOutRateLimitedBanterOptions(options, false);
    EXPECT_TRUE(options.empty());
}

// Pictures hold for the manager's time, lines for the banter's; no banter, no lines at all.
TEST_F(EmoteRuntimeTest, RequestFactoriesTakeTheirDefaultsFromTheKindOfEmote) {
    auto picture = TavoEmoteRequest::GetDefaultRequest(1000);
    EXPECT_FLOAT_EQ(picture->duration, 1.0f);
    EXPECT_TRUE(picture->playDefaultSound);
    // The lowest value an int can hold, so a request given any higher priority goes ahead of a
    // default one.
    EXPECT_EQ(picture->priority, INT_MIN);
    EXPECT_FALSE(picture->isFromBot);
    EXPECT_TRUE(picture->IsImageEmote());
    EXPECT_TRUE(TavoEmoteRequest::GetBotRequest(1000)->isFromBot);

    auto botLine = TavoEmoteRequest::GetSpecificLineIDTextRequest(10101, TavoEmoteConfiguration::EmoteText_BotText);
    EXPECT_TRUE(botLine->isFromBot);
    EXPECT_FLOAT_EQ(botLine->duration, 2.0f);
    auto userLine = TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3002);
    EXPECT_FALSE(userLine->isFromBot);
    EXPECT_FLOAT_EQ(userLine->duration, 2.0f);
    EXPECT_TRUE(userLine->IsTextBanterEmote());
    // Another emote id takes no line; an unknown trigger gives nothing.
    auto other = TavoEmoteRequest::GetTextRequest(1, 1000);
    // Zero means no line: a picture's id was passed, so the trigger is not used to pick a text.
    EXPECT_EQ(other->lineId, 0);
    EXPECT_EQ(other->emoteId, 1000);
    EXPECT_FALSE(TavoEmoteRequest::GetPlayerTextRequest(77));

    // Once the user has used a trigger, any of its lines may come.
    manager->recentBanterStats->userSentBanterTriggerIds = {1};
    std::set<int> lines;
    // Forty draws gathered in a set, since a few random picks could miss one of the two lines.
    for (int i = 0; i < 40; ++i) lines.insert(TavoEmoteRequest::GetPlayerTextRequest(1)->lineId);
    EXPECT_EQ(lines, (std::set<int>{3001, 3002}));

    // Taken away last because the text factories return nothing from here on, while the picture
    // factory still works.
    manager->configuration->banterConfiguration = nullptr;
    EXPECT_FALSE(TavoEmoteRequest::GetPlayerTextRequest(1));
    EXPECT_FALSE(TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3001));
    EXPECT_TRUE(TavoEmoteRequest::GetDefaultRequest(1000));
}

// Lines seen in this game are left out of the pick for a trigger, which can leave none.
TEST_F(EmoteRuntimeTest, UniqueLinesRunDryWithinAGame) {
    manager->recentBanterStats->lineIdsSeenThisGame = {10101, 10102};
    EXPECT_FALSE(TavoEmoteRequest::GetTextTriggerRequest(20));
    manager->recentBanterStats->lineIdsSeenThisGame = {10101};
    // One line is left, so ten draws have to give it ten times.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(TavoEmoteRequest::GetTextTriggerRequest(20)->lineId, 10102);
}

TEST_F(EmoteRuntimeTest, ComputerLinesWaitForTheReplyPrompt) {
    // Undoes the 1 from SetUp, so the user has not yet answered the prompt.
    manager->replyFtueSeenCount = 0;
    EXPECT_FALSE(manager->TryPlayEmote(1, TavoEmoteRequest::GetTextTriggerRequest(20)));
    // The prompt's own trigger has to pass this gate, or the count could not rise and computer
    // lines would stay shut out.
    EXPECT_TRUE(manager->TryPlayEmote(1, TavoEmoteRequest::GetTextTriggerRequest(99000)));
    // Banter switched off for the app: no text at all.
    manager->banterViewable = false;
    EXPECT_FALSE(manager->TryPlayEmote(0, TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(3001)));
}

// Loads a stored choice the manager cannot resolve, then saves, to show that the slot keeps a
// usable emote and that this emote is what gets written.
TEST_F(EmoteRuntimeTest, EquippedEmotesSurviveASaveAndFallBackWithoutADefinition) {
    // Without a catalogue entry a stored id keeps the configured emote.
    KivoDictionaryStorage prefs;
    // The key holds page and slot, counted from 0: page 1, slot 2, where the configuration has
    // 1103.
    prefs.SetInt("EquippedEmote_1_2", 1013);
    manager->LoadMyData(prefs);
    ASSERT_EQ(manager->equippedEmotes.size(), 2u);
    EXPECT_EQ(manager->equippedEmotes[1][2]->id, 1103);
    EXPECT_TRUE(manager->IsEmoteCurrentlyEquipped(1103));
    EXPECT_FALSE(manager->IsEmoteCurrentlyEquipped(1013));

    manager->TotalAmountEmotesUsedAllTime = 7;
    manager->replyFtueSeenCount = 2;
    KivoDictionaryStorage saved;
    manager->SaveMyData(saved);
    EXPECT_EQ(saved.GetInt("EquippedEmote_0_0", 0), 1000);
    // Saving writes the emote in use, so the stored 1013 does not come back in the new data.
    EXPECT_EQ(saved.GetInt("EquippedEmote_1_2", 0), 1103);
    EXPECT_EQ(saved.GetInt("TotalEmotesUsedAllTime", 0), 7);
    // Compared as exact text, so renaming or reordering a field of the statistics breaks this
    // check, and renaming one also affects saves already made.
    EXPECT_EQ(
        saved.GetString("JSONBanterStatistics", ""),
        R"({"totalAmountTextReactionsUsedAllTime":0,"totalAmountBotTextSentAllTime":0,"userSentBanterTriggerIds":[]})");
}

// The statistics are one text field within a larger save, so damage to them must not cost the user
// the other values.
TEST_F(EmoteRuntimeTest, DamagedBanterStatisticsKeepTheLoadGoing) {
    KivoDictionaryStorage prefs;
    prefs.SetString("JSONBanterStatistics", "{not json");
    prefs.SetInt("TotalEmotesUsedAllTime", 3);
    // Announced before the load, which is when the message is logged.
    ExpectError("Banter statistics could not be read");
    manager->LoadMyData(prefs);
    EXPECT_EQ(manager->recentBanterStats->totalAmountTextReactionsUsedAllTime, 0);
    // This value being read shows that the load went on after the broken text.
    EXPECT_EQ(manager->TotalAmountEmotesUsedAllTime, 3);

    prefs.SetString(
        "JSONBanterStatistics",
        R"({"totalAmountTextReactionsUsedAllTime":4,"totalAmountBotTextSentAllTime":2,"userSentBanterTriggerIds":[1,3]})");
    // The same manager loads again, and good text replaces the zeros left by the failed read.
    manager->LoadMyData(prefs);
    EXPECT_EQ(manager->recentBanterStats->totalAmountTextReactionsUsedAllTime, 4);
    EXPECT_EQ(manager->recentBanterStats->userSentBanterTriggerIds, (std::vector<int>{1, 3}));
}

// Uses no fixture, so it resets the static state itself before loading the catalogue.
TEST(EmoteCatalogue, EveryMenuEmoteHasADefinitionInBothStyles) {
    StaticReset::RunAll();
    auto catalogue = DataAsset::Load<TavoCustomizationOptions>("data/cards/CardCatalogue");
    ASSERT_TRUE(catalogue);
    // 31 ids, with a gap at 1011, the id the runtime test uses as an unknown emote. A new emote in
    // the catalogue must be added here too.
    const std::vector<int> ids = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                                  1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022,
                                  1023, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107};
    // The equal count rules out extra entries, and the loop below rules out absent ones.
    EXPECT_EQ(catalogue->GetAllEmoteDefinitions().size(), ids.size());
    EXPECT_FALSE(catalogue->FindEmoteDefinitionById(0));
    for (int id : ids) {
        Shared<TavoEmoteDefinition> d = catalogue->FindEmoteDefinitionById(id);
        ASSERT_TRUE(d) << id;
        EXPECT_EQ(d->resourceName, "img_emote_" + std::to_string(id));
        EXPECT_EQ(d->assetBundleName, "emotes_classic");
        // The entry stores the classic bundle's name, and the modern one is asked for through a
        // method, so a single definition serves both styles.
        EXPECT_EQ(d->GetModernAssetBundlePath(), "emotes_modern");
        // Ids from 1100 upwards are premium, so where a new emote is numbered matters to this
        // check.
        EXPECT_EQ(d->IsPremiumOption(), id >= 1100) << id;
    }
    EXPECT_TRUE(catalogue->FindEmoteDefinitionById(1104)->usesCelebrationEffect);
}

// The mapping does not run evenly both ways: several ids share a name, and the name leads back to
// one of them.
TEST(EmoteCatalogue, CrossGameNamesMapBackToTheBaseEmote) {
    EXPECT_FALSE(TavoEmoteConfiguration::GetCrossCompatEmoteNameById(1023));
    EXPECT_EQ(TavoEmoteConfiguration::GetCrossCompatEmoteNameById(1017), "Wave");
    // 1017 becomes Wave, but Wave becomes 1013, so a trip through the name can change the id.
    EXPECT_EQ(TavoEmoteConfiguration::GetCrossCompatEmoteIdByName("Wave"), 1013);
    EXPECT_EQ(TavoEmoteConfiguration::GetCrossCompatEmoteIdByName("ExtremeHappy"), 1010);
    // An unknown name gives 0, an id for which the catalogue has no definition.
    EXPECT_EQ(TavoEmoteConfiguration::GetCrossCompatEmoteIdByName("Nobody"), 0);
    // 30 ids share 15 names. 1023 has none, which accounts for the difference from the 31 emotes
    // in the catalogue.
    EXPECT_EQ(TavoEmoteConfiguration::crossCompatibilityIdToName().size(), 30u);
    EXPECT_EQ(TavoEmoteConfiguration::crossCompatibilityNameToId().size(), 15u);
}

TEST_F(EmoteRuntimeTest, TheReplyPromptShowsAtMostThreeTimesWithGrowingGaps) {
    // Time stands still unless Advance is called, so the gaps can be tested to the minute.
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 3, 2, 21, 0, 0, DateTimeKind::Utc));
    Clock::Set(clock);
    manager->replyFtueSeenCount = 0;
    EXPECT_TRUE(manager->CanShowReplyFtue());
    // Starts the first gap of one full day, and makes the computer's answer to the prompt due.
    manager->OnReplyFtueSucceeded();  // day 1, late evening
    EXPECT_TRUE(manager->isReplyFtueBotResponseReady);
    EXPECT_FALSE(manager->CanShowReplyFtue());
    // From 21:00 to 01:00 the date changes but 4 hours have passed; the gap counts elapsed time,
    // not calendar days.
    clock->Advance(TimeSpan::FromHours(4));  // just past midnight: not yet a day
    EXPECT_FALSE(manager->CanShowReplyFtue());
    // 4 + 20 hours make exactly 24, and the limit itself is already enough.
    clock->Advance(TimeSpan::FromHours(20));  // day 2, a full day later
    EXPECT_TRUE(manager->CanShowReplyFtue());
    manager->OnReplyFtueSucceeded();
    // The second gap is three days: one minute short is refused, and the minute added below opens
    // it.
    clock->Advance(TimeSpan::FromDays(3) - TimeSpan::FromMinutes(1));
    EXPECT_FALSE(manager->CanShowReplyFtue());
    clock->Advance(TimeSpan::FromMinutes(1));  // day 5
    EXPECT_TRUE(manager->CanShowReplyFtue());
    manager->OnReplyFtueSucceeded();
    // After the third success no wait brings the prompt back; thirty days is ten times the longest
    // gap.
    clock->Advance(TimeSpan::FromDays(30));
    EXPECT_FALSE(manager->CanShowReplyFtue());
    EXPECT_TRUE(manager->hasFinishedReplyFtue);
    // Drops the manual clock, so later tests do not run on its halted time. The checks above are
    // not fatal, so this line is reached even when one fails.
    Clock::Set(nullptr);
}

// Covers the checks on lists of line ids, then the rows exported for the translation sheet.
TEST_F(EmoteRuntimeTest, AuthoringChecksAndSheetRows) {
    // The good id 3001 comes first in both bad lists, so the message shows that the check goes on
    // past it to the second entry.
    EXPECT_EQ(LocValidator::Validate({3001, 0}, *banter), "Value must be positive.");
    EXPECT_EQ(LocValidator::Validate({3001, 3999}, *banter),
              "LocId: 3999 could not be found in the localization file.");
    // No message means the list is valid.
    EXPECT_FALSE(LocValidator::Validate({3001, 10106}, *banter));
    TavoEmoteTextBanterConfiguration::TriggerItem trigger;
    trigger.condition = "Praise";
    // Two ids but one text: texts are matched to ids by position, so 3002 is left without one.
    trigger.lineIds = {3001, 3002};
    trigger.lineTexts = {"Nice play!"};
    ExpectError("Missing Line Text for 3002");
    const auto rows = BotTriggerExporter::Export(trigger, *banter);
    // The incomplete line still gets its row, with the text column empty, so rows and line ids
    // keep the same count.
    ASSERT_EQ(rows.size(), 2u);
    // The columns used here are the condition in 1, the key made from the line id in 3 and the
    // text in 4.
    EXPECT_EQ(rows[0], (TavoBanterSheetRow{"", "Praise", "", "GAME_EMOTE_TEXT_LINE_3001", "Nice play!"}));
    EXPECT_EQ(rows[1][4], "");
    TavoEmoteTextBanterConfiguration::AvatarBanterItem avatar;
    avatar.avatarId = 7;
    avatar.uniqueLine = "Mine!";
    // The avatar's number is padded to three digits in the key, so 7 becomes 007.
    EXPECT_EQ(AvatarBanterExporter::Export(avatar, *banter)[0][3], "ZEP_EMOTE_TEXT_UNIQUE_LEAGUE_007");
}
