#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

class DateTime;
class Label;

/// Writes a countdown text into labels, rewriting a label only when the unit it ends with (or a
/// larger one) changed, so that it can be called every frame.
class TavoTimerTextUpdater {
  public:
    struct UpdateData {
        // Days too: a jump of whole days must rewrite the label even when the hours match.
        int remainingDaysLastTimerUpdate = -1;
        int remainingHoursLastTimerUpdate = -1;
        int remainingMinutesLastTimerUpdate = -1;
        int remainingSecondsLastTimerUpdate = -1;
        bool didUpdateOnZero = false;
    };

    virtual ~TavoTimerTextUpdater() = default;

    /// By label instance id.
    std::unordered_map<int64_t, UpdateData> statusPerLabelId;

    /// Answers whether the time is over. The format text, when not empty, takes the time text in
    /// its first placeholder.
    bool TryUpdateTimer(Label& label, const DateTime& expirationTime, const DateTime& currentTime,
                        const std::string& format, bool updateOnZero);
    void ClearStatusData() { statusPerLabelId.clear(); }
};

/// The same against the trusted server clock; without it the label is emptied.
class TavoServerTimerTextUpdater : public TavoTimerTextUpdater {
  public:
    bool TryUpdateTimerWithServerTime(Label& label, const DateTime& expirationTime, const std::string& format,
                                      bool updateOnZero);
};
