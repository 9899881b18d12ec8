#pragma once
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"

/// A special opponent as a league participant: seated only by the special-opponent manager, it
/// never promotes and is never counted among the computer players the user has seen.
class TavoSpecialOpponentLeaguesParticipantDefinition : public TavoLeaguesParticipantDefinition {
    CORVANE_OBJECT(TavoSpecialOpponentLeaguesParticipantDefinition, TavoLeaguesParticipantDefinition)
  public:
    bool SupportsAutomaticMatching() const override { return false; }
    bool SupportsPromotion() const override { return false; }
    bool SupportsSeenTracking() const override { return false; }
    /// The opponent's own picture; the leagues avatar of its file id without one.
    Shared<Sprite> GetAvatarSprite() const override;
};
