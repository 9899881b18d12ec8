/*
 * Builds the row of tabs from the content a layout hands to Init and switches between the parents
 * of that content. A tap arrives from the toggle group as an index, becomes an option through
 * toggleTabs, and then goes either by way of the goals screen controller or straight to
 * UpdateViewFromToggleChange. Badges are set before the starting tab is picked, because the pick
 * goes by which badges show. The last tab is kept in the goals manager as an int, outside this
 * view, so it outlasts a rebuilt row.
 */
#include "goals/screens/toggle/TavoGoalsScreenToggleMenuView.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/daily/TavoGoalsManager.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

namespace {
using Options = TavoGoalsScreenToggleMenuView::Options;
constexpr int kFlurryAndTD = static_cast<int>(AnalyticsServices::FlurryAndTD);
// The order is the priority for the starting tab: with badges on both Daily and Special, Daily
// wins.
constexpr Options ALL_OPTIONS[] = {Options::Daily, Options::Achievements, Options::Special};

/// The month's opponent as the goals screen shows it, when the leagues offer one.
Shared<TavoSpecialOpponentProgressArchive> GoalsScreenOpponentArchive() {
    // Each condition that leaves no opponent to show ends in null, so callers need a single check
    // before they read or mark the archive.
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return nullptr;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->isSpecialOpponentCapabilityEnabled() || !leagues->specialOpponentManager) return nullptr;
    Shared<TavoSpecialOpponentProgressArchive> archive;
    return leagues->specialOpponentManager->TryGetGoalsScreenOpponentArchive(archive) ? archive : nullptr;
}
}  // namespace

REFLECT(TavoGoalsScreenToggleMenuView) {
    using V = TavoGoalsScreenToggleMenuView;
    r.OwnNode(false);
    r.Field("toggleParent", &V::toggleParent);
    r.Field("dailyLifeTimeToggle", &V::dailyLifeTimeToggle);
}

bool TavoGoalsScreenToggleMenuView::IsTab(Options option) const {
    return std::find(toggleTabs.begin(), toggleTabs.end(), option) != toggleTabs.end();
}

// Null for a kind without a tab, and also for a tab that had no toggle to carry a badge when Init
// ran.
KivoBadge* TavoGoalsScreenToggleMenuView::BadgeOf(Options option) const {
    auto it = toggleContentBadges.find(option);
    return it == toggleContentBadges.end() ? nullptr : it->second.get();
}

void TavoGoalsScreenToggleMenuView::ShowBadge(Options option, bool shown, const std::string& text) {
    KivoBadge* badge = BadgeOf(option);
    if (!badge) return;
    // Text is written only while showing, so hiding a badge leaves its old text in place and
    // callers that hide can omit it.
    if (shown && !text.empty()) badge->SetContent(text);
    badge->node().SetActive(shown);
}

std::string TavoGoalsScreenToggleMenuView::GetContentTypeTabName(Options option) {
    switch (option) {
        case Options::Daily:
            return KivoLocalization::Get(LocKey::TavoKey("GOALS_TAB_DAILY"));
        case Options::Achievements:
            return KivoLocalization::Get(LocKey::TavoKey("GOALS_TAB_LIFETIME"));
        case Options::Special:
            return KivoLocalization::Get(LocKey::TavoKey("GOALS_TAB_SPECIAL"));
    }
    // The switch covers the named kinds; a value cast from another int ends here with an empty
    // name.
    return {};
}

