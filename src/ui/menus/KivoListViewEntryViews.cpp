/*
 * Turns list row models into row views: each model names the view class that draws it, and that
 * view's PopulateWithData copies the model's texts, icon, value and actions into its widgets. User
 * input goes the other way, from widget listeners through the view into the model's callbacks,
 * with setters called only when the new value differs from what the getter reports. Headers also
 * gather the rows that follow them into a foldable section, built the first time its state is set
 * and animated by tweens on alpha, arrow and height. A section's height is held as a fixed number
 * measured from its rows, so it must be measured again when they change while it is open.
 * Populating can run again on the same view, which is why listeners are removed before being added
 * and widgets hidden earlier are shown again.
 */
#include "ui/menus/KivoListViewEntryViews.h"

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayout.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/LocalizeText.h"
#include "util/ui/RectTransformExtensions.h"

// ---------------------------------------------------------------- models

const TypeInfo& KivoListViewEntryModelHeader::viewType() const { return KivoListViewEntryViewHeader::StaticType(); }
// The type returned here ties a model to its view. A model class that inherits another's viewType
// would be drawn by that class's view, so the derived toggle and choice models each override it.
const TypeInfo& KivoListViewEntryModelSpacer::viewType() const { return KivoListViewEntryViewSpacer::StaticType(); }
const TypeInfo& KivoListViewEntryModelLink::viewType() const { return KivoListViewEntryViewLink::StaticType(); }
const TypeInfo& KivoListViewEntryModelStat::viewType() const { return KivoListViewEntryViewStat::StaticType(); }
const TypeInfo& KivoListViewEntryModelToggle::viewType() const { return KivoListViewEntryViewToggle::StaticType(); }
const TypeInfo& KivoListViewEntryModelToggleLink::viewType() const {
    return KivoListViewEntryViewToggleLink::StaticType();
}
const TypeInfo& KivoListViewEntryModelToggleGroup::viewType() const {
    return KivoListViewEntryViewToggleGroup::StaticType();
}
const TypeInfo& KivoListViewEntryModelToggleGroupLarge::viewType() const {
    return KivoListViewEntryViewToggleGroupLarge::StaticType();
}

// Member-by-member copies; the argument lists are copied with them.
Shared<KivoListViewEntryModelSettingBase> KivoListViewEntryModelLink::Clone() const {
    return MakeShared<KivoListViewEntryModelLink>(*this);
}
Shared<KivoListViewEntryModelSettingBase> KivoListViewEntryModelStat::Clone() const {
    return MakeShared<KivoListViewEntryModelStat>(*this);
}
Shared<KivoListViewEntryModelSettingBase> KivoListViewEntryModelToggle::Clone() const {
    return MakeShared<KivoListViewEntryModelToggle>(*this);
}
// Overridden again although the base toggle already has a Clone. The inherited one would build a
// plain toggle from this object, and the copy would then be drawn by the plain toggle's view.
Shared<KivoListViewEntryModelSettingBase> KivoListViewEntryModelToggleLink::Clone() const {
    return MakeShared<KivoListViewEntryModelToggleLink>(*this);
}
Shared<KivoListViewEntryModelSettingBase> KivoListViewEntryModelToggleGroup::Clone() const {
    return MakeShared<KivoListViewEntryModelToggleGroup>(*this);
}
Shared<KivoListViewEntryModelSettingBase> KivoListViewEntryModelToggleGroupLarge::Clone() const {
    return MakeShared<KivoListViewEntryModelToggleGroupLarge>(*this);
}

// ---------------------------------------------------------------- registration

