#pragma once
#include "engine/base/Math.h"
#include "engine/scene/DataAsset.h"
#include "engine/ui/controls/Selectable.h"

/// The colours of a control's normal, highlighted and disabled states, shared by many controls.
class KivoStateColors : public DataAsset {
    CORVANE_OBJECT(KivoStateColors, DataAsset)
  public:
    Color normalColor = Color::white();
    Color highlightedColor = Color::white();
    Color disabledColor = Color::white();

    /// The default block with these three colours in it.
    operator ColorBlock() const {
        ColorBlock block;
        block.normalColor = normalColor;
        block.highlightedColor = highlightedColor;
        block.disabledColor = disabledColor;
        return block;
    }
};
