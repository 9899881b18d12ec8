#pragma once
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class Camera;
class Material;
class MeshRenderer;
class Node;
class Sprite;
class SpriteRenderer;

enum class BackgroundSpriteScalingMode { PreserveAspect = 0, FitToScreen = 1 };
ENUM_NAMES(BackgroundSpriteScalingMode, PreserveAspect, FitToScreen)

/// One sprite of the garden's background and how it covers the camera's view.
struct BackgroundSpriteRenderer {
    CORVANE_STRUCT(BackgroundSpriteRenderer)
  public:
    Ref<SpriteRenderer> spriteRenderer;
    BackgroundSpriteScalingMode scalingMode = BackgroundSpriteScalingMode::PreserveAspect;

    void SetSprite(const Shared<Sprite>& sprite);
    void SetSpriteColor(Color color);
    /// Covers the whole rect, overflowing on one axis when the aspect is kept.
    void ResizeWithRect(const Rect& rect, float orthographicSize);
};

/// The quad and sprites behind the garden board, drawn by their own camera.
class KivoRoyalGardenScreenBackground : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenScreenBackground, Behaviour)
  public:
    static constexpr float MESH_Z_OFFSET = 2.0f;

    Ref<Camera> backgroundCamera;
    Ref<Node> visualsContainer;
    Ref<MeshRenderer> backgroundMeshRenderer;
    std::vector<BackgroundSpriteRenderer> backgroundSpriteRenderers;

    /// The quad renderer gets its own material copy and a quad mesh of its own; the background moves back to its depth.
    void InitBackground();
    void ResizeWithRect(const Rect& rect, float orthographicSize);
    void SetMaterial(const Shared<Material>& material);
    void SetVisible(bool visible);

  protected:
    void OnCreated() override;
};
