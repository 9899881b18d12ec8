#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;

/// Keeps one label's text equal to another's.
class SourceTargetTextCopy : public Behaviour {
    CORVANE_OBJECT(SourceTargetTextCopy, Behaviour)
  public:
    Ref<Label> SourceText;
    Ref<Label> DestinationText;

  protected:
    void OnUpdate() override;
};
