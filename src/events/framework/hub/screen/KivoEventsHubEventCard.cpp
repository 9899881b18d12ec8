/*
 * Fills one hub card's widgets from an event instance and reports taps on the card. Configure
 * stores the instance and runs the update steps in turn, while UpdateEventTimeState repeats just
 * the time text and the playable state. The theme step has to come before the playable one,
 * because the locked look depends on the overlay sprite that the theme step sets. Taps on either
 * button end in OnSelected, which hands the stored instance to the stored callback. Widget
 * references are tested for null before use, so a card may lack some of them.
 */
#include "events/framework/hub/screen/KivoEventsHubEventCard.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "events/framework/hub/KivoEventsHubTexts.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoEventsHubEventCard) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using C = KivoEventsHubEventCard;
    r.Field("eventTitleText", &C::eventTitleText);
    r.Field("eventTimerText", &C::eventTimerText);
    r.Field("headerImage", &C::headerImage);
    r.Field("footerImage", &C::footerImage);
    r.Field("hubBackgroundImage", &C::hubBackgroundImage);
    r.Field("previewImage", &C::previewImage);
    r.Field("previewShadow", &C::previewShadow);
    r.Field("previewLock", &C::previewLock);
    r.Field("previewOverlayImage", &C::previewOverlayImage);
    r.Field("previewImageButton", &C::previewImageButton);
    r.Field("eventCompletedImage", &C::eventCompletedImage);
    r.Field("eventComingSoonImage", &C::eventComingSoonImage);
    r.Field("playButton", &C::playButton);
    r.Field("progressionSlider", &C::progressionSlider);
    r.Field("progressionText", &C::progressionText);
    r.Field("iconProgressBarContainer", &C::iconProgressBarContainer);
    r.Field("iconValuesWidthHeight", &C::iconValuesWidthHeight);
    // A card's badge sits on its picture's parent.
    r.Check([](const C& card, auto& problems) {
        // A card without a preview picture passes the check; only a picture that has no parent is
        // reported.
        if (card.previewImage && !card.previewImage->node().parent())
            problems.push_back("previewImage must have a parent: the card's badge goes there");
    });
}

