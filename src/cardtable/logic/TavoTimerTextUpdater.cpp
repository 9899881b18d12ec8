#include "cardtable/logic/TavoTimerTextUpdater.h"

#include "cardtable/logic/TavoUtil.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/TimeSpan.h"
#include "engine/ui/Label.h"

bool TavoTimerTextUpdater::TryUpdateTimer(Label& label, const DateTime& expirationTime, const DateTime& currentTime,
                                          const std::string& format, bool updateOnZero) {
    UpdateData& data = statusPerLabelId[label.instanceId()];
    // Measured from a UTC now, the span is right through the hour a clock goes back. Whether it is
    // over stays with the clock faces, which the features that end the time compare; once it is, the
    // span written is theirs too.
    bool negative = KivoDateTime::HasPassedOnClockFace(currentTime, expirationTime);
    const DateTime from =
        negative && currentTime.kind() == DateTimeKind::Utc && expirationTime.kind() != DateTimeKind::Utc
            ? currentTime.ToLocalTime()
            : currentTime;
    TimeSpan span = KivoDateTime::RealTimeBetween(from, expirationTime);
    if ((negative && !updateOnZero) || (updateOnZero && data.didUpdateOnZero)) return true;

    double totalHours = span.totalHours();
    // Everything down to the unit the text ends with must match for the text to stay.
    bool unchanged =
        span.days() == data.remainingDaysLastTimerUpdate && span.hours() == data.remainingHoursLastTimerUpdate;
    if (totalHours < 24) unchanged = unchanged && span.minutes() == data.remainingMinutesLastTimerUpdate;
    if (totalHours < 1) unchanged = unchanged && span.seconds() == data.remainingSecondsLastTimerUpdate;
    if (unchanged) return false;

    if (negative) data.didUpdateOnZero = true;
    std::string text = totalHours < 1    ? TavoUtil::GetTimeStringLessThanHourRemaining(span)
                       : totalHours < 24 ? TavoUtil::GetTimeStringLessThanDayRemaining(span)
                                         : TavoUtil::GetTimeStringMoreThanDayRemaining(span);
    if (!format.empty()) text = Format(format, text);
    label.setText(text);

    data.remainingDaysLastTimerUpdate = span.days();
    data.remainingHoursLastTimerUpdate = span.hours();
    data.remainingMinutesLastTimerUpdate = span.minutes();
    data.remainingSecondsLastTimerUpdate = span.seconds();
    return false;
}

bool TavoServerTimerTextUpdater::TryUpdateTimerWithServerTime(Label& label, const DateTime& expirationTime,
                                                              const std::string& format, bool updateOnZero) {
    Ref<KivoServerTimeManager> serverTime = KivoServerTimeManager::instance();
    if (serverTime && serverTime->IsServerTimeAvailableAndTrusted())
        return TryUpdateTimer(label, expirationTime, serverTime->currentTimeUtc(), format, updateOnZero);
    label.setText("");
    ClearStatusData();
    return false;
}
