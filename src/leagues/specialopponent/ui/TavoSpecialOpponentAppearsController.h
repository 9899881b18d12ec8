#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentPopupBase.h"

class KivoTMPButton;
class Label;
class TavoSpecialOpponentDefinition;
class TavoSpecialOpponentProgressionContentView;

/// One layout of the new-opponent popup: the month's title, who it is and how long it stays, what
/// it brings, and its progress card.
class TavoSpecialOpponentAppearsElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoSpecialOpponentAppearsElement, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;

    Ref<Label> headerLabel;
    Ref<Label> titleText;
    Ref<Label> bodyText;
    Ref<TavoSpecialOpponentProgressionContentView> specialOpponentWidget;
    Ref<KivoTMPButton> closeButton;

    virtual void Populate(const Shared<TavoSpecialOpponentDefinition>& definition, Action onCompletion);

  private:
    /// Without a word about the rewards (an opponent not met yet) the body's line is left out and the
    /// panel closes up over it; with one the panel keeps its height.
    void FitPanelToBody(bool hasBody);
    float fullPanelHeight_ = -1;
};

/// Announces the month's special opponent. Closes on its button or the back key, running the
/// opener's completion once; a tap on the dimmer leaves it open.
class TavoSpecialOpponentAppearsController : public TavoSpecialOpponentPopupBase<TavoSpecialOpponentAppearsElement> {
    CORVANE_OBJECT(TavoSpecialOpponentAppearsController, Behaviour)
  public:
    using Action = std::function<void()>;

    void Populate(const Shared<TavoSpecialOpponentDefinition>& definition, Action onComplete);
    void HandleCloseButtonClicked();
    bool HandleBackButtonPressed() override;
    /// The card's countdown runs while the popup shows.
    void DoUpdate(KivoTimeVals timeVals) override;

  private:
    Action close_;
};
