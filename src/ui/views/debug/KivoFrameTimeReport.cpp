/*
 * Measures frame times on demand and turns them into a coloured text summary. ShowGatheringUI
 * empties the sample list and offers the record button; record and stop flip isRecording_, and
 * RecordUpdate appends one sample per call while that flag is set. Stop then runs ShowReportUI,
 * which grades the samples through Classify and fills the labels. RecordUpdate also keeps the
 * panel last among its siblings, recording or not. Each sample stores its own target, so a rate
 * changed midway leaves earlier frames graded by the old one.
 */
#include "ui/views/debug/KivoFrameTimeReport.h"

#include <algorithm>
#include <string>

#include "engine/base/Format.h"
#include "engine/host/Host.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "ui/widgets/buttons/KivoButton.h"

REFLECT(KivoFrameTimeReport) {
    r.OwnNode(false);
    r.Field("parentGather", &KivoFrameTimeReport::parentGather);
    r.Field("buttonRecord", &KivoFrameTimeReport::buttonRecord);
    r.Field("buttonStop", &KivoFrameTimeReport::buttonStop);
    r.Field("parentReport", &KivoFrameTimeReport::parentReport);
    r.Field("runLabel", &KivoFrameTimeReport::runLabel);
    r.Field("minFrameLabel", &KivoFrameTimeReport::minFrameLabel);
    r.Field("avgFrameLabel", &KivoFrameTimeReport::avgFrameLabel);
    r.Field("maxFrameLabel", &KivoFrameTimeReport::maxFrameLabel);
    r.Field("numMissedLabel", &KivoFrameTimeReport::numMissedLabel);
    r.Field("totalFramesLabel", &KivoFrameTimeReport::totalFramesLabel);
    r.Field("frameHitPercentLabel", &KivoFrameTimeReport::frameHitPercentLabel);
    r.Field("timesOutputLabel", &KivoFrameTimeReport::timesOutputLabel);
    r.Field("greenCount", &KivoFrameTimeReport::greenCount);
    r.Field("orangeCount", &KivoFrameTimeReport::orangeCount);
    r.Field("redCount", &KivoFrameTimeReport::redCount);
    r.Field("goodColor", &KivoFrameTimeReport::goodColor);
    r.Field("warningColor", &KivoFrameTimeReport::warningColor);
    r.Field("badColor", &KivoFrameTimeReport::badColor);
    r.Field("closeButton", &KivoFrameTimeReport::closeButton);
    r.Op("ShowGatheringUI", &KivoFrameTimeReport::ShowGatheringUI);
    r.Op("HandleRecordButtonClicked", &KivoFrameTimeReport::HandleRecordButtonClicked);
    r.Op("HandleStopButtonClicked", &KivoFrameTimeReport::HandleStopButtonClicked);
    r.Op("HandleCloseButtonClicked", &KivoFrameTimeReport::HandleCloseButtonClicked);
}

namespace {
// In seconds, slightly below 1/60 (0.01667), so a target rate of 60 passes through unclamped while
// faster rates are held to this value.
constexpr float MIN_TARGET_DELTA = 0.0166f;

void SetActive(const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}
void SetActive(const Ref<KivoButton>& b, bool on) {
    if (b) b->node().SetActive(on);
}
void SetText(const Ref<Label>& label, std::string_view text) {
    if (label) label->setText(text);
}
std::string Hex(const Color& c) {
    // Clamping keeps each channel within two hex digits, and adding 0.5 rounds to the nearest
    // step: 0.5 gives 127.5 + 0.5 = 128, or 80. Alpha is dropped.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Format("{0:X2}{1:X2}{2:X2}", byte(c.r), byte(c.g), byte(c.b));
}
// The outside services compiled into this build: an event-data sink, no support desk.
std::string CompiledServices() {
    std::string names = "Treasure ";
    return names.empty() ? "NONE" : names;
}
}  // namespace

float KivoFrameTimeReport::TargetDelta(int targetFrameRate) {
    if (targetFrameRate <= 0) return MIN_TARGET_DELTA;
    // A rate of 30 gives 0.0333, but 120 would give 0.0083 and is raised to the minimum, so a fast
    // target does not make 60 Hz frames count as late.
    return std::max(1.0f / static_cast<float>(targetFrameRate), MIN_TARGET_DELTA);
}

KivoFrameTimeReport::FrameClass KivoFrameTimeReport::Classify(const FrameRecord& record) {
    // The larger limit has to be tested first, since a frame past five targets is also past two.
    // With a target of 0.0166, a warning starts above 0.0332 and bad above 0.083; a frame at
    // exactly twice its target is still good.
    if (record.actualDelta > 5 * record.targetDelta) return FrameClass::Bad;
    if (record.actualDelta > 2 * record.targetDelta) return FrameClass::Warning;
    return FrameClass::Good;
}

void KivoFrameTimeReport::OnStart() { InitializeIfNeeded(); }

