#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

class KivoObjectiveGoal;

/// How an objective came to be chosen. An eased replay keeps the flag of what it replaces, so an
/// eased challenge still draws the challenge header.
enum class HolidayEventObjectiveInfo : int32_t { Unknown = 0, Normal = 2, Eased = 4, Challenge = 8 };
ENUM_NAMES(HolidayEventObjectiveInfo, Unknown, Normal, Eased, Challenge)

inline HolidayEventObjectiveInfo operator|(HolidayEventObjectiveInfo a, HolidayEventObjectiveInfo b) {
    return HolidayEventObjectiveInfo(int32_t(a) | int32_t(b));
}
inline bool HasFlag(HolidayEventObjectiveInfo value, HolidayEventObjectiveInfo flag) {
    return (int32_t(value) & int32_t(flag)) == int32_t(flag);
}

/// One level of the holiday map: the deal to play and the goal to meet in it. Content holds
/// templates; the manager hands out and saves copies only.
class KivoHolidayEventDealObjective : public KivoISaveable {
    CORVANE_STRUCT(KivoHolidayEventDealObjective)
  public:
    static constexpr const char* DEAL_NUMBER = "DealNumber";
    static constexpr const char* GOAL_ID = "GoalId";
    static constexpr const char* STAT_VALUE = "StatValue";
    static constexpr const char* STAT_SECONDARY_VALUE = "StatSecondaryValue";
    static constexpr const char* STAT_SOLUTION = "StatSolution";
    static constexpr const char* OBJECTIVE_TYPE_KEY = "ObjectiveInfo";

    std::string name;
    int32_t dealNumber = 0;
    int32_t goalId = 0;
    /// -1 keeps the template's targets; content that gives no value keeps them too, where a 0
    /// would set the goal's target to nothing and meet it at once.
    int32_t statValue = -1;
    int32_t statSecondaryValue = -1;
    /// Also the layout id of the deal.
    std::string statStringValue;
    HolidayEventObjectiveInfo objectiveInfo = HolidayEventObjectiveInfo::Unknown;

    KivoHolidayEventDealObjective() = default;
    /// The live goal is not copied: each copy makes its own.
    KivoHolidayEventDealObjective(const KivoHolidayEventDealObjective& other);
    KivoHolidayEventDealObjective& operator=(const KivoHolidayEventDealObjective& other);
    KivoHolidayEventDealObjective(int32_t deal, int32_t goal, int32_t value);
    KivoHolidayEventDealObjective(int32_t deal, int32_t goal, int32_t value, int32_t secondaryValue, std::string text);
    ~KivoHolidayEventDealObjective() override;

    /// The name, the kind and the live goal do not count.
    bool Equals(const KivoHolidayEventDealObjective& other) const;
    bool operator==(const KivoHolidayEventDealObjective& other) const { return Equals(other); }
    /// Alike for all, so hashed containers decide by Equals.
    int32_t GetHashCode() const { return 0; }
    std::string ToString() const;

    const Shared<KivoObjectiveGoal>& backingGoal() const { return backingGoal_; }
    /// Makes the live goal from its template in the holiday data, once, while the holiday event
    /// is available; with `updateStatValues` the values pass through the manager's hooks first.
    void RetrieveBackingGoal(bool updateStatValues);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    Shared<KivoObjectiveGoal> backingGoal_;
};
