#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "util/localization/LocString.h"

class Sprite;
class TavoOnlineHatsReward;
class TavoSpecialOpponentLeaguesParticipantDefinition;
class TavoSpecialOpponentProgressArchive;

enum class TavoSpecialOpponentMonth : int32_t {
    JAN = 1,
    FEB = 2,
    MAR = 3,
    APR = 4,
    MAY = 5,
    JUN = 6,
    JUL = 7,
    AUG = 8,
    SEP = 9,
    OCT = 10,
    NOV = 11,
    DEC = 12
};
ENUM_NAMES(TavoSpecialOpponentMonth, JAN, FEB, MAR, APR, MAY, JUN, JUL, AUG, SEP, OCT, NOV, DEC)

using TavoSpecialOpponentRewardList = std::vector<Shared<TavoSpecialOpponentRewardDefinition>>;

/// A named alternative reward track of an opponent, chosen through remote configuration.
struct TavoSpecialOpponentRewardTrack {
    CORVANE_STRUCT(TavoSpecialOpponentRewardTrack)
  public:
    std::string rewardTrackName;
    TavoSpecialOpponentRewardList specialOpponentRewardQueue;
};

/// One month's special opponent: who it is at the table, its emote and picture, when it appears,
/// and the rewards the user earns by beating it.
class TavoSpecialOpponentDefinition : public DataAsset {
    CORVANE_OBJECT(TavoSpecialOpponentDefinition, DataAsset)
  public:
    using SpecialOpponentRewardTrack = TavoSpecialOpponentRewardTrack;

    Shared<TavoSpecialOpponentLeaguesParticipantDefinition> participantDefinition;
    int emoteAssetID = -1;
    int avatarAssetID = -1;
    TavoSpecialOpponentRewardList specialOpponentRewards;
    std::vector<SpecialOpponentRewardTrack> specialOpponentRewardsTracks;
    TavoSpecialOpponentMonth monthToAppear = TavoSpecialOpponentMonth::JAN;
    int yearToAppear = 2024;
    bool isHidden = false;
    LocString optionalCustomizedNextMatchNotification;
    /// The last answer of PopulateAvailableRewards; not saved.
    TavoSpecialOpponentRewardList availableRewards;

    int uniqueId() const;
    int month() const { return static_cast<int>(monthToAppear); }

    const TavoSpecialOpponentRewardList& GetSpecialOpponentRewardsTrack(const std::string& trackName) const;
    TavoSpecialOpponentRewardList PopulateAvailableRewards(
        const std::function<bool(const TavoSpecialOpponentRewardDefinition&)>& predicate, const std::string& trackName);
    /// The accessible rewards; a cosmetic owned from an earlier run against this opponent becomes an
    /// experience boost in its place.
    TavoSpecialOpponentRewardList GetAvailableRewards(const std::string& trackName);

    /// The first cosmetic of the track whose customisation reward is of the kind.
    Shared<TavoSpecialOpponentRewardDefinition> GetFirstCustomizationOptionRewardOfType(
        const TypeInfo& kind, const std::string& trackName) const;
    /// The first cosmetic of the archive's available rewards of the kind that is still locked.
    Shared<TavoSpecialOpponentRewardDefinition> GetFirstLockedCustomizationOptionRewardOfType(
        const TypeInfo& kind, TavoSpecialOpponentProgressArchive* archive) const;
    template <class T>
    Shared<TavoSpecialOpponentRewardDefinition> GetFirstCustomizationOptionRewardOfType(
        const std::string& trackName) const {
        return GetFirstCustomizationOptionRewardOfType(T::StaticType(), trackName);
    }
    template <class T>
    Shared<TavoSpecialOpponentRewardDefinition> GetFirstLockedCustomizationOptionRewardOfType(
        TavoSpecialOpponentProgressArchive* archive) const {
        return GetFirstLockedCustomizationOptionRewardOfType(T::StaticType(), archive);
    }

    int GetEmoteId() const;
    Shared<Sprite> GetEmoteSprite() const;
    Shared<TavoSpecialOpponentRewardDefinition> GetDefaultHat() const;
    Shared<Sprite> GetSpecialOpponentAvatarSprite() const;
    Shared<TavoSpecialOpponentProgressArchive> MakeProgressArchive() const;
    /// When the opponent leaves: the end of its month's period, counted from the user's first meeting.
    DateTime CalculateLeaveDate(const DateTime& userStartDate) const;

  protected:
    void OnLoaded() override;

  private:
    static bool IsCosmeticOf(const TypeInfo& kind, const Shared<TavoSpecialOpponentRewardDefinition>& reward);
};
