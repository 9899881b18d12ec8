// The events' map strip as shipped: a decoration's card, on its spot, stands clear of every node near it, their won
// marks included, at the size the current level grows to.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"

namespace {
struct Piece {
    std::vector<Vector2> nodes, spots;
};

Piece Read(const std::string& path) {
    Piece piece;
    Shared<Template> tpl = Template::Load(path);
    EXPECT_TRUE(tpl && !tpl->empty()) << path;
    if (!tpl || tpl->empty()) return piece;
    for (int i = 0;; ++i) {
        Node* node = tpl->root().Find("node" + std::to_string(i));
        Node* spot = tpl->root().Find("spot" + std::to_string(i));
        if (!node || !spot) break;
        piece.nodes.push_back(node->transform().localPosition().xy());
        piece.spots.push_back(spot->transform().localPosition().xy());
    }
    return piece;
}

struct Box {
    float left, bottom, right, top;
    bool Meets(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box Around(Vector2 centre, float halfWidth, float halfHeight) {
    return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}
}  // namespace

TEST(MapDecorationSpots, ACardOnItsSpotKeepsOffTheNodesAndTheirWonMarks) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    DesktopPlugins::Install();
    // The pieces alternate up the strip, one element's distance apart.
    constexpr float distance = 4.5f, grown = 1.2f;
    const Piece a = Read("events/maps/eventsHub/elements/RightToLeft");
    const Piece b = Read("events/maps/eventsHub/elements/LeftToRight");
    ASSERT_EQ(a.nodes.size(), 3u);
    ASSERT_EQ(b.nodes.size(), 3u);
    for (const auto& [name, own, other] : {std::tuple{"RightToLeft", &a, &b}, std::tuple{"LeftToRight", &b, &a}}) {
        std::vector<Vector2> near = own->nodes;
        for (const Vector2& n : other->nodes)
            near.push_back({n.x, n.y + distance}), near.push_back({n.x, n.y - distance});
        for (size_t i = 0; i < own->spots.size(); ++i) {
            // The card's outline, 0.9 by 1.2.
            const Box card = Around(own->spots[i], 0.45f, 0.6f);
            for (const Vector2& n : near) {
                // A node's face is 1.2 across; its won mark, 0.42 across, sits at its lower right.
                const Box face = Around(n, 0.6f * grown, 0.6f * grown);
                const Box mark = Around({n.x + 0.4f * grown, n.y - 0.36f * grown}, 0.21f * grown, 0.21f * grown);
                EXPECT_FALSE(card.Meets(face)) << name << " spot" << i << " over the node at " << n.x << "," << n.y;
                EXPECT_FALSE(card.Meets(mark))
                    << name << " spot" << i << " over the won mark of the node at " << n.x << "," << n.y;
            }
        }
    }
    SceneManager::instance().Reset();
}
