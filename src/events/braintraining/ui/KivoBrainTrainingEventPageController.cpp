/*
 * Draws the brain-training event page and runs its point and badge animations. The controller
 * passes the event to its layouts and tells each whether it is the displayed one, where alone
 * points fly and badges are celebrated. Configuring a layout copies the event's numbers, rebuilds
 * the badge row and starts a chain: card icons, card meter, mini-game icons, mini-game meter, then
 * a pending badge's celebration. Each link starts from the completion of the one before. The
 * layouts share the event, whose three animating flags lock the buttons, and each lists its
 * running sequences so that a screen change can cancel them.
 */
#include "events/braintraining/ui/KivoBrainTrainingEventPageController.h"

#include <limits>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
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
#include "engine/ui/layout/LayoutRebuilder.h"
#include "events/braintraining/KivoBrainTrainingEventInstance.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/KivoBrainTrainingEventsTexts.h"
#include "events/braintraining/ui/KivoBrainTrainingAnimationConfig.h"
#include "events/braintraining/ui/KivoBrainTrainingPointsController.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoMotionTweeners.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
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

// Looked up at each use instead of being kept, since many uses sit in callbacks that run much
// later. The result can be empty, so callers test it.
Ref<KivoBrainTrainingEventsManager> Manager() { return KivoBrainTrainingEventsManager::instance(); }

// A layout need not have every part; a missing label is passed over, as Tint does for a missing
// image.
void SetText(Label* label, const std::string& text) {
    if (label) label->setText(text);
}

void Tint(Image* image, const Color& color) {
    if (image) image->setColor(color);
}

/// An unset text reads as nothing rather than as a missing translation.
std::string Loc(const LocString& text) { return text.IsValid() ? text.Get() : std::string(); }

// Empty when the event has no definition. Callers then pass on an empty sprite and still set up
// texts and colours.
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

// Null without a manager or without a config on it, which is why the timing code reads it through
// ConfigOrDefaults.
const KivoBrainTrainingAnimationConfig* KivoBrainTrainingEventPageElements::animationConfig() const {
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    return manager ? manager->animationConfig.get() : nullptr;
}

// With a maximum of 10, 3 gives "3 / 10" and 10 gives the full text. AnimatePointsTextAndSliders
// compares a label with that same text to find a full meter, so both have to come from
// pointsFullText.
std::string KivoBrainTrainingEventPageElements::GetFormattedPointsText(int32_t current, int32_t max) const {
    if (current == max) return pointsFullText;
    return Format("{0} / {1}", current, max);
}

