#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Camera;
class Material;
class Sprite;
class SpriteRenderer;

/// The weekly map's background: a picture and a vignette sized to the scroll area, whose
/// texture drifts slowly as the strip moves.
class KivoSagaMapBackground : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapBackground, Behaviour)
  public:
    static constexpr float BACKGROUND_Z_DEPTH = 300;
    static constexpr float SCROLL_SPEED_PORTRAIT = 0.1f;

    Ref<Camera> _backgroundCamera;
    Ref<SpriteRenderer> backgroundSpriteRenderer;
    Ref<SpriteRenderer> backgroundVignette;
    bool isInitialized = false;
    Vector2 textureOffset;
    /// The background's own copy, so that its offset moves no other picture.
    Shared<Material> backgroundMaterial;
    float scrollSpeed = 0.1f;

    Camera* backgroundCamera() const { return _backgroundCamera.get(); }

    virtual void InitBackground();
    virtual void SetBackgroundTexture(const Shared<Sprite>& sprite);
    virtual void ResizeWithRect(Rect rect);
    /// Moves the texture by a tenth of the strip's movement (at the default speed).
    void UpdateMaterialOffset(float offset);

  protected:
    void OnCreated() override;
};
