/*
 * Tests map nodes, their buttons and the level marker on small hand-built objects instead of
 * shipped assets. The fixture wraps bare button components in templates, puts these into
 * definitions and hands the definitions to a config, from which a node picks and creates the
 * button for its level. Tests change the shared config or the public parts directly, then look at
 * state, scale, colour and active flags. Animations and delays progress through Frame, and many
 * checks sit just before and just after the moment something is due, so step sizes and frame
 * counts belong to the expected result.
 */
#include <gtest/gtest.h>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonBadge.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButtonDecoration.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/marker/KivoHolidayEventsSagaMapLevelMarker.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
using HubNode = KivoEventsHubSagaMapLevelNode;
using HubType = KivoEventsHubSagaMapNodeButtonBase::NodeType;
using HubState = KivoEventsHubSagaMapNodeButtonBase::NodeState;
using WeeklyState = KivoSagaMapLevelNodeButton::NodeState;

// The plain node of a map kind of its own.
class PlainTestButton : public KivoEventsHubSagaMapNodeButtonBase {
    CORVANE_OBJECT(PlainTestButton, KivoEventsHubSagaMapNodeButtonBase)
  public:
    // Records the level and state without drawing and without comparing them to the old values, so
    // node tests see exactly what the node passed in.
    void UpdateState(int levelNumber, NodeState state, bool) override {
        displayedLevelNumber = levelNumber;
        currentState = state;
    }

