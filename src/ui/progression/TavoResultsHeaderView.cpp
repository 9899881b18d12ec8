/*
 * Shows one title block at a time, chosen by the kind of game just played, and routes header text
 * and page turns to the right place. Populate stores the page-turn delegate, hides all blocks,
 * then shows and fills the first that applies. No field records the choice: the label setters and
 * GetActiveContent find it again from the active flags of the nodes, so Populate has to run before
 * text is set. Arrow buttons and controller input meet in ControllerSwitchPage.
 */
#include "ui/progression/TavoResultsHeaderView.h"

#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyResultsHeaderContentView.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/ui/TavoLeaguesResultsHeaderContentView.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(TavoBaseResultsHeaderContentView) { r.Field("_layoutType", &TavoBaseResultsHeaderContentView::_layoutType); }

REFLECT(TavoResultsHeaderView) {
    using H = TavoResultsHeaderView;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    // The default content and its label are the required fields. The variants and arrows may be
    // absent from a layout, which is why the methods test them before use.
    r.Field("defaultHeaderContent", &H::defaultHeaderContent).Required();
    r.Field("headerLabel", &H::headerLabel).Required();
    r.Field("leaguesHeaderContent", &H::leaguesHeaderContent);
    r.Field("onlineHeaderContent", &H::onlineHeaderContent);
    r.Field("specialOpponentHeaderContent", &H::specialOpponentHeaderContent);
    r.Field("tournamentHeaderContent", &H::tournamentHeaderContent);
    r.Field("leftArrowButton", &H::leftArrowButton);
    r.Field("rightArrowButton", &H::rightArrowButton);
}

// Both arrows must exist before either gets a listener, so a lone arrow stays unconnected.
void TavoResultsHeaderView::OnCreated() {
    if (!HasArrowButtons()) return;
    leftArrowButton->onClick.AddListener({this, &TavoResultsHeaderView::OnLeftArrowPressed});
    rightArrowButton->onClick.AddListener({this, &TavoResultsHeaderView::OnRightArrowPressed});
}

bool TavoResultsHeaderView::IsShown(const TavoBaseResultsHeaderContentView* view) {
    return view && view->node().activeSelf();
}

void TavoResultsHeaderView::DisableAllHeaders() {
    // The leagues view has its own Ref type and cannot join the braced list below, which needs a
    // single element type. The other methods treat it separately for the same reason.
    if (defaultHeaderContent) defaultHeaderContent->SetActive(false);
    if (leaguesHeaderContent) leaguesHeaderContent->node().SetActive(false);
    for (const auto& view : {onlineHeaderContent, specialOpponentHeaderContent, tournamentHeaderContent})
        if (view) view->node().SetActive(false);
}

// The order of the tests is the priority: special opponent, leagues, online, tournament, default.
// Each way out hides the right arrow and leaves the left one as it was, until
// SetArrowButtonInteraction swaps them.
void TavoResultsHeaderView::Populate(Delegate<void(bool)> pageTurn) {
    onArrowDownAction = std::move(pageTurn);
    DisableAllHeaders();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (TavoLeaguesManager::IsLeaguesEnabled() && leagues && leagues->IsCurrentDealLeaguesGame()) {
        TavoSpecialOpponentManager* opponent = leagues->specialOpponentManager.get();
        // A special opponent game is also a leagues game, so this test comes first. Without its
        // own block it falls back to the leagues block, and without that one to the tests further
        // down.
        if (specialOpponentHeaderContent && leagues->isSpecialOpponentCapabilityEnabled() && opponent &&
            opponent->IsCurrentDealSpecialOpponentGame()) {
            specialOpponentHeaderContent->node().SetActive(true);
            specialOpponentHeaderContent->Populate();
            if (HasArrowButtons()) rightArrowButton->node().SetActive(false);
            return;
        }
        if (leaguesHeaderContent) {
            leaguesHeaderContent->node().SetActive(true);
            leaguesHeaderContent->Populate();
            if (HasArrowButtons()) rightArrowButton->node().SetActive(false);
            return;
        }
    }
    if (onlineHeaderContent && TavoOnlineGameManager::IsPlayingAnOnlineGame()) {
        onlineHeaderContent->node().SetActive(true);
        onlineHeaderContent->Populate();
        if (HasArrowButtons()) rightArrowButton->node().SetActive(false);
        return;
    }
    if (tournamentHeaderContent)
        if (TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
            tourney && tourney->IsCurrentDealTournamentGame()) {
            tournamentHeaderContent->node().SetActive(true);
            tournamentHeaderContent->Populate();
            if (HasArrowButtons()) rightArrowButton->node().SetActive(false);
            return;
        }
    if (defaultHeaderContent) defaultHeaderContent->SetActive(true);
    if (HasArrowButtons()) rightArrowButton->node().SetActive(false);
}

void TavoResultsHeaderView::SetHeaderLabel(const std::string& text) {
    // At most one variant is active after Populate, so the order of these checks does not affect
    // where the text goes. With none active it lands in the default label.
    if (IsShown(leaguesHeaderContent.get())) {
        leaguesHeaderContent->SetHeaderLabel(text);
        return;
    }
    for (const auto& view : {onlineHeaderContent, specialOpponentHeaderContent, tournamentHeaderContent})
        if (IsShown(view.get())) {
            view->SetHeaderLabel(text);
            return;
        }
    if (headerLabel) headerLabel->setText(text);
}

void TavoResultsHeaderView::SetSubHeaderLabel(const std::string& text) {
    if (IsShown(tournamentHeaderContent.get())) {
        // The tournament's header keeps the match title and takes the results' line below it.
        if (auto* tournament = dynamic_cast<TavoTimedTourneyResultsHeaderContentView*>(tournamentHeaderContent.get()))
            tournament->SetSubHeaderLabel(text);
        // The return also covers a failed cast, so the text is then dropped and does not reach
        // headerLabel.
        return;
    }
    if (headerLabel) headerLabel->setText(text);
}

// With no variant active the result is the label's node, not defaultHeaderContent. It is null
// without a label, so callers must test it.
Node* TavoResultsHeaderView::GetActiveContent() const {
    if (IsShown(leaguesHeaderContent.get())) return &leaguesHeaderContent->node();
    for (const auto& view : {onlineHeaderContent, specialOpponentHeaderContent, tournamentHeaderContent})
        if (IsShown(view.get())) return &view->node();
    return headerLabel ? &headerLabel->node() : nullptr;
}

// With the variants hidden, a later SetHeaderLabel writes to this same label.
Label* TavoResultsHeaderView::ForceActivateDefaultHeaderLabel() {
    DisableAllHeaders();
    if (defaultHeaderContent) defaultHeaderContent->SetActive(true);
    return headerLabel.get();
}

// After a left press (true) the left arrow hides and the right one shows; false does the reverse.
void TavoResultsHeaderView::SetArrowButtonInteraction(bool leftPressed) {
    if (leftArrowButton) leftArrowButton->node().SetActive(!leftPressed);
    if (rightArrowButton) rightArrowButton->node().SetActive(leftPressed);
}

void TavoResultsHeaderView::ControllerSwitchPage(bool left) {
    if (onArrowDownAction.isSet()) onArrowDownAction(left);
}
