/*
 * Shows the rewards a user has earned, one calendar year per page, as a scrolling list of rows.
 * The controller passes the records and the chosen year to every layout; each layout groups earned
 * records by year, sorts and splits the chosen year into rows, and serves as the list's data
 * source. Rows borrow their entries from a pool per template and give them back when they are
 * disabled or refilled. Init, SetRewardCollectionData and SetRewardsPageYearToShow are meant to
 * run in that order, since the page is built from the grouped records and the arrows from their
 * year range.
 */
#include "events/framework/hub/rewards/KivoEventsRewardCollectionController.h"

#include <algorithm>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutElement.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionPrefabsSO.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoEventsRewardCollectionRewardBase) { r.OwnNode(false); }

REFLECT(KivoEventsRewardCollectionBadgeReward) {
    r.Field("badgeWidget", &KivoEventsRewardCollectionBadgeReward::badgeWidget).Required();
    r.Field("eventNameText", &KivoEventsRewardCollectionBadgeReward::eventNameText);
    r.Field("dateText", &KivoEventsRewardCollectionBadgeReward::dateText);
}

REFLECT(KivoEventsRewardCollectionGroup) {
    using G = KivoEventsRewardCollectionGroup;
    r.Field("rewardsInGroup", &G::rewardsInGroup);
    // Its minimum height is the height the list uses for every row, see GetCellViewSize.
    r.Field("layoutElement", &G::layoutElement).Required();
    r.Field("rewardContainer", &G::rewardContainer).Required();
    // A row of no entries would never end the splitting into rows.
    r.Check([](const G& g, auto& problems) {
        if (g.rewardsInGroup < 1) problems.push_back("rewardsInGroup must be at least 1");
    });
}

REFLECT(KivoEventsRewardCollectionElements) {
    using E = KivoEventsRewardCollectionElements;
    r.Field("rewardScreenEmptyContainer", &E::rewardScreenEmptyContainer);
    r.Field("rewardPageLeftArrowButton", &E::rewardPageLeftArrowButton);
    r.Field("rewardPageRightArrowButton", &E::rewardPageRightArrowButton);
    r.Field("rewardScreenYearText", &E::rewardScreenYearText);
    r.Field("rewardsCollectionGroupPrefab", &E::rewardsCollectionGroupPrefab).Required();
    r.Field("rewardScreenScroller", &E::rewardScreenScroller).Required();
    r.Field("rewardScreenScrollRect", &E::rewardScreenScrollRect);
    r.Field("buttonClose", &E::buttonClose);
    r.Field("topMaskRect", &E::topMaskRect);
    r.Field("bottomMaskRect", &E::bottomMaskRect);
}

REFLECT(KivoEventsRewardCollectionController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("dimmer", &KivoEventsRewardCollectionController::_dimmer);
    r.Field("layoutPrefabs", &KivoEventsRewardCollectionController::layoutPrefabs);
}

namespace {
// Takes a pointer to member, so the hook is looked up on the live hooks object at the moment of
// playing; with no such object the call is silent.
void PlaySound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

// DateTime::MinValue stands for "no earned date", and the sort of a year's records tests for
// exactly that value.
DateTime EarnedDate(const KivoRewardCollectionData& record) {
    return record.rewardsStatus ? record.rewardsStatus->GetRewardEarnedDateTime() : DateTime::MinValue;
}

// A record without a status counts as not earned, so it never reaches a page.
bool IsEarned(const KivoRewardCollectionData& record) {
    return record.rewardsStatus && record.rewardsStatus->IsRewardEarned();
}
}  // namespace

// ---------------------------------------------------------------- badge entry

