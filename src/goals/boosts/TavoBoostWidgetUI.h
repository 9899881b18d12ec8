#pragma once
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "util/localization/LocString.h"

class DateTime;
class KivoBackgroundDimmer;
class Button;
class Label;
class RectTransform;
class TavoTimerTextUpdater;
class TavoTooltipView;

/// A running boost's countdown on screen; its tracker makes, feeds and removes it.
class TavoBoostWidgetUI : public Behaviour {
    CORVANE_OBJECT(TavoBoostWidgetUI, Behaviour)
  public:
    std::string boostType;
    Ref<Label> timeLeftLabel;
    std::unique_ptr<TavoTimerTextUpdater> timerUpdater;

    ~TavoBoostWidgetUI() override;

    virtual void Init(const std::string& boostTypeKey, const DateTime& expirationTime);
    virtual void HandleScreenSizeChanged(const KivoLayout& layout) { (void)layout; }
    /// Rewrites the countdown; true, leaving the label alone, once the time is over.
    bool TryUpdateTimer(const DateTime& expirationTime);
};

/// A boost countdown that explains itself in a tooltip when tapped.
class TavoBoostWidgetUITooltip : public TavoBoostWidgetUI {
    CORVANE_OBJECT(TavoBoostWidgetUITooltip, TavoBoostWidgetUI)
  public:
    LocString tooltipText;
    Ref<TavoTooltipView> tooltipViewPhone;
    Ref<TavoTooltipView> tooltipViewTablet;
    Ref<RectTransform> tooltipBounds;
    Ref<KivoBackgroundDimmer> sharedTooltipDimmer;
    Ref<Button> button;

    TavoTooltipView* tooltipView() const;
    void Init(const std::string& boostTypeKey, const DateTime& expirationTime) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void OnButtonPressed();
    void DismissTooltipIfPresent();
};

/// The running boost as the top entry, or a middle one, of a play-menu layout.
class TavoPlayMenuBoostWidgetUI : public TavoBoostWidgetUI {
    CORVANE_OBJECT(TavoPlayMenuBoostWidgetUI, TavoBoostWidgetUI)
  public:
    KivoLayout _layoutType;
    Ref<Node> topButtonBackground;
    Ref<Node> midButtonBackground;

    const KivoLayout& layoutType() const { return _layoutType; }
    void UpdateForTopButtonStatus(bool isTopButton);
};
