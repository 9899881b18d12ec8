#include "events/braintraining/ui/KivoBrainTrainingEventPageController.h"

#include <limits>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/LayoutElement.h"
#include "events/braintraining/KivoBrainTrainingEventInstance.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/KivoBrainTrainingEventsTexts.h"
#include "events/braintraining/ui/KivoBrainTrainingAnimationConfig.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/audio/KivoAudioManager.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace texts = kivo_brain_training_events_texts;

REFLECT(KivoBrainTrainingEventPageBadgeHelper) {
    using T = KivoBrainTrainingEventPageBadgeHelper;
    r.Field("badgeImage", &T::badgeImage);
    r.Field("badgeRectTransform", &T::badgeRectTransform);
    r.Field("badgeCanvasGroup", &T::badgeCanvasGroup);
    r.Field("badgeLayoutElement", &T::badgeLayoutElement);
}

REFLECT_STRUCT(BrainTrainingPageGameTypeComponents) {
    using T = BrainTrainingPageGameTypeComponents;
    r.Field("headerText", &T::headerText);
    r.Field("descText", &T::descText);
    r.Field("iconImage", &T::iconImage);
    r.Field("brainFillImage", &T::brainFillImage);
    r.Field("scoreBackgroundImage", &T::scoreBackgroundImage);
    r.Field("headerBackgroundImage", &T::headerBackgroundImage);
    r.Field("groupImageButton", &T::groupImageButton);
    r.Field("pointRectTransform", &T::pointRectTransform);
    r.Field("pointText", &T::pointText);
    r.Field("pointSlider", &T::pointSlider);
    r.Field("brainAwardAnimationTargetPosition", &T::brainAwardAnimationTargetPosition);
}

REFLECT(KivoBrainTrainingEventPageElements) {
    using T = KivoBrainTrainingEventPageElements;
    r.Field("brainTrainingEventPageCanvasGroup", &T::brainTrainingEventPageCanvasGroup);
    r.Field("headerText", &T::headerText);
    r.Field("textCountdownTimer", &T::textCountdownTimer);
    r.Field("backgroundImage", &T::backgroundImage);
    r.Field("cardGameSectionComponents", &T::cardGameSectionComponents);
    r.Field("miniGameSectionComponents", &T::miniGameSectionComponents);
    r.Field("badgeProgressTransform", &T::badgeProgressTransform);
    r.Field("brainTrainingBadge", &T::brainTrainingBadge);
    r.Field("brainBulbImage", &T::brainBulbImage);
    r.Field("brainLightRays", &T::brainLightRays);
    r.Field("brainLightRaysCanvasGroup", &T::brainLightRaysCanvasGroup);
    r.Field("backButton", &T::backButton);
    r.Field("playMiniGameButton", &T::playMiniGameButton);
    r.Field("playMiniGameButtonText", &T::playMiniGameButtonText);
    r.Field("settingsButton", &T::settingsButton);
    r.Field("ftueButton", &T::ftueButton);
    r.Field("rewardsButton", &T::rewardsButton);
    r.Field("rewardsImageReference", &T::rewardsImageReference);
    r.Field("smallConfetti", &T::smallConfetti);
    r.Field("finalConfettiCeleb", &T::finalConfettiCeleb);
    r.Field("completeButtonFlasher", &T::completeButtonFlasher);
}

REFLECT(KivoBrainTrainingEventPageController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoBrainTrainingEventPageController::layoutPrefabs);
}

