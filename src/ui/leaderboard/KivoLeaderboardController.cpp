/*
 * Fills a leaderboard screen, in each of its layouts, with either the boards of one deal or the
 * local boards. The Populate methods prepare tabs, arrows and badges, then
 * ShowLeaderboardWithIndex picks a tab. A deal board first has its names drawn into an atlas and
 * is filled when OnAliasAtlasCreated answers; a local board is filled at once. Stepping to another
 * day goes through RefreshWithDailyChallengeForDate, where a nonzero loadingOperationId marks a
 * load still waited for. The last tab of each kind is kept in statics that outlive the screen and
 * go to storage.
 */
#include "ui/leaderboard/KivoLeaderboardController.h"

#include <algorithm>
#include <cmath>

#include "ads/banners/KivoBannerAd.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Task.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "services/net/KivoRESTRequest.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/atlas/KivoNativeText.h"
#include "ui/widgets/buttons/KivoButtonVisualDisable.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/KivoStateColors.h"
#include "weekly/leaderboards/KivoLocalLeaderboardsManager.h"

// Static, so that a newly made screen opens on the tab where the last one was left; -1 means that
// no tab is remembered. The two kinds of board remember their tabs apart.
int32_t KivoLeaderboardController::lastSelectedWinningDealLeaderboardIndex = -1;
int32_t KivoLeaderboardController::lastSelectedLocalLeaderboardIndex = -1;

namespace {
// Without this, a tab remembered in one run would still be selected after a static reset in the
// same process.
const StaticReset::Registration resetTabs{[] {
    KivoLeaderboardController::lastSelectedWinningDealLeaderboardIndex = -1;
    KivoLeaderboardController::lastSelectedLocalLeaderboardIndex = -1;
}};

constexpr auto LEADERBOARD_TITLE = LocKey::KivoKey("LEADERBOARD");
constexpr auto ANONYMOUS_LABEL = LocKey::KivoKey("ANONYMOUS");
constexpr auto RANK_FORMAT = LocKey::KivoKey("LEADERBOARD_RANK");
constexpr auto EMPTY_TIME = LocKey::KivoKey("EMPTY_TIME");
constexpr auto YOUR_TIME = LocKey::KivoKey("YOUR_TIME");
constexpr auto BEST_TIME = LocKey::KivoKey("BEST_TIME");
constexpr auto NOT_FIRST_PLAY = LocKey::KivoKey("NOT_FIRST_PLAY");
constexpr auto OK_TEXT = LocKey::KivoKey("OK");
/// "No result yet" on a score or moves board.
constexpr auto EMPTY_VALUE = LocKey::Kivo(static_cast<int32_t>(0xF615A1BAu));
/// The day before or after may not be viewed.
constexpr auto PREVIOUS_NOT_VIEWABLE = LocKey::Kivo(static_cast<int32_t>(0xA5D2B197u));
constexpr auto NEXT_NOT_VIEWABLE = LocKey::Kivo(static_cast<int32_t>(0x0AE2B04Cu));
constexpr int kTreasureData = static_cast<int>(AnalyticsServices::TreasureData);

using Board = KivoWinDealLeaderboard;

// Null without a game manager, so callers test the result before asking for a deal or a won game.
KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->gameLogicBase() : nullptr;
}

void PlayTap() {
    if (auto hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->defaultButtonTapSound);
}

std::string Grouped(int value) { return LocalizationExtensions::ToDelimitedString(value); }

// Tabs of the local boards: all time, month, week.
KivoLocalLeaderboard::TimeScope LocalScopeOfTab(int tabIndex) {
    using Scope = KivoLocalLeaderboard::TimeScope;
    // Any index other than 1 or 2, a negative one included, falls back to the all-time board.
    return tabIndex == 1 ? Scope::Month : tabIndex == 2 ? Scope::Week : Scope::AllTime;
}

// Null without the boards manager; FillFromLocal then shows the empty message and PrepareLocal
// sets no badge.
KivoLocalLeaderboard* LocalBoard(int32_t kind, int tabIndex) {
    auto boards = KivoLocalLeaderboardsManager::instance();
    return boards ? boards->GetLeaderboard(kind, LocalScopeOfTab(tabIndex)) : nullptr;
}

/// Won in the game just won: within 5 s of its won time, either way.
bool FromGameJustWon(const KivoLocalLeaderboardEntry& entry) {
    // Without a won time no entry can match, so nothing is highlighted or badged. The bound is
    // strict: an entry 4.9 s before or after the win counts, one exactly 5 s away does not.
    KivoGameLogic* logic = GameLogic();
    if (!logic || !logic->currGameWonDateTime) return false;
    return std::abs(TimeSpan(entry.date().ticks() - logic->currGameWonDateTime->ticks()).totalSeconds()) < 5.0;
}
std::string Friendly(int seconds) { return KivoUtil::GetUserFriendlyTimeString(seconds); }

// Gives back the index itself when it names one of the three tabs, else -1: 2 stays 2, while 3 and
// -7 both become -1.
int TabIndexIsValid(int index) { return index >= 0 && index <= 2 ? index : -1; }

// The one place that ties a tab index to a board of the deal, used by the controller and by the
// layouts, so both agree on it. Null comes back for no deal, for an unknown index and for a deal
// that lacks that board; callers treat all three as an empty board.
Shared<Board> BoardOf(const KivoDealBase* deal, int tab) {
    if (!deal) return nullptr;
    switch (tab) {
        case KivoLeaderboardController::WINNING_DEAL_FIRST_PLAY_TOGGLE_INDEX:
            return deal->firstPlayLeaderboard;
        case KivoLeaderboardController::WINNING_DEAL_SCORE_TOGGLE_INDEX:
            return deal->scoreLeaderboard;
        case KivoLeaderboardController::WINNING_DEAL_MOVES_TOGGLE_INDEX:
            return deal->movesLeaderboard;
        default:
            return nullptr;
    }
}
}  // namespace

REFLECT(KivoWinningDealLeaderboardAliasRenderer) {
    r.Field("image", &KivoWinningDealLeaderboardAliasRenderer::image).Required();
    r.Field("nameHeight", &KivoWinningDealLeaderboardAliasRenderer::nameHeight);
}

