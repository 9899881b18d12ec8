// The brain-training page's layouts and the manager's side of it, on a pinned clock and without a UI
// manager: the points labels, the badge row, the locked buttons, the time label, the overlay's taps,
// closing the page, the music track, the first-time overlay's gate and the analytics columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/LayoutElement.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/ui/KivoBrainTrainingAnimationConfig.h"
#include "events/braintraining/ui/KivoBrainTrainingEventFtueController.h"
#include "events/braintraining/ui/KivoBrainTrainingEventPageController.h"
#include "events/braintraining/ui/KivoBrainTrainingPointsController.h"
#include "support/Testing.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/audio/KivoMusicManager.h"

namespace {

using Tier = KivoBrainTrainingEventBadgeTier;

// Stands in for the real manager in these tests. It has no mini game, and its using-declaration
// lets the tests award card points directly, without playing any deals.
class PageBrainManager : public KivoBrainTrainingEventsManager {
    CORVANE_OBJECT(PageBrainManager, KivoBrainTrainingEventsManager)
  public:
    // With null here the manager never sees a running mini game, which is why the player-data test
    // expects the current-event column to be absent.
    KivoMiniGameBase* GetMiniGame() override { return nullptr; }
    using KivoBrainTrainingEventsManager::AttemptToAwardCardPoint;
};

}  // namespace

// The unnamed namespace is closed before this line and reopened after it, so the macro expands at
// global scope. The class name is still found there, because members of an unnamed namespace are
// visible in the scope around it.
REFLECT(PageBrainManager) {}

