/*
 * Drives a model-based list screen: each layout turns the same models into its own rows, and the
 * controller forwards calls to the layouts or asks the one on display. Rows are copies of
 * templates, chosen by the row class a model names, then populated, fitted to their texts and
 * scrolled to the top. Lookups go by model ID and can return rows from several layouts, so an
 * update writes the shared model and repopulates each matching row. The done button, the back
 * button and a dimmer tap all end in delOnDoneButtonPressed. First-scroll reports wait until
 * ViewWasShown has run.
 */
#include "ui/menus/KivoListViewController.h"

#include <algorithm>
#include <cfloat>
#include <unordered_set>

#include "ads/banners/KivoBannerAd.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoListViewEntryViews.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/LocString.h"
#include "util/localization/LocalizeText.h"
#include "util/ui/ScrollRectExtensions.h"

REFLECT(KivoListViewEntryBase) { r.OwnNode(false); }

// What the rows are built from is registered here; state that arises at run time, such as
// viewPrefabsByType, the row list and attachedHeaderUI, is not.
REFLECT(KivoListViewElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("viewElementPrefabs", &KivoListViewElements::viewElementPrefabs);
    r.Field("titleLabel", &KivoListViewElements::titleLabel);
    r.Field("bannerAdView", &KivoListViewElements::bannerAdView);
    r.Field("titleLocalizeText", &KivoListViewElements::titleLocalizeText);
    r.Field("scrollRect", &KivoListViewElements::scrollRect);
    r.Field("headerArea", &KivoListViewElements::headerArea);
    r.Field("headerBackground", &KivoListViewElements::headerBackground);
    r.Field("headerLabelLayoutElement", &KivoListViewElements::headerLabelLayoutElement);
    r.Field("scrollArea", &KivoListViewElements::scrollArea);
    r.Field("doneButton", &KivoListViewElements::doneButton);
    r.Field("doneButtonLabel", &KivoListViewElements::doneButtonLabel);
    r.Field("doneButtonLocalizeText", &KivoListViewElements::doneButtonLocalizeText);
    r.Field("resetButton", &KivoListViewElements::resetButton);
    r.Field("resetButtonLocalizeText", &KivoListViewElements::resetButtonLocalizeText);
}

// rootGroup is absent from these fields because Init looks it up on the controller's own node.
REFLECT(KivoListViewController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoListViewController::layoutPrefabs);
    r.Field("destroyOnDismiss", &KivoListViewController::destroyOnDismiss);
    r.Field("showHideAlphaTweensEnabledForTablet", &KivoListViewController::showHideAlphaTweensEnabledForTablet);
    // The registered name has no leading underscore although the member does, so a lookup by the
    // member's name would not match.
    r.Field("onlyDimTablet", &KivoListViewController::_onlyDimTablet);
    r.Field("dimmer", &KivoListViewController::_dimmer);
    r.Field("bannerTrackingName", &KivoListViewController::bannerTrackingName);
    r.Op("OnDoneButtonPressed", &KivoListViewController::OnDoneButtonPressed);
    r.Op("CollapseAllHeaders", &KivoListViewController::CollapseAllHeaders);
    r.Op("ExpandAllHeaders", &KivoListViewController::ExpandAllHeaders);
    r.Op("Refresh", &KivoListViewController::Refresh);
    r.Op("SetEnabledTabletAlphaTweens", &KivoListViewController::SetEnabledTabletAlphaTweens);
}

namespace {
// Answers false while there is no UI manager, so dimmer taps and alpha fades follow the phone
// behaviour until one exists.
bool DeviceIsTablet() {
    auto ui = KivoUIManagerBase::instance();
    return ui && ui->isTablet();
}
}  // namespace

// ---------------------------------------------------------------- elements

void KivoListViewElements::OnCreated() {
    // The scroll listener is attached once here and reads scrollChanged_ at the time of the event,
    // so the callback may be set later or replaced without touching the scroll view.
    if (scrollRect) {
        if (auto game = KivoGameManagerBase::instance()) game->FrameRateLimiterObserveScrollRect(*scrollRect);
        scrollRect->onValueChanged.AddListener(Delegate<void(Vector2)>{this, [this](Vector2) {
                                                                           // A list that fits raises nothing.
                                                                           if (ContentOverflows() && scrollChanged_)
                                                                               scrollChanged_();
                                                                       }});
    }
}