namespace {
using Tier = KivoBrainTrainingEventBadgeTier;

Ref<KivoBrainTrainingEventsManager> Manager() { return KivoBrainTrainingEventsManager::instance(); }

void SetText(Label* label, const std::string& text) {
    if (label) label->setText(text);
}

void Tint(Image* image, const Color& color) {
    if (image) image->setColor(color);
}

/// An unset text reads as nothing rather than as a missing translation.
std::string Loc(const LocString& text) { return text.IsValid() ? text.Get() : std::string(); }

Shared<KivoBrainTrainingEventAssets> AssetsOf(const KivoBrainTrainingEventInstance& event) {
    Shared<KivoBrainTrainingEventDefinition> definition = event.eventDefinition();
    return definition ? definition->brainTrainingEventAssets() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- a badge slot

void KivoBrainTrainingEventPageBadgeHelper::SetBadgeImage(const Shared<Sprite>& sprite) {
    if (badgeImage) badgeImage->setSprite(sprite);
}

// ---------------------------------------------------------------- one layout

KivoGameManagerBase* KivoBrainTrainingEventPageElements::gameManagerBase() const {
    return KivoGameManagerBase::instance().get();
}

const KivoBrainTrainingAnimationConfig* KivoBrainTrainingEventPageElements::animationConfig() const {
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    return manager ? manager->animationConfig.get() : nullptr;
}

std::string KivoBrainTrainingEventPageElements::GetFormattedPointsText(int32_t current, int32_t max) const {
    if (current == max) return pointsFullText;
    return Format("{0} / {1}", current, max);
}

void KivoBrainTrainingEventPageElements::ConfigureGameTypeComponents(GameTypeComponents& components,
                                                                     const BrainTrainingEventGameType& gameData,
                                                                     const Shared<Sprite>& iconSprite,
                                                                     bool formatWithAppTitle) {
    SetText(components.headerText.get(), Loc(gameData.brainGameName));
    std::string description = Loc(gameData.brainGameDescription);
    if (formatWithAppTitle) {
        KivoGameManagerBase* game = gameManagerBase();
        description = Format(description, game ? game->GetAppTitle() : std::string());
    }
    SetText(components.descText.get(), description);
    if (components.iconImage) components.iconImage->setSprite(iconSprite);
    Tint(components.brainFillImage.get(), gameData.brainGameColor);
    Tint(components.scoreBackgroundImage.get(), gameData.brainGameColor);
    Tint(components.headerBackgroundImage.get(), gameData.brainGameColor);
}

void KivoBrainTrainingEventPageElements::ConfigureBrainTrainingEvent(
    const Shared<KivoBrainTrainingEventInstance>& event, KivoMiniGameBase*, bool hasPendingBadgeAnimation,
    bool isLayoutActive) {
    activeEvent = event;
    if (!event) return;
    Shared<KivoBrainTrainingEventDefinition> definition = event->eventDefinition();
    SetText(headerText.get(), definition ? Loc(definition->GetEventName()) : std::string());
    pointsFullText = KivoLocalization::Get(texts::POINTS_FULL);
    Shared<KivoBrainTrainingEventAssets> assets = AssetsOf(*event);
    if (backgroundImage && definition) {
        backgroundImage->setSprite(assets ? assets->eventPageBackground() : nullptr);
        backgroundImage->setColor(definition->eventPageBackgroundColor());
    }
    if (definition) {
        ConfigureGameTypeComponents(cardGameSectionComponents, definition->cardGameTypeData(),
                                    assets ? assets->eventPageCardIcon() : nullptr, true);
        ConfigureGameTypeComponents(miniGameSectionComponents, definition->miniGameTypeData(),
                                    assets ? assets->eventPageMiniGameIcon() : nullptr, false);
    }
    SetText(playMiniGameButtonText.get(),
            event->IsEventCompleted()
                ? KivoLocalization::Get(texts::COMPLETED_BUTTON)
                : (definition ? Loc(definition->eventPageNewMiniGameButtonText()) : std::string()));

    currentCardPoint = event->cardGamePoints;
    currentMiniGamePoint = event->miniGamePoints;
    const KivoBrainTrainingEventTierPointsConfig* tier = event->GetCurrentTierPointsConfig();
    maxCardPoint = tier ? tier->cardGamePointsRequired() : 0;
    maxMiniGamePoint = tier ? tier->miniGamePointsRequired() : 0;
    maxRewardCardPoint = maxCardPoint;
    maxRewardMiniGamePoint = maxMiniGamePoint;
    cardGameAnimationStartPoints = event->cardGameAnimationStartPoints;
    miniGameAnimationStartPoints = event->miniGameAnimationStartPoints;
    if (hasPendingBadgeAnimation) {
        badgeRewardsCollectionAfterAnimation = true;
        Shared<KivoBrainTrainingEventRewardsStatus> status = event->rewardsStatus();
        const KivoBrainTrainingEventTierPointsConfig* completed =
            status ? event->GetTierPointsConfig(status->highestCompletedBadgeTier) : nullptr;
        if (completed) {
            maxRewardCardPoint = completed->cardGamePointsRequired();
            maxRewardMiniGamePoint = completed->miniGamePointsRequired();
        }
    }

    ConfigureBadgeProgression(event, hasPendingBadgeAnimation, isLayoutActive);
    AnimatePointsTextAndSliders(event, hasPendingBadgeAnimation, isLayoutActive);
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (hub && hub->ShouldBadgeRewardCollection() && rewardsImageReference)
        KivoBadge::Attach(rewardsImageReference.get());
}

void KivoBrainTrainingEventPageElements::ConfigureBadgeProgression(const Shared<KivoBrainTrainingEventInstance>& event,
                                                                   bool hasPendingBadgeAnimation, bool isLayoutActive) {
    if (!event) {
        KivoLogger::LogError("Active Event is null, Check the event hub");
        return;
    }
    Shared<KivoBrainTrainingEventRewardsStatus> status = event->rewardsStatus();
    const int32_t highest = status ? int32_t(status->highestCompletedBadgeTier) : 0;
    const int32_t current = int32_t(event->currentTier);
    badgeComponents.clear();
    if (badgeProgressTransform)
        for (Node* child : badgeProgressTransform->node().children()) Destroy(child);
    Shared<KivoBrainTrainingEventAssets> assets = AssetsOf(*event);
    Shared<Sprite> blank = assets ? assets->blankBadgeSprite() : nullptr;
    if (brainTrainingBadge && badgeProgressTransform) {
        for (int32_t i = 0; i < KivoBrainTrainingEventInstance::MAX_TIER; ++i) {
            Node* copy = Instantiate(brainTrainingBadge->node(), &badgeProgressTransform->node());
            auto* slot = copy ? copy->GetComponent<KivoBrainTrainingEventPageBadgeHelper>() : nullptr;
            if (!slot) continue;
            copy->setName(Format("badge_{0}", i));
            slot->SetBadgeImage(blank);
            copy->SetActive(false);
            badgeComponents.emplace_back(slot);
        }
    }
    auto slotAt = [this](int32_t index) -> KivoBrainTrainingEventPageBadgeHelper* {
        return index >= 0 && size_t(index) < badgeComponents.size() ? badgeComponents[size_t(index)].get() : nullptr;
    };
    // During a celebration on the shown layout the celebrated slot stays blank until its badge lands.
    const int32_t lastEarned = hasPendingBadgeAnimation && isLayoutActive ? highest - 1 : current - 1;
    for (int32_t tier = 1; tier <= lastEarned; ++tier) {
        if (KivoBrainTrainingEventPageBadgeHelper* slot = slotAt(tier - 1)) {
            slot->node().SetActive(true);
            slot->SetBadgeImage(assets ? assets->GetBadgeSpriteForTier(Tier(tier)) : nullptr);
        }
    }
    if (KivoBrainTrainingEventPageBadgeHelper* slot = slotAt(current - 1)) {
        slot->node().SetActive(true);
        if (event->currentTier == Tier::Fourth && event->IsEventCompleted() && !hasPendingBadgeAnimation)
            slot->SetBadgeImage(assets ? assets->GetBadgeSpriteForTier(Tier::Fourth) : nullptr);
    }
}

void KivoBrainTrainingEventPageElements::SetTimeLeftString(const std::string& text) {
    SetText(textCountdownTimer.get(), text);
}

void KivoBrainTrainingEventPageElements::HandleEventPageInteractivity(bool isLayoutActive) {
    if (!activeEvent || !brainTrainingEventPageCanvasGroup) return;
    const bool animating = activeEvent->isBadgeAnimating || activeEvent->areCardGamePointsAnimating ||
                           activeEvent->areMiniGamePointsAnimating;
    brainTrainingEventPageCanvasGroup->setInteractable(isLayoutActive && !animating);
}

void KivoBrainTrainingEventPageElements::HandleScreenSizeChanged(bool isLayoutActive) {
    CancelAllAnimation(isLayoutActive);
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopAllAudio(false);
}

void KivoBrainTrainingEventPageElements::SetCompleteButtonFlashing(bool flashing) {
    if (completeButtonFlasher)
        completeButtonFlasher->SetFlashing(flashing, 0.8f, 1.5f, 0.2f, true, std::numeric_limits<float>::max());
}

void KivoBrainTrainingEventPageElements::SetButtonAction(Button* button, Action action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(Delegate<void()>::Unowned([action] { DelegateExtensions::InvokeNullCheck(action); }));
}

void KivoBrainTrainingEventPageElements::SetBackButtonCallback(Action action) {
    SetButtonAction(backButton.get(), std::move(action));
}
void KivoBrainTrainingEventPageElements::SetPlayMiniGameButtonCallback(Action action) {
    SetButtonAction(playMiniGameButton.get(), std::move(action));
}
void KivoBrainTrainingEventPageElements::SetSettingsButtonCallback(Action action) {
    SetButtonAction(settingsButton.get(), std::move(action));
}
void KivoBrainTrainingEventPageElements::SetFTUEButtonCallback(Action action) {
    SetButtonAction(ftueButton.get(), std::move(action));
}
void KivoBrainTrainingEventPageElements::SetRewardsButtonCallback(Action action) {
    if (!rewardsButton) return;
    rewardsButton->onClick.RemoveAllListeners();
    rewardsButton->onClick.AddListener({this, [this, action] {
                                            if (rewardsImageReference) KivoBadge::Remove(rewardsImageReference.get());
                                            DelegateExtensions::InvokeNullCheck(action);
                                        }});
}
void KivoBrainTrainingEventPageElements::SetMiniGameImgButtonCallback(Action action) {
    SetButtonAction(miniGameSectionComponents.groupImageButton.get(), std::move(action));
}
void KivoBrainTrainingEventPageElements::SetCardGameImgButtonCallback(Action action) {
    SetButtonAction(cardGameSectionComponents.groupImageButton.get(), std::move(action));
}

// ---------------------------------------------------------------- the page's motion

void KivoBrainTrainingEventPageElements::AnimatePointSlider(GameTypeComponents& components, int32_t points,
                                                            int32_t max) {
    if (components.pointSlider) components.pointSlider->setValue(max > 0 ? float(points) / float(max) : 0.0f);
}

void KivoBrainTrainingEventPageElements::AnimatePointsTextAndSliders(
    const Shared<KivoBrainTrainingEventInstance>& event, bool hasPendingBadgeAnimation, bool isLayoutActive) {
    if (!event) return;
    // A badge just earned shows its tier's full meters; it lands in its slot at once.
    if (hasPendingBadgeAnimation) {
        SetText(cardGameSectionComponents.pointText.get(),
                GetFormattedPointsText(maxRewardCardPoint, maxRewardCardPoint));
        SetText(miniGameSectionComponents.pointText.get(),
                GetFormattedPointsText(maxRewardMiniGamePoint, maxRewardMiniGamePoint));
        PlayBadgeCompletionAnimation(isLayoutActive);
        return;
    }
    SetText(cardGameSectionComponents.pointText.get(), GetFormattedPointsText(currentCardPoint, maxCardPoint));
    SetText(miniGameSectionComponents.pointText.get(), GetFormattedPointsText(currentMiniGamePoint, maxMiniGamePoint));
    AnimatePointSlider(cardGameSectionComponents, currentCardPoint, maxCardPoint);
    AnimatePointSlider(miniGameSectionComponents, currentMiniGamePoint, maxMiniGamePoint);
    if (brainLightRays) brainLightRays->SetActive(false);
    if (const KivoBrainTrainingAnimationConfig* config = animationConfig())
        Tint(brainBulbImage.get(), config->defaultColor);
    SetCompleteButtonFlashing(event->IsEventCompleted());
}

void KivoBrainTrainingEventPageElements::PlayBadgeCompletionAnimation(bool isLayoutActive) {
    if (!activeEvent) return;
    Shared<KivoBrainTrainingEventRewardsStatus> status = activeEvent->rewardsStatus();
    Shared<KivoBrainTrainingEventAssets> assets = AssetsOf(*activeEvent);
    const int32_t highest = status ? int32_t(status->highestCompletedBadgeTier) : 0;
    if (highest >= 1 && size_t(highest) <= badgeComponents.size())
        if (KivoBrainTrainingEventPageBadgeHelper* slot = badgeComponents[size_t(highest - 1)].get()) {
            slot->node().SetActive(true);
            slot->SetBadgeImage(assets ? assets->GetBadgeSpriteForTier(Tier(highest)) : nullptr);
        }
    if (brainLightRays) brainLightRays->SetActive(true);
    if (brainLightRaysCanvasGroup) brainLightRaysCanvasGroup->setAlpha(1);
    if (const KivoBrainTrainingAnimationConfig* config = animationConfig())
        Tint(brainBulbImage.get(), config->glowColor);
    SetBackCurrentTierValues(isLayoutActive);
}

void KivoBrainTrainingEventPageElements::SetBackCurrentTierValues(bool) {
    if (!activeEvent) return;
    // Past the last tier the meters stay full; otherwise they start the next tier.
    if (activeEvent->IsEventCompleted()) {
        AnimatePointSlider(cardGameSectionComponents, 1, 1);
        AnimatePointSlider(miniGameSectionComponents, 1, 1);
        SetCompleteButtonFlashing(true);
    } else {
        SetText(cardGameSectionComponents.pointText.get(), GetFormattedPointsText(currentCardPoint, maxCardPoint));
        SetText(miniGameSectionComponents.pointText.get(),
                GetFormattedPointsText(currentMiniGamePoint, maxMiniGamePoint));
        AnimatePointSlider(cardGameSectionComponents, currentCardPoint, maxCardPoint);
        AnimatePointSlider(miniGameSectionComponents, currentMiniGamePoint, maxMiniGamePoint);
    }
    badgeRewardsCollectionAfterAnimation = false;
}

void KivoBrainTrainingEventPageElements::CancelAllAnimation(bool) {
    for (const Shared<KivoTweenSequenceController>& sequence : brainTrainingEventPageSequences)
        if (sequence) sequence->CancelSequence();
    brainTrainingEventPageSequences.clear();
    if (tempBadgeSceneObject) Destroy(tempBadgeSceneObject.get());
    tempBadgeSceneObject.reset();
    if (activeEvent) {
        activeEvent->isBadgeAnimating = false;
        activeEvent->areCardGamePointsAnimating = false;
        activeEvent->areMiniGamePointsAnimating = false;
    }
}

// ---------------------------------------------------------------- the page

void KivoBrainTrainingEventPageController::ForEachWithActive(const std::function<void(Elements&, bool)>& action) {
    Elements* shown = currentlyDisplayedElement();
    ForEachLayout([&](Elements& layout) { action(layout, &layout == shown); });
}

void KivoBrainTrainingEventPageController::ConfigureBrainTrainingEvent(
    const Shared<KivoBrainTrainingEventInstance>& event, KivoMiniGameBase* miniGame, bool hasPendingBadgeAnimation) {
    ForEachWithActive([&](Elements& layout, bool active) {
        layout.ConfigureBrainTrainingEvent(event, miniGame, hasPendingBadgeAnimation, active);
    });
}

#define BRAIN_PAGE_SETTER(NAME)                                        \
    void KivoBrainTrainingEventPageController::NAME(Action action) {   \
        ForEachLayout([&](Elements& layout) { layout.NAME(action); }); \
    }
BRAIN_PAGE_SETTER(SetBackButtonCallback)
BRAIN_PAGE_SETTER(SetPlayMiniGameButtonCallback)
BRAIN_PAGE_SETTER(SetSettingsButtonCallback)
BRAIN_PAGE_SETTER(SetFTUEButtonCallback)
BRAIN_PAGE_SETTER(SetRewardsButtonCallback)
BRAIN_PAGE_SETTER(SetMiniGameImgButtonCallback)
BRAIN_PAGE_SETTER(SetCardGameImgButtonCallback)
#undef BRAIN_PAGE_SETTER

void KivoBrainTrainingEventPageController::UpdateTimeLeftLabel(int32_t secondsLeftToRefreshTime,
                                                               const std::string& formattedTimeLeftString) {
    if (secondsLeftToRefreshTime == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = secondsLeftToRefreshTime;
    ForEachLayout([&](Elements& layout) { layout.SetTimeLeftString(formattedTimeLeftString); });
}

void KivoBrainTrainingEventPageController::HandleEventPageInteractivity() {
    ForEachWithActive([](Elements& layout, bool active) { layout.HandleEventPageInteractivity(active); });
}

void KivoBrainTrainingEventPageController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<Elements>::HandleScreenSizeChanged(currentLayout);
    ForEachWithActive([](Elements& layout, bool active) { layout.HandleScreenSizeChanged(active); });
}

void KivoBrainTrainingEventPageController::ViewWasShown() {
    // The view stack has already hidden what this covering page hides, when it was shown.
    if (Ref<KivoBrainTrainingEventsManager> manager = Manager()) manager->HandlePlayMusic();
}

void KivoBrainTrainingEventPageController::ViewWasDismissed() {
    if (Ref<KivoBrainTrainingEventsManager> manager = Manager()) manager->HandleStopMusic();
}

void KivoBrainTrainingEventPageController::OnEnabled() {
    KivoMultiLayoutUI<Elements>::OnEnabled();
    if (Ref<KivoBrainTrainingEventsManager> manager = Manager()) manager->HandlePlayMusic();
}

void KivoBrainTrainingEventPageController::OnDisabled() {
    KivoMultiLayoutUI<Elements>::OnDisabled();
    if (Ref<KivoBrainTrainingEventsManager> manager = Manager()) manager->HandlePauseMusic();
}

KivoPresentationParams* KivoBrainTrainingEventPageController::GetPresentationParams() {
    Elements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoBrainTrainingEventPageController::GetPresentationTarget() {
    Elements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}

bool KivoBrainTrainingEventPageController::IsCovering() {
    Elements* layout = currentlyDisplayedElement();
    return layout && layout->isCovering();
}
