#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentPopupBase.h"

class KivoTMPButton;
class Label;
class TavoSpecialOpponentProgressArchive;
class TavoSpecialOpponentProgressionContentView;

/// One layout of the popup that confirms skipping the special-opponent game.
class TavoSpecialOpponentOptOutElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoSpecialOpponentOptOutElement, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;

    Ref<TavoSpecialOpponentProgressionContentView> opponentView;
    Ref<Label> bodyText;
    Ref<KivoTMPButton> closeButton;
    Ref<KivoTMPButton> optOutButton;

    void Populate(const Shared<TavoSpecialOpponentProgressArchive>& archive, Action onConfirmOptOut,
                  Action onCancelOptOut);
};

/// Asks whether to skip the special opponent in the next game. The confirm action runs only from
/// the skip button, the cancel action only from the close button; the back key just cancels.
class TavoSpecialOpponentOptOutController : public TavoSpecialOpponentPopupBase<TavoSpecialOpponentOptOutElement> {
    CORVANE_OBJECT(TavoSpecialOpponentOptOutController, Behaviour)
  public:
    using Action = std::function<void()>;

    void Populate(const Shared<TavoSpecialOpponentProgressArchive>& archive, Action onConfirm, Action onCancel);
    void HandleCloseButtonClicked(bool confirmed);
    bool HandleBackButtonPressed() override;
    /// The card's countdown runs while the popup shows.
    void DoUpdate(KivoTimeVals timeVals) override;

  private:
    bool closed_ = false;
};
