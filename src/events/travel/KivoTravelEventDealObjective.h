#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

class KivoObjectiveGoal;

/// One travel level: the deal to play, the goal to meet in it and the deal's solution text, which
/// content may keep compressed (GZip, then Base64).
class KivoTravelEventDealObjective : public KivoISaveable {
    CORVANE_STRUCT(KivoTravelEventDealObjective)
  public:
    static constexpr const char* DEAL_NUMBER_KEY = "DealNumber";
    static constexpr const char* GOAL_ID_KEY = "GoalId";
    static constexpr const char* SOLUTION_KEY = "Solution";

    std::string name;
    int32_t dealNumber = 0;
    int32_t goalId = 0;
    std::string solutionStringValue;
    bool isSolutionStringCompressed = false;
    /// The live goal made from the template; never copied, compared or kept in content.
    Shared<KivoObjectiveGoal> backingGoal;

    KivoTravelEventDealObjective() = default;
    /// Holds the plain text even when the source is compressed; the goal is not copied.
    KivoTravelEventDealObjective(const KivoTravelEventDealObjective& other);
    KivoTravelEventDealObjective& operator=(const KivoTravelEventDealObjective& other);
    KivoTravelEventDealObjective(int32_t deal, int32_t goal, std::string solution);
    ~KivoTravelEventDealObjective() override;

    /// Makes the goal from the travel manager's library, once, while the travel event is available.
    void RetrieveBackingGoal();
    /// False, changing nothing, when already compressed.
    bool CompressSolutionString();
    /// False, changing nothing, when not compressed. Text that is not Base64 or GZip throws, and
    /// leaves the objective as it was.
    bool DecompressSolutionString();

    /// Goal, deal and solution text; neither the name, the flag nor the goal count.
    bool Equals(const KivoTravelEventDealObjective& other) const;
    bool operator==(const KivoTravelEventDealObjective& other) const { return Equals(other); }
    int32_t GetHashCode() const { return 0; }
    std::string ToString() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

/// One set of travel objectives, from which a level's objective is drawn at random.
class KivoTravelEventsObjectives : public DataAsset {
    CORVANE_OBJECT(KivoTravelEventsObjectives, DataAsset)
  public:
    std::vector<KivoTravelEventDealObjective> objectives;

    void CompressSolutionStrings();
    void DecompressSolutionStrings();
};