  protected:
    void UpdateVisualState(NodeState) override {}
};
}  // namespace
REFLECT(PlainTestButton) {}
namespace {

// A map whose badge levels all share one look.
class BadgeMapConfig : public KivoEventsHubSagaMapConfigData {
  public:
    using KivoEventsHubSagaMapConfigData::KivoEventsHubSagaMapConfigData;
    // Null stands for a badge level without a record. Tests set or clear it while buttons already
    // hold the config, and those buttons see the change at their next update.
    Shared<KivoEventsHubSagaMapBadgeNodeConfigData> badge;
    Shared<KivoEventsHubSagaMapBadgeNodeConfigData> GetBadgeNodeConfigIfAny(int) override { return badge; }
};

class MapNodeTest : public ::testing::Test, public Lifetime {
  protected:
    // The order matters: statics are reset before the managers exist, and the templates are filled
    // in before the config that shares the definitions is built. Special levels and the badge
    // record start out empty, so each test adds just what it needs.
    void SetUp() override {
        StaticReset::RunAll();
        Time::Reset();
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
        definitions = MakeShared<KivoEventsHubSagaMapDefinitions>();
        // Plain and badge buttons get a selected scale of 1.2, which differs from the resting
        // scale of 1 and so makes growth visible.
        definitions->nodeButton = ButtonTemplate<PlainTestButton>("Plain", 1.2f);
        definitions->nodeButtonBadge = ButtonTemplate<KivoEventsHubSagaMapLevelNodeButtonBadge>("Badge", 1.2f);
        definitions->nodeTravelSouvenirBadge =
            ButtonTemplate<KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge>("Shop", 1);
        config = MakeShared<BadgeMapConfig>(nullptr, definitions, MapPathConfigData{}, nullptr, 30);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Builds the prototype detached, so it never counts as a node of the scene. The scale must be
    // set before the move, since the template owns the root afterwards.
    template <class B>
    Shared<Template> ButtonTemplate(const char* name, float selectedScale) {
        auto root = Node::CreateDetached(name);
        root->AddComponent<B>()->_selectedNodeScale = selectedScale;
        return MakeShared<Template>(std::move(root));
    }
    // Init comes before any SetLevelData, because the node reaches its button templates through
    // the config.
    HubNode* MakeNode() {
        auto* node = Node::Create("Level")->AddComponent<HubNode>();
        node->Init(config);
        return node;
    }
    // A step of 0 is useful too: it lets a freshly started tween take its first step without using
    // up any of its time.
    void Frame(float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
    }

    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    Shared<KivoEventsHubSagaMapDefinitions> definitions;
    Shared<BadgeMapConfig> config;
    float now = 0;
};

TEST(MapNodeRulesTest, StatesFollowTheDisplayedLevelAndTheUnlockTransition) {
    struct Case {
        int level;
        bool transition;
        HubState state;
    };
    // The current level is 5. Lower levels are achieved and higher ones locked, whatever the flag
    // says; level 5 itself is unlocked, except while its unlock transition is still to be played,
    // when it counts as locked.
    for (Case c :
         {Case{1, false, HubState::Achieved}, Case{4, false, HubState::Achieved}, Case{5, false, HubState::Unlocked},
          Case{6, false, HubState::Locked}, Case{4, true, HubState::Achieved}, Case{5, true, HubState::Locked},
          Case{6, true, HubState::Locked}}) {
        EXPECT_EQ(HubNode::StateForLevel(c.level, 5, c.transition), c.state) << c.level << " " << c.transition;
        // Comparing through int also ties the two enums together: the weekly and hub states must
        // keep the same numeric order.
        EXPECT_EQ(int(KivoSagaMapLevelNode::StateForLevel(c.level, 5, c.transition)), int(c.state));
    }
    KivoEventsHubSagaMapDefinitions definitions;
    // The font shrinks at the fourth digit: 999 still gets 12, 1000 gets 9.
    EXPECT_EQ(definitions.GetNodeFontSize(999), 12);
    EXPECT_EQ(definitions.GetNodeFontSize(1000), 9);
}

TEST_F(MapNodeTest, NodeMakesOneButtonPerTypeAndReusesItWhenItsLevelComesBack) {
    // Keys are level numbers counted from 1, while SetLevelData takes an index counted from 0.
    // Index 9 reaches the badge at 10, index 14 the shop at 15, and index 16 is the plain level
    // 17.
    config->specialNodeLocations.Add(10, HubType::Badge);
    config->specialNodeLocations.Add(20, HubType::Badge);
    config->specialNodeLocations.Add(15, HubType::TravelSouvenirBadge);
    HubNode* node = MakeNode();
    node->SetLevelData(8);  // level 9
    ASSERT_TRUE(node->activeButton);
    EXPECT_EQ(node->activeButton->type(), HubType::Normal);
    node->SetLevelData(9);
    EXPECT_EQ(node->activeButton->type(), HubType::Badge);
    node->SetLevelData(14);
    EXPECT_EQ(node->activeButton->type(), HubType::TravelSouvenirBadge);
    // Held to compare identity: after a visit to a plain level the node must bring back this very
    // button, not an equal new one.
    Ref<KivoEventsHubSagaMapNodeButtonBase> shop = node->activeButton;
    node->SetLevelData(16);
    node->SetLevelData(14);
    EXPECT_EQ(node->activeButton, shop);
    // One button each for Normal, Badge and TravelSouvenirBadge after five level changes. Buttons
    // not in use stay as inactive children and are found again by type.
    EXPECT_EQ(node->buttons.size(), 3u);
    EXPECT_EQ(node->node().childCount(), 3u);  // no second copy
    EXPECT_TRUE(shop->node().activeSelf());
    EXPECT_FALSE(node->buttons.Get(HubType::Normal)->node().activeSelf());
    EXPECT_EQ(node->node().child(0), &shop->node());  // the newest sits first

    // The flag decides whether the starting level itself may be the answer: from 10 the search
    // gives 20 without it and 10 with it. With nothing further on, as from 20, the result is -1.
    EXPECT_EQ(config->GetNextNodeOfType(10, HubType::Badge, false), 20);
    EXPECT_EQ(config->GetNextNodeOfType(10, HubType::Badge, true), 10);
    EXPECT_EQ(config->GetNextNodeOfType(20, HubType::Badge, false), -1);

    // A type without a template branch logs and leaves the node as it was.
    {
        // The braces limit the expected error to this single call, so it does not cover the rest
        // of the test.
        ExpectErrors guard("Unable to instantiate new button: type Base is not set up");
        node->SetNodeButton(HubType::Base, false);
    }
    EXPECT_EQ(node->activeButton, shop);
}

TEST_F(MapNodeTest, CurrentLevelGrowsToItsSelectedScaleAndOthersStandAtOne) {
    HubNode* node = MakeNode();
    node->SetLevelData(4);  // level 5
    // The first argument is the current level, here the node's own. The second marks a pending
    // unlock transition, which keeps the node locked and at scale 1 in the next call; the third
    // asks for the change of scale to be animated.
    node->ApplyActiveNodeButton(5, false, false, false);
    EXPECT_EQ(node->activeButton->currentState, HubState::Unlocked);
    EXPECT_TRUE(node->activeButton->transform().localScale().Approximately({1.2f, 1.2f, 1.2f}, 1e-5f));
    node->ApplyActiveNodeButton(5, true, false, false);
    EXPECT_EQ(node->activeButton->currentState, HubState::Locked);
    EXPECT_EQ(node->activeButton->transform().localScale(), Vector3::one());

    // Animated, it grows over 0.2 s (tweens take their first step in the frame after they start).
    node->ApplyActiveNodeButton(5, false, true, false);
    Frame(0);
    // Half of the 0.2 s, so a growth from 1 to 1.2 should be near 1.1. The bounds of 1.05 and 1.15
    // leave room for easing but rule out a jump to either end.
    Frame(0.1f);
    float half = node->activeButton->transform().localScale().x;
    EXPECT_GT(half, 1.05f);
    EXPECT_LT(half, 1.15f);
    // Another 0.2 s brings the total to 0.3 s, past the end, where the scale must rest at its
    // target without overshoot.
    for (int i = 0; i < 10; ++i) Frame(0.02f);
    EXPECT_NEAR(node->activeButton->transform().localScale().x, 1.2f, 1e-4f);
}

TEST_F(MapNodeTest, UnlockCompletesAtOnceWithoutAButtonAndAfterTheLockWithOne) {
    HubNode* bare = Node::Create("Bare")->AddComponent<HubNode>();
    // Without a config the node has no button to animate. The callback must still run, and at
    // once, or a caller waiting for it would hang; the marker position falls back to the node's
    // own transform.
    bare->Init(nullptr);
    int done = 0;
    bare->PlayUnlockAnimation({this, [&] { ++done; }});
    EXPECT_EQ(done, 1);
    EXPECT_EQ(&bare->GetMarkerPosition(), &bare->transform());

    config->specialNodeLocations.Add(1, HubType::Badge);
    HubNode* node = MakeNode();
    node->SetLevelData(0);
    auto* badge = dynamic_cast<KivoEventsHubSagaMapLevelNodeButtonBadge*>(node->activeButton.get());
    ASSERT_NE(badge, nullptr);
    auto clip = MakeShared<AnimationClip>();
    clip->setLength(0.4f);
    // Set on the instance the node created, so it has to come after SetLevelData. No clip player
    // is assigned here, so the wait is measured by the clip's length.
    badge->lockAnimationClip = clip;
    node->PlayUnlockAnimation({this, [&] { ++done; }});
    // 44 frames make 0.88 s, just short of the 0.9 s due, so the count is still the 1 left by the
    // bare node. Two more frames reach 0.92 s and bring the second callback.
    for (int i = 0; i < 44; ++i) Frame(0.02f);  // 0.4 s of lock and 0.5 s after it
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 2; ++i) Frame(0.02f);
    EXPECT_EQ(done, 2);
}

TEST_F(MapNodeTest, BadgeDrawsItsRecordAndTheLockOpensOnTheCurrentLevel) {
    auto tex = Texture::Create(4, 4);
    config->badge = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
    config->badge->badgeSprite = Sprite::Create(tex);
    config->badge->badgeLockedColor = Color(0.5f, 0.5f, 0.5f, 1);
    config->badge->badgeUnlockedColor = Color(1, 0.8f, 0.2f, 1);
    config->badge->borderColor = Color(0, 0, 1, 1);

    Node* root = Node::Create("Badge");
    auto* badge = root->AddComponent<KivoEventsHubSagaMapLevelNodeButtonBadge>();
    badge->Init(config);
    badge->baseSprite = Node::Create("Base", root)->AddComponent<SpriteRenderer>();
    badge->achievedMarker = Node::Create("Marker", root)->AddComponent<SpriteRenderer>();
    Node* lock = Node::Create("Lock", root);
    badge->lockParent = lock;
    badge->lockSprites = {Node::Create("Shackle", lock)->AddComponent<SpriteRenderer>()};
    Node* shackle = &badge->lockSprites[0]->node();
    badge->lockAnimation = root->AddComponent<ClipPlayer>();
    auto clip = MakeShared<AnimationClip>();
    // The path is resolved from the node that carries the player, so it must match the names Lock
    // and Shackle given above. The curve lifts the shackle from 0 to 1 over 0.3 s, which makes its
    // height show which end of the clip is applied.
    clip->AddTrack("Lock/Shackle", "Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 0.3f, 1));
    badge->lockAnimationClip = clip;

    // No frame is run in this test: each pose must be in place as soon as UpdateState returns.
    // Locked applies the start of the lock clip, Unlocked its end.
    badge->UpdateState(10, HubState::Locked, false);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(badge->baseSprite->node().activeSelf());
    EXPECT_EQ(badge->lockSprites[0]->color, config->badge->badgeLockedColor);
    EXPECT_NEAR(shackle->transform().localPosition().y, 0, 1e-5f);
    badge->UpdateState(10, HubState::Unlocked, false);
    EXPECT_NEAR(shackle->transform().localPosition().y, 1, 1e-5f);  // open, waiting to be played
    badge->UpdateState(10, HubState::Achieved, false);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(badge->baseSprite->node().activeSelf());
    EXPECT_EQ(badge->baseSprite->sprite, config->badge->badgeSprite);
    EXPECT_EQ(badge->baseSprite->color, config->badge->badgeUnlockedColor);
    EXPECT_EQ(badge->achievedMarker->color, config->badge->borderColor);

    // A badge level without a record keeps its look.
    config->badge = nullptr;
    // With a record this state would show the lock again. Without one the update leaves the
    // achieved look alone, so the lock stays hidden.
    badge->UpdateState(10, HubState::Locked, false);
    EXPECT_FALSE(lock->activeSelf());
}

TEST_F(MapNodeTest, EffectHidesAfterItsCycleUnlessHiddenAtOnce) {
    Node* root = Node::Create("Plain");
    auto* button = root->AddComponent<KivoSagaMapLevelNodeButton>();
    Node* fx = Node::Create("Effect", root);
    auto* effect = fx->AddComponent<ParticleSystem>();
    effect->duration = 1;
    effect->looping = true;
    button->highestUnlockLevelEffect = effect;
    EXPECT_TRUE(button->DoesHighestLevelEffectRepeat());
    button->ToggleHighestLevelEffect(true, false);
    EXPECT_TRUE(fx->activeSelf());
    // A soft hide lets the running 1 s cycle finish: the effect is still active after 45 frames,
    // or 0.9 s, and gone after 55, or 1.1 s. With the second flag set, as at the end of the test,
    // it goes at once with no frame run.
    button->ToggleHighestLevelEffect(false, false);
    EXPECT_TRUE(fx->activeSelf());
    for (int i = 0; i < 45; ++i) Frame(0.02f);
    EXPECT_TRUE(fx->activeSelf());
    for (int i = 0; i < 10; ++i) Frame(0.02f);
    EXPECT_FALSE(fx->activeSelf());
    button->ToggleHighestLevelEffect(true, false);
    button->ToggleHighestLevelEffect(false, true);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(MapNodeTest, WeeklyPlainButtonRedrawsOnlyOnChangeOrWhenForced) {
    Node* root = Node::Create("Plain");
    auto* button = root->AddComponent<KivoSagaMapLevelNodeButton>();
    Node* lock = Node::Create("Lock", root);
    button->lockParent = lock;
    button->ringSprite = Node::Create("Ring", root)->AddComponent<SpriteRenderer>();
    button->achievedMarker = Node::Create("Tick", root)->AddComponent<SpriteRenderer>();
    button->levelNumberText = Node::Create("Number", root)->AddComponent<TextMesh>();

    // The level stays 1234 throughout, so only the state and the force flag can cause a redraw.
    // The text is written, with its thousands separator, even though the number is hidden while
    // locked.
    button->UpdateState(1234, WeeklyState::Locked, false);
    EXPECT_EQ(button->levelNumberText->text(), "1,234");
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(button->levelNumberText->node().activeSelf());
    button->UpdateState(1234, WeeklyState::Unlocked, false);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(button->ringSprite->node().activeSelf());
    EXPECT_FALSE(button->achievedMarker->node().activeSelf());

    lock->SetActive(true);  // drawn over by someone else: the same state does not redraw
    button->UpdateState(1234, WeeklyState::Unlocked, false);
    EXPECT_TRUE(lock->activeSelf());
    // The force flag repairs a look that was changed from outside, which the plain call above
    // leaves alone because neither level nor state differs.
    button->UpdateState(1234, WeeklyState::Unlocked, true);
    EXPECT_FALSE(lock->activeSelf());
}

TEST_F(MapNodeTest, ShopAnswersATapOnlyWhileIdlingAndNotAchieved) {
    Node* root = Node::Create("Shop");
    auto* shop = root->AddComponent<KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge>();
    shop->animation = root->AddComponent<ClipPlayer>();
    // The award clip is left out on purpose for the last check: a missing clip must not hold back
    // the callback.
    for (const char* name : {"anim_shop_idle", "anim_shop_open_tap_action", "anim_shop_opening"}) {
        auto clip = MakeShared<AnimationClip>();
        clip->setLength(0.5f);
        shop->animation->AddClip(clip, name);
    }
    shop->Init(config);
    shop->UpdateState(15, HubState::Unlocked, false);
    int opened = 0;
    shop->PlayUnlockAnimation(0.5f, {this, [&] { ++opened; }});
    EXPECT_EQ(shop->currentClipName(), "anim_shop_opening");
    shop->PlayBadgeNodeTapAnimation();  // not idling yet
    EXPECT_EQ(shop->currentClipName(), "anim_shop_opening");
    // 30 frames make 0.6 s, enough to outlast the 0.5 s clip and let the shop return to idling,
    // from where a tap is accepted.
    for (int i = 0; i < 30; ++i) Frame(0.02f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shop->currentClipName(), "anim_shop_idle");
    shop->PlayBadgeNodeTapAnimation();
    EXPECT_EQ(shop->currentClipName(), "anim_shop_open_tap_action");
    for (int i = 0; i < 30; ++i) Frame(0.02f);
    EXPECT_EQ(shop->currentClipName(), "anim_shop_idle");

    shop->UpdateState(15, HubState::Achieved, false);
    // The shop is idling here, so the achieved state alone is what blocks the tap.
    shop->PlayBadgeNodeTapAnimation();
    EXPECT_EQ(shop->currentClipName(), "anim_shop_idle");
    // Its token award has no clip: it completes at once.
    int awarded = 0;
    shop->PlayBadgeTokenAnimation({this, [&] { ++awarded; }});
    EXPECT_EQ(awarded, 1);
}

TEST_F(MapNodeTest, DecorationCardRevealsOntoItsSpotOnTheDefaultTimeline) {
    Node* root = Node::Create("Decoration");
    auto* button = root->AddComponent<KivoSagaMapLevelNodeButtonDecoration>();
    Node* front = Node::Create("Front", root);
    button->cardFrontTransform = &front->transform();
    button->cardFrontSprite = front->AddComponent<SpriteRenderer>();
    int done = 0;
    // A spot turned 350 degrees is turned -10: the card tilts +4 on the way and lands at -10.
    button->PlayDecorationReveal({0, 0, 0}, {4, 2, 0}, 350, 0.5f, {this, [&] { ++done; }});
    // During the reveal the card is drawn at order 15 and starts from scale zero; on landing it
    // drops to order 7. Both starting values must hold before the first frame, or the card would
    // flash at full size.
    EXPECT_EQ(button->cardFrontSprite->sortingOrder, 15);
    EXPECT_EQ(front->transform().localScale(), Vector3::zero());
    // Steps in hundredths of a second up to an absolute time. The small tolerance stops rounding
    // in the running sum from adding one extra frame.
    auto runTo = [&](float t) {
        while (now < t - 1e-4f) Frame(0.01f);
    };
    runTo(0.52f);
    EXPECT_NEAR(front->transform().localScale().x, 1.5f, 0.05f);  // expanded by 0.5 s
    runTo(1.5f);
    EXPECT_GT(front->transform().localRotation().eulerAngles().z, 0.5f);  // swinging the other way
    // Checks at 2.95 s and 3.05 s bracket the end of the default timeline at 3 s: no callback
    // before it, exactly one after it.
    runTo(2.95f);
    EXPECT_EQ(done, 0);
    runTo(3.05f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(front->transform().position().Approximately({4, 2, 0}, 1e-3f));
    EXPECT_NEAR(front->transform().localScale().x, 1.2f, 1e-4f);
    float z = front->transform().localRotation().eulerAngles().z;
    // Angles are read back from 0 to 360, so 350 is turned into -10 before the comparison.
    EXPECT_NEAR(z > 180 ? z - 360 : z, -10, 0.01f);
    EXPECT_EQ(button->cardFrontSprite->sortingOrder, 7);
}

TEST_F(MapNodeTest, MarkerGrowsOffTheBlockerAndMovesOnlyWhenItsMoveEnds) {
    HubNode* five = MakeNode();
    five->SetLevelData(4);
    five->transform().setPosition({1, 2, 0});
    HubNode* six = MakeNode();
    six->SetLevelData(5);
    six->transform().setPosition({5, 8, 0});
    auto* marker = Node::Create("Marker")->AddComponent<KivoHolidayEventsSagaMapLevelMarker>();
    marker->Init();

    // The second argument is the blocker's level. It equals the node's own level 5, so the marker
    // is placed but kept at scale zero, and a refresh with the same blocker must not reveal it.
    marker->AppearAtNode(five, 5, false, {});  // on the blocker level: hidden
    EXPECT_EQ(marker->transform().localScale(), Vector3::zero());
    marker->OnSegmentUpdated(five, 5);
    EXPECT_EQ(marker->transform().localScale(), Vector3::zero());
    marker->OnSegmentUpdated(five, 11);  // the blocker moved on
    // 0.6 s of frames gives the marker time to grow to full size now that the blocker is at 11.
    for (int i = 0; i < 30; ++i) Frame(0.02f);
    EXPECT_TRUE(marker->transform().localScale().Approximately(Vector3::one(), 1e-4f));
    EXPECT_TRUE(marker->transform().position().Approximately({1, 2, 0}, 1e-4f));

    KivoBezierPath path({KivoBezierCurve(Vector3(1, 2, 0), Vector3(5, 8, 0))});
    int arrived = 0;
    // The move takes 1 s with linear easing, so after 0.5 s the marker is midway between the
    // nodes: (1 + 5) / 2 = 3 and (2 + 8) / 2 = 5. The blocker level 6 matches the target and takes
    // effect only on arrival.
    marker->MoveToNode(six, 6, path, 1.0f, KivoTweenerBase::TweenEasing::Linear, 0, {this, [&] { ++arrived; }});
    Frame(0);
    Frame(0.5f);
    // This names the old node on purpose: if the refresh were obeyed during the move, the marker
    // would snap back to (1, 2, 0).
    marker->OnSegmentUpdated(five, 6);  // a refresh during the move changes nothing
    EXPECT_TRUE(marker->transform().position().Approximately({3, 5, 0}, 1e-3f));
    for (int i = 0; i < 40; ++i) Frame(0.02f);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(marker->transform().position().Approximately({5, 8, 0}, 1e-4f));
    // It arrived on the blocker level: it shrinks away.
    for (int i = 0; i < 30; ++i) Frame(0.02f);
    EXPECT_TRUE(marker->transform().localScale().Approximately(Vector3::zero(), 1e-4f));

    // To level 1 there is no path: it leaves, waits the move's time and appears at the node.
    marker->MoveToNode(five, -1, std::nullopt, 0.4f, KivoTweenerBase::TweenEasing::Linear, 0,
                       {this, [&] { ++arrived; }});
    for (int i = 0; i < 60; ++i) Frame(0.02f);
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(marker->transform().localScale().Approximately(Vector3::one(), 1e-4f));
    EXPECT_TRUE(marker->transform().position().Approximately({1, 2, 0}, 1e-4f));
}
}  // namespace

namespace {
TEST_F(MapNodeTest, StarsShowByCountAsRewardedWithTheirSpacing) {
    HubNode* node = MakeNode();
    Node* group = Node::Create("Stars", &node->node());
    node->starGroupContainer = &group->transform();
    node->leftStarSpriteContainer = Node::Create("Left", group)->AddComponent<SpriteRenderer>();
    node->centerStarSpriteContainer = Node::Create("Centre", group)->AddComponent<SpriteRenderer>();
    node->rightStarSpriteContainer = Node::Create("Right", group)->AddComponent<SpriteRenderer>();
    // MakeNode ran Init before the star parts existed. Running it again lets the node find the
    // group and hide it.
    node->Init(config);
    EXPECT_FALSE(group->activeSelf());
    struct Case {
        int rewarded, visible;
        const char* shown;  // left, centre, right
        // Offset of the outer stars from the centre: 0.75 when two stars are rewarded, 1.5
        // otherwise. It follows the rewarded count, not the visible one, so 2 rewarded with 1
        // visible already uses 0.75.
        float distance;
    };
    // One visible of two or more rewarded shows the left star, as the map has always drawn it.
    for (Case c : {Case{1, 1, "-C-", 1.5f}, Case{2, 1, "L--", 0.75f}, Case{3, 1, "L--", 1.5f}, Case{2, 2, "L-R", 0.75f},
                   Case{3, 2, "LC-", 1.5f}, Case{3, 3, "LCR", 1.5f}, Case{1, 0, "---", 1.5f}}) {
        node->SetStarsRewardedCount(c.rewarded);
        // Asking for three first means the next call has to hide the stars that do not belong, so
        // nothing left over from the previous case can make this one pass.
        node->SetNumStarsVisible(3);
        node->SetNumStarsVisible(c.visible);
        std::string shown = {node->leftStarSpriteContainer->node().activeSelf() ? 'L' : '-',
                             node->centerStarSpriteContainer->node().activeSelf() ? 'C' : '-',
                             node->rightStarSpriteContainer->node().activeSelf() ? 'R' : '-'};
        EXPECT_EQ(shown, c.shown) << c.rewarded << "/" << c.visible;
        if (c.visible > 0) {
            EXPECT_FLOAT_EQ(node->leftStarSpriteContainer->transform().localPosition().x, -c.distance);
            EXPECT_FLOAT_EQ(node->rightStarSpriteContainer->transform().localPosition().x, c.distance);
        }
    }
    // Fewer rewarded than asked for changes nothing.
    node->SetStarsRewardedCount(1);
    // The last case above left no star showing, so the right star can only come from this request
    // for three, which shows them all even with one rewarded. The request for two is then ignored;
    // had it been obeyed, the right star could not be told apart from a two-star layout, so the
    // rewarded count of 1 is what gives this check its meaning.
    node->SetNumStarsVisible(3);
    node->SetNumStarsVisible(2);
    EXPECT_TRUE(node->rightStarSpriteContainer->node().activeSelf());
}
}  // namespace