REFLECT(KivoLeaderboardEntryElements) {
    r.OwnNode(false);
    using E = KivoLeaderboardEntryElements;
    r.Field("highlightedBackground", &E::highlightedBackground);
    r.Field("leftLabel", &E::leftLabel).Required();
    r.Field("middleLabel", &E::middleLabel).Required();
    r.Field("rightLabel", &E::rightLabel).Required();
    r.Field("aliasRenderer", &E::aliasRenderer);
    r.Field("textColors", &E::textColors);
}

// Only the row template, the tab row and the row container are required. Every other part may be
// absent from a layout, which is why the methods test each one before using it.
REFLECT(KivoLeaderboardElements) {
    using E = KivoLeaderboardElements;
    r.Field("entryPrefab", &E::entryPrefab).Required();
    r.Field("headerLabel", &E::headerLabel);
    r.Field("bannerAdView", &E::bannerAdView);
    r.Field("subHeaderLabel", &E::subHeaderLabel);
    r.Field("previousLeaderboardButton", &E::previousLeaderboardButton);
    r.Field("nextLeaderboardButton", &E::nextLeaderboardButton);
    r.Field("smhtwButtonContainer", &E::smhtwButtonContainer);
    r.Field("smhtwButton", &E::smhtwButton);
    r.Field("leaderboardToggle", &E::leaderboardToggle).Required();
    r.Field("personalBestParent", &E::personalBestParent);
    r.Field("personalBestHeader", &E::personalBestHeader);
    r.Field("personalBestValueLabel", &E::personalBestValueLabel);
    r.Field("smallerHeaderDivider", &E::smallerHeaderDivider);
    r.Field("entryScrollView", &E::entryScrollView);
    r.Field("entryContainer", &E::entryContainer).Required();
    r.Field("emptyMessageLabel", &E::emptyMessageLabel);
    r.Field("footerTextContainer", &E::footerTextContainer);
    r.Field("footerText", &E::footerText);
    r.Field("closeButton", &E::closeButton);
    r.Field("nicknameButton", &E::nicknameButton);
}

REFLECT(KivoLeaderboardController) {
    using C = KivoLeaderboardController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_onlyDimTablet", &C::_onlyDimTablet);
    r.Field("_dimmer", &C::_dimmer);
}

// ---------------------------------------------------------------- rows

void KivoWinningDealLeaderboardAliasRenderer::SetImageData(const Shared<Texture>& texture, const Rect& rect) {
    if (!image) return;
    image->setTexture(texture);
    image->setUvRect(rect);
    auto* rt = image->node().transformAs<RectTransform>();
    // The node keeps its size when there is no texture to measure.
    if (!rt || !texture) return;
    // The rect is a share of the texture, so multiplying by the texture's size gives the sprite's
    // size in pixels. For a rect of 0.5 by 0.1 on a 1024 x 512 texture that is 512 x 51.2; with a
    // nameHeight of 25.6 the scale is 0.5 and the node becomes 256 x 25.6. Width and height share
    // the scale, so names keep their proportions, and a nameHeight of 0 leaves the pixel size.
    const float w = rect.width * static_cast<float>(texture->width());
    const float h = rect.height * static_cast<float>(texture->height());
    const float scale = nameHeight > 0 && h > 0 ? nameHeight / h : 1;
    rt->setSizeDelta({w * scale, h * scale});
}

// Rows are reused from board to board, so this must be called with false as well as true:
// otherwise a row keeps the background and colours of the entry it showed before.
void KivoLeaderboardEntryElements::SetHiglighted(bool highlighted) {
    if (highlightedBackground) highlightedBackground->node().SetActive(highlighted);
    if (!textColors) return;
    const Color c = highlighted ? textColors->highlightedColor : textColors->normalColor;
    for (Label* label : {leftLabel.get(), middleLabel.get(), rightLabel.get()})
        if (label) label->setColor(c);
}

void KivoLeaderboardEntryElements::SetLeftLabelText(const std::string& text) {
    if (leftLabel) leftLabel->setText(text);
}

void KivoLeaderboardEntryElements::SetRightLabelText(const std::string& text) {
    if (rightLabel) rightLabel->setText(text);
}

// Shows the name either as text in the middle label or as a sprite cut from the atlas, and hides
// the other one, since a reused row may have last been filled the other way. A null atlas selects
// plain text, as local boards do for their dates.
void KivoLeaderboardEntryElements::SetEntryName(const std::string& name, const KivoNativeTextAtlas* atlas) {
    if (!atlas) {
        if (middleLabel) {
            middleLabel->node().SetActive(true);
            middleLabel->setText(name);
        }
        if (aliasRenderer) aliasRenderer->node().SetActive(false);
        return;
    }
    if (middleLabel) middleLabel->node().SetActive(false);
    if (!aliasRenderer) return;
    // A name without a sprite leaves the row without a name: the label is hidden already, and the
    // image must go too or it would still show the previous entry's name.
    if (!atlas->ContainsSprite(name)) {
        KivoLogger::LogWarningFormat("The leaderboard username alias atlas does not contain expected sprite: {0}",
                                     name);
        aliasRenderer->node().SetActive(false);
        return;
    }
    aliasRenderer->node().SetActive(true);
    aliasRenderer->SetImageData(atlas->atlasTexture, atlas->Item(name)->spriteRect);
}

// ---------------------------------------------------------------- elements

void KivoLeaderboardElements::OnCreated() {
    Super::OnCreated();
    // The row template waits, hidden, beside the rows it makes.
    if (entryPrefab) entryPrefab->node().SetActive(false);
    // Scrolling the list keeps the full frame rate.
    if (entryScrollView)
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
            gm->FrameRateLimiterObserveScrollRect(*entryScrollView);
}

void KivoLeaderboardElements::SetUpForWinningDeals(const std::vector<std::string>& tabNames,
                                                   const std::vector<std::string>& headers,
                                                   const std::vector<std::string>& aliases,
                                                   const std::string& anonymous) {
    // Kept before the check of the tab row, because FillFromWinningDeal needs the aliases and
    // headers even in a layout that has no tabs.
    userAliases = aliases;
    anonymousAlias = anonymous;
    yourBestHeaders = headers;
    if (!leaderboardToggle) return;
    // A game that names no boards gets no tab row rather than blank tabs.
    if (tabNames.empty())
        leaderboardToggle->node().SetActive(false);
    else
        leaderboardToggle->Populate(tabNames, 0);
}

// Runs before each new set of badges, so that marks of an earlier deal or board do not stay on the
// tabs. The list holds the only record of what BadgeTab attached.
void KivoLeaderboardElements::ClearTabBadges() {
    for (const Ref<KivoBadge>& badge : toggleBadges)
        if (badge) Destroy(&badge->node());
    toggleBadges.clear();
}

