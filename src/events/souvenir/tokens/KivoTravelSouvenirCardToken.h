#pragma once
#include "cardtable/cards/KivoCardToken.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoTravelSouvenirTokenAnimationParameters;
class KivoTweenerBase;
class KivoTweenSequenceController;
class Node;
class SpriteRenderer;
class Template;

/// A souvenir coin fixed on a card's back. When its card is turned up the coin flashes, leaves the
/// card as a UI coin and flies to the objective counter in the header; the card keeps showing its
/// back, with the coin, until the coin has left it.
class KivoTravelSouvenirCardToken : public KivoCardToken {
    CORVANE_OBJECT(KivoTravelSouvenirCardToken, KivoCardToken)
  public:
    using Parameters = KivoTravelSouvenirTokenAnimationParameters;

    Ref<Node> tokenCoin;
    Ref<SpriteRenderer> flareSprite;
    /// The coin that flies over the table: a UI element with a rectangle.
    Shared<Template> uiCoinPrefab;
    Shared<Template> headerLandParticles;
    Shared<Template> finalGrowParticles;

    Color flareColor = Color::white();
    Shared<KivoTweenerBase> flashAnimation;
    Shared<KivoTweenSequenceController> coinAnimation;
    float coinAnimationDuration = 0;
    float coinAnimationStartTime = 0;
    Ref<Node> headerParticleInstance;
    Ref<Node> finalGrowParticleInstance;
    bool cardTouchedDuringAnimation = false;

    void Attach(KivoCard& card, KivoCard::Side side = KivoCard::Side::Back) override;
    void Cleanup() override;
    void OnAnimationsCancelled() override;

    /// Starts a flash unless one runs.
    void PlayFlashAnimation(const Parameters& parameters, bool isFinalToken, bool revealedByDrag);
    Shared<KivoTweenerBase> CreateFlashAnimation(const Parameters& parameters, bool isFinalToken, bool revealedByDrag);
    void AnimateCoinToObjectiveHeader(const Parameters& parameters, Delegate<void()> onComplete, bool revealedByDrag,
                                      int32_t tokensFound, int32_t tokenCards);
    /// A cancelled coin animation still runs its end action.
    void CancelAnimation(bool alsoCancelFlash);
    bool IsAnimating() const;
    float GetAnimationTimeRemaining() const;
    Node* CreateUICoin();
    void CreateHeaderParticles();
    void CreateFinalGrowParticles(Node& uiCoin);

    /// The flying coin of the running animation, or none.
    Node* flyingCoin() const { return flyingCoin_.get(); }

  protected:
    void OnCreated() override;

  private:
    void EndFlash(bool callOnComplete);
    Ref<Node> flyingCoin_;
};
