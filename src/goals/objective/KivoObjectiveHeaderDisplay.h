#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"

class KivoGoal;
class KivoObjectiveGoal;
class Label;
class RectTransform;

/// The centred text of an objective display.
class KivoObjectiveHeaderDescription : public Behaviour {
    CORVANE_OBJECT(KivoObjectiveHeaderDescription, Behaviour)
  public:
    Ref<Label> descriptionCentered;

    /// Shows the text's object and sets the text.
    void SetText(const std::string& text);
};

/// Which display shows an objective, and how it words it: the goal's format filled by its stats.
class KivoObjectiveHeaderDisplayBaseSO : public DataAsset {
    CORVANE_OBJECT(KivoObjectiveHeaderDisplayBaseSO, DataAsset)
  public:
    virtual void SetText(KivoObjectiveHeaderDescription* description, KivoGoal& goal);
    virtual std::string GetGoalDisplayDescription(KivoGoal& goal);
};

/// Also writes the progress: "current/maximum", or the current value alone without a maximum.
class KivoObjectiveHeaderDisplayStatSO : public KivoObjectiveHeaderDisplayBaseSO {
    CORVANE_OBJECT(KivoObjectiveHeaderDisplayStatSO, KivoObjectiveHeaderDisplayBaseSO)
  public:
    virtual void UpdateObjectiveProgressDisplay(Label* label, KivoGoal& goal);
};

/// Writes the time left, the maximum less the current value in seconds, never below zero.
class KivoObjectiveHeaderDisplayTimeSO : public KivoObjectiveHeaderDisplayStatSO {
    CORVANE_OBJECT(KivoObjectiveHeaderDisplayTimeSO, KivoObjectiveHeaderDisplayStatSO)
  public:
    void UpdateObjectiveProgressDisplay(Label* label, KivoGoal& goal) override;
};

/// One objective display of a header layout, as the header elements drive it.
class KivoIObjectiveHeaderDisplay {
  public:
    virtual ~KivoIObjectiveHeaderDisplay() = default;
    virtual void ConfigureObjectiveDisplay(KivoObjectiveGoal& goal) = 0;
    virtual void UpdateObjectiveProgressDisplay(KivoObjectiveGoal& goal) = 0;
    virtual RectTransform* GetProgressDisplayTransform() = 0;
    virtual void SetObjectiveDisplayAchievedState(bool achieved) = 0;
    virtual KivoObjectiveHeaderDisplayBaseSO* GetHeaderDisplaySO() = 0;
    virtual void SetActive(bool active) = 0;
};

/// A display that shows the objective's text only.
class KivoObjectiveHeaderDisplayBase : public Behaviour, public KivoIObjectiveHeaderDisplay {
    CORVANE_OBJECT(KivoObjectiveHeaderDisplayBase, Behaviour)
  public:
    Ref<KivoObjectiveHeaderDescription> objectiveDescription;
    Shared<KivoObjectiveHeaderDisplayBaseSO> objectiveHeaderDisplaySO;

    void ConfigureObjectiveDisplay(KivoObjectiveGoal& goal) override;
    void UpdateObjectiveProgressDisplay(KivoObjectiveGoal&) override {}
    RectTransform* GetProgressDisplayTransform() override;
    void SetObjectiveDisplayAchievedState(bool) override {}
    KivoObjectiveHeaderDisplayBaseSO* GetHeaderDisplaySO() override { return objectiveHeaderDisplaySO.get(); }
    void SetActive(bool active) override;
};

class KivoObjectiveHeaderDisplayDescription : public KivoObjectiveHeaderDisplayBase {
    CORVANE_OBJECT(KivoObjectiveHeaderDisplayDescription, KivoObjectiveHeaderDisplayBase)
};

/// The text and a progress label that its stat data asset fills.
class KivoObjectiveHeaderDisplayStat : public KivoObjectiveHeaderDisplayBase {
    CORVANE_OBJECT(KivoObjectiveHeaderDisplayStat, KivoObjectiveHeaderDisplayBase)
  public:
    Ref<Label> objectiveProgressLabel;

    void UpdateObjectiveProgressDisplay(KivoObjectiveGoal& goal) override;
    RectTransform* GetProgressDisplayTransform() override;
};

/// The stat display with a time data asset.
class KivoObjectiveHeaderDisplayTime : public KivoObjectiveHeaderDisplayStat {
    CORVANE_OBJECT(KivoObjectiveHeaderDisplayTime, KivoObjectiveHeaderDisplayStat)
};
