#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"

class KivoMessageBoxController;

/// Offers the way to win a daily challenge the user seems stuck on: after replays, or after
/// useless hints (at most three times in thirty days, a day apart, once the user declined it).
class KivoDailyChallengeStuckPrompt : public KivoISaveable {
  public:
    enum class Trigger : int32_t { Replay = 1, Hint = 2, HintOverride = 3, Debug = 4 };
    using Action = std::function<void()>;

    static constexpr int32_t MAX_TIMES_SHOWN_IN_TIMESPAN = 3;
    static constexpr int32_t TIMESPAN_DAYS = 30;
    static constexpr int32_t MIN_HOURS_BETWEEN_PROMPTS = 24;
    static constexpr const char* HAS_SHOWN_FOR_REPLAYS_KEY = "HasShownForReplays";
    static constexpr const char* HAS_BEEN_DISMISSED_KEY = "HasBeenDismissed";
    static constexpr const char* SHOWN_FOR_HINT_TIME_KEY_FORMAT = "LastTimeShown{0}";

    bool hasShownForReplays = false;
    bool hasBeenDismissed = false;
    /// Newest first.
    std::array<DateTime, MAX_TIMES_SHOWN_IN_TIMESPAN> shownForHintTimes{};

    virtual ~KivoDailyChallengeStuckPrompt() = default;

    bool AttemptToShow(Trigger trigger);
    bool ShouldShow(Trigger trigger) const;
    bool ShouldShowForHintTrigger() const;
    void Show(Trigger trigger, Action onDismissed);
    /// The message box, not shown yet.
    virtual KivoMessageBoxController* CreateStuckPrompt(Action onDismissed);
    void AddShownForHintTime(const DateTime& time);
    static std::string GetShownForHintTimeSerializationKey(int32_t index);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
ENUM_NAMES(KivoDailyChallengeStuckPrompt::Trigger, Replay, Hint, HintOverride, Debug)
