#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoBackgroundDimmer;
class KivoBadge;
class KivoButton;
class KivoLayout;
class KivoTimerBase;
class Label;
class RectTransform;
class TavoTooltipView;

/// The line under the hub's next game that names the ruleset it is played with and opens the
/// selection; during a league game it only explains that the ruleset cannot change now.
class TavoLeaguesRulesetNextGameView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesRulesetNextGameView, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<Label> rulesetDescription;
    Ref<KivoButton> rulesetMenuButton;
    Ref<KivoBadge> badge;
    Ref<TavoTooltipView> tooltipView;
    Ref<RectTransform> tooltipBounds;
    Ref<KivoBackgroundDimmer> sharedTooltipDimmer;
    Ref<Transform> badgeParent;
    Action onRulesetClosed;

    void Populate();
    void OnRulesetChanged(bool onInit);
    void HandleRulesetChanged() { OnRulesetChanged(false); }
    void OnClickRuleset();
    void AssignRulesetChanged();
    void UnassignRulesetChanged();
    void AssignOnRulesetClosed(Action action) { onRulesetClosed = std::move(action); }
    void OnRulesetEditClosed();
    void OnViewDismissed() { DismissTooltip(); }
    void HandleScreenSizeChanged(const KivoLayout&) { DismissTooltip(); }

  protected:
    void OnDestroyed() override;

  private:
    void DismissTooltip();
    Shared<KivoTimerBase> tooltipTimer_;
};
