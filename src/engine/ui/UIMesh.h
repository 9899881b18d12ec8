#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/DrawList.h"

class Texture;

/// One vertex of UI geometry: in the graphic's local space while it builds it, in the
/// canvas's drawing space once the canvas placed it.
using UIVertex = DrawVertex;

/// The geometry a graphic builds for itself, in its own rectangle's local space: quads and
/// triangles with colour and texture coordinates. Graphics fill it in PopulateMesh.
class UIMesh {
  public:
    void Clear() {
        vertices.clear();
        indices.clear();
        textureRanges.clear();
    }
    bool empty() const { return indices.empty(); }
    /// Adds a quad: bottom-left, top-left, top-right, bottom-right.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color);
    /// Adds four arbitrary corners (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], Color32 color);
    void AddVertex(Vector3 position, Color32 color, Vector2 uv) { vertices.push_back({position, color, uv}); }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    uint32_t vertexCount() const { return static_cast<uint32_t>(vertices.size()); }

    /// Starts a range of indices drawn with another texture than the graphic's main one
    /// (inline sprites in text); ranges last to the next one or the end.
    void BeginTexture(Shared<Texture> texture);

    struct TextureRange {
        Shared<Texture> texture;  // null: the graphic's main texture
        uint32_t firstIndex = 0;
    };
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<TextureRange> textureRanges;
};
