#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationCascade.h"

class KivoCardStack;

/// The deck in four suit piles; card after card is thrown out, falls and bounces off the floor and
/// the side walls of the screen, then the whole picture slides down out of view.
class KivoWinningAnimationBounce : public KivoWinningAnimationCascade {
  public:
    static constexpr float TIME_BETWEEN_PROJECTILES = 0.08f;
    static constexpr float TOTAL_BOUNCE_ANIM_DURATION = 10.0f;
    static constexpr float GRAVITY_HEIGHT_MODIFIER = 1.5f;
    static constexpr float MIN_VELOCITY_HEIGHT_MODIFIER = 0.25f;
    static constexpr float MAX_VELOCITY_HEIGHT_MODIFIER = 0.8333333f;
    static constexpr float MIN_VELOCITY_X_MODIFIER = 0.8333333f;
    static constexpr float MAX_VELOCITY_X_MODIFIER = 0.8333333f;
    static constexpr float BOUNCE_DECAY_X_VELOCITY = 0.8f;
    static constexpr float BOUNCE_DECAY_Y_VELOCITY = 0.8f;
    static constexpr float CARD_Z_OFFSET = 0.01f;
    static constexpr float END_MOVE_Y_MULTIPLIER = 4.0f;

    struct Projectile {
        /// Index into `cardDestinations`; its node is what moves.
        size_t target = 0;
        Vector2 velocity;
        float popDelay = 0;
    };

    KivoWinningAnimationBounce(const Foundations& foundationStacks, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                               Rect argScreenRect, Rect argCardRect);

    float gravity = 0;
    float bounceBottomY = 0;
    float bounceLeftX = 0;
    float bounceRightX = 0;
    bool createdStacks = false;
    std::vector<Ref<KivoCardStack>> originalStacks;
    std::vector<Projectile> activeProjectiles;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action onComplete) override;
    void BeginAnimation() override {}
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    void DoEndAnimation() override;
    void Cleanup(bool performCallback) override;
    float GetDuration() const override { return TOTAL_BOUNCE_ANIM_DURATION + endDuration; }
    float GetCancelDuration() const override { return endDuration; }

    void CreatePreviewStacks();
    /// A pile of one suit's thirteen cards, King in front, at `localPosition` under the deck.
    Ref<KivoCardStack> SetupFakeFoundation(int suit, Vector3 localPosition);
    /// The pile of one suit from `model` (the deck's model deck), under the deck: the cards keep
    /// their own stacks and lie at the pile's place, King in front.
    static Ref<KivoCardStack> BuildSuitPile(KivoDeck& deck, int suit, Vector3 localPosition,
                                            const std::vector<KivoCard*>& model);

  private:
    void DestroyCreatedStacks();
};

/// Each suit becomes a ring of cards, a ball that opens, spins and bounces around the playfield,
/// and at the end gathers at its lowest point and drops out of view.
class KivoWinningAnimationBouncingBall : public KivoWinningAnimationCascade {
  public:
    static constexpr int CARDS_PER_BALL = 13;
    static constexpr float BALL_CARD_RADIUS_RATIO = 1.4f;
    static constexpr float MIN_Y_VEL_FACTOR_PORTRAIT = 1.6f;
    static constexpr float MIN_Y_VEL_FACTOR_LANDSCAPE = 2.0f;
    static constexpr float MAX_Y_VEL_FACTOR = 1.5f;
    static constexpr float DELAY_BETWEEN_BALL_INTROS = 2.0f;
    static constexpr float GRAVITY_FACTOR = 5.0f;
    static constexpr float ROTATION_FROM_VEL_FACTOR = 0.5729578f;
    static constexpr float BOUNCE_X_DECAY = 0.92f;
    static constexpr float BOUNCE_Y_DECAY = 0.95f;
    static constexpr float END_TWEEN_DURATION = 0.5f;

    struct Ball {
        Ref<Node> sceneObject;
        /// Indices into the cascade's destinations.
        std::vector<size_t> childDestinations;
        Vector2 velocity;
        float fanAmount = 0;
        float prevFanAmount = 0;
    };

    KivoWinningAnimationBouncingBall(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                     Rect argCardRect);

    int ballCount = 4;
    std::vector<Ball> balls;
    float ballRadius = 0;

    bool centerOnRectParameters() const override { return false; }
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    void DoEndAnimation() override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    void Cleanup(bool performCallback) override;
    float GetDuration() const override { return totalDuration(); }
    void MakeBalls();

  private:
    void PlaceBallCards(Ball& ball);
};