// Ignores an index past the tabs in use, so a game with fewer boards than results simply gets
// fewer badges. The index must not be negative; callers pass the tab constants or a loop counter
// from 0.
void KivoLeaderboardElements::BadgeTab(int index) {
    if (!leaderboardToggle || index >= leaderboardToggle->GetActiveToggleSize()) return;
    KivoToggle* tab = leaderboardToggle->GetToggleAtIndex(index);
    if (!tab) return;
    if (KivoBadge* badge = KivoBadge::Attach(&tab->transform(), true)) toggleBadges.emplace_back(badge);
}

// Readies one layout for a deal without filling any rows: it keeps the deal for
// FillFromWinningDeal, sets the day arrows and badges the tabs with a new best.
void KivoLeaderboardElements::PrepareWinningDeal(const Shared<KivoDealBase>& deal) {
    displayedDeal = deal;
    ClearTabBadges();
    const bool daily = deal && deal->type == KivoDealBase::Type::Daily;
    for (KivoButtonVisualDisable* arrow : {previousLeaderboardButton.get(), nextLeaderboardButton.get()}) {
        if (!arrow) continue;
        // Only a daily deal has neighbouring days, so for other deals both arrows are hidden and
        // the date is not looked at.
        arrow->node().SetActive(daily);
        if (!daily) continue;
        // The left arrow asks about the day before, the right one about the day after: for a deal
        // of the 10th these are the 9th and the 11th. ShowDayWithOffset makes the same check again
        // on a tap, as the server's time may have moved on since.
        const int step = arrow == previousLeaderboardButton.get() ? -1 : 1;
        if (KivoDailyChallengesManager::instance() &&
            KivoDailyChallengesManager::CanViewLeaderboardForChallenge(deal->date.AddDays(step),
                                                                       KivoDailyChallengesManager::ServerNow()))
            arrow->VisuallyEnableButton();
        else
            arrow->VisuallyDisableButton();
    }
    // Badges belong only to the deal on the table, right after it was won, and only until its
    // leaderboard has been viewed. For another day's deal the same result says nothing, so the
    // method ends here.
    KivoGameLogic* logic = GameLogic();
    Shared<KivoGameWonResult> result = logic ? logic->gameWonResultBase() : nullptr;
    if (!result || !result->winningDealLeaderboardResults || !logic || logic->currDealBase() != deal ||
        result->hasViewedLeaderboard())
        return;
    const KivoWinningDealLeaderboardResults& ranks = *result->winningDealLeaderboardResults;
    if (ranks.newBestFirstPlay) BadgeTab(KivoLeaderboardController::WINNING_DEAL_FIRST_PLAY_TOGGLE_INDEX);
    if (ranks.newBestScore) BadgeTab(KivoLeaderboardController::WINNING_DEAL_SCORE_TOGGLE_INDEX);
    if (ranks.newBestMoves) BadgeTab(KivoLeaderboardController::WINNING_DEAL_MOVES_TOGGLE_INDEX);
}

// Readies one layout for local boards. The deal is dropped and the day arrows are hidden, as
// neither has a meaning here; the kind is kept because FillFromLocal looks its board up again for
// each tab.
void KivoLeaderboardElements::PrepareLocal(int32_t kind, const std::vector<std::string>& tabNames) {
    localLeaderboardType = kind;
    displayedDeal = nullptr;
    ClearTabBadges();
    if (previousLeaderboardButton) previousLeaderboardButton->node().SetActive(false);
    if (nextLeaderboardButton) nextLeaderboardButton->node().SetActive(false);
    if (leaderboardToggle) leaderboardToggle->Populate(tabNames, 0);
    auto boards = KivoLocalLeaderboardsManager::instance();
    // With no manager or nothing unviewed the loop does not run at all. The three passes match the
    // tabs of LocalScopeOfTab.
    for (int tab = 0; tab < 3 && boards && boards->hasUnviewedEntries; ++tab) {
        KivoLocalLeaderboard* board = LocalBoard(kind, tab);
        // A board with fewer entries than ranks gets no badge, even when the game just won is on
        // it. The check also keeps the indexing below within the entries.
        if (!board || board->entries().size() < static_cast<size_t>(KivoLocalLeaderboard::NUM_LEADERBOARD_RANKS))
            continue;
        for (int i = 0; i < KivoLocalLeaderboard::NUM_LEADERBOARD_RANKS; ++i)
            if (FromGameJustWon(board->entries()[static_cast<size_t>(i)])) {
                BadgeTab(tab);
                // One badge a tab is enough, so the search stops at the first match.
                break;
            }
    }
    if (nicknameButton) nicknameButton->node().SetActive(false);
}

// An index outside the tabs in use is ignored, which covers a remembered tab that this game does
// not have and a layout whose tab row was never populated.
void KivoLeaderboardElements::SelectTab(int index) {
    if (leaderboardToggle && index >= 0 && index < leaderboardToggle->GetActiveToggleSize())
        leaderboardToggle->SetToggleActive(index);
}

// Returns the row for a position, making rows until there are enough: asking for position 4 with 2
// rows made adds 3. Rows are kept and reused for later boards instead of being destroyed. Null
// means that the template or container is missing or that a copy could not be made; callers then
// skip the entry.
KivoLeaderboardEntryElements* KivoLeaderboardElements::EntryAt(size_t position) {
    while (entries.size() <= position) {
        if (!entryPrefab || !entryContainer) return nullptr;
        auto* made = Instantiate(*entryPrefab, &entryContainer->node(), false);
        if (!made) return nullptr;
        // The template is inactive, so its copy has to be switched on.
        made->node().SetActive(true);
        entries.emplace_back(made);
    }
    return entries[position].get();
}

// Takes away rows left over from a longer board: after 10 rows, a board of 7 calls this with 7 and
// rows 7 to 9 disappear. They stay in the list for EntryAt to use again.
void KivoLeaderboardElements::HideRowsFrom(size_t position) {
    for (size_t i = position; i < entries.size(); ++i)
        if (entries[i]) entries[i]->node().SetActive(false);
}

void KivoLeaderboardElements::HideEntryViews(bool showEmptyMessage) {
    HideRowsFrom(0);
    if (emptyMessageLabel) emptyMessageLabel->node().SetActive(showEmptyMessage);
}

