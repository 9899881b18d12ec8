#pragma once
#include "core/app/KivoTimeVals.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Image;
class KivoLayout;

/// A card of the goals screen's Special tab. The tab lists its cards by fixed priority, highest
/// first, and among equals the one that expires first.
class TavoSpecialGoalsUICard : public Behaviour {
    CORVANE_OBJECT(TavoSpecialGoalsUICard, Behaviour)
  public:
    static constexpr int ACTIVE_EVENTS_BASE_PRIORITY = 400;
    static constexpr int SPECIAL_OPPONENTS_PRIORITY = 300;
    static constexpr int FINISHED_EVENTS_BASE_PRIORITY = 200;
    static constexpr int UPCOMING_EVENTS_BASE_PRIORITY = 100;
    static constexpr int LOCKED_EVENTS_BASE_PRIORITY = 50;

    Ref<Image> belowCardDividerImage;

    virtual int GetFixedPriority() const = 0;
    virtual DateTime GetExpirationDate() const = 0;
    virtual void Init() = 0;
    virtual void Populate() = 0;
    virtual void DoUpdate(KivoTimeVals) {}
    virtual void HandleScreenSizeChanged(const KivoLayout&) {}

    /// Shows or hides the line under the card; the tab keeps it off under the last card.
    void SetBelowCardDividerActive(bool active);
};
