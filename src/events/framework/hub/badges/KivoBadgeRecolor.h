#pragma once
#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Graphic;
class Material;

/// The badge shaders' two properties, and the step both badge widgets use to tint one picture.
namespace kivo_badge_recolor {
/// The property ids of "_Color" and "_EffectToggle", looked up once.
int TintProperty();
int EffectToggleProperty();
/// Gives the graphic its own copy of its material, tinted with the colour, the recolour effect
/// on or off.
void Apply(Graphic& graphic, const Color& tint, bool effectOn);
}  // namespace kivo_badge_recolor