namespace {
// Registers the members the setting rows have in common under the same field names. It is a
// template so that each member pointer is named through the concrete view class T.
template <class T>
void ReflectSettingRow(Reflector<T>& r) {
    r.OwnNode(false);
    r.Field("nameLabel", &T::nameLabel);
    r.Field("nameLocalizeText", &T::nameLocalizeText);
    r.Field("descriptionLabel", &T::descriptionLabel);
    r.Field("descriptionLocalizeText", &T::descriptionLocalizeText);
    r.Field("button", &T::button);
}

// Without a UI manager the device counts as a phone, so sections get the phone indent.
bool DeviceIsTablet() {
    auto ui = KivoUIManagerBase::instance();
    return ui && ui->isTablet();
}

// Stays silent when either the hooks or the audio manager is missing, so a setting can still be
// changed without sound.
void PlaySettingChangedSound() {
    if (auto hooks = KivoCoreAudioHooks::instance())
        if (auto audio = KivoAudioManager::instance())
            audio->PlayAudioHook(&hooks->defaultSettingChangedSound, nullptr, 0, 1, 1);
}
}  // namespace

// The list pointer, the tween handles and the in-progress flag are not registered. They are
// runtime state: BuildContainer sets the list, and Collapse and Expand manage the rest.
REFLECT(KivoListViewCollabsibleContainer) {
    r.OwnNode(false);
    r.Field("layoutElement", &KivoListViewCollabsibleContainer::layoutElement);
    r.Field("canvasGroup", &KivoListViewCollabsibleContainer::canvasGroup);
    r.Field("arrow", &KivoListViewCollabsibleContainer::arrow);
    r.Field("isCollapsed", &KivoListViewCollabsibleContainer::isCollapsed);
}

REFLECT(KivoListViewEntryViewHeader) {
    r.OwnNode(false);
    r.Field("headerLabel", &KivoListViewEntryViewHeader::headerLabel);
    r.Field("headerLocText", &KivoListViewEntryViewHeader::headerLocText);
    r.Field("arrow", &KivoListViewEntryViewHeader::arrow);
    r.Field("button", &KivoListViewEntryViewHeader::button);
    r.Op("ToggleCollapsibleContainer", &KivoListViewEntryViewHeader::ToggleCollapsibleContainer);
}
REFLECT(KivoListViewEntryViewSpacer) { r.OwnNode(false); }
REFLECT(KivoListViewEntryViewLink) {
    ReflectSettingRow(r);
    r.Field("icon", &KivoListViewEntryViewLink::icon);
    r.Field("arrow", &KivoListViewEntryViewLink::arrow);
}
REFLECT(KivoListViewEntryViewStat) {
    ReflectSettingRow(r);
    r.Field("statLabel", &KivoListViewEntryViewStat::statLabel);
}
REFLECT(KivoListViewEntryViewToggle) {
    ReflectSettingRow(r);
    r.Field("icon", &KivoListViewEntryViewToggle::icon);
    r.Field("checkBox", &KivoListViewEntryViewToggle::checkBox);
    r.Field("radioCheckBox", &KivoListViewEntryViewToggle::radioCheckBox);
}
REFLECT(KivoListViewEntryViewToggleLink) { r.OwnNode(false); }
REFLECT(KivoListViewEntryViewToggleGroup) {
    ReflectSettingRow(r);
    r.Field("toggleGroup", &KivoListViewEntryViewToggleGroup::toggleGroup);
}
REFLECT(KivoListViewEntryViewToggleGroupLarge) { r.OwnNode(false); }

// ---------------------------------------------------------------- setting rows

template <class TModel>
void KivoListViewEntryViewSettingBase<TModel>::HookButton() {
    if (!button) return;
    // The listeners are bound to the view, not to a model. A press looks up the current
    // typedModel, so filling the row with another model needs no new hook.
    button->onClick.AddListener({this, &KivoListViewEntryViewSettingBase::ListEntryPressed});
    button->onLongPress.AddListener({this, &KivoListViewEntryViewSettingBase::ListEntryLongPressed});
}

template <class TModel>
void KivoListViewEntryViewSettingBase<TModel>::ListEntryPressed() {
    // Both checks matter: a press can come before the row has a model, and calling an empty
    // std::function throws.
    if (this->typedModel && this->typedModel->onSelected) this->typedModel->onSelected();
}

template <class TModel>
void KivoListViewEntryViewSettingBase<TModel>::ListEntryLongPressed() {
    if (this->typedModel && this->typedModel->onLongPressed) this->typedModel->onLongPressed();
}

