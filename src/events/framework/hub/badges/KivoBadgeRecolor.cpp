/*
 * Tints one graphic through a private copy of its material, using shader property ids that are
 * looked up on first use and then kept.
 */
#include "events/framework/hub/badges/KivoBadgeRecolor.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Graphic.h"

namespace kivo_badge_recolor {
int TintProperty() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int EffectToggleProperty() {
    static const int id = Shader::PropertyToID("_EffectToggle");
    return id;
}

void Apply(Graphic& graphic, const Color& tint, bool effectOn) {
    // A badge without a material of its own has nothing to recolour with.
    const Shared<Material>& current = graphic.material();
    if (!current) return;
    // Writing to the current material directly would also recolour other graphics that share it.
    Shared<Material> copy = Material::Copy(*current);
    copy->SetColor(TintProperty(), tint);
    copy->SetFloat(EffectToggleProperty(), effectOn ? 1.0f : 0.0f);
    graphic.setMaterial(copy);
}
}  // namespace kivo_badge_recolor