void KivoLeaderboardElements::ScrollToTopNextFrame() {
    // Every layout is filled, also one that is not on screen; a routine is started only where the
    // node is active.
    if (!node().activeInHierarchy() || !entryScrollView) return;
    StartRoutine(ScrollToTop(), "ScrollToTop");
}

// Setting the position waits one frame, so that it acts on the list with its new rows and not on
// the state in the middle of filling.
Task KivoLeaderboardElements::ScrollToTop() {
    co_await NextFrame{};
    // The scroll view is tested again because it may have gone during the wait.
    if (!entryScrollView) co_return;
    // Movement is stopped first, or a flick still running would carry the list away from the top
    // again. A vertical position of 1 is the top; the horizontal one is left as it was.
    entryScrollView->StopMovement();
    entryScrollView->setNormalizedPosition({entryScrollView->normalizedPosition().x, 1});
}

// Fills the rows, the personal best and the footer of one layout from the board of a tab. It can
// be called again at any time for another tab or with another atlas, so each part is set or hidden
// in every case and nothing of the previous board is left.
void KivoLeaderboardElements::FillFromWinningDeal(int tabIndex, const KivoNativeTextAtlas* atlas) {
    Shared<Board> board = BoardOf(displayedDeal.get(), tabIndex);
    // Without a board there is nothing to rank, so the rows, personal best and footer go and the
    // empty message stands alone.
    if (!board) {
        HideEntryViews(true);
        if (personalBestParent) personalBestParent->SetActive(false);
        if (footerTextContainer) footerTextContainer->SetActive(false);
        FitListToSlots(true);
        return;
    }
    FitListToSlots(true);
    const std::string anonymousLabel = KivoLocalization::Get(ANONYMOUS_LABEL);
    const KivoWinDealLeaderboardEntry* bestTime = nullptr;
    const KivoWinDealLeaderboardEntry* mine = nullptr;
    // On a time board sorted downwards the longest time is the best one, so the comparison below
    // turns round. With times of 90 and 120 seconds the best is 120 there and 90 on any other
    // board.
    const bool longestWins =
        board->sortedValue == Board::SortedValue::Time && board->sortedDir == Board::SortedDir::Descending;
    // One pass does two jobs: it looks for the best time and the player's own entry among all
    // entries, and fills rows for those that fit the slots.
    for (size_t i = 0; i < board->entries.size(); ++i) {
        const KivoWinDealLeaderboardEntry& entry = board->entries[i];
        if (!bestTime || (longestWins ? entry.time() > bestTime->time() : entry.time() < bestTime->time()))
            bestTime = &entry;
        // The first entry under any of the player's aliases counts as the player's own; later ones
        // are neither highlighted nor used for the personal best.
        if (!mine && std::find(userAliases.begin(), userAliases.end(), entry.name) != userAliases.end()) mine = &entry;
        // Skips only the row and does not end the loop: with 10 slots and the player in 14th
        // place, the entry is still found and feeds the personal best.
        if (static_cast<int>(i) >= board->numSlots) continue;
        KivoLeaderboardEntryElements* row = EntryAt(i);
        if (!row) continue;
        row->node().SetActive(true);
        row->SetHiglighted(&entry == mine);
        row->SetLeftLabelText(KivoLocalization::Get(RANK_FORMAT, static_cast<int>(i) + 1));
        // An entry without a name shows the anonymous label. One under the anonymous alias shows
        // the player's first alias if there are at least two, else the label too.
        // GetAllNamesForLeaderboard puts the aliases and the label into the atlas, so these
        // replacements can be drawn as well.
        std::string shown = entry.name;
        if (entry.name.empty())
            shown = anonymousLabel;
        else if (entry.name == anonymousAlias)
            shown = userAliases.size() >= 2 ? userAliases.front() : anonymousLabel;
        row->SetEntryName(shown, atlas);
        switch (board->sortedValue) {
            case Board::SortedValue::Moves:
                row->SetRightLabelText(Grouped(entry.moves()));
                break;
            case Board::SortedValue::Time:
                row->SetRightLabelText(Friendly(entry.time()));
                break;
            case Board::SortedValue::Score:
                row->SetRightLabelText(Grouped(entry.score()));
                break;
        }
    }
    // Hides what the loop did not fill: with 10 slots and 7 entries it starts at 7, with 10 slots
    // and 30 entries at 10. A negative slot count is raised to 0 before the cast, where it would
    // otherwise turn into a huge number and leave old rows visible.
    HideRowsFrom(std::min(static_cast<size_t>(std::max(board->numSlots, 0)), board->entries.size()));

    KivoGameLogic* logic = GameLogic();
    Shared<KivoGameWonResult> won = logic ? logic->gameWonResultBase() : nullptr;
    // The result of the won game describes this board only if its deal is the one displayed. A
    // result also implies that logic is not null, which makes the call behind it valid.
    const bool thisGame = won && logic->currDealBase() == displayedDeal;
    if (personalBestParent) personalBestParent->SetActive(true);
    if (smallerHeaderDivider) smallerHeaderDivider->SetActive(false);
    // Headers come from the game's setup, one for each tab; a shorter list leaves the old text
    // instead of reading past its end.
    if (personalBestHeader && tabIndex >= 0 && tabIndex < static_cast<int>(yourBestHeaders.size()))
        personalBestHeader->setText(yourBestHeaders[static_cast<size_t>(tabIndex)]);
    std::string value;
    // The value comes from the game just won if it was this deal, else from the player's entry on
    // the board, else it is the text for no result. The board's sorting decides which of time,
    // moves or score is read.
    if (board->sortedValue == Board::SortedValue::Time) {
        value = thisGame ? Friendly(won->time()) : mine ? Friendly(mine->time()) : KivoLocalization::Get(EMPTY_TIME);
    } else {
        const bool moves = board->sortedValue == Board::SortedValue::Moves;
        if (thisGame)
            value = Grouped(moves ? won->moves() : won->score());
        else if (mine)
            value = Grouped(moves ? mine->moves() : mine->score());
        else
            value = KivoLocalization::Get(EMPTY_VALUE);
    }
    // Empty unless this deal was just won, which blanks the first footer line below.
    std::string yourTime = thisGame ? KivoLocalization::Get(YOUR_TIME, Friendly(won->time())) : std::string();
    const bool movesBoard = board->sortedValue == Board::SortedValue::Moves;
    // The footer holds times only, so a moves board does without it.
    if (footerTextContainer) footerTextContainer->SetActive(!movesBoard);
    // A replay cannot count for the first-play board, so the result worked out above is cleared
    // again and the header says why. This has to come after the header was set from
    // yourBestHeaders, which would overwrite the message.
    if (thisGame && won->wasReplay() && board->leaderboardType == Board::LeaderboardType::FirstPlay) {
        yourTime.clear();
        value.clear();
        if (personalBestHeader) personalBestHeader->setText(KivoLocalization::Get(NOT_FIRST_PLAY));
    }
    if (personalBestValueLabel) personalBestValueLabel->setText(value);
    if (!movesBoard) {
        // A layout may have fewer footer labels than two; the first shows the player's time, the
        // second the best time of all entries.
        if (footerText.size() > 0 && footerText[0]) footerText[0]->setText(yourTime);
        if (footerText.size() > 1 && footerText[1])
            footerText[1]->setText(bestTime ? KivoLocalization::Get(BEST_TIME, Friendly(bestTime->time()))
                                            : KivoLocalization::Get(EMPTY_TIME));
    }
    // Depends on the entries and not on the visible rows, and must be set to false too, since an
    // earlier empty board may have switched the message on.
    if (emptyMessageLabel) emptyMessageLabel->node().SetActive(board->entries.empty());
    ScrollToTopNextFrame();
}

