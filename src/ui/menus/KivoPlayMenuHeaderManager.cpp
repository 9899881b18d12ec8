/*
 * Builds rows of tabs from configuration records, attaches them to menus and keeps track of the
 * live ones. Attaching picks the prefab that matches the layout, instantiates it, lets it create a
 * tab and an arrow for each record, lists it in activeInstances and then wires the clicks. Headers
 * are found again by the attach location string they were given, and a location can have several
 * of them. A click moves the selection inside the pressed tab's own header only. Arrows take their
 * position from tabs that the layout has already placed, so that work is put off by a few frames
 * and guarded by life tokens.
 */
#include "ui/menus/KivoPlayMenuHeaderManager.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"

REFLECT_STRUCT(KivoPlayMenuButtonHeaderData) {
    r.Field("buttonName", &KivoPlayMenuButtonHeaderData::buttonName);
    r.Field("mainText", &KivoPlayMenuButtonHeaderData::mainText);
    r.Field("subText", &KivoPlayMenuButtonHeaderData::subText);
    r.Field("buttonEndType", &KivoPlayMenuButtonHeaderData::buttonEndType);
    r.Field("initiallySelected", &KivoPlayMenuButtonHeaderData::initiallySelected);
}

REFLECT_STRUCT(KivoPlayMenuHeaderConfigData) {
    r.Field("headerButtonsData", &KivoPlayMenuHeaderConfigData::headerButtonsData);
    r.Field("backgroundColor", &KivoPlayMenuHeaderConfigData::backgroundColor);
    r.Field("uiMatchingColor", &KivoPlayMenuHeaderConfigData::uiMatchingColor);
}

REFLECT(KivoPlayMenuHeaderButton) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("button", &KivoPlayMenuHeaderButton::button);
    r.Field("selectedMiddleButtonImage", &KivoPlayMenuHeaderButton::selectedMiddleButtonImage);
    r.Field("selectedSideButtonImage", &KivoPlayMenuHeaderButton::selectedSideButtonImage);
    r.Field("unselectedMiddleButtonImage", &KivoPlayMenuHeaderButton::unselectedMiddleButtonImage);
    r.Field("unselectedSideButtonImage", &KivoPlayMenuHeaderButton::unselectedSideButtonImage);
    r.Field("mainText", &KivoPlayMenuHeaderButton::mainText);
    r.Field("subText", &KivoPlayMenuHeaderButton::subText);
    r.Field("backgroundFill", &KivoPlayMenuHeaderButton::backgroundFill);
    r.Field("buttonBadge", &KivoPlayMenuHeaderButton::buttonBadge);
}

REFLECT(KivoPlayMenuHeaderElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    // Registered as "layoutType" although the member is _layoutType: the string and the member's
    // name are independent of each other.
    r.Field("layoutType", &KivoPlayMenuHeaderElements::_layoutType);
    r.Field("buttonPrefab", &KivoPlayMenuHeaderElements::buttonPrefab);
    r.Field("buttonParent", &KivoPlayMenuHeaderElements::buttonParent);
    r.Field("buttonAreaConstraint", &KivoPlayMenuHeaderElements::buttonAreaConstraint);
    r.Field("arrowParent", &KivoPlayMenuHeaderElements::arrowParent);
    r.Field("arrow", &KivoPlayMenuHeaderElements::arrow);
    r.Field("backgroundImage", &KivoPlayMenuHeaderElements::backgroundImage);
}

REFLECT(KivoPlayMenuHeaderManager) {
    // Only these three settings are registered. The list activeInstances is run-time state, filled
    // by attaching and emptied by detaching.
    r.Field("featureSupported", &KivoPlayMenuHeaderManager::featureSupported);
    r.Field("layoutPrefabs", &KivoPlayMenuHeaderManager::layoutPrefabs);
    r.Field("defaultConfig", &KivoPlayMenuHeaderManager::defaultConfig);
}

