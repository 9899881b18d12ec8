#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class KivoButton;
class Label;
class Sprite;

/// A footer button of a paged event screen (close, back, history).
class TavoDynamicEventScreenPagedButtonView : public Behaviour {
    CORVANE_OBJECT(TavoDynamicEventScreenPagedButtonView, Behaviour)
  public:
    Ref<KivoButton> button;
    Ref<Label> label;
    Ref<Image> icon;

    /// The button's only action from now on; none leaves it without one.
    void SetCallback(std::function<void()> action);
    /// The label takes a text when one is given; the icon shows exactly when a sprite is given.
    void SetTextAndImage(const std::optional<std::string>& text, const Shared<Sprite>& sprite);
};