template <class TModel>
void KivoListViewEntryViewSettingBase<TModel>::PopulateWithData(Shared<KivoListViewEntryModelBase> model) {
    // The base call comes first because it provides typedModel. The parameter has been moved from
    // after this line, so everything below reads the typed pointer instead.
    KivoListViewEntryViewBase<TModel>::PopulateWithData(std::move(model));
    TModel* m = this->typedModel.get();
    if (!m) return;
    // A valid localized id wins over the plain name, but only if the row has a localizer to show
    // it; otherwise the plain name is used.
    if (m->nameLocString.IsValid() && nameLocalizeText)
        nameLocalizeText->SetOverrideId(m->nameLocString, m->nameLocStringArgs);
    else if (nameLabel)
        nameLabel->setText(m->name);
    if (m->descriptionLocString.IsValid() && descriptionLocalizeText) {
        // Where label and localizer share a node, an earlier fill with an empty description has
        // left that node inactive, so it is switched on before the text is set.
        descriptionLocalizeText->node().SetActive(true);
        descriptionLocalizeText->SetOverrideId(m->descriptionLocString, m->descriptionLocStringArgs);
    } else if (descriptionLabel) {
        descriptionLabel->setText(m->description);
        // An empty description takes no room, so the name stands centred in its row.
        descriptionLabel->node().SetActive(!m->description.empty());
    } else if (!m->description.empty())
        KivoLogger::LogErrorFormat("No description label has been assigned for the {0} prefab", this->node().name());
    // The model decides whether the row reacts. Links and toggles answer true, while statistics
    // and choice rows keep the default false, so a choice is made through its toggle group and not
    // through the row button.
    if (button) button->setInteractable(m->interactable());
}

template <class TModel>
bool KivoListViewEntryViewSettingBase<TModel>::FitHeightToContent() {
    // A missing, empty or hidden description needs no extra room. The result tells the caller
    // whether heights were changed, so each early exit returns false with the row untouched.
    if (!descriptionLabel || descriptionLabel->text().empty() || !descriptionLabel->node().activeInHierarchy())
        return false;
    Node* textsNode = descriptionLabel->node().parent();
    auto* texts = textsNode ? textsNode->transformAs<RectTransform>() : nullptr;
    auto* textsElement = textsNode ? textsNode->GetComponent<LayoutElement>() : nullptr;
    auto* row = this->template GetComponent<LayoutElement>();
    if (!texts || !textsElement || !row) return false;
    // The preferred height read below depends on how the text wraps at its current width, so the
    // layout has to be brought up to date first.
    LayoutRebuilder::ForceRebuildLayoutImmediate(texts);
    // The row keeps the margin it was authored with around its texts, and a little air as they wrap.
    constexpr float WRAPPED_TEXT_AIR = 32;
    const float margin = row->minHeight() - textsElement->minHeight();
    const float needed = LayoutUtility::GetPreferredHeight(texts) + margin + WRAPPED_TEXT_AIR;
    // The half unit of tolerance keeps rounding differences from counting as growth. Rows are only
    // ever made taller here: a smaller need leaves the present height alone.
    if (needed <= row->minHeight() + 0.5f) return false;
    textsElement->setMinHeight(needed - margin - WRAPPED_TEXT_AIR);
    row->setMinHeight(needed);
    row->setPreferredHeight(needed);
    return true;
}

template <class TModel>
void KivoListViewEntryViewSettingBase<TModel>::AddBadgeToButton(int badgeCount) {
    if (!button) return;
    // A count of zero shows a fixed mark instead of a digit, for a badge that only calls for
    // attention; a count of 3 shows "3".
    if (KivoBadge* badge = KivoBadge::Attach(&button->transform(), false))
        badge->SetContent(badgeCount == 0 ? std::string("\xE2\x80\xA2") : std::to_string(badgeCount));
}

template <class TModel>
void KivoListViewEntryViewSettingBase<TModel>::RemoveBadgeFromButton() {
    if (button) KivoBadge::Remove(&button->transform());
}