// Fills one of the page's two sections, card game or mini-game, from its data. One colour goes to
// the brain fill, the score background and the header background, so the three match.
void KivoBrainTrainingEventPageElements::ConfigureGameTypeComponents(GameTypeComponents& components,
                                                                     const BrainTrainingEventGameType& gameData,
                                                                     const Shared<Sprite>& iconSprite,
                                                                     bool formatWithAppTitle) {
    SetText(components.headerText.get(), Loc(gameData.brainGameName));
    std::string description = Loc(gameData.brainGameDescription);
    // Only the card game's description is formatted with the app title. The mini-game's text is
    // shown as it is, so a placeholder in it would stay visible.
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

// Entry point for one layout: it takes a snapshot of the event, fills the static parts and then
// starts whatever motion is due. It runs for hidden layouts too, where isLayoutActive keeps the
// point and badge animations from starting.
void KivoBrainTrainingEventPageElements::ConfigureBrainTrainingEvent(
    const Shared<KivoBrainTrainingEventInstance>& event, KivoMiniGameBase*, bool hasPendingBadgeAnimation,
    bool isLayoutActive) {
    // Stored even when null, so that the later calls which test activeEvent do nothing for a page
    // without an event.
    activeEvent = event;
    if (!event) return;
    Shared<KivoBrainTrainingEventDefinition> definition = event->eventDefinition();
    SetText(headerText.get(), definition ? Loc(definition->GetEventName()) : std::string());
    // Has to be set before the first call of GetFormattedPointsText, which returns it for a full
    // meter.
    pointsFullText = KivoLocalization::Get(texts::POINTS_FULL);
    Shared<KivoBrainTrainingEventAssets> assets = AssetsOf(*event);
    if (backgroundImage && definition) {
        // Without assets the background loses its sprite but still takes the definition's colour.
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

    // The animations work from these copies, so points that change on the event meanwhile do not
    // move a running meter's target.
    currentCardPoint = event->cardGamePoints;
    currentMiniGamePoint = event->miniGamePoints;
    // Without a config for the tier both requirements are 0, and Fill then gives an empty meter
    // instead of dividing by 0.
    const KivoBrainTrainingEventTierPointsConfig* tier = event->GetCurrentTierPointsConfig();
    maxCardPoint = tier ? tier->cardGamePointsRequired() : 0;
    maxMiniGamePoint = tier ? tier->miniGamePointsRequired() : 0;
    // The requirements of the current tier and those the animation fills up to are the same unless
    // a badge is pending.
    maxRewardCardPoint = maxCardPoint;
    maxRewardMiniGamePoint = maxMiniGamePoint;
    cardGameAnimationStartPoints = event->cardGameAnimationStartPoints;
    miniGameAnimationStartPoints = event->miniGameAnimationStartPoints;
    // The event is already in its next tier here, while the animation must first finish the
    // completed one. If that needed 10 card points and the new tier needs 15, maxRewardCardPoint
    // becomes 10 and maxCardPoint stays 15.
    if (hasPendingBadgeAnimation) {
        // Remembers that the rewards button is still owed its marker. The end of the celebration
        // pays it, or CancelAllAnimation does if the celebration is cut short.
        badgeRewardsCollectionAfterAnimation = true;
        Shared<KivoBrainTrainingEventRewardsStatus> status = event->rewardsStatus();
        const KivoBrainTrainingEventTierPointsConfig* completed =
            status ? event->GetTierPointsConfig(status->highestCompletedBadgeTier) : nullptr;
        if (completed) {
            maxRewardCardPoint = completed->cardGamePointsRequired();
            maxRewardMiniGamePoint = completed->miniGamePointsRequired();
        }
    }

    // The badge row comes first: when neither meter has to move, the next call goes straight on to
    // the celebration, which picks its slots from badgeComponents.
    ConfigureBadgeProgression(event, hasPendingBadgeAnimation, isLayoutActive);
    AnimatePointsTextAndSliders(event, hasPendingBadgeAnimation, isLayoutActive);
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (hub && hub->ShouldBadgeRewardCollection() && rewardsImageReference)
        KivoBadge::Attach(rewardsImageReference.get());
}

// Rebuilds the badge row from nothing, so it can be called again at any time, as
// CancelAllAnimation does. Slots start blank and inactive; earned ones and the one now open are
// then switched on.
void KivoBrainTrainingEventPageElements::ConfigureBadgeProgression(const Shared<KivoBrainTrainingEventInstance>& event,
                                                                   bool hasPendingBadgeAnimation, bool isLayoutActive) {
    if (!event) {
        KivoLogger::LogError("Active Event is null, Check the event hub");
        return;
    }
    Shared<KivoBrainTrainingEventRewardsStatus> status = event->rewardsStatus();
    // Tiers count from 1 and slots from 0, so tier n sits at index n - 1. A highest tier of 0
    // means that none is completed.
    const int32_t highest = status ? int32_t(status->highestCompletedBadgeTier) : 0;
    const int32_t current = int32_t(event->currentTier);
    // Emptied before the nodes are destroyed, so the list holds none of the old slots when the new
    // ones are added.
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
    // Turns an index outside the row into null. This covers a tier of 0, which gives -1, and a row
    // that could not be built.
    auto slotAt = [this](int32_t index) -> KivoBrainTrainingEventPageBadgeHelper* {
        return index >= 0 && size_t(index) < badgeComponents.size() ? badgeComponents[size_t(index)].get() : nullptr;
    };
    // During a celebration on the shown layout the celebrated slot stays blank until its badge lands.
    const int32_t lastEarned = hasPendingBadgeAnimation && isLayoutActive ? highest - 1 : current - 1;
    // With tier 2 completed and tier 3 current, the loop normally shows badges 1 and 2. During the
    // celebration it stops at 1, so slot index 1 stays inactive and the open slot, index 2, lies
    // right after the first badge, where the new one will land.
    for (int32_t tier = 1; tier <= lastEarned; ++tier) {
        if (KivoBrainTrainingEventPageBadgeHelper* slot = slotAt(tier - 1)) {
            slot->node().SetActive(true);
            slot->SetBadgeImage(assets ? assets->GetBadgeSpriteForTier(Tier(tier)) : nullptr);
        }
    }
    // The open slot is shown blank. In the last tier there is no further slot, so once the event
    // is completed this one takes its badge, unless a celebration is about to bring it.
    if (KivoBrainTrainingEventPageBadgeHelper* slot = slotAt(current - 1)) {
        slot->node().SetActive(true);
        if (event->currentTier == Tier::Fourth && event->IsEventCompleted() && !hasPendingBadgeAnimation)
            slot->SetBadgeImage(assets ? assets->GetBadgeSpriteForTier(Tier::Fourth) : nullptr);
    }
}

void KivoBrainTrainingEventPageElements::SetTimeLeftString(const std::string& text) {
    SetText(textCountdownTimer.get(), text);
}

// Only the displayed layout takes input, and only while none of the three flags is set. A flag
// left raised would lock the page, so each way out of an animation has to clear the flags it set.
void KivoBrainTrainingEventPageElements::HandleEventPageInteractivity(bool isLayoutActive) {
    if (!activeEvent || !brainTrainingEventPageCanvasGroup) return;
    const bool animating = activeEvent->isBadgeAnimating || activeEvent->areCardGamePointsAnimating ||
                           activeEvent->areMiniGamePointsAnimating;
    brainTrainingEventPageCanvasGroup->setInteractable(isLayoutActive && !animating);
}

// A layout change ends the animations instead of moving them over, since their positions were
// measured in the old layout. The sounds go as well, because loops started by the sequences may
// still be playing.
void KivoBrainTrainingEventPageElements::HandleScreenSizeChanged(bool isLayoutActive) {
    CancelAllAnimation(isLayoutActive);
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopAllAudio(false);
}

void KivoBrainTrainingEventPageElements::SetCompleteButtonFlashing(bool flashing) {
    if (completeButtonFlasher)
        completeButtonFlasher->SetFlashing(flashing, 0.8f, 1.5f, 0.2f, true, std::numeric_limits<float>::max());
}

// Shared by the plain buttons. The listener holds its own copy of the action and nothing of this
// element, which is why it can be added without an owner.
void KivoBrainTrainingEventPageElements::SetButtonAction(Button* button, Action action) {
    if (!button) return;
    // Without this a second call would add a listener, and one tap would run both actions.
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
// Differs from the other setters because its listener uses this element, so it is registered with
// the element as its owner.
void KivoBrainTrainingEventPageElements::SetRewardsButtonCallback(Action action) {
    if (!rewardsButton) return;
    rewardsButton->onClick.RemoveAllListeners();
    rewardsButton->onClick.AddListener({this, [this, action] {
                                            // Opening the rewards counts as seeing them: the
                                            // marker goes before the action runs.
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

namespace {
// 3 of 10 points give 0.3. A requirement of 0 or less gives 0, and points above the requirement
// give more than 1.
float Fill(int32_t points, int32_t max) { return max > 0 ? float(points) / float(max) : 0.0f; }

// Takes a pointer to the member and not the hook itself, so a callback can choose its sound early
// and look up the hooks only when it plays. Without hooks nothing is played.
void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook, float delay = 0) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook), {}, delay);
}

// Needs both the hooks and the audio manager. It asks for the same hook object that PlayHook
// handed over, so loops have to be started and stopped through the same member.
void StopHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (hooks && audio) audio->StopRequestsForAudioHook(&((*hooks).*hook), false);
}

// The defaults are static, so the returned reference stays valid after the call. They let the
// sequences run without a config, though both bulb colours are then transparent.
const KivoBrainTrainingAnimationConfig& ConfigOrDefaults(const KivoBrainTrainingAnimationConfig* config) {
    static const KivoBrainTrainingAnimationConfig defaults;
    return config ? *config : defaults;
}

// Without a game manager or settings the full animations run.
bool ReducedAnimations(KivoGameManagerBase* game) {
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    return settings && settings->isReducedAnimationsEnabled;
}

/// A particle template played at a world point under `parent`, gone after `seconds`.
void PlayConfetti(const Shared<Template>& prefab, Transform* parent, Vector3 position, float seconds,
                  bool asFinale = false) {
    if (!prefab || !parent) return;
    Node* made = Instantiate(prefab, &parent->node());
    if (!made) return;
    // The position is set in world space after the node has its parent, so the parent's own offset
    // and scale do not shift it.
    made->transform().setPosition(position);
    // The finale is authored lying flat, seen from above.
    if (asFinale) made->transform().setLocalEulerAngles({90, 0, 0});
    if (auto* particles = made->GetComponent<ParticleSystem>()) particles->Play();
    // A delayed destruction; the caller has to allow at least as long as the particles are meant
    // to be seen.
    Destroy(made, seconds);
}

// Compares the squared distance with 1e-10, so colours less than 0.00001 apart count as equal. An
// exact test could fail on rounding left by a colour tween.
bool SameColor(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

// Works out where both meters start and end, puts them at their start and launches the chain. The
// start values are the points at which the last finished animation ended, so only what was earned
// since then flies in.
void KivoBrainTrainingEventPageElements::AnimatePointsTextAndSliders(
    const Shared<KivoBrainTrainingEventInstance>& event, bool hasPendingBadgeAnimation, bool isLayoutActive) {
    if (!event) return;
    const int32_t cs = cardGameAnimationStartPoints, cc = currentCardPoint;
    const int32_t ms = miniGameAnimationStartPoints, mc = currentMiniGamePoint;
    const int32_t rc = maxRewardCardPoint, rm = maxRewardMiniGamePoint;
    // Hidden layouts do not animate and go straight to their end values below.
    bool cardAnimates = isLayoutActive && cs != cc;
    bool shouldAnimateMiniGamePoints = isLayoutActive && ms != mc;
    const bool shouldAnimateBadgeProgression = isLayoutActive && hasPendingBadgeAnimation;
    // Both flags go up before the first flight, so the page stays locked while the mini-game waits
    // for the card meter. A count of 0 raises none; in a celebration isBadgeAnimating locks the
    // page instead.
    if (cc != 0 && cardAnimates) event->areCardGamePointsAnimating = true;
    if (mc != 0 && shouldAnimateMiniGamePoints) event->areMiniGamePointsAnimating = true;
    int32_t cardIcons = cc - cs, numMiniGamePointsEarned = mc - ms;
    // For the plain case: from 2 to 5 points of 10, three icons fly and the meter runs from 0.2 to
    // 0.5.
    float cardGameSliderStartValue = Fill(cs, maxCardPoint), cardGameSliderEndValue = Fill(cc, maxCardPoint);
    float miniGameSliderStartValue = Fill(ms, maxMiniGamePoint), miniGameSliderEndValue = Fill(mc, maxMiniGamePoint);
    if (shouldAnimateBadgeProgression) {
        // The points up to the completed tier's requirement, and those carried into the next one.
        event->isBadgeAnimating = true;
        // The counter restarted with the new tier. From 8 points, with 10 required and 3 carried
        // over, this gives 3 - 8 + 10 = 5 icons: two that fill the old tier and three that belong
        // to the new one.
        cardIcons = cc - cs + rc;
        // A meter that already stood at the old requirement has nothing left to fill before the
        // badge, so its flight is skipped.
        cardAnimates = cs != rc;
        numMiniGamePointsEarned = mc + rm - ms;
        shouldAnimateMiniGamePoints = ms != rm;
        // Filled against the completed tier's requirement, not the new one: 8 of 10 starts at 0.8
        // and always runs to 1.
        cardGameSliderStartValue = Fill(cs, rc);
        cardGameSliderEndValue = 1;
        miniGameSliderStartValue = Fill(ms, rm);
        miniGameSliderEndValue = 1;
    }
    // The labels begin at the start points. Where a meter animates, AnimatePointSlider counts its
    // label on from there.
    SetText(cardGameSectionComponents.pointText.get(), GetFormattedPointsText(cs, rc));
    SetText(miniGameSectionComponents.pointText.get(), GetFormattedPointsText(ms, rm));
    // A meter that will not animate gets its end value at once, since no tween will bring it
    // there.
    if (cardGameSectionComponents.pointSlider)
        cardGameSectionComponents.pointSlider->setValue(cardAnimates ? cardGameSliderStartValue
                                                                     : cardGameSliderEndValue);
    if (miniGameSectionComponents.pointSlider)
        miniGameSectionComponents.pointSlider->setValue(shouldAnimateMiniGamePoints ? miniGameSliderStartValue
                                                                                    : miniGameSliderEndValue);
    if (brainLightRays) brainLightRays->SetActive(false);
    if (const KivoBrainTrainingAnimationConfig* config = animationConfig())
        Tint(brainBulbImage.get(), config->defaultColor);
    // In a celebration the flashing waits; the celebration of the last badge switches it on at its
    // end.
    SetCompleteButtonFlashing(event->IsEventCompleted() && !shouldAnimateBadgeProgression);

    const KivoBrainTrainingAnimationConfig& c = ConfigOrDefaults(animationConfig());
    Shared<KivoBrainTrainingEventAssets> assets = AssetsOf(*event);
    // The steps run long after this call returns, so they hold a reference that can be tested
    // instead of a bare pointer.
    Ref<KivoBrainTrainingEventPageElements> self(this);
    // The last link, reached whether or not points flew. The chain is written from its end
    // backwards, because each lambda captures the one that follows it.
    auto onMiniGamePointsComplete = [self, shouldAnimateBadgeProgression, isLayoutActive] {
        if (!self || !self->activeEvent || !isLayoutActive) return;
        KivoBrainTrainingEventInstance& e = *self->activeEvent;
        // Moves the start points up to the present ones, so the next configuration finds no
        // difference and does not repeat the flight. A hidden layout returns before this and
        // leaves them for the displayed one.
        e.cardGameAnimationStartPoints = e.cardGamePoints;
        e.miniGameAnimationStartPoints = e.miniGamePoints;
        const KivoBrainTrainingAnimationConfig& config = ConfigOrDefaults(self->animationConfig());
        // The bulb dims only if a flight really made it glow; a bulb already at rest would
        // otherwise jump to the glow colour first.
        if (self->brainBulbImage && SameColor(self->brainBulbImage->color(), config.glowColor))
            MakeShared<KivoUIGraphicColorTweener>(
                config.glowColor, config.defaultColor, Ref<Graphic>(self->brainBulbImage.get()),
                config.brainBulbImageGlowUp.duration, config.brainBulbImageGlowUp.delay)
                ->Start();
        if (shouldAnimateBadgeProgression) self->PlayBadgeCompletionAnimation(true);
    };
    auto miniMeter = [self, ms, mc, rm, shouldAnimateBadgeProgression, miniGameSliderStartValue, miniGameSliderEndValue,
                      onMiniGamePointsComplete] {
        // In a celebration the target is the completed tier's requirement. The carried points are
        // shown later, by SetBackCurrentTierValues.
        if (self)
            self->AnimatePointSlider(ms, shouldAnimateBadgeProgression ? rm : mc, rm, true,
                                     self->miniGameSectionComponents, miniGameSliderStartValue, miniGameSliderEndValue,
                                     Delegate<void()>::Unowned(onMiniGamePointsComplete));
    };
    const float iconsDelay = c.awardAnimationDelayBeforeAnimatingPoints;
    auto handleMiniGamePoints = [self, shouldAnimateMiniGamePoints, numMiniGamePointsEarned, assets, miniMeter,
                                 onMiniGamePointsComplete, iconsDelay] {
        if (!self) return;
        // Goes on at once, so a card-only gain still reaches the shared end step.
        if (!shouldAnimateMiniGamePoints) {
            onMiniGamePointsComplete();
            return;
        }
        self->AnimateBrainIcons(numMiniGamePointsEarned, assets ? assets->miniGamePointSprite() : nullptr,
                                self->miniGameSectionComponents, iconsDelay, Delegate<void()>::Unowned(miniMeter));
    };
    auto cardMeter = [self, cs, cc, rc, shouldAnimateBadgeProgression, cardGameSliderStartValue, cardGameSliderEndValue,
                      handleMiniGamePoints] {
        if (self)
            self->AnimatePointSlider(cs, shouldAnimateBadgeProgression ? rc : cc, rc, false,
                                     self->cardGameSectionComponents, cardGameSliderStartValue, cardGameSliderEndValue,
                                     Delegate<void()>::Unowned(handleMiniGamePoints));
    };
    // The only place where the chain starts. Without a card flight it begins with the mini-game
    // half, so both halves are never in flight together.
    if (cardAnimates)
        AnimateBrainIcons(cardIcons, assets ? assets->playfieldPointSprite() : nullptr, cardGameSectionComponents,
                          c.awardAnimationDelayBeforeAnimatingPoints, Delegate<void()>::Unowned(cardMeter));
    else
        handleMiniGamePoints();
    // Fullness is read from the label, so the shown number decides. The shake tells the player
    // that further points could not be counted.
    if (cardGameSectionComponents.pointText && cardGameSectionComponents.pointText->text() == pointsFullText &&
        event->cardGamePendingInvalidPoints > 0)
        AnimateShakePointsTextObject(cardGameSectionComponents.pointRectTransform.get());
    if (miniGameSectionComponents.pointText && miniGameSectionComponents.pointText->text() == pointsFullText &&
        event->miniGamePendingInvalidPoints > 0)
        AnimateShakePointsTextObject(miniGameSectionComponents.pointRectTransform.get());
}

// Spreads the take-offs so that the whole group fits a time that grows with the count. With the
// default limits, 60 icons get 1.8 s; at a flight of 0.62 s the gap is (1.8 - 0.62) / 59 = 0.02 s.
// The last icon then leaves 1.18 s after the first and lands when the 1.8 s are over.
std::vector<float> KivoBrainTrainingEventPageElements::BrainIconStartTimes(int32_t count, float initialDelay,
                                                                           const KivoBrainTrainingAnimationConfig& c) {
    std::vector<float> starts;
    if (count <= 0) return starts;
    // Held between 0 and 1, so more icons than the maximum count share the longest time and only
    // fly closer together.
    const float t = std::clamp(float(count) / c.awardAnimationAllBrainsMovementCountMax, 0.0f, 1.0f);
    const float span =
        c.awardAnimationAllBrainsMovementMinDuration +
        (c.awardAnimationAllBrainsMovementMaxDuration - c.awardAnimationAllBrainsMovementMinDuration) * t;
    const float flight = c.awardAnimationBrainMovementParams.duration;
    // A single brain has no gap to spread.
    const float interval = count > 1 ? (span - flight) / float(count - 1) : 0.0f;
    starts.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) starts.push_back(initialDelay + interval * float(i));
    return starts;
}

// Sends one icon per point from the section's picture to its target, then calls onComplete. The
// sequence is started even if no icon was added, because the rest of the chain hangs on its
// completion.
void KivoBrainTrainingEventPageElements::AnimateBrainIcons(int32_t count, const Shared<Sprite>& sprite,
                                                           GameTypeComponents& components, float initialDelay,
                                                           Action onComplete) {
    // Forces the layout now, since the world positions read below would otherwise be those from
    // before the page was arranged.
    if (RectTransform* rect = node().transformAs<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    const KivoBrainTrainingAnimationConfig& c = ConfigOrDefaults(animationConfig());
    auto sequence = MakeShared<KivoTweenSequenceController>();
    const bool reduced = ReducedAnimations(gameManagerBase());
    // With reduced animations, or without a start or a target, no icons are made and only the
    // sequence's callbacks remain.
    if (components.iconImage && components.brainAwardAnimationTargetPosition && count > 0 && !reduced) {
        const Vector3 p0 = components.iconImage->transform().position();
        const Vector3 p2 = components.brainAwardAnimationTargetPosition->position();
        const Vector3 delta = p2 - p0;
        const float d = delta.magnitude();
        const float flight = c.awardAnimationBrainMovementParams.duration;
        const std::vector<float> starts = BrainIconStartTimes(count, initialDelay, c);
        const float fade = flight * c.awardAnimationBrainFadeInOutDurationRatio;
        // The direction of flight at length 1. When start and target coincide it is zero, which
        // avoids a division by 0 and leaves the path without a bend.
        const Vector3 u = d > 0.00001f ? delta / d : Vector3{0, 0, 0};
        const float spread = d * c.awardAnimationBrainMovementSpreadRatio;
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
        Shared<Template> prefab =
            paths ? KivoLazyLoadingDefinitions::LoadTemplate(paths->brainTrainingPointIconPath) : nullptr;
        // The copies are put beside the page under its parent, or under the page itself when it
        // has none. Their positions are set in world space, so either parent works.
        Node* parent = node().transform().parent() ? &node().transform().parent()->node() : &node();
        for (int32_t i = 0; prefab && i < count; ++i) {
            const float delay = starts[size_t(i)];
            Node* copy = Instantiate(prefab, parent);
            auto* icon = copy ? copy->GetComponent<KivoBrainTrainingPointIcon>() : nullptr;
            if (!icon) break;
            icon->SetIconImage(sprite);
            // Kept inactive until its own flight begins; otherwise all the icons would lie on the
            // section's picture from the start.
            copy->SetActive(false);
            copy->transform().setPosition(p0);
            const float r = Random::shared().Range(-spread, spread);
            // Moves the middle of the path sideways, at a right angle to the flight. For 400 units
            // to the right and a ratio of 0.25, u is (1, 0) and the control point lies up to 100
            // units above or below. The curve itself bends half as far, 50 units at most.
            const Vector3 control = (p0 + p2) * 0.5f + Vector3{-u.y * r, u.x * r, 0};
            Ref<CanvasGroup> group(icon->GetIconCanvasGroup());
            Ref<Node> shown(copy);
            auto fadeIn = KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, group, fade, delay);
            auto move = KivoBezierCurvePositionTweener::GetPooledTween(
                p0, control, p2, Ref<Transform>(&copy->transform()), true, flight, delay);
            // Hung on this tween's start, so each icon appears after its own delay.
            move->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{this, [shown] {
                                                                            if (shown) shown->SetActive(true);
                                                                        }};
            move->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [shown](KivoTweenerBase&) {
                                                                                if (shown) Destroy(shown.get());
                                                                            }};
            // Ends together with the flight: at 1 s of flight and a ratio of 0.2, the icon fades
            // in over the first 0.2 s and out from 0.8 s to 1 s.
            auto fadeOut = KivoCanvasGroupAlphaTweener::GetPooledTween(
                1, 0, group, fade, delay + flight * (1 - c.awardAnimationBrainFadeInOutDurationRatio));
            sequence->AddTweeners({fadeIn, move, fadeOut});
        }
    }
    Ref<Image> bulb = brainBulbImage;
    // Copied by value, as are the tween timings, because the callback runs after this function's
    // reference to the config is gone.
    const Color rest = c.defaultColor, glow = c.glowColor;
    const BrainTrainingAnimationParams glowUp = c.brainBulbImageGlowUp;
    sequence->onSequenceStarted +=
        Delegate<void()>{this, [bulb, rest, glow, glowUp] {
                             PlayHook(&KivoCoreAudioHooks::brainEventPageBrainsFlyingIn);
                             // The mini-game flight may find the bulb still glowing from the card
                             // flight. It then leaves it alone instead of dimming and lighting it
                             // again.
                             if (bulb && !SameColor(bulb->color(), glow))
                                 MakeShared<KivoUIGraphicColorTweener>(rest, glow, Ref<Graphic>(bulb.get()),
                                                                       glowUp.duration, glowUp.delay)
                                     ->Start();
                         }};
    sequence->onSequenceCompleted = {this,
                                     [onComplete](bool, bool) { DelegateExtensions::InvokeNullCheck(onComplete); }};
    // Listed before the start, so a cancel can find the sequence from its first moment.
    brainTrainingEventPageSequences.push_back(sequence);
    sequence->StartSequence();
}

// Runs a meter and its label as two sequences with the same duration and delay. Only the meter's
// completion continues the chain; the label's just fixes the final text.
void KivoBrainTrainingEventPageElements::AnimatePointSlider(int32_t startPoints, int32_t endPoints, int32_t maxPoints,
                                                            bool isMiniGame, GameTypeComponents& components,
                                                            float startFill, float endFill, Action onComplete) {
    const KivoBrainTrainingAnimationConfig& c = ConfigOrDefaults(animationConfig());
    // The section decides the step and the three sounds: a loop while filling, then one sound for
    // a full meter or another for a partly filled one.
    const BrainTrainingAnimationParams& step =
        isMiniGame ? c.miniGamePointsBrainImageSlider : c.cardPointsBrainImageSlider;
    using Hook = KivoAudioHook KivoCoreAudioHooks::*;
    const Hook loop = isMiniGame ? &KivoCoreAudioHooks::brainEventPageMiniGameBarFillingLoop
                                 : &KivoCoreAudioHooks::brainEventPageCardBarFillingLoop;
    const Hook full = isMiniGame ? &KivoCoreAudioHooks::brainEventPageMiniGameBarFull
                                 : &KivoCoreAudioHooks::brainEventPageCardBarFull;
    const Hook cap =
        isMiniGame ? &KivoCoreAudioHooks::brainEventPageMiniGameBarCap : &KivoCoreAudioHooks::brainEventPageCardBarCap;
    Ref<KivoBrainTrainingEventPageElements> self(this);

    auto meter = MakeShared<KivoTweenSequenceController>();
    if (components.pointSlider) {
        auto fill = KivoSliderValueTweener::GetPooledTween(startFill, endFill, components.pointSlider, step.duration,
                                                           step.delay);
        // Tied to the tween's start, so the music change and the loop wait for the step's delay.
        fill->onTweenBegan +=
            KivoTweenerBase::OnTweenBeganCallback{this, [loop] {
                                                      if (Ref<KivoBrainTrainingEventsManager> m = Manager())
                                                          m->ForceToNextSong();
                                                      PlayHook(loop);
                                                  }};
        meter->AddTweener(fill);
    }
    meter->onSequenceCompleted = {this,
                                  [self, loop, full, cap, endPoints, maxPoints, isMiniGame, onComplete](bool, bool) {
                                      // The loop has no end of its own here, so it is stopped
                                      // before the closing sound plays.
                                      StopHook(loop);
                                      PlayHook(endPoints == maxPoints ? full : cap);
                                      // Drops only this meter's flag. After the card meter, the
                                      // mini-game's flag can still be up and keeps the page
                                      // locked.
                                      if (self && self->activeEvent)
                                          (isMiniGame ? self->activeEvent->areMiniGamePointsAnimating
                                                      : self->activeEvent->areCardGamePointsAnimating) = false;
                                      if (Ref<KivoBrainTrainingEventsManager> m = Manager()) {
                                          m->HandlePlayMusic();
                                          if (m->ShouldShowFTUEOverlay()) m->ShowFTUEOverlay(true);
                                      }
                                      // Comes last, after the flag and the sounds are settled,
                                      // since it may start the next flight at once.
                                      DelegateExtensions::InvokeNullCheck(onComplete);
                                  }};
    brainTrainingEventPageSequences.push_back(meter);

    auto label = MakeShared<KivoTweenSequenceController>();
    if (components.pointText) {
        label->AddTweener(KivoNumericLabelTweener::GetPooledTween(
            float(startPoints), float(endPoints), components.pointText,
            [self, maxPoints](float value) {
                // The tween hands over fractions: 6.7 is shown as 7. When the rounded value
                // reaches the maximum the label changes to the full text, even a moment before the
                // meter is full.
                return self ? self->GetFormattedPointsText(int32_t(std::nearbyint(value)), maxPoints) : std::string();
            },
            step.duration, step.delay));
    }
    Ref<Label> text = components.pointText;
    // Writes the exact end value, whatever the last step of the tween showed.
    label->onSequenceCompleted = {this, [self, text, endPoints, maxPoints](bool, bool) {
                                      if (self && text)
                                          text->setText(self->GetFormattedPointsText(endPoints, maxPoints));
                                  }};
    brainTrainingEventPageSequences.push_back(label);
    meter->StartSequence();
    label->StartSequence();
}

// Shakes a full counter sideways to show that points went to waste. It is not part of the chain
// and sets no flag, so the page stays usable meanwhile.
void KivoBrainTrainingEventPageElements::AnimateShakePointsTextObject(RectTransform* target) {
    if (!target) return;
    if (RectTransform* rect = node().transformAs<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    const KivoBrainTrainingAnimationConfig& c = ConfigOrDefaults(animationConfig());
    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweener(KivoShakeTween::GetPooledTween(
        c.pointsTextShakeNumTimes, Vector3{c.pointsTextShakeDistance, 0, 0}, Ref<Transform>(target),
        c.pointsTextShake.duration, c.pointsTextShake.delay + c.sequenceDelay));
    const float soundDelay = c.pointsTextShake.delay;
    sequence->onSequenceStarted += Delegate<void()>{
        this, [soundDelay] { PlayHook(&KivoCoreAudioHooks::brainEventPageFullSideShaking, soundDelay); }};
    // Uses the clean-up callback and not the completion one, so the sound is tied to the
    // sequence's end in whatever way it ends.
    sequence->onSequenceCleanup = {this,
                                   [](bool, bool) { StopHook(&KivoCoreAudioHooks::brainEventPageFullSideShaking); }};
    brainTrainingEventPageSequences.push_back(sequence);
    sequence->StartSequence();
}

// Plays the celebration as one sequence in which each tween carries its absolute start delay. A
// temporary badge grows, flies to the open slot and hands over to the real slot; then the meters
// drain and SetBackCurrentTierValues shows the new tier.
void KivoBrainTrainingEventPageElements::PlayBadgeCompletionAnimation(bool isLayoutActive) {
    if (!activeEvent) return;
    Shared<KivoBrainTrainingEventRewardsStatus> status = activeEvent->rewardsStatus();
    Shared<KivoBrainTrainingEventAssets> assets = AssetsOf(*activeEvent);
    const int32_t completed = status ? int32_t(status->highestCompletedBadgeTier) : 0;
    const bool last = completed >= KivoBrainTrainingEventInstance::MAX_TIER;
    // The earned badge and the open slot differ except at the end. With tier 2 completed and tier
    // 3 current, the badge belongs to index 1 and the landing place is index 2. For the last tier
    // both are index 3.
    const int32_t badgeIndex = last ? 3 : completed - 1;
    const int32_t slotIndex = int32_t(activeEvent->currentTier) - 1;
    auto slotAt = [this](int32_t i) -> KivoBrainTrainingEventPageBadgeHelper* {
        return i >= 0 && size_t(i) < badgeComponents.size() ? badgeComponents[size_t(i)].get() : nullptr;
    };
    KivoBrainTrainingEventPageBadgeHelper* slot = slotAt(slotIndex);
    KivoBrainTrainingEventPageBadgeHelper* earned = slotAt(badgeIndex);
    Transform* row = badgeProgressTransform.get();
    Transform* rowParent = row ? row->parent() : nullptr;
    // Each of these is needed for the flight. Without one of them the page skips to the final
    // state, so the player still sees the new tier's values.
    if (!slot || !earned || !rowParent || !brainTrainingBadge || completed < 1) {
        // Nothing to fly: the badge takes its slot at once.
        if (earned) {
            earned->node().SetActive(true);
            earned->SetBadgeImage(assets ? assets->GetBadgeSpriteForTier(Tier(completed)) : nullptr);
        }
        SetBackCurrentTierValues(isLayoutActive);
        return;
    }
    const KivoBrainTrainingAnimationConfig& c = ConfigOrDefaults(animationConfig());
    // With reduced animations the badge's fade, growth, flight, shrinking and the slot's fade take
    // half their duration. The bulb, the rays, the slot's widening and the drains keep theirs.
    const float b = ReducedAnimations(gameManagerBase()) ? 2.0f : 1.0f;
    const float S = c.brainTrainingBadgeAnimationSequenceDelay;
    const float A = c.cardPointsBrainImageSlider.GetDurationDelaySum();
    // T1 to T4 mark when the badge has faded in, has grown, has landed, and when the next slot is
    // open. With default steps of 1 s, no delays and full animations they are 2, 3, 4 and 5, so
    // the meters drain from 5 s to 6 s. A longer step pushes back all the marks after it.
    const float T1 = S + A + c.introFadeIn.GetDurationDelaySum() / b;
    const float T2 = T1 + c.badgeSpawnScaleUp.GetDurationDelaySum() / b;
    const float T3 = T2 + c.badgeMoveUp.GetDurationDelaySum() / b;
    const float T4 = T3 + c.nextBadgeFadeIn.GetDurationDelaySum();

    // The temporary badge grows in the middle of the page, then flies to the open slot.
    Node* temp = Instantiate(brainTrainingBadge->node(), &rowParent->node());
    auto* tempHelper = temp ? temp->GetComponent<KivoBrainTrainingEventPageBadgeHelper>() : nullptr;
    if (!tempHelper) return;
    temp->SetActive(true);
    // It starts with the blank sprite and takes the earned one when it has finished growing, so
    // the badge is revealed at its largest.
    tempHelper->SetBadgeImage(assets ? assets->blankBadgeSprite() : nullptr);
    temp->transform().setPosition(rowParent->position());
    Ref<CanvasGroup> tempGroup(temp->GetComponent<CanvasGroup>());
    // Invisible until its fade begins, which is after the bulb has had time to light up.
    if (tempGroup) tempGroup->setAlpha(0);
    // Kept on the element so that CancelAllAnimation can remove the badge when the flight is cut
    // short.
    tempBadgeSceneObject = Ref<Node>(temp);
    // The slot has to be active and the row arranged before its position is read, or the badge
    // would fly to an outdated place.
    slot->node().SetActive(true);
    if (RectTransform* rect = row->node().transformAs<RectTransform>())
        LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    const Vector3 slotPosition = slot->transform().position();
    const Vector3 tempPosition = temp->transform().position();

    Ref<KivoBrainTrainingEventPageElements> self(this);
    Ref<Node> tempRef(temp);
    Ref<KivoBrainTrainingEventPageBadgeHelper> slotRef(slot), earnedRef(earned);
    Ref<Graphic> bulb(brainBulbImage.get());
    Ref<CanvasGroup> rays = brainLightRaysCanvasGroup;
    Ref<Node> raysNode = brainLightRays;
    auto uniform = [](float v) { return Vector3{v, v, v}; };
    const Shared<Sprite> earnedSprite = assets ? assets->GetBadgeSpriteForTier(Tier(completed)) : nullptr;
    // Copied now for the callbacks, which show the completed tier as full before draining it.
    const int32_t rc = maxRewardCardPoint, rm = maxRewardMiniGamePoint;
    const float flyDelay = c.badgeMoveUp.delay;

    auto sequence = MakeShared<KivoTweenSequenceController>();
    auto glowUp = KivoUIGraphicColorTweener::GetPooledTween(
        c.defaultColor, c.glowColor, bulb, c.brainBulbImageGlowUp.duration, S + c.brainBulbImageGlowUp.delay);
    glowUp->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        this, [] { PlayHook(&KivoCoreAudioHooks::brainEventPageLightBulbTurningOn, 0.5f); }};
    // The rays appear only once the bulb has reached its glow. Their alpha is reset to 1 because
    // an earlier fade-out may have left it at 0.
    glowUp->onTweenCompleted +=
        KivoTweenerBase::OnTweenCompletedCallback{this, [raysNode, rays] {
                                                      PlayHook(&KivoCoreAudioHooks::brainEventPageBrainFullCele);
                                                      if (raysNode) raysNode->SetActive(true);
                                                      if (rays) rays->setAlpha(1);
                                                  }};
    auto fadeIn = KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, tempGroup, c.introFadeIn.duration / b,
                                                              (S + A + c.introFadeIn.delay) / b);
    auto grow = KivoScaleTweener::GetPooledTween(
        uniform(c.badgeDefaultScale), uniform(c.badgeScaleUpScale), Ref<Transform>(&temp->transform()), false,
        c.badgeSpawnScaleUp.duration / b, (T1 + c.badgeSpawnScaleUp.delay) / b);
    Shared<Template> smallBurst = smallConfetti;
    Ref<Transform> burstParent(rowParent);
    // The end of the growth is the reveal: burst, new sprite and sound. The flying sound gets the
    // flight's own delay, so it starts with the movement and not with the reveal.
    grow->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [tempRef, earnedSprite, flyDelay, smallBurst, burstParent] {
            if (tempRef) {
                PlayConfetti(smallBurst, burstParent.get(), tempRef->transform().position(), SMALL_CONFETTI_SECONDS);
                if (auto* helper = tempRef->GetComponent<KivoBrainTrainingEventPageBadgeHelper>())
                    helper->SetBadgeImage(earnedSprite);
            }
            PlayHook(&KivoCoreAudioHooks::brainEventPageBadgeEarned);
            PlayHook(&KivoCoreAudioHooks::brainEventPageBadgeFlyHud, flyDelay);
        }};
    // Flight and shrinking both start from T2, so the badge reaches its normal size on the way to
    // its slot.
    auto fly = KivoPositionTweener::GetPooledTween(tempPosition, slotPosition, Ref<Transform>(&temp->transform()), true,
                                                   c.badgeMoveUp.duration / b, (T2 + c.badgeMoveUp.delay) / b);
    auto shrink = KivoScaleTweener::GetPooledTween(
        uniform(c.badgeScaleUpScale), uniform(c.badgeDefaultScale), Ref<Transform>(&temp->transform()), false,
        c.badgeSpawnScaleDown.duration / b, (T2 + c.badgeSpawnScaleDown.delay) / b);
    shrink->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [self, tempRef, slotRef, earnedRef, earnedSprite, last, smallBurst, burstParent] {
            PlayHook(&KivoCoreAudioHooks::brainEventPageBadgeLandsHud);
            if (tempRef)
                PlayConfetti(smallBurst, burstParent.get(), tempRef->transform().position(), SMALL_CONFETTI_SECONDS);
            if (!self) return;
            if (slotRef && slotRef->GetBadgeLayoutElement())
                self->badgeLayoutElementSize = int32_t(slotRef->GetBadgeLayoutElement()->preferredWidth());
            // The earned badge takes the blank slot's place, and the blank slot reopens beside it.
            if (!last && slotRef) {
                // Transparent and without width, the open slot gives up its place to the earned
                // badge, which is switched on in the same moment. The slotIn and widen tweens then
                // bring the open slot back. In the last tier no further slot exists, so this step
                // is left out.
                if (CanvasGroup* group = slotRef->node().GetComponent<CanvasGroup>()) group->setAlpha(0);
                if (LayoutElement* element = slotRef->GetBadgeLayoutElement()) element->setPreferredWidth(0);
                if (earnedRef) earnedRef->node().SetActive(true);
            }
            if (earnedRef) earnedRef->SetBadgeImage(earnedSprite);
            // The real slot now shows the badge, so the flying copy goes and the reference is
            // cleared for CancelAllAnimation.
            if (tempRef) Destroy(tempRef.get());
            self->tempBadgeSceneObject.reset();
        }};
    auto glowDown = KivoUIGraphicColorTweener::GetPooledTween(
        c.glowColor, c.defaultColor, bulb, c.brainBulbImageGlowDown.duration, T2 + c.brainBulbImageGlowDown.delay);
    auto raysOut = KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, rays, c.brainBulbLightRaysFadeOut.duration,
                                                               T2 + c.brainBulbLightRaysFadeOut.delay);
    Ref<CanvasGroup> slotGroup(slot->node().GetComponent<CanvasGroup>());
    // For the last badge it runs from 1 to 1: nothing changes to the eye, but its completion
    // callback still fires at the right time.
    auto slotIn = KivoCanvasGroupAlphaTweener::GetPooledTween(
        last ? 1.0f : 0.0f, 1, slotGroup, c.nextBadgeFadeIn.duration / b, (T3 + c.nextBadgeFadeIn.delay) / b);
    const float drainDelay = c.cardPointsBrainImageSliderDrain.delay;
    slotIn->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [self, last, rc, rm, drainDelay] {
            // Started where the slot's fade ends and delayed like the card drain. For the last
            // badge the meters do not drain, so there is no drain sound.
            if (!last) PlayHook(&KivoCoreAudioHooks::brainEventPageBarDrainingLoop, drainDelay);
            if (!self) return;
            // Both labels are set to the completed tier's full text, the state from which the
            // count down begins.
            SetText(self->cardGameSectionComponents.pointText.get(), self->GetFormattedPointsText(rc, rc));
            SetText(self->miniGameSectionComponents.pointText.get(), self->GetFormattedPointsText(rm, rm));
        }};
    // The slot's width now is the one the landing records; the last badge lands in this very slot,
    // which keeps it.
    const float slotWidth = slot->GetBadgeLayoutElement() ? slot->GetBadgeLayoutElement()->preferredWidth() : 0;
    // Pushes the following layout aside smoothly while the slot fades in. For the last badge start
    // and end are the same width.
    auto widen = KivoLayoutElementTweener::GetPooledTween(
        last ? slotWidth : 0.0f, slotWidth, Ref<LayoutElement>(slot->GetBadgeLayoutElement()),
        LayoutElementProperty::PreferredWidth, c.nextBadgeFadeIn.duration, T3 + c.nextBadgeFadeIn.delay);
    // The last badge leaves the meters full, as there is no further tier to fill; any other badge
    // empties them.
    const float drainTo = last ? 1.0f : 0.0f;
    auto cardDrain = KivoSliderValueTweener::GetPooledTween(1, drainTo, cardGameSectionComponents.pointSlider,
                                                            c.cardPointsBrainImageSliderDrain.duration,
                                                            T4 + c.cardPointsBrainImageSliderDrain.delay);
    cardDrain->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [self, last] {
            if (!last) {
                StopHook(&KivoCoreAudioHooks::brainEventPageBarDrainingLoop);
                PlayHook(&KivoCoreAudioHooks::brainEventPageBarDrainingCap);
            }
            if (!self || !self->activeEvent) return;
            // The card drain's end is what releases the celebration's lock. A refill that follows
            // raises its own flag when it begins.
            self->activeEvent->isBadgeAnimating = false;
            // With points carried over, the refill handles the music itself. With none there is no
            // refill, so it has to be done here.
            if (self->currentCardPoint == 0 && self->currentMiniGamePoint == 0)
                if (Ref<KivoBrainTrainingEventsManager> m = Manager()) {
                    m->ForceToNextSong();
                    m->HandlePlayMusic();
                }
        }};
    auto miniDrain = KivoSliderValueTweener::GetPooledTween(1, drainTo, miniGameSectionComponents.pointSlider,
                                                            c.miniGamePointsBrainImageSliderDrain.duration,
                                                            T4 + c.miniGamePointsBrainImageSliderDrain.delay);
    // Builds the label text for one meter. With a maximum of 10, factor 0 gives the full text,
    // 0.25 gives 7.5, cut to "7 / 10", and 1 gives "0 / 10".
    auto countDown = [self, last](int32_t max) {
        return [self, last, max](float factor) {
            if (!self) return std::string();
            // After the last badge the text stays at full throughout, matching meters that do not
            // drain.
            if (last) return self->pointsFullText;
            return self->GetFormattedPointsText(int32_t(float(max) * (1 - std::clamp(factor, 0.0f, 1.0f))), max);
        };
    };
    // The label tweens count their factor from 0 to 1.
    auto cardCount =
        KivoNumericLabelTweener::GetPooledTween(0, 1, cardGameSectionComponents.pointText, countDown(rc),
                                                c.cardPointsTextDrain.duration, T4 + c.cardPointsTextDrain.delay);
    auto miniCount = KivoNumericLabelTweener::GetPooledTween(0, 1, miniGameSectionComponents.pointText, countDown(rm),
                                                             c.miniGamePointsTextDrain.duration,
                                                             T4 + c.miniGamePointsTextDrain.delay);
    // The closing step of the celebration. It starts the refills, so the slider drains should be
    // over by now; their steps have to be timed no longer than this label's.
    miniCount->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [self, last, burstParent] {
            if (!self) return;
            if (last) {
                Transform* row = self->badgeProgressTransform.get();
                Transform* header = self->headerText ? &self->headerText->transform() : nullptr;
                if (row && burstParent) {
                    // The finale bursts under the middle of the badge row, at the height of the
                    // header. Without a header it falls back to the row's own height.
                    const Vector3 at{row->position().x, header ? header->position().y : row->position().y, 0};
                    // Drawn in front of the page, far towards the camera.
                    Vector3 local = burstParent->InverseTransformPoint(at);
                    // The depth is set in the parent's local space and turned back into a world
                    // point, so it follows the page's scale and position.
                    local.z = FINAL_CONFETTI_Z;
                    PlayConfetti(self->finalConfettiCeleb, burstParent.get(), burstParent->TransformPoint(local),
                                 FINAL_CONFETTI_SECONDS, true);
                }
                // Makes up for the flashing that AnimatePointsTextAndSliders held back while the
                // badge was pending.
                self->SetCompleteButtonFlashing(true);
            }
            self->SetBackCurrentTierValues(true);
            if (self->rewardsImageReference) KivoBadge::Attach(self->rewardsImageReference.get());
            // Set only now, so the reward is marked as new after the player has seen the badge
            // arrive.
            if (self->activeEvent)
                if (Shared<KivoBrainTrainingEventRewardsStatus> status = self->activeEvent->rewardsStatus())
                    status->newlyEarnedBadge = true;
            // The marker has been attached above, so a later cancel must not attach it a second
            // time.
            self->badgeRewardsCollectionAfterAnimation = false;
        }};
    sequence->AddTweeners({glowUp, fadeIn, grow, fly, shrink, glowDown, raysOut, slotIn, widen, cardDrain, miniDrain,
                           cardCount, miniCount});
    brainTrainingEventPageSequences.push_back(sequence);
    sequence->StartSequence();
}

