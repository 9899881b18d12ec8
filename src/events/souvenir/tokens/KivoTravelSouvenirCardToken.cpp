/*
 * Shows a souvenir coin being found on a card: a flare, then a UI copy of the coin that grows,
 * flies to the header's objective counter and lets the card turn up as it lands.
 * AnimateCoinToObjectiveHeader places the steps on one time line, as tweens in a single sequence
 * whose delays count from its start. The running flash, the sequence, the flying coin and the
 * particles are kept in members, so that CancelAnimation can end them and put the card and its own
 * coin back. The sequence's cleanup destroys the flying coin and reports completion. A touch on
 * the card alters the flow through OnAnimationsCancelled.
 */
#include "events/souvenir/tokens/KivoTravelSouvenirCardToken.h"

#include <algorithm>

#include "cardtable/input/KivoTouchInputManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/souvenir/KivoTravelSouvenirAudioHooks.h"
#include "events/souvenir/KivoTravelSouvenirTokenAnimationParameters.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelSouvenirCardToken) {
    using T = KivoTravelSouvenirCardToken;
    r.Field("tokenCoin", &T::tokenCoin);
    r.Field("flareSprite", &T::flareSprite);
    r.Field("uiCoinPrefab", &T::uiCoinPrefab);
    r.Field("headerLandParticles", &T::headerLandParticles);
    r.Field("finalGrowParticles", &T::finalGrowParticles);
}

namespace {
using Hooks = KivoTravelSouvenirAudioHooks;
constexpr float FLIP_UP_DURATION = 0.23f;

KivoHeaderController* Header() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->inGameHeader.get() : nullptr;
}

Camera* GameCamera() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameCamera.get() : nullptr;
}

// Where the coin lands: just in front of the header's objective counter.
bool HeaderTarget(Vector3& out) {
    // Returns false and leaves out untouched when there is no header or counter, so the caller's
    // preset value stands.
    KivoHeaderController* header = Header();
    Transform* display = header ? header->GetObjectiveProgressDisplayTransform() : nullptr;
    if (!display) return false;
    out = display->position() + Vector3{0, 0, -1};
    return true;
}

// Clamps the index, so counts beyond the list repeat its last sound: with three entries, index 5
// plays entry 2 and index -1 plays entry 0. An empty list returns first, as there would be no
// range to clamp to.
void PlayLandList(std::vector<KivoAudioHook>& list, int32_t index) {
    if (list.empty()) return;
    KivoAudioHookExtensions::PlayNullCheck(&list[size_t(std::clamp(index, 0, int32_t(list.size()) - 1))]);
}
}  // namespace

// The flare's color is saved here because the flash overwrites its alpha; later flashes start from
// this copy.
void KivoTravelSouvenirCardToken::OnCreated() {
    KivoCardToken::OnCreated();
    if (flareSprite) flareColor = flareSprite->color;
}

void KivoTravelSouvenirCardToken::Attach(KivoCard& card, KivoCard::Side side) {
    KivoCardToken::Attach(card, side);
    if (tokenCoin) tokenCoin->SetActive(true);
    if (flareSprite) flareSprite->node().SetActive(false);
}

void KivoTravelSouvenirCardToken::Cleanup() {
    KivoCardToken::Cleanup();
    CancelAnimation(true);
}

// The flag is read when the coin lands, where it makes the card turn without animation. Ending the
// flash with its completed callback runs the swap from card coin to flying coin early; the other
// tweens keep their timing.
void KivoTravelSouvenirCardToken::OnAnimationsCancelled() {
    KivoCardToken::OnAnimationsCancelled();
    cardTouchedDuringAnimation = true;
    // A touch on the turned card shows the flying coin at once.
    KivoCard* card = attachedCard.get();
    if (flashAnimation && card && card->sideShown() == KivoCard::Side::Front) EndFlash(true);
}

// ---- the flash

void KivoTravelSouvenirCardToken::EndFlash(bool callOnComplete) {
    // The local shared pointer keeps the tween alive while its cleanup clears flashAnimation.
    // Passing false skips the completed callback, and with it the swap of the coins.
    if (Shared<KivoTweenerBase> flash = flashAnimation) flash->EndTween(true, callOnComplete);
}

