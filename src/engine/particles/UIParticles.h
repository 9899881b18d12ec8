#pragma once
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Graphic.h"

/// Draws the ParticleSystem of its node on the canvas, in hierarchy order like any graphic, in
/// the node's rectangle space (canvas units). With it, the system does not draw in the world.
/// Takes no ray casts.
class UIParticles : public Graphic {
    CORVANE_OBJECT(UIParticles, Graphic)
  public:
    UIParticles();

    const Shared<Texture>& mainTexture() const override;
    bool Raycast(Vector2 screenPoint, const Camera* camera) const override;

  protected:
    void PopulateMesh(UIMesh& mesh) override;
    void OnLateUpdate() override;

  private:
    std::vector<ParticleQuad> quads_;
    int lastCount_ = 0;
};
