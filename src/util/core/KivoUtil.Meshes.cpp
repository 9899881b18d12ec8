/*
 * Builds and edits simple meshes, mostly quads, and holds small helpers for rectangles, tolerances
 * and mapping one number range onto another. A quad is a unit square centred on the origin that is
 * scaled to size. Its vertices, UVs and triangles all rely on the same corner order. The mapping
 * helpers define a result for an empty input range instead of dividing by zero.
 */
#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "util/core/KivoUtil.h"

// The corners run bottom left, top left, bottom right, top right. The triangle indices and the UVs
// in SetQuadMeshUVs depend on this order.
const Vector3 KivoUtil::QUAD_VERTICES[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
// Both triangles run clockwise with x to the right and y up, and they share the diagonal from
// corner 1 to corner 2. Reordering one alone would turn it to face the other way.
const uint32_t KivoUtil::QUAD_TRIANGLES[6] = {0, 1, 2, 3, 2, 1};
const Vector3 KivoUtil::QUAD_NORMALS[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};

Shared<Mesh> KivoUtil::CreateSimpleQuadMesh(float width, float height) {
    Shared<Mesh> mesh = Mesh::Create();
    CreateSimpleQuadMesh(*mesh, width, height, DEFAULT_UV_RECT);
    return mesh;
}

void KivoUtil::CreateSimpleQuadMesh(Mesh& mesh, float width, float height, const Rect& uvRect) {
    SetQuadMeshSize(mesh, width, height);
    SetQuadMeshUVs(mesh, uvRect, 0);
    mesh.setTriangles(QUAD_TRIANGLES);
    mesh.setNormals(QUAD_NORMALS);
}

// Replaces the vertices only, so an existing quad can be resized without touching its UVs or
// triangles. A width of 4 puts the corners at x = -2 and 2.
void KivoUtil::SetQuadMeshSize(Mesh& mesh, float width, float height) {
    Vector3 vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {QUAD_VERTICES[i].x * width, QUAD_VERTICES[i].y * height, 0};
    mesh.setVertices(vertices);
}

void KivoUtil::SetQuadMeshUVs(Mesh& mesh, const Rect& uvRect, int uvIndex) {
    // Set 1 is refused along with everything above 4: the error is logged and the mesh stays as it
    // was.
    if (uvIndex != 0 && uvIndex != 2 && uvIndex != 3 && uvIndex != 4) {
        KivoLogger::LogError("Unsupported uvIndex supplied to SetQuadMeshUVs(): " + std::to_string(uvIndex));
        return;
    }
    float x = uvRect.x, y = uvRect.y, w = uvRect.width, h = uvRect.height;
    const Vector2 uvs[4] = {{x, y}, {x, y + h}, {x + w, y}, {x + w, y + h}};
    mesh.setUV(uvIndex, uvs);
}

void KivoUtil::SetMeshVertexColors(Mesh& mesh, const Color& color) {
    // One colour for each vertex the mesh has now, so the vertices must be set before this is
    // called.
    std::vector<Color> colors(static_cast<size_t>(mesh.vertexCount()), color);
    mesh.setColors(std::span<const Color>(colors));
}

// Takes over index list 0 and UV set 0 along with the colours, normals and tangents. Other UV sets
// are not carried across.
Shared<Mesh> KivoUtil::DuplicateMesh(const Mesh& mesh) {
    Shared<Mesh> copy = Mesh::Create();
    copy->setVertices(mesh.vertices());
    copy->setTriangles(mesh.GetIndices(0));
    copy->setUV(0, mesh.uv(0));
    copy->setColors(std::span<const Color32>(mesh.colors()));
    copy->setNormals(mesh.normals());
    copy->setTangents(mesh.tangents());
    copy->name = mesh.name + "_copy";
    return copy;
}

void KivoUtil::SetSimpleMeshRendererSettings(MeshRenderer&) {
    // The engine's renderers use no reflection or light probes and cast and take no shadows:
    // there is nothing to switch off.
}

void KivoUtil::ExpandRectToContainRect(Rect& a, const Rect& b) {
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    float right = std::max(a.x + a.width, b.x + b.width), top = std::max(a.y + a.height, b.y + b.height);
    // Written last, since the far edges above still need the old position and size. {0, 0, 2, 2}
    // grown around {1, 1, 3, 3} gives {0, 0, 4, 4}.
    a = {x, y, right - x, top - y};
}

Rect KivoUtil::CreateRectWithSizeAndCenter(Vector2 size, Vector2 center) {
    return CreateRectWithSizeAndCenter(size.x, size.y, center.x, center.y);
}

Rect KivoUtil::CreateRectWithSizeAndCenter(float width, float height, float centerX, float centerY) {
    return {centerX - width / 2, centerY - height / 2, width, height};
}

float KivoUtil::DistPointRect(Vector2 point, const Rect& rect) {
    // On each axis the middle 0 wins when the point lies within the rectangle's span, so a point
    // inside has distance 0. For {0, 0, 2, 2} and the point (5, 6) the gaps are 3 and 4, which
    // gives 5.
    float dx = std::max({rect.x - point.x, 0.0f, point.x - (rect.x + rect.width)});
    float dy = std::max({rect.y - point.y, 0.0f, point.y - (rect.y + rect.height)});
    return std::sqrt(dx * dx + dy * dy);
}

bool KivoUtil::IsPointInsideRect(Vector3 point, float minX, float maxX, float minY, float maxY) {
    // Points exactly on an edge count as outside.
    return minX < point.x && point.x < maxX && minY < point.y && point.y < maxY;
}

// The comparison is strict, so with an epsilon of 0 even equal values give false.
bool KivoUtil::Approximately(float a, float b, float epsilon) { return std::abs(a - b) < epsilon; }

bool KivoUtil::Approximately(Vector3 a, Vector3 b, float epsilon) {
    return Approximately(a.x, b.x, epsilon) && Approximately(a.y, b.y, epsilon) && Approximately(a.z, b.z, epsilon);
}

Vector3 KivoUtil::Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

float KivoUtil::TranslateRange(float value, float fromMin, float fromMax, float toMin, float toMax) {
    float span = fromMax - fromMin;
    if (span == 0) return toMin;
    return (value - fromMin) * (toMax - toMin) / span + toMin;
}

float KivoUtil::InverseLerpUnclamped(float a, float b, float value) {
    if (a == b) return 0;
    return static_cast<float>((static_cast<double>(value) - a) / (static_cast<double>(b) - a));
}

// Inputs outside the range carry on along the same line: 15 mapped from 0..10 to 0..100 gives 150,
// where MapValueClamped gives 100.
float KivoUtil::MapValueUnclamped(float x, float inA, float inB, float outA, float outB) {
    double t = inA == inB ? 0.0 : (static_cast<double>(x) - inA) / (static_cast<double>(inB) - inA);
    return static_cast<float>((outB - outA) * t + outA);
}

float KivoUtil::MapValueClamped(float x, float inA, float inB, float outA, float outB) {
    double t = inA == inB ? 0.0 : (static_cast<double>(x) - inA) / (static_cast<double>(inB) - inA);
    // Clamping the fraction rather than the result also works when outA is larger than outB.
    t = std::clamp(t, 0.0, 1.0);
    return static_cast<float>((outB - outA) * t + outA);
}
