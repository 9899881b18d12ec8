/*
 * Fills the points badge with a sprite and a signed number, and starts its flight from or towards
 * an image. The flight itself is left to the base class, which receives the transforms of the
 * images.
 */
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

REFLECT(TavoLeaguesPointsTallyBadge) {
    r.Field("tallyBadgeImage", &TavoLeaguesPointsTallyBadge::tallyBadgeImage);
    r.Field("tallyBadgePoints", &TavoLeaguesPointsTallyBadge::tallyBadgePoints);
}

Node* TavoLeaguesPointsTallyBadge::headAnimatedObject() const {
    // Without a badge image there is no object to animate, so callers must be ready for null.
    return tallyBadgeImage ? &tallyBadgeImage->node() : nullptr;
}

void TavoLeaguesPointsTallyBadge::InitiateBadgeTransitionWithOriginImage(const Image* argOriginImage) {
    if (!argOriginImage) return;
    // The badge takes over the origin's sprite before the transition starts, so that it sets off
    // looking like the image it leaves. A missing origin returns earlier and leaves both sprite
    // and transition untouched.
    if (tallyBadgeImage) tallyBadgeImage->setSprite(argOriginImage->sprite());
    InitiateBadgeTransitionWithOriginTransform(const_cast<Image*>(argOriginImage)->node().transformAs<RectTransform>());
}

void TavoLeaguesPointsTallyBadge::SetBadgeToTravelToDestination(const Image* argDestinationImage) {
    if (!argDestinationImage) return;
    SetBadgeToTravelToDestinationTransform(const_cast<Image*>(argDestinationImage)->node().transformAs<RectTransform>(),
                                           nullptr);
}

void TavoLeaguesPointsTallyBadge::SetPointsTallyBadgeSprite(const Shared<Sprite>& argSprite) {
    if (tallyBadgeImage) tallyBadgeImage->setSprite(argSprite);
}

std::string TavoLeaguesPointsTallyBadge::FormatPointsDelta(int delta) {
    // to_string already writes the minus sign, so only a positive delta needs one added. Zero
    // takes the second branch and stays bare.
    return delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta);
}

void TavoLeaguesPointsTallyBadge::SetPointsTallyBadgePoints(int argPointsDelta) {
    if (tallyBadgePoints) tallyBadgePoints->setText(FormatPointsDelta(argPointsDelta));
}
