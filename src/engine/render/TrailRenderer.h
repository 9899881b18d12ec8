#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"

class Material;

/// Leaves a ribbon behind its node as it moves: a point is dropped each frame the node has
/// moved `minVertexDistance` since the last, each point lives `time` game seconds, and the
/// points with the node's own position at the head are drawn as one strip facing the camera,
/// `startWidth` and `startColor` at the head fading to `endWidth` and `endColor` at the tail.
/// Points are taken after the frame's animation and tweens (late update).
class TrailRenderer : public Behaviour, public DrawSource {
    CORVANE_OBJECT(TrailRenderer, Behaviour)
  public:
    /// Seconds a point lives; 0 or less drops every point at the next step.
    float time = 5;
    /// False stops new points (and the head); those laid stay until they expire.
    bool emitting = true;
    float minVertexDistance = 0.1f;
    float startWidth = 1, endWidth = 0;
    Color startColor = Color::white(), endColor = Color::white();
    /// Null: "Sprites/Default". Its main texture runs along the whole length.
    Shared<Material> material;
    int sortingOrder = 0;

    /// Forgets every point, so that a trail moved far away draws no line from its old place.
    void Clear();
    /// Points laid so far, oldest first (the head is not among them).
    int positionCount() const { return int(points_.size()); }
    Vector3 GetPosition(int index) const;

    int drawLayer() const override;
    void Draw(DrawContext& context) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

  private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;
};
