#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "ui/progression/TavoResultsHeaderView.h"

class Label;
class TavoLeaguesBadge;

/// The results header of a game against the special opponent: the user's league badge, the tier
/// last seen, and a header line of its own.
class TavoSpecialOpponentResultsHeaderContentView : public TavoBaseResultsHeaderContentView {
    CORVANE_OBJECT(TavoSpecialOpponentResultsHeaderContentView, TavoBaseResultsHeaderContentView)
  public:
    Ref<Label> leaguesBadgeTierName;
    Ref<Label> headerLabel;
    Ref<TavoLeaguesBadge> leaguesBadge;

    void Populate() override;
    void SetHeaderLabel(const std::string& text) override;
};
