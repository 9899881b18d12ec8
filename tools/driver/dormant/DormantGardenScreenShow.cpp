// The garden's own screen for the tour: the board with its header and pots, the first visit's info
// page, a tooltip, the cans popup after a won game and the reward collection's garden pots, on the
// first day of a garden week.
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr const char* kGates = R"({"_args": ["--dormant", "events,garden", "--date", "2025-06-10T10:00:01"]})";
// The cans popup closes itself within a second: pictured as it stands after its opener.
constexpr const char* kCansGates =
    R"({"_args": ["--dormant", "events,garden", "--date", "2025-06-10T10:00:01"], "_settle": 0})";

Ref<KivoRoyalGardenEventsManager> Ready(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    if (!garden) return (c.Fail("the garden event is not laid (--dormant garden)"), garden);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) {
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
        game->isExistingUser = true;
    }
    if (!garden->activeEvent())
        return (c.Fail("no garden week runs on this date"), Ref<KivoRoyalGardenEventsManager>());
    return garden;
}

// Variants: "" a returning visitor with the week's five cans; "ftue" the first visit, whose info page
// opens over the board; "second" the second garden, the first pot in bloom; "lastCell" the first
// garden with one flower cell still covered, so that one tap finishes it; "complete" every garden of
// the week done.
bool OpenGarden(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    if (!garden) return false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    const std::string& v = c.variant;
    garden->hasSeenRoyalGardenFTUE = v != "ftue";
    Shared<KivoRoyalGardenEventInstance> week = garden->activeEvent();
    garden->PrepareToShow();
    if (v == "second" || v == "complete") {
        const int32_t gardens = v == "complete" ? week->maxTier() : 1;
        for (int32_t g = 0; g < gardens; ++g) {
            garden->PrepareToShow();
            week->gardenGameData->revealedSpots.FillArrayWithValue(1);
            garden->OnBoardWonImmediate();
            if (g + 1 < gardens) garden->OnBoardWonAnimationComplete();
        }
        if (v == "complete") garden->OnBoardWonAnimationComplete();
    } else if (v == "lastCell") {
        KivoRoyalGardenMiniGameData& board = *week->gardenGameData;
        board.revealedSpots.FillArrayWithValue(1);
        const Vector2Int last = board.boardPieces.back()->positions.front();
        board.revealedSpots(last.x, last.y) = 0;
        c.out["lastCell"] = {last.x, last.y};
    }
    garden->ShowRoyalGardenScreen("DeepLink");
    c.frames(60);
    Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance();
    c.out["tier"] = week->currentTierIndex;
    c.out["cans"] = week->unusedWateringCans;
    c.out["infoScreen"] = screen && screen->isShowingInfoScreen;
    return screen || c.Fail("the garden screen did not open");
}

// The move counter's explanation, over the board.
bool OpenTooltip(DriveShowContext& c) {
    if (!OpenGarden(c)) return false;
    Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance();
    screen->TryShowTooltipForTouchInput(KivoLocalization::Get(kivo_royal_garden_texts::MOVE_COUNTER_HELP));
    c.frames(30);
    return screen->tooltip || c.Fail("the tooltip did not open");
}

// After a won game over the table, by a player who has seen the garden (before that, the button
// stays away during the first deal and the popup closes at once). Variants: "" the cans in the
// popup before they leave; "flying" the first batch on its way to the events button, one landed.
bool OpenCans(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!garden || !ui) return false;
    ui->DismissAllViewsImmediately();
    garden->hasViewedRoyalGardenScreen = true;
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->UpdatePlayfieldButton();
    garden->OnDealComplete();
    ui->ShowCansEarnedPopup([] {
        if (Ref<KivoUIManager> shown = KivoUIManager::instance()) shown->DismissCansEarnedPopup();
    });
    // The cans show once the popup has scaled in (0.3 s).
    c.frames(c.variant == "flying" ? 75 : 20);
    c.out["pending"] = garden->NumberOfAwardedWateringCansPending();
    return ui->wateringCansEarnedController || c.Fail("the cans popup did not open");
}

// The reward collection with this week's pot after its first garden.
bool OpenRewards(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    if (!garden) return false;
    if (!KivoEventsHubManager::IsFeatureAvailable()) return c.Fail("the events hub is not laid (--dormant events)");
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    Shared<KivoRoyalGardenEventInstance> week = garden->activeEvent();
    garden->PrepareToShow();
    week->gardenGameData->revealedSpots.FillArrayWithValue(1);
    garden->OnBoardWonImmediate();
    garden->OnBoardWonAnimationComplete();
    auto* collection = KivoEventsHubManager::instance()->ShowEventsRewardCollection(week->GetEventStartTime());
    c.frames(40);
    return collection || c.Fail("the reward collection did not open");
}

}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(garden, "events", kGates, "wait 1\npages", ({"ftue", "second", "lastCell", "complete"}),
                            OpenGarden);
CORVANE_DRIVE_SHOW(gardenTooltip, "events", kGates, "wait 1\npages", OpenTooltip);
// The cans wait for the new goals' toast to pass, which would stand over the events button.
CORVANE_DRIVE_SHOW_VARIANTS(gardenCans, "events", kCansGates, "wait 1\npages\nwait 3", ({"flying"}), OpenCans);
CORVANE_DRIVE_SHOW(gardenRewards, "events", kGates, "wait 1\npages", OpenRewards);
