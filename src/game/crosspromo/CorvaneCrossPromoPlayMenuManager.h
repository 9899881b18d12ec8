#pragma once
#include <string>
#include <vector>

#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuManager.h"
#include "engine/base/Shared.h"

class CorvaneCrossPromoPlayButtonDataAsset;

/// Chooses which of the maker's apps the play menu's card promotes: the app promotions in turn,
/// skipping installed apps, the featured one every few turns, and now and then the user's partner
/// as the face on the card. The rotation is saved, so it goes on across restarts.
class CorvaneCrossPromoPlayMenuManager : public KivoCrossPromoPlayMenuManager {
    CORVANE_OBJECT(CorvaneCrossPromoPlayMenuManager, KivoCrossPromoPlayMenuManager)
  public:
    static constexpr const char* CURRENT_PROMOTION_TYPE_ID_KEY = "CurrentPromotionTypeId";
    static constexpr const char* CURRENT_PROMOTION_AVATAR_ID_KEY = "CurrentPromotionAvatarId";
    static constexpr const char* CURRENT_PROMOTION_IS_PARTNER_KEY = "CurrentPromotionIsPartner";
    static constexpr const char* CURRENT_PROMOTION_WAS_SEEN_KEY = "CurrentPromotionWasSeen";
    static constexpr const char* CYCLES_SINCE_PREMIUM_KEY = "CyclesSinceLastVisiblePremiumPromo";
    static constexpr const char* CYCLES_SINCE_PARTNER_KEY = "CyclesSinceLastVisiblePartnerPromo";
    static constexpr const char* GAMES_SINCE_CROSS_PROMO_KEY = "GamesSinceLastVisibleCrossPromo";
    static constexpr const char* PARTNER_GENERIC_ANALYTICS_NAME = "partner_generic";

    static constexpr int MIN_GAMES_BETWEEN_PROMOTIONS = 1;
    static constexpr int MIN_GAMES_WON_REQUIRED = 1;
    static constexpr int CYCLES_BEFORE_PREMIUM = 2;
    static constexpr int CYCLES_BEFORE_PARTNER = 4;

    /// The scene's play-menu promotion manager when it is the game's; none otherwise.
    static CorvaneCrossPromoPlayMenuManager* gameInstance();

    /// In rotation order.
    std::vector<Shared<CorvaneCrossPromoPlayButtonDataAsset>> appPromoList;
    /// The featured promotion; may be absent.
    Shared<CorvaneCrossPromoPlayButtonDataAsset> premiumPromoList;

    std::string currentPromoTypeId;
    int currentPromoAvatarId = 0;
    bool currentPromoIsPartner = false;
    bool currentPromoHasBeenSeen = false;
    int cyclesSinceLastVisiblePremiumPromo = 0;
    int cyclesSinceLastVisiblePartnerPromo = 0;
    int gamesSinceLastVisibleCrossPromo = 0;
    Shared<CorvaneCrossPromoPlayButtonDataAsset> currentSelection;

    void DoFirstUpdate() override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    bool ReadyToShowPromotion() override;
    void UpdatePromotionUI(KivoCrossPromoPlayMenuButtonUI& view) override;

    void OnNewGameStarted();
    void CrossPromoClickAction();
    void AssignNewPromotion();
    std::string GetAvatarAnalyticsName();

    Shared<CorvaneCrossPromoPlayButtonDataAsset> FindNextPromoConfig();
    int FindNextNotDownloadedGameIndex();
    int GetCycleOfAppPromoByTypeId(const std::string& typeId) const;
    Shared<CorvaneCrossPromoPlayButtonDataAsset> GetPromoByTypeId(const std::string& typeId) const;

  protected:
    void OnCreated() override;

  private:
    static bool IsInstalled(const CorvaneCrossPromoPlayButtonDataAsset& asset);
    bool PremiumPromoAvailable() const;
};
