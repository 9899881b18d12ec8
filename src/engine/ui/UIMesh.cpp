/*
 * Appends quads as four vertices and two triangles, and splits the index list into ranges by
 * texture.
 */
#include "engine/ui/UIMesh.h"

void UIMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color) {
    uint32_t i = vertexCount();
    vertices.push_back({{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}});
    vertices.push_back({{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}});
    vertices.push_back({{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}});
    vertices.push_back({{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}});
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 2, i + 3, i);
}

// The corners must run around the outline, as the triangles share the edge from corner 0 to corner
// 2.
void UIMesh::AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], Color32 color) {
    uint32_t i = vertexCount();
    for (int k = 0; k < 4; ++k) vertices.push_back({corners[k], color, uvs[k]});
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 2, i + 3, i);
}

void UIMesh::BeginTexture(Shared<Texture> texture) {
    uint32_t at = static_cast<uint32_t>(indices.size());
    // Nothing was drawn since the last call, so its range is retargeted instead of left empty.
    if (!textureRanges.empty() && textureRanges.back().firstIndex == at) {
        textureRanges.back().texture = std::move(texture);
        return;
    }
    // Indices added before the first call get their own range, with a null texture.
    if (textureRanges.empty() && at > 0) textureRanges.push_back({nullptr, 0});
    textureRanges.push_back({std::move(texture), at});
}
