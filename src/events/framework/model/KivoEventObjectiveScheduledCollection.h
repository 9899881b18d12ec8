#pragma once
#include <type_traits>
#include <vector>

#include "core/logging/KivoLogger.h"
#include "engine/base/Random.h"
#include "events/framework/hub/definitions/KivoDealObjectiveBase.h"
#include "events/framework/hub/definitions/KivoEventObjectiveScheduledCollectionBase.h"
#include "events/framework/model/KivoScheduledObjectiveIndex.h"
#include "events/framework/model/KivoYearsEventObjectives.h"

/// A calendar of one objective type's deal objectives by year, week and deal, as content. Lookups
/// never throw: see KivoScheduledObjectiveIndex for how indices wrap. A content type derives a named
/// class, and named year and week structs when it lists them in markup.
template <class TObjective, class TYears = KivoYearsEventObjectives<TObjective>>
class KivoEventObjectiveScheduledCollection : public KivoEventObjectiveScheduledCollectionBase {
    static_assert(std::is_base_of_v<KivoDealObjectiveBase, TObjective>);

  public:
    std::vector<TYears> scheduledObjectives;

    const KivoDealObjectiveBase* GetObjectiveAtScheduledIndex(int32_t year, int32_t week,
                                                              int32_t objectiveIndex) const override {
        auto at = KivoScheduledObjectiveIndex::Resolve(
            static_cast<int>(scheduledObjectives.size()),
            [this](int y) { return static_cast<int>(scheduledObjectives[y].yearObjectives.size()); },
            [this](int y, int w) {
                return static_cast<int>(scheduledObjectives[y].yearObjectives[w].weekObjectives.size());
            },
            year, week, objectiveIndex);
        if (!at) return nullptr;
        return scheduledObjectives[at->year].yearObjectives[at->week].weekObjectives[at->objective].get();
    }

    /// A random year and week; the objective index wraps as in the scheduled lookup.
    const KivoDealObjectiveBase* GetObjectiveAtRandomIndex(int32_t objectiveIndex) const override {
        if (scheduledObjectives.empty()) {
            KivoLogger::LogError("No years scheduled");
            return nullptr;
        }
        int year = Random::shared().Range(0, static_cast<int>(scheduledObjectives.size()));
        int weeks = static_cast<int>(scheduledObjectives[year].yearObjectives.size());
        if (weeks == 0) {
            KivoLogger::LogErrorFormat("No weeks scheduled in year: {0}", year);
            return nullptr;
        }
        int week = Random::shared().Range(0, weeks);
        return GetObjectiveAtScheduledIndex(year, week, objectiveIndex);
    }

    /// Years in order, weeks in order, objectives in deal order.
    std::vector<const KivoDealObjectiveBase*> GetObjectives() const override {
        std::vector<const KivoDealObjectiveBase*> out;
        for (const auto& y : scheduledObjectives)
            for (const auto& w : y.yearObjectives)
                for (const auto& o : w.weekObjectives) out.push_back(o.get());
        return out;
    }

    bool Contains(const KivoDealObjectiveBase& objective) const override {
        for (const KivoDealObjectiveBase* o : GetObjectives())
            if (o && o->Equals(objective)) return true;
        return false;
    }

    int32_t GetYearsScheduledCount() const override { return static_cast<int32_t>(scheduledObjectives.size()); }
};