namespace {
// The tabs are placed by the layout a frame or two after they change; arrows follow after that.
constexpr int ARROW_PLACEMENT_FRAMES = 2;

// Runs the action after ARROW_PLACEMENT_FRAMES frames, or at once, before returning, when there is
// no timer manager. A caller therefore cannot count on the action coming later than its own next
// line.
void AfterLayout(Behaviour& owner, std::function<void()> action) {
    auto timers = KivoTimerManager::instance();
    if (!timers) {
        action();
        return;
    }
    // The lambda keeps its own copy of the action, because the parameter is gone by the time the
    // timer fires.
    timers->StartFrameTimer(ARROW_PLACEMENT_FRAMES,
                            KivoTimerBase::OnTimerCompleteCallback{&owner, [action](KivoTimerBase&) { action(); }});
}
}  // namespace

// ---------------------------------------------------------------- one tab

void KivoPlayMenuHeaderButton::setIsShowingBadge(bool show) {
    // The flag is kept even when there is no badge object, and Init applies it again, so a badge
    // switched on before Init stays on.
    isShowingBadge_ = show;
    if (buttonBadge) buttonBadge->SetActive(show);
}

// The arrow, record, colours and left-end rotation have to be stored before SetButtonSelected is
// called, because it reads them to set the arrow, the text colour and the background.
void KivoPlayMenuHeaderButton::Init(const KivoPlayMenuButtonHeaderData& record, Node* arrow, Color background,
                                    Color uiMatching) {
    arrowObj = arrow;
    buttonConfigData = record;
    backgroundColor = background;
    uiMatchingColor = uiMatching;
    leftButtonRotation = Quaternion::Euler({0, 180, 0});
    if (mainText) mainText->setText(record.mainText);
    if (subText) subText->setText(record.subText);
    SetButtonSelected(record.initiallySelected);
    if (buttonBadge) buttonBadge->SetActive(isShowingBadge_);
}

// Changes this tab alone. Keeping a single tab selected is up to the caller, as OnButtonClick does
// by clearing the whole header first.
void KivoPlayMenuHeaderButton::SetButtonSelected(bool selected) {
    if (arrowObj) arrowObj->SetActive(selected);
    isSelected_ = selected;
    // The fill is always drawn in the matching colour, so selected text takes the background
    // colour to stand out from it. With a white background and a blue matching colour, a selected
    // tab has white text and an unselected one blue text.
    const Color text = selected ? backgroundColor : uiMatchingColor;
    if (mainText) mainText->setColor(text);
    if (subText) subText->setColor(text);
    ConfigureButtonBackgroundImage(selected);
}

void KivoPlayMenuHeaderButton::ConfigureButtonBackgroundImage(bool selected) {
    if (!backgroundFill) return;
    backgroundFill->setColor(uiMatchingColor);
    // A middle tab returns before the rotation is touched, so the fill keeps whatever rotation it
    // has.
    if (buttonConfigData.buttonEndType == KivoPlayMenuHeaderButtonEndType::Middle) {
        backgroundFill->setSprite(selected ? selectedMiddleButtonImage : unselectedMiddleButtonImage);
        return;
    }
    // Both ends share one pair of sprites: a selected left tab shows selectedSideButtonImage
    // turned by 180 degrees about y, a selected right-end tab shows the same sprite unturned.
    backgroundFill->setSprite(selected ? selectedSideButtonImage : unselectedSideButtonImage);
    // The side shape is drawn for the right end; the left end is its mirror.
    backgroundFill->transform().setLocalRotation(buttonConfigData.buttonEndType == KivoPlayMenuHeaderButtonEndType::Left
                                                     ? leftButtonRotation
                                                     : Quaternion::identity());
}

// Takes over only the tab's x and leaves the arrow's y and z alone: an arrow at (0, 5, 0) under a
// tab at x = 120 moves to (120, 5, 0). It uses position() on both sides because the arrow and the
// tab are created under different parents.
void KivoPlayMenuHeaderButton::PlaceArrow() {
    if (!arrowObj) return;
    Vector3 p = arrowObj->transform().position();
    p.x = transform().position().x;
    arrowObj->transform().setPosition(p);
}