// Rows may have gone stale while this layout was disabled; Refresh lets them read their models
// again. With no rows yet there is nothing to do, as AddEntries populates them itself.
void KivoListViewElements::OnEnabled() {
    if (!entryViews_.empty()) Refresh();
}

// Equal heights count as fitting: a 600 high viewport over 600 of content gives false, over 601
// gives true. Without a scroll view the answer is false.
bool KivoListViewElements::ContentOverflows() const {
    if (!scrollRect) return false;
    return scrollRect->viewBounds().height < scrollRect->contentBounds().height;
}

// Judges the layout, not the device, so a hidden tablet layout gives the same answer as a shown
// one. A negative device value counts as phone.
bool KivoListViewElements::IsPhoneLayout() const {
    return _layoutType.device < 0 ||
           KivoLayout::IsMatch(_layoutType.device, static_cast<int32_t>(LayoutDevices::Phone));
}

// Builds one row per model, in model order. The template index is made on the first call, even for
// an empty list, so templates added to viewElementPrefabs afterwards are not picked up.
void KivoListViewElements::AddEntries(const std::vector<Shared<KivoListViewEntryModelBase>>& models) {
    if (!viewPrefabsBuilt) {
        viewPrefabsBuilt = true;
        for (const Shared<Template>& prefab : viewElementPrefabs) {
            if (!prefab || prefab->empty()) continue;
            auto* row = prefab->root().GetComponent<KivoListViewEntryBase>();
            if (!row) continue;
            // The key is the class of the row found on the template's root, and models are matched
            // to it by TypeInfo address. The match is exact: a template whose row is a subclass of
            // the requested view type is not found.
            const TypeInfo* type = &row->typeInfo();
            // The first template of a class wins; a later duplicate is logged and left out.
            if (viewPrefabsByType.count(type)) {
                KivoLogger::LogErrorFormat(
                    "Prefab of type {0} already exists. Only one prefab of each type should be in the list of view "
                    "element prefabs.",
                    type->name());
                continue;
            }
            viewPrefabsByType.emplace(type, prefab);
        }
    }
    entryViews_ = {};
    entryViews_.reserve(models.size());
    if (models.empty()) return;
    // Rows go under the scroll content when there is one, otherwise directly under this layout's
    // node.
    Node* content = scrollRect && scrollRect->content ? &scrollRect->content->node() : &node();
    for (const Shared<KivoListViewEntryModelBase>& model : models) {
        const TypeInfo* type = model ? &model->viewType() : nullptr;
        auto found = type ? viewPrefabsByType.find(type) : viewPrefabsByType.end();
        if (found == viewPrefabsByType.end()) {
            // An empty entry holds the place of a model without a row, since the populate loop
            // below pairs entryViews_[i] with models[i]. For models A, B, C with no template for
            // B, the entries are A, empty, C, and index 2 still receives C. Without the
            // placeholder, C's row would be given B.
            entryViews_.emplace_back();
            KivoLogger::LogErrorFormat("Could not find prefab that matches type {0}.",
                                       type ? type->name() : std::string("(none)"));
            continue;
        }
        Node* copy = Instantiate(found->second, content);
        entryViews_.emplace_back(copy ? copy->GetComponent<KivoListViewEntryBase>() : nullptr);
    }
    // Populated only once every row exists: a header gathers the rows after it into its section.
    for (size_t i = 0; i < entryViews_.size(); ++i)
        if (KivoListViewEntryBase* row = entryViews_[i].get()) row->PopulateWithData(models[i]);
    // Laid out now, so that the scroll view's next late update measures the real list at its top:
    // measured before the frame's layout, a list that grows reads as scrolled past its end, springs
    // and coasts on, and its first rows end up under the title band.
    if (scrollRect && scrollRect->content) {
        // Fitting comes before the reset because it can change the content height, and the top has
        // to be found for the final height.
        FitRowsToContent();
        scrollRect->StopMovement();
        ResetScrollRect();
    }
}

