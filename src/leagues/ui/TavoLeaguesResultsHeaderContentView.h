#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "ui/progression/TavoResultsHeaderView.h"

class Label;
class TavoLeaguesBadge;

/// The results header of a league game: the tier's badge, the tier last seen and a line under it.
class TavoLeaguesResultsHeaderContentView : public TavoBaseResultsHeaderContentView {
    CORVANE_OBJECT(TavoLeaguesResultsHeaderContentView, TavoBaseResultsHeaderContentView)
  public:
    Ref<Label> leaguesHeaderLabel;
    Ref<Label> leaguesSubHeaderLabel;
    Ref<TavoLeaguesBadge> holletLeaguesBadge;

    void Populate() override;
    /// The line under the tier title; the title itself stays.
    void SetHeaderLabel(const std::string& headerText) override;
};