void KivoEventsRewardCollectionBadgeReward::Init(const Shared<KivoRewardCollectionData>& record) {
    // Only an event record with a definition and a badge reward can fill this entry; for anything
    // else Init returns before it touches a widget.
    auto* eventRecord = dynamic_cast<KivoEventsRewardCollectionData*>(record.get());
    if (!eventRecord || !eventRecord->rewards || !eventRecord->rewards->hasBadgeReward() ||
        !eventRecord->eventDefinition)
        return;
    const KivoIEventBadgeRewardDefinition* badge = eventRecord->rewards->badgeReward();
    if (!badge) return;
    const KivoIEventDefinition& definition = *eventRecord->eventDefinition;
    // May be null. The badge definition receives it as it is, while the newly-earned mark needs a
    // status and is off without one.
    const KivoIEventRewardsStatus* status = eventRecord->rewardsStatus.get();
    if (badgeWidget) {
        badgeWidget->SetEvent(badge->GetBadgeSprite(definition, status),
                              badge->GetBadgeBorderSprite(definition, status), badge->GetBadgeColor(definition, status),
                              badge->GetBadgeBorderColor(definition, status),
                              std::to_string(eventRecord->startTime.year()));
        badgeWidget->SetEventIconAspectRatioFitterConfig(badge->GetBadgeIconAspectRatioMode(),
                                                         badge->GetBadgeIconAspectRatioScale());
        badgeWidget->SetBorderImageScale(badge->GetBadgeBorderRectTransformScale());
        badgeWidget->SetNewlyEarned(status && status->IsNewlyEarned());
    }
    if (eventNameText) eventNameText->setText(definition.GetEventName().Get());
    if (dateText) dateText->setText(KivoUtil::GetCultureAppropriateDateTimeString(eventRecord->startTime));
}

// ---------------------------------------------------------------- a row

void KivoEventsRewardCollectionGroup::SetRewardsInGroup(
    const std::vector<Shared<KivoRewardCollectionData>>& records,
    const std::vector<KivoEventsRewardCollectionRewardBase*>& entries, ReturnRewardPrefabInstanceToPool returnToPool) {
    // Stored before ReturnAll, which hands the previous entries back through this delegate.
    delReturnRewardPrefabInstanceToPool = std::move(returnToPool);
    ReturnAll();
    // Records and entries are paired by index, so the shorter list sets the limit.
    const size_t count = std::min(records.size(), entries.size());
    for (size_t i = 0; i < count; ++i) {
        KivoEventsRewardCollectionRewardBase* entry = entries[i];
        // FetchEntry answers null when a template gives no usable entry; that record is passed
        // over, and the later ones keep their own index.
        if (!entry) continue;
        // Filled before it is activated, so a pooled entry does not appear with the contents of
        // its previous record.
        entry->Init(records[i]);
        if (rewardContainer) entry->node().SetParent(&rewardContainer->node(), false);
        // A pooled entry may come from another row and another place in it, so parent, position
        // and scale are all set again on each use.
        entry->node().SetSiblingIndex(static_cast<int>(i));
        entry->transform().setLocalScale({1, 1, 1});
        entry->node().SetActive(true);
        rewardPrefabInstances.emplace_back(entry);
    }
}

// Gives all held entries back and leaves the row empty; a second call does nothing.
void KivoEventsRewardCollectionGroup::ReturnAll() {
    // The list is emptied before the first entry is handed back, so a nested call, for instance
    // from a deactivation, cannot return an entry twice. Entries destroyed in the meantime are
    // skipped by the check on the reference.
    std::vector<Ref<KivoEventsRewardCollectionRewardBase>> held = std::move(rewardPrefabInstances);
    rewardPrefabInstances.clear();
    ReturnRewardPrefabInstanceToPool returnToPool = delReturnRewardPrefabInstanceToPool;
    for (const Ref<KivoEventsRewardCollectionRewardBase>& entry : held)
        if (entry) returnToPool(entry.get());
}

// A row that goes out of use frees its entries at once, so that other rows can take them from the
// pool.
void KivoEventsRewardCollectionGroup::OnDisabled() {
    ReturnAll();
    RecyclingListCell::OnDisabled();
}

// ---------------------------------------------------------------- one layout

