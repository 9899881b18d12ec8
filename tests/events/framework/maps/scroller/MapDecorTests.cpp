// The deterministic choices beside the path: props, image holders, the spline and the weekly
// background's drift.
#include <memory>
#include <set>

#include "engine/base/Exception.h"
#include "engine/base/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/backgrounds/KivoSagaMapBackground.h"
#include "events/framework/maps/imageholders/KivoSagaMapImageHolder.h"
#include "events/framework/maps/imageholders/KivoSagaMapImageHolderConfiguration.h"
#include "events/framework/maps/imageholders/KivoSagaMapImageHolderGroupLogic.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/framework/maps/props/KivoSagaMapPropsGroup.h"
#include "events/framework/maps/props/KivoSagaMapPropsZone.h"
#include "events/framework/maps/scroller/KivoSplinePath.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

namespace {

// Checks the parts of a saga map beside the level path whose outcome must be repeatable: the
// spline, the choice of props by level and seed, the pooling of prop zones, the picture holders
// and the background. Each test builds its own small scene and data assets through the helper
// functions, then compares results by pointer, name or position. Zone templates go into sets, sets
// into level ranges and ranges into definitions, which a props group reads when its segment index
// changes. The pools live in static state shared by all props groups, so the teardown has to empty
// them between tests.
class MapDecorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    }
    // The pool table and its master container are static and outlive the scene. Entries left
    // behind would refer to nodes of a scene that has been reset, and would upset the test that
    // expects exactly two pools in the table.
    void TearDown() override {
        SceneManager::instance().Reset();
        KivoSagaMapPropsGroup::propsObjectPoolTable().clear();
        KivoSagaMapPropsGroup::propsPoolMasterContainer = {};
    }
    // The root is built detached from the scene and handed over to the template, so the prototype
    // itself does not stand among the live nodes. Its name matters: a zone named "Trees" is later
    // looked up as the pool "[Pool Trees]".
    static Shared<Template> ZoneTemplate(const std::string& name) {
        auto root = Node::CreateDetached(name);
        root->AddComponent<KivoSagaMapPropsZone>();
        return MakeShared<Template>(std::move(root));
    }
    // Left and right share one set, so a test gets the same zones whichever side its group is on.
    // With no set given, the range still serves where only its identity is compared.
    static Shared<KivoSagaMapPropsSetLevelRange> Range(int start, Shared<KivoSagaMapPropsSet> set = nullptr) {
        auto r = DataAsset::Create<KivoSagaMapPropsSetLevelRange>();
        r->startLevelIndex = start;
        r->leftPropsSet = r->rightPropsSet = set;
        return r;
    }
    // Builds a set with a single zone definition, every zone keeping its default weight. A test
    // that needs a second zone type appends another definition itself.
    static Shared<KivoSagaMapPropsSet> SetOf(std::vector<Shared<Template>> zones,
                                             KivoSagaMapPropsZoneType type = KivoSagaMapPropsZoneType::ZoneA) {
        auto set = DataAsset::Create<KivoSagaMapPropsSet>();
        KivoSagaMapPropsZoneTypeDefinition d;
        d.zoneType = type;
        for (auto& z : zones) {
            KivoWeightedSagaMapPropsZone w;
            w.zone = z;
            d.zonePrefabs.Add(w);
        }
        set->zoneDefinitions.push_back(d);
        return set;
    }
    // Each call makes a new sprite on its own texture, so two pictures can be told apart by
    // pointer even though they are the same size.
    static Shared<Sprite> SpriteNamed() { return Sprite::Create(Texture::Create(4, 4), Rect(0, 0, 4, 4)); }
};

