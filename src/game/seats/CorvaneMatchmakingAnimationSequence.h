/*
 * Bundles the tunable delays, durations, offsets and easings of a game-start animation with the
 * tween sequence that takes them. The sequence is handed the parameter asset on construction,
 * holds references to the two score boxes and the four seat displays, and has a stored default
 * beside them for each layout value it may have to put back. PerformSequence is the public way in.
 * The cleanup and completion overrides receive whether the run was cancelled or undone, so the end
 * of a run is handled there and not by the caller.
 */
#pragma once
#include <array>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoTweenerBase.h"

class RectTransform;
class Transform;
class CorvanePlayerHUDController;
class CorvaneTeamScoreBoxController;

/// Timings of the game-start presentation of the two partnerships.
class CorvaneMatchmakingAnimationParameters : public DataAsset {
    CORVANE_OBJECT(CorvaneMatchmakingAnimationParameters, DataAsset)
  public:
    using Easing = KivoTweenerBase::TweenEasing;

    // The initialisers are fallbacks for an asset that sets nothing. The fields are public and the
    // getters below return plain copies, so a change to a field shows at the next getter call.
    float _sequenceStartDelay = 0.3f;
    float _canvasCenterVertOffset = 0.1f;
    float _scoreBoxInitialSpacing = 0.08f;
    float _scoreBoxLeaguesInitialSpacing = 0.36f;
    float _innerHUDAnchorSpacing = 0.25f;
    float _popupDuration = 0.5f;
    float _popupStartVertOffset = 0.1f;
    Easing _popupEaseType = Easing::QuadOut;
    float _scoreBoxMoveDelay = 0.5f;
    float _scoreBoxMoveDuration = 0.5f;
    Easing _scoreBoxMoveEaseType = Easing::QuadInOut;
    float _hudMoveStartDelay = 0;
    // By default this is far shorter than _hudMoveDuration: 0.1 against 0.6. Keep the two in
    // proportion when tuning either one.
    float _hudMoveStageDelay = 0.1f;
    float _hudMoveDuration = 0.6f;
    Easing _hudMoveEaseType = Easing::QuadInOut;
    float _hudShineDuration = 0.2f;
    Easing _hudShineEaseType = Easing::QuadInOut;
    float _extraEndDelay = 0.3f;
    float _ftuePartnerHintDuration = 4;

    float sequenceStartDelay() const { return _sequenceStartDelay; }
    float canvasCenterVertOffset() const { return _canvasCenterVertOffset; }
    float scoreBoxInitialSpacing() const { return _scoreBoxInitialSpacing; }
    float scoreBoxLeaguesInitialSpacing() const { return _scoreBoxLeaguesInitialSpacing; }
    float innerHUDAnchorSpacing() const { return _innerHUDAnchorSpacing; }
    float popupDuration() const { return _popupDuration; }
    float popupStartVertOffset() const { return _popupStartVertOffset; }
    Easing popupEaseType() const { return _popupEaseType; }
    float scoreBoxMoveDelay() const { return _scoreBoxMoveDelay; }
    float scoreBoxMoveDuration() const { return _scoreBoxMoveDuration; }
    Easing scoreBoxMoveEaseType() const { return _scoreBoxMoveEaseType; }
    float hudMoveStartDelay() const { return _hudMoveStartDelay; }
    float hudMoveStageDelay() const { return _hudMoveStageDelay; }
    float hudMoveDuration() const { return _hudMoveDuration; }
    Easing hudMoveEaseType() const { return _hudMoveEaseType; }
    float hudShineDuration() const { return _hudShineDuration; }
    Easing hudShineEaseType() const { return _hudShineEaseType; }
    float extraEndDelay() const { return _extraEndDelay; }
    float ftuePartnerHintduration() const { return _ftuePartnerHintDuration; }
};

/// Before the first deal: the four seat displays appear inside their partnership's score box,
/// then fly out to their seats, opponents first, each flashing as it lands.
class CorvaneMatchmakingAnimationSequence : public KivoTweenSequenceController {
  public:
    // These index the four-element arrays below, which run in seat order. The odd seats 1 and 3
    // are the opponents, which leaves 0 and 2 for the other partnership.
    static constexpr int LEFT_OPPONENT_INDEX = 1;
    static constexpr int RIGHT_OPPONENT_INDEX = 3;

    // Shared, so the asset stays alive for as long as the sequence holds it.
    Shared<CorvaneMatchmakingAnimationParameters> animParams;
    Ref<RectTransform> allyScoreBoxRectTransform;
    Ref<RectTransform> opponentScoreBoxRectTransform;
    Vector2 allyScoreBoxDefaultAnchor{};
    Vector2 opponentScoreBoxDefaultAnchor{};
    // This array and the three after it are parallel: entry i of each belongs to the same seat, so
    // they must be filled and read with the same index.
    std::array<Ref<RectTransform>, 4> playerHUDTransforms;
    std::array<Vector2, 4> playerHUDDefaultAnchors{};
    std::array<Vector2, 4> playerHUDDefaultPivots{};
    std::array<Vector3, 4> playerHUDDefaultScales{};
    Ref<Transform> playerHUDOriginalParent;
    // Opaque white until something else is stored, as is the opponents' colour below.
    Color allyHUDDefaultColor{1, 1, 1, 1};
    Color opponentHUDDefaultColor{1, 1, 1, 1};

    /// Where the sequence finds the table's views; unset, the UI manager's.
    CorvanePlayerHUDController* hudController = nullptr;
    // Like hudController this is a plain pointer: the sequence neither owns the view nor learns of
    // its destruction, so whoever sets it must keep the view alive for the run.
    CorvaneTeamScoreBoxController* scoreBoxController = nullptr;

    explicit CorvaneMatchmakingAnimationSequence(Shared<CorvaneMatchmakingAnimationParameters> parameters);

    void PerformSequence();

    /// Derived times of the timeline, from the start of the sequence.
    float FlightStartTime() const;
    // The time queries are const and take no arguments, so asking for them does not advance or
    // alter the sequence.
    float OpponentsLandTime() const;
    float AllyLandTime() const;
    float TotalDuration() const;

  protected:
    void HandleCleanupSequence(bool isCancelled, bool isUndo) override;
    void HandleSequenceCompleted(bool isCancelled, bool isUndo) override;

  private:
    CorvanePlayerHUDController* HUDs() const;
    CorvaneTeamScoreBoxController* Boxes() const;
    void RunFlight();
    void RestoreScoreBoxAnchors();
};
