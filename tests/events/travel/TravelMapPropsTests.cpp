// The props beside the travel and souvenir maps: every shipped theme names props that its bundle
// holds, each piece of a map draws them the same for the same event, and none stands on a node or
// on the path. And the bars of every theme's map screen and hub card read: their words are paper
// and gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/prompts/KivoUserSettings.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/framework/maps/props/KivoSagaMapPropsGroup.h"
#include "events/framework/maps/props/KivoSagaMapPropsZone.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventDefinition.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventDefinition.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "platform/DesktopPlugins.h"
#include "support/SettingsGameManager.h"
#include "support/Testing.h"
#include "support/ui/DormantScreenFixture.h"

namespace {

using Side = KivoSagaMapSegmentType;
using Zone = KivoSagaMapPropsZoneType;

constexpr int kLevels = 30;

struct Box {
    float left, bottom, right, top;
};

// Where a zone's sprites stand, in the space of the node the zone is laid under.
std::vector<std::pair<std::string, Box>> SpriteBoxes(Node& zone, const Transform& space) {
    std::vector<std::pair<std::string, Box>> out;
    for (SpriteRenderer* sprite : zone.GetComponentsInChildren<SpriteRenderer>(true)) {
        std::vector<DrawVertex> quads;
        sprite->BuildLocalQuads(quads);
        if (quads.empty()) continue;
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const DrawVertex& v : quads) {
            Vector3 p = space.InverseTransformPoint(sprite->transform().TransformPoint(v.position));
            box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
                   std::max(box.top, p.y)};
        }
        out.emplace_back(sprite->node().name(), box);
    }
    return out;
}

// Distance from a point to a box, 0 inside it.
float DistanceTo(const Box& b, float x, float y) {
    const float dx = std::max({b.left - x, 0.0f, x - b.right});
    const float dy = std::max({b.bottom - y, 0.0f, y - b.top});
    return std::sqrt(dx * dx + dy * dy);
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

class MapPropsContent : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        KivoSagaMapPropsGroup::propsObjectPoolTable().clear();
        KivoSagaMapPropsGroup::propsPoolMasterContainer = {};
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    // Every theme's props, keyed by the event's definition id, which seeds their placement.
    std::map<int32_t, Shared<KivoSagaMapPropsDefinitions>> ShippedProps() {
        std::map<int32_t, Shared<KivoSagaMapPropsDefinitions>> out;
        auto travel =
            DataAsset::Load<KivoTravelEventDefinitionCollectionSO>("data/events/travel/TravelEventDefinitions");
        auto souvenir = DataAsset::Load<KivoTravelSouvenirEventDefinitionCollectionSO>(
            "data/events/souvenir/SouvenirEventDefinitions");
        EXPECT_TRUE(travel && souvenir);
        if (!travel || !souvenir) return out;
        for (const auto& d : travel->eventDefinitions)
            if (d && d->GetMapTheme()) out[d->definitionId()] = d->GetMapTheme()->propsDefinitions();
        for (const auto& d : souvenir->eventDefinitions)
            if (d && d->GetMapTheme()) out[d->definitionId()] = d->GetMapTheme()->propsDefinitions();
        EXPECT_EQ(out.size(), 106u);
        return out;
    }
};

