#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class Label;
class Node;
class KivoTMPButton;
class TavoLeaguesResultsHeaderContentView;

/// A feature's own title block of the results header (special opponent, online, tournament).
class TavoBaseResultsHeaderContentView : public Behaviour {
    CORVANE_OBJECT(TavoBaseResultsHeaderContentView, Behaviour)
  public:
    KivoLayout _layoutType;

    virtual const KivoLayout& layoutType() const { return _layoutType; }
    virtual void Populate() = 0;
    virtual void SetHeaderLabel(const std::string& text) = 0;
};

/// The title block of the results views: a default title or the variant that fits the game
/// just played, and page arrows for a results view with two pages.
class TavoResultsHeaderView : public Behaviour {
    CORVANE_OBJECT(TavoResultsHeaderView, Behaviour)
  public:
    Ref<Node> defaultHeaderContent;
    Ref<Label> headerLabel;
    Ref<TavoLeaguesResultsHeaderContentView> leaguesHeaderContent;
    Ref<TavoBaseResultsHeaderContentView> onlineHeaderContent;
    Ref<TavoBaseResultsHeaderContentView> specialOpponentHeaderContent;
    Ref<TavoBaseResultsHeaderContentView> tournamentHeaderContent;
    Ref<KivoTMPButton> leftArrowButton;
    Ref<KivoTMPButton> rightArrowButton;
    /// The results view's page turn; true means the left arrow.
    Delegate<void(bool)> onArrowDownAction;

    void Populate(Delegate<void(bool)> pageTurn);
    void SetHeaderLabel(const std::string& text);
    void SetSubHeaderLabel(const std::string& text);
    Node* GetActiveContent() const;
    Label* ForceActivateDefaultHeaderLabel();
    void DisableAllHeaders();
    bool HasArrowButtons() const { return leftArrowButton && rightArrowButton; }
    void SetArrowButtonInteraction(bool leftPressed);
    void ControllerSwitchPage(bool left);
    void OnLeftArrowPressed() { ControllerSwitchPage(true); }
    void OnRightArrowPressed() { ControllerSwitchPage(false); }

  protected:
    void OnCreated() override;

  private:
    static bool IsShown(const TavoBaseResultsHeaderContentView* view);
};
