#pragma once
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"

class CanvasGroup;
class Label;
class LayoutElement;
class LocalizeText;
class Node;
class RectTransform;
class Toggle;
class KivoHotSwapImage;
class KivoLongPressButton;
class KivoToggleGroup;
class KivoTweenerBase;

/// The section a header row gathers its rows into; folds and unfolds by its minimum height.
class KivoListViewCollabsibleContainer : public Behaviour {
    CORVANE_OBJECT(KivoListViewCollabsibleContainer, Behaviour)
  public:
    static constexpr float COLLAPSE_TWEEN_DURATION = 0.3f;
    static constexpr Vector3 ARROW_EXPANDED{0, 0, 0};
    static constexpr Vector3 ARROW_COLLAPSED{0, 0, 180};

    Ref<LayoutElement> layoutElement;
    Ref<CanvasGroup> canvasGroup;
    Ref<RectTransform> arrow;
    Ref<KivoListViewElements> listView;
    bool isCollapsed = false;
    bool isTweenInProgress() const { return isTweenInProgress_; }

    void Collapse(bool instant);
    void Expand(bool instant);
    float GetContainerHeight() const;
    void RecalculateContainerHeight();

  private:
    void StopTweens();
    void SetArrowRotation(const Vector3& euler);
    void ResetContentPivot();

    bool isTweenInProgress_ = false;
    Shared<KivoTweenerBase> alphaTween_;
    Shared<KivoTweenerBase> arrowTween_;
    Shared<KivoTweenerBase> heightTween_;
};

/// A section title that folds and unfolds the rows below it.
class KivoListViewEntryViewHeader : public KivoListViewEntryViewBase<KivoListViewEntryModelHeader> {
    CORVANE_OBJECT(KivoListViewEntryViewHeader, KivoListViewEntryBase)
  public:
    static constexpr float CONTAINER_INDENT_PHONE = 50;
    static constexpr float CONTAINER_INDENT_TABLET = 25;

    Ref<Label> headerLabel;
    Ref<LocalizeText> headerLocText;
    Ref<RectTransform> arrow;
    Ref<KivoLongPressButton> button;
    Ref<KivoListViewCollabsibleContainer> collabsibleContainer;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override;
    void ToggleCollapsibleContainer();
    void SetCollapsibleContainerState(bool collapse);
    Transform* GetCollapsibleContainerTransform() const;

  protected:
    void OnCreated() override;

  private:
    void SetContainerState(bool collapse, bool instant);
    bool BuildContainer();
};

/// Empty room between rows.
class KivoListViewEntryViewSpacer : public KivoListViewEntryViewBase<KivoListViewEntryModelSpacer> {
    CORVANE_OBJECT(KivoListViewEntryViewSpacer, KivoListViewEntryBase)
};

/// Name, description and a button that runs the model's action.
template <class TModel>
class KivoListViewEntryViewSettingBase : public KivoListViewEntryViewBase<TModel> {
  public:
    Ref<Label> nameLabel;
    Ref<LocalizeText> nameLocalizeText;
    Ref<Label> descriptionLabel;
    Ref<LocalizeText> descriptionLocalizeText;
    Ref<KivoLongPressButton> button;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override;
    void AddBadgeToButton(int badgeCount) override;
    void RemoveBadgeFromButton() override;
    bool FitHeightToContent() override;
    void ListEntryPressed();
    void ListEntryLongPressed();

  protected:
    /// Hooks the row's press; toggle rows hook their own.
    virtual void HookButton();
    void OnCreated() override { HookButton(); }
};

/// A setting row with an optional icon.
template <class TModel>
class KivoListViewEntryViewSettingWithIcon : public KivoListViewEntryViewSettingBase<TModel> {
  public:
    Ref<KivoHotSwapImage> icon;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override;
    void SetIcon(int index);
};

/// A row that runs its model's action.
class KivoListViewEntryViewLink : public KivoListViewEntryViewSettingWithIcon<KivoListViewEntryModelLink> {
    CORVANE_OBJECT(KivoListViewEntryViewLink, KivoListViewEntryBase)
  public:
    Ref<Node> arrow;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override;
};

/// A row that shows a figure.
class KivoListViewEntryViewStat : public KivoListViewEntryViewSettingBase<KivoListViewEntryModelStat> {
    CORVANE_OBJECT(KivoListViewEntryViewStat, KivoListViewEntryBase)
  public:
    Ref<Label> statLabel;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override;
};

/// An on/off row drawn as a check box or a radio button.
class KivoListViewEntryViewToggle : public KivoListViewEntryViewSettingWithIcon<KivoListViewEntryModelToggle> {
    CORVANE_OBJECT(KivoListViewEntryViewToggle, KivoListViewEntryBase)
  public:
    Ref<Toggle> checkBox;
    Ref<Toggle> radioCheckBox;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override;
    void OnRowPressed();
    void OnToggleValueChanged(bool value);

  protected:
    void HookButton() override;
};

/// The on/off row in its link look.
class KivoListViewEntryViewToggleLink : public KivoListViewEntryViewToggle {
    CORVANE_OBJECT(KivoListViewEntryViewToggleLink, KivoListViewEntryViewToggle)
};

/// One choice of several.
class KivoListViewEntryViewToggleGroup : public KivoListViewEntryViewSettingBase<KivoListViewEntryModelToggleGroup> {
    CORVANE_OBJECT(KivoListViewEntryViewToggleGroup, KivoListViewEntryBase)
  public:
    Ref<KivoToggleGroup> toggleGroup;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override;
    void OnSelectionChanged(int index);
};

/// The choice row with room for longer option texts.
class KivoListViewEntryViewToggleGroupLarge : public KivoListViewEntryViewToggleGroup {
    CORVANE_OBJECT(KivoListViewEntryViewToggleGroupLarge, KivoListViewEntryViewToggleGroup)
};