// With hideArrowUntilPosition set, the arrow disappears now and returns once placed, so it is not
// seen jumping across the row. Without it, only the position changes and visibility stays as it
// was.
void KivoPlayMenuHeaderButton::UpdateArrowPosition(bool hideArrowUntilPosition) {
    if (hideArrowUntilPosition && arrowObj) arrowObj->SetActive(false);
    // The tab can be destroyed while the timer runs, so the token is captured by value and checked
    // before any member is used. isSelected_ is read when the action runs, so a tab deselected in
    // the meantime keeps its arrow hidden.
    AfterLayout(*this, [this, life = lifeToken(), hideArrowUntilPosition] {
        if (!life->alive) return;
        PlaceArrow();
        if (hideArrowUntilPosition && isSelected_ && arrowObj) arrowObj->SetActive(true);
    });
}

// ---------------------------------------------------------------- one header

void KivoPlayMenuHeaderElements::Init(const KivoPlayMenuHeaderConfigData& config, std::string_view location) {
    // Expects a fresh header: the records are replaced but the tabs are appended, and the two
    // lists are matched by index.
    configData = config;
    playMenuHeaderButtonsData = config.headerButtonsData;
    // Stored as a string of its own, since the view may point to text that does not outlive this
    // call.
    attachLocation = std::string(location);
    if (backgroundImage) backgroundImage->setColor(config.backgroundColor);
    float width = 0;
    for (const KivoPlayMenuButtonHeaderData& record : playMenuHeaderButtonsData) {
        Node* tabNode = buttonPrefab && buttonParent ? Instantiate(buttonPrefab, &buttonParent->node()) : nullptr;
        auto* tab = tabNode ? tabNode->GetComponent<KivoPlayMenuHeaderButton>() : nullptr;
        Node* arrowNode = arrow && arrowParent ? Instantiate(arrow, &arrowParent->node()) : nullptr;
        // The arrow starts hidden; Init of the tab below switches it on if the record is initially
        // selected.
        if (arrowNode) arrowNode->SetActive(false);
        // A null entry is stored even when no tab could be made, so that index i means the same
        // record in both lists. Three records whose second tab fails give tab, null, tab, and
        // GetSpecificButton still finds the third one correctly.
        playMenuHeaderButtons.emplace_back(tab);
        if (!tab) continue;
        AfterLayout(*tab, [tab, life = tab->lifeToken()] {
            if (life->alive) tab->PlaceArrow();
        });
        if (auto* rect = tabNode->transformAs<RectTransform>()) width += rect->rect().width;
        tab->Init(record, arrowNode, config.backgroundColor, config.uiMatchingColor);
    }
    // Makes the button area as wide as its tabs together and keeps its height: three tabs of width
    // 200 give 600. Spacing between tabs is not part of the sum.
    if (buttonAreaConstraint) buttonAreaConstraint->setSizeDelta({width, buttonAreaConstraint->sizeDelta().y});
    // Has to follow the loop, because it colours the children of arrowParent and the arrows are
    // created there one by one.
    SetColorOfAllArrows(config.uiMatchingColor);
}

// Before Init there are no tabs and nothing happens. On a later enabling the arrows are hidden and
// placed anew, as the tabs may have been laid out differently since.
void KivoPlayMenuHeaderElements::OnEnabled() {
    if (!playMenuHeaderButtons.empty()) UpdateAllButtonArrowPositions(true);
}

void KivoPlayMenuHeaderElements::SetColorOfAllArrows(const Color& color) {
    if (!arrowParent) return;
    // Reaches each direct child of arrowParent that has an Image, whether or not Init created it.
    arrowParent->node().ForEachChild([&color](Node& child) {
        if (auto* image = child.GetComponent<Image>()) image->setColor(color);
    });
}

