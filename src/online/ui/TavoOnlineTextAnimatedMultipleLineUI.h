#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;

/// A waiting message of a few lines, followed by dots that count up and start again.
class TavoOnlineTextAnimatedMultipleLineUI : public Behaviour {
    CORVANE_OBJECT(TavoOnlineTextAnimatedMultipleLineUI, Behaviour)
  public:
    static constexpr int MAX_NUMBER_OF_DOTS = 3;

    std::vector<Ref<Label>> lines;
    Ref<Label> animatedDots;
    int32_t amountOfDotsCurrentlyShown = 0;

    /// Label i shows text i, as far as both go; other labels keep their texts.
    void SetLines(const std::vector<std::string>& localizedLines);
    /// One more dot, or none again after the last.
    void Animate();
};
