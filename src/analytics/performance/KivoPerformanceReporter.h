#pragma once
#include <string>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoTimeVals.h"

class KivoAdManager;

/// Counts frames over a time limit and low-memory warnings per time slice, and reports each slice
/// as one event-data event. Idle until initialised with the switch on.
class KivoPerformanceReporter : public KivoISaveable {
  public:
    static constexpr int DEFAULT_MAX_TIME_MS = 200;
    static constexpr int DEFAULT_SEND_TIME_SEC = 60;

    static KivoPerformanceReporter& instance();

    /// Reads the switch and limits from the ad parameters, then starts recording.
    void Initialize(KivoAdManager* adManager);
    /// The start once the parameters are known.
    void StartRecording(int maxFrameTimeMs, int sliceSeconds);
    void CountFrame(KivoTimeVals timeVals);
    void Pause();
    void Resume(int framesToWait);
    void HandleLowMemoryCallback();
    bool ShouldLogEvents() const;
    void SendEventsAndReset();
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    int numMissedFrames = 0;
    int numMemoryEvents = 0;
    float recordingTimeSecs = 0.0f;
    float maxFrameTimeSecs = DEFAULT_MAX_TIME_MS / 1000.0f;
    float sendEventRecordingTimeSecs = DEFAULT_SEND_TIME_SEC;
    float loadedTotalTimeSecs = -1.0f;
    bool isInitialized = false;
    bool isRecording = false;
    int numFramesToWaitBeforeRecording = -1;
    int NUM_FRAMES_FROM_INITIALIZATION_TO_WAIT = 120;
    AnalyticsParams reportArgs;
};
