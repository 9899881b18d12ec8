/*
 * Declares two celebrations driven by an SVG drawing kept as text: in one the cards form a figure
 * that performs and breaks up, in the other they follow a Bezier curve. Both are run through the
 * interface of KivoWinningAnimationCascade, whose steps they override. What sets one run of the
 * figure apart from another sits in public fields typed by the nested enums, while the drawing's
 * text stays private.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "celebrations/cards/KivoWinningAnimationCascade.h"
#include "engine/base/EnumNames.h"
#include "ui/tweens/KivoBezierPath.h"

/// The cards gather into a drawn figure, the figure performs, the cards leave. How they arrive, what
/// the figure does and how they leave are drawn at random for each celebration, so one drawing
/// gives many celebrations.
class KivoWinningAnimationSVG : public KivoWinningAnimationCascade {
  public:
    static constexpr int DEFAULT_NUM_WAVES = 3;

    // The values are written out, so inserting an enumerator does not shift the others. A new one
    // needs its own number and an entry in the matching ENUM_NAMES list at the end of this header.
    enum class BeginType : int32_t { BASIC_DEAL = 0, DEAL_CORNERS = 1, PINPOINT = 2 };
    enum class PerformanceType : int32_t {
        THROB = 0,
        WAVE_SCALE = 1,
        WAVE_ROTATE = 2,
        WAVE_FLIP = 3,
        WAVE_FLIP_3D = 4,
        TRAVEL_SPIRAL = 5,
        TRAVEL_BOUNCE = 6,
        REASSEMBLE = 7,
        TILT = 8,
        SWING = 9,
    };
    enum class WaveScanType : int32_t { SCAN_HORIZONTAL = 0, SCAN_VERTICAL = 1, SCAN_ORDERING = 2 };
    enum class EndType : int32_t {
        SPLIT_HORIZONTAL = 0,
        SPLIT_VERTICAL = 1,
        SPLIT_FOUR_WAYS = 2,
        EXPLODE_CENTER = 3,
        RAIN = 4,
        VANISHING_POINT = 5,
        MOVE_TO_CORNERS = 6,
    };

    KivoWinningAnimationSVG(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
                            std::string argSVGText, bool usesLegacyParser);
    ~KivoWinningAnimationSVG() override;

    int numWaves = DEFAULT_NUM_WAVES;
    BeginType beginType = BeginType::BASIC_DEAL;
    PerformanceType performanceType = PerformanceType::THROB;
    EndType endType = EndType::SPLIT_HORIZONTAL;
    WaveScanType waveScanType = WaveScanType::SCAN_HORIZONTAL;
    bool reverseWaveScan = false;
    bool flipOrientation = false;
    bool spiralClockwise = false;
    bool travelMovingLeft = false;
    bool travelMovingUp = false;
    Vector3 hierarchyStartPosition = Vector3::zero();
    /// Keyed by the destination's index in `cardDestinations`.
    std::map<size_t, Vector3> reassemblePositions;
    // The key is an index and not a card, so reordering `cardDestinations` while this map is
    // filled would hand a rotation to another card.
    std::map<size_t, Vector3> reassembleRotations;
    std::map<KivoCard::Suit, Vector2> cornerSuitPositions;
    std::vector<Shared<KivoTimerBase>> waveTimers;

    /// Reads the layout again for the table's current card size.
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action onComplete) override;
    void CancelSequence(bool performCallback, bool immediate) override;
    void Cleanup(bool performCallback) override;
    void BeginAnimation() override;
    void AnimateCardToDestination(KivoWinningAnimationCardDestination& cardDestination, float duration,
                                  float delay) override;
    void PositionCardsForBeginning() override;
    void DoPerformanceAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    std::string GetAdditionalDescription() const override;

    void DoWave();

  private:
    void ParseLayout();
    void StopWaveTimers();
    /// How many times a motion of `base` repeats within the shortened performance.
    int RepeatsWithinLimit(float base) const;
    bool ReassembleScattering(const KivoWinningAnimationCardDestination& d) const;
    size_t IndexOf(const KivoWinningAnimationCardDestination& d) const;

    // Kept after construction because the layout depends on the card rect: the parser divides by
    // the rect's width and height, so a new card size needs a new reading of the text.
    std::string svgText;
    // Has no default, so the constructor must set it. In the parser this choice decides both how a
    // transform is read and whether x and y are scaled along with the image.
    bool usesLegacyParser;
};

/// The cards line up along a drawn curve, travel it and fade out one after another.
class KivoWinningAnimationSVGPath : public KivoWinningAnimationCascade {
  public:
    static constexpr float PERFORMANCE_TIME = 11.0f;
    // With 52 cards and one stagger step per card, the last fade would start at 5.25 + 51 * 0.05 =
    // 7.8 and end at 8.55, inside the 11 of PERFORMANCE_TIME. Redo this sum when one of the four
    // values changes.
    static constexpr float FADE_OUT_DELAY = 5.25f;
    static constexpr float FADE_OUT_TIME = 0.75f;
    static constexpr float FADE_OUT_STAGGER = 0.05f;

    KivoWinningAnimationSVGPath(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
                                std::string argSVGText, float argStepSpeed, bool argCardsAlignWithPath);

    Vector3 cardScale = Vector3::zero();
    // Empty until a path is assigned, and dereferencing it before then is undefined behaviour, so
    // test it first.
    std::optional<KivoBezierPath> bezierCurvePath;
    float stepSpeedFactor = 0;
    bool cardsAlignWithPath = false;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action onComplete) override;
    void Cleanup(bool performCallback) override;
    void PositionCardsForBeginning() override;
    void DoPerformanceAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;

  private:
    std::string svgText;
};

ENUM_NAMES(KivoWinningAnimationSVG::BeginType, BASIC_DEAL, DEAL_CORNERS, PINPOINT)
ENUM_NAMES(KivoWinningAnimationSVG::PerformanceType, THROB, WAVE_SCALE, WAVE_ROTATE, WAVE_FLIP, WAVE_FLIP_3D,
           TRAVEL_SPIRAL, TRAVEL_BOUNCE, REASSEMBLE, TILT, SWING)
ENUM_NAMES(KivoWinningAnimationSVG::WaveScanType, SCAN_HORIZONTAL, SCAN_VERTICAL, SCAN_ORDERING)
ENUM_NAMES(KivoWinningAnimationSVG::EndType, SPLIT_HORIZONTAL, SPLIT_VERTICAL, SPLIT_FOUR_WAYS, EXPLODE_CENTER, RAIN,
           VANISHING_POINT, MOVE_TO_CORNERS)
