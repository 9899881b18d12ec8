#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "goals/boosts/TavoActiveBoost.h"
#include "goals/boosts/TavoIBoostWidgetTracker.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/views/KivoLayout.h"

class Transform;
class TavoBoostWidgetUI;
class TavoPlayMenuBoostWidgetUI;

/// Makes its widget from the boost's template for its location when it takes a boost, and
/// destroys it when the boost ends or the tracker is cleared.
class TavoBoostWidgetTrackerDynamic : public TavoIBoostWidgetTracker {
    CORVANE_STRUCT(TavoBoostWidgetTrackerDynamic)
  public:
    std::string locationStringKey;
    Ref<Transform> parent;
    Ref<TavoBoostWidgetUI> widget;

    TavoBoostWidgetTrackerDynamic() = default;
    TavoBoostWidgetTrackerDynamic(std::string locationKey, Transform* parent);
    ~TavoBoostWidgetTrackerDynamic() override;

    bool TryAssignBoost(const TavoActiveBoost& boost) override;
    void TryUpdateTimer(const DateTime& expirationTime) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    std::optional<std::string> GetBoostType() override;
    void Subscribe() override;
    void Unsubscribe() override;
    std::string GetLocationStringKey() override { return locationStringKey; }
    void Clear() override;
    void CreateWidgetFromPrefab(const TavoActiveBoost& boost);
};

/// Drives a widget placed in advance that shows only one kind of boost; the widget stays on screen.
class TavoBoostWidgetTrackerStatic : public TavoIBoostWidgetTracker {
    CORVANE_STRUCT(TavoBoostWidgetTrackerStatic)
  public:
    std::string compatibleBoostTypeKey;
    std::string locationStringKey;
    Ref<TavoBoostWidgetUI> widget;

    TavoBoostWidgetTrackerStatic() = default;
    TavoBoostWidgetTrackerStatic(std::string locationKey, TavoBoostWidgetUI* widget);
    ~TavoBoostWidgetTrackerStatic() override;

    bool TryAssignBoost(const TavoActiveBoost& boost) override;
    void TryUpdateTimer(const DateTime& expirationTime) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    std::optional<std::string> GetBoostType() override;
    void Subscribe() override;
    void Unsubscribe() override;
    std::string GetLocationStringKey() override { return locationStringKey; }
    void Clear() override;
};

/// The running boost as an entry of the play menu, one widget per layout of the menu.
class TavoBoostWidgetTrackerPlayMenu : public TavoIBoostWidgetTracker, public KivoIPlayMenuWidget {
  public:
    std::optional<TavoActiveBoost> activeBoost;
    /// One made widget per layout, in the order they were made.
    std::vector<std::pair<KivoLayout, Ref<TavoPlayMenuBoostWidgetUI>>> widgets;

    ~TavoBoostWidgetTrackerPlayMenu() override;

    bool TryAssignBoost(const TavoActiveBoost& boost) override;
    void TryUpdateTimer(const DateTime& expirationTime) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    std::optional<std::string> GetBoostType() override;
    void Subscribe() override;
    void Unsubscribe() override;
    std::string GetLocationStringKey() override;
    void Clear() override;

    /// Answers whether it made the entry now.
    bool TryShowForLayout(const KivoLayout& layout, Transform& parent) override;
    bool IsShowing(const KivoLayout& layout) override;
    void UpdateForTopButtonStatus(const KivoLayout& layout, bool isTopButton) override;
};

/// Keeps its dynamic tracker subscribed while its node is enabled.
class TavoBoostWidgetUIAnchor : public TavoWidgetUIAnchorBase {
    CORVANE_OBJECT(TavoBoostWidgetUIAnchor, TavoWidgetUIAnchorBase)
  public:
    TavoBoostWidgetTrackerDynamic tracker;
    TavoIWidgetTracker* _tracker() const override { return const_cast<TavoBoostWidgetTrackerDynamic*>(&tracker); }
    /// Points the tracker at a location made in code; a subscribed tracker subscribes again under it.
    void SetTracker(const std::string& locationKey, Transform* parent);
};