// Fills one layout from a local board of the kind PrepareLocal kept. The date stands where a deal
// board has the player's name, and there is neither a personal best nor a footer.
void KivoLeaderboardElements::FillFromLocal(int tabIndex) {
    KivoLocalLeaderboard* board = LocalBoard(localLeaderboardType, tabIndex);
    // Comes before the rows are counted, as it may change the number of entries. The count is then
    // limited to the ranks; without a board it is 0 and the empty message appears.
    if (board) board->ClearExtraEntries();
    const size_t rows =
        board ? std::min(board->entries().size(), static_cast<size_t>(KivoLocalLeaderboard::NUM_LEADERBOARD_RANKS)) : 0;
    for (size_t i = 0; i < rows; ++i) {
        const KivoLocalLeaderboardEntry& entry = board->entries()[i];
        KivoLeaderboardEntryElements* row = EntryAt(i);
        if (!row) continue;
        row->node().SetActive(true);
        row->SetHiglighted(FromGameJustWon(entry));
        row->SetLeftLabelText(KivoLocalization::Get(RANK_FORMAT, static_cast<int>(i) + 1));
        // Written in the short date form of the player's language; the null atlas selects the text
        // label.
        row->SetEntryName(entry.date().ToString("d", KivoLocalization::cultureOrInvariant()), nullptr);
        row->SetRightLabelText(Grouped(entry.score()));
    }
    HideRowsFrom(rows);
    // The divider must be switched on before FitListToSlots, which reads its active state to
    // decide where the list may end at the top.
    if (smallerHeaderDivider) smallerHeaderDivider->SetActive(true);
    if (personalBestParent) personalBestParent->SetActive(false);
    if (footerTextContainer) footerTextContainer->SetActive(false);
    FitListToSlots(false);
    if (emptyMessageLabel) emptyMessageLabel->node().SetActive(rows == 0);
    ScrollToTopNextFrame();
}

// A board without a personal best or a footer (a local one) gives the list their room, so that no
// empty band stands above and below its rows; a board with them gets the layout's edges back.
void KivoLeaderboardElements::FitListToSlots(bool slotsShown) {
    // Moves the top and bottom edges of the list. A layout without a scroll view has nothing to
    // fit.
    auto* list = entryScrollView ? entryScrollView->node().transformAs<RectTransform>() : nullptr;
    if (!list) return;
    // The layout's own edges are read once, before the first change, and each call starts from
    // them. Reading the current edges instead would add one adjustment to the next whenever tabs
    // change.
    if (!listOffsetsKept_) {
        listOffsetMin_ = list->offsetMin();
        listOffsetMax_ = list->offsetMax();
        listOffsetsKept_ = true;
    }
    Vector2 min = listOffsetMin_, max = listOffsetMax_;
    if (!slotsShown) {
        constexpr float kGap = 24;
        // The list only ever grows here, through max for the top and min for the bottom. Offsets
        // are compared as they stand, which relies on each of these nodes being anchored to the
        // same parent edge as the list's side it is compared with.
        auto* divider = smallerHeaderDivider ? smallerHeaderDivider->transformAs<RectTransform>() : nullptr;
        auto* best = personalBestParent ? personalBestParent->transformAs<RectTransform>() : nullptr;
        auto* footer = footerTextContainer ? footerTextContainer->transformAs<RectTransform>() : nullptr;
        if (divider && smallerHeaderDivider->activeSelf())
            max.y = std::max(max.y, divider->offsetMin().y - kGap);
        else if (best)
            max.y = std::max(max.y, best->offsetMax().y);
        // The list reaches down to the lower edge of the hidden footer.
        if (footer) min.y = std::min(min.y, footer->offsetMin().y);
        // Half a row shows at the bottom, so that a longer list reads as one that scrolls.
        auto* parent = list->parent() ? dynamic_cast<RectTransform*>(list->parent()) : nullptr;
        // The row height is taken from the template, so every row has to be as tall as the
        // template for the cut below to come out right.
        auto* row = entryPrefab ? entryPrefab->node().transformAs<RectTransform>() : nullptr;
        const float rowHeight = row ? row->rect().height : 0;
        if (parent && rowHeight > 0) {
            // For a list stretched over its parent, the parent's height less the lower offset plus
            // the upper one is the list's height.
            const float height = parent->rect().height - min.y + max.y;
            // The cut is the part of a row visible at the bottom. From 0.3 to 0.7 it is left
            // alone; a larger one becomes half of that row, a smaller one half of the row before.
            // With rows of 100, a height of 740 stays, while 680 (6.8 rows) and 720 (7.2 rows)
            // both become 6.5 rows.
            const float rows = height / rowHeight, cut = rows - std::floor(rows);
            const float fit = cut > 0.7f ? std::floor(rows) + 0.5f : cut < 0.3f ? std::floor(rows) - 0.5f : rows;
            // The bottom edge rises by the surplus: 680 - 650 = 30 in the case of 6.8 rows. A list
            // that would be left with a single row or less is not shortened.
            if (fit > 1) min.y += height - fit * rowHeight;
        }
    }
    list->setOffsetMin(min);
    list->setOffsetMax(max);
}