// Needs the layout to be active for its texts to measure, which is why HandleScreenSizeChanged
// calls it again when a hidden layout comes on display. The first canvas update gives the rows
// their width; text wrapping, and so row height, depends on it.
void KivoListViewElements::FitRowsToContent() {
    if (!scrollRect || !scrollRect->content) return;
    Canvas::ForceUpdateCanvases();
    // Now that the rows have their width, a row whose texts wrap grows, and its section with it.
    bool grew = false;
    // Empty entries are passed over. A collapsed section is left at its collapsed height; an open
    // one is recalculated for each of its rows that grew.
    for (const Ref<KivoListViewEntryBase>& row : entryViews_)
        if (row && row->FitHeightToContent()) {
            grew = true;
            if (Node* parent = row->node().parent())
                if (auto* section = parent->GetComponent<KivoListViewCollabsibleContainer>())
                    if (!section->isCollapsed) section->RecalculateContainerHeight();
        }
    // The second pass is needed only after a row grew, and it must come before the panel is
    // fitted, because that step reads the content height.
    if (grew) Canvas::ForceUpdateCanvases();
    FitPanelToShortList();
}

// A tablet's list floats as a panel over the table: a list shorter than the panel takes it in to
// its rows, rather than leaving an empty sheet under them.
void KivoListViewElements::FitPanelToShortList() {
    if (IsPhoneLayout() || !scrollRect || !scrollRect->content || !presentationTarget) return;
    auto* panel = presentationTarget->node().transformAs<RectTransform>();
    // With both vertical anchors at the same height, sizeDelta.y is the panel's height. On a panel
    // stretched between anchors it would be a difference from the parent's size, so such panels
    // are left alone.
    if (!panel || panel->anchorMin().y != panel->anchorMax().y) return;
    // A negative panelHeight_ means not yet recorded. The authored height is taken once, before
    // the first shrink, so later calls do not mistake a shrunken panel for the original.
    if (panelHeight_ < 0) panelHeight_ = panel->sizeDelta().y;
    // Back to full height before measuring, so that a list which has grown gets its room back and
    // repeated calls do not shrink the panel further.
    panel->setSizeDelta({panel->sizeDelta().x, panelHeight_});
    Canvas::ForceUpdateCanvases();
    // With a panel of 800, a viewport of 600 and content of 450, spare is 150 and the panel
    // becomes 650. With content of 700, spare is -100 and the panel stays at 800, leaving the list
    // to scroll.
    const float spare = scrollRect->viewBounds().height - scrollRect->content->rect().height;
    if (spare <= 0) return;
    panel->setSizeDelta({panel->sizeDelta().x, panelHeight_ - spare});
    Canvas::ForceUpdateCanvases();
}

// The action also receives null, for entries whose model had no matching template, so it must
// check its argument.
void KivoListViewElements::ForEachEntryView(const std::function<void(KivoListViewEntryBase*)>& action) {
    if (!action || entryViews_.empty()) return;
    for (const Ref<KivoListViewEntryBase>& row : entryViews_) action(row.get());
}

void KivoListViewElements::Refresh() {
    for (const Ref<KivoListViewEntryBase>& row : entryViews_)
        if (row) row->Refresh();
}

// Adds a listener beside those already on the button; a second call does not replace the first.
void KivoListViewElements::SetDoneButtonCallback(Action action) {
    if (doneButton) doneButton->onClick.AddListener(std::move(action));
}

// Replaces the previous callback, unlike the done button's. The listener set up in OnCreated calls
// it, and only while the content overflows.
void KivoListViewElements::SetScrollRectValueChangedCallback(Action action) { scrollChanged_ = std::move(action); }

void KivoListViewElements::ResetScrollRect() {
    if (scrollRect) ScrollRectExtensions::ResetToTop(*scrollRect);
}