template <class TModel>
void KivoListViewEntryViewSettingWithIcon<TModel>::PopulateWithData(Shared<KivoListViewEntryModelBase> model) {
    KivoListViewEntryViewSettingBase<TModel>::PopulateWithData(std::move(model));
    // Must follow the base call, because SetIcon looks in typedModel for an overriding sprite
    // before it considers the index.
    if (this->typedModel) SetIcon(this->typedModel->iconImageIndex);
}

template <class TModel>
void KivoListViewEntryViewSettingWithIcon<TModel>::SetIcon(int index) {
    if (!icon) return;
    // A sprite set on the model takes precedence, and the index is then not used at all.
    if (this->typedModel && this->typedModel->overriddenSettingsIcon) {
        icon->SetTargetImage(this->typedModel->overriddenSettingsIcon);
        return;
    }
    Node* parent = icon->node().parent();
    // The parent is hidden rather than the icon itself, so whatever surrounds the icon goes with
    // it. The model's default index of -1 ends up here.
    if (index < 0) {
        if (parent) parent->SetActive(false);
        return;
    }
    // An earlier fill with a negative index may have hidden the parent, so it is shown again
    // before the image is swapped.
    if (parent) parent->SetActive(true);
    icon->SwapTo(index);
}

// The template bodies live in this source file, so other translation units can link against them
// only through these instantiations. A setting row built on a new model type needs its own line
// here, and a second one below if it shows an icon.
template class KivoListViewEntryViewSettingBase<KivoListViewEntryModelLink>;
template class KivoListViewEntryViewSettingBase<KivoListViewEntryModelStat>;
template class KivoListViewEntryViewSettingBase<KivoListViewEntryModelToggle>;
template class KivoListViewEntryViewSettingBase<KivoListViewEntryModelToggleGroup>;
template class KivoListViewEntryViewSettingWithIcon<KivoListViewEntryModelLink>;
template class KivoListViewEntryViewSettingWithIcon<KivoListViewEntryModelToggle>;

// ---- link, statistic

void KivoListViewEntryViewLink::PopulateWithData(Shared<KivoListViewEntryModelBase> model) {
    KivoListViewEntryViewSettingWithIcon::PopulateWithData(std::move(model));
    // Only onSelected counts as an action. A link without it is still listed, but with its button
    // disabled and no arrow to suggest that it leads somewhere.
    const bool hasAction = typedModel && typedModel->onSelected;
    if (button) button->setEnabled(hasAction);
    if (arrow) arrow->SetActive(hasAction);
}

void KivoListViewEntryViewStat::PopulateWithData(Shared<KivoListViewEntryModelBase> model) {
    KivoListViewEntryViewSettingBase::PopulateWithData(std::move(model));
    // The figure is fetched once per fill and does not follow later changes; the row must be
    // populated again to show a new value.
    if (statLabel && typedModel && typedModel->stat) statLabel->setText(typedModel->stat());
}

// ---- toggle

void KivoListViewEntryViewToggle::HookButton() {
    if (!button) return;
    // Replaces the hooking of the plain setting row: a press flips the switch instead of running
    // onSelected, and no long press listener is added.
    button->onClick.AddListener({this, &KivoListViewEntryViewToggle::OnRowPressed});
}

// The press only moves the toggles and never writes to the model itself. The write happens in
// OnToggleValueChanged, so tapping the row and tapping the toggle follow the same path.
void KivoListViewEntryViewToggle::OnRowPressed() {
    // Only the shown toggle listens, so one flip reaches the model.
    if (checkBox) checkBox->setIsOn(!checkBox->isOn());
    if (radioCheckBox) radioCheckBox->setIsOn(!radioCheckBox->isOn());
}

