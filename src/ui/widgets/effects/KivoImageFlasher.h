#pragma once
#include <cstdint>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Graphic;
class Material;
class KivoMaterialColorNamedTweener;

/// Pulses a graphic by tweening an additive or multiplying colour of its own material copy: up
/// to full intensity, back down, then a rest for the rest of each cycle.
class KivoImageFlasher : public Behaviour {
    CORVANE_OBJECT(KivoImageFlasher, Behaviour)
  public:
    static constexpr std::string_view COLOR_ADD_PROPERTY_NAME = "_ColorAdd";
    static constexpr std::string_view COLOR_TINT_PROPERTY_NAME = "_ColorTint";

    enum class ColorModificationType : int { Add = 0, Multiply = 1 };

    Ref<Graphic> graphic;
    Shared<Material> materialWithColorAddAndTint;
    Color flashStartingColor{0, 0, 0, 1};
    Color flashFullIntensityColor{1, 1, 1, 1};
    ColorModificationType colorModificationType = ColorModificationType::Add;
    Shared<KivoMaterialColorNamedTweener> flashTweener;

    void SetFlashing(bool on, float fullIntensityValue, float cycleLength, float fullIntensityTime,
                     bool blockFrameRateLimiter, float runtimeLimit);
    void SetVisualParameters(const Color& startingColor, const Color& fullIntensityColor, ColorModificationType type);
    bool isFlashing() const { return static_cast<bool>(flashTweener); }

    /// The eased factor of one cycle: a triangle peaking at `fullIntensityTime`, then rest.
    static float FlashEase(float factor, float fullIntensityTime);

  protected:
    void OnDestroyed() override;

  private:
    bool PrepareMaterial();
    std::string_view PropertyName() const;
    Color NeutralColor() const;
};
ENUM_NAMES(KivoImageFlasher::ColorModificationType, Add, Multiply)