// Brings texts, bulb and meters from the completed tier to the current one. It ends the
// celebration and also stands in for it when nothing can fly.
void KivoBrainTrainingEventPageElements::SetBackCurrentTierValues(bool) {
    if (!activeEvent) return;
    Shared<KivoBrainTrainingEventRewardsStatus> status = activeEvent->rewardsStatus();
    const bool allEarned = status && status->highestCompletedBadgeTier == Tier::Fourth;
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    // With all tiers earned there is no next requirement to count towards, so both counters keep
    // the full text.
    if (allEarned && activeEvent->IsEventCompleted()) {
        SetText(cardGameSectionComponents.pointText.get(), pointsFullText);
        SetText(miniGameSectionComponents.pointText.get(), pointsFullText);
        if (manager) manager->HandlePlayMusic();
    } else {
        SetText(cardGameSectionComponents.pointText.get(), GetFormattedPointsText(currentCardPoint, maxCardPoint));
        SetText(miniGameSectionComponents.pointText.get(),
                GetFormattedPointsText(currentMiniGamePoint, maxMiniGamePoint));
    }
    const KivoBrainTrainingAnimationConfig& c = ConfigOrDefaults(animationConfig());
    Tint(brainBulbImage.get(), c.defaultColor);
    if (brainLightRaysCanvasGroup) brainLightRaysCanvasGroup->setAlpha(0);
    // The meters refill to the points carried into the new tier.
    using Hook = KivoAudioHook KivoCoreAudioHooks::*;
    // Refills one meter from 0 to its carried points. With 3 points carried into a tier that needs
    // 15, it runs from 0 to 0.2.
    auto refill = [this, allEarned](GameTypeComponents& section, int32_t points, int32_t required,
                                    const BrainTrainingAnimationParams& step, Hook loop, Hook cap, bool isMiniGame) {
        Slider* slider = section.pointSlider.get();
        if (!slider) return;
        // With no points, or with all tiers earned, there is nothing to animate; the value is set
        // directly and no flag is raised.
        if (points == 0 || allEarned) {
            slider->setValue(Fill(points, required));
            return;
        }
        slider->setValue(0);
        // The callbacks hold the event itself, so the flag is cleared on the same event that
        // raised it, even if the element has been given another one.
        Shared<KivoBrainTrainingEventInstance> event = activeEvent;
        auto sequence = MakeShared<KivoTweenSequenceController>();
        auto fill = KivoSliderValueTweener::GetPooledTween(0, Fill(points, required), section.pointSlider,
                                                           step.duration, step.delay);
        fill->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
            this, [event, loop, isMiniGame] {
                if (event) (isMiniGame ? event->areMiniGamePointsAnimating : event->areCardGamePointsAnimating) = true;
                if (Ref<KivoBrainTrainingEventsManager> m = Manager()) m->ForceToNextSong();
                PlayHook(loop);
            }};
        sequence->AddTweener(fill);
        sequence->onSequenceCompleted = {
            this, [event, loop, cap, isMiniGame](bool, bool) {
                StopHook(loop);
                PlayHook(cap);
                // Has to match the flag raised at the tween's start, or the buttons would stay
                // locked after the refill.
                if (event) (isMiniGame ? event->areMiniGamePointsAnimating : event->areCardGamePointsAnimating) = false;
                if (Ref<KivoBrainTrainingEventsManager> m = Manager()) m->HandlePlayMusic();
            }};
        brainTrainingEventPageSequences.push_back(sequence);
        sequence->StartSequence();
    };
    // Both refills start together, unlike the first fill, where the mini-game waits for the card
    // meter.
    refill(cardGameSectionComponents, currentCardPoint, maxCardPoint, c.cardPointsBrainImageSlider,
           &KivoCoreAudioHooks::brainEventPageCardBarFillingLoop, &KivoCoreAudioHooks::brainEventPageCardBarCap, false);
    refill(miniGameSectionComponents, currentMiniGamePoint, maxMiniGamePoint, c.miniGamePointsBrainImageSlider,
           &KivoCoreAudioHooks::brainEventPageMiniGameBarFillingLoop, &KivoCoreAudioHooks::brainEventPageMiniGameBarCap,
           true);
}

