#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "ui/progression/TavoResultsHeaderView.h"

class Label;

/// The results header after an online game: the layout's title and a line under it.
class TavoOnlineResultsHeaderContentView : public TavoBaseResultsHeaderContentView {
    CORVANE_OBJECT(TavoOnlineResultsHeaderContentView, TavoBaseResultsHeaderContentView)
  public:
    Ref<Label> headerLabel;
    Ref<Label> subHeaderLabel;

    void Populate() override;
    /// The line under the title; the title keeps the layout's text.
    void SetHeaderLabel(const std::string& headerText) override;
};
