/*
 * Lays out the scrapbook page for a badge status and runs its two movements: the slide in and the
 * shrinking into the rewards button. Configure goes first, as it stores the status from which the
 * new slot's index is later worked out and notes that slot's holder. AnimateScrapbookIn runs the
 * slide and the dimmer as one sequence, then starts a timer for the token particles; both are held
 * in members so that CancelAnimations can reach them. AttachEarnedBadgeToScrapbook needs the noted
 * holder. AnimateScrapbookToBadgeButton comes last, since its finish step destroys this object's
 * node.
 */
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookElements.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookAnimationConfig.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoUIGenieEffect.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelSouvenirScrapbookAnimationConfig) {
    using T = KivoTravelSouvenirScrapbookAnimationConfig;
    r.Field("dimmerEndColor", &T::dimmerEndColor);
    r.Field("dimmerDuration", &T::dimmerDuration);
    r.Field("dimmerEasing", &T::dimmerEasing);
    r.Field("scrapbookSlideInDuration", &T::scrapbookSlideInDuration);
    r.Field("scrapbookSlideInDelay", &T::scrapbookSlideInDelay);
    r.Field("scrapbookSlideInEasing", &T::scrapbookSlideInEasing);
    r.Field("badgeFlyToScrapbookDuration", &T::badgeFlyToScrapbookDuration);
    r.Field("badgeScaleDuration", &T::badgeScaleDuration);
    r.Field("badgeParticlesDelay", &T::badgeParticlesDelay);
    r.Field("badgeFlyEasing", &T::badgeFlyEasing);
    // Curves are written "time,value;time,value".
    r.Property(
        "badgeToScrapbookStampedScaleCurve", [](const T& c) { return c.badgeToScrapbookStampedScaleCurve.ToString(); },
        [](T& c, const std::string& text) { c.badgeToScrapbookStampedScaleCurve = AnimationCurve::Parse(text); });
    r.Property(
        "badgeToScrapbookKeychainScaleCurve",
        [](const T& c) { return c.badgeToScrapbookKeychainScaleCurve.ToString(); },
        [](T& c, const std::string& text) { c.badgeToScrapbookKeychainScaleCurve = AnimationCurve::Parse(text); });
    r.Field("eventCompletedConfettiDelay", &T::eventCompletedConfettiDelay);
    r.Field("eventCompletedTextInDuration", &T::eventCompletedTextInDuration);
    r.Field("eventCompletedTextOutDuration", &T::eventCompletedTextOutDuration);
    r.Field("eventCompletedTextInDelay", &T::eventCompletedTextInDelay);
    r.Field("eventCompletedTextEasing", &T::eventCompletedTextEasing);
}

REFLECT(KivoTravelSouvenirScrapbookElements) {
    using T = KivoTravelSouvenirScrapbookElements;
    r.RequireTransform<RectTransform>();
    r.Field("_animationConfig", &T::_animationConfig);
    r.Field("scrapbookSize", &T::scrapbookSize);
    r.Field("scrapbookParentTransform", &T::scrapbookParentTransform);
    r.Field("scrapbookImageRectTransform", &T::scrapbookImageRectTransform);
    r.Field("dimmer", &T::dimmer);
    r.Field("_rewardList", &T::_rewardList);
    r.Field("_rewardImageList", &T::_rewardImageList);
    r.Field("_token", &T::_token);
    r.Field("_tokenParticle", &T::_tokenParticle);
}

namespace {
constexpr float GENIE_DURATION = 1.0f;

// Takes a pointer to member, so a caller can name a sound without first checking that the hooks
// instance exists; with no instance nothing plays.
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}
}  // namespace

// The fallback is a function-local static, so a reference to it stays valid after the call.
const KivoTravelSouvenirScrapbookAnimationConfig& KivoTravelSouvenirScrapbookElements::animationConfig() const {
    static const KivoTravelSouvenirScrapbookAnimationConfig defaults;
    return _animationConfig ? *_animationConfig : defaults;
}

// With status 2 and three slots, slot 0's holder is shown, slot 1's is hidden and kept as
// earnedHolder_, and slot 2's is hidden; slots 0 and 1 get sprites. Without an active event the
// holders are still set, but the images keep the sprites they have. Lists of different lengths
// leave the slots untouched.
void KivoTravelSouvenirScrapbookElements::Configure(int32_t status) {
    badgeStatus = status;
    // Declared outside the checks because reward points at data reached through it: the definition
    // has to be held until the loop is done.
    Shared<KivoTravelSouvenirEventDefinition> definition;
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        if (Shared<KivoTravelSouvenirEventInstance> active = KivoTravelSouvenirEventsManager::instance()->activeEvent())
            definition = active->eventDefinition();
    const KivoTravelSouvenirEventBadgeRewardDefinition* reward =
        definition ? &definition->travelSouvenirEventRewards().travelSouvenirEventBadgeReward() : nullptr;
    UpdateSizing();
    if (_token) _token->node().SetActive(false);
    if (dimmer) dimmer->setEnabled(true);
    for (size_t i = 0; i < _rewardList.size() && _rewardList.size() == _rewardImageList.size(); ++i) {
        const int32_t index = int32_t(i);
        // The souvenirs won before stand on the page; the new one's holder waits for it.
        if (Node* slot = _rewardList[i].get())
            if (Node* holder = slot->parent()) {
                holder->SetActive(index < status - 1);
                if (index == status - 1) earnedHolder_ = Ref<Node>(holder);
            }
        // The sprite lookup counts from 1 and the slots from 0, so slot 0 asks for status 1.
        if (index < status && reward && _rewardImageList[i])
            _rewardImageList[i]->setSprite(reward->GetBadgeSpriteForCustomStatusIndex(definition.get(), index + 1));
    }
}

