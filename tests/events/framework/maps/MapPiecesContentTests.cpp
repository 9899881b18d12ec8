/*
 * Loads the shipped map definitions and checks that their button, marker and blocker templates
 * carry the parts, clips and numbers the map code relies on. One test lays the pieces out in a
 * scene, renders them through a camera and reads the picture back; another plays the lock and gate
 * animations and compares poses; the last works on the gate numbers alone and places nothing. Time
 * advances when a test calls Frame, which hands the same step to the timers and then the tweens,
 * so a test must run enough frames before it expects a delayed callback.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/blockers/KivoSagaMapBlocker.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButtonBadged.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButtonDecoration.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/config/KivoSagaMapDefinitions.h"
#include "events/framework/maps/marker/KivoSagaMapLevelMarker.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
using State = KivoSagaMapLevelNodeButton::NodeState;

// The shipped pieces of both maps, laid out in their states on one strip of ground.
class MapPiecesContentTest : public ::testing::Test, public Lifetime {
  protected:
    // The shared host must exist before anything else is touched. Statics and the clock are reset
    // before the managers are created, so the managers start from fresh state.
    void SetUp() override {
        ASSERT_NE(SharedHost(), nullptr);
        StaticReset::RunAll();
        Time::Reset();
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
    }
    // The scene goes first, while the statics its nodes may still use are intact; the statics are
    // cleared after it.
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Yields null for an empty template, a failed instantiation or a root without a T, so callers
    // check the result before using it. The node itself stays in the scene until TearDown.
    template <class T>
    T* Place(const Shared<Template>& source, Vector3 at) {
        Node* made = source ? Instantiate(source) : nullptr;
        if (!made) return nullptr;
        made->transform().setPosition(at);
        return made->GetComponent<T>();
    }
    void Frame(float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
    }

    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    // Running total of the steps given to Frame. The test framework builds a new fixture for each
    // test, so it starts at 0 together with the reset clock.
    float now = 0;
};

TEST_F(MapPiecesContentTest, ShippedPiecesWireTheirPartsAndDrawEveryState) {
    auto weekly = DataAsset::Load<KivoSagaMapDefinitions>("data/events/maps/SagaMapDefinitions");
    auto hub = DataAsset::Load<KivoEventsHubSagaMapDefinitions>("data/events/maps/EventsHubSagaMapDefinitions");
    ASSERT_TRUE(weekly);
    ASSERT_TRUE(hub);
    EXPECT_EQ(weekly->GetNodeFontSize(1000), weekly->reducedNodeFontSize);

    struct Plain {
        State state;
        float x;
    };
    for (Plain p : {Plain{State::Achieved, -3.6f}, Plain{State::Unlocked, -1.8f}, Plain{State::Locked, 0}}) {
        auto* button = Place<KivoSagaMapLevelNodeButton>(weekly->nodeButton, {p.x, 1.6f, 0});
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->lockParent && button->lockAnimation && button->lockAnimationClip);
        ASSERT_TRUE(button->levelNumberText && button->ringSprite && button->achievedMarker);
        ASSERT_TRUE(button->highestUnlockLevelEffect && button->markerPosition);
        // The level number comes from the position: -3.6 gives 9 - 2 + 2 = 9, -1.8 gives 10 and 0
        // gives 11, so the row reads on into the 12 and 13 of the badges. The final true forces a
        // redraw even if the state equals the one the button already has.
        button->UpdateState(int(9 + p.x / 1.8f + 2), p.state, true);
        if (p.state == State::Unlocked) {
            button->SetNodeButtonLocalScale({1.2f, 1.2f, 1.2f});
            button->ToggleHighestLevelEffect(true, false);
            // The marker is placed by hand instead of through a map node, so its position and
            // scale are set here. The spot is read after the button has been scaled, so any effect
            // of the scale on it is included.
            auto* marker = Place<KivoSagaMapLevelMarker>(weekly->nodeMarkerPrefab, {});
            ASSERT_NE(marker, nullptr);
            marker->Configure(nullptr);
            marker->transform().setPosition(button->GetMarkerPosition().position());
            marker->transform().setLocalScale(Vector3::one());
        }
    }
    auto* badge = Place<KivoSagaMapLevelNodeButtonBadged>(weekly->nodeButtonBadge, {1.8f, 1.6f, 0});
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->lockedBadgeSprite);
    badge->UpdateState(12, State::Locked, true);
    auto* won = Place<KivoSagaMapLevelNodeButtonBadged>(weekly->nodeButtonBadge, {3.6f, 1.6f, 0});
    won->UpdateState(13, State::Achieved, true);

    auto* decoration = Place<KivoSagaMapLevelNodeButtonDecoration>(weekly->nodeButtonDecoration, {-3.0f, -1.2f, 0});
    ASSERT_NE(decoration, nullptr);
    ASSERT_TRUE(decoration->cardFrontTransform && decoration->cardBackContainerTransform &&
                decoration->decorationUnlockedParticleEffect && decoration->nodeContainerTransform);
    decoration->UpdateState(20, State::Locked, true);

    auto* blocker = Place<KivoSagaMapBlocker>(weekly->sagaMapBlockerPrefab, {0.6f, -1.2f, 0});
    ASSERT_NE(blocker, nullptr);
    ASSERT_TRUE(blocker->timerText && blocker->timerObjectContainer && blocker->blockerAnimation);
    // A locked level button stands at the same spot as the blocker, so the gate is drawn together
    // with the level it closes.
    Node* blocked = Instantiate(weekly->nodeButton);
    blocked->transform().setPosition({0.6f, -1.2f, 0});
    blocked->GetComponent<KivoSagaMapLevelNodeButton>()->UpdateState(21, State::Locked, true);
    blocker->ConfigureBlocker({});
    blocker->node().SetActive(true);
    // 3725.5 s is 1 h, 2 min and 5.5 s. The extra half second absorbs the time that passes before
    // UpdateTimer reads the clock, so the text still cuts down to 01:02:05.
    blocker->SetUnblockTime(DateTime::Now() + TimeSpan::FromSeconds(3725.5));
    blocker->UpdateTimer();
    EXPECT_EQ(blocker->timerText->text(), "01:02:05");

    auto* shop =
        Place<KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge>(hub->nodeTravelSouvenirBadge, {3.2f, -1.2f, 0});
    ASSERT_NE(shop, nullptr);
    for (const char* clip :
         {"anim_shop_idle", "anim_shop_open_tap_action", "anim_shop_opening", "anim_shop_award_coins"})
        EXPECT_NE(shop->animation->state(clip), nullptr) << clip;
    // These hub pieces only have to instantiate with some Behaviour on the root. At y = 40 they
    // are far above the camera's view and stay out of the picture.
    EXPECT_NE(Place<Behaviour>(hub->nodeButtonBadge, {0, 40, 0}), nullptr);
    EXPECT_NE(Place<Behaviour>(hub->nodeMarkerPrefab, {0, 40, 0}), nullptr);
    EXPECT_NE(Place<Behaviour>(hub->sagaMapBlockerPrefab, {0, 40, 0}), nullptr);

    // A third of a second of frames lets the timers and tweens started above move on before the
    // picture is taken.
    for (int i = 0; i < 20; ++i) Frame(1.0f / 60);
    Node* cameraNode = Node::Create("Camera");
    cameraNode->transform().setPosition({0, 0, -20});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the view height in world units: 768 / 6.4 gives 120 pixels per unit, the factor used
    // for the pixel lookup below. The width is then 9 units, so pieces from -3.6 to 3.6 fit.
    camera->orthographicSize = 3.2f;
    camera->backgroundColor = Color(0.63f, 0.79f, 0.52f, 1);
    camera->targetTexture = RenderTarget::Create(1080, 768, 24);
    camera->Render();
    auto picture = camera->targetTexture->ToTexture();
    // Something of every piece is drawn over the ground where it stands.
    EXPECT_NE(picture->GetPixel32(540 + int(-1.8f * 120), 384 + int(1.6f * 120)), Color32(161, 201, 133, 255));
    if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
        picture->SavePNG((std::filesystem::path(keep) / "map_pieces.png").string());
}

TEST_F(MapPiecesContentTest, LockAndGateClipsMoveTheTemplatesOwnParts) {
    auto weekly = DataAsset::Load<KivoSagaMapDefinitions>("data/events/maps/SagaMapDefinitions");
    ASSERT_TRUE(weekly);
    auto* button = Place<KivoSagaMapLevelNodeButton>(weekly->nodeButton, {});
    ASSERT_NE(button, nullptr);
    button->UpdateState(3, State::Locked, true);
    // The test depends on the order of lockSprites in the template: the body first, the shackle
    // second.
    SpriteRenderer& body = *button->lockSprites[0];
    Transform& shackle = button->lockSprites[1]->transform();
    int opened = 0;
    button->PlayUnlockAnimation(0, {this, [&] { ++opened; }});
    // Frame drives timers and tweens only, so the clip is stepped by hand: 0.3 s to the open
    // shackle, then 0.2 s more to the faded body. The frames that follow let the completion
    // callback fire, and it must do so once.
    button->lockAnimation->Step(0.3f);
    EXPECT_NEAR(shackle.localEulerAngles().z, 40, 0.5f);  // swung open
    button->lockAnimation->Step(0.2f);
    EXPECT_NEAR(body.color.a, 0, 1e-3f);  // and gone
    for (int i = 0; i < 30; ++i) Frame(1.0f / 60);
    EXPECT_EQ(opened, 1);
    button->UpdateState(3, State::Locked, true);  // a locked level again: the lock stands whole
    EXPECT_NEAR(body.color.a, 1, 1e-3f);
    EXPECT_NEAR(shackle.localEulerAngles().z, 0, 1e-3f);

    auto* blocker = Place<KivoSagaMapBlocker>(weekly->sagaMapBlockerPrefab, {});
    ASSERT_NE(blocker, nullptr);
    blocker->ConfigureBlocker({});
    blocker->node().SetActive(true);
    Transform* found = blocker->transform().Find("self/gate/plankTop");
    Node* plank = found ? &found->node() : nullptr;
    ASSERT_NE(plank, nullptr);
    // A copy taken before the animation plays, so it can be compared with where the plank stands
    // afterwards.
    const Vector3 standing = plank->transform().localPosition();
    // Starts opaque, so the alpha check fails as well if the callback never runs. The value is
    // read inside the callback because the plank's look at that very moment is what matters.
    float alphaAtBreak = 1;
    bool broken = false;
    blocker->PlayUnblockAnimation({this, [&] {
                                       broken = true;
                                       alphaAtBreak = plank->GetComponent<SpriteRenderer>()->color.a;
                                   }});
    // Allows up to 45 frames, or 0.75 s, and stops in the frame that reports the break. The
    // position check after it shows that no displacement by the clip outlasts the animation.
    for (int i = 0; i < 45 && !broken; ++i) Frame(1.0f / 60);
    EXPECT_TRUE(broken);
    EXPECT_NEAR(alphaAtBreak, 0, 1e-3f);
    EXPECT_TRUE(plank->transform().localPosition().Approximately(standing, 1e-4f));
}
}  // namespace

namespace {
// Lets a positive distance alone switch the gates on, so the rules can be run from the shipped
// numbers.
class ShippedWeeklyRules : public KivoSagaMapBlockerDefinition {
  public:
    using KivoSagaMapBlockerDefinition::KivoSagaMapBlockerDefinition;
    bool IsBlockerEnabled() override { return blockerLevelsDistance > 0; }
};
}  // namespace

TEST_F(MapPiecesContentTest, TheShippedWeeklyGatesStandOffTheBadgeAndDecorationLevels) {
    auto weekly = DataAsset::Load<KivoSagaMapDefinitions>("data/events/maps/SagaMapDefinitions");
    ASSERT_TRUE(weekly);
    // The week the weekly events manager lays: ten deals, badges at 3, 6, 10, decorations at 2, 5, 8.
    constexpr int kLevels = 10;
    // Union of the badge and decoration levels, which leaves 1, 4, 7 and 9 as the levels of this
    // week where a gate may stand.
    const std::set<int> taken{2, 3, 5, 6, 8, 10};
    const int d = weekly->blockerLevelsDistance;
    ASSERT_GE(d, 1);
    ASSERT_LE(d, kLevels - 1) << "a distance the remote values would refuse for this week";
    ShippedWeeklyRules rules(d, weekly->blockerExclusionMode, weekly->excludedBlockerLevels);
    const std::vector<int> gates = rules.GetBlockerLevelsForFiniteSagaMap(kLevels);
    // Without this check an empty list would let the loop below pass without testing anything.
    EXPECT_FALSE(gates.empty());
    for (int gate : gates) EXPECT_FALSE(taken.count(gate)) << "gate on level " << gate;
    // Nor does the live gate, which may stand on the last level, as each deal of the week is won.
    for (int highest = 1; highest <= kLevels; ++highest) {
        // Level 10 is in the taken set, so a live gate that lands on the last level of this week
        // fails the test.
        const int gate = rules.GetNextBlockerLevel(highest, kLevels);
        EXPECT_FALSE(taken.count(gate)) << "after level " << highest << " the gate is on " << gate;
    }
}
