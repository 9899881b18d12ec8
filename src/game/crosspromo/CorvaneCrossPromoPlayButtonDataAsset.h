#pragma once
#include <vector>

#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonDataAsset.h"

/// One of the maker's apps on the play menu's promotion card, with the computer players whose
/// faces it may show at each difficulty and the colours used when it shows the user's partner.
class CorvaneCrossPromoPlayButtonDataAsset : public TavoCrossPromoPlayMenuButtonDataAsset {
    CORVANE_OBJECT(CorvaneCrossPromoPlayButtonDataAsset, TavoCrossPromoPlayMenuButtonDataAsset)
  public:
    Color alternativePartnerBackgroundColor = Color(0, 0, 0, 0);
    Color alternativePartnerButtonColor = Color(0, 0, 0, 0);
    std::vector<int> normalOpponentIds = {1, 2, 15, 18, 19};
    std::vector<int> hardOpponentIds = {5, 7, 11, 12, 13};

    /// An ordinary promotion shows an opponent of the chosen difficulty when it has a text for
    /// one; otherwise any of its configurations.
    const TavoCrossPromoButtonAvatarConfig* PickRandomConfig() override;
};