namespace {
// Tolerates an unset node, so callers can switch the optional markers without testing them first.
void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

// A null instance replaces the stored one but leaves the widgets as they were, since each step
// below reads from the event.
void KivoEventsHubEventCard::Configure(const Shared<KivoIEventInstance>& instance) {
    currentEventInstance_ = instance;
    if (!instance) return;
    if (eventTitleText) {
        Shared<KivoIEventDefinition> definition = instance->GetDefinition();
        // An event without a definition gets an empty title, which also clears a name left by an
        // event shown earlier on this card.
        eventTitleText->setText(definition ? definition->GetEventName().Get() : std::string());
    }
    UpdateEventCardTheme(*instance);
    UpdateEventTimeText(*instance);
    UpdateEventPlayableStatus(*instance);
    UpdateProgressionBar(*instance);
    UpdateIconProgressBar(*instance);
}

// The buttons are bound to OnSelected and not to the callback itself, so callback and event are
// both read at the time of the tap. A later Configure changes what a tap reports without touching
// the listeners.
void KivoEventsHubEventCard::SetPlayButtonCallback(SelectCallback callback) {
    selectCallback_ = std::move(callback);
    if (playButton) playButton->onClick.AddListener({this, &KivoEventsHubEventCard::OnSelected});
    if (previewImageButton) previewImageButton->onClick.AddListener({this, &KivoEventsHubEventCard::OnSelected});
}

void KivoEventsHubEventCard::OnSelected() {
    // The local copy keeps the delegate alive for the whole call, even if the handler sets another
    // callback on this card.
    SelectCallback callback = selectCallback_;
    DelegateExtensions::InvokeNullCheck(callback, currentEventInstance_);
}

void KivoEventsHubEventCard::UpdateEventCardTheme(const KivoIEventInstance& instance) {
    // Without a theme the colours and the background's drawing settings stay as they are; the
    // pictures further down are set either way.
    if (const KivoEventHubWidgetThemeDefinition* theme = instance.GetEventHubTheme()) {
        if (headerImage) headerImage->setColor(theme->headerColor);
        if (footerImage) footerImage->setColor(theme->footerColor);
        if (hubBackgroundImage) {
            hubBackgroundImage->setType(theme->backgroundImageSettings.backgroundImageType);
            hubBackgroundImage->setPreserveAspect(theme->backgroundImageSettings.preserveAspectRatio);
            hubBackgroundImage->setPixelsPerUnitMultiplier(theme->backgroundImageSettings.pixelsPerUnitMultiplier);
        }
    }
    if (previewImage) previewImage->setSprite(GetEventHubIconToShow(instance));
    Shared<Sprite> shadow = instance.GetEventHubIconShadow();
    Shared<Sprite> overlay = instance.GetEventHubIconLockedOverlay();
    // With a shadow the overlay image is enabled even when its sprite is null; without one it is
    // enabled only if it has a sprite. Being enabled is not enough to be seen:
    // SetPreviewImageLockedState must also have made the overlay's node active.
    if (shadow) {
        if (previewShadow) {
            previewShadow->setSprite(shadow);
            previewShadow->setEnabled(true);
        }
        if (previewOverlayImage) {
            previewOverlayImage->setSprite(overlay);
            previewOverlayImage->setEnabled(true);
        }
    } else {
        if (previewShadow) previewShadow->setEnabled(false);
        if (previewOverlayImage) {
            previewOverlayImage->setSprite(overlay);
            previewOverlayImage->setEnabled(static_cast<bool>(overlay));
        }
    }
    if (hubBackgroundImage) hubBackgroundImage->setSprite(instance.GetEventHubBackground());
}

void KivoEventsHubEventCard::UpdateEventTimeText(const KivoIEventInstance& instance) {
    using namespace kivo_events_hub_texts;
    if (!eventTimerText) return;
    // An upcoming event counts down to its start, any other event to its end.
    const bool upcoming = instance.IsEventUpcoming();
    const TimeSpan span = upcoming ? instance.GetTimeUntilEventStarts() : instance.GetTimeRemainingInEvent();
    std::string text = KivoLocalization::Get(upcoming ? STARTS_IN : ENDS_IN) + " ";
    // The total length picks the format: 5.5 hours takes the hours and minutes text, 30 hours the
    // days and hours text.
    if (span.totalHours() <= 24)
        text += KivoLocalization::Get(TIME_HOURS_MINUTES, span.hours(), span.minutes());
    else
        text += KivoLocalization::Get(TIME_DAYS_HOURS, span.days(), span.hours());
    eventTimerText->setText(text);
}

void KivoEventsHubEventCard::UpdateEventPlayableStatus(const KivoIEventInstance& instance) {
    // Interactable is tested first and wins over the other states: an event that is completed but
    // still interactable keeps its play button and shows no completed marker.
    if (instance.IsEventCardInteractable()) {
        if (playButton) {
            playButton->node().SetActive(true);
            if (playButton->label) playButton->label->setText(instance.GetEventCardButtonText());
        }
        if (previewImageButton) previewImageButton->setInteractable(true);
        SetActive(eventComingSoonImage, false);
        SetActive(eventCompletedImage, false);
        SetPreviewImageLockedState(false);
        return;
    }
    if (playButton) playButton->node().SetActive(false);
    if (previewImageButton) previewImageButton->setInteractable(false);
    // Completed is tested before upcoming, and only an upcoming event gets the locked look.
    if (instance.IsEventCompleted()) {
        SetActive(eventComingSoonImage, false);
        SetActive(eventCompletedImage, true);
        SetPreviewImageLockedState(false);
    } else if (instance.IsEventUpcoming()) {
        SetActive(eventComingSoonImage, true);
        SetActive(eventCompletedImage, false);
        SetPreviewImageLockedState(true);
    }
}

void KivoEventsHubEventCard::UpdateProgressionBar(const KivoIEventInstance& instance) {
    // An upcoming event shows no progress bar, whatever its instance asks for.
    const bool shown = instance.ShouldShowProgressBarInEventsHub() && !instance.IsEventUpcoming();
    if (progressionSlider) progressionSlider->node().SetActive(shown);
    if (!shown) return;
    const int progress = instance.GetEventProgress();
    const int levels = instance.GetNumberOfLevelsInEvent();
    if (progressionText) progressionText->setText(Format("{0}/{1}", progress, levels));
    // The slider takes a fraction: 3 of 12 levels gives 0.25. The clamp holds progress past the
    // last level at 1, though the text still shows the raw numbers, and zero levels give 0 instead
    // of a division by zero.
    if (progressionSlider)
        progressionSlider->setValue(
            levels > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(levels), 0.0f, 1.0f) : 0.0f);
}