// ---------------------------------------------------------------- controller

void KivoLeaderboardController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoLeaderboardElements& e) {
        if (e.leaderboardToggle)
            e.leaderboardToggle->onSelectionChanged = {this, &KivoLeaderboardController::OnLeaderboardSelectionChanged};
        if (e.previousLeaderboardButton && e.previousLeaderboardButton->targetButton()) {
            Button* b = e.previousLeaderboardButton->targetButton().get();
            // Old listeners go first: a second one on the same arrow would move two days with one
            // tap.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener({this, &KivoLeaderboardController::ShowPreviousLeaderboard});
        }
        if (e.nextLeaderboardButton && e.nextLeaderboardButton->targetButton()) {
            Button* b = e.nextLeaderboardButton->targetButton().get();
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener({this, &KivoLeaderboardController::ShowNextLeaderboard});
        }
        if (e.nicknameButton) e.nicknameButton->node().SetActive(true);
    });
}

void KivoLeaderboardController::SetHeaderText(const std::string& text) {
    ForEachLayout([&](KivoLeaderboardElements& e) {
        if (e.headerLabel) e.headerLabel->setText(text);
    });
}

void KivoLeaderboardController::SetSubHeaderText(const std::string& text) {
    ForEachLayout([&](KivoLeaderboardElements& e) {
        if (e.subHeaderLabel) e.subHeaderLabel->setText(text);
    });
}

void KivoLeaderboardController::SetEmptyLeaderboardMessage(const std::string& text) {
    ForEachLayout([&](KivoLeaderboardElements& e) {
        if (e.emptyMessageLabel) e.emptyMessageLabel->setText(text);
    });
}

void KivoLeaderboardController::SetCloseButtonText(const std::string& text) {
    ForEachLayout([&](KivoLeaderboardElements& e) {
        // Only this kind of button carries a label that can be changed; a plain button keeps the
        // text of its layout.
        auto* button = dynamic_cast<KivoTMPButton*>(e.closeButton.get());
        if (button && button->label) button->label->setText(text);
    });
}

// The action is added to each layout's button and also kept in closeCB, so that the back button
// can run it through HandleBackButtonPressed. The buttons gain a listener with each call, so this
// is meant to be called once for a screen.
void KivoLeaderboardController::SetOnCloseButtonPressed(Action action) {
    closeCB = action;
    ForEachLayout([&](KivoLeaderboardElements& e) {
        if (e.closeButton) e.closeButton->onClick.AddListener(action);
    });
}

void KivoLeaderboardController::SetOnSMHTWButtonPressed(Action action) {
    ForEachLayout([&](KivoLeaderboardElements& e) {
        if (e.smhtwButton) e.smhtwButton->onClick.AddListener(action);
    });
}

// The container is preferred, as it takes everything around the button along; the button itself is
// switched only in layouts without one.
void KivoLeaderboardController::ShowSMHTWButton(bool show) {
    ForEachLayout([show](KivoLeaderboardElements& e) {
        if (e.smhtwButtonContainer)
            e.smhtwButtonContainer->SetActive(show);
        else if (e.smhtwButton)
            e.smhtwButton->node().SetActive(show);
    });
}

// The interface is chosen when the button is pressed and not when the listener is added, so a
// setting that changes in between still takes effect.
void KivoLeaderboardController::SetNicknameButtonPressed() {
    Action open{this, [] {
                    Ref<KivoUIManager> ui = KivoUIManager::instance();
                    if (ui && ui->UseNewNicknameUI())
                        KivoNicknameConfig::Show({}, {}, {}, "NAME_PROMPT_DESCRIPTION", {});
                    else if (ui)
                        ui->ShowNicknameUpdate();
                }};
    ForEachLayout([&](KivoLeaderboardElements& e) {
        if (e.nicknameButton) e.nicknameButton->onClick.AddListener(open);
    });
}

void KivoLeaderboardController::SetUpForWinningDeals(const std::vector<std::string>& tabNames,
                                                     const std::vector<std::string>& yourBestHeaders,
                                                     const std::vector<std::string>& aliases,
                                                     const std::string& anonymousAlias) {
    // The number of tabs is used later to choose the middle one, and the aliases are kept here as
    // well for drawing the names.
    numTabs = static_cast<int32_t>(tabNames.size());
    playerAliases = aliases;
    ForEachLayout([&](KivoLeaderboardElements& e) {
        e.SetUpForWinningDeals(tabNames, yourBestHeaders, aliases, anonymousAlias);
    });
}

// Shows the boards of a deal. Each layout is prepared before the result is marked as viewed,
// because PrepareWinningDeal sets badges only for an unviewed result; the other way round no badge
// would appear.
void KivoLeaderboardController::PopulateWithWinningDeal(const Shared<KivoDealBase>& deal) {
    currentDeal_ = deal;
    leaderboardType = LeaderboardType::WinningDeal;
    ForEachLayout([&](KivoLeaderboardElements& e) { e.PrepareWinningDeal(deal); });
    KivoGameLogic* logic = GameLogic();
    Shared<KivoGameWonResult> result = logic ? logic->gameWonResultBase() : nullptr;
    // Looking at another day's board leaves the won game's result unviewed, so its badges are
    // still there on returning to its deal.
    if (result && result->winningDealLeaderboardResults && logic->currDealBase() == deal)
        result->MarkLeaderboardViewed();
    const int remembered = lastSelectedWinningDealLeaderboardIndex;
    // Without a remembered tab the middle one opens: 3 / 2 gives index 1, the second of three
    // tabs, and no tabs give 0.
    ShowLeaderboardWithIndex(remembered != INVALID_LEADERBOARD_INDEX ? remembered : numTabs / 2);
}

// Shows the local boards of one kind, on the remembered tab or else the first. The entries are
// marked as viewed at the very end, since PrepareLocal reads hasUnviewedEntries for its badges.
void KivoLeaderboardController::PopulateWithLocalLeaderboard(int32_t localLeaderboardType,
                                                             const std::vector<std::string>& tabNames) {
    leaderboardType = LeaderboardType::Local;
    numTabs = static_cast<int32_t>(tabNames.size());
    ForEachLayout([&](KivoLeaderboardElements& e) { e.PrepareLocal(localLeaderboardType, tabNames); });
    const int remembered = lastSelectedLocalLeaderboardIndex;
    ShowLeaderboardWithIndex(remembered != INVALID_LEADERBOARD_INDEX ? remembered : 0);
    if (auto boards = KivoLocalLeaderboardsManager::instance()) boards->MarkAllEntriesAsViewed();
}

