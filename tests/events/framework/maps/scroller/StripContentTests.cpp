// The maps' own content: every strip template loads, lays out and draws without an error; with
// CORVANE_MAP_SHOT=FOLDER the drawn strips are written there as pictures.
#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "events/framework/maps/backgrounds/KivoSagaMapBackground.h"
#include "events/framework/maps/clouds/KivoEventsHubSagaMapClouds.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/imageholders/KivoSagaMapImageHolderGroupLogic.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/framework/maps/props/KivoSagaMapPropsGroup.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

namespace {

/// A map whose event gives it props, as the travel maps do.
class PropsConfig : public KivoEventsHubSagaMapConfigData {
  public:
    using KivoEventsHubSagaMapConfigData::KivoEventsHubSagaMapConfigData;
    // Null until the test assigns it. EventsHubStripWithPropsAndClouds fills it before Configure,
    // so the spawned elements can ask the config for their props.
    Shared<KivoSagaMapPropsDefinitions> props;
    Shared<KivoSagaMapPropsDefinitions> GetPropsDefinitionsIfAny() override { return props; }
};

// Width and height are pixels for the camera and the host. The name becomes part of the test name
// and of the picture's file name, so it has to be unique and made of characters gtest accepts in a
// test name.
struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape SHAPES[] = {{"phone", 540, 960}, {"landscape", 960, 540}, {"tablet", 1024, 768}};

class StripContentTest : public ::testing::TestWithParam<Shape> {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        // The template and asset paths used below are relative to these two roots, the content
        // folder and the one under build.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        Camera::SetScreenSize(GetParam().width, GetParam().height);
        // Made with a RectTransform from the start; the events hub test hands this transform to
        // the scroller's Configure.
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The props pool table and its master container are static, so they outlive the scene
        // reset. Without clearing them the next shape would start with pool entries left over from
        // this one's scene.
        SceneManager::instance().Reset();
        LayoutRebuilder::Reset();
        KivoSagaMapPropsGroup::propsObjectPoolTable().clear();
        KivoSagaMapPropsGroup::propsPoolMasterContainer = {};
    }
    // The height stays at 16 world units and the width follows the screen's proportions, centred
    // on the origin. The phone shape gives 16 * 540 / 960 = 9, so {-4.5, -8, 9, 16}; the tablet
    // gives a width of about 21.3.
    Rect ScrollRect() const {
        float h = 16, w = h * static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
        return {-w / 2, -h / 2, w, h};
    }
    // Returns at once unless CORVANE_MAP_SHOT is set, so an ordinary run draws no frame here. The
    // host is resized before rendering so the picture has the shape's own size; the result is
    // named like eventsHubStrip-phone.png. A failed write fails the test without ending it.
    void Shoot(const std::string& name) {
        const char* folder = std::getenv("CORVANE_MAP_SHOT");
        if (!folder) return;
        std::filesystem::create_directories(folder);
        SharedHost()->SetSize(GetParam().width, GetParam().height);
        Graphics::RenderFrame(GetParam().width, GetParam().height);
        EXPECT_TRUE(Graphics::Screenshot(std::string(folder) + "/" + name + "-" + GetParam().name + ".png"));
    }
    Node* canvas = nullptr;
};

