#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/TypeInfo.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class KivoBannerAd;
class CanvasGroup;
class Label;
class LayoutElement;
class LocString;
class LocalizeText;
class RectTransform;
class ScrollView;
class Template;
class KivoBackgroundDimmer;
class KivoTMPButton;
class KivoTweenerBase;
class KivoListViewElements;

/// What one row of a list view shows. Models are owned by the caller that built the list and are
/// shared by the rows of every layout.
class KivoListViewEntryModelBase {
  public:
    using BoolGetter = std::function<bool()>;

    virtual ~KivoListViewEntryModelBase() = default;
    /// Lookups compare it exactly; several models may share one.
    std::string ID;
    /// When set, every populate shows or hides the row by it.
    BoolGetter visible;
    /// The row class that renders this model.
    virtual const TypeInfo& viewType() const = 0;
};

/// The base of every row view.
class KivoListViewEntryBase : public Behaviour {
    CORVANE_OBJECT(KivoListViewEntryBase, Behaviour)
  public:
    Shared<KivoListViewEntryModelBase> dataModel;

    virtual void PopulateWithData(Shared<KivoListViewEntryModelBase> model) { dataModel = std::move(model); }
    virtual void Refresh() {}
    virtual void AddBadgeToButton(int badgeCount) { (void)badgeCount; }
    virtual void RemoveBadgeFromButton() {}
    /// Grows the row when its texts wrap past its authored height; answers whether it grew.
    virtual bool FitHeightToContent() { return false; }
};

/// A row view over one model class: keeps the model typed, and applies its visibility.
template <class TModel>
class KivoListViewEntryViewBase : public KivoListViewEntryBase {
  public:
    /// None when the model given is not a TModel.
    Shared<TModel> typedModel;

    void PopulateWithData(Shared<KivoListViewEntryModelBase> model) override {
        typedModel = model.template As<TModel>();
        KivoListViewEntryBase::PopulateWithData(std::move(model));
        if (typedModel && typedModel->visible) node().SetActive(typedModel->visible());
    }
    void Refresh() override { PopulateWithData(typedModel); }
};

/// One layout of a list screen: title, done and reset buttons, and one row per model.
class KivoListViewElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoListViewElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    std::vector<Shared<Template>> viewElementPrefabs;
    Ref<Label> titleLabel;
    Ref<LocalizeText> titleLocalizeText;
    Ref<ScrollView> scrollRect;
    Ref<RectTransform> headerArea;
    Ref<RectTransform> headerBackground;
    Ref<LayoutElement> headerLabelLayoutElement;
    Ref<RectTransform> scrollArea;
    Ref<Button> doneButton;
    Ref<Label> doneButtonLabel;
    Ref<LocalizeText> doneButtonLocalizeText;
    Ref<KivoTMPButton> resetButton;
    Ref<LocalizeText> resetButtonLocalizeText;
    /// Built on the first AddEntries, keyed by row class.
    std::map<const TypeInfo*, Shared<Template>> viewPrefabsByType;
    bool viewPrefabsBuilt = false;
    Ref<RectTransform> attachedHeaderUI;
    /// The banner strip of the list; without it the list keeps no banner space.
    Ref<KivoBannerAd> bannerAdView;

    /// Rows in model order; an entry is empty where no template matched.
    const std::vector<Ref<KivoListViewEntryBase>>& entryViews() const { return entryViews_; }

    void AddEntries(const std::vector<Shared<KivoListViewEntryModelBase>>& models);
    /// Lays the rows out at this layout's width: a row whose texts wrap grows to hold them. Rows of a layout
    /// hidden while they were added are fitted when it is first shown.
    void FitRowsToContent();
    void ForEachEntryView(const std::function<void(KivoListViewEntryBase*)>& action);
    void Refresh();
    void SetDoneButtonCallback(Action action);
    void SetScrollRectValueChangedCallback(Action action);
    void ResetScrollRect();
    void AttachUIAtBottomOfHeader(RectTransform* ui);
    void DetatchHeaderUI();
    RectTransform* GetHeaderTransform() const { return headerArea.get(); }
    void SetHeaderLabelMinHeight(float height);
    void SetHeaderBackgroundHeight(float height);
    void OnBannerAdShown();
    void OnBannerAdHidden();
    /// The viewport is shorter than the content.
    bool ContentOverflows() const;

  protected:
    void OnCreated() override;
    void OnEnabled() override;

  private:
    void FitHeaderToBanner();
    bool IsPhoneLayout() const;
    void FitPanelToShortList();

    std::vector<Ref<KivoListViewEntryBase>> entryViews_;
    Action scrollChanged_;
    float panelHeight_ = -1;  // as laid out, before a short list took it in
};