void TavoGoalsScreenToggleMenuView::Init(const std::vector<std::pair<Options, Node*>>& content) {
    // Returns before anything is cleared, so tabs from an earlier Init stay as they were.
    if (content.empty()) {
        KivoLogger::LogError("Cannot Init Toggle With No Content");
        return;
    }
    std::vector<std::string> names;
    // Names follow the order of the content, which makes toggle i, toggleTabs[i] and content[i]
    // the same tab. OnToggleGroupSelectionChanged and GetCurrentSelection depend on that.
    for (const auto& [option, parent] : content) names.push_back(GetContentTypeTabName(option));
    // A group that is already initialized keeps its toggles; only the lists below are rebuilt for
    // it.
    if (dailyLifeTimeToggle && !dailyLifeTimeToggle->IsInitialized()) dailyLifeTimeToggle->Populate(names, 0);
    toggleTabs.clear();
    toggleContentTypeParents.clear();
    toggleContentBadges.clear();
    for (size_t i = 0; i < content.size(); ++i) {
        const auto& [option, parent] = content[i];
        toggleTabs.push_back(option);
        toggleContentTypeParents[option] = Ref<Node>(parent);
        // The group may have fewer active toggles than there is content. A tab beyond them keeps
        // its content parent but gets no badge.
        KivoToggle* toggle = dailyLifeTimeToggle && static_cast<int>(i) < dailyLifeTimeToggle->GetActiveToggleSize()
                                 ? dailyLifeTimeToggle->activeToggles[i].get()
                                 : nullptr;
        if (toggle) toggleContentBadges[option] = Ref<KivoBadge>(KivoBadge::Attach(&toggle->node().transform(), true));
    }
    // Stays true until the starting tab is on screen, so a selection change during setup plays no
    // sound and logs no tap.
    goalsPageWasShownFromInitalization = true;
    if (toggleParent) toggleParent->SetActive(true);
    // Attached after Populate, so on a first Init a selection made while filling the row does not
    // reach the handler.
    if (dailyLifeTimeToggle)
        dailyLifeTimeToggle->onSelectionChanged = {this, &TavoGoalsScreenToggleMenuView::OnToggleGroupSelectionChanged};

    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    ShowBadge(Options::Daily, goals && goals->hasOldGoals(), "1");
    // The capability is tested before the manager is used; when it is off the count is 0 and the
    // badge is hidden.
    const int unclaimed = TavoAchievementsManager::IsAchievementsEnabled()
                              ? TavoAchievementsManager::instance()->GetNumberOfUnclaimedAchievements()
                              : 0;
    ShowBadge(Options::Achievements, unclaimed > 0, Format("{0}", unclaimed));
    Shared<TavoSpecialOpponentProgressArchive> archive = GoalsScreenOpponentArchive();
    // The mark is set when the Special tab is opened, so an opponent already looked at brings no
    // badge on the next Init.
    ShowBadge(Options::Special, archive && !archive->hasBeenSeenInGoalsTab, "1");

    // Must come after the badges above, since GetTabStartingContentType reads their active flags.
    UpdateViewFromToggleChange(GetTabStartingContentType(), true);
    goalsPageWasShownFromInitalization = false;
}

void TavoGoalsScreenToggleMenuView::OnToggleGroupSelectionChanged(int index) {
    // The group can report an index without a tab behind it, such as one below zero or past the
    // end of toggleTabs; these are dropped.
    if (index < 0 || index >= static_cast<int>(toggleTabs.size())) return;
    HandleSubmenuToggleChanged(toggleTabs[static_cast<size_t>(index)]);
}

// A badge beats the remembered tab and replaces it. With Special (2) remembered and only
// Achievements badged, this returns Achievements and stores 1.
Options TavoGoalsScreenToggleMenuView::GetTabStartingContentType() {
    TavoGoalsManager* goals = TavoGoalsManager::tavoInstance();
    for (Options option : ALL_OPTIONS) {
        KivoBadge* badge = IsTab(option) ? BadgeOf(option) : nullptr;
        // Its own flag: a layout that is not displayed must start on the same tab.
        if (!badge || !badge->node().activeSelf() || !badge->enabled()) continue;
        // Without the card-game goals manager there is nowhere to remember the tab.
        if (goals) goals->lastKnownScreenTabContentType = static_cast<int>(option);
        return option;
    }
    // The stored int may name a kind this layout does not have, so it counts only when it is one
    // of the current tabs.
    if (goals && IsTab(static_cast<Options>(goals->lastKnownScreenTabContentType)))
        return static_cast<Options>(goals->lastKnownScreenTabContentType);
    return Options::Daily;
}

