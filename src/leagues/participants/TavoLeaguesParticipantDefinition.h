#pragma once
#include <cstddef>
#include <string>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Sprite;

/// Who a league participant is: display name (the object's name), identity and avatar number.
/// Definitions are shared by identity: the configuration, the tier's records and the seats hold the
/// same objects. Id 1 is always the user.
class TavoLeaguesParticipantDefinition : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesParticipantDefinition, DataAsset)
  public:
    static constexpr int HUMAN_PLAYER_UNIQUE_ID = 1;
    static constexpr const char* AVATAR_LEAGUES_ASSET_TYPE = "AVATAR_LEAGUES";

    int uniqueId = 0;
    int uniqueFileId = 0;
    std::string assetBundleName;

    static Shared<TavoLeaguesParticipantDefinition> Make(int uniqueId, const std::string& name);

    /// A hash of `uniqueId` alone.
    virtual size_t GetHashCode() const;
    /// The same object or an equal `uniqueId`; false for none.
    virtual bool Equals(const TavoLeaguesParticipantDefinition* other) const;
    virtual bool SupportsAutomaticMatching() const { return true; }
    virtual bool SupportsPromotion() const { return true; }
    virtual bool SupportsSeenTracking() const { return true; }
    /// The picture of `uniqueFileId` among the leagues avatars; none while no bundle serves it.
    virtual Shared<Sprite> GetAvatarSprite() const;
    virtual std::string GetName() const { return name(); }
    virtual void SetName(const std::string& text) { setName(text); }
    bool IsHumanPlayer() const { return uniqueId == HUMAN_PLAYER_UNIQUE_ID; }
};