// Fits the design size into the parent's rect by the tighter side, keeping the page's proportions.
// A 1000 by 2000 rect with the default 2000 by 2500 gives 0.5 and 0.8, so the scale is 0.5. The
// early return also keeps a zero size out of the divisions.
void KivoTravelSouvenirScrapbookElements::UpdateSizing() {
    if (!scrapbookParentTransform || scrapbookSize.x <= 0 || scrapbookSize.y <= 0) return;
    const Rect space = scrapbookParentTransform->rect();
    const float scale = std::min(space.width / scrapbookSize.x, space.height / scrapbookSize.y);
    scrapbookParentTransform->setLocalScale({scale, scale, 1});
}

// Status 1 means slot 0, so status 0 gives index -1 and fails the check. A valid index can still
// yield null if that list entry is empty, which is why the callers here test the result.
Node* KivoTravelSouvenirScrapbookElements::GetNewBadgeTransform() {
    if (IsValidSlot(badgeStatus - 1)) return _rewardList[size_t(badgeStatus - 1)].get();
    KivoLogger::LogError("Badge index invalid");
    return nullptr;
}

// Keeps y and z, so the slide runs level. A UI root 1080 wide gives x = -1080; without a root x is
// 0.
Vector3 KivoTravelSouvenirScrapbookElements::GetScrapbookOffScreenPosition() const {
    Vector3 position = scrapbookParentTransform ? scrapbookParentTransform->localPosition() : Vector3::zero();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    RectTransform* root = ui ? ui->GetUiRoot() : nullptr;
    position.x = -(root ? root->rect().width : 0);
    return position;
}

// With no valid slot or no book to move, onComplete is still invoked, at once. The index is
// checked directly because GetNewBadgeTransform would log an error.
void KivoTravelSouvenirScrapbookElements::AnimateScrapbookIn(Action onComplete) {
    if (!IsValidSlot(badgeStatus - 1) || !scrapbookParentTransform) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    const KivoTravelSouvenirScrapbookAnimationConfig& config = animationConfig();
    Ref<RectTransform> book = scrapbookParentTransform;
    const Vector3 from = GetScrapbookOffScreenPosition();
    // Read before the book is moved: afterwards its resting place would be lost and the slide
    // would end where it began.
    const Vector3 to = book->localPosition();
    book->setLocalPosition(from);
    auto sequence = MakeShared<KivoTweenSequenceController>();
    auto slide = MakeShared<KivoGenericTweener>(
        [book, from, to](float f, bool) {
            if (book) book->setLocalPosition(Vector3::LerpUnclamped(from, to, f));
        },
        config.scrapbookSlideInDuration, config.scrapbookSlideInDelay, config.scrapbookSlideInEasing);
    slide->onTweenBegan +=
        KivoTweenerBase::OnTweenBeganCallback{this, [this] {
                                                  node().SetActive(true);
                                                  PlayCore(&KivoCoreAudioHooks::travelSouvenirSagamapScrapbookSlideIn);
                                              }};
    // The particles are hung on the new slot once the book is at rest and play after a further
    // wait. With the default timings that is 0.5 s of delay, 0 s of slide and 1.0 s of waiting, so
    // 1.5 s after the start. Without a timer manager they do not play.
    slide->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [this] {
            Node* slot = GetNewBadgeTransform();
            if (_tokenParticle && slot) {
                _tokenParticle->node().SetParent(slot, false);
                _tokenParticle->transform().setLocalPosition({0, 0, 1});
            }
            Ref<KivoTimerManager> timers = KivoTimerManager::instance();
            if (!timers) return;
            badgeParticlesDelay = timers->StartCountdownTimer(
                animationConfig().badgeParticlesDelay, {this, [this](KivoTimerBase&) {
                                                            // Cleared first, so that CancelAnimations finds no
                                                            // timer once this one has fired.
                                                            badgeParticlesDelay = nullptr;
                                                            if (_tokenParticle) _tokenParticle->Play();
                                                            PlayCore(&KivoCoreAudioHooks::travelSouvenirTokenShines);
                                                        }});
        }};
    sequence->AddTweener(slide);
    // Uses the slide's delay, so both begin together, each with its own duration. The color is
    // made clear beforehand, so an enabled dimmer darkens nothing during the wait.
    if (Ref<Image> shade = dimmer) {
        const Color start{0, 0, 0, 0};
        const Color end = config.dimmerEndColor;
        shade->setColor(start);
        auto dim = MakeShared<KivoGenericTweener>(
            [shade, start, end](float f, bool) {
                if (shade) shade->setColor(Color::LerpUnclamped(start, end, f));
            },
            config.dimmerDuration, config.scrapbookSlideInDelay, config.dimmerEasing);
        dim->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{this, [shade] {
                                                                       if (shade) shade->setEnabled(true);
                                                                   }};
        sequence->AddTweener(dim);
    }
    // A bare pointer, used just for comparison: a shared one captured in the sequence's own
    // callback would keep the sequence alive. The comparison stops the cleanup of an old sequence
    // from clearing a newer one.
    KivoTweenSequenceController* raw = sequence.get();
    sequence->onSequenceCleanup =
        KivoTweenSequenceController::SequenceCallback{this, [this, raw, onComplete](bool, bool) {
                                                          if (scrapbookSlideInSequenceController.get() == raw)
                                                              scrapbookSlideInSequenceController = nullptr;
                                                          DelegateExtensions::InvokeNullCheck(onComplete);
                                                      }};
    scrapbookSlideInSequenceController = sequence;
    sequence->StartSequence();
}