// Switches the content first and the toggle last, so a row without a toggle group still shows the
// right content.
void TavoGoalsScreenToggleMenuView::UpdateViewFromToggleChange(Options option, bool suppressEvent) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (option == Options::Daily && ui && ui->goalController) ui->goalController->ReloadGoalView();
    // All parents are hidden before one is shown. An option without a parent here leaves none of
    // them visible.
    for (const auto& [kind, parent] : toggleContentTypeParents)
        if (parent) parent->SetActive(false);
    if (auto it = toggleContentTypeParents.find(option); it != toggleContentTypeParents.end() && it->second)
        it->second->SetActive(true);
    // Opening Special clears its badge and marks the opponent as seen. Daily only hides its badge,
    // which returns on the next Init if old goals remain. The Achievements badge stays, as it
    // follows the unclaimed count.
    if (option == Options::Special) {
        ShowBadge(Options::Special, false);
        if (Shared<TavoSpecialOpponentProgressArchive> archive = GoalsScreenOpponentArchive())
            archive->hasBeenSeenInGoalsTab = true;
    } else if (option == Options::Daily) {
        ShowBadge(Options::Daily, false);
    }
    if (!dailyLifeTimeToggle) return;
    auto it = std::find(toggleTabs.begin(), toggleTabs.end(), option);
    if (it == toggleTabs.end()) return;
    // The listener is taken off for the call and put back afterwards. Otherwise a change event
    // raised by SetToggleActive would come back through HandleSubmenuToggleChanged into this
    // method.
    auto listener = dailyLifeTimeToggle->onSelectionChanged;
    if (suppressEvent) dailyLifeTimeToggle->onSelectionChanged = {};
    dailyLifeTimeToggle->SetToggleActive(static_cast<int>(it - toggleTabs.begin()));
    if (suppressEvent) dailyLifeTimeToggle->onSelectionChanged = listener;
}

void TavoGoalsScreenToggleMenuView::HandleSubmenuToggleChanged(Options option) {
    if (!goalsPageWasShownFromInitalization) {
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
            KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->achievementScreenSwitchTab);
        switch (option) {
            case Options::Daily:
                KivoAnalyticsManager::LogEvent(kFlurryAndTD, "DailyTabTapped");
                break;
            case Options::Achievements:
                KivoAnalyticsManager::LogEvent(kFlurryAndTD, "LifetimeTabTapped");
                break;
            case Options::Special:
                KivoAnalyticsManager::LogEvent(kFlurryAndTD, "SpecialOpponentTabTapped");
                break;
        }
    }
    // Outside the setup check above, so it depends only on the option and the capability.
    if (option == Options::Achievements && KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
        KivoSmartNotificationScheduler::instance()->IncrementHistoryForTag(KivoSmartNotificationTag::Achievements);
    // Stored before the views switch, so code that runs during the switch already reads the new
    // tab.
    if (TavoGoalsManager* goals = TavoGoalsManager::tavoInstance())
        goals->lastKnownScreenTabContentType = static_cast<int>(option);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The cast gives null when there is no goals screen or it is of another type; then this row
    // switches only its own content.
    if (auto* screen = ui ? dynamic_cast<TavoGoalsScreenController*>(ui->goalController.get()) : nullptr)
        screen->UpdateViewFromToggleChange(option);
    else
        UpdateViewFromToggleChange(option, true);
}

// Read from the toggles themselves, with no separate copy to keep in step. Inactive toggles are
// passed over, and Daily is the answer when none is on.
Options TavoGoalsScreenToggleMenuView::GetCurrentSelection() const {
    if (dailyLifeTimeToggle)
        for (size_t i = 0; i < dailyLifeTimeToggle->activeToggles.size() && i < toggleTabs.size(); ++i) {
            KivoToggle* toggle = dailyLifeTimeToggle->activeToggles[i].get();
            if (toggle && toggle->node().activeSelf() && toggle->isOn()) return toggleTabs[i];
        }
    return Options::Daily;
}

// A count of zero or less hides the badge. The call does nothing in a layout without an
// Achievements badge.
void TavoGoalsScreenToggleMenuView::SetAchievementsBadge(int count) {
    ShowBadge(Options::Achievements, count > 0, Format("{0}", count));
}