void KivoListViewEntryViewToggle::PopulateWithData(Shared<KivoListViewEntryModelBase> model) {
    KivoListViewEntryViewSettingWithIcon::PopulateWithData(std::move(model));
    if (!typedModel) return;
    // A model without a getter reads as off, here and in OnToggleValueChanged, so both compare
    // against the same value.
    const bool value = typedModel->getCheckBoxValue ? typedModel->getCheckBoxValue() : false;
    // On a refill the previous listener is still attached at this point. If a check box reports
    // the change, OnToggleValueChanged finds it equal to the getter's value and returns without
    // writing or playing a sound.
    if (checkBox) checkBox->setIsOn(value);
    if (radioCheckBox) radioCheckBox->setIsOn(value);
    const Delegate<void(bool)> listener{this, &KivoListViewEntryViewToggle::OnToggleValueChanged};
    // Removed from both toggles before being added to one. This keeps a single registration
    // however often the row is filled, and moves it to the other toggle when the new model has a
    // different displayAsRadioButton.
    if (checkBox) checkBox->onValueChanged.RemoveListener(listener);
    if (radioCheckBox) radioCheckBox->onValueChanged.RemoveListener(listener);
    Toggle* listened = typedModel->displayAsRadioButton ? radioCheckBox.get() : checkBox.get();
    if (listened) listened->onValueChanged.AddListener(listener);
    if (checkBox) checkBox->node().SetActive(!typedModel->displayAsRadioButton);
    if (radioCheckBox) radioCheckBox->node().SetActive(typedModel->displayAsRadioButton);
}

void KivoListViewEntryViewToggle::OnToggleValueChanged(bool value) {
    if (!typedModel) return;
    if (typedModel->displayAsRadioButton && !value) {
        // A radio button is not turned off by a tap: show the model's state again.
        Refresh();
        return;
    }
    const bool current = typedModel->getCheckBoxValue ? typedModel->getCheckBoxValue() : false;
    // Stops echoes of values the model already holds. With the getter at false, a flip to true
    // calls the setter and plays the sound; a report of false ends here.
    if (value == current) return;
    if (typedModel->setCheckBoxValue) typedModel->setCheckBoxValue(value);
    PlaySettingChangedSound();
}

// ---- choice

void KivoListViewEntryViewToggleGroup::PopulateWithData(Shared<KivoListViewEntryModelBase> model) {
    KivoListViewEntryViewSettingBase::PopulateWithData(std::move(model));
    if (!typedModel || !toggleGroup) return;
    // Without a getter the first option, index 0, is taken as selected.
    const int selection = typedModel->getSelection ? typedModel->getSelection() : 0;
    // The group is populated once and afterwards only gets new labels and a new selection. The
    // handler is bound to this view and reads typedModel when called, so it stays valid when the
    // model changes.
    if (toggleGroup->IsInitialized()) {
        toggleGroup->SetToggleLabels(typedModel->multiSelectionOptions);
        toggleGroup->SetToggleActive(selection);
    } else {
        toggleGroup->Populate(typedModel->multiSelectionOptions, selection);
        // Assigned after Populate, so a selection reported while the group is being set up does
        // not reach the model through this handler.
        toggleGroup->onSelectionChanged = {this, &KivoListViewEntryViewToggleGroup::OnSelectionChanged};
    }
}

void KivoListViewEntryViewToggleGroup::OnSelectionChanged(int index) {
    if (!typedModel) return;
    const int current = typedModel->getSelection ? typedModel->getSelection() : 0;
    // Choosing the current option again does nothing. With selection 2, a report of 2 is dropped,
    // while a report of 0 calls setSelection(0) and plays the sound.
    if (index == current) return;
    if (typedModel->setSelection) typedModel->setSelection(index);
    PlaySettingChangedSound();
}

// ---------------------------------------------------------------- header and its section

void KivoListViewEntryViewHeader::OnCreated() {
    // Hooked on creation and not on populating, because a second listener would fold and unfold
    // the section with one press.
    if (button) button->onClick.AddListener({this, &KivoListViewEntryViewHeader::ToggleCollapsibleContainer});
}

void KivoListViewEntryViewHeader::PopulateWithData(Shared<KivoListViewEntryModelBase> model) {
    KivoListViewEntryViewBase::PopulateWithData(std::move(model));
    if (!typedModel) return;
    if (typedModel->headerLocString.IsValid() && headerLocText)
        headerLocText->SetOverrideId(typedModel->headerLocString, typedModel->headerLocStringArgs);
    else if (headerLabel)
        headerLabel->setText(typedModel->header);
    // A header that cannot be collapsed loses its arrow but still gets a section below, shown in
    // whatever state isCollapsed holds.
    if (arrow) arrow->node().SetActive(typedModel->isCollapsible);
    // The first call also builds the section, so the header must already be in the list's
    // entryViews, and the rows that belong to it after it. Filling never animates.
    SetContainerState(typedModel->isCollapsed, true);
}

