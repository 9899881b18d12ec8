#pragma once
#include "engine/ui/Label.h"

/// A text graphic without text: takes touches over its rectangle and draws nothing.
class KivoTouchable : public Label {
    CORVANE_OBJECT(KivoTouchable, Label)
  public:
    KivoTouchable();
};
