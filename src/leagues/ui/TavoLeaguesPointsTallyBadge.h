/*
 * Adds an image and a points label to the travelling badge of the base class. The sprite and the
 * points are set separately from the flight, so they can be prepared before the badge moves.
 */
#pragma once
#include <string>

#include "leagues/ui/TavoLeaguesTravelAnimationBadge.h"

class Image;
class Label;
class Sprite;

/// Carries a finished league game's points from the results screen into the user's hub row.
class TavoLeaguesPointsTallyBadge : public TavoLeaguesTravelAnimationBadge {
    CORVANE_OBJECT(TavoLeaguesPointsTallyBadge, TavoLeaguesTravelAnimationBadge)
  public:
    Ref<Image> tallyBadgeImage;
    Ref<Label> tallyBadgePoints;

    // Names the node the travel animation should work on, which here is the image's node and not
    // the badge's own.
    Node* headAnimatedObject() const override;
    void InitiateBadgeTransitionWithOriginImage(const Image* argOriginImage);
    void SetBadgeToTravelToDestination(const Image* argDestinationImage);
    void SetPointsTallyBadgeSprite(const Shared<Sprite>& argSprite);
    void SetPointsTallyBadgePoints(int argPointsDelta);
    /// "+7", "-3", "0".
    static std::string FormatPointsDelta(int delta);
};
