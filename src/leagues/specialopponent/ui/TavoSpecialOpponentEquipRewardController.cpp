/*
 * Shows an earned reward and lets the user equip it or close the popup. The controller gives each
 * layout the same actions; the layout stores them with the reward's kind and id, and its buttons
 * read them at click time. The buttons, the back key and the emote picker all end in OnClosePopup,
 * which checks the controller's closed_ flag, logs the choice, then runs the close action and the
 * completion. The emote link is a detour that closes the popup only if the emote is equipped when
 * the picker calls back.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentEquipRewardController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "analytics/events/TavoAnalyticsKeys.h"
#include "cardtable/ui/TavoUIManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "social/emotes/TavoEmoteManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(TavoSpecialOpponentEquipRewardElement) {
    using E = TavoSpecialOpponentEquipRewardElement;
    r.Field("headerLabel", &E::headerLabel).Required();
    r.Field("linkText", &E::linkText);
    r.Field("bodyText", &E::bodyText).Required();
    r.Field("rewardImage", &E::rewardImage).Required();
    r.Field("xpRewardParent", &E::xpRewardParent);
    r.Field("closeButton", &E::closeButton).Required();
    r.Field("equipButton", &E::equipButton).Required();
    r.Field("linkbutton", &E::linkbutton);
    r.Field("linkButtonEmote", &E::linkButtonEmote);
}

REFLECT(TavoSpecialOpponentEquipRewardController) {
    using C = TavoSpecialOpponentEquipRewardController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

namespace {
// Taking a pointer to member lets callers name the hook without fetching the hooks object; when
// there is none, no sound plays.
void PlayHook(KivoAudioHook TavoSpecialOpponentAudioHooks::*hook) {
    if (TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks()) (hooks->*hook).Play();
}
}  // namespace

void TavoSpecialOpponentEquipRewardElement::Populate(const std::string& rewardTypeName, int rewardedEmoteId,
                                                     const Shared<Sprite>& rewardImg, Action onCompletion,
                                                     Action onEquip, Action onCloseButtonClicked,
                                                     const std::optional<std::string>& alternateRewardText) {
    // The test is for presence, so an alternate text that is present but empty still replaces the
    // standard sentence and leaves the body blank.
    if (bodyText)
        bodyText->setText(
            alternateRewardText
                ? *alternateRewardText
                : KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_REWARD_UNLOCKED_BODY"), rewardTypeName));
    if (headerLabel)
        headerLabel->setText(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_REWARD_UNLOCKED_TITLE")));
    if (linkText) linkText->setText(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_REWARD_EMOTE_LINK")));
    if (rewardImage) rewardImage->setSprite(rewardImg);

    // The type name is more than wording: it is compared with the reward keys here and in
    // OnClosePopup, so callers have to pass the unlocalized key, such as "emote".
    rewardType = rewardTypeName;
    rewardId = rewardedEmoteId;
    equipAction = std::move(onEquip);
    closeAction = std::move(onCloseButtonClicked);
    completionAction = std::move(onCompletion);

    // The boost node and the reward image exclude each other; the sprite set above stays hidden
    // for a boost.
    const bool boost = rewardTypeName == TavoSpecialOpponentRewardDefinition::XP_BOOST_REWARD_KEY;
    if (xpRewardParent) xpRewardParent->SetActive(boost);
    if (rewardImage) rewardImage->node().SetActive(!boost);
    // A negative id means no emote: "emote" with 12 shows the link, while "emote" with -1 and
    // "hat" with 12 don't.
    const bool link =
        !boost && rewardedEmoteId >= 0 && rewardTypeName == TavoSpecialOpponentRewardDefinition::EMOTE_REWARD_KEY;
    if (linkbutton) linkbutton->node().SetActive(link);
    if (link && linkButtonEmote)
        if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance())
            linkButtonEmote->setSprite(emotes->GetEmoteSprite(rewardedEmoteId));

    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener({this, [this] { OnClosePopup(false); }});
    }
    if (equipButton) {
        equipButton->onClick.RemoveAllListeners();
        equipButton->onClick.AddListener({this, [this] {
                                              // Equipping comes before closing, since OnClosePopup
                                              // runs the opener's completion, which can then count
                                              // on the equip action having run.
                                              OnEquipReward();
                                              OnClosePopup(true);
                                          }});
    }
    if (linkbutton) {
        linkbutton->onClick.RemoveAllListeners();
        linkbutton->onClick.AddListener({this, &TavoSpecialOpponentEquipRewardElement::ShowMyReactionsUI});
    }
}

void TavoSpecialOpponentEquipRewardElement::OnClosePopup(bool didEquip) {
    // Every layout holds the same actions; the popup closes once, whichever layout was asked.
    auto* popup = node().GetComponentInParent<TavoSpecialOpponentEquipRewardController>();
    // An element without the controller above it has no flag to check, so each call goes through.
    if (popup) {
        if (popup->closed_) return;
        popup->closed_ = true;
    }
    // A hat or a boost has no name of its own here and is logged as undefined.
    std::string popupName = "undefined";
    if (rewardType == TavoSpecialOpponentRewardDefinition::EMOTE_REWARD_KEY)
        popupName = "EmojiRewardUnlock";
    else if (rewardType == TavoSpecialOpponentRewardDefinition::AVATAR_REWARD_KEY)
        popupName = "AvatarRewardUnlock";
    KivoAnalyticsManager::LogEvent(TreasureData, KivoAnalyticsKeys::POPUP_SELECTION,
                                   KivoAnalyticsKeys::POPUP_NAME_PARAM_KEY, popupName,
                                   TavoAnalyticsKeys::PARAMETER_POPUP_OPTION, didEquip ? "Equip" : "Close");
    // Copied to locals because the close action dismisses the popup; if that removes this element,
    // the completion can still run. No member is read after close().
    Action close = closeAction;
    Action completion = completionAction;
    if (close) close();
    if (completion) completion();
}

void TavoSpecialOpponentEquipRewardElement::OnEquipReward() {
    if (equipAction) equipAction();
    PlayHook(&TavoSpecialOpponentAudioHooks::earnedRewardEquipped);
}

void TavoSpecialOpponentEquipRewardElement::ShowMyReactionsUI() {
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    if (!ui) return;
    Ref<TavoSpecialOpponentEquipRewardElement> self(this);
    ui->ShowEmotePickerMenu("SpecialOpponentReward", [self] {
        // The popup may have gone by the time the picker calls back, so the Ref is tested before
        // use.
        if (!self) return;
        Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
        // An emote equipped through the picker needs no equipAction, but the close is still logged
        // as Equip. Otherwise the popup stays open.
        if (emotes && emotes->IsEmoteCurrentlyEquipped(self->rewardId)) self->OnClosePopup(true);
    });
}

void TavoSpecialOpponentEquipRewardController::Populate(const std::string& rewardTypeName, int rewardedEmoteId,
                                                        const Shared<Sprite>& rewardImg, Action onComplete,
                                                        Action onEquip,
                                                        const std::optional<std::string>& alternateRewardText) {
    ForEachLayout([&](TavoSpecialOpponentEquipRewardElement& element) {
        // onComplete and onEquip are copied rather than moved, because each layout needs its own.
        element.Populate(
            rewardTypeName, rewardedEmoteId, rewardImg, onComplete, onEquip,
            [self = Ref<TavoSpecialOpponentEquipRewardController>(this)] {
                PlayHook(&TavoSpecialOpponentAudioHooks::earnedRewardPopupClosed);
                if (self) self->DismissPopup();
            },
            alternateRewardText);
    });
}

bool TavoSpecialOpponentEquipRewardController::HandleBackButtonPressed() {
    // The back key closes without equipping and is logged as Close.
    if (auto* element = currentlyDisplayedElement()) element->OnClosePopup(false);
    return true;
}
