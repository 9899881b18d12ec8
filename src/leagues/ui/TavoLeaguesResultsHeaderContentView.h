#pragma once
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class Label;
class TavoLeaguesBadge;

/// The results header of a league game: the tier's badge, the tier last seen and a line under it.
class TavoLeaguesResultsHeaderContentView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesResultsHeaderContentView, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<Label> leaguesHeaderLabel;
    Ref<Label> leaguesSubHeaderLabel;
    Ref<TavoLeaguesBadge> holletLeaguesBadge;

    virtual const KivoLayout& layoutType() const { return _layoutType; }
    void Populate();
    /// The line under the tier title; the title itself stays.
    void SetHeaderLabel(std::string_view headerText);
};
