#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

class KivoObjectiveGoal;

/// One level of the weekly event: a deal to play and the goal to meet while playing it.
class KivoDealObjective : public KivoISaveable {
    CORVANE_STRUCT(KivoDealObjective)
  public:
    std::string name;
    int32_t dealNumber = 0;
    int32_t goalId = 0;
    int32_t statValue = -1;
    int32_t statSecondaryValue = -1;
    std::string statStringValue;
    /// The live goal made from the template; never copied or compared.
    Shared<KivoObjectiveGoal> backingGoal;

    KivoDealObjective() = default;
    KivoDealObjective(const KivoDealObjective& other);
    KivoDealObjective& operator=(const KivoDealObjective& other);
    KivoDealObjective(int32_t deal, int32_t goal, int32_t value);
    KivoDealObjective(int32_t deal, int32_t goal, int32_t value, int32_t secondaryValue, std::string text);

    /// The name does not count.
    bool Equals(const KivoDealObjective& other) const;
    bool operator==(const KivoDealObjective& other) const { return Equals(other); }
    /// Every objective hashes alike, so hashed containers decide by Equals.
    int32_t GetHashCode() const { return 0; }
    std::string ToString() const;

    /// Makes the goal from its template in the weekly data, once, while the event is available; with
    /// `updateStatValue` the values pass through the manager's value hooks first.
    void RetrieveBackingGoal(bool updateStatValue);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

/// The objectives of one objective type, as the week's sequence draws them.
struct DealObjectiveSet {
    std::vector<KivoDealObjective> tutorialDealObjectives;
    std::vector<KivoDealObjective> allDealObjectives;
    std::vector<KivoDealObjective> easyDealObjectives;
};