// A flash that is already running is left to finish, whereas CreateFlashAnimation would end it and
// build a new one.
void KivoTravelSouvenirCardToken::PlayFlashAnimation(const Parameters& parameters, bool isFinalToken,
                                                     bool revealedByDrag) {
    if (flashAnimation) return;
    if (Shared<KivoTweenerBase> flash = CreateFlashAnimation(parameters, isFinalToken, revealedByDrag)) flash->Start();
}

// Builds the flash without starting it: PlayFlashAnimation starts it alone, while the coin's
// flight adds it to its sequence. The flare stays clear during the delay, then jumps to full
// strength and fades. With a saved alpha of 0.8, a factor of 0.25 gives 0.75 * 0.8 = 0.6.
Shared<KivoTweenerBase> KivoTravelSouvenirCardToken::CreateFlashAnimation(const Parameters& parameters,
                                                                          bool isFinalToken, bool revealedByDrag) {
    EndFlash(false);
    Ref<SpriteRenderer> flare = flareSprite;
    const Color color = flareColor;
    if (flare) {
        flare->color = Color{color.r, color.g, color.b, 0};
        flare->node().SetActive(true);
    }
    auto flash = MakeShared<KivoGenericTweener>(
        [flare, color](float factor, bool) {
            if (flare) flare->color = Color{color.r, color.g, color.b, (1 - factor) * color.a};
        },
        parameters.flareDuration, revealedByDrag ? parameters.flareDragDelay : parameters.flareTapDelay,
        parameters.flareOpacityEasing);
    flash->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        this, [isFinalToken] {
            Hooks::Play(isFinalToken ? &Hooks::travelSouvenirFinalTokenReveal : &Hooks::travelSouvenirTokenReveal);
        }};
    // Compared in the cleanup, so that an old flash ending late cannot clear the member once it
    // holds a newer one.
    KivoTweenerBase* raw = flash.get();
    flash->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [this, flare, raw](KivoTweenerBase&) {
                                                                         if (flare) flare->node().SetActive(false);
                                                                         if (flashAnimation.get() == raw)
                                                                             flashAnimation = nullptr;
                                                                     }};
    flashAnimation = flash;
    return flash;
}

// ---- the coin's flight