void KivoListViewElements::AttachUIAtBottomOfHeader(RectTransform* ui) {
    if (attachedHeaderUI && headerArea) {
        DetatchHeaderUI();
        return;
    }
    if (!ui || !headerArea) return;
    attachedHeaderUI = ui;
    ui->SetParent(headerArea.get(), false);
    // The count already includes ui, so this puts it second to last: a header that had three
    // children now has four, ui takes index 2 and one child stays after it.
    ui->SetSiblingIndex(static_cast<int>(headerArea->childCount()) - 2);
    // The rebuild gives ui its laid-out height first; the background is then shifted by that
    // height. DetatchHeaderUI sets the shift back to 0.
    if (IsPhoneLayout()) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(headerArea.get());
        if (headerBackground)
            headerBackground->setAnchoredPosition({headerBackground->anchoredPosition().x, ui->rect().height});
    }
}

// Takes the UI out of the header without destroying it; from then on it has no parent, and its
// fate is up to whoever attached it. Does nothing when nothing is attached.
void KivoListViewElements::DetatchHeaderUI() {
    if (!attachedHeaderUI) return;
    attachedHeaderUI->SetParent(nullptr, true);
    attachedHeaderUI = nullptr;
    if (IsPhoneLayout() && headerBackground)
        headerBackground->setAnchoredPosition({headerBackground->anchoredPosition().x, 0});
}

void KivoListViewElements::SetHeaderLabelMinHeight(float height) {
    if (headerLabelLayoutElement) headerLabelLayoutElement->setMinHeight(height);
}

// The height given excludes the top safe area, which is added here: 100 with an offset of 44 makes
// the background 144 high.
void KivoListViewElements::SetHeaderBackgroundHeight(float height) {
    if (!headerBackground) return;
    headerBackground->setSizeDelta({headerBackground->sizeDelta().x, KivoUIManagerBase::safeAreaTopOffset() + height});
}

// Moves the top edge of the scroll area to the header's lower edge, for covering layouts. The
// header is rebuilt first so that its height reflects the banner's current state; a header 180
// high gives a top offset of -180. Showing and hiding share this path, so the list moves down and
// back up by the same rule.
void KivoListViewElements::FitHeaderToBanner() {
    if (!isCovering() || !headerArea) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(headerArea.get());
    if (scrollArea) scrollArea->setOffsetMax({scrollArea->offsetMax().x, -headerArea->rect().height});
}

void KivoListViewElements::OnBannerAdShown() { FitHeaderToBanner(); }
void KivoListViewElements::OnBannerAdHidden() { FitHeaderToBanner(); }

// ---------------------------------------------------------------- controller

bool KivoListViewController::IsTablet() const { return DeviceIsTablet(); }

// Both callbacks go to every layout, hidden ones included, so the buttons still work after the
// device turns.
void KivoListViewController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoListViewElements& e) {
        e.SetDoneButtonCallback({this, &KivoListViewController::OnDoneButtonPressed});
        e.SetScrollRectValueChangedCallback({this, &KivoListViewController::OnScrollRectValueChanged});
    });
    rootGroup = node().GetComponent<CanvasGroup>();
}

// The displayed layout is noted before and after the base class reacts, which tells a mere resize
// from a change of layout. A resize keeps the scroll position; a newly displayed layout is fitted
// and starts at its top.
void KivoListViewController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoListViewElements* before = currentlyDisplayedElement();
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    KivoListViewElements* shown = currentlyDisplayedElement();
    if (!shown) return;
    if (Transform* target = shown->GetPresentationTarget()) target->setLocalPosition({0, 0, 0});
    if (shown != before) {
        // Its rows were added while it was hidden, where a row cannot measure its texts.
        shown->FitRowsToContent();
        shown->ResetScrollRect();
    }
}

bool KivoListViewController::clickingDimmerDismissesView() { return IsTablet(); }

// Takes the same route as the done button, so the owner of that callback decides what happens. The
// view does not dismiss itself here.
void KivoListViewController::ViewDismissedByClickingDimmer() {
    DelegateExtensions::InvokeNullCheck(delOnDoneButtonPressed);
}

