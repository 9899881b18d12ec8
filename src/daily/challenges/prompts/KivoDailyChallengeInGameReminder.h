#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

/// Reminds the user in the app, on a day a reminder notification is due and before its time, to
/// play the day's challenge. Once a day at most.
class KivoDailyChallengeInGameReminder : public KivoISaveable {
  public:
    static constexpr const char* LAST_DISPLAYED_DATE_KEY = "LastDisplayedDate";

    DateTime lastDisplayedDate;

    bool AttemptToShow();
    bool ShouldShow() const;
    void Show();
    void OnPlayPressed();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
