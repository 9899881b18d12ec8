#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/ui/controls/Toggle.h"

class Graphic;
class Image;
class Label;
class Sprite;

/// A graphic whose colour follows a toggle's pair (interactable, on).
struct KivoToggleColorTarget {
    CORVANE_STRUCT(KivoToggleColorTarget)
  public:
    enum class ColorState : int { ActiveOn = 0, ActiveOff = 1, InactiveOn = 2, InactiveOff = 3 };

    Ref<Graphic> graphic;
    Color activeOnColor = Color::white();
    Color activeOffColor = Color::white();
    Color inactiveOnColor = Color::white();
    Color inactiveOffColor = Color::white();

    void SetColorForState(bool interactable, bool on) const;
    Color GetColorForState(bool interactable, bool on) const;
    /// False (and an error logged) for a state outside the four.
    bool UpdateColors(ColorState state, const Color& color);
    Color GetColor(ColorState state) const;
    Graphic* GetGraphic() const { return graphic.get(); }
};
ENUM_NAMES(KivoToggleColorTarget::ColorState, ActiveOn, ActiveOff, InactiveOn, InactiveOff)

/// The engine toggle with an on/off icon, a rich-text label and graphics that follow its state.
class KivoToggle : public Toggle {
    CORVANE_OBJECT(KivoToggle, Toggle)
  public:
    using OnKivoToggleValueChanged = Delegate<void(KivoToggle&, bool)>;

    OnKivoToggleValueChanged onToggleValueChanged;
    Ref<Image> targetIcon;
    Shared<Sprite> iconOff;
    Shared<Sprite> iconOn;
    Ref<Label> label;
    std::vector<KivoToggleColorTarget> colorTargets;

    void OnToggleValueChanged(bool value);
    void SetIsOn(bool value);
    void InitializeDynamicToggle(std::string_view text, Shared<Sprite> onSprite, Shared<Sprite> offSprite);
    void UpdateColorTargets();

  protected:
    void OnStart() override;
    void DoStateTransition(SelectableState state, bool instant) override;
};