// Icons below the earned count show their reward sprites, the one right after them shows the empty
// icon, and the rest are hidden. With 5 icons and 2 earned, icons 0 and 1 are earned, 2 is empty,
// and 3 and 4 are off.
void KivoEventsHubEventCard::UpdateIconProgressBar(const KivoIEventInstance& instance) {
    if (!iconProgressBarContainer) return;
    if (!instance.ShouldShowIconProgressBarInEventsHub() || instance.IsEventUpcoming()) {
        iconProgressBarContainer->node().SetActive(false);
        return;
    }
    Shared<KivoIEventDefinition> definition = instance.GetDefinition();
    // The icons are made on the first update that has a definition, then reused by later updates.
    if (iconProgressBarList.empty() && definition)
        CreateIconProgressBar(*definition, instance.GetMaxNumberOfIconsToDisplayInEventsHub());
    Shared<KivoIEventRewardsStatus> status = instance.GetRewardsStatus();
    // A missing rewards status counts as nothing earned, so icon 0 becomes the empty one.
    const int earned = status ? status->GetCurrentRewardStatusValue() : 0;
    const int count = static_cast<int>(iconProgressBarList.size());
    for (int i = 0; i < count; ++i) {
        Image* icon = iconProgressBarList[static_cast<size_t>(i)].get();
        if (!icon) continue;
        const bool isEarned = i < earned;
        icon->node().SetActive(isEarned);
        if (isEarned) icon->setSprite(instance.GetEventHubBarIcon(i));
    }
    const KivoIEventAssets* assets = definition ? definition->assets() : nullptr;
    Shared<Sprite> empty = assets ? assets->eventHubIconBarEmptyIcon() : Shared<Sprite>();
    // With 5 of 5 earned the index would be 5, one past the end, so a full row has no empty icon.
    // The loop above has just switched this icon off, which is why it is activated again here.
    if (empty && earned >= 0 && earned < count) {
        if (Image* next = iconProgressBarList[static_cast<size_t>(earned)].get()) {
            next->setSprite(empty);
            next->node().SetActive(true);
        }
    }
    // An earlier update may have hidden the container, so it is switched on again.
    iconProgressBarContainer->node().SetActive(true);
}

// Refreshes only what changes as time passes. An event that becomes interactable gains its play
// button this way, with theme and progress left alone.
void KivoEventsHubEventCard::UpdateEventTimeState(const KivoIEventInstance& instance) {
    UpdateEventTimeText(instance);
    UpdateEventPlayableStatus(instance);
}

// Appends to iconProgressBarList without clearing it, so the caller first checks that the list is
// empty. A count of zero or less makes no icons.
void KivoEventsHubEventCard::CreateIconProgressBar(const KivoIEventDefinition& definition, int count) {
    if (!iconProgressBarContainer) return;
    const KivoIEventAssets* assets = definition.assets();
    for (int i = 0; i < count; ++i) {
        Node* iconNode = Node::Create(Format("Icon_{0}", i), nullptr, &RectTransform::StaticType());
        auto* image = iconNode->AddComponent<Image>();
        iconNode->SetParent(&iconProgressBarContainer->node(), false);
        if (auto* rect = iconNode->transformAs<RectTransform>()) rect->setSizeDelta(iconValuesWidthHeight);
        // The icons are decoration and must not catch taps meant for the card.
        image->raycastTarget = false;
        if (assets) image->setSprite(assets->eventHubIconBarEmptyIcon());
        // Hidden until UpdateIconProgressBar decides which icons to show.
        iconNode->SetActive(false);
        iconProgressBarList.emplace_back(image);
    }
}

// The lock mark follows the flag alone, while the overlay also needs a sprite. That sprite is read
// from the image, so it must be set before this runs.
void KivoEventsHubEventCard::SetPreviewImageLockedState(bool locked) {
    if (previewOverlayImage)
        previewOverlayImage->node().SetActive(locked && static_cast<bool>(previewOverlayImage->sprite()));
    if (previewLock) previewLock->node().SetActive(locked);
}

Shared<Sprite> KivoEventsHubEventCard::GetEventHubIconToShow(const KivoIEventInstance& instance) const {
    return instance.GetEventHubIcon();
}