void KivoFrameTimeReport::InitializeIfNeeded() {
    // Both OnStart and ShowGatheringUI come here. The flag keeps the click listeners from being
    // added twice, and keeps a late OnStart from hiding a panel that was already opened.
    if (initialized) return;
    initialized = true;
    if (buttonRecord) buttonRecord->onClick.AddListener({this, &KivoFrameTimeReport::HandleRecordButtonClicked});
    if (buttonStop) buttonStop->onClick.AddListener({this, &KivoFrameTimeReport::HandleStopButtonClicked});
    if (closeButton) closeButton->onClick.AddListener({this, &KivoFrameTimeReport::HandleCloseButtonClicked});
    node().SetActive(false);
}

void KivoFrameTimeReport::ShowGatheringUI() {
    // Has to precede the activation below, because the first initialization ends by hiding the
    // node.
    InitializeIfNeeded();
    frames.clear();
    node().SetActive(true);
    SetActive(parentGather, true);
    SetActive(buttonRecord, true);
    SetActive(parentReport, false);
    SetActive(buttonStop, false);
}

void KivoFrameTimeReport::HandleRecordButtonClicked() {
    SetActive(buttonRecord, false);
    SetActive(buttonStop, true);
    isRecording_ = true;
}

void KivoFrameTimeReport::HandleStopButtonClicked() {
    // Cleared before the report is built, so no later RecordUpdate adds to the list just
    // summarized.
    isRecording_ = false;
    SetActive(parentGather, false);
    ShowReportUI();
}

void KivoFrameTimeReport::HandleCloseButtonClicked() {
    // Closing also ends a running recording. The samples stay in memory until ShowGatheringUI
    // clears them.
    isRecording_ = false;
    node().SetActive(false);
}

void KivoFrameTimeReport::RecordUpdate(KivoTimeVals timeVals) {
    const float now = Time::realtimeSinceStartup();
    // This check stands before the recording test, so the panel is kept on top while idle too. The
    // timestamp limits how often the sibling order is looked at.
    if (now > nextOnTopCheckTimestamp) {
        Node* parent = node().parent();
        // With four children the last index is 3; the node is moved only when it is not already
        // there.
        if (parent && node().siblingIndex() != static_cast<int>(parent->childCount()) - 1) node().SetAsLastSibling();
        nextOnTopCheckTimestamp += 1;
    }
    if (!isRecording_) return;
    Host* host = Host::instance();
    // Without a host, -1 selects the fallback target in TargetDelta.
    frames.push_back({timeVals.deltaGameTime(), TargetDelta(host ? host->targetFrameRate() : -1)});
}

void KivoFrameTimeReport::ShowReportUI() {
    SetText(runLabel, CompiledServices());
    int good = 0, warning = 0, bad = 0;
    float minMs = 0, maxMs = 0, sumMs = 0;
    std::string times;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        const FrameClass c = Classify(f);
        const Color& color = c == FrameClass::Bad ? badColor : c == FrameClass::Warning ? warningColor : goodColor;
        (c == FrameClass::Bad ? bad : c == FrameClass::Warning ? warning : good)++;
        const float ms = f.actualDelta * 1000;
        // The first sample seeds both extremes; starting the minimum from 0 would leave it at 0
        // whatever was recorded.
        minMs = i == 0 ? ms : std::min(minMs, ms);
        maxMs = i == 0 ? ms : std::max(maxMs, ms);
        sumMs += ms;
        times += Format(stringFormatFrameTime, ms, Hex(color));
    }
    // For samples of 16, 40 and 100 ms against a 16.6 ms target, one is good, one a warning and
    // one bad: total 3, missed 2, average 52. An empty recording reports zeros, as the divisions
    // are guarded.
    const int total = static_cast<int>(frames.size());
    const int missed = warning + bad;
    const float avgMs = total > 0 ? sumMs / static_cast<float>(total) : 0;
    SetText(timesOutputLabel, times);
    SetText(minFrameLabel, Format("Min: {0:F1}", minMs));
    SetText(avgFrameLabel, Format("Avg: {0:F1}", avgMs));
    SetText(maxFrameLabel, Format("Max: {0:F1}", maxMs));
    SetText(numMissedLabel, Format("Missed: {0}", missed));
    SetText(totalFramesLabel, Format("Total: {0}", total));
    SetText(
        frameHitPercentLabel,
        Format("Percent: {0:F1}", total > 0 ? 100.0f * static_cast<float>(missed) / static_cast<float>(total) : 0.0f));
    // Each class as its count out of all frames, in its colour.
    SetText(greenCount, "G: " + Format(stringFormatFrameCount, Hex(goodColor), good, total));
    SetText(orangeCount, "W: " + Format(stringFormatFrameCount, Hex(warningColor), warning, total));
    SetText(redCount, "B: " + Format(stringFormatFrameCount, Hex(badColor), bad, total));
    // Revealed last, once the labels carry their new text.
    SetActive(parentReport, true);
}