void KivoEventsRewardCollectionElements::Init(Delegate<void()> onLeft, Delegate<void()> onRight,
                                              Delegate<void()> onClose) {
    if (rewardScreenScroller) rewardScreenScroller->setSource(this);
    if (rewardPageLeftArrowButton) rewardPageLeftArrowButton->onClick.AddListener(std::move(onLeft));
    if (rewardPageRightArrowButton) rewardPageRightArrowButton->onClick.AddListener(std::move(onRight));
    if (buttonClose) buttonClose->onClick.AddListener(std::move(onClose));
    // The row template is itself a node of the scene, so it is switched off; otherwise it could
    // show beside the rows made from it.
    if (rewardsCollectionGroupPrefab) rewardsCollectionGroupPrefab->node().SetActive(false);
}

// Groups the earned records by the year their event started, not the year they were earned. It
// does not rebuild the visible page: that takes a call of SetRewardsPageYearToShow afterwards.
void KivoEventsRewardCollectionElements::SetRewardCollectionData(
    const Shared<KivoEventsRewardCollectionPrefabsSO>& prefabs, const Records& records) {
    rewardCollectionPrefabs = prefabs;
    rewardsPerYear.clear();
    const DateTime now = KivoDateTime::Now();
    // Both bounds start at the present, so the current year can be reached even without rewards.
    // In 2024, with rewards from 2021 and 2022, the pages run from 2021 to 2024.
    oldestViewableYear = now;
    newestViewableYear = now;
    for (const Shared<KivoRewardCollectionData>& record : records) {
        if (!record || !IsEarned(*record)) continue;
        const int year = record->startTime.year();
        rewardsPerYear[year].push_back(record);
        if (year < oldestViewableYear.year()) oldestViewableYear = record->startTime;
        if (year > newestViewableYear.year()) newestViewableYear = record->startTime;
    }
}

// Rebuilds the page in steps that depend on each other: sort the year's records, drop those
// without a template, cut the rest into rows, and only then reload the list. A year without
// records is valid and shows the empty container.
void KivoEventsRewardCollectionElements::SetRewardsPageYearToShow(const DateTime& year) {
    currentYearShown = year;
    ScrollToTop();
    const int shown = year.year();
    if (rewardScreenYearText) rewardScreenYearText->setText(std::to_string(shown));
    // Each arrow works only while a year lies beyond the page on its side: with a range of 2021 to
    // 2024, page 2021 has the left arrow off and the right one on.
    if (rewardPageLeftArrowButton) rewardPageLeftArrowButton->setInteractable(oldestViewableYear.year() < shown);
    if (rewardPageRightArrowButton) rewardPageRightArrowButton->setInteractable(shown < newestViewableYear.year());

    currentYearGroupsOfRewardData.clear();
    currentYearGroupsOfRewardPrefabs.clear();
    auto found = rewardsPerYear.find(shown);
    Records records;
    if (found != rewardsPerYear.end()) {
        // A reference, so the sorted order stays in rewardsPerYear for the next visit to this
        // year.
        Records& all = found->second;
        // Newest first. Records without an earned date compare by start time, which is no
        // consistent order over three records; a stable sort stays safe with it and keeps each once.
        std::stable_sort(all.begin(), all.end(),
                         [](const Shared<KivoRewardCollectionData>& a, const Shared<KivoRewardCollectionData>& b) {
                             const DateTime earnedA = EarnedDate(*a), earnedB = EarnedDate(*b);
                             if (earnedA == DateTime::MinValue || earnedB == DateTime::MinValue)
                                 return a->startTime > b->startTime;
                             return earnedA > earnedB;
                         });
        // A record no entry can draw is left out before the rows are made, so that each row's
        // records and entries stay paired.
        bool logged = false;
        for (const Shared<KivoRewardCollectionData>& record : all) {
            Shared<Template> prefab = rewardCollectionPrefabs
                                          ? rewardCollectionPrefabs->GetPrefabForRewardType(record->rewards.get())
                                          : Shared<Template>();
            if (prefab) {
                records.push_back(record);
            } else if (!logged) {
                // Logged once per page build, however many records lack a template.
                KivoLogger::LogWarning("KivoEventsRewardCollectionElements: an earned reward has no entry template");
                logged = true;
            }
        }
    }
    const int perRow = rewardsCollectionGroupPrefab ? std::max(1, rewardsCollectionGroupPrefab->rewardsInGroup) : 1;
    // With 7 records and 3 per row, the rows take records 0 to 2, 3 to 5, and 6 alone. The end is
    // clamped to the record count, which makes the last row short.
    for (size_t start = 0; start < records.size(); start += static_cast<size_t>(perRow)) {
        const size_t end = std::min(records.size(), start + static_cast<size_t>(perRow));
        Records row(records.begin() + static_cast<ptrdiff_t>(start), records.begin() + static_cast<ptrdiff_t>(end));
        std::vector<Shared<Template>> prefabs;
        // The prefab set cannot be null here: without it the filter above lets no record through
        // and this loop does not run.
        for (const Shared<KivoRewardCollectionData>& record : row)
            prefabs.push_back(rewardCollectionPrefabs->GetPrefabForRewardType(record->rewards.get()));
        currentYearGroupsOfRewardData.push_back(std::move(row));
        currentYearGroupsOfRewardPrefabs.push_back(std::move(prefabs));
    }
    if (rewardScreenEmptyContainer) rewardScreenEmptyContainer->SetActive(currentYearGroupsOfRewardData.empty());
    // Last, because the list asks this object for the row count and contents, which must be
    // complete by then.
    if (rewardScreenScroller) rewardScreenScroller->ReloadData();
}

