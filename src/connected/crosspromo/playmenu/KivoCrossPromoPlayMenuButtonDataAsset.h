#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/ui/TavoCardGameValues.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

class KivoCrossPromoPlayMenuButtonPromo;
class Sprite;

/// One app that the play menu may promote, carried in content: it builds the run-time promotion
/// that the play-menu manager shows.
class KivoCrossPromoPlayMenuButtonDataAsset : public DataAsset {
    CORVANE_OBJECT(KivoCrossPromoPlayMenuButtonDataAsset, DataAsset)
  public:
    Shared<KivoCrossPromoPlayMenuButtonPromo> promoPlayButton;
    /// The promotion's identity, which the game saves to keep its rotation.
    std::string typeId;
    Shared<Sprite> appIcon;
    std::string androidPackageName;
    std::string iOSAppUrl;
    std::string iTunesProductIdentifier;
    std::string qnxClickLinkAndroid;
    std::string qnxImpressionLinkAndroid;
    std::string qnxClickLinkIOS;
    std::string qnxImpressionLinkIOS;
    std::string analyticsAppName;

    /// Builds the promotion named after this asset; texts, colours and the small picture stay for
    /// the game to fill.
    void SetKivoCrossPromoPlayMenuButtonPromoObject(Delegate<void()> clickAction);
    const Shared<KivoCrossPromoPlayMenuButtonPromo>& GetPromoPlayButton() const { return promoPlayButton; }
};

/// The card-game layer's promotion: a text and colours per computer player whose face it shows.
class TavoCrossPromoPlayMenuButtonDataAsset : public KivoCrossPromoPlayMenuButtonDataAsset {
    CORVANE_OBJECT(TavoCrossPromoPlayMenuButtonDataAsset, KivoCrossPromoPlayMenuButtonDataAsset)
  public:
    /// The featured promotion, which the game brings round on a rotation of its own.
    bool isPremiumPromo = false;
    std::vector<TavoCrossPromoButtonAvatarConfig> avatars;
    Color backgroundColor = Color(0, 0, 0, 0);
    Color buttonColor = Color(0, 0, 0, 0);
    LocString buttonText;
    LocString fallbackResponse;

    /// None without avatars; otherwise one of them, evenly.
    virtual const TavoCrossPromoButtonAvatarConfig* PickRandomConfig();
    /// A later entry with the same id wins.
    const TavoCrossPromoButtonAvatarConfig* GetAvatarConfigById(int avatarId);
    std::string GetDescriptionTextByAvatarId(int avatarId);
    std::optional<LocString> GetTextWithAvatarID(int avatarId);
    std::optional<std::string> GetAnalyticsWithAvatarId(int avatarId);

  private:
    std::map<int, const TavoCrossPromoButtonAvatarConfig*> avatarsById_;
    bool avatarsIndexed_ = false;
};
