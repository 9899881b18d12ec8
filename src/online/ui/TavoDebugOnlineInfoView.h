#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;
class Node;

/// A developer's overlay of online facts; it takes itself away as soon as it is made.
class TavoDebugOnlineInfoView : public Behaviour {
    CORVANE_OBJECT(TavoDebugOnlineInfoView, Behaviour)
  public:
    Ref<Node> content;
    Ref<Label> row1;
    Ref<Label> row2;

    void Position() {}

  protected:
    void OnCreated() override;
};