// Sizes the masks to the insets at the top and bottom and keeps their widths. The list goes back
// to the top and is loaded again.
void KivoEventsRewardCollectionElements::HandleScreenSizeChanged(float topInset, float bottomInset) {
    if (topMaskRect) topMaskRect->setSizeDelta({topMaskRect->sizeDelta().x, topInset});
    if (bottomMaskRect) bottomMaskRect->setSizeDelta({bottomMaskRect->sizeDelta().x, bottomInset});
    ScrollToTop();
    if (rewardScreenScroller) {
        rewardScreenScroller->ReloadData();
        rewardScreenScroller->RefreshActiveCellViews();
    }
}

bool KivoEventsRewardCollectionElements::IsScrolling() const {
    return rewardScreenScrollRect && rewardScreenScrollRect->velocity().sqrMagnitude() > 0;
}

void KivoEventsRewardCollectionElements::ScrollToTop() {
    if (rewardScreenScrollRect) rewardScreenScrollRect->setVerticalNormalizedPosition(1);
}

int KivoEventsRewardCollectionElements::GetNumberOfCells(RecyclingList&) {
    return static_cast<int>(currentYearGroupsOfRewardData.size());
}

// All rows have the same height, whatever they hold, and it is 0 when there is no row template.
float KivoEventsRewardCollectionElements::GetCellViewSize(RecyclingList&, int) {
    return rewardsCollectionGroupPrefab && rewardsCollectionGroupPrefab->layoutElement
               ? rewardsCollectionGroupPrefab->layoutElement->minHeight()
               : 0;
}

// Called by the list for a row it needs. It takes a row from the list, fetches one entry per
// template of that row and lets the row fill them.
RecyclingListCell* KivoEventsRewardCollectionElements::GetCellView(RecyclingList& list, int dataIndex, int) {
    auto* row =
        rewardsCollectionGroupPrefab
            ? dynamic_cast<KivoEventsRewardCollectionGroup*>(list.GetCellView(rewardsCollectionGroupPrefab.get()))
            : nullptr;
    if (!row) {
        KivoLogger::LogError("KivoEventsRewardCollectionElements.GetCellView: rewardCollectionGroup is null");
        return nullptr;
    }
    // An index outside the current page gives the row back unfilled instead of reading past the
    // groups.
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= currentYearGroupsOfRewardData.size()) return row;
    const auto index = static_cast<size_t>(dataIndex);
    std::vector<KivoEventsRewardCollectionRewardBase*> entries;
    for (const Shared<Template>& prefab : currentYearGroupsOfRewardPrefabs[index])
        entries.push_back(FetchEntry(prefab));
    row->SetRewardsInGroup(currentYearGroupsOfRewardData[index], entries,
                           {this, &KivoEventsRewardCollectionElements::ReturnEntry});
    return row;
}

