/*
 * Declares the results row together with the timing constants that its count-up, bounce and sounds
 * share. Configure is the entry point for a row's data, and the star is started and stopped
 * through its own pair of calls. The tweener and timer held here are kept so that they can be
 * stopped later.
 */
#pragma once
#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/progression/KivoResultsData.h"
#include "ui/tweens/KivoTweenerBase.h"

class ClipPlayer;
class Label;
class KivoIntervalTimer;
class KivoCountdownTimer;
class KivoRotationTweener;
class KivoScaleTweener;
class KivoNumericLabelTweener;
class KivoStateColors;

/// One line of the results table: a title and two values that count up from zero, then a
/// leaderboard rank or a turning star for a new personal record.
class KivoResultsElementsRow : public Behaviour {
    CORVANE_OBJECT(KivoResultsElementsRow, Behaviour)
  public:
    static constexpr float VALUE_COUNT_UP_DURATION = 1.0f;
    static constexpr KivoTweenerBase::TweenEasing VALUE_COUNT_UP_EASING = KivoTweenerBase::TweenEasing::QuadOut;
    static constexpr KivoTweenerBase::TweenEasing VALUE_COUNT_UP_END_BOUNCE_EASING =
        KivoTweenerBase::TweenEasing::QuadOut;
    // Used for both the count-up and the start of its sound, so the two stay in step. A count
    // therefore ends 0.55 + 1.0 = 1.55 seconds after it starts, and the bounce follows.
    static constexpr float VALUE_COUNT_UP_DELAY = 0.55f;
    static constexpr float VALUE_COUNT_UP_END_BOUNCE_DURATION = 0.15f;
    static constexpr float VALUE_COUNT_UP_END_BOUNCE_SCALE_AMOUNT = 1.4f;
    static constexpr float SCORE_COUNT_UP_AUDIO_INTERVAL_TIME = 0.08f;

    Ref<Label> rowTitle;
    Ref<Label> leftColumnValue;
    Ref<Label> rightColumnValue;
    Ref<Label> leaderboardRanking;
    Ref<ClipPlayer> personalRecordStar;
    Shared<KivoStateColors> labelColors;

    // Null unless the star is turning; the intro clip before the first turn is not held here.
    Shared<KivoRotationTweener> starRotationTweener;
    // Decided in Configure and read by the later callbacks, so it must not change while a count
    // runs.
    bool shouldPlayScoreAudio = false;
    /// One count-up sound per row, kept by each column that counts.
    Shared<KivoIntervalTimer> scoreCountUpAudioTimer;

    void Configure(const KivoResultsData::KivoResultDataRow& row, bool mayPlaySound);
    void SetColumnValue(Label* label, const std::shared_ptr<KivoIResultsValue>& value);
    void SetLeftColumnValue(const std::shared_ptr<KivoIResultsValue>& value) {
        SetColumnValue(leftColumnValue.get(), value);
    }
    void SetRowTitle(const std::string& text);
    void SetVisible(bool visible);
    void StartStarRotation(float secondsPerTurn);
    void StopStarRotation();

  protected:
    void OnDestroyed() override;

  private:
    void OnCountUpEnded(const Shared<KivoScaleTweener>& bounce);
    void StopCountUpSound();
};