void KivoListViewEntryViewHeader::ToggleCollapsibleContainer() {
    if (!typedModel || !typedModel->isCollapsible) return;
    // Checked before the flag is flipped. SetContainerState ignores requests while a tween runs,
    // so flipping first would leave the model saying collapsed over a section that is still open.
    if (collabsibleContainer && collabsibleContainer->isTweenInProgress()) return;
    typedModel->isCollapsed = !typedModel->isCollapsed;
    SetContainerState(typedModel->isCollapsed, false);
    // Called after the flag has changed and the folding has begun, so the callback sees the new
    // state in the model but the animation may still be running.
    if (typedModel->collapsibleStatusChanged) typedModel->collapsibleStatusChanged(typedModel->isCollapsed);
}

// Goes through the same path as a press, including the callback. Nothing happens if the section is
// already in the wanted state, and a request made during a tween is dropped, not queued.
void KivoListViewEntryViewHeader::SetCollapsibleContainerState(bool collapse) {
    if (typedModel && typedModel->isCollapsible && typedModel->isCollapsed != collapse) ToggleCollapsibleContainer();
}

Transform* KivoListViewEntryViewHeader::GetCollapsibleContainerTransform() const {
    // Null until the section has been built.
    return collabsibleContainer ? &collabsibleContainer->transform() : nullptr;
}

bool KivoListViewEntryViewHeader::BuildContainer() {
    auto* list = node().GetComponentInParent<KivoListViewElements>(true);
    if (!list) return false;
    Node* content = list->scrollRect && list->scrollRect->content ? &list->scrollRect->content->node() : nullptr;
    if (!content) return false;
    const auto& rows = list->entryViews();
    // The row count stands for "not found", since no valid index can equal it.
    size_t at = rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == this) at = i;
    // A header that the list does not know yet gets no section. Nothing has been created so far,
    // so the next SetContainerState can simply try again.
    if (at == rows.size()) return false;

    const std::string title = typedModel ? typedModel->header : std::string();
    Node* section = Node::Create(Format("{0}_Collapsible_Container", title), content, &RectTransform::StaticType());
    // Places the section directly below its header: a header at sibling index 4 gets its section
    // at 5.
    section->SetSiblingIndex(node().siblingIndex() + 1);
    auto* container = section->AddComponent<KivoListViewCollabsibleContainer>();
    container->layoutElement = section->AddComponent<LayoutElement>();
    // The folding height is the minimum; the column inside would otherwise ask for all of it.
    container->layoutElement->setPreferredHeight(0);
    container->canvasGroup = section->AddComponent<CanvasGroup>();
    auto* column = section->AddComponent<ColumnLayout>();
    column->setChildControlWidth(true);
    column->setChildControlHeight(true);
    column->setChildForceExpandWidth(true);
    column->setChildForceExpandHeight(false);
    // Clips the rows while the section is lower than their combined height, so they do not spill
    // over the next header during folding.
    section->AddComponent<RectMask>();
    // The arrow belongs to the header row; the container only borrows it to turn it along with the
    // folding.
    container->arrow = arrow;
    container->listView = list;
    collabsibleContainer = container;

    const float indent = DeviceIsTablet() ? CONTAINER_INDENT_TABLET : CONTAINER_INDENT_PHONE;
    // Takes the rows up to the next header: in header A, x, y, header B, z, header A takes x and
    // y. Only the nodes get a new parent; the list's own row order is not touched here, so later
    // headers still find themselves by index. Rows are gathered only when the section is built.
    for (size_t i = at + 1; i < rows.size(); ++i) {
        KivoListViewEntryBase* row = rows[i].get();
        if (!row) continue;
        if (dynamic_cast<KivoListViewEntryViewHeader*>(row)) break;
        row->node().SetParent(section, false);
        // The indent is added to the padding the row already has, so it must be applied once per
        // row. BuildContainer runs only while the header has no container, which prevents it from
        // adding up on each fill.
        row->node().ForEachChild([indent](Node& child) {
            if (auto* group = child.GetComponent<RowLayout>()) {
                RectOffset padding = group->padding();
                padding.left += static_cast<int>(indent);
                group->setPadding(padding);
            }
        });
    }
    return true;
}