namespace {

// Creates the node with a RectTransform in place of the default transform. A null parent makes a
// root, which a test can move under a page later with SetParent.
Node* UINode(const char* name, Node* parent) { return Node::Create(name, parent, &RectTransform::StaticType()); }

// An absent column comes back as the text "missing", so a comparison fails with a readable message
// instead of dereferencing null.
std::string ColumnText(const AnalyticsEvent& data, const std::string& key) {
    const AnalyticsValue* value = data.TryGet(key);
    return value ? AnalyticsValueToText(*value) : std::string("missing");
}

// Each test gets a fresh manager with one running event, whose state the tests change through
// award calls or by setting its flags. Layouts and pages are built per test and read that same
// event, so a flag set through one layout is seen by the others.
class BrainPageTest : public ::testing::Test {
  protected:
    // The order matters: statics are reset before anything is installed, the clock is pinned
    // before the manager looks for an event, and the definitions are assigned before its first
    // update.
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 10, 0, 0));  // a Tuesday
        Clock::Set(clock);
        definition = DataAsset::Create<KivoBrainTrainingEventDefinition>();
        definition->_definitionId = 1;
        // Each row holds the tier, the card points it needs and the mini-game points it needs.
        // Tier 1 therefore takes 2 card points and 1 mini-game point. Many expected values below
        // come from these rows, such as "0 / 2", "0 / 1" and the 14 card points of the whole event
        // (2 + 3 + 4 + 5).
        definition->brainTrainingTiers = {
            {Tier::First, 2, 1}, {Tier::Second, 3, 2}, {Tier::Third, 4, 3}, {Tier::Fourth, 5, 4}};
        definitions = DataAsset::Create<KivoBrainTrainingEventDefinitionCollectionSO>();
        // All 53 entries share one definition, so the event runs on the same tiers whichever entry
        // is picked. It also means that art added to the definition later reaches the event that
        // is already running.
        definitions->eventDefinitions = std::vector<Shared<KivoBrainTrainingEventDefinition>>(53, definition);
        // The music manager wants its provider before it wakes.
        Node* musicNode = Node::Create("Music");
        musicNode->SetActive(false);
        music = musicNode->AddComponent<KivoMusicManager>();
        music->LoadMusicProvider(DataAsset::Create<KivoBrainTrainingEventsMusicProviderSO>());
        musicNode->SetActive(true);
        manager = Node::Create("Brain")->AddComponent<PageBrainManager>();
        manager->eventDefinitionCollection = definitions;
        // This first update is what gives the manager its active event, so the collection has to
        // be in place by now.
        manager->DoFirstUpdate();
        event = manager->activeEvent();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // event without checking it again.
        ASSERT_TRUE(event);
    }
    // The scene goes before the clock, so anything that is torn down with it can still read the
    // pinned time.
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }

    /// One layout with the parts the tests read, its badge slots made from a template of their own.
    KivoBrainTrainingEventPageElements* MakeLayout() {
        Node* root = UINode("Layout", nullptr);
        auto* layout = root->AddComponent<KivoBrainTrainingEventPageElements>();
        layout->brainTrainingEventPageCanvasGroup = Ref<CanvasGroup>(root->AddComponent<CanvasGroup>());
        layout->textCountdownTimer = Ref<Label>(UINode("time", root)->AddComponent<Label>());
        layout->playMiniGameButtonText = Ref<Label>(UINode("play", root)->AddComponent<Label>());
        // Both sections get the same parts, so one loop wires them. The label and the slider are
        // separate nodes under a box of their own.
        for (auto* section : {&layout->cardGameSectionComponents, &layout->miniGameSectionComponents}) {
            Node* box = UINode("section", root);
            section->pointText = Ref<Label>(UINode("points", box)->AddComponent<Label>());
            section->pointSlider = Ref<Slider>(UINode("meter", box)->AddComponent<Slider>());
        }
        layout->badgeProgressTransform = Ref<Transform>(&UINode("badges", root)->transform());
        Node* slot = UINode("slotTemplate", root);
        auto* helper = slot->AddComponent<KivoBrainTrainingEventPageBadgeHelper>();
        // The image sits beneath the slot, so a copy of the slot has a picture of its own. The
        // badge row depends on this, since its slots show different pictures at the same time.
        helper->badgeImage = Ref<Image>(UINode("badge", slot)->AddComponent<Image>());
        layout->brainTrainingBadge = Ref<KivoBrainTrainingEventPageBadgeHelper>(helper);
        return layout;
    }
    // Gives the shared definition a set of pictures and records a name for the blank badge and the
    // four tier badges, so that Slots can report them as text. Call it before a layout is
    // configured if the test compares pictures.
    void GiveBadgeArt() {
        auto assets = DataAsset::Create<KivoBrainTrainingEventAssets>();
        definition->_brainTrainingEventAssets = assets;
        blank = MakeShared<Sprite>();
        // The key is the raw address. That is sound because the assets hold the sprites for as
        // long as the definition lives, so no address is reused during the test.
        names[blank.get()] = "blank";
        assets->blankBadgeResource.asset = blank;
        // These pictures get no name. If one of them turned up in a badge slot, Slots would report
        // it as "none" and the comparison would fail.
        for (auto* picture : {&assets->eventPageBackgroundResource, &assets->eventPageCardIconResource,
                              &assets->eventPageMiniGameIconResource, &assets->playfieldPointSpriteResource,
                              &assets->miniGamePointSpriteResource})
            picture->asset = MakeShared<Sprite>();
        // Copies of a tier's picture load anew, so the pictures go in once the list is whole.
        for (int tier = 1; tier <= 4; ++tier) {
            BrainTrainingEventsBadgeTierConfig config;
            config.badgeTier = Tier(tier);
            assets->brainTrainingEventsBadgeConfigs.push_back(config);
        }
        for (int tier = 1; tier <= 4; ++tier) {
            Shared<Sprite> sprite = MakeShared<Sprite>();
            names[sprite.get()] = "tier" + std::to_string(tier);
            // Tiers count from 1 and the list from 0, so tier 1 goes to entry 0.
            assets->brainTrainingEventsBadgeConfigs[size_t(tier - 1)].badgeResource.asset = sprite;
        }
    }
    /// Per slot: "-" hidden, else the name of its picture.
    std::vector<std::string> Slots(const KivoBrainTrainingEventPageElements& layout) {
        std::vector<std::string> out;
        for (const auto& slot : layout.badgeComponents) {
            // The slot's own flag is read, not whether its parents are active, so the result does
            // not depend on where the layout hangs.
            if (!slot->node().activeSelf())
                out.push_back("-");
            else
                out.push_back(names.count(slot->badgeImage->sprite().get()) ? names[slot->badgeImage->sprite().get()]
                                                                            : "none");
        }
        return out;
    }
    // Fills the tiers one after another: card points until one is refused, then the mini-game
    // points that finish the tier. It may start from a later tier, as in the second pass of the
    // widening test, where the spare round finds nothing left to award.
    void CompleteEvent() {
        for (int tier = 0; tier < 4; ++tier) {
            while (manager->AttemptToAwardCardPoint()) {
            }
            // The 10 points exceed the largest mini-game requirement, which is 4, so one call per
            // tier is enough.
            manager->AttemptToAwardMiniGamePoints(10);
        }
        // A fatal assertion in a helper leaves the helper, not the test that called it, so the
        // caller goes on after a failure here.
        ASSERT_TRUE(event->IsEventCompleted());
    }

    // Kept so that a test can move time on after the event has started, for example past its end.
    std::shared_ptr<ManualClock> clock;
    Shared<KivoBrainTrainingEventDefinition> definition;
    Shared<KivoBrainTrainingEventDefinitionCollectionSO> definitions;
    // Both pointers are borrowed from components that their nodes own. They dangle once the node
    // is destroyed, at the latest in TearDown.
    KivoMusicManager* music = nullptr;
    PageBrainManager* manager = nullptr;
    // A reference of the fixture's own, which keeps the instance readable after the manager has
    // dropped it as its active event.
    Shared<KivoBrainTrainingEventInstance> event;
    Shared<Sprite> blank;
    std::map<const Sprite*, std::string> names;
};

