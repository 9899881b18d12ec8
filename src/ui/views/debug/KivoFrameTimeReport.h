/*
 * Declares the panel's state: the widgets it drives, the samples gathered so far and the flags
 * that steer it. RecordUpdate is meant to be called repeatedly from outside, and it stores samples
 * only between the record and stop clicks. The two static helpers work on their arguments alone,
 * so the grading rule can be used without a panel.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoIUpdatable.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;
class Node;
class KivoButton;

/// A developer overlay that records frame times between record and stop and reports the
/// frames that missed their target.
class KivoFrameTimeReport : public Behaviour {
    CORVANE_OBJECT(KivoFrameTimeReport, Behaviour)
  public:
    // The colour is argument 1 here but argument 0 in the count format below, so callers must pass
    // them in different orders.
    static constexpr std::string_view stringFormatFrameTime = "<color=#{1}>{0:F1}</color> ";
    static constexpr std::string_view stringFormatFrameCount = "<color=#{0}>{1}:{2}</color>";

    struct FrameRecord {
        // Both times are in seconds; the report converts to milliseconds.
        float actualDelta = 0;
        float targetDelta = 0;
    };
    enum class FrameClass { Good, Warning, Bad };

    Ref<Node> parentGather;
    Ref<KivoButton> buttonRecord;
    Ref<KivoButton> buttonStop;
    Ref<Node> parentReport;
    Ref<Label> runLabel;
    Ref<Label> minFrameLabel;
    Ref<Label> avgFrameLabel;
    Ref<Label> maxFrameLabel;
    Ref<Label> numMissedLabel;
    Ref<Label> totalFramesLabel;
    Ref<Label> frameHitPercentLabel;
    Ref<Label> timesOutputLabel;
    Ref<Label> greenCount;
    Ref<Label> orangeCount;
    Ref<Label> redCount;
    Color goodColor{1, 1, 1, 1};
    Color warningColor{1, 1, 1, 1};
    Color badColor{1, 1, 1, 1};
    Ref<KivoButton> closeButton;
    float nextOnTopCheckTimestamp = 0;
    bool initialized = false;
    // Grows by one entry per recorded frame, with no upper limit, until ShowGatheringUI empties
    // it.
    std::vector<FrameRecord> frames;

    bool isRecording() const { return isRecording_; }

    void InitializeIfNeeded();
    void ShowGatheringUI();
    void RecordUpdate(KivoTimeVals timeVals);
    void ShowReportUI();
    void HandleRecordButtonClicked();
    void HandleStopButtonClicked();
    void HandleCloseButtonClicked();

    /// The target of one frame at the engine's target rate (unset or negative: 60).
    static float TargetDelta(int targetFrameRate);
    static FrameClass Classify(const FrameRecord& record);

  protected:
    void OnStart() override;

  private:
    bool isRecording_ = false;
};
