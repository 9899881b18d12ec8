/*
 * Fills the two popups that close a competition, one for a trophy and one for a finish off the
 * podium. Each controller's Init works out the texts and pictures once and hands them to its
 * layouts through ForEachLayout, so the layouts not on display carry the same contents. The
 * elements only write to their own widgets and skip missing ones. Time left is shown as a count of
 * whole days from one day up, and as a remaining time under a day; neither is refreshed after
 * Init.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionEndPopups.h"

#include <cmath>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "core/time/KivoDateTime.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoPodiumCompetitionEndWinElement) {
    using E = TavoPodiumCompetitionEndWinElement;
    r.OwnNode(false);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("_layoutType", &E::_layoutType);
    r.Field("bodyLabel", &E::bodyLabel);
    r.Field("button", &E::button);
    r.Field("avatarRewardContainer", &E::avatarRewardContainer);
    r.Field("avatarBackgroundBanner", &E::avatarBackgroundBanner);
    r.Field("avatarIcon", &E::avatarIcon);
}

REFLECT(TavoPodiumCompetitionEndLossElement) {
    using E = TavoPodiumCompetitionEndLossElement;
    r.OwnNode(false);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("_layoutType", &E::_layoutType);
    r.Field("bodyLabel", &E::bodyLabel);
    r.Field("button", &E::button);
    r.Field("placementAvatarIcons", &E::placementAvatarIcons);
}

// bgDim belongs to the shared popup base, and each of the two controllers registers it for itself.
REFLECT(TavoPodiumCompetitionEndWinController) {
    using C = TavoPodiumCompetitionEndWinController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

REFLECT(TavoPodiumCompetitionEndLossController) {
    using C = TavoPodiumCompetitionEndLossController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

namespace {
constexpr auto WON_BODY_LINE_2 = LocKey::TavoKey("CTC_END_POPUP_WON_BODY_LINE_2");
constexpr auto LOST_BODY_LINE_2 = LocKey::TavoKey("CTC_END_POPUP_LOST_BODY_LINE_2");
constexpr auto LOST_BODY_LINE_2_NO_DATA = LocKey::TavoKey("CTC_END_POPUP_LOST_BODY_LINE_2_NO_DATA");
constexpr auto SINGLE_DAY = LocKey::TavoKey("SINGLE_DAY");
constexpr auto PLURAL_DAYS = LocKey::TavoKey("PLURAL_DAYS");

/// Whole days of real time from now to `date`, rounded down. A trophy's expiry is kept in UTC and
/// measured as it is: turned into a local time, one in the hour a clock goes back could be read as
/// the hour's other run, and a summer-time change before it would put the count an hour out.
int WholeDaysUntil(DateTime date) {
    const double days =
        KivoDateTime::RealTimeBetween(TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc(), date)
            .totalDays();
    // Converting a double outside int's range is undefined in C++, so a date extremely far in the
    // past is clamped before the cast.
    if (days < static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // Floor and not a plain cast, which rounds toward zero: 1.9 days gives 1 either way, but a
    // date six hours ago is -0.25 days and must give -1, not 0. The lost popup relies on that sign
    // to tell a past start from one later today.
    return static_cast<int>(std::floor(days));
}

// Only exactly 1 takes the singular text; 0 would take the plural.
std::string DaysText(int days) {
    return days == 1 ? KivoLocalization::Get(SINGLE_DAY, days) : KivoLocalization::Get(PLURAL_DAYS, days);
}

// Replaces whatever the button did before, so repeated calls leave one listener. An empty action
// leaves the button with none, which avoids calling an empty std::function. The lambda copies the
// action, as the caller's argument may be gone by the time of the tap.
void ReplaceListeners(const Ref<KivoTMPButton>& button, const std::function<void()>& action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener({button.get(), [action] { action(); }});
}

// The updater is a local that ends with this call, so nothing keeps the label counting down while
// the popup stays open.
void WriteRemainingTimeOnce(const Ref<Label>& label, DateTime until, const std::string& format) {
    if (!label) return;
    TavoServerTimerTextUpdater updater;
    updater.TryUpdateTimerWithServerTime(*label, until, format, false);
}
}  // namespace

template <class Element>
bool TavoPodiumCompetitionEndPopupBase<Element>::HandleBackButtonPressed() {
    // The back key and a tap on the dimmer both end here, and neither runs the button's action.
    // The result is true even when there is no UI manager to dismiss the view.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    return true;
}
// The member above is defined in this source file and not in the header, so each element type
// needs its explicit instantiation here. A third kind of popup without one would fail to link.
template class TavoPodiumCompetitionEndPopupBase<TavoPodiumCompetitionEndWinElement>;
template class TavoPodiumCompetitionEndPopupBase<TavoPodiumCompetitionEndLossElement>;

// ---- won: elements

void TavoPodiumCompetitionEndWinElement::SetOnButtonPressed(std::function<void()> onButtonPressed) {
    ReplaceListeners(button, onButtonPressed);
}

void TavoPodiumCompetitionEndWinElement::SetBodyText(const std::string& formatString,
                                                     const std::vector<std::string>& optionalFormatParameters) {
    if (!bodyLabel) return;
    std::string text = formatString;
    // Puts parameter i in place of every "{i}": "Yours for {0}" with {"3 days"} becomes "Yours for
    // 3 days". The search resumes after the inserted text, since a parameter that itself contained
    // its mark would otherwise be replaced without end.
    for (size_t i = 0; i < optionalFormatParameters.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + optionalFormatParameters[i].size()))
            text.replace(at, mark.size(), optionalFormatParameters[i]);
    }
    bodyLabel->setText(text);
}

void TavoPodiumCompetitionEndWinElement::SetBodyText(DateTime crownExpirationTime, const std::string& formatString) {
    WriteRemainingTimeOnce(bodyLabel, crownExpirationTime, formatString);
}

void TavoPodiumCompetitionEndWinElement::SetAvatarReward(const Shared<TavoAvatarTrophyReward>& reward) {
    // The container receives the reward even when it is null, while the banner changes only if the
    // reward brings a picture of its own; otherwise it keeps the sprite it had.
    if (avatarRewardContainer) avatarRewardContainer->SetDisplayedReward(reward);
    if (avatarBackgroundBanner && reward && reward->wonEventBackgroundBanner)
        avatarBackgroundBanner->setSprite(reward->wonEventBackgroundBanner);
}

void TavoPodiumCompetitionEndWinElement::SetAvatarIcon(const Shared<Sprite>& icon) {
    if (avatarIcon && icon) avatarIcon->setSprite(icon);
}

// ---- won: controller

void TavoPodiumCompetitionEndWinController::Init(TavoPodiumCompetitionEventInstance* argPodiumEventInstance,
                                                 int argPlacement, DateTime crownRewardExpirationDate,
                                                 std::function<void()> onButtonPressed) {
    // The steps of Init do not depend on each other. With a null instance or a placement without a
    // trophy the reward is left as it was, but the text, the button and the avatar are still set.
    SetBodyText(crownRewardExpirationDate);
    ForEachLayout([&](TavoPodiumCompetitionEndWinElement& e) { e.SetOnButtonPressed(onButtonPressed); });
    SetAvatarReward(argPodiumEventInstance, argPlacement);
    SetAvatarIcon();
}

void TavoPodiumCompetitionEndWinController::SetBodyText(DateTime crownRewardExpirationDate) {
    const int days = WholeDaysUntil(crownRewardExpirationDate);
    const std::string format = KivoLocalization::Get(WON_BODY_LINE_2);
    ForEachLayout([&](TavoPodiumCompetitionEndWinElement& e) {
        // Below one day a day count would say nothing useful, so the remaining time goes into the
        // same format instead: 30 hours gives 1 and the singular day text, 20 hours gives 0 and a
        // time. A date already past is negative and also takes the time branch.
        if (days < 1)
            e.SetBodyText(crownRewardExpirationDate, format);
        else
            e.SetBodyText(format, {DaysText(days)});
    });
}

void TavoPodiumCompetitionEndWinController::SetAvatarReward(TavoPodiumCompetitionEventInstance* eventInstance,
                                                            int placement) {
    if (!eventInstance || !eventInstance->GetTypedEventDefinition()) return;
    const auto& trophies = eventInstance->GetTypedEventDefinition()->topXTrophies;
    // Placement counts from 1 and the trophies from 0. With three trophies, placement 1 reads
    // index 0 and 3 reads index 2, while 0 and 4 return here. The check has to precede the
    // subtraction and the cast to size_t, which would turn -1 into a huge index.
    if (placement < 1 || placement > static_cast<int>(trophies.size())) return;
    const Shared<TavoAvatarTrophyReward>& trophy = trophies[static_cast<size_t>(placement - 1)];
    ForEachLayout([&](TavoPodiumCompetitionEndWinElement& e) { e.SetAvatarReward(trophy); });
}

void TavoPodiumCompetitionEndWinController::SetAvatarIcon() {
    // The user's own avatar, rendered or the default.
    TavoPodiumCompetitionParticipantHuman user(nullptr, 0);
    // The participant is a temporary built just to ask for the picture; the Shared sprite is held
    // separately and handed to the layouts.
    Shared<Sprite> icon = user.GetAvatar();
    ForEachLayout([&](TavoPodiumCompetitionEndWinElement& e) { e.SetAvatarIcon(icon); });
}

// ---- lost: elements

void TavoPodiumCompetitionEndLossElement::SetPlacementAvatarIcons(
    const std::vector<Shared<TavoPodiumCompetitionParticipant>>& finalParticipants) {
    // Pairs icons and participants by index and stops at the shorter list. With three icons and
    // two participants the third icon keeps its sprite; further participants are ignored. The list
    // must therefore arrive sorted, first place first.
    for (size_t i = 0; i < placementAvatarIcons.size() && i < finalParticipants.size(); ++i)
        if (placementAvatarIcons[i] && finalParticipants[i])
            placementAvatarIcons[i]->setSprite(finalParticipants[i]->GetAvatar());
}

void TavoPodiumCompetitionEndLossElement::SetOnButtonPressed(std::function<void()> onButtonPressed) {
    ReplaceListeners(button, onButtonPressed);
}

void TavoPodiumCompetitionEndLossElement::SetBodyText(const std::string& formatString,
                                                      const std::vector<std::string>& optionalFormatParameters) {
    if (!bodyLabel) return;
    std::string text = formatString;
    for (size_t i = 0; i < optionalFormatParameters.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + optionalFormatParameters[i].size()))
            text.replace(at, mark.size(), optionalFormatParameters[i]);
    }
    bodyLabel->setText(text);
}

void TavoPodiumCompetitionEndLossElement::SetBodyText(DateTime nextScheduledPodiumEventStartDate,
                                                      const std::string& formatString) {
    WriteRemainingTimeOnce(bodyLabel, nextScheduledPodiumEventStartDate, formatString);
}

// ---- lost: controller

void TavoPodiumCompetitionEndLossController::Init(TavoPodiumCompetitionEventInstance* eventInstance,
                                                  DateTime nextScheduledPodiumEventStartDate,
                                                  std::function<void()> onButtonPressed) {
    eventInstance_ = eventInstance;
    SetBodyText(nextScheduledPodiumEventStartDate);
    // Without an instance the icons keep their sprites, but the text and the button are still set.
    if (eventInstance) {
        const auto& standings = eventInstance->GetTypedProgressArchive().GetSortedParticipants(false);
        // The places' avatars share their parts' pictures.
        const TavoOnlineAvatarRenderer::LayerBatch layers;
        // The batch object above must stay in scope while the avatars are requested, which happens
        // inside SetPlacementAvatarIcons; moving this call out of the block would end the sharing
        // first.
        ForEachLayout([&](TavoPodiumCompetitionEndLossElement& e) { e.SetPlacementAvatarIcons(standings); });
    }
    ForEachLayout([&](TavoPodiumCompetitionEndLossElement& e) { e.SetOnButtonPressed(onButtonPressed); });
}

void TavoPodiumCompetitionEndLossController::SetBodyText(DateTime nextScheduledPodiumEventStartDate) {
    // DateTime::MinValue stands for no scheduled competition. It is turned into -1 without
    // measuring any time, so it joins the past dates in the branch below.
    const bool noNext = nextScheduledPodiumEventStartDate == DateTime::MinValue;
    const int days = noNext ? -1 : WholeDaysUntil(nextScheduledPodiumEventStartDate);
    const std::string format = KivoLocalization::Get(LOST_BODY_LINE_2);
    ForEachLayout([&](TavoPodiumCompetitionEndLossElement& e) {
        // Three cases: a start that is missing or past gives the text without a date, one 6 hours
        // ahead gives 0 and the remaining time, and one 50 hours ahead gives 2 and the plural day
        // text. The zero case needs its own branch because "0 days" would hide the hours left.
        if (days < 0)
            e.SetBodyText(KivoLocalization::Get(LOST_BODY_LINE_2_NO_DATA), {});
        else if (days == 0)
            e.SetBodyText(nextScheduledPodiumEventStartDate, format);
        else
            e.SetBodyText(format, {DaysText(days)});
    });
}