TEST_F(BrainPageTest, PointsLabelsReadTheFullTextOnlyAtTheRequirement) {
    KivoBrainTrainingEventPageElements* layout = MakeLayout();
    manager->AttemptToAwardCardPoint();
    manager->AttemptToAwardCardPoint();  // card meter of tier 1 (2) is full
    // Already shown once: nothing new runs in.
    event->cardGameAnimationStartPoints = event->cardGamePoints;
    // The last two arguments say whether a badge is pending and whether this layout is the one on
    // screen. A displayed layout animates points that were not shown before, so the start points
    // were raised above to get the final values at once.
    layout->ConfigureBrainTrainingEvent(event, nullptr, false, true);
    EXPECT_EQ(layout->pointsFullText, layout->GetFormattedPointsText(2, 2));
    // At 2 of 2 the full text takes the place of the ratio. The mini-game label, at 0 of 1, still
    // shows its ratio.
    EXPECT_NE(layout->pointsFullText, "2 / 2");
    EXPECT_EQ(layout->cardGameSectionComponents.pointText->text(), layout->pointsFullText);
    EXPECT_EQ(layout->miniGameSectionComponents.pointText->text(), "0 / 1");
    EXPECT_FLOAT_EQ(layout->cardGameSectionComponents.pointSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(layout->miniGameSectionComponents.pointSlider->value(), 0.0f);
}

TEST_F(BrainPageTest, BadgeRowShowsEarnedBadgesAndOneBlankSlot) {
    GiveBadgeArt();
    // Tier 1 done: tier 2 runs, its badge waits for the page.
    manager->AttemptToAwardCardPoint();
    manager->AttemptToAwardCardPoint();
    // The card points are already full, so this one mini-game point completes tier 1 and leaves
    // its badge pending.
    manager->AttemptToAwardMiniGamePoints(1);
    ASSERT_EQ(event->currentTier, Tier::Second);
    ASSERT_TRUE(event->hasPendingBadgeAnimation);

    struct Case {
        bool pending;
        bool displayed;
        std::vector<std::string> slots;
    } cases[] = {
        {false, true, {"tier1", "blank", "-", "-"}},
        // A layout not on screen fills up to the tier in progress as without a pending badge.
        {true, false, {"tier1", "blank", "-", "-"}},
    };
    for (const Case& c : cases) {
        // Every case gets a new layout, so slots built for one case cannot show up in the next.
        KivoBrainTrainingEventPageElements* layout = MakeLayout();
        layout->ConfigureBadgeProgression(event, c.pending, c.displayed);
        EXPECT_EQ(Slots(*layout), c.slots) << c.pending << c.displayed;
    }
    // The page is built once per opening: a second build replaces the slots.
    KivoBrainTrainingEventPageElements* layout = MakeLayout();
    layout->ConfigureBadgeProgression(event, false, true);
    layout->ConfigureBadgeProgression(event, false, true);
    // The row has one slot per tier. A build that added to the old slots would give 8 here.
    EXPECT_EQ(layout->badgeComponents.size(), 4u);

    // A pending badge on the shown layout: its slot waits for the run, which counts the tier just done.
    KivoBrainTrainingEventPageElements* shown = MakeLayout();
    shown->ConfigureBrainTrainingEvent(event, nullptr, true, true);
    // Tier 1's slot stays hidden until its badge lands, while the blank slot of tier 2 is already
    // in place.
    EXPECT_EQ(Slots(*shown), (std::vector<std::string>{"-", "blank", "-", "-"}));
    // Two requirements are held during the run: 2 for tier 1, which is being celebrated, and 3 for
    // tier 2, which is now in progress. The label still counts against the first one.
    EXPECT_EQ(shown->maxRewardCardPoint, 2);
    EXPECT_EQ(shown->maxCardPoint, 3);
    EXPECT_TRUE(event->isBadgeAnimating);
    EXPECT_EQ(shown->cardGameSectionComponents.pointText->text(), "0 / 2");
}

TEST_F(BrainPageTest, NewPointsRunInOnTheShownLayoutOnly) {
    manager->AttemptToAwardCardPoint();  // 1 of 2, not shown yet
    KivoBrainTrainingEventPageElements* hidden = MakeLayout();
    // The hidden layout goes first, because the animating flag lives on the shared event. Once the
    // shown layout has set it, this check would no longer prove anything.
    hidden->ConfigureBrainTrainingEvent(event, nullptr, false, false);
    EXPECT_FALSE(event->areCardGamePointsAnimating);
    // One of two points gives a meter value of 0.5, set directly because a hidden layout runs
    // nothing in.
    EXPECT_FLOAT_EQ(hidden->cardGameSectionComponents.pointSlider->value(), 0.5f);

    KivoBrainTrainingEventPageElements* shown = MakeLayout();
    shown->ConfigureBrainTrainingEvent(event, nullptr, false, true);
    // The label and the meter start from what the page showed last; the buttons wait for the run.
    EXPECT_TRUE(event->areCardGamePointsAnimating);
    EXPECT_FALSE(event->areMiniGamePointsAnimating);
    EXPECT_EQ(shown->cardGameSectionComponents.pointText->text(), "0 / 2");
    EXPECT_FLOAT_EQ(shown->cardGameSectionComponents.pointSlider->value(), 0.0f);
    // Passing true asks for the buttons to be enabled, but the flag on the event outweighs the
    // request for as long as the points run in.
    shown->HandleEventPageInteractivity(true);
    EXPECT_FALSE(shown->brainTrainingEventPageCanvasGroup->interactable());
    // A resize cancels the run, frees the buttons and shows where the week stands at once.
    shown->CancelAllAnimation(true);
    // Cancelling has to clear the flag on the event as well as the sequences. A flag left set
    // would keep the buttons locked, as the check before it shows.
    EXPECT_FALSE(event->areCardGamePointsAnimating);
    EXPECT_TRUE(shown->brainTrainingEventPageSequences.empty());
    EXPECT_EQ(shown->cardGameSectionComponents.pointText->text(), "1 / 2");
    EXPECT_FLOAT_EQ(shown->cardGameSectionComponents.pointSlider->value(), 0.5f);
    EXPECT_EQ(shown->miniGameSectionComponents.pointText->text(), "0 / 1");
}

TEST_F(BrainPageTest, SettingBackRefillsAMeterToThePointsCarriedIntoTheTier) {
    // Tweens advance only when this manager is updated by hand, so the test decides how much time
    // passes and can look at a meter halfway.
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    manager->AttemptToAwardCardPoint();  // 1 of 2 in the tier
    KivoBrainTrainingEventPageElements* layout = MakeLayout();
    layout->ConfigureBrainTrainingEvent(event, nullptr, false, false);
    layout->SetBackCurrentTierValues(true);
    Slider* card = layout->cardGameSectionComponents.pointSlider.get();
    EXPECT_FLOAT_EQ(card->value(), 0.0f);
    // The mini-game meter carries nothing and is set at once.
    EXPECT_FLOAT_EQ(layout->miniGameSectionComponents.pointSlider->value(), 0.0f);
    // The label jumps to the carried points at once, and the meter alone takes time to catch up.
    EXPECT_EQ(layout->cardGameSectionComponents.pointText->text(), "1 / 2");
    // Five steps bring the refill to 0.5 s, where it must still be under way. Eight more bring it
    // to 1.3 s, where it must have finished. A changed refill duration has to stay between those
    // two or the step counts must follow.
    for (int i = 0; i < 5; ++i) tweens->DoUpdate({0.1f, 0.1f});
    EXPECT_TRUE(event->areCardGamePointsAnimating);
    EXPECT_GT(card->value(), 0.0f);
    EXPECT_LT(card->value(), 0.5f);
    for (int i = 0; i < 8; ++i) tweens->DoUpdate({0.1f, 0.1f});
    EXPECT_FLOAT_EQ(card->value(), 0.5f);
    EXPECT_FALSE(event->areCardGamePointsAnimating);
}

// The blank slot of the next tier reopens from nothing beside the badge that lands; the last badge
// lands in its own slot, which keeps its width.
TEST_F(BrainPageTest, TheCelebratedSlotWidensOnlyWhenATierFollows) {
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    GiveBadgeArt();
    constexpr float width = 120;
    // The order of the passes counts, since both use the same event. The first finishes tier 1,
    // and the second completes the event from there.
    for (bool last : {false, true}) {
        if (last)
            CompleteEvent();
        else {
            manager->AttemptToAwardCardPoint();
            manager->AttemptToAwardCardPoint();
            manager->AttemptToAwardMiniGamePoints(1);
        }
        KivoBrainTrainingEventPageElements* layout = MakeLayout();
        Node& slotTemplate = layout->brainTrainingBadge->node();
        // The canvas group and the layout element go onto the template before the row is built,
        // because the slots are copies of it.
        slotTemplate.AddComponent<CanvasGroup>();
        layout->brainTrainingBadge->badgeLayoutElement = Ref<LayoutElement>(slotTemplate.AddComponent<LayoutElement>());
        layout->brainTrainingBadge->badgeLayoutElement->setPreferredWidth(width);
        // Set by hand because this test calls the badge steps directly and skips
        // ConfigureBrainTrainingEvent.
        layout->activeEvent = event;
        layout->ConfigureBadgeProgression(event, true, true);
        layout->PlayBadgeCompletionAnimation(true);
        // With tier 2 in progress the index is 2 - 1 = 1, the blank slot beside the badge that
        // lands.
        LayoutElement* slot = layout->badgeComponents.at(size_t(event->currentTier) - 1)->GetBadgeLayoutElement();
        ASSERT_TRUE(slot);
        float narrowest = slot->preferredWidth();
        // The loop ends when the sequences have run out. The limit of 200 steps, 10 s of tween
        // time, keeps a sequence that never finishes from hanging the test.
        for (int i = 0; i < 200 && !layout->brainTrainingEventPageSequences.empty(); ++i) {
            tweens->DoUpdate({0.05f, 0.05f});
            // The width is sampled after every step, because by the end it is back at 120 and the
            // narrowing would go unseen.
            narrowest = std::min(narrowest, slot->preferredWidth());
        }
        if (last)
            EXPECT_FLOAT_EQ(narrowest, width);
        else
            EXPECT_LT(narrowest, width / 4);
        EXPECT_FLOAT_EQ(slot->preferredWidth(), width) << last;
    }
}

TEST_F(BrainPageTest, ACompletedEventShowsAllFourBadgesAndTheCompletedButton) {
    GiveBadgeArt();
    CompleteEvent();
    KivoBrainTrainingEventPageElements* layout = MakeLayout();
    layout->ConfigureBrainTrainingEvent(event, nullptr, false, true);
    // Nothing is pending on this layout and no tier follows, so no blank slot remains.
    EXPECT_EQ(Slots(*layout), (std::vector<std::string>{"tier1", "tier2", "tier3", "tier4"}));
    EXPECT_NE(layout->playMiniGameButtonText->text(), "");

    // The expectation is registered before the call that logs the error. A null event is reported
    // and leaves the row empty.
    ExpectError("Active Event is null");
    KivoBrainTrainingEventPageElements* none = MakeLayout();
    none->ConfigureBadgeProgression(nullptr, false, true);
    EXPECT_TRUE(none->badgeComponents.empty());
}

TEST_F(BrainPageTest, ButtonsAreLockedWhileAnythingAnimatesAndOnHiddenLayouts) {
    KivoBrainTrainingEventPageElements* layout = MakeLayout();
    layout->ConfigureBrainTrainingEvent(event, nullptr, false, true);
    layout->HandleEventPageInteractivity(true);
    EXPECT_TRUE(layout->brainTrainingEventPageCanvasGroup->interactable());
    layout->HandleEventPageInteractivity(false);
    EXPECT_FALSE(layout->brainTrainingEventPageCanvasGroup->interactable());
    // Each flag is set alone and cleared again before the next, which shows that any one of them
    // is enough to lock the buttons.
    for (bool KivoBrainTrainingEventInstance::*flag : {&KivoBrainTrainingEventInstance::isBadgeAnimating,
                                                       &KivoBrainTrainingEventInstance::areCardGamePointsAnimating,
                                                       &KivoBrainTrainingEventInstance::areMiniGamePointsAnimating}) {
        (*event).*flag = true;
        layout->HandleEventPageInteractivity(true);
        EXPECT_FALSE(layout->brainTrainingEventPageCanvasGroup->interactable());
        (*event).*flag = false;
    }
    // The back key never closes the page.
    auto* page = UINode("Page", nullptr)->AddComponent<KivoBrainTrainingEventPageController>();
    EXPECT_FALSE(page->HandleBackButtonPressed());
}

TEST_F(BrainPageTest, TheTimeLabelChangesOnlyWithTheWholeSeconds) {
    auto* page = UINode("Page", nullptr)->AddComponent<KivoBrainTrainingEventPageController>();
    KivoBrainTrainingEventPageElements* layout = MakeLayout();
    layout->node().SetParent(&page->node());
    // The page reaches its labels through this list, so a layout that is merely parented to it
    // would not be updated.
    page->instancedLayouts.emplace_back(layout);
    layout->textCountdownTimer->setText("template");
    // The first report of 0 seconds matches the starting value and leaves the template's text.
    page->UpdateTimeLeftLabel(0, "0s");
    EXPECT_EQ(layout->textCountdownTimer->text(), "template");
    page->UpdateTimeLeftLabel(90, "1m 30s");
    EXPECT_EQ(layout->textCountdownTimer->text(), "1m 30s");
    // The seconds are compared, not the text: 90 again with other words leaves the label as it
    // was.
    page->UpdateTimeLeftLabel(90, "changed");
    EXPECT_EQ(layout->textCountdownTimer->text(), "1m 30s");
}

TEST_F(BrainPageTest, TheOverlayTakesOneTapAndClosesAtOnceWithoutAFade) {
    Node* root = UINode("Ftue", nullptr);
    auto* element = root->AddComponent<KivoBrainTrainingEventFtueElement>();
    element->ftueScreen = Ref<Button>(UINode("screen", root)->AddComponent<Button>());
    int dismissed = 0;
    // The delegate does not own the lambda's captures, so the counter has to outlive the element's
    // use of it. No tween manager exists in this test, so there is no fade to wait for.
    element->ShowBrainTrainingEventFTUE(Delegate<void()>::Unowned([&] { ++dismissed; }));
    element->ftueScreen->onClick.Invoke();
    element->ftueScreen->onClick.Invoke();
    EXPECT_EQ(dismissed, 1);
    auto* overlay = UINode("Overlay", nullptr)->AddComponent<KivoBrainTrainingEventFtueController>();
    // The overlay answers true to the back key, where the page answers false.
    EXPECT_TRUE(overlay->HandleBackButtonPressed());
}

TEST_F(BrainPageTest, ClosingThePageKeepsWhatItShowedForTheNextOpening) {
    auto* page = UINode("Page", nullptr)->AddComponent<KivoBrainTrainingEventPageController>();
    manager->eventPageController = Ref<KivoBrainTrainingEventPageController>(page);
    // A page already open is answered as it is.
    EXPECT_EQ(manager->ShowEventPage("EventHub", nullptr, false, {}, true), page);
    // One card point of the 2 needed keeps tier 1 open, so both counts stay at 1 and differ from
    // the start points of 0. Without that difference the equality checks below would pass even if
    // nothing were stored.
    manager->AttemptToAwardCardPoint();
    manager->AttemptToAwardMiniGamePoints(1);
    // Dismissing the page copies the current points into the start points, so the next opening has
    // nothing old to run in again.
    manager->DismissEventPage(false);
    EXPECT_EQ(event->cardGameAnimationStartPoints, event->cardGamePoints);
    EXPECT_EQ(event->miniGameAnimationStartPoints, event->miniGamePoints);
    EXPECT_FALSE(manager->eventPageController);
    EXPECT_FALSE(manager->IsEventViewDisplayed());
}

TEST_F(BrainPageTest, APageLeftOpenPastTheEventsEndStillCloses) {
    // An end that falls in a winning sequence leaves the page up; its back button must still close it.
    clock->SetUtcNow(event->GetEventEndTime().AddSeconds(1));
    // The manager lets go of an ended event in its update, so moving the clock alone would not be
    // enough.
    manager->DoUpdate(KivoTimeVals(0.0f, 1.5f));
    ASSERT_FALSE(manager->activeEvent());
    auto* page = UINode("Page", nullptr)->AddComponent<KivoBrainTrainingEventPageController>();
    manager->eventPageController = Ref<KivoBrainTrainingEventPageController>(page);
    manager->DismissEventPage(false);
    EXPECT_FALSE(manager->eventPageController);
    EXPECT_EQ(event->cardGameAnimationStartPoints, 0);
}

TEST_F(BrainPageTest, APageDismissedWithTheOtherViewsIsLetGoAndItsRunStops) {
    Node* root = UINode("UI", nullptr);
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->DoFirstUpdate();
    auto* page = UINode("Page", root)->AddComponent<KivoBrainTrainingEventPageController>();
    KivoBrainTrainingEventPageElements* layout = MakeLayout();
    layout->node().SetParent(&page->node());
    page->instancedLayouts.emplace_back(layout);
    manager->AttemptToAwardCardPoint();
    layout->ConfigureBrainTrainingEvent(event, nullptr, false, true);
    // Makes sure a run is really under way, so that the cleared flag at the end can be credited to
    // the dismissal.
    ASSERT_TRUE(event->areCardGamePointsAnimating);
    manager->eventPageController = Ref<KivoBrainTrainingEventPageController>(page);
    ui->ShowView(page, {}, {}, false);
    ASSERT_TRUE(ui->IsViewDisplayed(page));

    // Another feature clears the screen while the new points still run in.
    ui->DismissAllViewsImmediately();
    EXPECT_FALSE(manager->eventPageController);
    EXPECT_FALSE(event->areCardGamePointsAnimating);
    // The next opening makes a page of its own rather than answering the one no longer shown.
    ExpectErrors errors({"Music Provider was not assigned", "could not be made"});
    EXPECT_NE(manager->ShowEventPage("EventHub", nullptr, false, {}, true), page);
}

TEST_F(BrainPageTest, MusicAndTheFirstTimeOverlayFollowTheEvent) {
    manager->warmingUpMusicTrack.volume = 0.25f;
    manager->doingWellMusicTrack.volume = 0.75f;
    EXPECT_EQ(manager->GetMusicTrack(), &manager->warmingUpMusicTrack);
    // A single point is enough to change the track; the tier does not have to be complete.
    manager->AttemptToAwardCardPoint();
    EXPECT_EQ(manager->GetMusicTrack(), &manager->doingWellMusicTrack);

    EXPECT_TRUE(manager->ShouldShowFTUEOverlay());
    // The overlay waits while points are running in and is offered again once they stop, until it
    // has been viewed.
    event->areMiniGamePointsAnimating = true;
    EXPECT_FALSE(manager->ShouldShowFTUEOverlay());
    event->areMiniGamePointsAnimating = false;
    manager->HandleEventFTUEOverlayViewed();
    EXPECT_FALSE(manager->ShouldShowFTUEOverlay());

    ExpectError("Music Provider was not assigned");
    manager->LoadMusicProviderIfAny();
    // Destroys the music manager at once, so that stopping the music finds none and reports it.
    // The fixture's pointer must not be used after this.
    DestroyImmediate(&music->node());
    ExpectError("KivoMusicManager is null");
    manager->HandleStopMusic();
}

TEST_F(BrainPageTest, ToastsAreAlikeByTextAndWantATemplate) {
    KivoEventPlayfieldButtonToastConfig one(manager, "BrainTrainingEvents", "Play", ToastImages::None, 4, {}, {}, {});
    KivoEventPlayfieldButtonToastConfig same(manager, "BrainTrainingEvents", "Play", ToastImages::None, 4, {}, {}, {});
    // Differs from the first toast in its text alone, so the text must be what tells them apart.
    KivoEventPlayfieldButtonToastConfig other(manager, "BrainTrainingEvents", "Other", ToastImages::None, 4, {}, {},
                                              {});
    EXPECT_TRUE(manager->ToastEquals(&one, same));
    EXPECT_FALSE(manager->ToastEquals(&one, other));
    ExpectError("Unable to find toast controller prefab for BrainTrainingEvents, did you forget");
    EXPECT_FALSE(manager->GetToastInstance());
}

TEST_F(BrainPageTest, PlayerDataCarriesTheEventsColumns) {
    manager->AttemptToAwardCardPoint();
    AnalyticsEvent data;
    manager->PopulatePlayerData(data);
    // No event deal or mini game is being played: the current-event columns stay out.
    EXPECT_FALSE(data.Contains("parameter_current_event"));
    EXPECT_EQ(ColumnText(data, "parameter_brain_training_event_card_point_earned"), "1");
    // The need covers the whole event, 2 + 3 + 4 + 5 = 14, and not just the 2 of the current tier.
    EXPECT_EQ(ColumnText(data, "parameter_brain_training_event_card_point_needed"), "14");
    EXPECT_EQ(ColumnText(data, "parameter_brain_training_event_start_day_of_week"), "2");
    EXPECT_EQ(ColumnText(data, "parameter_brain_training_event_num_of_days"), "3");
    EXPECT_TRUE(data.Contains("stat_brain_training_badges "));
    EXPECT_TRUE(data.Contains("stat_total_brain_training_event_deals_completed"));
}

TEST_F(BrainPageTest, PointFlightsNeedTheirTargetsAndEndAtOnceWithoutAController) {
    // No controller: a mini-game point's flight ends at once, and nothing is animating.
    int done = 0;
    // The callback has to run even though nothing flies, because a caller that waits for the end
    // of the flight would otherwise wait forever.
    manager->AnimateMemoryPointAwarded({0, 0, 0}, nullptr, nullptr, Delegate<void()>::Unowned([&] { ++done; }));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(manager->IsAnimatingBrainTrainingCardPoints());

    auto* controller = UINode("Points", nullptr)->AddComponent<KivoBrainTrainingPointsController>();
    manager->pointsController = Ref<KivoBrainTrainingPointsController>(controller);
    ExpectError("Unable to animate brain training points - playfield button is null");
    manager->AnimateCardPointAwarded({0, 0}, true, {});
    EXPECT_FALSE(manager->IsAnimatingBrainTrainingCardPoints());
    // A flight without a target is not started, and still reports its end.
    controller->HandleMiniGamePointAwarded({0, 0}, nullptr, nullptr, Delegate<void()>::Unowned([&] { ++done; }));
    EXPECT_EQ(done, 2);
    manager->HandleScreenSizeChanged();
    EXPECT_TRUE(controller->pointRewardSequences.empty());
}

// The brains leave one by one so that the last lands when the span, longer for more brains, ends.
TEST(BrainIconFlight, StartTimesSpreadTheFlightsOverASpanThatGrowsWithTheCount) {
    // This test does not use the fixture, so it resets the statics itself.
    StaticReset::RunAll();
    auto config = DataAsset::Create<KivoBrainTrainingAnimationConfig>();
    config->awardAnimationBrainMovementParams.duration = 0.5f;
    // An empty list of starts means that just the number of starts is compared. In the case of 2
    // brains the span is 0.75 + 0.035 = 0.785 s against a flight of 1 s, so the second brain
    // leaves at 0.5 - 0.215 = 0.285 s, before the first.
    struct Case {
        int32_t count;
        float flight;
        std::vector<float> starts;
    } cases[] = {
        // span 0.75 + 1.05 * 5/60 = 0.8375 s, interval (0.8375 - 0.5) / 4
        {5, 0.5f, {0.5f, 0.584375f, 0.66875f, 0.753125f, 0.8375f}},
        {1, 0.5f, {0.5f}},
        {0, 0.5f, {}},
        // A flight longer than the span: later brains leave earlier.
        {2, 1.0f, {0.5f, 0.5f + (0.75f + 1.05f * 2 / 60 - 1.0f)}},
        // The span stops growing at the count maximum.
        {61, 0.5f, {}},
    };
    for (const Case& c : cases) {
        config->awardAnimationBrainMovementParams.duration = c.flight;
        const std::vector<float> starts =
            KivoBrainTrainingEventPageElements::BrainIconStartTimes(c.count, 0.5f, *config);
        // Checked fatally, because the loop below indexes the result by the expected list. A count
        // of 1 also has to work without an interval, as there is no second brain to space.
        ASSERT_EQ(starts.size(), size_t(c.count)) << c.count;
        for (size_t i = 0; i < c.starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 1e-5f) << c.count << " " << i;
        // The span is capped at 0.75 + 1.05 = 1.8 s. With a flight of 0.5 s the last brain leaves
        // at 0.5 + 1.8 - 0.5 = 1.8 s and lands at 2.3 s, when the span ends.
        if (c.count == 61) EXPECT_NEAR(starts.back(), 0.5f + 1.8f - 0.5f, 1e-5f);
    }
}

}  // namespace
