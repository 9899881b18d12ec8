/*
 * Copies strings into a fixed set of labels and steps a row of dots by one on each call. It keeps
 * no time itself, so the pace is that of the calls to Animate.
 */
#include "online/ui/TavoOnlineTextAnimatedMultipleLineUI.h"

#include <algorithm>

#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"

REFLECT(TavoOnlineTextAnimatedMultipleLineUI) {
    using V = TavoOnlineTextAnimatedMultipleLineUI;
    r.Field("lines", &V::lines);
    r.Field("animatedDots", &V::animatedDots);
}

void TavoOnlineTextAnimatedMultipleLineUI::SetLines(const std::vector<std::string>& localizedLines) {
    size_t count = std::min(localizedLines.size(), lines.size());
    for (size_t i = 0; i < count; ++i)
        if (lines[i]) lines[i]->setText(localizedLines[i]);
}

void TavoOnlineTextAnimatedMultipleLineUI::Animate() {
    // Four states in turn: from 0 the calls show 1, 2, 3 and then 0 dots.
    amountOfDotsCurrentlyShown = amountOfDotsCurrentlyShown >= MAX_NUMBER_OF_DOTS ? 0 : amountOfDotsCurrentlyShown + 1;
    if (animatedDots) animatedDots->setText(std::string(static_cast<size_t>(amountOfDotsCurrentlyShown), '.'));
}
