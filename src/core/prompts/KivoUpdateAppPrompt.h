#pragma once
#include <compare>
#include <optional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

/// Tells the player that the store has a newer version: at most three times per offered version,
/// at most once a day, until they choose to update.
class KivoUpdateAppPrompt : public KivoISaveable {
  public:
    static constexpr int MAX_PROMPT_COUNT = 3;
    static constexpr const char* AD_PARAMS_UPDATE_PROMPT_VERSION_KEY = "UpdatePromptVersionNumber";

    /// A two-part version, compared part by part.
    struct Version {
        int major = 0;
        int minor = 0;
        auto operator<=>(const Version&) const = default;
        std::string ToString() const;
        /// "121.0"; none for a text that is not two whole numbers.
        static std::optional<Version> Parse(const std::string& text);
    };

    Version currentUpdatePromptVersion;
    int timesPrompted = 0;
    DateTime scheduledTime;  // zero ticks: none

    static Version GetCurrentVersion();
    static Version GetUpdateVersion();
    bool ShouldShow();
    /// The rule for an installed and an offered version.
    bool ShouldShow(const Version& installed, const Version& offered);
    bool AttemptToShow();
    void Show();
    void OnLater();
    void OnUpdate();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
