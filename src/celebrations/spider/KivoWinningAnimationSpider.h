/*
 * Declares the spider's timing, its shape tables and the state that its update loop carries from
 * frame to frame. The tables are indexed by leg, with even legs on one side and odd legs on the
 * other, and their sizes are in card widths and heights, so the spider scales with the cards. Leg
 * curves and card lists share the same index and are filled by Initialize before the first update.
 */
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "ui/tweens/KivoBezierCurve.h"

class KivoGameLogic;

/// A spider built from the cards, one leg per suit, that forms, grows its legs and walks down off
/// the screen. It moves the card objects themselves, in world space around the camera's centre.
class KivoWinningAnimationSpider : public KivoWinningAnimationBase {
  public:
    static constexpr float SPIDER_BODY_FORM_TIME = 0.75f;
    static constexpr float SPIDER_LEG_GROWTH_TIME = 1.1f;
    static constexpr float SPIDER_LEG_WALKING_TIME = 5.0f;
    // Half the length of one flex cycle, in walking phase time: 0.05 * 5 s = 0.25 s to draw in and
    // as long to stretch.
    static constexpr float SPIDER_LEG_RETRACT_SPEED = 0.05f;
    // Delay between neighbours in the stagger order, in the same unit: 0.01 * 5 s = 0.05 s.
    static constexpr float SPIDER_LEG_RETRACT_STAGGER = 0.01f;
    static constexpr int SPIDER_SUPPORTED_FOUNDATIONS = 8;
    static constexpr int NUM_CARDS_IN_SUIT = 13;
    static constexpr float SPIDER_LEG_RETRACT_MIN_PATH_LENGTH = 0.65f;
    static constexpr float SPIDER_LEG_RETRACT_MAX_PATH_LENGTH = 1.0f;
    // Must equal the maximum minus the minimum, or the leg jumps where the flex turns round.
    static constexpr float SPIDER_LEG_RETRACT_DIFF_PATH_LENGTH = 0.35f;

    static constexpr std::array<float, 8> SPIDER_LEGS_ACE_X_OFFSETS{2, -2, 1.5f, -1.5f, 1, -1, 0.5f, -0.5f};
    static constexpr std::array<float, 8> SPIDER_LEGS_ACE_Y_OFFSETS{0, 0, -1, -1, -2, -2, -3, -3};
    // Subtracted from the card centre, so a negative value moves the curve's control point right,
    // or up in the next table.
    static constexpr std::array<float, 8> SPIDER_LEGS_PEAK_X_OFFSET{-1, 1, -1, 1, -1, 1, -0.5f, 0.5f};
    static constexpr std::array<float, 8> SPIDER_LEGS_PEAK_Y_OFFSET{-1.5f, -1.5f, -1.5f, -1.5f,
                                                                    -1.5f, -1.5f, -1.5f, -1.5f};
    // Unsigned: GenerateLegCurves picks the side from the leg's parity.
    static constexpr std::array<float, 8> SPIDER_LEGS_CURVE_WIDTH{3.5f, 3.5f, 2.75f, 2.75f, 2, 2, 1.5f, 1.5f};
    static constexpr std::array<float, 8> SPIDER_LEGS_CURVE_HEIGHT{2.25f, 2.25f, 2, 2, 1.75f, 1.75f, 1.25f, 1.25f};
    static constexpr std::array<Vector2, 8> SPIDER_BODY_OFFSET{Vector2{0, -2},    Vector2{0, -2}, Vector2{-0.5f, -1},
                                                               Vector2{0.5f, -1}, Vector2{-1, 0}, Vector2{0, 0},
                                                               Vector2{1, 0},     Vector2{1, 0}};
    // Each leg's place in the flex order; leg 6 leads and leg 1 comes last.
    static constexpr std::array<int, 8> SPIDER_LEG_RETRACT_STAGGER_ORDER{6, 7, 4, 5, 2, 3, 0, 1};

    struct SpiderLeg {
        float xOffset = 0;
        float yOffset = 0;
        // Empty until GenerateLegCurves has run; UpdateLegs skips a leg without a curve.
        std::optional<KivoBezierCurve> legCurve;
    };

    enum class Phase { Forming, Growing, Walking };

    KivoWinningAnimationSpider(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);

    std::array<SpiderLeg, SPIDER_SUPPORTED_FOUNDATIONS> spiderLegs;
    float elapsedTime = 0;
    float cardWidth = 0;
    float cardHeight = 0;
    float screenOffset = 0;
    float offsetFromTopMultiplier = 0.4f;
    float screenHeight = 0;
    float screenWidth = 0;
    // Zero until the walk starts, then increasingly negative.
    float distanceFromStartingYPosition = 0;
    bool haveSetVisible = false;
    // One list per leg slot; a list may be empty or shorter than a suit.
    std::vector<std::vector<Ref<KivoCard>>> fullSuitCardLists;
    // Not owned; stays null when there is no game manager.
    KivoGameLogic* logic = nullptr;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action argOnComplete) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void Cleanup(bool performCallback) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    // 0.75 + 1.1 + 5 = 6.85 seconds. The run itself ends by distance walked, not by this value.
    float GetDuration() const override {
        return SPIDER_BODY_FORM_TIME + SPIDER_LEG_GROWTH_TIME + SPIDER_LEG_WALKING_TIME;
    }

    void BuildCardList(const Foundations& foundations, const Ref<KivoDeck>& argDeck);
    void GenerateLegCurves();
    /// The walking flex of leg `leg` at phase time `t`: 1 when stretched, 0.65 when drawn in.
    static float GetLegPercentages(float t, int leg);

    /// Advances the clock by `deltaTime` and answers the phase, with its phase time and leg growth.
    Phase UpdateTimeValues(float deltaTime, float& phaseTime, float& legGrowth);

  private:
    void MeasureTable();
    void FormSpider(float t, int leg);
    void UpdateLegs(float growth, float retraction, int leg);
};
