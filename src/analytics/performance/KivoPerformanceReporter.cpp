/*
 * Counts slow frames and low-memory warnings over a slice of recording time, sends them as one
 * GamePerformanceReport event and starts the next slice from zero. CountFrame has no effect until
 * StartRecording has run; after that it drives the slices and their sending. An unfinished slice
 * is carried over a restart by SaveMyData and LoadMyData, and is reported before new frames are
 * counted.
 */
#include "analytics/performance/KivoPerformanceReporter.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Application.h"
#include "engine/scene/Time.h"

namespace {
std::unique_ptr<KivoPerformanceReporter>& Slot() {
    static std::unique_ptr<KivoPerformanceReporter> reporter;
    return reporter;
}
const StaticReset::Registration reset([] { Slot().reset(); });
}  // namespace

KivoPerformanceReporter& KivoPerformanceReporter::instance() {
    if (!Slot()) Slot() = std::make_unique<KivoPerformanceReporter>();
    return *Slot();
}

void KivoPerformanceReporter::Initialize(KivoAdManager* adManager) {
    if (!adManager || !adManager->GetAdParamBool("SendPerformanceEvents", false)) return;
    StartRecording(adManager->GetAdParamInt("PerformanceMaxFrameTimeMs", DEFAULT_MAX_TIME_MS),
                   adManager->GetAdParamInt("PerformanceSliceTimeSecs", DEFAULT_SEND_TIME_SEC));
}

void KivoPerformanceReporter::StartRecording(int maxFrameTimeMs, int sliceSeconds) {
    maxFrameTimeSecs = static_cast<float>(maxFrameTimeMs) / 1000.0f;
    sendEventRecordingTimeSecs = static_cast<float>(sliceSeconds);
    // The handler looks up the instance when it is called and keeps no pointer to this one, so it
    // stays valid after the static reset.
    Application::lowMemory().AddUnique(+[] { KivoPerformanceReporter::instance().HandleLowMemoryCallback(); });
    isInitialized = isRecording = true;
    numFramesToWaitBeforeRecording = NUM_FRAMES_FROM_INITIALIZATION_TO_WAIT;
}

void KivoPerformanceReporter::CountFrame(KivoTimeVals timeVals) {
    if (!isInitialized || !isRecording) return;
    // A positive loaded total marks a slice restored from a save. It goes out before this frame is
    // counted, so frames of two runs don't mix in one report.
    if (loadedTotalTimeSecs > 0.0f) SendEventsAndReset();
    if (numFramesToWaitBeforeRecording > 0) {
        --numFramesToWaitBeforeRecording;
        return;
    }
    // The tolerance absorbs float rounding at the limit: with 200 ms, a frame of 0.19995 s counts
    // as missed and one of 0.199 s does not.
    if (timeVals._deltaGameTime - maxFrameTimeSecs >= -0.0001f) ++numMissedFrames;
    recordingTimeSecs += timeVals._deltaRealTime;
    if (recordingTimeSecs >= sendEventRecordingTimeSecs) SendEventsAndReset();
}

void KivoPerformanceReporter::Pause() { isRecording = false; }

void KivoPerformanceReporter::Resume(int framesToWait) {
    if (isRecording) return;
    isRecording = true;
    // The longer wait wins: Resume(10) with 50 frames left still skips 50, as the count stands
    // still while paused.
    numFramesToWaitBeforeRecording = std::max(framesToWait, numFramesToWaitBeforeRecording);
}

bool KivoPerformanceReporter::ShouldLogEvents() const {
    return isInitialized && isRecording && numFramesToWaitBeforeRecording <= 0;
}

void KivoPerformanceReporter::HandleLowMemoryCallback() {
    if (ShouldLogEvents()) ++numMemoryEvents;
}

void KivoPerformanceReporter::SendEventsAndReset() {
    if (KivoAnalyticsManager::instance()) {
        reportArgs.Clear();
        reportArgs.Set("MissedFrames", Format("{0}", numMissedFrames));
        reportArgs.Set("LowMemoryWarnings", Format("{0}", numMemoryEvents));
        reportArgs.Set("PerfSliceTimeMins", Format("{0:F2}", recordingTimeSecs / 60.0f));
        // A restored slice reports the play time saved with it, because this run's clock has
        // started afresh.
        double total = loadedTotalTimeSecs > 0.0f ? loadedTotalTimeSecs : Time::realtimeSinceStartup();
        reportArgs.Set("PerfTotalTimeMins", Format("{0:F2}", total / 60.0));
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "GamePerformanceReport", reportArgs);
    }
    // Cleared even when there was no analytics manager to take the slice; the -1 makes later
    // slices use the running clock.
    numMissedFrames = numMemoryEvents = 0;
    recordingTimeSecs = 0.0f;
    loadedTotalTimeSecs = -1.0f;
}

void KivoPerformanceReporter::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt("LowMemoryEventCount", numMemoryEvents);
    writer.SetInt("MissedFrameCount", numMissedFrames);
    writer.SetFloat("SecondsRecorded", recordingTimeSecs);
    writer.SetFloat("TotalSecondsPlayed", static_cast<float>(Time::realtimeSinceStartup()));
}

void KivoPerformanceReporter::LoadMyData(KivoIStorageReader& reader) {
    numMemoryEvents = reader.GetInt("LowMemoryEventCount", 0);
    numMissedFrames = reader.GetInt("MissedFrameCount", 0);
    recordingTimeSecs = reader.GetFloat("SecondsRecorded", 0.0f);
    loadedTotalTimeSecs = reader.GetFloat("TotalSecondsPlayed", -1.0f);
}