void KivoListViewEntryViewHeader::SetContainerState(bool collapse, bool instant) {
    // While a tween runs, even an instant request is ignored; the running change is left to
    // finish.
    if (collabsibleContainer && collabsibleContainer->isTweenInProgress()) return;
    if (!collabsibleContainer && !BuildContainer()) return;
    if (collapse)
        collabsibleContainer->Collapse(instant);
    else
        collabsibleContainer->Expand(instant);
}

void KivoListViewCollabsibleContainer::StopTweens() {
    for (Shared<KivoTweenerBase>* t : {&alphaTween_, &arrowTween_, &heightTween_})
        if (*t) {
            // The member is emptied before Remove is called, so a callback that clears or checks
            // it finds nothing there, while the local handle keeps the tween alive until the call
            // returns.
            Shared<KivoTweenerBase> running = std::move(*t);
            running->Remove(false, false);
        }
    // The stopped tweens never reach their ends, which would have cleared this.
    isTweenInProgress_ = false;
}

void KivoListViewCollabsibleContainer::SetArrowRotation(const Vector3& euler) {
    if (arrow) arrow->setLocalEulerAngles(euler);
}

// Sums the minimum heights of the active rows. Two visible rows of 80 and a hidden one of 120 give
// 160. Rows without a layout element count as nothing, and so would any spacing or padding of the
// column.
float KivoListViewCollabsibleContainer::GetContainerHeight() const {
    float h = 0;
    node().ForEachChild([&h](Node& child) {
        if (!child.activeSelf()) return;
        if (auto* element = child.GetComponent<LayoutElement>()) h += element->minHeight();
    });
    return h;
}

void KivoListViewCollabsibleContainer::ResetContentPivot() {
    if (!listView || !listView->scrollRect || !listView->scrollRect->content) return;
    // Top centre is the resting pivot, so that outside an expansion the content grows downward
    // from a fixed top edge.
    RectTransformExtensions::SetPivotAndKeepPosition(*listView->scrollRect->content, {0.5f, 1});
}

void KivoListViewCollabsibleContainer::Collapse(bool instant) {
    isCollapsed = true;
    // Measured from the rows and not from the element, so the fold starts at their present height
    // even if they have changed since the section was opened.
    const float h = GetContainerHeight();
    if (layoutElement) layoutElement->setMinHeight(h);
    // Input is cut off at the start of the fold, not at its end, because the faded rows stay
    // active in the hierarchy and could otherwise still take taps.
    if (canvasGroup) {
        canvasGroup->setInteractable(false);
        canvasGroup->setBlocksRaycasts(false);
    }
    // Comes before the instant branch too, because a tween left running would overwrite the final
    // values on its next step.
    StopTweens();
    if (instant) {
        if (canvasGroup) canvasGroup->setAlpha(0);
        SetArrowRotation(ARROW_COLLAPSED);
        if (layoutElement) layoutElement->setMinHeight(0);
        return;
    }
    // Set after StopTweens, which clears it. Until it is cleared again, the header refuses further
    // presses.
    isTweenInProgress_ = true;
    const auto easing = KivoTweenerBase::TweenEasing::IOSEaseInOut;
    if (canvasGroup) {
        alphaTween_ =
            KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, canvasGroup, COLLAPSE_TWEEN_DURATION, 0, easing);
        alphaTween_->Start();
    }
    arrowTween_ = KivoVector3Tweener::GetPooledTween(
        ARROW_EXPANDED, ARROW_COLLAPSED,
        KivoVector3Tweener::OnTweenAction{this, [this](Vector3 v) { SetArrowRotation(v); }}, COLLAPSE_TWEEN_DURATION, 0,
        easing);
    arrowTween_->Start();
    // Only the height tween reports the end. It has the same duration as the alpha and arrow
    // tweens, so one callback is enough to release the header.
    auto done = Delegate<void()>{this, [this] {
                                     heightTween_ = nullptr;
                                     isTweenInProgress_ = false;
                                 }};
    if (layoutElement) {
        heightTween_ = KivoLayoutElementTweener::GetPooledTween(h, 0, layoutElement, LayoutElementProperty::MinHeight,
                                                                COLLAPSE_TWEEN_DURATION, 0, easing, done);
        heightTween_->Start();
    } else {
        // With no layout element there is no height tween to report the end, so the flag is
        // cleared here; left set, it would block the header for good.
        isTweenInProgress_ = false;
    }
}

