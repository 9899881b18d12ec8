#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoAnimatorComponent;
class Label;
class Node;
class TavoReportCardStatisticDefinition;
class TavoSkeletonGraphic;

/// One report card: a statistic's title, icon and its values over its time frames (or a
/// sentence about it), and an award line when one applies.
class TavoReportCardStatisticView : public Behaviour {
    CORVANE_OBJECT(TavoReportCardStatisticView, Behaviour)
  public:
    bool useStatDisplay = true;
    std::vector<Ref<Node>> cardContents;
    Ref<Label> titleLabel;
    std::vector<Ref<Label>> orderedStatLabels;
    std::vector<Ref<Label>> labelsUsingParentheses;
    Ref<TavoSkeletonGraphic> statImage;
    Ref<Node> statsContainer;
    Ref<Node> descriptionContainer;
    Ref<Label> descriptionText;
    std::vector<Ref<Node>> emphasisAwardContainers;
    Ref<Label> emphasisAwardLabel;
    std::vector<Ref<Node>> comparisonAwardContainers;
    Ref<Label> comparisonAwardLabel;
    Ref<KivoAnimatorComponent> animationController;
    std::string animAppearWithBadge;
    std::string animAppearDefault;
    std::string animProfileGleam;
    std::string spineEmpty = "Empty";
    std::string spineShow = "Show";
    std::string spineIdle = "Idle";
    bool hasAwardShowing = false;
    bool hasBeenPopulated = false;

    void OnCreated() override;
    void Populate(TavoReportCardStatisticDefinition& definition, bool showsAwards);
    void PlayAnimation(const std::string& name);
    void ShowComparisonAward(const std::string& text);
    void ShowEmphasisAward(const std::string& text);
    /// Plays an animator state from its start, or at its end; an unnamed state plays nothing.
    void PlayCardAnimation(const std::string& state, bool atEnd = false);
    const std::string& appearAnimation() const { return hasAwardShowing ? animAppearWithBadge : animAppearDefault; }

  private:
    void ResetView();
};