// Each template has its own pool, made at the first request, so an entry is reused only for the
// reward type it was built for. The result may be null.
KivoEventsRewardCollectionRewardBase* KivoEventsRewardCollectionElements::FetchEntry(const Shared<Template>& prefab) {
    if (!prefab) return nullptr;
    auto [it, made] = rewardsPool.try_emplace(prefab.get());
    if (made) {
        // The factory's copy of the shared pointer keeps the template alive with its pool, so the
        // raw pointer used as the map key cannot come to mean another template.
        it->second.Init(
            [this, prefab] {
                Node* copy = Instantiate(prefab, &node());
                auto* entry = copy ? copy->GetComponent<KivoEventsRewardCollectionRewardBase>() : nullptr;
                // A copy without a reward component is useless as an entry, so it is destroyed
                // here and the pool receives an empty reference.
                if (copy && !entry) Destroy(copy);
                return Ref<KivoEventsRewardCollectionRewardBase>(entry);
            },
            [](Ref<KivoEventsRewardCollectionRewardBase>& entry) {
                if (entry) Destroy(&entry->node());
            },
            {}, {});
    }
    Ref<KivoEventsRewardCollectionRewardBase> entry = it->second.Fetch();
    // Remembers the template, because ReturnEntry gets only the entry and has to find the right
    // pool from it.
    if (entry) entryTemplates_[entry.get()] = prefab.get();
    return entry.get();
}

// Puts an entry back into the pool of the template it was made from. One with no known template or
// pool is destroyed, as nothing could hand it out again.
void KivoEventsRewardCollectionElements::ReturnEntry(KivoEventsRewardCollectionRewardBase* entry) {
    if (!entry) return;
    auto templ = entryTemplates_.find(entry);
    auto pool = templ == entryTemplates_.end() ? rewardsPool.end() : rewardsPool.find(templ->second);
    if (pool == rewardsPool.end()) {
        Destroy(&entry->node());
        return;
    }
    // Inactive while it waits in the pool. It stays under its last row until SetRewardsInGroup
    // gives it a new parent.
    entry->node().SetActive(false);
    pool->second.Return(Ref<KivoEventsRewardCollectionRewardBase>(entry));
}

// ---------------------------------------------------------------- the screen

void KivoEventsRewardCollectionController::Init() {
    // The buttons of every layout call the controller and not their own layout, so one press turns
    // the page in all of them.
    ForEachLayout([this](KivoEventsRewardCollectionElements& layout) {
        layout.Init({this, &KivoEventsRewardCollectionController::ShowPreviousYear},
                    {this, &KivoEventsRewardCollectionController::ShowNextYear},
                    {this, &KivoEventsRewardCollectionController::HandleCloseButtonClicked});
    });
}

// Steps by one calendar year, not to the next year with rewards: from 2023 it goes to 2022 even if
// that page is empty. The range is kept by the arrows, which SetRewardsPageYearToShow makes
// non-interactable at either end; nothing is checked here.
void KivoEventsRewardCollectionController::ShowPreviousYear() {
    PlaySound(&KivoCoreAudioHooks::eventHubBadgeScreenArrowLeft);
    SetRewardsPageYearToShow(rewardPageYearShown.AddYears(-1));
}

void KivoEventsRewardCollectionController::ShowNextYear() {
    PlaySound(&KivoCoreAudioHooks::eventHubBadgeScreenArrowRight);
    SetRewardsPageYearToShow(rewardPageYearShown.AddYears(1));
}

