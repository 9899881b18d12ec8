/*
 * Abstract lookup of deal objectives, either by year, week and index or by index alone, with the
 * storage left to the derived asset. Results are const raw pointers, so a caller can read an
 * objective but neither changes nor owns it.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

// Enough here, since the interface uses only pointers and references to it.
class KivoDealObjectiveBase;

/// Deal objectives scheduled by year and week, as content; each objective type has its own.
class KivoEventObjectiveScheduledCollectionBase : public DataAsset {
    CORVANE_OBJECT(KivoEventObjectiveScheduledCollectionBase, DataAsset)
  public:
    virtual const KivoDealObjectiveBase* GetObjectiveAtScheduledIndex(int32_t year, int32_t week,
                                                                      int32_t objectiveIndex) const = 0;
    virtual const KivoDealObjectiveBase* GetObjectiveAtRandomIndex(int32_t objectiveIndex) const = 0;
    virtual std::vector<const KivoDealObjectiveBase*> GetObjectives() const = 0;
    virtual bool Contains(const KivoDealObjectiveBase& objective) const = 0;
    virtual int32_t GetYearsScheduledCount() const = 0;

  protected:
    KivoEventObjectiveScheduledCollectionBase() = default;
};
