#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationCascade.h"

/// Forty-six cards fly into a fortress of seven columns; a wave runs through it from left to right,
/// then it is taken down column by column, the cards sliding out sideways.
class KivoWinningAnimationSimpleFortress : public KivoWinningAnimationCascade {
  public:
    static constexpr int FORTRESS_ROW_COUNT = 7;
    static constexpr int FORTRESS_COL_COUNT = 7;

    KivoWinningAnimationSimpleFortress(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                       Rect argCardRect);

    float spaceBetweenColumns = 0;
    float spaceBetweenRows = 0;
    int endRowIndex = 0;
    int endColIndex = 0;
    std::vector<bool> hasCardAnimated;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    void MakeFortress();
    /// How many of the destinations belong to the fortress (the rest, if any, to the cannonball).
    size_t FortressCardCount() const { return hasCardAnimated.size(); }
};

/// The fortress, and a cannonball of six cards that flies in from the lower right; when it reaches
/// the middle every card is flung outwards, falls and bounces off the screen's floor and walls,
/// and at the end all of them drop out of view.
class KivoWinningAnimationFortressCollapse : public KivoWinningAnimationSimpleFortress {
  public:
    static constexpr float BOUNCE_DECAY_X_VELOCITY = 0.8f;
    static constexpr float BOUNCE_DECAY_Y_VELOCITY = 0.8f;
    static constexpr int CANNONBALL_CARD_COUNT = 6;

    struct Projectile {
        /// Index into `cardDestinations`; its node is what moves.
        size_t target = 0;
        Vector2 velocity;
        float popDelay = 0;
    };

    KivoWinningAnimationFortressCollapse(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                         Rect argCardRect);

    /// Indices into `cardDestinations`.
    std::vector<size_t> cannonballCards;
    Ref<Node> cannonballObject;
    bool hasCollided = false;
    Vector3 cannonballVelocity;
    float cannonballGravity = 0;
    float cannonballDrag = 0;
    Vector3 cannonballPosition;
    float gravity = 0;
    float bounceBottomY = 0;
    float bounceLeftX = 0;
    float bounceRightX = 0;
    std::vector<Projectile> activeProjectiles;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    void Cleanup(bool performCallback) override;
    void MakeCannonball();

  private:
    void ComputeCannonballValues();
    void Collide();
};
