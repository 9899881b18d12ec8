#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentPopupBase.h"

class Image;
class KivoButton;
class KivoTMPButton;
class Label;
class Sprite;

/// One layout of the popup for an unlocked reward: its picture, the offer to equip it, and for an
/// emote a link to the emote picker.
class TavoSpecialOpponentEquipRewardElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoSpecialOpponentEquipRewardElement, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;

    Ref<Label> headerLabel;
    Ref<Label> linkText;
    Ref<Label> bodyText;
    Ref<Image> rewardImage;
    Ref<Node> xpRewardParent;
    Ref<KivoTMPButton> closeButton;
    Ref<KivoTMPButton> equipButton;
    Ref<KivoButton> linkbutton;
    Ref<Image> linkButtonEmote;

    std::string rewardType;
    int rewardId = -1;
    Action equipAction;
    Action closeAction;
    Action completionAction;

    void Populate(const std::string& rewardTypeName, int rewardedEmoteId, const Shared<Sprite>& rewardImg,
                  Action onCompletion, Action onEquip, Action onCloseButtonClicked,
                  const std::optional<std::string>& alternateRewardText);
    void OnClosePopup(bool didEquip);
    void OnEquipReward();
    void ShowMyReactionsUI();
};

/// Tells that a special-opponent reward was unlocked and offers to equip it. Closes once, on its
/// buttons, the back key or a save in the emote picker that equips the reward.
class TavoSpecialOpponentEquipRewardController
    : public TavoSpecialOpponentPopupBase<TavoSpecialOpponentEquipRewardElement> {
    CORVANE_OBJECT(TavoSpecialOpponentEquipRewardController, Behaviour)
  public:
    using Action = std::function<void()>;

    void Populate(const std::string& rewardTypeName, int rewardedEmoteId, const Shared<Sprite>& rewardImg,
                  Action onComplete, Action onEquip, const std::optional<std::string>& alternateRewardText);
    bool HandleBackButtonPressed() override;
    bool isClosed() const { return closed_; }

  private:
    friend class TavoSpecialOpponentEquipRewardElement;
    bool closed_ = false;
};
