/*
 * Connects the boosts run by TavoBoostManager to the widgets that show them. A subscribed tracker
 * is offered boosts through TryAssignBoost, gets the current expiry each frame while it reports
 * that boost's type, and is cleared when the boost ends or it unsubscribes. The dynamic tracker
 * instantiates and destroys its widget, the static one reuses a widget it was given, and the
 * play-menu one holds the boost first and makes a widget per layout when asked. The manager holds
 * raw pointers, so each destructor takes its tracker off the list.
 */
#include "goals/boosts/TavoBoostWidgetTrackers.h"

#include "core/time/KivoDateTime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/boosts/TavoBoostWidgetUI.h"
#include "ui/manager/KivoUIManager.h"

// The widget field is left out: it is made at run time from the boost's template.
REFLECT_STRUCT(TavoBoostWidgetTrackerDynamic) {
    r.Field("locationStringKey", &TavoBoostWidgetTrackerDynamic::locationStringKey);
    r.Field("parent", &TavoBoostWidgetTrackerDynamic::parent);
}

REFLECT_STRUCT(TavoBoostWidgetTrackerStatic) {
    r.Field("compatibleBoostTypeKey", &TavoBoostWidgetTrackerStatic::compatibleBoostTypeKey);
    r.Field("locationStringKey", &TavoBoostWidgetTrackerStatic::locationStringKey);
    r.Field("widget", &TavoBoostWidgetTrackerStatic::widget);
}

REFLECT(TavoBoostWidgetUIAnchor) { r.Field("tracker", &TavoBoostWidgetUIAnchor::tracker); }

void TavoBoostWidgetUIAnchor::SetTracker(const std::string& locationKey, Transform* parent) {
    const bool wasSubscribed = isSubscribed;
    // Must come before the key and parent change: unsubscribing clears the widget under the old
    // parent, and subscribing again offers the running boosts for the new location.
    if (wasSubscribed) tracker.Unsubscribe();
    tracker.locationStringKey = locationKey;
    tracker.parent = parent;
    if (wasSubscribed) tracker.Subscribe();
}

namespace {
void Unsubscribe(TavoIBoostWidgetTracker* tracker) {
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance()) boosts->UnsubscribeTracker(tracker);
}
void Subscribe(TavoIBoostWidgetTracker* tracker) {
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance()) boosts->SubscribeTracker(tracker);
}
/// The manager must never keep a tracker that is gone.
void Forget(TavoIBoostWidgetTracker* tracker) {
    // Removes just the list entry. UnsubscribeTracker would also call Clear, which is not wanted
    // from a destructor.
    Ref<TavoBoostManager> boosts = TavoBoostManager::instance();
    if (!boosts) return;
    std::erase(boosts->activeWidgetTrackers, tracker);
}
void DestroyWidget(TavoBoostWidgetUI* widget) {
    if (!widget) return;
    // Its tooltip may still be on the view stack; it goes first.
    if (auto* tooltip = dynamic_cast<TavoBoostWidgetUITooltip*>(widget)) tooltip->DismissTooltipIfPresent();
    ::Destroy(&widget->node());
}
}  // namespace

// ---- dynamic

TavoBoostWidgetTrackerDynamic::TavoBoostWidgetTrackerDynamic(std::string locationKey, Transform* argParent)
    : locationStringKey(std::move(locationKey)), parent(argParent) {}

TavoBoostWidgetTrackerDynamic::~TavoBoostWidgetTrackerDynamic() { Forget(this); }

bool TavoBoostWidgetTrackerDynamic::TryAssignBoost(const TavoActiveBoost& boost) {
    // One widget at a time. A false result lets SubscribeTracker go on to the next running boost.
    if (widget) return false;
    if (!boost.TryGetPrefabToInstantiate(*this)) return false;
    CreateWidgetFromPrefab(boost);
    return true;
}