void KivoTravelSouvenirCardToken::AnimateCoinToObjectiveHeader(const Parameters& p, Delegate<void()> onComplete,
                                                               bool revealedByDrag, int32_t tokensFound,
                                                               int32_t tokenCards) {
    // Ends an earlier flight but not a running flash. After a drag that flash may go on beside
    // this flight, which then adds none of its own; after a tap CreateFlashAnimation replaces it.
    CancelAnimation(false);
    cardTouchedDuringAnimation = false;
    if (KivoCard* card = attachedCard.get()) {
        // The card is face up by rule but keeps looking face down until its coin has left it.
        card->FlipToSide(card->sideShown(), false);
        card->FlipToSideRotationOnly(KivoCard::Side::Back);
    }
    Node* coinNode = CreateUICoin();
    if (!coinNode) return;
    Ref<Node> coin(coinNode);
    flyingCoin_ = coin;
    const bool final = tokensFound >= tokenCards;
    const Vector3 startScale = coin->transform().localScale();
    const Vector3 startPosition = coin->transform().position();
    // The preset is the coin's own position: with no counter to aim at, the flight stays where it
    // began, or returns there from the centre for the final coin.
    Vector3 headerTarget = startPosition;
    HeaderTarget(headerTarget);

    auto sequence = MakeShared<KivoTweenSequenceController>();
    Ref<KivoTravelSouvenirCardToken> self(this);
    // The time at which the flash is over. With a tap delay of 0.1 s and a flare of 0.4 s it is
    // 0.5 s, and the growth starts coinGrowTapDelay later. After a drag it stays 0, so the coin
    // does not wait for a flare.
    float t0 = 0;
    if (!revealedByDrag) {
        // The UI coin lies over the card's coin, so it stays hidden until the flash completes. One
        // callback then hides the one and shows the other, so that the two are not seen together.
        coin->SetActive(false);
        Shared<KivoTweenerBase> flash = CreateFlashAnimation(p, final, false);
        flash->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{this, [self, coin] {
                                                                                 if (self && self->tokenCoin)
                                                                                     self->tokenCoin->SetActive(false);
                                                                                 if (coin) coin->SetActive(true);
                                                                             }};
        sequence->AddTweener(flash);
        t0 = p.flareTapDelay + p.flareDuration;
    } else if (tokenCoin) {
        tokenCoin->SetActive(false);
    }
    const float grow = revealedByDrag ? p.coinGrowDragDelay : p.coinGrowTapDelay;
    auto scaleTween = [coin](Vector3 from, Vector3 to, float duration, float delay, Parameters::Easing easing) {
        return MakeShared<KivoGenericTweener>(
            [coin, from, to](float f, bool) {
                if (coin) coin->transform().setLocalScale(Vector3::LerpUnclamped(from, to, f));
            },
            duration, delay, easing);
    };
    auto moveTween = [coin](Vector3 from, Vector3 to, float duration, float delay, Parameters::Easing easing) {
        return MakeShared<KivoGenericTweener>(
            [coin, from, to](float f, bool) {
                if (coin) coin->transform().setPosition(Vector3::LerpUnclamped(from, to, f));
            },
            duration, delay, easing);
    };

    // Start of the flight, with the scale and position it begins from. Both branches must set t1
    // after their last tween ends, or two tweens would write the coin's scale at once.
    float t1 = 0;
    Vector3 flightScale = startScale;
    Vector3 flightStart = startPosition;
    if (!final) {
        flightScale = startScale * p.coinGrowEndScale;
        auto pop = scaleTween(startScale, flightScale, p.coinGrowDuration, t0 + grow, p.coinGrowEasing);
        pop->onTweenBegan +=
            KivoTweenerBase::OnTweenBeganCallback{this, [] { Hooks::Play(&Hooks::travelSouvenirTokenPop); }};
        sequence->AddTweener(pop);
        t1 = t0 + grow + p.coinGrowDuration + p.coinFlyDelay;
    } else {
        // The middle of the UI root in world space, at the coin's own depth so that it does not
        // move in z on the way there.
        Vector3 centre{0, 0, startPosition.z};
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        if (RectTransform* root = ui ? ui->GetUiRoot() : nullptr) {
            centre = root->TransformPoint(Vector3{root->rect().center().x, root->rect().center().y, 0});
            centre.z = startPosition.z;
        }
        const Vector3 grown = startScale * p.finalCoinGrowEndScale;
        // Taken from the start scale, not from the grown one: with a start of 1, a grow factor of
        // 3 and a shrink factor of 2, the coin goes from 1 to 3 to 2, not to 6.
        flightScale = startScale * p.finalCoinShrinkEndScale;
        flightStart = centre;
        auto pop = scaleTween(startScale, grown, p.finalCoinGrowDuration, t0 + grow, p.finalCoinGrowEasing);
        pop->onTweenBegan +=
            KivoTweenerBase::OnTweenBeganCallback{this, [] { Hooks::Play(&Hooks::travelSouvenirFinalTokenPop); }};
        sequence->AddTweener(pop);
        // Same delay and duration as the growth, so the coin reaches the centre as it reaches full
        // size.
        sequence->AddTweener(
            moveTween(startPosition, centre, p.finalCoinGrowDuration, t0 + grow, p.finalCoinGrowPositionEasing));
        // With t0 at 0.5 s, grow 0.2, a growth of 0.6 and a delay of 0.3, the shrink starts at 1.6
        // s. A shrink of 0.4 and a fly delay of 0.1 then put the flight at 2.1 s.
        const float shrinkAt = t0 + grow + p.finalCoinGrowDuration + p.finalCoinShrinkDelay;
        auto shrink = scaleTween(grown, flightScale, p.finalCoinShrinkDuration, shrinkAt, p.finalCoinShrinkEasing);
        shrink->onTweenBegan +=
            KivoTweenerBase::OnTweenBeganCallback{this, [self, coin] {
                                                      if (self && coin) self->CreateFinalGrowParticles(*coin);
                                                      Hooks::Play(&Hooks::travelSouvenirFinalTokenSparkle);
                                                  }};
        sequence->AddTweener(shrink);
        t1 = shrinkAt + p.finalCoinShrinkDuration + p.finalCoinFlyDelay;
    }

    // Runs over the same span as the move below. The end factor multiplies the scale the coin has
    // by now, not its start scale.
    sequence->AddTweener(
        scaleTween(flightScale, flightScale * p.coinFlyEndScale, p.coinFlyDuration, t1, p.coinFlyScaleEasing));
    auto flight = moveTween(flightStart, headerTarget, p.coinFlyDuration, t1, p.coinFlyPositionEasing);
    flight->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        this, [final] { Hooks::Play(final ? &Hooks::travelSouvenirFinalTokenMove : &Hooks::travelSouvenirTokenMove); }};
    // The landing turns the card to its front to match the side it already has by rule. A card
    // touched on the way turns at once and without the flip sound; the header particles and the
    // landing sound come either way.
    flight->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [self, final, tokensFound] {
            if (!self) return;
            if (KivoCard* card = self->attachedCard.get()) {
                const bool touched = self->cardTouchedDuringAnimation;
                card->FlipToSide(KivoCard::Side::Front, !touched, 0, FLIP_UP_DURATION, 1, Parameters::Easing::Linear,
                                 Parameters::Easing::Linear, true);
                if (!touched)
                    if (Shared<Hooks> hooks = Hooks::instance(); hooks && !hooks->travelSouvenirTokenFlip.empty())
                        KivoAudioHookExtensions::PlayNullCheck(&hooks->travelSouvenirTokenFlip[size_t(
                            Random::shared().Range(0, int(hooks->travelSouvenirTokenFlip.size())))]);
            }
            self->CreateHeaderParticles();
            if (final)
                Hooks::Play(&Hooks::travelSouvenirFinalTokenLand);
            else if (Shared<Hooks> hooks = Hooks::instance())
                PlayLandList(hooks->travelSouvenirTokenLand, tokensFound);
        }};
    sequence->AddTweener(flight);

    KivoTweenSequenceController* raw = sequence.get();
    // The coin is destroyed and coinAnimation cleared before onComplete runs, so the callback sees
    // IsAnimating as false and may start another flight without this cleanup wiping it.
    sequence->onSequenceCleanup =
        KivoTweenSequenceController::SequenceCallback{this, [this, raw, onComplete](bool, bool) {
                                                          if (Ref<Node> coin = std::move(flyingCoin_))
                                                              Destroy(coin.get());
                                                          if (coinAnimation.get() == raw) coinAnimation = nullptr;
                                                          DelegateExtensions::InvokeNullCheck(onComplete);
                                                      }};
    coinAnimation = sequence;
    coinAnimationDuration = t1 + p.coinFlyDuration;
    coinAnimationStartTime = float(Time::time());
    sequence->StartSequence();
}

