/*
 * Checks quad meshes, rectangle and range arithmetic, the recognition of drawn strokes, and the
 * CSV parser. The stroke tests build their outlines from plain x, y pairs and vary the starting
 * point, the order or one height to show what the recognisers accept and reject.
 */
#include "engine/render/Mesh.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"
#include "util/sheets/CSVParser.h"

namespace {

std::vector<Vector3> Points(std::initializer_list<std::pair<float, float>> xy) {
    std::vector<Vector3> out;
    for (auto [x, y] : xy) out.push_back({x, y, 0});
    return out;
}

TEST(UtilQuads, SizeAndTextureCoordinates) {
    Shared<Mesh> mesh = KivoUtil::CreateSimpleQuadMesh(2, 4);
    // The quad is centred on the origin, so 2 by 4 gives x of -1 and 1 and y of -2 and 2. The
    // texture coordinates below follow the same vertex order.
    std::vector<Vector3> expected{{-1, -2, 0}, {-1, 2, 0}, {1, -2, 0}, {1, 2, 0}};
    EXPECT_EQ(mesh->vertices(), expected);
    std::vector<Vector2> uvs{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(mesh->uv(0), uvs);
    // The two triangles share the diagonal from 1 to 2 and are wound the same way.
    EXPECT_EQ(mesh->GetIndices(0), (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));
    std::vector<Vector3> normals(4, Vector3{0, 0, -1});
    EXPECT_EQ(mesh->normals(), normals);
    ExpectError("Unsupported uvIndex supplied to SetQuadMeshUVs(): 1");
    KivoUtil::SetQuadMeshUVs(*mesh, {0, 0, 1, 1}, 1);
    KivoUtil::SetMeshVertexColors(*mesh, Color::red());
    EXPECT_EQ(mesh->colors().size(), 4u);
    Shared<Mesh> copy = KivoUtil::DuplicateMesh(*mesh);
    EXPECT_EQ(copy->vertices(), expected);
    EXPECT_EQ(copy->normals(), normals);
}

TEST(UtilRects, UnionDistanceAndRanges) {
    Rect a{0, 0, 1, 1};
    KivoUtil::ExpandRectToContainRect(a, {2, -1, 1, 1});
    // The union spans x from 0 to 3 and y from -1 to 1.
    EXPECT_EQ(a, Rect(0, -1, 3, 2));
    // The nearest point is the corner (1, 1), at offsets of 3 and 4.
    EXPECT_FLOAT_EQ(KivoUtil::DistPointRect({4, 5}, {0, 0, 1, 1}), 5);
    EXPECT_FLOAT_EQ(KivoUtil::DistPointRect({0.5f, 0.5f}, {0, 0, 1, 1}), 0);
    EXPECT_FALSE(KivoUtil::IsPointInsideRect({1, 0.5f, 0}, 0, 1, 0, 1));
    EXPECT_FLOAT_EQ(KivoUtil::MapValueClamped(15, 0, 10, 100, 200), 200);
    EXPECT_FLOAT_EQ(KivoUtil::MapValueUnclamped(15, 0, 10, 100, 200), 250);
    // An empty source range gives the start of the target range instead of dividing by zero.
    EXPECT_FLOAT_EQ(KivoUtil::MapValueClamped(15, 3, 3, 100, 200), 100);
    EXPECT_FLOAT_EQ(KivoUtil::TranslateRange(5, 1, 1, 7, 9), 7);
    EXPECT_FLOAT_EQ(KivoUtil::CalculateCameraDistance(90, 2), 1);
    EXPECT_FLOAT_EQ(KivoUtil::CalculateCameraVerticalFieldOfView(1, 2), 90);
}

TEST(UtilStrokes, RaysAndCorners) {
    auto stroke = Points({{0, 0}, {2, 0}, {2, 2}});
    // Two units use up the first segment and the third leads up the second, to (2, 1). A distance
    // past the end stops at the last point.
    Ray r = KivoUtil::GetRayAtDistanceAlongLineSegments(stroke, 3);
    EXPECT_TRUE(r.origin.Approximately({2, 1, 0}));
    EXPECT_TRUE(r.direction.Approximately({0, 1, 0}));
    EXPECT_TRUE(KivoUtil::GetRayAtDistanceAlongLineSegments(stroke, 10).origin.Approximately({2, 2, 0}));
    auto straight = Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // Points on a straight run are dropped, which leaves the two ends; the bend in the other
    // stroke adds a third.
    EXPECT_EQ(KivoUtil::FindShapeVertices(straight, 30, 50, 0.1f).size(), 2u);
    EXPECT_EQ(KivoUtil::FindShapeVertices(stroke, 30, 50, 0.1f).size(), 3u);
}

TEST(UtilStrokes, StarsAndWs) {
    auto star = Points({{0, 0}, {1, 3}, {2, 0}, {0, 2}, {2, 2}});
    for (int start = 0; start < 5; ++start) {
        auto rotated = star;
        KivoUtil::ReorderListStartingWithIndex(rotated, start);
        EXPECT_TRUE(KivoUtil::IsShapeA5PointedStar(rotated)) << start;
    }
    // The same points with the second and third swapped: the drawing order matters, not just the
    // positions.
    EXPECT_FALSE(KivoUtil::IsShapeA5PointedStar(Points({{0, 0}, {2, 0}, {1, 3}, {0, 2}, {2, 2}})));
    EXPECT_TRUE(KivoUtil::IsShapeAW(Points({{0, 3}, {1, 0}, {2, 2}, {3, 0}, {4, 3}})));
    // The middle peak may not rise above the outer ends, here 4 against 3.
    EXPECT_FALSE(KivoUtil::IsShapeAW(Points({{0, 3}, {1, 0}, {2, 4}, {3, 0}, {4, 3}})));
}

TEST(CSVParser, PlainDialect) {
    EXPECT_TRUE(CSVParser::Parse("a,b,c").empty());
    EXPECT_TRUE(CSVParser::Parse("a,b,c\n\n\n").empty());
    // Header names are trimmed, short rows keep only the cells they have, and cells beyond the
    // header are dropped. Quotes have no special meaning, so a comma inside them still splits.
    auto rows = CSVParser::Parse(" a , b ,c\n1,2\r\n1,2,3,4\n\"x,y\",z");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0].Get("b"), "2");
    EXPECT_EQ(rows[1].size(), 3u);
    EXPECT_EQ(rows[2].Get("a"), "\"x");
    EXPECT_EQ(rows[2].Get("b"), "y\"");
    auto tabs = CSVParser::Parse("k\tv\none\ttwo", CSVParser::TSV_DELIMITER);
    EXPECT_EQ(tabs.at(0).Get("v"), "two");
}

}  // namespace