// Without a CanvasGroup on the root there is no fade. A fade still running is removed first, or
// two tweens would write the same alpha when a dismissal follows closely on a showing. The easing
// arrives as an integer because the header merely forward-declares the tweener class that holds
// the enum.
void KivoListViewController::FadeRoot(float from, float to, int32_t easing) {
    if (!rootGroup) return;
    if (fade_) fade_->Remove(false, false);
    fade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(from, to, rootGroup, TABLET_ALPHA_DURATION, 0,
                                                        static_cast<KivoTweenerBase::TweenEasing>(easing), nullptr,
                                                        KivoTweenerBase::PlayStyle::Once);
    fade_->Start();
}

// Runs before the presentation: all layouts return to the top, and each hidden one that has a
// target and parameters is placed by sampling its present tween at its end.
void KivoListViewController::ViewWillBeShown() {
    auto ui = KivoUIManagerBase::instance();
    KivoListViewElements* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoListViewElements& e) {
        e.ResetScrollRect();
        if (&e == shown || !ui) return;
        // Hidden layouts stand where the shown one will stand, in case the device turns meanwhile.
        Transform* target = e.GetPresentationTarget();
        KivoPresentationParams* params = e.GetPresentationParams();
        if (!target || !params) return;
        if (Shared<KivoTweenerBase> tween = ui->CreateTweener(*target, params->presentParameters, false, nullptr))
            tween->SampleTween(1, false);
    });
    if (IsTablet() && showHideAlphaTweensEnabledForTablet)
        FadeRoot(0, 1, static_cast<int32_t>(KivoTweenerBase::TweenEasing::Linear));
}

void KivoListViewController::ViewWasShown() { viewWasShown = true; }

void KivoListViewController::ViewWillBeDismissed() {
    // The callback is moved out and cleared before it runs, so it fires once, and a new one that
    // it installs while running is kept for the next dismissal.
    Callback once = std::move(delOnViewWillBeDismissed);
    delOnViewWillBeDismissed = nullptr;
    DelegateExtensions::InvokeNullCheck(once);
    if (IsTablet() && showHideAlphaTweensEnabledForTablet)
        FadeRoot(1, 0, static_cast<int32_t>(KivoTweenerBase::TweenEasing::QuadOut));
}

void KivoListViewController::ViewWasDismissed() {
    // Lets the next showing report its first scroll again.
    viewWasScrolled = false;
    if (destroyOnDismiss) Destroy(&node());
}

// Reports the press as handled even when no callback is set.
bool KivoListViewController::HandleBackButtonPressed() {
    DelegateExtensions::InvokeNullCheck(delOnDoneButtonPressed);
    return true;
}

KivoPresentationParams* KivoListViewController::GetPresentationParams() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoListViewController::GetPresentationTarget() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}

bool KivoListViewController::ShouldShowBannerAd() {
    auto* shown = currentlyDisplayedElement();
    return shown && shown->areBannerAdsSupported();
}

BannerAdPosition KivoListViewController::GetBannerAdPosition() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->bannerAdPosition() : BannerAdPosition::TopCenter;
}

// Goes to all layouts that support banners and not just the displayed one, so that turning the
// device finds the banner in place. The header is fitted after Show, once the strip's state has
// changed.
void KivoListViewController::ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& banner) {
    ForEachLayout([&banner](KivoListViewElements& e) {
        if (!e.bannerAdView || !e.areBannerAdsSupported()) return;
        e.bannerAdView->Show(banner);
        e.OnBannerAdShown();
    });
}

void KivoListViewController::HideBannerAd() {
    ForEachLayout([](KivoListViewElements& e) {
        if (!e.bannerAdView) return;
        e.bannerAdView->Hide();
        e.OnBannerAdHidden();
    });
}

// Switches the node alone; the header and the scroll area are not fitted again, as they are by
// ShowBannerAd and HideBannerAd.
void KivoListViewController::ToggleBannerAdSceneObject(bool isActive) {
    ForEachLayout([isActive](KivoListViewElements& e) {
        if (e.bannerAdView) e.bannerAdView->node().SetActive(isActive);
    });
}