// Builds the strip the way a map would, from loaded templates, definitions and props, then checks
// that the five live elements came out complete.
TEST_P(StripContentTest, EventsHubStripWithPropsAndClouds) {
    ASSERT_TRUE(Instantiate(Template::Load("events/maps/eventsHub/backgrounds/Meadow")));
    Node* strip = Instantiate(Template::Load("events/maps/eventsHub/Strip"));
    ASSERT_TRUE(strip);
    auto* scroller = strip->GetComponent<KivoEventsHubSagaMapProceduralVerticalScroller>();
    ASSERT_TRUE(scroller);
    auto definitions = DataAsset::Load<KivoEventsHubSagaMapDefinitions>("data/events/maps/EventsHubSagaMapDefinitions");
    ASSERT_TRUE(definitions);
    // The controller reference is left unset: this strip runs from its config alone, with no map
    // object behind it.
    auto config = MakeShared<PropsConfig>(
        Ref<KivoEventsHubSagaMapWorldSpaceController>{}, definitions,
        MapPathConfigData{Color(0.98f, 0.96f, 0.90f, 0.9f), Color(0.95f, 0.71f, 0.24f, 1)}, nullptr, 60);
    config->props = DataAsset::Load<KivoSagaMapPropsDefinitions>("events/maps/eventsHub/props/MapProps");
    ASSERT_TRUE(config->props);
    scroller->Configure(config, {}, &canvas->transform());
    scroller->setScrollRect(ScrollRect());
    scroller->UpdateEndingElementIndex();
    scroller->SetCloudLevel(9);
    // Placement comes last, after the config, the scroll area, the ending index and the cloud
    // level, so the elements are spawned with all of these known. Node indices start at 0, so node
    // 5 is level 6, the level the marker is put on below.
    scroller->SetScrollerAtNodeIndex(5);
    ASSERT_EQ(scroller->spawnedElements.size(), 5u);
    ASSERT_TRUE(scroller->clouds);
    EXPECT_TRUE(scroller->clouds->attachedNode());
    int zones = 0;
    for (auto& e : scroller->spawnedElements) {
        ASSERT_TRUE(e->propsGroup);
        zones += static_cast<int>(e->propsGroup->zoneObjects.size());
        // Nodes and path segments are paired by position, so the two lists must have the same
        // length.
        ASSERT_EQ(e->levelNodes.size(), e->pathSegments.size());
        for (auto& s : e->pathSegments) {
            ASSERT_TRUE(s->GetBezierPath().has_value());
            // The walked stretch up to level 6, for the picture.
            s->SetLockedState(e->currentStartNodeIndex() >= 5);
        }
    }
    // Counted over the five elements together, so a single element may have few zones or none
    // without failing the test.
    EXPECT_GE(zones, 8);
    scroller->InitLevelMarker(6);
    EXPECT_TRUE(scroller->levelMarker);
    Shoot("eventsHubStrip");
}

TEST_P(StripContentTest, WeeklyStripWithImageHolders) {
    // No weekly map supplies a config here, so this error is expected and must be announced before
    // the strip is built.
    ExpectError("Could not find KivoSagaMapWeeklyEventsWorldSpaceConfigData");
    Node* background = Instantiate(Template::Load("events/maps/weekly/backgrounds/Shore"));
    ASSERT_TRUE(background);
    background->GetComponent<KivoSagaMapBackground>()->ResizeWithRect(ScrollRect());
    Node* strip = Instantiate(Template::Load("events/maps/weekly/Strip"));
    ASSERT_TRUE(strip);
    auto* scroller = strip->GetComponent<KivoSagaMapProceduralVerticalScroller>();
    ASSERT_TRUE(scroller);
    scroller->Configure({});
    scroller->setScrollRect(ScrollRect());
    // Sets both the map's length, 40 levels, and its badge levels. It has to come before
    // placement, because the weekly strip takes its end from this call.
    scroller->SetUpBadgeCheckPointLocation(40, {10, 20, 30, 40});
    // Node 14 is level 15, between the badges at 10 and 20.
    scroller->SetScrollerAtNodeIndex(14);
    ASSERT_EQ(scroller->spawnedElements.size(), 5u);
    for (auto& e : scroller->spawnedElements) {
        auto* holders = e->node().GetComponentInChildren<KivoSagaMapImageHolderGroupLogic>(true);
        ASSERT_TRUE(holders);
        holders->Randomize(e->currentIndex());
    }
    // Nothing below checks the offset; it only changes what the picture shows.
    background->GetComponent<KivoSagaMapBackground>()->UpdateMaterialOffset(3);
    Shoot("weeklyStrip");
}

// Goes through six templates, two families with three names. A missing one ends the test at that
// point, because the next check reads the node's transform. Each background is destroyed before
// the next one loads, so they don't pile up in the scene.
TEST_P(StripContentTest, EveryBackgroundLoads) {
    for (const char* family : {"eventsHub", "weekly"})
        for (const char* name : {"Meadow", "Shore", "Highland"}) {
            Node* n = Instantiate(Template::Load(std::string("events/maps/") + family + "/backgrounds/" + name));
            ASSERT_TRUE(n) << family << "/" << name;
            EXPECT_EQ(n->transform().localPosition().z, 300);
            Destroy(n);
        }
}

// The third argument turns a shape into the last part of the test name, as in
// Shapes/StripContentTest.EveryBackgroundLoads/phone, instead of a bare number. Three tests over
// three shapes make nine runs.
INSTANTIATE_TEST_SUITE_P(Shapes, StripContentTest, ::testing::ValuesIn(SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
