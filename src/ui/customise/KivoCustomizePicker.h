/*
 * Declares a tabbed picker split in two: an elements object that holds the widgets of one layout,
 * and a controller that holds the state common to the layouts. Configure takes a page, the options
 * and the first type, and ConfigureLayout takes one elements object to set up from the same kind
 * of data. Input travels the other way, through callbacks stored in the elements, for which the
 * controller has handlers of matching shape. Tiles and row buttons come from pools in the
 * elements, while the pending picks sit in the controller and so do not depend on which layout is
 * showing.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/customise/KivoCustomizeItem.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/containers/KivoPool.h"

class Label;
class ScrollView;
class GridLayout;
class Template;
class Toggle;
class KivoToggleGroup;
class KivoTMPButton;
class KivoBackgroundDimmer;
class KivoTweenerBase;
class KivoCustomizationOptions;
class KivoBackgroundDefinition;
class KivoCardFaceDefinition;
class KivoCardBackDefinition;
class KivoImagePickerResults;

namespace KivoCustomizePicker {
// Total equals the number of ordinary pages, 0 to 2, so a new one has to take the value 3 and push
// Total to 4. SingleExtension is negative to stay outside that range, and a loop from 0 to Total
// does not reach it.
enum class CustomizationPage : int32_t {
    SingleExtension = -100,
    BasicCustomization = 0,
    BackgroundsAndCardFacesOnly = 1,
    BackgroundsAndCardBacksOnly = 2,
    Total = 3
};
// Total is both the count of the ordinary types, 0 to 3, and the starting value of the
// current-type fields below, where it stands for no type chosen yet. Code that indexes by type
// must rule out Total and the negative Extension first.
enum class CustomizationType : int32_t {
    Extension = -100,
    CardFace = 0,
    CardBack = 1,
    Backgrounds = 2,
    CardSpots = 3,
    Total = 4
};
const char* PageName(CustomizationPage page);
const char* TypeName(CustomizationType type);
}  // namespace KivoCustomizePicker

/// One layout of the customise picker: its title, tabs, grid of pooled tiles, frame and row buttons.
class KivoCustomizePickerElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoCustomizePickerElements, KivoMultiLayoutElementBase)
  public:
    using CustomizationLayoutParams = KivoCustomizationLayoutParams;
    using CustomizationType = KivoCustomizePicker::CustomizationType;
    using Action = std::function<void()>;
    using CustomizationTabChangedDelegate = std::function<void(int)>;
    using SelectedItemChangedDelegate = std::function<void(KivoCustomizeItem*)>;

    Ref<Label> titleMain;
    Ref<KivoToggleGroup> tabView;
    Ref<Node> noTabView;
    Ref<KivoTMPButton> darkModeButton;
    Ref<RectTransform> darkModeTopArrow;
    Ref<Toggle> darkModeCheckBox;
    Ref<ScrollView> scrollRect;
    Ref<KivoCustomizeSelector> selector;
    Ref<GridLayout> optionsLayout;
    Shared<Template> optionPrefab;
    Shared<Template> rowSpanningButtonPrefab;
    Ref<KivoTMPButton> cancelButton;
    Action previewAction;
    std::vector<KivoCustomizationLayoutParams> layoutConfigurations;

    std::vector<Ref<KivoCustomizeItem>> activeViews;
    std::vector<Ref<KivoCustomizeRowItem>> activeRowButtons;
    std::vector<Shared<KivoResourceDefinition>> currentOptions;
    // These three refer to pooled tiles, not to options. Once ReturnAllViewsToPool has run, the
    // same tile can be handed out for a different option, so a reference kept across a refill may
    // point at the wrong choice.
    Ref<KivoCustomizeItem> scrollToItem;
    Ref<KivoCustomizeItem> postLayoutAnimateScrollItem;
    Ref<KivoCustomizeItem> selectedItemView;
    bool needsToScrollToActiveItem = true;
    // Borrowed pointer, null until a configuration is set. If it points at an entry of
    // layoutConfigurations, growing that vector can move the entries and leave it dangling.
    const KivoCustomizationLayoutParams* currentLayoutParams = nullptr;

    Action onCustomImageButtonPressedCB;
    CustomizationTabChangedDelegate tabChanged;
    SelectedItemChangedDelegate itemSelected;
    // Several listeners can be attached here, unlike the single-slot callbacks above. The two
    // flags line up with the enabled and dismiss parameters of the controller's
    // OnDarkModeSettingChanged.
    Multicast<void(bool, bool)> onDarkModeSettingChanged;

    void SetTitleForPage(const std::string& text);
    void LoadTabsForPage(const std::vector<CustomizationType>& types, CustomizationType selectedType);
    void SetTabIndex(int index);
    void SetCancelButtonCB(Action action);
    // Each of these setters replaces the previous callback. An empty std::function is accepted
    // too, but calling one throws, so test the field before invoking it.
    void SetTabChangedCB(CustomizationTabChangedDelegate cb) { tabChanged = std::move(cb); }
    void SetItemSelected(SelectedItemChangedDelegate cb) { itemSelected = std::move(cb); }
    void SetPreviewButtonCB(Action cb) { previewAction = std::move(cb); }
    void SetCustomImageButtonCB(Action cb) { onCustomImageButtonPressedCB = std::move(cb); }

    virtual bool ShouldShowSpecificOption(const KivoResourceDefinition& option);
    virtual void LoadContentForType(CustomizationType type, const KivoCustomizationOptions& options,
                                    const KivoResourceDefinition* selectedItem);
    virtual void OnItemCreated(KivoCustomizeItem&) {}
    virtual void OnItemDataLoaded(KivoCustomizeItem&) {}
    // The base has no extension options and returns an empty list; a layout that offers the
    // Extension type has to override this to supply them.
    virtual std::vector<Shared<KivoResourceDefinition>> GetCustomizationOptionsForExtension(
        const KivoCustomizationOptions&) {
        return {};
    }
    virtual Shared<Template> GetOptionPrefab() { return optionPrefab; }
    void HandleItemSelected(KivoCustomizeItem* tile, bool showPreview);
    // Tile selection with the preview turned on. An override of this overload is not reached by
    // calls that pass showPreview themselves, and it hides the two-argument overload in the
    // subclass unless that is brought back with a using declaration.
    virtual void HandleItemSelected(KivoCustomizeItem* tile) { HandleItemSelected(tile, true); }
    virtual void MoveSelectorToItem(KivoCustomizeItem* tile);

    void GetCustomizationOptionsForType(CustomizationType type, const KivoCustomizationOptions& options);
    const KivoCustomizationLayoutParams* GetLayoutParamsForType(CustomizationType type) const;
    void SetSelectedItemWithOption(const KivoResourceDefinition* option);
    void SetScrollToId(int id);
    void SetAnimateScrollToId(int id);
    void SetTabBadgeEnabled(int index, bool show);
    void UpdateDarkModeCheckboxValue(bool value);
    void UpdateDarkModeTopArrowPosition(int index);
    void SetScrollRectMovementEnabled(bool enabled);
    void PerformFrameDelayLayout();
    void SetLayoutConfigurationForType(const KivoCustomizationLayoutParams& params);
    /// The step the layout routine runs one frame after the grid was filled.
    void FinishLayout();
    void ReturnAllViewsToPool();
    // Releases nothing beyond what ReturnAllViewsToPool does; the stored callbacks stay set.
    void CleanupResources() { ReturnAllViewsToPool(); }
    KivoCustomizeItem* GetCurrentlyDisplayedCustomizeItem();
    // True while the frame countdown is above zero: with 1 frame left it is true, at 0 it is
    // false, which is also the state before the first layout.
    bool IsLayoutRunning() const { return layoutFramesLeft_ > 0; }

    void OnTabChanged(int index);
    void OnCustomImageButtonSelected();
    void AttemptToChangeDarkModeValue(bool value);
    void DarkModeButtonPressed();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;

  private:
    KivoCustomizeItem* FetchTile();
    KivoCustomizeRowItem* FetchRowButton();
    void LayoutRowButtonsIfNeeded();
    void PlaceDarkModeTopArrow();
    void AnimateScrollToAnimatePosition(KivoCustomizeItem* tile);
    void ScrollTowardsTarget();

    CustomizationType currentType_ = CustomizationType::Total;
    bool poolsCreated_ = false;
    KivoPool<Ref<KivoCustomizeItem>> viewPool_;
    KivoPool<Ref<KivoCustomizeRowItem>> rowButtonPool_;
    int layoutFramesLeft_ = 0;
    // -1 lies outside the valid tab indices, which start at 0, so it marks that no tab has been
    // given the arrow.
    int darkModeArrowTabIndex_ = -1;
    Shared<KivoTweenerBase> scrollTween_;
};

/// The screen on which the player picks background, card face and card back, one tab each.
class KivoCustomizePickerController : public KivoEmbeddedMultiLayoutUI<KivoCustomizePickerElements>,
                                      public KivoIPresentableUIView,
                                      public KivoIDimmableView {
    CORVANE_OBJECT(KivoCustomizePickerController, Behaviour)
  public:
    using CustomizationPage = KivoCustomizePicker::CustomizationPage;
    using CustomizationType = KivoCustomizePicker::CustomizationType;
    using Action = std::function<void()>;

    Action onCancelCB;
    Action onPreviewCB;
    CustomizationType currentType = CustomizationType::Total;
    // Keep this in the same order as the list given to LoadTabsForPage. A tab change reports only
    // an index, so with CardFace at 0 and Backgrounds at 1, index 1 must lead to Backgrounds.
    std::vector<CustomizationType> currentTypes;
    Shared<KivoCustomizationOptions> customizationOptions;
    Multicast<void(KivoCustomizePickerController*, CustomizationType)> onCustomizationPageWillDisplay;
    Ref<KivoBackgroundDimmer> _dimmer;

    // These return references to the controller's own handles, so a later pick shows through them.
    // Copy the handle to keep the earlier choice.
    const Shared<KivoBackgroundDefinition>& pendingBackground() const { return _pendingBackground; }
    const Shared<KivoCardFaceDefinition>& pendingCardFace() const { return _pendingCardFace; }
    const Shared<KivoCardBackDefinition>& pendingCardBack() const { return _pendingCardBack; }

    static std::vector<CustomizationType> GetCustomizationTypesForPage(CustomizationPage page);

    void Configure(CustomizationPage page, Shared<KivoCustomizationOptions> options, CustomizationType selectedType);
    void SetCancelButtonCB(Action action) { onCancelCB = std::move(action); }
    void SetPreviewButtonCB(Action action) { onPreviewCB = std::move(action); }
    // Pending fields exist for Backgrounds, CardFace and CardBack alone; CardSpots and Extension
    // have no field of their own in this class.
    Shared<KivoResourceDefinition> GetPendingCustomizationForType(CustomizationType type) const;
    /// The preview mode matching the shown tab.
    int32_t GetPreviewTypeForCurrentType() const;
    virtual std::string GetTextTitleForPage(CustomizationPage page);
    void ScrollToItemWithId(int id);
    void AnimateScrollToItemWithId(int id);
    void SetBadgeVisibleOnTab(CustomizationType type, bool show);

    virtual void ConfigureLayout(KivoCustomizePickerElements& layout, CustomizationPage page,
                                 const KivoCustomizationOptions& options, CustomizationType selectedType);

    void OnTabChanged(int index);
    void OnCustomizationItemSelected(KivoCustomizeItem* tile);
    void OnCancelButtonPressed();
    void OnPreviewButtonPressed();
    void OnCustomImageButtonPressed();
    void OnCustomBackgroundPicked(const KivoImagePickerResults& results);
    void OnCustomCardBackPicked(const KivoImagePickerResults& results);
    void OnCustomImagePickFailed(const std::string& message);
    void OnImagePickerPermissionsFailed();
    void OnCustomImagePicked();
    void OnDarkModeSettingChanged(bool enabled, bool dismiss);

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering();
    void DoFirstUpdate() override {}
    // The qualified name calls the KivoMultiLayoutUI version directly, without virtual dispatch. A
    // plain DoUpdate call here would recurse into this override without end.
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override;
    bool clickingDimmerDismissesView() override { return false; }
    // A dismissal reported by the dimmer takes the same path as the cancel button, so both ways
    // out share one handler.
    void ViewDismissedByClickingDimmer() override { OnCancelButtonPressed(); }

  private:
    void LoadDisplayedContent(bool firePageEvent);
    void UpdateTopArrowPosition();

    Shared<KivoBackgroundDefinition> _pendingBackground;
    Shared<KivoCardFaceDefinition> _pendingCardFace;
    Shared<KivoCardBackDefinition> _pendingCardBack;
};