void KivoPlayMenuHeaderElements::UpdateAllButtonArrowPositions(bool hideArrowUntilPosition) {
    for (const Ref<KivoPlayMenuHeaderButton>& tab : playMenuHeaderButtons)
        if (tab) tab->UpdateArrowPosition(hideArrowUntilPosition);
}

// Returns the first tab whose record has this exact name, so a duplicate name further on is never
// reached. The result is null for an unknown name and also for a known one whose tab could not be
// made.
KivoPlayMenuHeaderButton* KivoPlayMenuHeaderElements::GetSpecificButton(std::string_view name) const {
    for (size_t i = 0; i < playMenuHeaderButtonsData.size() && i < playMenuHeaderButtons.size(); ++i)
        if (playMenuHeaderButtonsData[i].buttonName == name) return playMenuHeaderButtons[i].get();
    return nullptr;
}

// An unknown name is logged as an error here, whereas the manager's method of the same name looks
// the tab up itself and passes over it silently.
void KivoPlayMenuHeaderElements::SetButtonSelected(std::string_view name, bool selected) {
    if (KivoPlayMenuHeaderButton* tab = GetSpecificButton(name))
        tab->SetButtonSelected(selected);
    else
        KivoLogger::LogError("Could not find KivoPlayMenuHeaderButton with name: " + std::string(name));
}

void KivoPlayMenuHeaderElements::SetButtonBadgeShowing(std::string_view name, bool show) {
    if (KivoPlayMenuHeaderButton* tab = GetSpecificButton(name))
        tab->setIsShowingBadge(show);
    else
        KivoLogger::LogError("Could not find KivoPlayMenuHeaderButton with name: " + std::string(name));
}

void KivoPlayMenuHeaderElements::SetAllButtonSelected(bool selected) {
    for (const Ref<KivoPlayMenuHeaderButton>& tab : playMenuHeaderButtons)
        if (tab) tab->SetButtonSelected(selected);
}

// ---------------------------------------------------------------- the manager

void KivoPlayMenuHeaderManager::OnCreated() { RegisterSingleton(); }

// Also false while no manager instance exists, so callers need not check for one first.
bool KivoPlayMenuHeaderManager::FeatureIsSupported() {
    auto manager = instance();
    return manager && manager->featureSupported;
}

// The first match wins, so the order of layoutPrefabs decides when several fit. The layout type is
// read from the prefab's root without instantiating anything, and an empty handle means that
// nothing fits.
Shared<Template> KivoPlayMenuHeaderManager::GetPrefabForLayoutType(const KivoLayout& layout) const {
    for (const Shared<Template>& prefab : layoutPrefabs) {
        if (!prefab || prefab->empty()) continue;
        auto* header = prefab->root().GetComponent<KivoPlayMenuHeaderElements>();
        if (header && KivoLayout::IsMatch(header->layoutType(), layout)) return prefab;
    }
    return {};
}

KivoPlayMenuHeaderElements* KivoPlayMenuHeaderManager::CreateAndInitializePlayMenuHeaderInstance(
    Transform& parent, const Shared<Template>& prefab, std::string_view attachLocation) {
    Node* n = Instantiate(prefab, &parent.node());
    auto* header = n ? n->GetComponent<KivoPlayMenuHeaderElements>() : nullptr;
    // All headers are built from the same defaultConfig and differ in their prefab and location.
    // Init copies the configuration, so changing defaultConfig later leaves existing headers as
    // they are.
    if (header) header->Init(defaultConfig, attachLocation);
    return header;
}