// WCAG's contrast of two colours given as sRGB.
float Contrast(const Color& a, const Color& b) {
    auto lum = [](const Color& c) {
        auto ch = [](float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
    };
    const float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The title of the map screen's header and of the hub card is paper; the rank on the sub-header is
// paper and the level beside it gold: a light week's hue under them left its name unreadable.
TEST_F(MapPropsContent, EveryThemesBarsAreDarkEnoughForTheirWords) {
    const Color paper{0xFB / 255.0f, 0xF6 / 255.0f, 0xEA / 255.0f}, gold{0xF2 / 255.0f, 0xB6 / 255.0f, 0x3D / 255.0f};
    auto check = [&](int32_t id, const Color& header, const Color& sub, const Color& card) {
        EXPECT_GE(Contrast(header, paper), 4.5f) << "event " << id << ": the header's title";
        EXPECT_GE(Contrast(sub, paper), 4.5f) << "event " << id << ": the sub-header's rank";
        EXPECT_GE(Contrast(sub, gold), 4.5f) << "event " << id << ": the sub-header's level";
        EXPECT_GE(Contrast(card, paper), 4.5f) << "event " << id << ": the hub card's title";
        EXPECT_GE(Contrast(header, sub), 1.3f) << "event " << id << ": the sub-header stands apart";
    };
    auto travel = DataAsset::Load<KivoTravelEventDefinitionCollectionSO>("data/events/travel/TravelEventDefinitions");
    auto souvenir =
        DataAsset::Load<KivoTravelSouvenirEventDefinitionCollectionSO>("data/events/souvenir/SouvenirEventDefinitions");
    ASSERT_TRUE(travel && souvenir);
    size_t seen = 0;
    for (const auto& d : travel->eventDefinitions)
        if (const auto* t = d ? d->GetMapTheme().get() : nullptr; t && ++seen)
            check(d->definitionId(), t->mapBackgroundColor, t->subheaderColor, t->eventHubWidgetTheme.headerColor);
    for (const auto& d : souvenir->eventDefinitions)
        if (const auto* t = d ? d->GetMapTheme().get() : nullptr; t && ++seen)
            check(d->definitionId(), t->mapBackgroundColor, t->subheaderColor, t->eventHubWidgetTheme.headerColor);
    EXPECT_EQ(seen, 106u);
}

// A regular piece's first level: one node in the starting piece, three in each after it.
int StartOf(int element) { return element == 0 ? 0 : 1 + 3 * (element - 1); }
// Pieces alternate from the start, whose path leaves to the right.
Side SideOf(int element) { return element % 2 == 1 ? Side::Left : Side::Right; }

TEST_F(MapPropsContent, EveryThemeLoadsItsPropsFromItsBundleAndDressesEveryPiece) {
    std::set<const KivoSagaMapPropsDefinitions*> looks;
    for (const auto& [id, props] : ShippedProps()) {
        ASSERT_TRUE(props) << "event " << id << " has no props";
        looks.insert(props.get());
        const int last = kLevels - (kLevels - 1) % props->nodesPerElement;
        for (int e = 0; StartOf(e) <= last; ++e) {
            auto a = props->GetZoneObjectForZoneType(SideOf(e), Zone::ZoneA, id, e, StartOf(e), kLevels);
            auto b = props->GetZoneObjectForZoneType(SideOf(e), Zone::ZoneB, id, e, StartOf(e), kLevels);
            ASSERT_TRUE(a) << "event " << id << ", piece " << e;
            const std::string name = a->path();
            if (StartOf(e) == 1) {
                EXPECT_NE(name.find("Welcome"), std::string::npos) << name;
            } else if (StartOf(e) == last) {
                EXPECT_NE(name.find("Finish"), std::string::npos) << name;
            } else {
                EXPECT_TRUE(b) << "event " << id << ", piece " << e;
                // A piece's zones face the free ground of its own side.
                const char* side = SideOf(e) == Side::Left ? "Left" : "Right";
                EXPECT_NE(name.find(side), std::string::npos) << name;
                if (b) EXPECT_NE(b->path().find(side), std::string::npos) << b->path();
            }
        }
    }
    // Harbours, towns, mountains and fields each have a look of their own.
    EXPECT_GE(looks.size(), 4u);
}

// Each piece's zones laid at its props group, as the map lays them: no sprite may cover a node, a
// node's number or the path, of its own piece or of the pieces above and below it.
TEST_F(MapPropsContent, NoZoneStandsOnANodeOrThePath) {
    const char* pieces[] = {"events/maps/eventsHub/elements/Start", "events/maps/eventsHub/elements/RightToLeft",
                            "events/maps/eventsHub/elements/LeftToRight"};
    std::vector<Node*> made;
    for (const char* p : pieces) {
        made.push_back(Instantiate(Template::Load(p)));
        ASSERT_TRUE(made.back()) << p;
    }
    auto piece = [&](int element) {
        return made[element == 0 ? 0 : 2 - element % 2]->GetComponent<KivoEventsHubSagaMapScrollerElement>();
    };
    // Where a piece stands above the start, in map units.
    auto height = [&](int element) {
        float y = 0;
        for (int e = 0; e < element; ++e) y += piece(e)->distanceToNextElement();
        return y;
    };
    // What stands at a node, about its centre: the button of the level to play next, the traveller's
    // pin above it and a blocker's board over both.
    constexpr float kNodeRadius = 0.8f;
    constexpr Box kPin{-0.45f, 0.3f, 0.45f, 1.2f};
    constexpr Box kBoard{-0.8f, -0.9f, 0.8f, 0.7f};
    // Half the path's width.
    constexpr float kPathClearance = 0.2f;
    std::set<std::string> checked;
    for (const auto& [id, props] : ShippedProps()) {
        ASSERT_TRUE(props);
        const int last = kLevels - (kLevels - 1) % props->nodesPerElement;
        for (int e = 0; StartOf(e) <= last; ++e) {
            for (Zone type : {Zone::ZoneA, Zone::ZoneB}) {
                auto zone = props->GetZoneObjectForZoneType(SideOf(e), type, id, e, StartOf(e), kLevels);
                // The start and the piece above it have neighbours of their own; the others repeat in pairs.
                if (!zone || !checked.insert(zone->path() + "@" + std::to_string(e <= 1 ? e : 2 + e % 2)).second)
                    continue;
                KivoEventsHubSagaMapScrollerElement* own = piece(e);
                ASSERT_TRUE(own->propsGroup) << zone->path();
                Node* laid = Instantiate(zone, &own->propsGroup->node());
                ASSERT_TRUE(laid && laid->GetComponent<KivoSagaMapPropsZone>()) << zone->path();
                laid->transform().setLocalPosition(Vector3::zero());
                for (const auto& [sprite, box] : SpriteBoxes(*laid, own->transform())) {
                    for (int n = std::max(0, e - 1); n <= e + 1; ++n) {
                        KivoEventsHubSagaMapScrollerElement* other = piece(n);
                        const float dy = height(n) - height(e);
                        for (const auto& node : other->levelNodes) {
                            Vector3 p = node->transform().localPosition();
                            auto at = [&](const Box& b) {
                                return Box{p.x + b.left, p.y + dy + b.bottom, p.x + b.right, p.y + dy + b.top};
                            };
                            EXPECT_TRUE(DistanceTo(box, p.x, p.y + dy) >= kNodeRadius && !Overlap(box, at(kPin)) &&
                                        !Overlap(box, at(kBoard)))
                                << zone->path() << "/" << sprite << " on node " << node->node().name() << " of piece "
                                << n << " beside piece " << e;
                        }
                        for (const auto& segment : other->pathSegments) {
                            auto path = segment->GetBezierPath();
                            ASSERT_TRUE(path.has_value());
                            for (int i = 0; i <= 20; ++i) {
                                Vector3 q = other->transform().InverseTransformPoint(path->GetPointOnPath(i / 20.0f));
                                EXPECT_GE(DistanceTo(box, q.x, q.y + dy), kPathClearance)
                                    << zone->path() << "/" << sprite << " on the path of piece " << n
                                    << " beside piece " << e;
                            }
                        }
                    }
                }
                Destroy(laid);
            }
        }
    }
    EXPECT_GE(checked.size(), 10u);
}

// ---- the maps the managers show

// What every piece on a shown map draws beside its path, by the piece's first level.
std::map<int, std::vector<std::string>> PropsOnMap(KivoEventsHubSagaMapWorldSpaceController* map) {
    std::map<int, std::vector<std::string>> out;
    if (!map || !map->sagaMapWorldSpaceScrollView || !map->sagaMapWorldSpaceScrollView->scroller) return out;
    for (const auto& element : map->sagaMapWorldSpaceScrollView->scroller->spawnedElements) {
        if (!element || !element->propsGroup) continue;
        auto& names = out[element->currentStartNodeIndex()];
        for (const auto& zone : element->propsGroup->zoneObjects) {
            if (!zone || !zone->node().activeInHierarchy()) continue;
            std::string drawn;
            for (SpriteRenderer* sprite : zone->node().GetComponentsInChildren<SpriteRenderer>())
                drawn += sprite->node().name() + " ";
            names.push_back(drawn);
        }
    }
    return out;
}

class ShownMapProps : public DormantScreenFixture {
  protected:
    void SetUp() override {
        DormantScreenFixture::SetUp();
        PinClock(DateTime(2026, 3, 11, 10, 0, 0));
        MakeManagers();
        ASSERT_TRUE(ui && ui->defs);
        auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
        game->settings->eventsEnabled = true;
        game->isExistingUser = true;
        game->freshInstallDateTime = clock->UtcNow().AddDays(-10);
        LayDormant("events,travel,souvenir");
        FirstUpdate();
        Tick(1.5f);
        travel = KivoTravelEventsManager::instance().get();
        souvenir = KivoTravelSouvenirEventsManager::instance().get();
        ASSERT_TRUE(travel && travel->activeEvent());
        ASSERT_TRUE(souvenir && souvenir->activeEvent());
    }

    KivoTravelEventsManager* travel = nullptr;
    KivoTravelSouvenirEventsManager* souvenir = nullptr;
};

TEST_F(ShownMapProps, BothMapsDressTheirPiecesAndDressThemAlikeWhenShownAgain) {
    auto check = [&](auto show, auto dismiss, auto map, const char* what) {
        show();
        Tick(0.5f);
        auto first = PropsOnMap(map());
        ASSERT_GE(first.size(), 3u) << what;
        int dressed = 0;
        for (const auto& [start, zones] : first) dressed += !zones.empty();
        EXPECT_GE(dressed, 3) << what;
        dismiss();
        Tick(0.5f);
        show();
        Tick(0.5f);
        EXPECT_EQ(PropsOnMap(map()), first) << what;
        dismiss();
        Tick(0.5f);
    };
    check([&] { travel->ShowSagaMap(false); }, [&] { travel->DismissSagaMap(); },
          [&] { return travel->sagaMapWorldSpaceController.get(); }, "travel");
    check([&] { souvenir->ShowSagaMap(false, false); }, [&] { souvenir->DismissSagaMap(); },
          [&] { return souvenir->sagaMapWorldSpaceController.get(); }, "souvenir");
}

}  // namespace
