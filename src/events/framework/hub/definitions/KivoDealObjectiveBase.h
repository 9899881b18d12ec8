#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"

class KivoObjectiveGoal;

/// An objective that an event attaches to one of its deals: the deal it is played on and the
/// goal that decides it. Each objective type says how it compares, prints, copies and parses.
class KivoDealObjectiveBase : public KivoISaveable {
  public:
    static constexpr std::string_view DEAL_NUMBER = "DealNumber";
    static constexpr std::string_view GOAL_ID = "GoalId";

    std::string name;
    int32_t dealNumber = 0;
    int32_t goalId = 0;
    /// The live goal found for `goalId`; neither copied nor saved as a reference.
    Shared<KivoObjectiveGoal> backingGoal;

    ~KivoDealObjectiveBase() override = default;

    virtual bool Equals(const KivoDealObjectiveBase& other) const = 0;
    /// Every objective hashes alike, so hashed containers decide by Equals.
    virtual int32_t GetHashCode() const { return 0; }
    virtual std::string ToString() const = 0;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual std::unique_ptr<KivoDealObjectiveBase> Clone() const = 0;
    virtual std::unique_ptr<KivoDealObjectiveBase> Parse(std::string_view json) const = 0;
    virtual void RetrieveBackingGoal(bool updateStatValue) = 0;

  protected:
    KivoDealObjectiveBase() = default;
    KivoDealObjectiveBase(const KivoDealObjectiveBase& other)
        : KivoISaveable(), name(other.name), dealNumber(other.dealNumber), goalId(other.goalId) {}
    KivoDealObjectiveBase& operator=(const KivoDealObjectiveBase&) = delete;
    /// The derived constructor sets `name` from ToString once it can answer.
    KivoDealObjectiveBase(int32_t deal, int32_t goal) : dealNumber(deal), goalId(goal) {}
    KivoDealObjectiveBase(int32_t deal, int32_t goal, int32_t /*statValue*/) : dealNumber(deal), goalId(goal) {}
};