void KivoEventsRewardCollectionController::SetRewardCollectionData(
    const Shared<KivoEventsRewardCollectionPrefabsSO>& prefabs,
    const KivoEventsRewardCollectionElements::Records& records) {
    ForEachLayout(
        [&](KivoEventsRewardCollectionElements& layout) { layout.SetRewardCollectionData(prefabs, records); });
}

// Every layout builds the same page, so a change of layout keeps the year.
void KivoEventsRewardCollectionController::SetRewardsPageYearToShow(const DateTime& year) {
    rewardPageYearShown = year;
    ForEachLayout([&](KivoEventsRewardCollectionElements& layout) { layout.SetRewardsPageYearToShow(year); });
}

// Shared by the close button and the back button. The newly-earned marks are reset before the hub
// dismisses the screen, so having opened the collection is enough to clear them; without a hub
// nothing happens.
void KivoEventsRewardCollectionController::HandleCloseButtonClicked() {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub) return;
    hub->ResetBadgeNewlyEarnedIndicators();
    hub->DismissEventsRewardCollection();
}

// Asked through the blocker registered in ViewWasShown: it answers true while the displayed list
// still moves and false without a layout.
bool KivoEventsRewardCollectionController::ShouldBlockFrameRateLimiter() {
    KivoEventsRewardCollectionElements* layout = currentlyDisplayedElement();
    return layout && layout->IsScrolling();
}

void KivoEventsRewardCollectionController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoEventsRewardCollectionElements>::HandleScreenSizeChanged(currentLayout);
    // The layout is looked up after the base class has handled the change, so the insets go to the
    // one displayed from then on.
    if (KivoEventsRewardCollectionElements* layout = currentlyDisplayedElement())
        layout->HandleScreenSizeChanged(KivoUIManagerBase::safeAreaTopOffset(),
                                        KivoUIManagerBase::safeAreaBottomOffset());
}

void KivoEventsRewardCollectionController::ViewWillBeShown() {
    // Applies the current insets before the first showing, as no size change may occur while the
    // screen opens.
    HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    // The layout stands where its presentation ends, so that the list measures its real rectangle.
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (KivoPresentationParams* params = GetPresentationParams(); ui && params)
        if (Shared<KivoTweenerBase> tween = ui->CreateTweener(this, params->presentParameters, false, {}))
            tween->SampleTween(1, true);
    PlaySound(&KivoCoreAudioHooks::eventHubBadgeButton);
}

void KivoEventsRewardCollectionController::ViewWasShown() {
    // The blocker stays registered from here until ViewWasDismissed, which has to pass the same
    // object and method to remove it.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        game->AddFrameRateLimiterBlocker({this, &KivoEventsRewardCollectionController::ShouldBlockFrameRateLimiter});
}

void KivoEventsRewardCollectionController::ViewWillBeDismissed() {
    PlaySound(&KivoCoreAudioHooks::eventHubBadgeScreenBackButton);
}

void KivoEventsRewardCollectionController::ViewWasDismissed() {
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        game->RemoveFrameRateLimiterBlocker({this, &KivoEventsRewardCollectionController::ShouldBlockFrameRateLimiter});
    // Comes last, after the blocker that refers to this object is gone. The screen ends here, so
    // showing the collection again takes a new instance.
    Destroy(&node());
}

bool KivoEventsRewardCollectionController::HandleBackButtonPressed() {
    HandleCloseButtonClicked();
    // The press counts as handled in every case, even when there is no hub to dismiss the screen.
    return true;
}

// Null while no layout is displayed, which ViewWillBeShown checks before it makes the tween.
KivoPresentationParams* KivoEventsRewardCollectionController::GetPresentationParams() {
    KivoEventsRewardCollectionElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoEventsRewardCollectionController::GetPresentationTarget() {
    KivoEventsRewardCollectionElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}

// Without a displayed layout the screen counts as not covering.
bool KivoEventsRewardCollectionController::IsCovering() {
    KivoEventsRewardCollectionElements* layout = currentlyDisplayedElement();
    return layout && layout->isCovering();
}
