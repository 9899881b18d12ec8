/*
 * Fills the podium history page: a scrolling chart with a cell for each past rank, and a list of
 * statistics beneath it. The page's Init finds out whether there is history and hands that to the
 * chart, which builds its cellData and reloads its list, at once if the list is laid out and
 * otherwise a frame later. The list then calls back for the count, size and content of cells, and
 * a cell draws the line from the previous rank to its own. The chart must have its data before a
 * reload, and isChartSetup tells OnEnabled whether one is still owed. A page that is shown again
 * goes through ResetForReuse and then Init.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventProgressArchiveBase.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventDefinition.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoPodiumCompetitionHistoryStatLineView) {
    using V = TavoPodiumCompetitionHistoryStatLineView;
    r.Field("statName", &V::statName);
    r.Field("statValue", &V::statValue);
}

REFLECT(TavoPodiumCompetitionHistoryChartSegment) {
    using S = TavoPodiumCompetitionHistoryChartSegment;
    r.Field("crownContainer", &S::crownContainer);
    r.Field("rightmostRankLabel", &S::rightmostRankLabel);
    r.Field("leftRankLabel", &S::leftRankLabel);
    r.Field("leftRankLabelBackgroundShadow", &S::leftRankLabelBackgroundShadow);
    r.Field("dateLabel", &S::dateLabel);
    r.Field("chartLineSegment", &S::chartLineSegment);
    r.Field("movingElementsContainer", &S::movingElementsContainer);
    r.Field("dot", &S::dot);
    r.Field("verticalLineSolid", &S::verticalLineSolid);
    r.Field("verticalLineDotted", &S::verticalLineDotted);
    r.Field("leftMovingElementsContainer", &S::leftMovingElementsContainer);
    r.Field("leftDot", &S::leftDot);
}

REFLECT(TavoPodiumCompetitionHistoryChartView) {
    using C = TavoPodiumCompetitionHistoryChartView;
    r.Field("scroller", &C::scroller);
    r.Field("chartSegmentPrefab", &C::chartSegmentPrefab);
    r.Field("ftueContainer", &C::ftueContainer);
    r.Field("scrollInputTarget", &C::scrollInputTarget);
    r.Field("zeroPositionOffset", &C::zeroPositionOffset);
    r.Field("insetLeft", &C::insetLeft);
    r.Field("insetRight", &C::insetRight);
}

REFLECT(TavoPodiumCompetitionHistoryScreenContentView) {
    using V = TavoPodiumCompetitionHistoryScreenContentView;
    r.Field("historyChart", &V::historyChart);
    r.Field("statWidgetPrefab", &V::statWidgetPrefab);
    r.Field("scrollableContentRect", &V::scrollableContentRect);
}

namespace {
constexpr auto THIS_WEEK = LocKey::TavoKey("RELATIVE_DATE_THIS_WEEK");
constexpr auto WEEKS_AGO_SINGULAR = LocKey::TavoKey("RELATIVE_DATE_WEEKS_AGO_SINGULAR");
constexpr auto WEEKS_AGO_PLURAL = LocKey::TavoKey("RELATIVE_DATE_WEEKS_AGO_PLURAL");

constexpr float kDegreesPerRadian = 57.29578f;
// Neighbouring floats near 360 lie about 3e-5 apart, so this tolerance spans only a few steps
// there; a much smaller one would amount to an exact comparison.
constexpr float kAngleTolerance = 1e-4f;

// fmod keeps the sign of its input, so a negative remainder is moved up by a full turn: -30
// becomes 330, and 400 becomes 40. A tiny negative angle can round to exactly 360, which
// DefaultLineLength treats like 0.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
void SetShown(Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
}  // namespace

// ---- stat line

void TavoPodiumCompetitionHistoryStatLineView::PopulateWithStatData(const std::string& name, const std::string& value) {
    SetLabel(statName, name);
    SetLabel(statValue, value);
}

// ---- segment

void TavoPodiumCompetitionHistoryChartSegment::OnCreated() {
    RecyclingListCell::OnCreated();
    // The laid-out angle has to be read here, before UpdateTransforms first turns the line. Cells
    // are recycled, so later the line's angle may be one computed for another point.
    if (chartLineSegment) defaultLineLocalRotationZDeg = Wrap360(chartLineSegment->localEulerAngles().z);
}

// Both ranks come as heights between 0 and 1 and are applied as the top anchors of the two
// containers. NaN as the previous height means that there is no earlier point, and the line then
// falls back to its laid-out angle.
void TavoPodiumCompetitionHistoryChartSegment::SetCurrentAndPreviousCellRanks(float rankNorm, float prevRankNorm) {
    if (movingElementsContainer)
        movingElementsContainer->setAnchorMax({movingElementsContainer->anchorMax().x, rankNorm});
    showLineAsDefault = std::isnan(prevRankNorm);
    if (!showLineAsDefault && leftMovingElementsContainer)
        leftMovingElementsContainer->setAnchorMax({leftMovingElementsContainer->anchorMax().x, prevRankNorm});
    // Comes after both anchors are set, because the line is measured between the dots that move
    // with them.
    UpdateTransforms();
}

// Gives the distance from the point to the edge of the cell along angle r, where 0 points left and
// the angle grows counter-clockwise, so below 90 the line runs down and above 270 it runs up. The
// nearer edge wins: at 30 degrees with width 100 and height 40, the side is 115.5 away and the
// bottom 80, so the line is 80 long.
float TavoPodiumCompetitionHistoryChartSegment::DefaultLineLength(float r, float width, float height, float top,
                                                                  float diagonal) {
    // The axis directions are answered first, since the divisions below would have a sine or
    // cosine at or near zero there.
    if (std::fabs(r) < kAngleTolerance || std::fabs(r - 360.0f) < kAngleTolerance) return width;
    if (std::fabs(r - 90.0f) < kAngleTolerance) return height;
    if (std::fabs(r - 270.0f) < kAngleTolerance) return top;
    // Angles pointing right have a cosine of zero or less, so the formulas below don't fit them;
    // the cell's diagonal stands in as an upper bound.
    if (r > 90.0f && r < 270.0f) return diagonal;
    const float radians = r / kDegreesPerRadian;
    if (r < 90.0f) return std::min(width / std::cos(radians), height / std::sin(radians));
    return std::min(width / std::cos(radians), top / std::sin((360.0f - r) / kDegreesPerRadian));
}

// Runs when a cell is filled and again when its rect is resized, as the distance between two
// points changes with the cell's width.
void TavoPodiumCompetitionHistoryChartSegment::UpdateTransforms() {
    if (!chartLineSegment || !movingElementsContainer) return;
    if (!showLineAsDefault && leftDot && dot) {
        // The two dots sit in different containers, so both are brought into the space of the
        // moving container before they are subtracted. With the previous point at (-100, -40) and
        // this one at (0, 0), the length is about 107.7 and the angle about 21.8 degrees, which is
        // left and down.
        const Vector3 a = movingElementsContainer->InverseTransformPoint(leftDot->node().transform().position());
        const Vector3 b = movingElementsContainer->InverseTransformPoint(dot->node().transform().position());
        const float dx = a.x - b.x, dy = a.y - b.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Signed angle from the leftward axis to the previous point, counter-clockwise positive.
        const float angle = length < 1e-15f ? 0.0f : std::atan2(-dy, -dx) * kDegreesPerRadian;
        chartLineSegment->setSizeDelta({length, chartLineSegment->sizeDelta().y});
        chartLineSegment->setLocalEulerAngles({0, 0, angle});
        return;
    }
    // A recycled cell may still carry the angle of an earlier point, so the laid-out one is put
    // back before the length is worked out for it.
    chartLineSegment->setLocalEulerAngles({0, 0, defaultLineLocalRotationZDeg});
    const Rect container = movingElementsContainer->rect();
    const auto* cell = node().transformAs<RectTransform>();
    const Rect cellRect = cell ? cell->rect() : container;
    // The room above the point: in a cell 200 high with the anchor at 0.75, that is 50.
    const float top = cellRect.height * (1.0f - movingElementsContainer->anchorMax().y);
    const float diagonal = std::sqrt(cellRect.width * cellRect.width + cellRect.height * cellRect.height);
    chartLineSegment->setSizeDelta(
        {DefaultLineLength(defaultLineLocalRotationZDeg, container.width, container.height, top, diagonal),
         chartLineSegment->sizeDelta().y});
}

// ---- chart

void TavoPodiumCompetitionHistoryChartView::OnCreated() { AttachToList(); }

void TavoPodiumCompetitionHistoryChartView::AttachToList() {
    // Content may set the list after creation; the chart is its data source whenever it is set.
    if (scroller && scroller->source() != this) scroller->setSource(this);
}

// ResetForReuse puts the view at this same position, so a change here belongs there too.
void TavoPodiumCompetitionHistoryChartView::OnStart() {
    if (scroller && scroller->scrollView()) scroller->scrollView()->setVerticalNormalizedPosition(0);
}

// The reload waits a frame so that the list can be laid out first. If SetupForEvent has already
// finished a reload, nothing more is needed.
void TavoPodiumCompetitionHistoryChartView::OnEnabled() {
    StopPendingReload();
    if (!isChartSetup) PerformFrameDelay();
}

// Remembers where the user had scrolled to, for the reload after the next enabling. The position
// counts only if the chart was really set up, so it is read before the flag is cleared; NaN means
// that the chart opens at its end.
void TavoPodiumCompetitionHistoryChartView::OnDisabled() {
    StopPendingReload();
    scrollPositionToRestore =
        isChartSetup && scroller ? scroller->scrollPosition() : std::numeric_limits<float>::quiet_NaN();
    isChartSetup = false;
}

// Callers use scroller and its scroll view without further checks once this returns true. It also
// attaches the chart as the list's source, so that a reload has data to ask for.
bool TavoPodiumCompetitionHistoryChartView::HasUsableList() {
    AttachToList();
    // The list's own flag dates from its last reload, which may have come before the page was laid out.
    return scroller && scroller->scrollView() && (scroller->hasValidLayout() || scroller->viewSize() > 0);
}

// The time, the manager and isShowingFTUE are stored first, because building the data and filling
// the cells read them. isChartSetup stays false until a reload with the new data is done, so every
// early return leaves that reload to the frame timer or to OnEnabled.
void TavoPodiumCompetitionHistoryChartView::SetupForEvent(TavoIDynamicEventManager* manager,
                                                          TavoIDynamicEventInstance* instance, bool hasHistory) {
    isChartSetup = false;
    cachedNowTime = TavoDynamicEventCollectionConfiguration::CurrentServerTime();
    eventManager = manager;
    isShowingFTUE = !hasHistory;
    if (scrollInputTarget) scrollInputTarget->raycastTarget = hasHistory;
    SetShown(ftueContainer.get(), isShowingFTUE);

    if (isShowingFTUE) {
        SetDataToFTUE();
    } else {
        TavoDynamicEventProgressArchiveBase* progress = nullptr;
        // Only the manager's active event adds a running point; for another instance the chart
        // shows the completed events alone.
        if (instance && manager && manager->GetActiveEvent() == instance) progress = &instance->GetProgressArchive();
        SetDataWithEventInstance(progress);
    }
    // A reload still waiting from an earlier setup is dropped, since this call either reloads
    // itself or leads to a new delayed one.
    StopPendingReload();
    AttachToList();
    if (scroller) scroller->ReloadData(0);  // empties the list until it is laid out

    // While the chart is hidden the data just waits in cellData, and OnEnabled starts the reload.
    if (!node().activeInHierarchy()) return;
    if (!HasUsableList()) {
        PerformFrameDelay();
        return;
    }
    if (auto* content = scroller->scrollView()->content.get()) {
        const float listWidth = scroller->viewSize();
        const float contentWidth = content->rect().width;
        // Content narrower than the list is widened to fill it, and wider content is left alone.
        // The gap is added to sizeDelta instead of assigning the width, because sizeDelta leaves
        // out what the anchors contribute: a list of 800 over content of 600 adds 200.
        if (listWidth > contentWidth && std::fabs(listWidth - contentWidth) > 1e-4f)
            content->setSizeDelta({content->sizeDelta().x + (listWidth - contentWidth), content->sizeDelta().y});
    }
    ReloadToEnd();
    isChartSetup = true;
}

// Needs a scroller, which callers make sure of through HasUsableList. The look-ahead depends on
// the number of cells and the view size, so it is refreshed before the list builds its cells at
// the newest end.
void TavoPodiumCompetitionHistoryChartView::ReloadToEnd() {
    UpdateLookAheadDistances();
    scroller->ReloadData(1.0f);
}

// Makes five sample points a week apart that climb from rank 5, 35 days ago, to rank 1, 7 days
// ago. The dates are never seen, since GetCellView hides the date labels in this mode.
void TavoPodiumCompetitionHistoryChartView::SetDataToFTUE() {
    cellData.clear();
    for (int i = 0; i < 5; ++i) cellData.push_back({false, cachedNowTime.AddDays(-7.0 * (5 - i)), 5 - i});
}

// Keeps cellData in time order, oldest first, which GetCellView relies on when it takes the entry
// before as the previous point. Null records are skipped, so an index here need not match a
// position in the archive.
void TavoPodiumCompetitionHistoryChartView::SetDataWithEventInstance(
    TavoDynamicEventProgressArchiveBase* currentProgress) {
    cellData.clear();
    if (TavoDynamicEventHistoricArchiveBase* history = eventManager ? eventManager->GetHistory() : nullptr)
        for (const auto& [date, record] : history->completedArchives)  // ascending by completion date
            if (record) cellData.push_back({false, record->dateCompleted(), record->GetEventHistoryChartProgress()});
    // The running event goes last and has no date; isOngoing picks its label instead.
    if (currentProgress) cellData.push_back({true, DateTime(), currentProgress->GetEventHistoryChartProgress()});
}

void TavoPodiumCompetitionHistoryChartView::UpdateLookAheadDistances() {
    if (!scroller) return;
    // Half a cell on either side, from the same formula and insets as GetCellViewSize; the two
    // must stay in step.
    const float half = CellSizeFor(scroller->viewSize() - insetLeft - insetRight, GetNumberOfCells(*scroller)) * 0.5f;
    scroller->lookAheadBefore = half;
    scroller->lookAheadAfter = half;
}

// The frame timer itself isn't cancelled. Raising the id makes its callback return without doing
// anything when it fires.
void TavoPodiumCompetitionHistoryChartView::StopPendingReload() {
    ++pendingReloadId_;
    reloadPending_ = false;
}

// Schedules one reload for the next frame. A second call takes a new id, so only the latest
// callback does the work. If the chart is inactive or there is no timer manager, nothing is
// scheduled and isChartSetup stays false.
void TavoPodiumCompetitionHistoryChartView::PerformFrameDelay() {
    if (!node().activeInHierarchy()) return;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return;
    const int id = ++pendingReloadId_;
    reloadPending_ = true;
    timers->StartFrameTimer(1, {this, [this, id](KivoTimerBase&) {
                                    // If this callback holds id 3 and StopPendingReload has since
                                    // moved the counter to 4, it is out of date and must not touch
                                    // the list.
                                    if (id != pendingReloadId_ || !reloadPending_) return;
                                    reloadPending_ = false;
                                    // There is no retry: the chart stays unset until it is enabled
                                    // or set up again.
                                    if (!HasUsableList()) return;
                                    ReloadToEnd();
                                    // The saved position is applied after the reload, which itself
                                    // jumps to the end, and is then cleared so that it is used
                                    // only once.
                                    if (!std::isnan(scrollPositionToRestore)) {
                                        scroller->setScrollPosition(scrollPositionToRestore);
                                        scrollPositionToRestore = std::numeric_limits<float>::quiet_NaN();
                                    }
                                    isChartSetup = true;
                                }});
}

// Up to four points share a width that grows from half the view to all of it; beyond that, cells
// stay a quarter wide and the chart scrolls. For a view of 800, one cell is 400 wide, two are
// 266.7 each, three 222.2 and four 200. No cells gives the full size and avoids dividing by zero.
float TavoPodiumCompetitionHistoryChartView::CellSizeFor(float size, int cells) {
    if (cells < 1) return size;
    if (cells <= 4) {
        const float half = size / 2.0f;
        return (half + (size - half) * static_cast<float>(cells - 1) / 3.0f) / static_cast<float>(cells);
    }
    return size / 4.0f;
}

int TavoPodiumCompetitionHistoryChartView::GetNumberOfCells(RecyclingList&) {
    return static_cast<int>(cellData.size());
}

float TavoPodiumCompetitionHistoryChartView::GetCellViewSize(RecyclingList& list, int) {
    return CellSizeFor(list.viewSize() - insetLeft - insetRight, GetNumberOfCells(list));
}

// Spreads ranks 1 to 15 evenly over the height. With an offset of 0.2, rank 1 gives 1, rank 8
// gives 0.6 and rank 15 gives 0.2; rank 20 is held at 0.2 and rank 0 at 1. The clamp requires
// zeroPositionOffset to be no more than 1.
float TavoPodiumCompetitionHistoryChartView::NormalizedHeightForRank(int rank) const {
    const float t = (static_cast<float>(rank) - 1.0f) / 14.0f;
    return std::clamp(1.0f + (zeroPositionOffset - 1.0f) * t, zeroPositionOffset, 1.0f);
}

// The list hands out recycled cells, so each part is set for both of its cases; a part set only
// when shown would keep the state of an earlier point.
RecyclingListCell* TavoPodiumCompetitionHistoryChartView::GetCellView(RecyclingList& list, int dataIndex, int) {
    auto* cell = dynamic_cast<TavoPodiumCompetitionHistoryChartSegment*>(list.GetCellView(chartSegmentPrefab.get()));
    if (!cell || dataIndex < 0 || dataIndex >= static_cast<int>(cellData.size())) return cell;
    cell->node().SetActive(true);
    const HistoryCellData& d = cellData[static_cast<size_t>(dataIndex)];
    auto* podium = dynamic_cast<TavoPodiumCompetitionManager*>(eventManager);
    Shared<TavoPodiumCompetitionEventDefinition> definition = podium ? podium->GetPodiumEventDefinition() : nullptr;

    // Rank 1 takes the trophy at index 0. With three trophies, rank 4 has none, and the empty
    // reward is still passed on so that it replaces the one from the cell's earlier use.
    Shared<TavoAvatarTrophyReward> crown;
    if (definition && d.eventRank >= 1 && d.eventRank <= static_cast<int>(definition->topXTrophies.size()))
        crown = definition->topXTrophies[static_cast<size_t>(d.eventRank - 1)];
    if (cell->crownContainer) cell->crownContainer->SetDisplayedReward(crown);

    if (cell->dateLabel) {
        cell->dateLabel->node().SetActive(!isShowingFTUE);
        cell->dateLabel->setText(d.isOngoing ? KivoLocalization::Get(THIS_WEEK)
                                             : GetRelativeWeeksString(d.eventDate, cachedNowTime));
    }
    const float rankNorm = NormalizedHeightForRank(d.eventRank);
    const float prevRankNorm = dataIndex > 0
                                   ? NormalizedHeightForRank(cellData[static_cast<size_t>(dataIndex - 1)].eventRank)
                                   : std::numeric_limits<float>::quiet_NaN();
    SetShown(cell->verticalLineDotted.get(), d.isOngoing);
    SetShown(cell->verticalLineSolid.get(), !d.isOngoing);

    // A cell draws the dot and rank of the point before it, and only the last cell also draws its
    // own; otherwise inner points would appear twice. With three points, the second cell shows the
    // first point, and the third cell shows the second point and itself.
    const bool last = dataIndex + 1 == static_cast<int>(cellData.size());
    if (cell->dot) cell->dot->node().SetActive(last);
    if (cell->rightmostRankLabel) {
        cell->rightmostRankLabel->node().SetActive(last);
        cell->rightmostRankLabel->setText(TavoPodiumCompetitionEventDefinition::GetRankOrdinalString(d.eventRank));
    }
    const bool first = dataIndex == 0;
    if (cell->leftDot) cell->leftDot->node().SetActive(!first);
    SetShown(cell->leftRankLabelBackgroundShadow.get(), !first);
    if (cell->leftRankLabel) {
        cell->leftRankLabel->node().SetActive(!first);
        if (!first)
            cell->leftRankLabel->setText(TavoPodiumCompetitionEventDefinition::GetRankOrdinalString(
                cellData[static_cast<size_t>(dataIndex - 1)].eventRank));
    }
    cell->SetCurrentAndPreviousCellRanks(rankNorm, prevRankNorm);
    return cell;
}

// Counts a started week as whole once it is a full day old: 3 days give 1 week, 7.5 days still
// give 1, and 8 days give 2. Less than a day, or a date in the future, reads as this week.
std::string TavoPodiumCompetitionHistoryChartView::GetRelativeWeeksString(DateTime target, DateTime now) {
    if (target == DateTime::MinValue) return KivoLocalization::Get(WEEKS_AGO_PLURAL, 0);
    const double days = (now - target).totalDays();
    if (days < 1) return KivoLocalization::Get(THIS_WEEK);
    const double weeks = days / 7.0;
    int n = static_cast<int>(std::floor(weeks));
    if (days - std::floor(weeks) * 7.0 >= 1.0) n = static_cast<int>(std::ceil(weeks));
    return n == 1 ? KivoLocalization::Get(WEEKS_AGO_SINGULAR, n) : KivoLocalization::Get(WEEKS_AGO_PLURAL, n);
}

// ---- page

void TavoPodiumCompetitionHistoryScreenContentView::Init(TavoIDynamicEventManager* manager,
                                                         TavoIDynamicEventInstance* optionalEventInstance,
                                                         TavoDynamicEventScreenPagedElementBase* element) {
    TavoDynamicEventHistoricArchiveBase* history = manager ? manager->GetHistory() : nullptr;
    // Set before the base Init runs, because ShouldUseAlternateHeader answers from it.
    hasHistory = history && !history->completedArchives.empty();
    // Taken only on the first Init and before the base Init can swap headers; a later capture
    // could record the swapped state as the template's.
    if (!templateHeaders_.taken)
        templateHeaders_ = {true, headerView, headerView && headerView->node().activeSelf(),
                            alternateHeaderView && alternateHeaderView->node().activeSelf()};
    TavoDynamicEventScreenPagedContentView::Init(manager, optionalEventInstance, element);
    for (const Ref<Behaviour>& header : {headerView, alternateHeaderView})
        if (auto* podiumHeader = dynamic_cast<TavoPodiumCompetitionScreenHeaderView*>(header.get()))
            podiumHeader->Init(manager, optionalEventInstance, element);
    eventScreenController = dynamic_cast<TavoPodiumCompetitionScreenElement*>(element);
    if (historyChart) historyChart->SetupForEvent(manager, optionalEventInstance, hasHistory);
    // Without history the list becomes empty, and the call below then removes lines left from an
    // earlier showing.
    activeStats = history ? history->GetStatList() : std::vector<TavoDynamicEventArchiveStatLine>{};
    PopulateStatsWithCurrentData();
}

void TavoPodiumCompetitionHistoryScreenContentView::ResetForReuse() {
    // The statistics' lines stay: the next showing fills them anew.
    activeStats.clear();
    if (templateHeaders_.taken) {
        // The header reference is restored first, so that the visibility goes to the template's
        // own header and not to one swapped in.
        headerView = templateHeaders_.header;
        if (headerView) headerView->node().SetActive(templateHeaders_.headerShown);
        if (alternateHeaderView) alternateHeaderView->node().SetActive(templateHeaders_.alternateShown);
    }
    if (historyChart) {
        // Neither a waiting reload nor the old scroll position may carry over, or the next showing
        // would open where the last one was left.
        historyChart->StopPendingReload();
        historyChart->scrollPositionToRestore = std::numeric_limits<float>::quiet_NaN();
        // Where a new chart's first frame puts it.
        if (historyChart->scroller && historyChart->scroller->scrollView())
            historyChart->scroller->scrollView()->setVerticalNormalizedPosition(0);
    }
}

void TavoPodiumCompetitionHistoryScreenContentView::PopulateStatsWithCurrentData() {
    if (!statWidgetPrefab || !scrollableContentRect) return;
    // A screen shown again has its lines from before: they are filled anew, and only lines beyond
    // them are made, or those left over dropped.
    std::erase_if(statWidgets, [](const Ref<TavoPodiumCompetitionHistoryStatLineView>& line) { return !line; });
    // The first `filled` entries of statWidgets are those already holding a current line. A new
    // line is made only when filled equals the size, so emplace_back puts it at exactly that
    // index.
    size_t filled = 0;
    for (const TavoDynamicEventArchiveStatLine& line : activeStats) {
        TavoPodiumCompetitionHistoryStatLineView* view =
            filled < statWidgets.size() ? statWidgets[filled].get() : nullptr;
        if (!view) {
            Node* copy = Instantiate(*statWidgetPrefab, &scrollableContentRect->node());
            view = copy ? copy->GetComponent<TavoPodiumCompetitionHistoryStatLineView>() : nullptr;
            // Without the line component this statistic is skipped and filled stays put, so the
            // next statistic uses the same slot.
            if (!view) continue;
            statWidgets.emplace_back(view);
        }
        view->PopulateWithStatData(line.name, line.value);
        ++filled;
    }
    // The leftover nodes are destroyed before the resize drops the references to them. With five
    // old lines and three statistics, entries 3 and 4 go.
    for (size_t i = filled; i < statWidgets.size(); ++i) DestroyImmediate(&statWidgets[i]->node());
    statWidgets.resize(filled);
}

// The entry is built from the page's eventManager, not from the instance passed in; without a
// manager nothing is logged.
void TavoPodiumCompetitionHistoryScreenContentView::LogEventPageOpened(TavoIDynamicEventInstance*,
                                                                       std::string_view entryPoint) {
    if (!eventManager) return;
    AnalyticsParams parameters;
    parameters.Add(eventManager->GetEntryPointParameterForAnalytics(), std::string(entryPoint));
    eventManager->AddEventStatusForAnalytics(parameters);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "EventHistoryOpen", parameters);
}
