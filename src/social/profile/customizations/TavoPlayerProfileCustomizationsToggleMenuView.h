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
class TavoPlayerProfileCustomizationsPageController;

/// The row of tabs over the profile's customisations: one tab for each kind of content the layout
/// offers, each badged while new rewards of its kind are unseen. One kind's page and footer show at
/// a time.
class TavoPlayerProfileCustomizationsToggleMenuView : public Behaviour {
    CORVANE_OBJECT(TavoPlayerProfileCustomizationsToggleMenuView, Behaviour)
  public:
    /// `None` as a starting tab lets the badges choose.
    enum class Options : int { OfflineAvatars = 0, OnlineAvatars = 1, Emotes = 2, None = 3 };
    using ContentList = std::vector<std::pair<Options, Node*>>;

    Ref<Node> toggleParent;
    Ref<KivoToggleGroup> customizationPageToggleGroup;
    Ref<Node> onlineAvatarFooterButtons;
    Ref<Node> offlineAvatarFooterButtons;
    Ref<Node> emotesFooterButtons;
    Options lastSelectedTabOption = Options::None;
    std::vector<Options> toggleTabs;
    std::map<Options, Ref<Node>> toggleContentTypeParents;
    std::map<Options, Ref<KivoBadge>> toggleContentBadges;
    Ref<TavoPlayerProfileCustomizationsPageController> playerProfileCustomizationsController;

    /// Fills the row with the given kinds, in order; refuses an empty list or a kind this app lacks.
    void Init(TavoPlayerProfileCustomizationsPageController* controller, const ContentList& toggleOptions,
              Options startingTabOption);
    void InitUIToStartingTab(Options startingTabOption);
    /// Shows the kind's page, tab and footer, and counts its rewards as seen.
    void UpdateViewFromToggleChange(Options tabContentType);
    /// The first tab whose badge shows, else offline avatars.
    Options GetTabStartingContentType() const;
    static bool IsContentTypeSupportedAndEnabled(Options contentType);
    static std::string GetContentTypeTabName(Options contentType);
    /// The user chose a tab: the page left loses its tile badges and the new one is reloaded.
    void HandleSubmenuToggleChanged(Options tabType);
    void SetLastKnownTab(Options tabContentType) { lastSelectedTabOption = tabContentType; }
    bool IsTab(Options option) const;

  private:
    KivoBadge* BadgeOf(Options option) const;
    void OnToggleGroupSelectionChanged(int index);
};
ENUM_NAMES(TavoPlayerProfileCustomizationsToggleMenuView::Options, OfflineAvatars, OnlineAvatars, Emotes, None)