KivoPlayMenuHeaderElements* KivoPlayMenuHeaderManager::AttachPlayMenuHeaderButtonIfNeeded(
    const KivoLayout& layout, Transform& parent, std::string_view attachLocation) {
    // Null tells the caller that nothing was attached: the feature is off, no prefab fits, or the
    // instance has no header component. Each successful call adds a header without looking for an
    // earlier one; IsPlayMenuHeaderActive can be asked beforehand.
    if (!featureSupported) return nullptr;
    Shared<Template> prefab = GetPrefabForLayoutType(layout);
    if (!prefab) return nullptr;
    KivoPlayMenuHeaderElements* header = CreateAndInitializePlayMenuHeaderInstance(parent, prefab, attachLocation);
    if (!header) return nullptr;
    // The header must be listed before the next call, which finds headers through activeInstances;
    // otherwise its tabs would not react to clicks.
    activeInstances.emplace_back(header);
    ConfigureAllHeaderSpecificButtons(attachLocation);
    return header;
}

// Wires every header at the location again, not just the newest.
void KivoPlayMenuHeaderManager::ConfigureAllHeaderSpecificButtons(std::string_view attachLocation) {
    for (KivoPlayMenuHeaderElements* header : GetExistingHeaders(attachLocation)) {
        for (const KivoPlayMenuButtonHeaderData& record : header->configData.headerButtonsData) {
            KivoPlayMenuHeaderButton* tab = header->GetSpecificButton(record.buttonName);
            if (!tab || !tab->button) continue;
            // Clearing first keeps one press from running OnButtonClick twice after a second
            // header is attached at the same location. It also drops listeners that other code has
            // added to these buttons.
            tab->button->onClick.RemoveAllListeners();
            // Comes after the clearing, so a listener added in this step is not wiped.
            ConfigureSpecificButton(record, *tab, attachLocation);
            // The click comes long after this call, so the location is copied out of its view and
            // the record is captured by value. The token covers the manager being gone by then.
            const std::string location(attachLocation);
            tab->button->onClick.AddListener({tab, [this, life = lifeToken(), record, tab, location] {
                                                  if (life->alive) OnButtonClick(record, *tab, location);
                                              }});
        }
    }
}

void KivoPlayMenuHeaderManager::ConfigureSpecificButton(const KivoPlayMenuButtonHeaderData&, KivoPlayMenuHeaderButton&,
                                                        std::string_view) {}

void KivoPlayMenuHeaderManager::OnButtonClick(const KivoPlayMenuButtonHeaderData& record, KivoPlayMenuHeaderButton& tab,
                                              std::string_view) {
    // Pressing the selected tab again does nothing, so a press cannot leave the header without a
    // selection.
    if (tab.isSelected()) return;
    // The selection moves within the pressed tab's own header: every layout has a header of its own.
    for (const Ref<KivoPlayMenuHeaderElements>& header : activeInstances) {
        if (!header) continue;
        const auto& tabs = header->playMenuHeaderButtons;
        if (std::none_of(tabs.begin(), tabs.end(),
                         [&tab](const Ref<KivoPlayMenuHeaderButton>& t) { return t.get() == &tab; }))
            continue;
        // Clears first and selects afterwards: with A selected and B pressed, both go off and then
        // B comes on. The tab is looked up by name, so of two tabs with the same name the first is
        // selected.
        header->SetAllButtonSelected(false);
        if (KivoPlayMenuHeaderButton* chosen = header->GetSpecificButton(record.buttonName))
            chosen->SetButtonSelected(true);
    }
}

// Touches only the header attached first at the location. With two headers there, the second keeps
// its state; ConfigureButtonsSelectedByName is the call that reaches them all.
void KivoPlayMenuHeaderManager::SetAllButtonSelected(bool selected, std::string_view attachLocation) {
    if (KivoPlayMenuHeaderElements* header = GetFirstExistingHeader(attachLocation))
        header->SetAllButtonSelected(selected);
}

void KivoPlayMenuHeaderManager::SetButtonSelected(std::string_view name, bool selected,
                                                  std::string_view attachLocation) {
    KivoPlayMenuHeaderElements* header = GetFirstExistingHeader(attachLocation);
    if (!header) return;
    if (KivoPlayMenuHeaderButton* tab = header->GetSpecificButton(name)) tab->SetButtonSelected(selected);
}

