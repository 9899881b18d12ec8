#pragma once
#include <functional>
#include <string>

#include "goals/rewards/KivoVisualCustomizationReward.h"

class Sprite;
class Texture;
class TavoCustomizationOptions;
class TavoOnlineAvatarDefinitions;

/// The card-game layer's visual rewards (emotes, fixed avatars, hats): each finds its option in
/// the play customisation options, shows it only once unlocked, gives a picture and equips itself.
class TavoVisualCustomizationReward : public KivoVisualCustomizationReward {
    CORVANE_OBJECT(TavoVisualCustomizationReward, KivoVisualCustomizationReward)
  public:
    virtual Shared<Sprite> GetRewardSprite() = 0;
    /// Through the registry: the key unlocked, the option badged as new and made available.
    virtual void UnlockReward();
    virtual void EquipReward() {}
    bool IsRewardUnlocked() const;
    void SetRewardStatus(bool unlocked) override;
    /// The special opponent's popup for an earned reward; runs `onComplete` whatever happens.
    void ShowPopup(const std::string& rewardTypeName, std::function<void()> onComplete,
                   const std::string& alternateRewardText);

    /// The game logic's play options when they are the card-game layer's.
    static TavoCustomizationOptions* PlayOptions();
};

class TavoEmoteReward : public TavoVisualCustomizationReward {
    CORVANE_OBJECT(TavoEmoteReward, TavoVisualCustomizationReward)
  public:
    int32_t emoteID = 0;
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override;
    Shared<Sprite> GetRewardSprite() override;
    /// Puts the emote in the first slot of the first page.
    void EquipReward() override;
};

class TavoOfflineAvatarReward : public TavoVisualCustomizationReward {
    CORVANE_OBJECT(TavoOfflineAvatarReward, TavoVisualCustomizationReward)
  public:
    static constexpr int OFFLINE_AVATAR_ASSET_ID_OFFSET = 1000;
    int32_t avatarID = 0;
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override;
    Shared<Sprite> GetRewardSprite() override;
    void UnlockReward() override;
    void EquipReward() override;
    /// Null without the asset-bundle manager.
    static Shared<Sprite> GetOfflineAvatarSprite(int avatarId);
};

class TavoOnlineHatsReward : public TavoVisualCustomizationReward {
    CORVANE_OBJECT(TavoOnlineHatsReward, TavoVisualCustomizationReward)
  public:
    int32_t hatId = 0;
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override;
    Shared<Sprite> GetRewardSprite() override;
    void UnlockReward() override;
    void EquipReward() override;
    static Shared<Sprite> CreateSpriteFromImage(const Shared<Texture>& texture);

  private:
    static TavoOnlineAvatarDefinitions* Catalogue();
    /// The layer picture stays loaded while its sprite is in use.
    Shared<Texture> spriteTexture;
};