void KivoListViewCollabsibleContainer::Expand(bool instant) {
    isCollapsed = false;
    const float h = GetContainerHeight();
    if (canvasGroup) {
        canvasGroup->setInteractable(true);
        canvasGroup->setBlocksRaycasts(true);
    }
    StopTweens();
    // The pivot matters only when the content is taller than the view; shorter content keeps the
    // pivot it has.
    if (listView && listView->ContentOverflows() && listView->scrollRect->content) {
        // A section in the lower half grows upward, one in the upper half downward.
        RectTransform* viewRect = listView->scrollRect->viewRect();
        auto* own = node().transformAs<RectTransform>();
        if (viewRect && own) {
            // World space makes the two rectangles comparable, since section and view have
            // different parents.
            const Rect section = RectTransformExtensions::GetWorldSpaceRect(*own);
            const Rect view = RectTransformExtensions::GetWorldSpaceRect(*viewRect);
            // Compares centres, with y pointing up. In a view from 0 to 1000, a section at 200
            // with height 100 has its centre at 250, below 500, so the pivot goes to the bottom
            // and the added height pushes upward. A section centred at 750 gets the top pivot.
            const bool lower = section.y + section.height * 0.5f < view.y + view.height * 0.5f;
            RectTransformExtensions::SetPivotAndKeepPosition(*listView->scrollRect->content,
                                                             {0.5f, lower ? 0.0f : 1.0f});
        }
    }
    if (instant) {
        if (canvasGroup) canvasGroup->setAlpha(1);
        SetArrowRotation(ARROW_EXPANDED);
        if (layoutElement) layoutElement->setMinHeight(h);
        ResetContentPivot();
        return;
    }
    isTweenInProgress_ = true;
    const auto easing = KivoTweenerBase::TweenEasing::IOSEaseInOut;
    if (canvasGroup) {
        alphaTween_ =
            KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, canvasGroup, COLLAPSE_TWEEN_DURATION, 0, easing);
        alphaTween_->Start();
    }
    arrowTween_ = KivoVector3Tweener::GetPooledTween(
        ARROW_COLLAPSED, ARROW_EXPANDED,
        KivoVector3Tweener::OnTweenAction{this, [this](Vector3 v) { SetArrowRotation(v); }}, COLLAPSE_TWEEN_DURATION, 0,
        easing);
    arrowTween_->Start();
    // The pivot is put back only once the height has stopped changing. Doing it earlier would
    // reverse the direction of growth in the middle of the animation.
    auto done = Delegate<void()>{this, [this] {
                                     ResetContentPivot();
                                     heightTween_ = nullptr;
                                     isTweenInProgress_ = false;
                                 }};
    if (layoutElement) {
        heightTween_ = KivoLayoutElementTweener::GetPooledTween(0, h, layoutElement, LayoutElementProperty::MinHeight,
                                                                COLLAPSE_TWEEN_DURATION, 0, easing, done);
        heightTween_->Start();
    } else {
        // No height tween will run, so the steps of its end callback are carried out at once.
        ResetContentPivot();
        isTweenInProgress_ = false;
    }
}

// The section's height is a stored number and does not follow its rows, so this is needed after a
// row in an open section changes its minimum height or visibility. It jumps to the new height and
// stops any running tween. A collapsed section is left alone, since its next Expand measures the
// rows anyway.
void KivoListViewCollabsibleContainer::RecalculateContainerHeight() {
    if (!isCollapsed) Expand(true);
}