void TavoBoostWidgetTrackerDynamic::CreateWidgetFromPrefab(const TavoActiveBoost& boost) {
    Clear();
    Shared<Template> prefab = boost.TryGetPrefabToInstantiate(*this);
    if (!prefab || !parent) return;
    Node* copy = Instantiate(prefab, &parent->node());
    TavoBoostWidgetUI* made = copy ? copy->GetComponent<TavoBoostWidgetUI>() : nullptr;
    // A copy whose root lacks the widget component is destroyed, so no stray node stays under the
    // parent.
    if (!made) {
        if (copy) ::Destroy(copy);
        return;
    }
    widget = made;
    made->Init(boost.boostTypeKey(), boost.expirationTime);
}

void TavoBoostWidgetTrackerDynamic::TryUpdateTimer(const DateTime& expirationTime) {
    // A true result from the widget ends the display here, without waiting for the manager to
    // deactivate the boost.
    if (widget && widget->TryUpdateTimer(expirationTime)) Clear();
}

void TavoBoostWidgetTrackerDynamic::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (widget) widget->HandleScreenSizeChanged(layout);
}

std::optional<std::string> TavoBoostWidgetTrackerDynamic::GetBoostType() {
    // No value marks the tracker as free: it matches no boost key, so only actions sent to "ALL"
    // reach it.
    if (!widget) return std::nullopt;
    return widget->boostType;
}

// The leading :: picks the helper above; a plain Subscribe would find this member instead.
void TavoBoostWidgetTrackerDynamic::Subscribe() { ::Subscribe(this); }
void TavoBoostWidgetTrackerDynamic::Unsubscribe() { ::Unsubscribe(this); }

void TavoBoostWidgetTrackerDynamic::Clear() {
    DestroyWidget(widget.get());
    // Emptied so that GetBoostType reports no boost and the next TryAssignBoost can succeed.
    widget = nullptr;
}

// ---- static

TavoBoostWidgetTrackerStatic::TavoBoostWidgetTrackerStatic(std::string locationKey, TavoBoostWidgetUI* argWidget)
    : locationStringKey(std::move(locationKey)), widget(argWidget) {}

TavoBoostWidgetTrackerStatic::~TavoBoostWidgetTrackerStatic() { Forget(this); }

bool TavoBoostWidgetTrackerStatic::TryAssignBoost(const TavoActiveBoost& boost) {
    // Compatibility is decided by the boost type alone; the location key plays no part, unlike in
    // the dynamic tracker.
    if (boost.boostTypeKey() != compatibleBoostTypeKey) return false;
    if (widget) widget->Init(boost.boostTypeKey(), boost.expirationTime);
    return true;
}

void TavoBoostWidgetTrackerStatic::TryUpdateTimer(const DateTime& expirationTime) {
    if (widget && widget->TryUpdateTimer(expirationTime)) Clear();
}

void TavoBoostWidgetTrackerStatic::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (widget) widget->HandleScreenSizeChanged(layout);
}

std::optional<std::string> TavoBoostWidgetTrackerStatic::GetBoostType() {
    if (!widget) return std::nullopt;
    return widget->boostType;
}

void TavoBoostWidgetTrackerStatic::Subscribe() { ::Subscribe(this); }
void TavoBoostWidgetTrackerStatic::Unsubscribe() { ::Unsubscribe(this); }

void TavoBoostWidgetTrackerStatic::Clear() {
    // The widget is not destroyed, as it was not made here. It is handed the present moment as its
    // expiry, so no time is left to show.
    if (widget) widget->TryUpdateTimer(KivoDateTime::Now());
}

// ---- play menu

TavoBoostWidgetTrackerPlayMenu::~TavoBoostWidgetTrackerPlayMenu() { Forget(this); }

bool TavoBoostWidgetTrackerPlayMenu::TryAssignBoost(const TavoActiveBoost& boost) {
    if (activeBoost) return false;
    // Stores a copy and creates nothing yet; widgets follow in TryShowForLayout. A later extension
    // does not reach this copy, but TryUpdateTimer brings the manager's current expiry to the
    // widgets each frame.
    activeBoost = boost;
    return true;
}