Shared<KivoWinDealLeaderboard> KivoLeaderboardController::LeaderboardForTab(int index) const {
    return BoardOf(currentDeal_.get(), index);
}

// Every change of tab passes through here, whether from a tap, a remembered index or a new deal.
void KivoLeaderboardController::ShowLeaderboardWithIndex(int index) {
    // Set before SelectTab touches any tab row: if that reports the change back,
    // OnLeaderboardSelectionChanged sees the same index and stops, where it would otherwise start
    // the filling again.
    selectedLeaderboardIndex = index;
    if (leaderboardType == LeaderboardType::Local) {
        lastSelectedLocalLeaderboardIndex = index;
        ForEachLayout([index](KivoLeaderboardElements& e) {
            e.SelectTab(index);
            e.FillFromLocal(index);
        });
        return;
    }
    lastSelectedWinningDealLeaderboardIndex = index;
    Shared<KivoWinDealLeaderboard> board = LeaderboardForTab(index);
    // A missing board has no names to draw, so the answer is given directly with no atlas; that
    // releases the old atlas and makes each layout show its empty message.
    if (!board) {
        OnAliasAtlasCreated(nullptr);
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const bool tablet = ui && ui->isTablet();
    atlasRequestTab_ = index;
    // The rows are filled only when the atlas arrives, so until then the layouts show what they
    // had before.
    KivoNativeTextHandler::RenderTextToAtlas(
        GetAllNamesForLeaderboard(*board), tablet ? 22.0f : 45.0f, tablet ? 225.0f : 500.0f,
        {this, &KivoLeaderboardController::OnAliasAtlasCreated}, Color(0, 0, 0, 0));
}

// Takes over the atlas and fills each layout. A null atlas is valid: the names then appear as
// plain text. An answer that comes after the screen turned to local boards is ignored, as it would
// overwrite their rows.
void KivoLeaderboardController::OnAliasAtlasCreated(std::shared_ptr<KivoNativeTextAtlas> atlas) {
    // A tab picked while the names were drawing wins.
    if (leaderboardType != LeaderboardType::WinningDeal) return;
    // The controller owns the atlas and releases the old one before taking the new; the comparison
    // keeps it from disposing of the very atlas it is about to show.
    if (aliasAtlas && aliasAtlas != atlas) aliasAtlas->Dispose();
    aliasAtlas = std::move(atlas);
    // Read now and not when the drawing was requested, so the rows always match the tab that is
    // selected at this moment.
    const int index = selectedLeaderboardIndex;
    const KivoNativeTextAtlas* names = aliasAtlas.get();
    ForEachLayout([&](KivoLeaderboardElements& e) {
        e.SelectTab(index);
        e.FillFromWinningDeal(index, names);
    });
}

void KivoLeaderboardController::OnLeaderboardSelectionChanged(int index) {
    // Stops the echo of selections made by the controller itself, which set the index beforehand,
    // and a tap on the tab already shown.
    if (index == selectedLeaderboardIndex) return;
    // The first selection of a new screen is not a tap by the player and stays silent.
    if (selectedLeaderboardIndex != INVALID_LEADERBOARD_INDEX) PlayTap();
    ShowLeaderboardWithIndex(index);
}

void KivoLeaderboardController::ShowPreviousLeaderboard() { ShowDayWithOffset(-1); }

void KivoLeaderboardController::ShowNextLeaderboard() { ShowDayWithOffset(1); }

// Moves a daily board by the given number of days; with any other deal it does nothing and makes
// no sound.
void KivoLeaderboardController::ShowDayWithOffset(int days) {
    if (!currentDeal_ || currentDeal_->type != KivoDealBase::Type::Daily) return;
    PlayTap();
    const DateTime target = currentDeal_->date.AddDays(days);
    // Without the daily-challenges manager no other day may be viewed.
    const bool viewable =
        KivoDailyChallengesManager::instance() &&
        KivoDailyChallengesManager::CanViewLeaderboardForChallenge(target, KivoDailyChallengesManager::ServerNow());
    if (viewable) {
        // Counts only the days really opened, for the event logged on dismissal; a refused day is
        // not counted.
        ++leaderboardsChangeCount;
        RefreshWithDailyChallengeForDate(target);
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(LEADERBOARD_TITLE))
        .SetMainText(KivoLocalization::Get(days < 0 ? PREVIOUS_NOT_VIEWABLE : NEXT_NOT_VIEWABLE))
        .SetButton1(KivoLocalization::Get(OK_TEXT), KivoMessageBoxController::Action{},
                    KivoMessageBoxController::ButtonColor::Blue);
    ui->ShowMessageBox(box);
}

// Ends a wait for another day: the request is cancelled and the spinner taken down. With nothing
// pending it does nothing, so it can be called at any time. It is also the spinner's own cancel
// action.
void KivoLeaderboardController::CancelPendingRequest() {
    if (pendingRESTRequest) {
        // Each member is cleared before the outside call, so that if Cancel or StopLoading leads
        // back here, the second call finds nothing left to do.
        Shared<KivoRESTRequest> request = pendingRESTRequest;
        pendingRESTRequest = nullptr;
        request->Cancel();
    }
    if (loadingOperationId != 0) {
        const uint32_t operation = loadingOperationId;
        loadingOperationId = 0;
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->StopLoading(operation);
    }
}

// Shows the boards of a day. The earlier wait is ended first, then the heading changes and the old
// rows are hidden, so that they do not stand under the new date while its deal is loading.
void KivoLeaderboardController::RefreshWithDailyChallengeForDate(const DateTime& date) {
    CancelPendingRequest();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) SetSubHeaderText(ui->GetLeaderboardSubHeaderForDailyChallengeDate(date));
    HideEntryViews(false);
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> current = logic ? logic->currDealBase() : nullptr;
    // The deal on the table is used directly without asking the service; only the calendar day is
    // compared, not the time of day. The button is shown for this deal alone.
    if (current && current->type == KivoDealBase::Type::Daily && current->date.date() == date.date()) {
        PopulateWithWinningDeal(current);
        ShowSMHTWButton(true);
        return;
    }
    ShowSMHTWButton(false);
    if (!ui) return;
    // The operation is started before the request, because the answer below is accepted only while
    // loadingOperationId is nonzero.
    loadingOperationId = ui->StartLoading({this, &KivoLeaderboardController::CancelPendingRequest}, 1.0f, true);
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    if (!daily) {
        // Takes the spinner down again before the box opens.
        CancelPendingRequest();
        ui->ShowRepeatableNetworkNotAvailableMessageBox([] { return KivoUtil::IsInternetAvailable(); }, {});
        return;
    }
    // The answer may come inside this very call, before the request has been returned. The request
    // is therefore kept only if the wait is still on afterwards; otherwise a finished one would
    // stay behind as pending.
    Shared<KivoRESTRequest> request = daily->GetChallengeForDay(
        date, KivoDailyChallengesManager::ServerNow(), {this, [this](const Shared<KivoDealBase>& deal) {
                                                            // A cancelled wait ignores the late answer.
                                                            if (loadingOperationId == 0) return;
                                                            // Forgotten first, so that the call below does not
                                                            // cancel the request that has just answered but only
                                                            // ends the spinner and clears the operation.
                                                            pendingRESTRequest = nullptr;
                                                            CancelPendingRequest();
                                                            // An answer without a deal counts as a failed load
                                                            // and brings up the network box.
                                                            if (deal) {
                                                                PopulateWithWinningDeal(deal);
                                                                return;
                                                            }
                                                            if (Ref<KivoUIManager> manager = KivoUIManager::instance())
                                                                manager->ShowRepeatableNetworkNotAvailableMessageBox(
                                                                    [] { return KivoUtil::IsInternetAvailable(); }, {});
                                                        }});
    // An answer from the cache came already.
    if (loadingOperationId != 0) pendingRESTRequest = request;
}