/// The model-driven list screen behind every settings-style menu. Rows read and write their
/// values through the models, so the list itself keeps no setting.
class KivoListViewController : public KivoMultiLayoutUI<KivoListViewElements>,
                               public KivoIPresentableUIView,
                               public KivoIDimmableView,
                               public KivoIBannerAdDisplayer,
                               public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoListViewController, Behaviour)
  public:
    using Callback = Delegate<void()>;
    using Models = std::vector<Shared<KivoListViewEntryModelBase>>;

    static constexpr float TABLET_ALPHA_DURATION = 0.25f;
    // Values for a slide and a tablet dimmer that layouts may use; no operation reads them.
    static constexpr float SLIDE_IN_OUT_ANIMATION_DURATION = 0.4f;
    static constexpr int32_t SLIDE_IN_OUT_ANIMATION_EASING = 17;  // sine-out
    static constexpr float TABLET_DIM_ALPHA_IN_DURATION = 0.12f;
    static constexpr float TABLET_DIM_ALPHA_OUT_DURATION = 0.25f;

    Callback delOnDoneButtonPressed;
    Callback delOnFirstScrolled;
    Callback delOnViewWillBeDismissed;
    bool destroyOnDismiss = false;
    Ref<CanvasGroup> rootGroup;
    bool viewWasShown = false;
    bool viewWasScrolled = false;
    bool showHideAlphaTweensEnabledForTablet = false;
    bool _onlyDimTablet = true;
    Ref<KivoBackgroundDimmer> _dimmer;
    std::string bannerTrackingName;

    // Ticked through the multi-layout base and as a displayed view alike.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    // ---- multi-layout
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    // ---- dimmer
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override;
    void ViewDismissedByClickingDimmer() override;

    // ---- view hooks
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    // ---- banner ad
    bool ShouldShowBannerAd() override;
    BannerAdPosition GetBannerAdPosition() override;
    void ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& banner) override;
    void HideBannerAd() override;
    std::string GetBannerTrackingName() override { return bannerTrackingName; }
    void SetBannerTrackingName(std::string name) { bannerTrackingName = std::move(name); }
    void ToggleBannerAdSceneObject(bool isActive);
    bool IsCovering() override;

    // ---- labels and buttons
    void SetLabelStrings(std::string_view title, std::string_view doneText);
    void SetLabelStrings(const LocString& title, const LocString& doneText);
    void ConfigureResetButton(std::string_view title, Callback onPressed);
    void ConfigureResetButton(const LocString& title, Callback onPressed);
    void OnDoneButtonPressed();
    void OnScrollRectValueChanged();
    void SetEnabledTabletAlphaTweens(bool enabled) { showHideAlphaTweensEnabledForTablet = enabled; }

    // ---- rows
    void AddEntries(const Models& models);
    void ForEachEntryModel(const std::function<void(KivoListViewEntryModelBase&)>& action);
    std::vector<KivoListViewEntryBase*> GetAllListViewEntriesForID(std::string_view id);
    void ForEachEntryWithID(std::string_view id, const std::function<void(KivoListViewEntryBase&)>& action);
    void UpdateEntrySettingName(std::string_view id, std::string name);
    void UpdateEntrySettingDescription(std::string_view id, std::string description);
    void UpdateEntrySettingOnSelected(std::string_view id, std::function<void()> action);
    void UpdateEntryToggleLabels(std::string_view id, const std::vector<std::string>& labels);
    void ToggleEntrySetting(std::string_view id, bool isActive);
    void Refresh();
    void RefreshEntry(std::string_view id);
    void SetAllHeadersCollapseState(bool collapse);
    void CollapseAllHeaders() { SetAllHeadersCollapseState(true); }
    void ExpandAllHeaders() { SetAllHeadersCollapseState(false); }
    void SetHeaderCollapseState(std::string_view id, bool collapse);

  private:
    bool IsTablet() const;
    void FadeRoot(float from, float to, int32_t easing);
    Shared<KivoTweenerBase> fade_;
};