TEST_F(MapDecorTest, SplineThroughThreePointsUsesCatmullRomTangents) {
    Node* root = Node::Create("Spline");
    auto* spline = root->AddComponent<KivoSplinePath>();
    EXPECT_FALSE(spline->GetBezierSplinePath().has_value());
    // The points go in one at a time to pin the smallest inputs: none or one gives no path, and
    // two give a single straight curve whose middle is (0.5, 0.5).
    for (Vector3 at : {Vector3{0, 0, 0}, Vector3{1, 1, 0}, Vector3{2, 0, 0}}) {
        Node* p = Node::Create("P", root);
        p->transform().setLocalPosition(at);
        spline->points.push_back(Ref<Transform>(&p->transform()));
        if (spline->points.size() == 1) EXPECT_FALSE(spline->GetBezierSplinePath().has_value());
        if (spline->points.size() == 2) {
            auto straight = spline->GetBezierSplinePath();
            ASSERT_TRUE(straight.has_value());
            ASSERT_EQ(straight->totalCurves(), 1);
            EXPECT_NEAR(straight->GetPointOnPath(0.5f).x, 0.5f, 1e-4f);
            EXPECT_NEAR(straight->GetPointOnPath(0.5f).y, 0.5f, 1e-4f);
        }
    }
    std::vector<Vector3> positions{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // An inner tangent is half the step between its two neighbours: ((2,0) - (0,0)) / 2 = (1,0).
    // An end has one neighbour, so it takes half the step between them: ((1,1) - (0,0)) / 2 =
    // (0.5,0.5) at the start and ((2,0) - (1,1)) / 2 = (0.5,-0.5) at the end.
    auto tangents = spline->CalculateHermiteTangents(positions);
    EXPECT_EQ(tangents[0], (Vector3{0.5f, 0.5f, 0}));
    EXPECT_EQ(tangents[1], (Vector3{1, 0, 0}));
    EXPECT_EQ(tangents[2], (Vector3{0.5f, -0.5f, 0}));

    auto path = spline->GetBezierSplinePath();
    ASSERT_TRUE(path.has_value());
    ASSERT_EQ(path->totalCurves(), 2);
    // Control points (0,0), (1/6,1/6), (2/3,1), (1,1): the middle of the cubic is their 1:3:3:1 mix.
    Vector3 middle = path->bezierCurves()[0].GetPointAlongCurve(0.5f);
    // The inner control points lie a third of a tangent from their ends: 0 + 0.5/3 = 1/6 on both
    // axes, then (1 - 1/3, 1 - 0) = (2/3, 1). The middle therefore comes to (0.4375, 0.5625).
    EXPECT_NEAR(middle.x, (0 + 3 * (1.0f / 6) + 3 * (2.0f / 3) + 1) / 8, 1e-5f);
    EXPECT_NEAR(middle.y, (0 + 3 * (1.0f / 6) + 3 * 1 + 1) / 8, 1e-5f);
    // Parameter 1 is the upper edge of the range and has to land on the last point of the second
    // curve, not run on to a third.
    EXPECT_EQ(path->GetPointOnPath(1), (Vector3{2, 0, 0}));

    // The curve follows its points.
    root->transform().setLocalPosition({0, 10, 0});
    // Only the parent moved, so the points' local positions are unchanged. Getting 10 shows that
    // the path is built afresh from world positions on each call.
    EXPECT_NEAR(spline->GetBezierSplinePath()->GetPointOnPath(0).y, 10, 1e-5f);
}

TEST_F(MapDecorTest, PropsRangesFollowTheMapsLengthAndLoop) {
    auto defs = DataAsset::Create<KivoSagaMapPropsDefinitions>();
    defs->firstLevelPropSet = Range(-1);
    defs->lastLevelPropSet = Range(-2);
    defs->levelRangePropsSets = {Range(0), Range(10), Range(20)};
    struct Case {
        int levelIndex, levels;
        Shared<KivoSagaMapPropsSetLevelRange> expected;
    };
    // The looped cases fit a cycle of 30 levels: 45 folds to 15 and lands in the range starting at
    // 10, while 31 folds to 1 and takes the range starting at 0. The end is tested before the
    // ranges, and it is wider than the final index: 28 counts as the end in a map of 30 levels as
    // well as in one of 28.
    for (const Case& c : std::vector<Case>{
             {1, 30, defs->firstLevelPropSet},
             {28, 30, defs->lastLevelPropSet},
             {28, 28, defs->lastLevelPropSet},
             {31, 100, defs->levelRangePropsSets[0]},  // r = 1: the first set is for level index 1 alone
             {100, 100, defs->lastLevelPropSet},
             {15, 100, defs->levelRangePropsSets[1]},
             {25, 100, defs->levelRangePropsSets[2]},
             {5, 100, defs->levelRangePropsSets[0]},
             {45, 100, defs->levelRangePropsSets[1]},
         })
        EXPECT_EQ(defs->GetPropsSetForLevelIndex(c.levelIndex, c.levels), c.expected)
            << c.levelIndex << " of " << c.levels;

    // Without a first set, level index 1 takes its stretch; an unset last set still takes the end.
    defs->firstLevelPropSet = nullptr;
    defs->lastLevelPropSet = nullptr;
    EXPECT_EQ(defs->GetPropsSetForLevelIndex(1, 30), defs->levelRangePropsSets[0]);
    // Null is the answer even though index 28 would fit the range starting at 20; the end does not
    // fall back on the ranges.
    EXPECT_EQ(defs->GetPropsSetForLevelIndex(28, 30), nullptr);
    // Zero turns the folding off, so 45 stays 45 and takes the highest start not above it, which
    // is 20. With the loop on, the same index gave the range starting at 10.
    defs->loopLevelIndex = 0;
    EXPECT_EQ(defs->GetPropsSetForLevelIndex(45, 100), defs->levelRangePropsSets[2]);
}

TEST_F(MapDecorTest, PropsPicksDependOnlyOnSeedAndPairedElementIndices) {
    std::vector<Shared<Template>> zones;
    for (int i = 0; i < 6; ++i) zones.push_back(ZoneTemplate("Zone" + std::to_string(i)));
    auto set = SetOf(zones);
    const KivoSagaMapPropsZoneTypeDefinition& d = set->zoneDefinitions[0];
    // Elements 2k - 1 and 2k draw from the seed plus k; element 0 from the seed itself.
    for (int seed : {999, 5, -3}) {
        // The expected zone comes from the same weighted draw, not from a fixed name. The test
        // thus pins how the seed is derived without depending on the generator's sequence. For
        // seed 999 and k = 3, elements 5 and 6 both draw with 1002.
        EXPECT_EQ(KivoSagaMapPropsSet::GetRandomZoneObjectForSet(d, seed, 0),
                  d.zonePrefabs.GetRandomItem(seed, nullptr).zone);
        for (int k = 1; k < 6; ++k) {
            Shared<Template> expected = d.zonePrefabs.GetRandomItem(seed + k, nullptr).zone;
            EXPECT_EQ(KivoSagaMapPropsSet::GetRandomZoneObjectForSet(d, seed, 2 * k - 1), expected);
            EXPECT_EQ(KivoSagaMapPropsSet::GetRandomZoneObjectForSet(d, seed, 2 * k), expected);
        }
    }
    // The set defines ZoneA alone. A missing zone type, like a definition with no prefabs below,
    // gives null, so callers have to accept an empty pick.
    EXPECT_EQ(set->GetZoneObjectForZoneType(KivoSagaMapPropsZoneType::ZoneB, 999, 1), nullptr);
    KivoSagaMapPropsZoneTypeDefinition empty;
    EXPECT_EQ(KivoSagaMapPropsSet::GetRandomZoneObjectForSet(empty, 999, 1), nullptr);
}

TEST_F(MapDecorTest, PropsGroupsShareOnePoolPerZoneAndReuseTheirInstances) {
    Node* controller = Node::Create("Controller");
    auto zoneA = ZoneTemplate("Trees");
    auto zoneB = ZoneTemplate("Rocks");
    auto defs = DataAsset::Create<KivoSagaMapPropsDefinitions>();
    auto setA = SetOf({zoneA});
    // The definition is copied out of a temporary set, which may go away at once; the copy keeps
    // its own hold on the zone template.
    setA->zoneDefinitions.push_back(SetOf({zoneB}, KivoSagaMapPropsZoneType::ZoneB)->zoneDefinitions[0]);
    defs->levelRangePropsSets = {Range(0, setA)};

    Node* left = Node::Create("Left");
    auto* group = left->AddComponent<KivoSagaMapPropsGroup>();
    group->segmentType = KivoSagaMapSegmentType::Left;
    Node* none = Node::Create("None");
    // This group keeps its default segment type. It must make no zones although the definitions it
    // receives are complete.
    auto* silent = none->AddComponent<KivoSagaMapPropsGroup>();

    silent->OnSegmentIndexChanged(defs, &controller->transform(), 999, 1, 1, 30);
    EXPECT_TRUE(silent->zoneObjects.empty());
    group->OnSegmentIndexChanged(nullptr, &controller->transform(), 999, 1, 1, 30);
    EXPECT_TRUE(group->zoneObjects.empty());

    group->OnSegmentIndexChanged(defs, &controller->transform(), 999, 1, 1, 30);
    ASSERT_EQ(group->zoneObjects.size(), 2u);
    // Held by reference so that later checks can tell whether the very same instance came back,
    // not just one of the same zone.
    Ref<KivoSagaMapPropsZone> trees = group->zoneObjects[0];
    EXPECT_EQ(trees->node().name(), "[Fetched]");
    EXPECT_EQ(trees->node().parent(), left);
    EXPECT_EQ(trees->transform().localPosition(), Vector3::zero());
    // The pools hang under the transform passed in by the caller, not under the group, so several
    // groups can reach them.
    Node* master = controller->Find("[Props Pools]");
    ASSERT_NE(master, nullptr);
    EXPECT_NE(master->Find("[Pool Trees]"), nullptr);
    EXPECT_NE(master->Find("[Pool Rocks]"), nullptr);

    // Renumbered, the group gives its instances back first and takes the same ones again.
    group->OnSegmentIndexChanged(defs, &controller->transform(), 999, 2, 4, 30);
    ASSERT_EQ(group->zoneObjects.size(), 2u);
    EXPECT_EQ(group->zoneObjects[0], trees);
    // Had the group fetched before giving back, a second instance would have been made and the old
    // one would now be waiting here, for a count of 1.
    EXPECT_EQ(master->Find("[Pool Trees]")->childCount(), 0u) << "nothing new was made";

    // A second group of the same zone shares the pool and makes its own instance.
    Node* other = Node::Create("Other");
    auto* second = other->AddComponent<KivoSagaMapPropsGroup>();
    second->segmentType = KivoSagaMapSegmentType::Right;
    // The set offers both zone types, but the group asks for ZoneA only, so one object is expected
    // where the first group got two.
    second->zoneTypes = {KivoSagaMapPropsZoneType::ZoneA};
    second->OnSegmentIndexChanged(defs, &controller->transform(), 999, 3, 7, 30);
    ASSERT_EQ(second->zoneObjects.size(), 1u);
    EXPECT_NE(second->zoneObjects[0], trees);
    // One entry each for Trees and Rocks: the table grows with the number of zones, not of groups.
    EXPECT_EQ(KivoSagaMapPropsGroup::propsObjectPoolTable().size(), 2u);

    // Given back, the instances wait inactive in their pool's container.
    group->zoneObjects[0]->ReturnToPool();
    EXPECT_EQ(trees->node().name(), "[Pooled]");
    EXPECT_FALSE(trees->node().activeSelf());
    EXPECT_EQ(trees->node().parent(), master->Find("[Pool Trees]"));
}

TEST_F(MapDecorTest, PrewarmedPoolsHoldEveryZoneTheMapCanPickAndGroupsTakeFromThem) {
    Node* controller = Node::Create("Controller");
    auto first = ZoneTemplate("Signpost");
    auto treesA = ZoneTemplate("TreesA");
    auto treesB = ZoneTemplate("TreesB");
    auto defs = DataAsset::Create<KivoSagaMapPropsDefinitions>();
    defs->firstLevelPropSet = Range(1, SetOf({first}));
    defs->levelRangePropsSets = {Range(0, SetOf({treesA, treesB}))};

    KivoSagaMapPropsGroup::PrewarmPools(defs, &controller->transform(), 3);
    Node* master = controller->Find("[Props Pools]");
    ASSERT_NE(master, nullptr);
    // A missing pool counts as 0, so a pool that was not made shows up as a failed count instead
    // of a null access.
    auto waiting = [&](const char* pool) {
        Node* n = master->Find(pool);
        return n ? n->childCount() : 0u;
    };
    EXPECT_EQ(waiting("[Pool Signpost]"), 1u) << "only the first level's piece shows it";
    // Any of the three pieces may draw either tree zone, and all three may draw the same one. Each
    // pool is therefore filled for the worst case, 3 + 3, although only three instances will be in
    // use at once.
    EXPECT_EQ(waiting("[Pool TreesA]"), 3u);
    EXPECT_EQ(waiting("[Pool TreesB]"), 3u);
    // Warming again, or for a second map, makes nothing more.
    KivoSagaMapPropsGroup::PrewarmPools(defs, &controller->transform(), 3);
    // Prewarming fills up to the requested count; adding to what waits would give 6.
    EXPECT_EQ(waiting("[Pool TreesA]"), 3u);

    // Three groups of pieces take what waits, and give it back when their pieces leave the strip.
    std::vector<KivoSagaMapPropsGroup*> groups;
    for (int i = 0; i < 3; ++i) {
        auto* g = Node::Create("Piece")->AddComponent<KivoSagaMapPropsGroup>();
        g->segmentType = KivoSagaMapSegmentType::Left;
        g->zoneTypes = {KivoSagaMapPropsZoneType::ZoneA};
        // The index pairs are (2, 4), (4, 7) and (6, 10). None contains 1, so the first level's
        // signpost set stays out and all three groups draw from the tree pools.
        g->OnSegmentIndexChanged(defs, &controller->transform(), 999, 2 + 2 * i, 4 + 3 * i, 30);
        ASSERT_EQ(g->zoneObjects.size(), 1u);
        groups.push_back(g);
    }
    // Which tree zone each group draws depends on the seed, so only the sum is fixed: 6 warmed
    // less 3 taken. A freshly made instance would leave more than 3 waiting.
    EXPECT_EQ(waiting("[Pool TreesA]") + waiting("[Pool TreesB]"), 3u);
    for (auto* g : groups) g->ReturnZonesToPool();
    EXPECT_TRUE(groups[0]->zoneObjects.empty());
    EXPECT_EQ(waiting("[Pool TreesA]") + waiting("[Pool TreesB]"), 6u);

    // A pool whose container went with its map is made again for the next map.
    Destroy(controller);
    // The static table still has entries from the first map here, while their containers went with
    // its controller. Prewarming has to notice this and build new containers; the count of 2 below
    // shows that nothing from the old map is counted in.
    Node* next = Node::Create("NextController");
    KivoSagaMapPropsGroup::PrewarmPools(defs, &next->transform(), 2);
    Node* nextMaster = next->Find("[Props Pools]");
    ASSERT_NE(nextMaster, nullptr);
    ASSERT_NE(nextMaster->Find("[Pool TreesA]"), nullptr);
    EXPECT_EQ(nextMaster->Find("[Pool TreesA]")->childCount(), 2u);
}

TEST_F(MapDecorTest, ImageHoldersShowTheSamePicturesForTheSamePiece) {
    auto config = DataAsset::Create<KivoSagaMapImageHolderConfiguration>();
    for (int i = 0; i < 5; ++i) {
        config->a_Sprites.push_back(SpriteNamed());
        config->b_Sprites.push_back(SpriteNamed());
    }
    // The mask is read at the piece index modulo its length: 2 % 3 and 5 % 3 both reach the 1,
    // which leaves the piece empty. The pieces 0, 1, 3, 4, 7 and 10 used below reach a 0.
    config->emptySpaceMask = {0, 0, 1};

    Node* groupNode = Node::Create("Holders");
    auto* group = groupNode->AddComponent<KivoSagaMapImageHolderGroupLogic>();
    group->config = config;
    auto makeHolder = [&](const char* name, SagaMapImageHolderType type) {
        Node* n = Node::Create(name, groupNode);
        auto* r = n->AddComponent<SpriteRenderer>();
        auto* h = n->AddComponent<KivoSagaMapImageHolder>();
        h->holderType = type;
        h->spriteRenderer = Ref<SpriteRenderer>(r);
        return h;
    };
    std::vector<KivoSagaMapImageHolder*> primaries, secondaries;
    KivoSagaMapImageHolderGroupLogic::SagaMapImageHolderDefinition many;
    many.minPrimaryVisible = 2;
    many.maxPrimaryVisible = 3;
    for (int i = 0; i < 4; ++i) {
        auto* p = makeHolder("P", SagaMapImageHolderType::A);
        auto* s = makeHolder("S", SagaMapImageHolderType::B);
        // Primary i requires secondary i alone, so a visible secondary can be traced back to the
        // primary that brought it.
        p->secondaryImageHoldersRequired.push_back(Ref<KivoSagaMapImageHolder>(s));
        primaries.push_back(p);
        secondaries.push_back(s);
        many.primaryImageHolders.push_back(Ref<KivoSagaMapImageHolder>(p));
    }
    group->imageHolderDefinitions = {many};

    // Takes a snapshot of every holder's visibility and picture. A hidden holder is recorded with
    // a null picture, since whatever sprite it still carries from an earlier piece is not seen and
    // must not make two looks differ.
    auto look = [&] {
        std::vector<std::pair<bool, const Sprite*>> out;
        for (auto* holders : {&primaries, &secondaries})
            for (auto* h : *holders)
                out.emplace_back(h->node().activeSelf(),
                                 h->node().activeSelf() ? h->spriteRenderer->sprite.get() : nullptr);
        return out;
    };
    std::set<int> counts;
    for (int piece : {0, 1, 3, 4, 7, 10}) {
        group->Randomize(piece);
        auto first = look();
        int shown = 0, withSecondary = 0;
        for (size_t i = 0; i < primaries.size(); ++i) {
            shown += primaries[i]->node().activeSelf();
            withSecondary += secondaries[i]->node().activeSelf();
        }
        EXPECT_GE(shown, 2);
        EXPECT_LE(shown, 3);
        EXPECT_EQ(withSecondary, 1) << "only the first shown primary brings its secondaries";
        counts.insert(shown);
        // Another piece is shown in between, so the repeat cannot pass merely because nothing
        // changed. The look has to follow from the piece index alone, not from earlier draws.
        group->Randomize(piece + 1);
        group->Randomize(piece);
        EXPECT_EQ(look(), first) << "piece " << piece;
    }

    // With this flag each shown primary brings its own secondary, so the pairs must agree one by
    // one, where the default allowed a single secondary.
    group->imageHolderDefinitions[0].randomizeAllSecondaryHolders = true;
    group->Randomize(4);
    for (size_t i = 0; i < primaries.size(); ++i)
        EXPECT_EQ(primaries[i]->node().activeSelf(), secondaries[i]->node().activeSelf());

    // Piece 2 and piece 5 fall on the mask's empty entry.
    for (int piece : {2, 5}) {
        group->Randomize(piece);
        for (auto* h : primaries) EXPECT_FALSE(h->node().activeSelf());
    }
    group->doNotRandomize = true;
    // Piece 2 is one the mask would blank, so a holder that stays visible proves that the call
    // returned without touching it.
    primaries[0]->SetVisibility(true);
    group->Randomize(2);
    EXPECT_TRUE(primaries[0]->node().activeSelf());

    Random generator(1);
    // Two different failures share one exception: 8 lies outside the holder types, while C is a
    // real type for which the configuration has no sprites.
    EXPECT_THROW(config->GetRandomSprite(static_cast<SagaMapImageHolderType>(8), generator),
                 ArgumentOutOfRangeException);
    EXPECT_THROW(config->GetRandomSprite(SagaMapImageHolderType::C, generator), ArgumentOutOfRangeException);
}

TEST_F(MapDecorTest, WeeklyBackgroundStandsBackAndDriftsWithTheStrip) {
    Node* n = Node::Create("Background");
    n->SetActive(false);  // as content makes it: fields first, then the first activation
    n->transform().setLocalPosition({2, 5, 0});
    Node* picture = Node::Create("Picture", n);
    auto* renderer = picture->AddComponent<SpriteRenderer>();
    // The shader and material below need a graphics context, so its absence ends the test here
    // with a clear message.
    ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
    auto shared = Material::Create(Shader::Find("Sprites/Default"));
    renderer->material = shared;
    Node* vignette = Node::Create("Vignette", n);
    auto* vignetteRenderer = vignette->AddComponent<SpriteRenderer>();
    auto* background = n->AddComponent<KivoSagaMapBackground>();
    background->backgroundSpriteRenderer = Ref<SpriteRenderer>(renderer);
    background->backgroundVignette = Ref<SpriteRenderer>(vignetteRenderer);
    n->SetActive(true);
    background->InitBackground();
    // The x of 2 is kept, the y of 5 is set to 0 and the depth comes from the constant. The start
    // position was chosen off zero on x and y so that both effects show.
    EXPECT_EQ(n->transform().localPosition(), (Vector3{2, 0, KivoSagaMapBackground::BACKGROUND_Z_DEPTH}));
    ASSERT_TRUE(background->backgroundMaterial);
    EXPECT_EQ(renderer->material, background->backgroundMaterial);
    // Without the copy, scrolling the offset would also shift whatever else draws with the shared
    // material.
    EXPECT_NE(background->backgroundMaterial, shared) << "the background scrolls a copy of its own";

    background->UpdateMaterialOffset(0.5f);
    // The texture moves against the given offset at a tenth of its size: 0.5 gives -0.05, on y
    // alone.
    EXPECT_NEAR(background->backgroundMaterial->mainTextureOffset().y, -0.05f, 1e-6f);
    EXPECT_EQ(background->backgroundMaterial->mainTextureOffset().x, 0);

    // Both renderers take the rectangle's width and height; a vignette left at its old size would
    // no longer cover the picture.
    background->ResizeWithRect({0, 0, 12, 20});
    EXPECT_EQ(renderer->size, (Vector2{12, 20}));
    EXPECT_EQ(vignetteRenderer->size, (Vector2{12, 20}));
}

}  // namespace
