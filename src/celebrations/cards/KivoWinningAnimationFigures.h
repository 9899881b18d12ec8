/*
 * Declares four card figures built on the cascade, which differ in where they place the cards and
 * how they move them. Each overrides Initialize to swap in its own destinations and
 * DoPerformanceUpdate to animate them. The fans keep the inherited exit, while the other three
 * choose their own path for a leaving card. Gears and rings refer to destinations by index, so
 * their lists are valid only for the cardDestinations they were built with and must be rebuilt
 * together with it.
 */
#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationCascade.h"

/// Four hands of thirteen cards in the playfield's corners, fanned over a half circle that opens
/// wider during the performance.
class KivoWinningAnimationFans : public KivoWinningAnimationCascade {
  public:
    static constexpr int FAN_COUNT = 4;
    // The angle formulas in MakeFans and DoPerformanceUpdate divide by a literal 12, one less than
    // this count, so the two have to change together.
    static constexpr int FAN_CARD_COUNT = 13;

    KivoWinningAnimationFans(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    bool centerOnRectParameters() const override { return false; }
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    void MakeFans();

  private:
    Vector3 FanCenter(int fan) const;
};

/// A grid of four rows by thirteen columns waving like a flag, the wave running left to right.
class KivoWinningAnimationFlag : public KivoWinningAnimationCascade {
  public:
    static constexpr int FLAG_ROW_COUNT = 4;
    static constexpr int FLAG_COL_COUNT = 13;

    KivoWinningAnimationFlag(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    // Distance between neighbouring column centres, set by MakeFlag. While it is 0 the wave update
    // returns without moving anything.
    float spaceBetweenColumns = 0;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    void MakeFlag();
};

/// Rings of thirteen cards, two by two, turning like meshing gears.
class KivoWinningAnimationGears : public KivoWinningAnimationCascade {
  public:
    // Degrees per unit of deltaTime; at a step of 0.1 a gear turns by about 14.3 degrees.
    static constexpr float GEAR_ROTATION_SPEED = 143.2394561767578f;
    static constexpr float GEAR_LEAVE_TIME = 0.91f;
    static constexpr int GEAR_CARD_COUNT = 13;

    struct Gear {
        Vector2 position;
        bool reverseDirection = false;
        // Null until InsertGearsIntoHierarchy creates the node; Cleanup destroys it and sets this
        // back to null, so a later insertion makes a new one.
        Ref<Node> sceneObject;
        /// Indices into the cascade's destinations.
        std::vector<size_t> childDestinations;
    };

    KivoWinningAnimationGears(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    // Set by the constructor from the number of cards: 8 above 52, otherwise 4.
    int gearCount = 4;
    std::vector<Gear> gears;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    void Cleanup(bool performCallback) override;
    void MakeGears();
    void InsertGearsIntoHierarchy();
};

/// Two concentric rings of twenty-six cards turning in opposite directions.
class KivoWinningAnimationNestedCircles : public KivoWinningAnimationCascade {
  public:
    static constexpr int CIRCLE_COUNT = 2;
    static constexpr float CIRCLE_ROTATION_SPEED = 57.295780181884766f;
    static constexpr int CIRCLE_CARD_COUNT = 26;

    struct Circle {
        // Indices into cardDestinations, not pointers, so they stay usable when that vector grows
        // and moves its elements.
        std::vector<size_t> childDestinations;
    };

    KivoWinningAnimationNestedCircles(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                      Rect argCardRect);
    std::vector<Circle> circles;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void PositionCardsForBeginning() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    void MakeCircles();
};
