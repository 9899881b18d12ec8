/*
 * Declares the component that holds the background's definition, picture and quad and draws them
 * through a mesh renderer.
 */
#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoBackgroundDefinition;
class Mesh;
class MeshRenderer;
class Texture;

/// Draws the table background on its quad, cropped or stretched as its definition says.
class KivoBackground : public Behaviour {
    CORVANE_OBJECT(KivoBackground, Behaviour)
  public:
    Ref<MeshRenderer> meshRenderer;
    // Taken from the renderer's mesh, or made by FindParts as a 1 by 1 quad when there is none.
    Shared<Mesh> meshFilter;
    // Set back to null when no picture is at hand, which turns SetBackgroundDimensions and
    // ReloadBackground into no-ops.
    Shared<KivoBackgroundDefinition> bgDefinition;

    void ChangeBackground(Shared<KivoBackgroundDefinition> definition, float width, float height);
    void SetBackgroundTexture(const Shared<Texture>& texture, Color tint);
    void SetBackgroundDimensions(float width, float height);
    void ReloadBackground();
    void SetBackgroundColor(Color color);
    const Shared<Texture>& picture() const { return picture_; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override { picture_ = nullptr; }

  private:
    void FindParts();
    Shared<Texture> picture_;
};
