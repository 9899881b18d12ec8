#pragma once
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoCardStack;
class KivoCountdownTimer;
class KivoDeck;
class KivoTimerBase;
class Transform;

/// Where one card goes in a celebration's figure.
class KivoWinningAnimationCardDestination {
  public:
    Vector3 position = Vector3::zero();
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
    Ref<KivoCard> card;
    std::string name;
    /// The node the card rides on while the figure runs.
    Ref<Transform> destination;

    void PlaceOnCircle(Vector3 center, float radius, float angle);
    /// Angle 0 is straight above the centre, angles run anticlockwise; z is always 0.
    static void PlaceOnCircle(Vector3 center, float radius, float angle, Vector3& outPosition, Quaternion& outRotation);
};

/// The base of every card celebration: the table's deck and rectangles, the time limit, the
/// common start and end, and the card helpers. A celebration is built by its asset, initialised
/// with the table as it stands, played once by the queue and then dropped.
class KivoWinningAnimationBase : public Lifetime, public KivoIWinningSequence {
  public:
    using Foundations = std::vector<Ref<KivoCardStack>>;

    KivoWinningAnimationBase(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    ~KivoWinningAnimationBase() override;

    Ref<KivoDeck> deck;
    std::vector<Ref<KivoCard>> cards;
    Rect playfieldRect;
    Rect screenRect;
    Rect cardRect;
    bool isPortrait = false;
    Action delOnAnimationDone;
    Shared<KivoTimerBase> animTimer;
    Shared<KivoTimerBase> animTimeLimitTimer;
    bool sortCardsAceToKing = false;

    bool isRunning() const { return isRunning_; }
    void setCanBeSkipped(bool value) { canBeSkipped_ = value; }
    float timeLimit() const { return timeLimit_; }
    void setTimeLimit(float seconds) { timeLimit_ = seconds; }
    bool ignoreAnimationDelay() const { return ignoreAnimationDelay_; }

    virtual bool isDisplayingPreview() const { return isDisplayingPreview_; }
    virtual void setIsDisplayingPreview(bool value) { isDisplayingPreview_ = value; }
    virtual bool centerOnRectParameters() const { return centerOnRectParameters_; }
    virtual void setCenterOnRectParameters(bool value) { centerOnRectParameters_ = value; }

    /// Takes the table as it stands just before the celebration is queued.
    virtual void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                            Rect argScreenRect, Rect argCardRect);
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override = 0;
    virtual bool HasTimeLimit() const { return timeLimit_ > 0; }
    virtual void Cleanup(bool performCallback);
    void DoUpdate(KivoTimeVals timeVals) override;
    float GetDuration() const override = 0;
    virtual float GetCancelDuration() const { return 0; }
    /// Appended to the catalogue's description of the celebration.
    virtual std::string GetAdditionalDescription() const { return ""; }

    bool canBeSkipped() const override { return canBeSkipped_; }
    bool canBeAutoSkipped() const override { return true; }
    void SkipSequence() override;
    void DoFirstUpdate() override {}

    void StartAnimationTimer(float duration);
    void StartAnimationTimeLimitTimer();
    bool WinningAnimationFrameRateBlocker() { return true; }

    // ---- card helpers over `cards`
    void SetAllCardsVisibility(bool argVisibility, bool argShadowVisibility);
    void ResetAllCardsRotation();
    void FlipAllCardsToFront();
    void ResetAllCardsScaleToNormal();
    void ReorderZValues(bool ascending);
    void SortCardsByRank();
    void SortCardsBySuit();

    /// The game deals nine to ace; the deck still holds every rank.
    static bool IsDealtRank(KivoCard::Rank rank) { return rank == KivoCard::Rank::Ace || rank >= KivoCard::Rank::Nine; }
    /// The rank whose face `card` shows: its own, or, while the celebration runs, the dealt
    /// face an undealt card wears in its place.
    KivoCard::Rank FaceRank(const KivoCard& card) const;

  protected:
    void setIsRunning(bool value) { isRunning_ = value; }
    void setIgnoreAnimationDelay(bool value) { ignoreAnimationDelay_ = value; }
    /// Refills `cards` from the deck's own list.
    void TakeDeckCards();
    /// The game's time since start-up, for celebrations that measure their own run.
    static float GameTimeNow();

  private:
    struct DressedCard {
        Ref<KivoCard> card;
        KivoCard::Rank face;
    };
    /// Undealt cards wearing a dealt face of their own suit until the celebration ends.
    std::vector<DressedCard> dressedCards_;

    void DressUndealtCards();
    void UndressCards();

    bool isRunning_ = false;
    bool canBeSkipped_ = true;
    float timeLimit_ = 0;
    bool isDisplayingPreview_ = false;
    bool centerOnRectParameters_ = false;
    bool ignoreAnimationDelay_ = false;
};

/// Shows nothing: hides the cards and waits out its time limit.
class KivoWinningAnimationEmpty : public KivoWinningAnimationBase {
  public:
    KivoWinningAnimationEmpty(Ref<KivoDeck> argDeck, float argTimeLimit);

    void Initialize(const Foundations&, Ref<KivoDeck>, Rect, Rect, Rect) override {}
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    float GetDuration() const override { return timeLimit(); }
    float GetCancelDuration() const override { return 0; }
};