bool KivoListViewController::IsCovering() {
    auto* shown = currentlyDisplayedElement();
    return shown && shown->isCovering();
}

// Writes the texts straight to the labels; the LocString overload sets an id on the LocalizeText
// components instead.
void KivoListViewController::SetLabelStrings(std::string_view title, std::string_view doneText) {
    ForEachLayout([&](KivoListViewElements& e) {
        if (e.titleLabel) e.titleLabel->setText(title);
        if (e.doneButtonLabel) e.doneButtonLabel->setText(doneText);
    });
}

void KivoListViewController::SetLabelStrings(const LocString& title, const LocString& doneText) {
    ForEachLayout([&](KivoListViewElements& e) {
        if (e.titleLocalizeText) e.titleLocalizeText->SetOverrideId(title);
        if (e.doneButtonLocalizeText) e.doneButtonLocalizeText->SetOverrideId(doneText);
    });
}

// Makes the button active as well as labelling it. Each call adds another listener, so configuring
// twice runs both callbacks on a press. onPressed is copied and not moved, since several layouts
// may need it.
void KivoListViewController::ConfigureResetButton(std::string_view title, Callback onPressed) {
    ForEachLayout([&](KivoListViewElements& e) {
        if (!e.resetButton) return;
        e.resetButton->node().SetActive(true);
        if (e.resetButton->label) e.resetButton->label->setText(title);
        e.resetButton->onClick.AddListener(onPressed);
    });
}

void KivoListViewController::ConfigureResetButton(const LocString& title, Callback onPressed) {
    ForEachLayout([&](KivoListViewElements& e) {
        if (!e.resetButton) return;
        e.resetButton->node().SetActive(true);
        if (e.resetButtonLocalizeText) e.resetButtonLocalizeText->SetOverrideId(title);
        e.resetButton->onClick.AddListener(onPressed);
    });
}

void KivoListViewController::OnDoneButtonPressed() { DelegateExtensions::InvokeNullCheck(delOnDoneButtonPressed); }

// Fires delOnFirstScrolled once per showing. A normalized position of 1 is the top, so 0.98 counts
// as scrolled while a rounding error at the top does not. Movement before ViewWasShown, such as
// the reset in ViewWillBeShown, is ignored.
void KivoListViewController::OnScrollRectValueChanged() {
    if (!viewWasShown || viewWasScrolled) return;
    auto* shown = currentlyDisplayedElement();
    if (!shown || !shown->scrollRect) return;
    if (shown->scrollRect->verticalNormalizedPosition() < 1 - FLT_EPSILON) {
        viewWasScrolled = true;
        DelegateExtensions::InvokeNullCheck(delOnFirstScrolled);
    }
}

void KivoListViewController::AddEntries(const Models& models) {
    ForEachLayout([&](KivoListViewElements& e) { e.AddEntries(models); });
}

// Visits a model once however many rows show it: ten models in two layouts make twenty rows but
// ten calls. Models are told apart by address, so two with the same ID are both visited. A model
// with no row in any layout is not reached.
void KivoListViewController::ForEachEntryModel(const std::function<void(KivoListViewEntryModelBase&)>& action) {
    if (!action) return;
    std::unordered_set<const KivoListViewEntryModelBase*> seen;
    ForEachLayout([&](KivoListViewElements& e) {
        for (const Ref<KivoListViewEntryBase>& row : e.entryViews()) {
            if (!row || !row->dataModel) continue;
            if (!seen.insert(row->dataModel.get()).second) continue;
            action(*row->dataModel);
        }
    });
}

// Returns plain pointers that do not keep the rows alive; use them at once and do not store them.
// An unknown ID gives an empty list.
std::vector<KivoListViewEntryBase*> KivoListViewController::GetAllListViewEntriesForID(std::string_view id) {
    std::vector<KivoListViewEntryBase*> found;
    ForEachLayout([&](KivoListViewElements& e) {
        for (const Ref<KivoListViewEntryBase>& row : e.entryViews())
            if (row && row->dataModel && row->dataModel->ID == id) found.push_back(row.get());
    });
    return found;
}