void KivoLeaderboardController::HideEntryViews(bool showEmptyMessage) {
    ForEachLayout([showEmptyMessage](KivoLeaderboardElements& e) { e.HideEntryViews(showEmptyMessage); });
}

// Collects each name once, in order of first appearance, for the atlas. Aliases A and B with board
// names B and C give A, B, C and then the anonymous label. The player's aliases are included even
// if they are not on the board, because a row may show one in place of the anonymous alias.
std::vector<std::string> KivoLeaderboardController::GetAllNamesForLeaderboard(
    const KivoWinDealLeaderboard& leaderboard) const {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const std::string& alias : playerAliases) add(alias);
    for (const std::string& name : leaderboard.GetAllUserAliases()) add(name);
    add(KivoLocalization::Get(ANONYMOUS_LABEL));
    return names;
}

void KivoLeaderboardController::LoadMyData(KivoIStorageReader& reader) {
    // A tab index from an older or damaged store that names no board counts as none.
    lastSelectedWinningDealLeaderboardIndex = TabIndexIsValid(reader.GetInt(LAST_WINNING_DEAL_TAB_KEY, -1));
    // A store without the key yields -1, so a first start has no remembered tab.
    lastSelectedLocalLeaderboardIndex = TabIndexIsValid(reader.GetInt(LAST_LOCAL_TAB_KEY, -1));
}

// Writes the tabs as they are, -1 included; the same keys are read by LoadMyData.
void KivoLeaderboardController::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(LAST_WINNING_DEAL_TAB_KEY, lastSelectedWinningDealLeaderboardIndex);
    writer.SetInt(LAST_LOCAL_TAB_KEY, lastSelectedLocalLeaderboardIndex);
}

// The count starts anew with each showing, so the event at dismissal covers one visit.
void KivoLeaderboardController::ViewWillBeShown() { leaderboardsChangeCount = 0; }

void KivoLeaderboardController::ViewWasDismissed() {
    // An answer arriving later must not fill a screen that is gone.
    CancelPendingRequest();
    // Logged before the node is destroyed, while the count still exists.
    KivoAnalyticsManager::LogEvent(kTreasureData, "LeaderboardClosed", "leaderboard_days",
                                   std::to_string(leaderboardsChangeCount));
    Destroy(&node());
}

// Also covers a screen destroyed without being dismissed. After a normal dismissal the cancelling
// finds nothing left, and only the atlas remains to be released.
void KivoLeaderboardController::OnDestroyed() {
    CancelPendingRequest();
    if (aliasAtlas) aliasAtlas->Dispose();
    aliasAtlas = nullptr;
}

bool KivoLeaderboardController::HandleBackButtonPressed() {
    // The action is taken out before it runs, so a second press of the back button while the
    // screen is closing does not run it again. The press counts as handled even without an action.
    Action close = closeCB;
    closeCB = {};
    DelegateExtensions::InvokeNullCheck(close);
    return true;
}

// Like the other questions about presentation and banners below, this is answered by the layout on
// display; without one the result is null, false or a default.
KivoPresentationParams* KivoLeaderboardController::GetPresentationParams() {
    KivoLeaderboardElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoLeaderboardController::GetPresentationTarget() {
    KivoLeaderboardElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

bool KivoLeaderboardController::ShouldShowBannerAd() {
    KivoLeaderboardElements* element = currentlyDisplayedElement();
    return element && element->areBannerAdsSupported();
}

BannerAdPosition KivoLeaderboardController::GetBannerAdPosition() {
    KivoLeaderboardElements* element = currentlyDisplayedElement();
    // Top centre is the answer while no layout is displayed.
    return element ? element->bannerAdPosition() : BannerAdPosition::TopCenter;
}

// The banner goes to every layout that supports one, not only the one displayed, so it is still
// there after a change of layout.
void KivoLeaderboardController::ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& banner) {
    ForEachLayout([&banner](KivoLeaderboardElements& e) {
        if (e.bannerAdView && e.areBannerAdsSupported()) e.bannerAdView->Show(banner);
    });
}

void KivoLeaderboardController::HideBannerAd() {
    ForEachLayout([](KivoLeaderboardElements& e) {
        // Hidden without asking whether the layout supports banners, so none can be left standing.
        if (e.bannerAdView) e.bannerAdView->Hide();
    });
}

std::string KivoLeaderboardController::GetBannerTrackingName() {
    // The type of the deal makes the name more precise, as in LeaderboardDaily; without a deal the
    // kind of board is used.
    if (currentDeal_) return "Leaderboard" + std::string(EnumName(currentDeal_->type));
    return "Leaderboard" + std::string(EnumName(leaderboardType));
}

bool KivoLeaderboardController::IsCovering() {
    KivoLeaderboardElements* element = currentlyDisplayedElement();
    return element && element->isCovering();
}
