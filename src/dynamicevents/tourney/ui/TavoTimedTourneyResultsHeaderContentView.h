#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "ui/progression/TavoResultsHeaderView.h"

class Label;

/// The results header of a tournament game: the match's title over the results' own line.
class TavoTimedTourneyResultsHeaderContentView : public TavoBaseResultsHeaderContentView {
    CORVANE_OBJECT(TavoTimedTourneyResultsHeaderContentView, TavoBaseResultsHeaderContentView)
  public:
    Ref<Label> tournamentLabel;
    Ref<Label> headerLabel;

    void Populate() override;
    void SetHeaderLabel(const std::string& text) override;
    void SetSubHeaderLabel(const std::string& text);
};