// Passing false spares a running flash, as a new flight needs; Cleanup passes true. The particles
// are destroyed after the sequence is cancelled, and the card's own coin is shown again because
// the flight hides it.
void KivoTravelSouvenirCardToken::CancelAnimation(bool alsoCancelFlash) {
    if (alsoCancelFlash) EndFlash(false);
    // The end action may take the token off its card: the card is the one it had here.
    Ref<KivoCard> card = attachedCard;
    if (Shared<KivoTweenSequenceController> sequence = coinAnimation) {
        sequence->CancelSequence();
        // The flight turned the card face down by rotation alone. This makes it look like the side
        // it is really on, since the landing that would do so no longer comes.
        if (card) card->FlipToSideRotationOnly(card->sideShown());
    }
    if (Ref<Node> particles = std::move(headerParticleInstance)) Destroy(particles.get());
    if (Ref<Node> particles = std::move(finalGrowParticleInstance)) Destroy(particles.get());
    if (tokenCoin) tokenCoin->SetActive(true);
    coinAnimationDuration = 0;
    coinAnimationStartTime = 0;
}

// True while a flight's sequence is held; a flash played by itself does not count.
bool KivoTravelSouvenirCardToken::IsAnimating() const { return coinAnimation != nullptr; }

// For a flight of 2 s begun at 10 s, the answer at 10.5 s is 1.5. It stops at 0 if the sequence
// outlasts its planned length.
float KivoTravelSouvenirCardToken::GetAnimationTimeRemaining() const {
    if (!IsAnimating()) return 0;
    return std::max(0.0f, coinAnimationDuration - (float(Time::time()) - coinAnimationStartTime));
}

