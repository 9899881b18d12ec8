#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

/// What the user earned in one occurrence of an event. Each event type keeps its own record and
/// saves it under the instance's or archive's rewards prefix.
class KivoIEventRewardsStatus : public KivoISaveable {
  public:
    virtual bool IsRewardEarned() const = 0;
    /// How many reward steps are earned.
    virtual int GetCurrentRewardStatusValue() const = 0;
    /// Earned and not yet seen in the reward collection.
    virtual bool IsNewlyEarned() const = 0;
    virtual void SetNewlyEarned(bool newlyEarned) = 0;
    /// DateTime::MinValue when it was never recorded.
    virtual DateTime GetRewardEarnedDateTime() const = 0;
    virtual void SetRewardEarnedDateTime(const DateTime& date) = 0;
};