void KivoListViewController::ForEachEntryWithID(std::string_view id,
                                                const std::function<void(KivoListViewEntryBase&)>& action) {
    if (!action) return;
    for (KivoListViewEntryBase* row : GetAllListViewEntriesForID(id)) action(*row);
}

namespace {
// Changes the model behind each matching row, then repopulates that row. Layouts share models, so
// write can run several times on the same one and must give the same result each time; the setters
// below therefore copy their values instead of moving them. Rows whose model is not a TModel are
// skipped.
template <class TModel, class F>
void UpdateRows(KivoListViewController& list, std::string_view id, F&& write) {
    list.ForEachEntryWithID(id, [&](KivoListViewEntryBase& row) {
        auto model = row.dataModel.As<TModel>();
        if (!model) return;
        write(*model);
        row.PopulateWithData(row.dataModel);
    });
}
}  // namespace

void KivoListViewController::UpdateEntrySettingName(std::string_view id, std::string name) {
    UpdateRows<KivoListViewEntryModelSettingBase>(*this, id, [&](auto& m) { m.name = name; });
}
void KivoListViewController::UpdateEntrySettingDescription(std::string_view id, std::string description) {
    UpdateRows<KivoListViewEntryModelSettingBase>(*this, id, [&](auto& m) { m.description = description; });
}
void KivoListViewController::UpdateEntrySettingOnSelected(std::string_view id, std::function<void()> action) {
    UpdateRows<KivoListViewEntryModelSettingBase>(*this, id, [&](auto& m) { m.onSelected = action; });
}
void KivoListViewController::UpdateEntryToggleLabels(std::string_view id, const std::vector<std::string>& labels) {
    UpdateRows<KivoListViewEntryModelToggleGroup>(*this, id, [&](auto& m) { m.multiSelectionOptions = labels; });
}

// Sets the row's node directly and leaves the model as it is. If the model has a visible getter,
// the next populate applies that getter's answer over this one.
void KivoListViewController::ToggleEntrySetting(std::string_view id, bool isActive) {
    ForEachEntryWithID(id, [isActive](KivoListViewEntryBase& row) {
        row.node().SetActive(isActive);
        // A row inside an open section: the section follows its new height at once.
        if (Node* parent = row.node().parent())
            if (auto* section = parent->GetComponent<KivoListViewCollabsibleContainer>())
                if (!section->isCollapsed) section->RecalculateContainerHeight();
    });
}

void KivoListViewController::Refresh() {
    ForEachLayout([](KivoListViewElements& e) { e.Refresh(); });
}

// Rows under this ID whose model is not a setting are left untouched.
void KivoListViewController::RefreshEntry(std::string_view id) {
    ForEachEntryWithID(id, [](KivoListViewEntryBase& row) {
        if (row.dataModel.As<KivoListViewEntryModelSettingBase>()) row.Refresh();
    });
}

// The cast gives null for empty entries and for rows of other classes, so both drop out. The state
// is set before Refresh so that the header redraws with the new one.
void KivoListViewController::SetAllHeadersCollapseState(bool collapse) {
    ForEachLayout([collapse](KivoListViewElements& e) {
        for (const Ref<KivoListViewEntryBase>& row : e.entryViews())
            if (auto* header = dynamic_cast<KivoListViewEntryViewHeader*>(row.get())) {
                header->SetCollapsibleContainerState(collapse);
                header->Refresh();
            }
    });
}

// Applies to each header with this ID in all layouts, keeping hidden ones in step with the
// displayed one. Headers whose model is missing or not collapsible are passed over.
void KivoListViewController::SetHeaderCollapseState(std::string_view id, bool collapse) {
    ForEachLayout([&](KivoListViewElements& e) {
        for (const Ref<KivoListViewEntryBase>& row : e.entryViews()) {
            auto* header = dynamic_cast<KivoListViewEntryViewHeader*>(row.get());
            if (!header || !header->typedModel || !header->typedModel->isCollapsible) continue;
            if (header->typedModel->ID != id) continue;
            header->SetCollapsibleContainerState(collapse);
            header->Refresh();
        }
    });
}