// The local shared pointer holds the sequence while its cleanup clears the member. The timer comes
// second because the slide's completed callback is what starts it.
void KivoTravelSouvenirScrapbookElements::CancelAnimations() {
    if (Shared<KivoTweenSequenceController> sequence = scrapbookSlideInSequenceController)
        sequence->EndTweeners(true, true, true, false);
    if (Shared<KivoCountdownTimer> timer = std::move(badgeParticlesDelay)) timer->Stop();
}

// Relies on the holder noted in Configure, not on the slot's present parent, which may have
// changed for the flight. Configure left that holder hidden, so it is shown here.
void KivoTravelSouvenirScrapbookElements::AttachEarnedBadgeToScrapbook() {
    Node* slot = GetNewBadgeTransform();
    if (!slot || !earnedHolder_) return;
    slot->SetParent(earnedHolder_.get(), true);
    earnedHolder_->SetActive(true);
}

void KivoTravelSouvenirScrapbookElements::AnimateScrapbookToBadgeButton(RectTransform* rewardsButton,
                                                                        RectTransform* rewardsButtonCenter,
                                                                        Action onComplete) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<Node> button;
    Ref<Node> buttonHome;
    int buttonIndex = 0;
    if (rewardsButton && node().parent()) {
        // Home and index are read before the move, which changes both. With no button, or no
        // parent for this node, the references stay empty and finish skips the return.
        button = Ref<Node>(&rewardsButton->node());
        buttonHome = Ref<Node>(button->parent());
        buttonIndex = button->siblingIndex();
        // Above the dimmer while the scrapbook shrinks into it.
        button->SetParent(node().parent(), true);
        button->SetAsLastSibling();
    }
    Shared<Template> prefab = ui && ui->prefabDefs()
                                  ? KivoLazyLoadingDefinitions::LoadTemplate(ui->prefabDefs()->uiGenieEffectPrefab)
                                  : nullptr;
    RectTransform* root = ui ? ui->GetUiRoot() : nullptr;
    Node* effectNode = prefab && root ? Instantiate(prefab, &root->node()) : nullptr;
    auto* effect = effectNode ? effectNode->GetComponent<KivoUIGenieEffect>() : nullptr;
    Ref<Node> self(&node());
    // Shared by the path with the effect and the one without. The references are tested when it
    // runs, as nodes may have gone while the effect played. onComplete is called before the
    // Destroy calls, so it still finds this node.
    auto finish = [self, onComplete, button, buttonHome, buttonIndex](Ref<Node> genie) {
        // Back in its bar: left beside the scrapbook it would sit behind the bar once the book is gone.
        if (button && buttonHome) {
            button->SetParent(buttonHome.get(), true);
            button->SetSiblingIndex(buttonIndex);
        }
        DelegateExtensions::InvokeNullCheck(onComplete);
        if (genie) Destroy(genie.get());
        if (self) Destroy(self.get());
    };
    // Without a usable effect or a page image the closing steps run at once. The effect node, if
    // there is one, is destroyed here, so finish gets an empty reference.
    if (!effect || !scrapbookImageRectTransform) {
        if (effectNode) Destroy(effectNode);
        finish({});
        return;
    }
    effect->SetupEffect(*scrapbookImageRectTransform, true);
    scrapbookImageRectTransform->node().SetActive(false);
    Ref<Node> genie(effectNode);
    effect->PlayEffectAnimation(Ref<RectTransform>(rewardsButtonCenter), {this, [finish, genie] { finish(genie); }},
                                GENIE_DURATION);
}