// ---- the coin over the table and its particles

Node* KivoTravelSouvenirCardToken::CreateUICoin() {
    // Returns null without a prefab or header. If something needed for placing is missing, the
    // coin comes back as instantiated, neither moved nor scaled, and the flight starts from there.
    KivoHeaderController* header = Header();
    if (!uiCoinPrefab || !header) return nullptr;
    Node* coin = Instantiate(uiCoinPrefab, &header->node());
    auto* rect = coin ? dynamic_cast<RectTransform*>(&coin->transform()) : nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    RectTransform* root = ui ? ui->GetUiRoot() : nullptr;
    Camera* game = GameCamera();
    if (!rect || !root || !game || !tokenCoin) return coin;
    // Over the card's coin, as large as it looks there.
    const Vector3 screen = game->WorldToScreenPoint(tokenCoin->transform().position());
    Vector2 local;
    // An overlay canvas is in screen pixels: a camera ray would miss it.
    const Canvas* canvas = root->canvas();
    const Camera* uiCamera =
        canvas && canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
    // The path is from world to screen, to the root's plane and back to a world position, as the
    // coin hangs under the header and not under the root. Local z is then set to 0 to keep it in
    // the header's plane.
    if (root->ScreenPointToLocalPoint(Vector2{screen.x, screen.y}, uiCamera, local)) {
        rect->setPosition(root->TransformPoint(Vector3{local.x, local.y, 0}));
        Vector3 position = rect->localPosition();
        position.z = 0;
        rect->setLocalPosition(position);
    }
    const float width = rect->rect().width;
    const float size = game->effectiveOrthographicSize();
    if (width > 0 && size > 0) {
        // The orthographic size is half the visible height. A root 1920 high and a size of 5 give
        // 192 UI units per world unit; a card coin scaled 0.5 and a prefab 96 wide then give 192 *
        // 0.5 / 96 = 1. The absolute value keeps a mirrored card from flipping the coin.
        const float unitsPerWorld = root->rect().height / (2 * size);
        const Vector3 coinScale = tokenCoin->transform().lossyScale();
        rect->setLocalScale(Vector3{unitsPerWorld * std::abs(coinScale.x) / width,
                                    unitsPerWorld * std::abs(coinScale.y) / width,
                                    unitsPerWorld * std::abs(coinScale.z) / width});
    }
    return coin;
}

// The particles hang on the counter, not on the coin, so they outlive it. They stay until the next
// landing replaces them or CancelAnimation destroys them.
void KivoTravelSouvenirCardToken::CreateHeaderParticles() {
    KivoHeaderController* header = Header();
    Transform* display = header ? header->GetObjectiveProgressDisplayTransform() : nullptr;
    if (!headerLandParticles || !display) return;
    if (Ref<Node> old = std::move(headerParticleInstance)) Destroy(old.get());
    Node* particles = Instantiate(headerLandParticles, &display->node());
    if (!particles) return;
    particles->transform().setPosition(display->position() + Vector3{0, 0, -1});
    particles->transform().setLocalEulerAngles(Vector3::zero());
    particles->transform().setLocalScale(Vector3::one());
    headerParticleInstance = Ref<Node>(particles);
}

void KivoTravelSouvenirCardToken::CreateFinalGrowParticles(Node& uiCoin) {
    if (!finalGrowParticles) return;
    if (Ref<Node> old = std::move(finalGrowParticleInstance)) Destroy(old.get());
    // Placed beside the coin under its parent: as a child they would shrink with it and be
    // destroyed with it.
    Node* particles = Instantiate(finalGrowParticles, uiCoin.parent());
    if (!particles) return;
    // Subtracting -1 adds 1 to z: a coin at z 5 gets its particles at z 6, the opposite direction
    // to the offset at the header.
    particles->transform().setPosition(uiCoin.transform().position() - Vector3{0, 0, -1});
    particles->transform().setLocalEulerAngles(Vector3::zero());
    // Copies the coin's scale as it is when the shrink begins, so the burst fits the grown coin.
    particles->transform().setLocalScale(uiCoin.transform().localScale());
    finalGrowParticleInstance = Ref<Node>(particles);
}
