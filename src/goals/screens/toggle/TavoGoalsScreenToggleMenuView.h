#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class KivoBadge;
class KivoToggleGroup;
class Node;

/// The row of tabs at the top of the goals screen: one tab for each kind of content the layout
/// shows, each with its badge. It shows one tab's content at a time and remembers the last tab.
class TavoGoalsScreenToggleMenuView : public Behaviour {
    CORVANE_OBJECT(TavoGoalsScreenToggleMenuView, Behaviour)
  public:
    enum class Options : int { Daily = 0, Achievements = 1, Special = 2 };

    Ref<Node> toggleParent;
    Ref<KivoToggleGroup> dailyLifeTimeToggle;
    /// Keeps the tab sound and analytics quiet while the row sets itself up.
    bool goalsPageWasShownFromInitalization = true;
    std::vector<Options> toggleTabs;
    std::map<Options, Ref<Node>> toggleContentTypeParents;
    std::map<Options, Ref<KivoBadge>> toggleContentBadges;

    /// Fills the row with the given kinds, in order, and shows the starting tab.
    void Init(const std::vector<std::pair<Options, Node*>>& content);
    Options GetCurrentSelection() const;
    /// Shows a tab's content and selects its toggle; with `suppressEvent` the row's change event
    /// does not run for it.
    void UpdateViewFromToggleChange(Options option, bool suppressEvent);
    void HandleSubmenuToggleChanged(Options option);
    static std::string GetContentTypeTabName(Options option);
    /// The first badged tab, else the remembered one when it is still a tab, else Daily.
    Options GetTabStartingContentType();
    void SetAchievementsBadge(int count);

  private:
    bool IsTab(Options option) const;
    KivoBadge* BadgeOf(Options option) const;
    void ShowBadge(Options option, bool shown, const std::string& text = {});
    void OnToggleGroupSelectionChanged(int index);
};
ENUM_NAMES(TavoGoalsScreenToggleMenuView::Options, Daily, Achievements, Special)