void TavoBoostWidgetTrackerPlayMenu::TryUpdateTimer(const DateTime& expirationTime) {
    // Walks a copy, because Clear empties the widget list.
    std::vector<Ref<TavoPlayMenuBoostWidgetUI>> made;
    for (const auto& entry : widgets) made.push_back(entry.second);
    for (const Ref<TavoPlayMenuBoostWidgetUI>& widget : made)
        if (widget && widget->TryUpdateTimer(expirationTime)) {
            // One widget reporting true ends the boost for all layouts, so the rest need no
            // update.
            Clear();
            return;
        }
}

void TavoBoostWidgetTrackerPlayMenu::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (!IsShowing(layout)) return;
    for (const auto& entry : widgets)
        if (entry.first == layout && entry.second) entry.second->HandleScreenSizeChanged(layout);
}

std::optional<std::string> TavoBoostWidgetTrackerPlayMenu::GetBoostType() {
    if (!activeBoost) return std::nullopt;
    return activeBoost->boostTypeKey();
}

void TavoBoostWidgetTrackerPlayMenu::Subscribe() { ::Subscribe(this); }
void TavoBoostWidgetTrackerPlayMenu::Unsubscribe() { ::Unsubscribe(this); }

std::string TavoBoostWidgetTrackerPlayMenu::GetLocationStringKey() {
    // The fixed key is what GetPlayMenuTracker searches for, and it lets only one tracker hold
    // this location, since SubscribeTracker refuses a key already present.
    return TavoBoostManager::PLAY_MENU_WIDGET_TRACKER_KEY;
}

void TavoBoostWidgetTrackerPlayMenu::Clear() {
    // The boost and the list are emptied before any widget is destroyed, so IsShowing already
    // answers false if asked during the teardown. The play menu is told last, when the tracker is
    // free again.
    activeBoost.reset();
    auto made = std::move(widgets);
    widgets.clear();
    for (auto& entry : made) DestroyWidget(entry.second.get());
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->playMenu) ui->playMenu->OnPlayMenuWidgetRemoved(this);
}

bool TavoBoostWidgetTrackerPlayMenu::TryShowForLayout(const KivoLayout& layout, Transform& parent) {
    // True is returned only when a new widget was made. No boost, a live widget for this layout,
    // no matching template or a template without the component all give false.
    if (!activeBoost) return false;
    for (const auto& entry : widgets)
        if (entry.first == layout && entry.second) return false;
    Shared<Template> prefab = activeBoost->TryGetPlayMenuPrefabToInstantiate(layout);
    if (!prefab) return false;
    Node* copy = Instantiate(prefab, &parent.node());
    auto* widget = copy ? copy->GetComponent<TavoPlayMenuBoostWidgetUI>() : nullptr;
    if (!widget) {
        if (copy) ::Destroy(copy);
        return false;
    }
    widget->Init(activeBoost->boostTypeKey(), activeBoost->expirationTime);
    copy->SetAsFirstSibling();
    // A live widget for this layout returned early above, so what is erased here is an entry whose
    // reference is empty. This keeps one entry per layout.
    std::erase_if(widgets, [&](const auto& entry) { return entry.first == layout; });
    widgets.emplace_back(layout, Ref<TavoPlayMenuBoostWidgetUI>(widget));
    return true;
}

bool TavoBoostWidgetTrackerPlayMenu::IsShowing(const KivoLayout& layout) {
    if (!activeBoost) return false;
    for (const auto& entry : widgets)
        if (entry.first == layout && entry.second) return true;
    return false;
}

void TavoBoostWidgetTrackerPlayMenu::UpdateForTopButtonStatus(const KivoLayout& layout, bool isTopButton) {
    if (!IsShowing(layout)) return;
    for (const auto& entry : widgets)
        if (entry.first == layout && entry.second) entry.second->UpdateForTopButtonStatus(isTopButton);
}
