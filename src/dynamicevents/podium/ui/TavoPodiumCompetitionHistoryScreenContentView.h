#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dynamicevents/TavoDynamicEventHistoricArchiveBase.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedContentView.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/ui/controls/RecyclingList.h"

class Graphic;
class Image;
class Label;
class Node;
class RectTransform;
class TavoDynamicEventAvatarRewardElement;
class TavoDynamicEventProgressArchiveBase;
class TavoPodiumCompetitionScreenElement;
class Template;

/// One point of the history chart.
struct HistoryCellData {
    bool isOngoing = false;
    /// Unset for the running competition.
    DateTime eventDate;
    int eventRank = 0;
};

/// One statistics line under the chart.
class TavoPodiumCompetitionHistoryStatLineView : public Behaviour {
    CORVANE_OBJECT(TavoPodiumCompetitionHistoryStatLineView, Behaviour)
  public:
    Ref<Label> statName;
    Ref<Label> statValue;
    void PopulateWithStatData(const std::string& name, const std::string& value);
};

/// A cell of the chart: the segment from the previous point to this one, with its labels.
class TavoPodiumCompetitionHistoryChartSegment : public RecyclingListCell {
    CORVANE_OBJECT(TavoPodiumCompetitionHistoryChartSegment, RecyclingListCell)
  public:
    Ref<TavoDynamicEventAvatarRewardElement> crownContainer;
    Ref<Label> rightmostRankLabel;
    Ref<Label> leftRankLabel;
    Ref<Node> leftRankLabelBackgroundShadow;
    Ref<Label> dateLabel;
    Ref<RectTransform> chartLineSegment;
    Ref<RectTransform> movingElementsContainer;
    Ref<Image> dot;
    Ref<Node> verticalLineSolid;
    Ref<Node> verticalLineDotted;
    Ref<RectTransform> leftMovingElementsContainer;
    Ref<Image> leftDot;
    bool showLineAsDefault = true;
    float defaultLineLocalRotationZDeg = 0;

    void SetCurrentAndPreviousCellRanks(float rankNorm, float prevRankNorm);
    void UpdateTransforms();
    /// The line's length without a previous point, for a laid-out rotation `r` (degrees).
    static float DefaultLineLength(float r, float width, float height, float top, float diagonal);

  protected:
    void OnCreated() override;
    void OnRectResized() override { UpdateTransforms(); }
};

/// The chart of the user's places, oldest first, with the running week last.
class TavoPodiumCompetitionHistoryChartView : public Behaviour, public RecyclingListSource {
    CORVANE_OBJECT(TavoPodiumCompetitionHistoryChartView, Behaviour)
  public:
    DateTime cachedNowTime;
    std::vector<HistoryCellData> cellData;
    Ref<RecyclingList> scroller;
    Ref<TavoPodiumCompetitionHistoryChartSegment> chartSegmentPrefab;
    Ref<Node> ftueContainer;
    Ref<Graphic> scrollInputTarget;
    float zeroPositionOffset = 0.2f;
    bool isChartSetup = false;
    float scrollPositionToRestore = std::numeric_limits<float>::quiet_NaN();
    TavoIDynamicEventManager* eventManager = nullptr;
    bool isShowingFTUE = false;
    /// Left and right insets of the list's viewport.
    float insetLeft = 0, insetRight = 0;

    void SetupForEvent(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance, bool hasHistory);
    void SetDataToFTUE();
    void SetDataWithEventInstance(TavoDynamicEventProgressArchiveBase* currentProgress);
    void UpdateLookAheadDistances();
    void PerformFrameDelay();
    void StopPendingReload();

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;
    /// The cell size for `cells` points in a viewport `size` wide (after insets).
    static float CellSizeFor(float size, int cells);
    /// The height of a place, 1 at the top down to `zeroPositionOffset` for place 15 and beyond.
    float NormalizedHeightForRank(int rank) const;
    static std::string GetRelativeWeeksString(DateTime target, DateTime now);

  protected:
    void OnCreated() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    bool HasUsableList();
    void AttachToList();
    void ReloadToEnd();
    int pendingReloadId_ = 0;
    bool reloadPending_ = false;
};

/// The history page of the podium screen: the chart and the statistics lines.
class TavoPodiumCompetitionHistoryScreenContentView : public TavoDynamicEventScreenPagedContentView {
    CORVANE_OBJECT(TavoPodiumCompetitionHistoryScreenContentView, TavoDynamicEventScreenPagedContentView)
  public:
    Ref<TavoPodiumCompetitionHistoryChartView> historyChart;
    Shared<Template> statWidgetPrefab;
    Ref<RectTransform> scrollableContentRect;
    std::vector<TavoDynamicEventArchiveStatLine> activeStats;
    std::vector<Ref<TavoPodiumCompetitionHistoryStatLineView>> statWidgets;
    TavoPodiumCompetitionScreenElement* eventScreenController = nullptr;
    bool hasHistory = false;

    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* optionalEventInstance,
              TavoDynamicEventScreenPagedElementBase* element) override;
    void LogEventPageOpened(TavoIDynamicEventInstance* optionalEventInstance, std::string_view entryPoint) override;
    bool ShouldUseAlternateHeader() override { return !hasHistory; }
    void DoEventAnimations(std::function<void()>) override {}
    void CancelAnimations() override {}
    void PopulateStatsWithCurrentData();
    /// Puts a closed page back as its template made it, before it is initialised again.
    void ResetForReuse();

  private:
    /// The headers as the template made them: a page without history swaps in its other header.
    struct TemplateHeaders {
        bool taken = false;
        Ref<Behaviour> header;
        bool headerShown = false, alternateShown = false;
    } templateHeaders_;
};