// Gives a separate list in order of attachment, so callers may change activeInstances while
// walking it. The pointers do not keep the headers alive and should not be stored.
std::vector<KivoPlayMenuHeaderElements*> KivoPlayMenuHeaderManager::GetExistingHeaders(
    std::string_view attachLocation) const {
    std::vector<KivoPlayMenuHeaderElements*> found;
    for (const Ref<KivoPlayMenuHeaderElements>& header : activeInstances)
        if (header && header->attachLocation == attachLocation) found.push_back(header.get());
    return found;
}

KivoPlayMenuHeaderElements* KivoPlayMenuHeaderManager::GetFirstExistingHeader(std::string_view attachLocation) const {
    std::vector<KivoPlayMenuHeaderElements*> found = GetExistingHeaders(attachLocation);
    return found.empty() ? nullptr : found.front();
}

std::vector<KivoPlayMenuHeaderButton*> KivoPlayMenuHeaderManager::GetButtonsByName(
    std::string_view name, std::string_view attachLocation) const {
    std::vector<KivoPlayMenuHeaderButton*> found;
    for (KivoPlayMenuHeaderElements* header : GetExistingHeaders(attachLocation))
        if (KivoPlayMenuHeaderButton* tab = header->GetSpecificButton(name)) found.push_back(tab);
    return found;
}

void KivoPlayMenuHeaderManager::ConfigureButtonsSelectedByName(std::string_view name, std::string_view attachLocation,
                                                               bool selected) {
    for (KivoPlayMenuHeaderButton* tab : GetButtonsByName(name, attachLocation)) tab->SetButtonSelected(selected);
}

// Reaches each header at the location, and each one that does not know the name logs its own
// error.
void KivoPlayMenuHeaderManager::SetButtonBadgeShowing(std::string_view name, bool show,
                                                      std::string_view attachLocation) {
    for (KivoPlayMenuHeaderElements* header : GetExistingHeaders(attachLocation))
        header->SetButtonBadgeShowing(name, show);
}

void KivoPlayMenuHeaderManager::SetAllButtonArrowPos(bool hideArrowUntilPosition) {
    for (const Ref<KivoPlayMenuHeaderElements>& header : activeInstances)
        if (header) header->UpdateAllButtonArrowPositions(hideArrowUntilPosition);
}

// Looks at the layout only, so a header attached at any location counts.
bool KivoPlayMenuHeaderManager::IsPlayMenuHeaderActive(const KivoLayout& layout) const {
    return std::any_of(activeInstances.begin(), activeInstances.end(), [&layout](const auto& header) {
        return header && KivoLayout::IsMatch(header->layoutType(), layout);
    });
}

void KivoPlayMenuHeaderManager::DetachPlayMenuHeader(KivoPlayMenuHeaderElements* header) {
    if (!header || !featureSupported) return;
    for (auto it = activeInstances.begin(); it != activeInstances.end();) {
        if (it->get() == header) {
            Destroy(&header->node());
            // erase returns the entry after the removed one, so the loop must not advance in this
            // branch or it would skip that entry.
            it = activeInstances.erase(it);
        } else {
            ++it;
        }
    }
}

void KivoPlayMenuHeaderManager::DetachPlayMenuHeader(std::string_view attachLocation) {
    // Walks the separate list from GetExistingHeaders, because the overload called here erases
    // from activeInstances.
    for (KivoPlayMenuHeaderElements* header : GetExistingHeaders(attachLocation)) DetachPlayMenuHeader(header);
}

void KivoPlayMenuHeaderManager::DetachAllPlayMenuHeaders() {
    if (!featureSupported) return;
    for (const Ref<KivoPlayMenuHeaderElements>& header : activeInstances)
        if (header) Destroy(&header->node());
    // Emptied in one go after the loop, since erasing inside it would invalidate its iterators.
    // This also removes empty handles, which detaching a single header leaves in the list.
    activeInstances.clear();
}
