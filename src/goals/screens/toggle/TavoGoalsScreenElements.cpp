/*
 * Works out which kinds of content a layout can offer and sets it up either with a tab row or with
 * one sole page. InitToggleAndPages has to run first: it stores the controller and may destroy the
 * row and unused pages, which is why the later methods test those references. DoUpdate and
 * HandleScreenSizeChanged ask the availability checks again on each call, so they follow the
 * managers' present state and not the answers from set-up.
 */
#include "goals/screens/toggle/TavoGoalsScreenElements.h"

#include <utility>
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "core/logging/KivoLogger.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/achievements/TavoAchievementsScreenPageView.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/screens/special/TavoSpecialGoalsTabView.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"

REFLECT(TavoGoalsScreenElements) {
    using E = TavoGoalsScreenElements;
    r.Field("toggleMenuView", &E::toggleMenuView);
    r.Field("dailyGoalsParent", &E::dailyGoalsParent);
    r.Field("achievementParent", &E::achievementParent);
    r.Field("specialParent", &E::specialParent);
    // These two may already hold values when set-up starts; InitToggleAndPages chooses a page
    // itself only while the node is null.
    r.Field("onlyValidContentWithoutToggle", &E::onlyValidContentWithoutToggle);
    r.Field("onlyValidContentWithoutToggleContentType", &E::onlyValidContentWithoutToggleContentType);
}

bool TavoGoalsScreenElements::dailyGoalsImplemented() const {
    // Daily goals need both a page in this layout and a manager that reports them as available.
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return dailyGoalsParent && goals && goals->AreDailyGoalsAvailable();
}

bool TavoGoalsScreenElements::achievementsImplemented() const {
    return achievementParent && TavoAchievementsManager::IsAchievementsEnabled();
}

bool TavoGoalsScreenElements::specialOpponentsImplemented() const {
    if (!specialParent || !TavoLeaguesManager::IsLeaguesEnabled()) return false;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The capability alone is not enough: without a definition to show, the opponent gives no
    // reason for a Special tab.
    return leagues && leagues->isSpecialOpponentCapabilityEnabled() && leagues->specialOpponentManager &&
           leagues->specialOpponentManager->GetDefinitionToBeShownInGoalsScreen() != nullptr;
}

bool TavoGoalsScreenElements::dynamicEventsImplemented() const {
    // The collection ships in the scene with no event registered: a tab for it waits for a first event.
    Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance();
    return events && !events->GetAllEventManagers().empty();
}

void TavoGoalsScreenElements::InitToggleAndPages(TavoGoalsScreenController* screen) {
    controller = Ref<TavoGoalsScreenController>(screen);
    // The checks are read once, before anything is hidden or destroyed, and the rest of the method
    // works from these answers.
    const bool daily = dailyGoalsImplemented();
    const bool achievements = achievementsImplemented();
    const bool specials = specialsImplemented();
    std::vector<std::pair<Options, Node*>> kinds;
    if (daily) kinds.emplace_back(Options::Daily, dailyGoalsParent.get());
    if (achievements) kinds.emplace_back(Options::Achievements, &achievementParent->node());
    if (specials) kinds.emplace_back(Options::Special, &specialParent->node());

    // A row makes sense only with a choice. Daily and achievements give two kinds and keep it;
    // daily alone gives one, so the row is destroyed and the daily page becomes the sole content.
    if (kinds.size() > 1 && toggleMenuView) {
        // All pages are switched off, including one whose kind is unavailable: it is not in kinds,
        // so the row is never told about it.
        if (dailyGoalsParent) dailyGoalsParent->SetActive(false);
        if (achievementParent) achievementParent->node().SetActive(false);
        if (specialParent) specialParent->node().SetActive(false);
        toggleMenuView->Init(kinds);
    } else {
        if (toggleMenuView) DestroyImmediate(&toggleMenuView->node());
        // The reference is cleared as well because noRow below, and the controller's helpers, take
        // null to mean that there is no row.
        toggleMenuView = nullptr;
        // Both cases are logged and set-up goes on, with the first page chosen below or with none.
        if (kinds.size() > 1)
            KivoLogger::LogError(
                "More than one content type implemented and configured within the goals menu when the toggle does "
                "not exist. When there is no toggle, there must only be one configured type of content.");
        else if (kinds.empty())
            KivoLogger::LogError(
                "No types of content type implemented and configured within the goals menu when the toggle does not "
                "exist. When there is no toggle, there must only be one configured type of content.");
    }
    const bool noRow = !toggleMenuView;
    // With a row the node stays null unless it was set beforehand, so both pages are initialised.
    // Without one, the first page chosen fills it and blocks the rest: achievements come before
    // Special, and Special before Daily.
    if (achievements && !onlyValidContentWithoutToggle) {
        achievementParent->Init(screen, this);
        if (noRow) {
            onlyValidContentWithoutToggle = Ref<Node>(&achievementParent->node());
            onlyValidContentWithoutToggleContentType = Options::Achievements;
        }
    }
    if (specials && !onlyValidContentWithoutToggle) {
        // Passing false reuses an event list computed earlier; on a first call nothing is cached
        // yet, so the list is computed anyway.
        specialParent->Init(false, specialOpponentsImplemented(), dynamicEventsImplemented());
        if (noRow) {
            onlyValidContentWithoutToggle = Ref<Node>(&specialParent->node());
            onlyValidContentWithoutToggleContentType = Options::Special;
        }
    }
    if (!noRow) return;
    if (daily && !onlyValidContentWithoutToggle) {
        onlyValidContentWithoutToggle = dailyGoalsParent;
        onlyValidContentWithoutToggleContentType = Options::Daily;
    }
    if (onlyValidContentWithoutToggle) onlyValidContentWithoutToggle->SetActive(true);
    // If no page was chosen, kept is null and each page that exists is destroyed.
    Node* kept = onlyValidContentWithoutToggle.get();
    if (dailyGoalsParent && dailyGoalsParent.get() != kept) DestroyImmediate(dailyGoalsParent.get());
    if (achievementParent && &achievementParent->node() != kept) DestroyImmediate(&achievementParent->node());
    if (specialParent && &specialParent->node() != kept) DestroyImmediate(&specialParent->node());
}

void TavoGoalsScreenElements::DoUpdate(KivoTimeVals timeVals) {
    if (!specialParent || !specialsImplemented()) return;
    // The Special page is updated only while it is the open tab or the sole content.
    const bool specialShown = toggleMenuView ? toggleMenuView->GetCurrentSelection() == Options::Special
                                             : onlyValidContentWithoutToggleContentType == Options::Special;
    if (specialShown) specialParent->DoUpdate(timeVals);
}

void TavoGoalsScreenElements::HandleScreenSizeChanged(const KivoLayout& layout) {
    // Unlike the frame update, a new layout size reaches the available pages whichever tab is
    // open, so a page hidden at that moment has been told of it too.
    if (specialParent && specialsImplemented()) specialParent->HandleScreenSizeChanged(layout);
    if (achievementParent && achievementsImplemented()) achievementParent->HandleScreenSizeChanged(layout);
}