// Ends all motion and puts the page into the state it would have reached. The order matters:
// sequences first, because their callbacks still change flags and texts, and then the flags,
// counters, meters and badge row from the event itself.
void KivoBrainTrainingEventPageElements::CancelAllAnimation(bool isLayoutActive) {
    // Cancelling runs each sequence's clean-up and completion; what they start joins the list afresh.
    const std::vector<Shared<KivoTweenSequenceController>> running = brainTrainingEventPageSequences;
    for (const Shared<KivoTweenSequenceController>& sequence : running) {
        if (sequence) sequence->CancelSequence(false, false);
        // The callbacks may have changed the list during the cancel, so the entry is searched for
        // again instead of being taken by its position.
        auto it = std::find(brainTrainingEventPageSequences.begin(), brainTrainingEventPageSequences.end(), sequence);
        if (it != brainTrainingEventPageSequences.end()) brainTrainingEventPageSequences.erase(it);
    }
    if (!activeEvent) return;
    // Cleared after the loop, since a cancelled step may have raised a flag again through the step
    // that followed it.
    activeEvent->isBadgeAnimating = false;
    activeEvent->areCardGamePointsAnimating = false;
    activeEvent->areMiniGamePointsAnimating = false;
    // The page shows where the week stands now, in its current tier.
    const KivoBrainTrainingEventTierPointsConfig* tier = activeEvent->GetCurrentTierPointsConfig();
    // Read from the event and not from the copies made at configuration, so points earned since
    // then are counted.
    const int32_t cardRequired = tier ? tier->cardGamePointsRequired() : 0;
    const int32_t miniRequired = tier ? tier->miniGamePointsRequired() : 0;
    SetText(cardGameSectionComponents.pointText.get(),
            GetFormattedPointsText(activeEvent->cardGamePoints, cardRequired));
    SetText(miniGameSectionComponents.pointText.get(),
            GetFormattedPointsText(activeEvent->miniGamePoints, miniRequired));
    if (cardGameSectionComponents.pointSlider)
        cardGameSectionComponents.pointSlider->setValue(Fill(activeEvent->cardGamePoints, cardRequired));
    if (miniGameSectionComponents.pointSlider)
        miniGameSectionComponents.pointSlider->setValue(Fill(activeEvent->miniGamePoints, miniRequired));
    if (brainLightRaysCanvasGroup) brainLightRaysCanvasGroup->setAlpha(0);
    // Passing false for the pending badge shows the earned one in its slot at once, without
    // waiting for a landing.
    ConfigureBadgeProgression(activeEvent, false, isLayoutActive);
    if (isLayoutActive && tempBadgeSceneObject) Destroy(tempBadgeSceneObject.get());
    if (isLayoutActive) tempBadgeSceneObject.reset();

    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    Ref<KivoMusicManager> music = KivoMusicManager::instance();
    // A cancelled fill may have left the music silent, so a next song is asked for only when none
    // is playing.
    if (manager && !(music && music->isPlaying())) manager->ForceToNextSong();
    Tint(brainBulbImage.get(), ConfigOrDefaults(animationConfig()).defaultColor);
    // The page may lie under another view, whose music should not be replaced. Playback is asked
    // for only when this page is on top.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        if (manager && dynamic_cast<KivoBrainTrainingEventPageController*>(ui->GetTopmostUI()))
            manager->HandlePlayMusic();
    Shared<KivoBrainTrainingEventRewardsStatus> status = activeEvent->rewardsStatus();
    if (status && status->highestCompletedBadgeTier == Tier::Fourth && activeEvent->IsEventCompleted())
        SetCompleteButtonFlashing(true);
    // The celebration was cut off before its closing step, so the reward is marked here instead.
    // Clearing the flag first keeps this to one time for each pending badge.
    if (badgeRewardsCollectionAfterAnimation) {
        badgeRewardsCollectionAfterAnimation = false;
        if (status) status->newlyEarnedBadge = true;
        if (rewardsImageReference) KivoBadge::Attach(rewardsImageReference.get());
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

// Writes the seven button setters, which differ only in name. Each passes the action to all
// layouts, so the buttons still work after a rotation. The name must exist on the controller and
// on the layout alike.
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
    // Called with the same number of seconds, it leaves the labels alone and saves needless text
    // updates. A changed text with unchanged seconds is therefore not shown.
    if (secondsLeftToRefreshTime == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = secondsLeftToRefreshTime;
    ForEachLayout([&](Elements& layout) { layout.SetTimeLeftString(formattedTimeLeftString); });
}

void KivoBrainTrainingEventPageController::HandleEventPageInteractivity() {
    ForEachWithActive([](Elements& layout, bool active) { layout.HandleEventPageInteractivity(active); });
}

void KivoBrainTrainingEventPageController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base handles the change first, so the lookup after it asks for the layout displayed
    // under the new shape.
    KivoMultiLayoutUI<Elements>::HandleScreenSizeChanged(currentLayout);
    ForEachWithActive([](Elements& layout, bool active) { layout.HandleScreenSizeChanged(active); });
}

void KivoBrainTrainingEventPageController::ViewWasShown() {
    // The view stack has already hidden what this covering page hides, when it was shown.
    if (Ref<KivoBrainTrainingEventsManager> manager = Manager()) manager->HandlePlayMusic();
}

void KivoBrainTrainingEventPageController::ViewWasDismissed() {
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    if (!manager) return;
    // Let go however it was dismissed: dismissed along with other views, it would otherwise stay the
    // manager's page, and every later opening would answer it unseen. A run cut short ends with the
    // page, and its flags must not lock the next page's buttons.
    if (manager->eventPageController.get() == this) {
        manager->eventPageController.reset();
        Destroy(&node());
        // Reached only by the page the manager still holds, so an older page dismissed late does
        // not clear the flags of its successor.
        if (Shared<KivoBrainTrainingEventInstance> event = manager->activeEvent()) {
            event->isBadgeAnimating = false;
            event->areCardGamePointsAnimating = false;
            event->areMiniGamePointsAnimating = false;
        }
    }
    manager->HandleStopMusic();
}

// Playing and pausing follow the page's enabled state, so music pauses while the page is switched
// off and is asked for again when it returns.
void KivoBrainTrainingEventPageController::OnEnabled() {
    KivoMultiLayoutUI<Elements>::OnEnabled();
    if (Ref<KivoBrainTrainingEventsManager> manager = Manager()) manager->HandlePlayMusic();
}

void KivoBrainTrainingEventPageController::OnDisabled() {
    KivoMultiLayoutUI<Elements>::OnDisabled();
    if (Ref<KivoBrainTrainingEventsManager> manager = Manager()) manager->HandlePauseMusic();
}

// Taken from the displayed layout, as are the target and the covering state, so the answers can
// change with a rotation. Without a displayed layout the result is null.
KivoPresentationParams* KivoBrainTrainingEventPageController::GetPresentationParams() {
    Elements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoBrainTrainingEventPageController::GetPresentationTarget() {
    Elements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}

// Without a displayed layout the page covers nothing, so it reports false.
bool KivoBrainTrainingEventPageController::IsCovering() {
    Elements* layout = currentlyDisplayedElement();
    return layout && layout->isCovering();
}
