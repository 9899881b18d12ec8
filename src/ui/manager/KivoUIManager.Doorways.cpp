// The shared doorways: play menu, settings lists and their analytics, message boxes and loading.
#include <memory>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/collection/KivoAnimationCollectionMenuController.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"

#include "events/framework/hub/KivoEventsHubManager.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/settings/KivoTextBlockMenuController.h"
#include "ui/menus/settings/KivoWinningDealsSettingMenuController.h"
#include "ui/views/KivoJiraReportBugPopupController.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {
// Shared by the settings events below: selections, with or without a value, and the first scroll.
constexpr int kSettingsAnalytics = static_cast<int>(AnalyticsServices::FlurryAndTD);

// Chains a second handler onto a callback without losing the first, which runs before it. The
// results are discarded, so this suits void signatures. Callers spell out F, because it cannot be
// deduced from a lambda.
template <class F>
void Append(std::function<F>& slot, std::function<F> extra) {
    // The old target is moved out before the slot is overwritten, so the new lambda can still call
    // it. An empty slot is allowed and leaves just the extra handler.
    std::function<F> previous = std::move(slot);
    slot = [previous, extra](auto... args) {
        if (previous) previous(args...);
        extra(args...);
    };
}
}  // namespace

// ---- play menu

void KivoUIManager::InitPlayMenu() {
    if (!playMenu) return;
    playMenu->Init(&currentLayout(), &supportedLayouts());
    playMenu->SetPlayMenuButtonCallback(PlayMenuButtons::Close, {this, &KivoUIManager::DismissPlayMenu});
    // Visibility is decided once, here, while the callback below tests both features again when
    // the button is pressed.
    playMenu->SetPlayMenuButtonVisible(PlayMenuButtons::Events, KivoEventsHubManager::IsFeatureAvailable() ||
                                                                    KivoWeeklyEventsManager::IsFeatureAvailable());
    // Opens what the table's events button opens: the hub where it is laid, else the week's map.
    playMenu->SetPlayMenuButtonCallback(PlayMenuButtons::Events,
                                        {this, [this] {
                                             // The play menu is dismissed first, so that the
                                             // events screen is opened after it rather than
                                             // underneath it.
                                             DismissPlayMenu();
                                             if (KivoEventsHubManager::IsFeatureAvailable())
                                                 KivoEventsHubManager::instance()->ShowEventsHub(false, {});
                                             else if (KivoWeeklyEventsManager::IsFeatureAvailable())
                                                 ShowWeeklyEventsPopup();
                                         }});
    // The menu starts hidden and comes up through ShowPlayMenu.
    playMenu->node().SetActive(false);
}

void KivoUIManager::ShowPlayMenu(Action onComplete) {
    PauseGameplayTimer();
    if (!playMenu) return;
    // A phone's menu may have been dragged or nudged; it always comes back centred.
    if (currentLayout().device == static_cast<int32_t>(LayoutDevices::Phone))
        if (KivoPlayMenuElements* shown = playMenu->currentlyDisplayedElement())
            shown->node().transform().setLocalPosition(Vector3{});
    PushView(playMenu.get(), true, std::move(onComplete));
}

// Takes the menu off at once or with its transition, and tells the game manager only when the view
// has gone. The play button's glow and the HUD are restored without waiting for that.
void KivoUIManager::DismissPlayMenu() {
    auto gm = KivoGameManagerBase::instance();
    // Asked once and kept, because the same answer decides how the view leaves and what ShowHUD is
    // told at the end.
    const bool immediately = ShouldDismissPlayMenuImmediately();
    if (immediately) {
        if (playMenu) DismissViewImmediately(playMenu.get());
        // The view has been removed by this point, so there is no callback to wait for.
        if (gm) gm->OnBlockingViewDismissed();
    } else if (playMenu) {
        // The callback runs when the pop is done and looks the game manager up again, so it does
        // not depend on the one fetched above still existing.
        PopView(playMenu.get(), true, [] {
            if (auto manager = KivoGameManagerBase::instance()) manager->OnBlockingViewDismissed();
        });
    }
    if (KivoGameLogic* logic = gameLogic(); logic && logic->ShouldGlowPlayButton()) StartPlayButtonGlow();
    ShowHUD(!immediately);
}

// ---- settings menus

KivoListViewController* KivoUIManager::CreateListViewController() {
    // Makes a new list on each call. The result can be null, and CreateSettingsMenu tests for it.
    return InstantiateMultiLayoutUI<KivoListViewController>(
        LoadLazy(&KivoLazyLoadingDefinitions::listViewControllerPath));
}

// Builds and fills a list but does not show it; the caller pushes it. This leaves room to add
// analytics or dismiss another menu first.
KivoListViewController* KivoUIManager::CreateSettingsMenu(const std::string& title,
                                                          std::vector<Shared<KivoListViewEntryModelBase>> entries,
                                                          Action closeAction, const std::string& buttonText,
                                                          bool destroyOnDismiss) {
    KivoListViewController* menu = CreateListViewController();
    if (!menu) return nullptr;
    // An empty button text selects the localized "DONE".
    const std::string done = buttonText.empty() ? KivoLocalization::Get(LocKey::KivoKey("DONE")) : buttonText;
    menu->SetLabelStrings(title, done);
    menu->AddEntries(entries);
    // The close action is wrapped, so callers may pass an empty one.
    menu->delOnDoneButtonPressed = {this, [closeAction] { DelegateExtensions::InvokeNullCheck(closeAction); }};
    menu->destroyOnDismiss = destroyOnDismiss;
    return menu;
}

KivoListViewController* KivoUIManager::CreateAndShowSettingsMenu(
    const std::string& title, std::vector<Shared<KivoListViewEntryModelBase>> entries, Action closeAction) {
    // The false asks for the menu to be kept after dismissal, unlike the legal and data-rights
    // lists, which are built again each time.
    KivoListViewController* menu = CreateSettingsMenu(title, std::move(entries), std::move(closeAction), {}, false);
    if (menu) PushView(menu);
    return menu;
}

// Links have no value and pass null, which leaves the value parameter out of the event. Toggles
// and groups pass a pointer to a local string that lives just for this call.
void KivoUIManager::SendSettingSelected(const std::string& id, const std::string* value) {
    if (value)
        KivoAnalyticsManager::LogEvent(kSettingsAnalytics, "SettingSelected", "SettingSelection", id,
                                       "SettingSelectionValue", *value);
    else
        KivoAnalyticsManager::LogEvent(kSettingsAnalytics, "SettingSelected", "SettingSelection", id);
}

// Call this once, after the entries have been added. It visits only the rows present now, and a
// second call would chain a second logger onto each row and send its events twice.
void KivoUIManager::AddInteractionAnalyticsEventsToSettingsMenu(KivoListViewController* menu,
                                                                const std::string& menuName) {
    if (!menu) return;
    // The rows keep these closures and can outlive the manager, so they hold a Ref and test it
    // before logging.
    Ref<KivoUIManager> self(this);
    menu->ForEachEntryModel([&](KivoListViewEntryModelBase& entry) {
        // Copied so that the closures keep the text and not a reference to the entry.
        const std::string id = entry.ID;
        // Most specific kind first: a toggle-link is a toggle, and logs nothing of its own.
        if (dynamic_cast<KivoListViewEntryModelToggleLink*>(&entry)) return;
        if (auto* link = dynamic_cast<KivoListViewEntryModelLink*>(&entry)) {
            // The row's own action runs first and the event follows it.
            Append<void()>(link->onSelected, [self, id] {
                if (self) self->SendSettingSelected(id, nullptr);
            });
        } else if (auto* toggle = dynamic_cast<KivoListViewEntryModelToggle*>(&entry)) {
            // The value is logged as text, so switching a toggle on sends "True".
            Append<void(bool)>(toggle->setCheckBoxValue, [self, id](bool value) {
                const std::string text = value ? "True" : "False";
                if (self) self->SendSettingSelected(id, &text);
            });
        } else if (auto* group = dynamic_cast<KivoListViewEntryModelToggleGroup*>(&entry)) {
            // The index is logged as a number, not as the option's name: selection 2 sends "2".
            // Reordering the options therefore changes what the logged values mean.
            Append<void(int)>(group->setSelection, [self, id](int index) {
                const std::string text = std::to_string(index);
                if (self) self->SendSettingSelected(id, &text);
            });
        }
    });
    // This is assigned and not chained, so it replaces a scroll handler set earlier.
    menu->delOnFirstScrolled = {
        this,
        [menuName] { KivoAnalyticsManager::LogEvent(kSettingsAnalytics, "SettingScroll", "MenuName", menuName); }};
}

// The badge is looked for in settingsMenu, whichever menu is being dismissed, and it is removed
// even when the menu passed in is null.
void KivoUIManager::DismissASettingsMenu(KivoListViewController* menu) {
    RemoveDarkModeBadgeFromSettings();
    if (menu) PopView(menu);
}

void KivoUIManager::RemoveDarkModeBadgeFromSettings() {
    if (!settingsMenu) return;
    settingsMenu->ForEachEntryWithID("DarkMode", [](KivoListViewEntryBase& row) { row.RemoveBadgeFromButton(); });
}

void KivoUIManager::DismissSettingsMenu(bool movingToNewScreen) {
    (void)movingToNewScreen;
    DismissASettingsMenu(settingsMenu.get());
}

// ---- message boxes

KivoMessageBoxController* KivoUIManager::CreateMessageBox() {
    // Only builds the box. The caller fills it in and then passes it to one of the ShowMessageBox
    // overloads.
    return InstantiateMultiLayoutUI<KivoMessageBoxController>(messageBoxUIPrefab);
}

KivoMessageBoxController* KivoUIManager::CreateMessageBox(Transform* parent) {
    // A null parent means the default placement, not a failure.
    if (!parent) return CreateMessageBox();
    return InstantiateMultiLayoutUI<KivoMessageBoxController>(messageBoxUIPrefab, &parent->node());
}

KivoMessageBoxController* KivoUIManager::CreateMessageBox(const Shared<Template>& messageBoxPrefab) {
    return InstantiateMultiLayoutUI<KivoMessageBoxController>(messageBoxPrefab);
}

void KivoUIManager::ShowMessageBox(KivoMessageBoxController* box) { ShowMessageBox(box, true); }

// The other overloads end here, so a box shown through any of them also pauses the gameplay timer.
void KivoUIManager::ShowMessageBox(KivoMessageBoxController* box, bool playMessageBoxSound) {
    if (!box) return;
    ShowView(box, {}, {}, true, playMessageBoxSound, false);
    PauseGameplayTimer();
}

// Pass a real std::string as the name. A bare string literal converts to bool more readily, which
// would pick the overload above and log no event.
void KivoUIManager::ShowMessageBox(KivoMessageBoxController* box, const std::string& popupName) {
    if (!box) return;
    ShowMessageBox(box);
    KivoAnalyticsManager::FirePopupShownEvent(popupName);
}

void KivoUIManager::ShowMessageBoxWithoutDefaultAudio(KivoMessageBoxController* box) { ShowMessageBox(box, false); }

// The startup handling runs even for a null box, so a caller whose box is already gone can still
// report the dismissal.
void KivoUIManager::DismissMessageBox(KivoMessageBoxController* box) {
    if (box) PopView(box);
    HandleStartupPopupDismissed();
}

KivoJiraReportBugPopupController* KivoUIManager::CreateJiraReportBugPopup() {
    return InstantiateMultiLayoutUI<KivoJiraReportBugPopupController>(
        LoadLazy(&KivoLazyLoadingDefinitions::debugReportJiraBugPopupPath));
}

// ---- loading

uint32_t KivoUIManager::StartLoading(Delegate<void()> cancelCallback, float showDelay, bool cancellable,
                                     bool isAdPlacement) {
    // Without an indicator the id is 0 and the cancel callback is dropped. A waiting request then
    // stays active and completes normally.
    if (!loadingIndicator) return 0;
    return loadingIndicator->StartLoading(std::move(cancelCallback), showDelay, cancellable, isAdPlacement);
}

// The id says which operation has finished, so each caller has to pass the one its own
// StartLoading returned.
void KivoUIManager::StopLoading(uint32_t operationId) {
    if (loadingIndicator) loadingIndicator->StopLoading(operationId);
}

// Pushes or pops the indicator directly, outside the numbered operations of StartLoading and
// StopLoading.
void KivoUIManager::SetLoadingIndicatorVisibility(bool visible) {
    if (!loadingIndicator) return;
    if (visible)
        PushView(loadingIndicator.get());
    else
        PopView(loadingIndicator.get());
}

// ---- settings lists

std::vector<Shared<KivoListViewEntryModelBase>> KivoUIManager::CreateLegalSettingsList() {
    auto privacy = MakeShared<KivoListViewEntryModelLink>();
    privacy->ID = "PrivacyPolicy";
    privacy->name = KivoLocalization::GetEnglishString(LocKey::KivoKey("PRIVACY_POLICY"));
    // The game manager is looked up when the row is pressed, so the list can be built before one
    // exists.
    privacy->onSelected = [] {
        if (auto gm = KivoGameManagerBase::instance()) gm->ShowPrivacyPolicy();
    };
    auto terms = MakeShared<KivoListViewEntryModelLink>();
    terms->ID = "TermsOfService";
    terms->name = KivoLocalization::GetEnglishString(LocKey::KivoKey("TERMS_OF_SERVICE"));
    terms->onSelected = [] {
        if (auto gm = KivoGameManagerBase::instance()) gm->ShowQuenbyTermsOfService();
    };
    return {privacy, terms};
}

void KivoUIManager::ShowLegalSettings() {
    // The list is built anew on each opening and destroyed when dismissed. Its close action tests
    // the life token, because the menu may outlast this manager.
    KivoListViewController* menu = CreateSettingsMenu(
        KivoLocalization::Get(LocKey::KivoKey("GDPR_SETTINGS_LEGAL")), CreateLegalSettingsList(),
        [this, life = lifeToken()] {
            if (life->alive) DismissLegalSettings();
        },
        {}, true);
    // Stored before the null check, so a failed creation also clears the reference to an earlier
    // list.
    legalSettings = menu;
    if (!menu) return;
    AddInteractionAnalyticsEventsToSettingsMenu(menu, "LegalSettings");
    // A tablet replaces the settings menu with this list, and DismissLegalSettings brings it back.
    // On other devices the list is pushed on top and the settings menu stays.
    if (isTablet()) DismissSettingsMenu();
    PushView(menu);
}

void KivoUIManager::DismissLegalSettings() {
    if (legalSettings) PopView(legalSettings.get());
    if (isTablet()) ShowSettingsMenu();
}

namespace {

constexpr LocKey::Kivo DATA_HEADER = LocKey::KivoKey("GDPR_SETTINGS_DATA");
constexpr LocKey::Kivo DATA_PORTABILITY = LocKey::KivoKey("GDPR_SETTINGS_PORTABILITY");
constexpr LocKey::Kivo DATA_DELETE = LocKey::KivoKey("GDPR_SETTINGS_RTBF");
constexpr LocKey::Kivo DATA_CALIFORNIA = LocKey::KivoKey("CCPA_CALIFORNIA_RIGHTS_TITLE");
constexpr LocKey::Kivo DATA_REVOCATION = LocKey::KivoKey("GDPR_SETTINGS_REVOKE_CONSENT_TITLE");

// Builds one row whose press starts a flow of the data-rights manager. The flow is passed as a
// member function pointer, so the rows differ only in id, text and target.
Shared<KivoListViewEntryModelBase> DataRightsLink(const char* id, LocKey::Kivo key,
                                                  void (KivoUserDataRightsManager::*start)()) {
    auto row = MakeShared<KivoListViewEntryModelLink>();
    // AddInteractionAnalyticsEventsToSettingsMenu logs this id when the row is pressed, so
    // renaming it changes the analytics.
    row->ID = id;
    row->name = KivoLocalization::GetTranslatedValue(key);
    // With no manager at the time of the press, the row does nothing.
    row->onSelected = [start] {
        if (Ref<KivoUserDataRightsManager> manager = KivoUserDataRightsManager::instance()) ((*manager).*start)();
    };
    return row;
}

// The portability and deletion rows, then the regime's own: none for the rest of the world.
void AddDataRightsRows(std::vector<Shared<KivoListViewEntryModelBase>>& entries) {
    using Designation = KivoUserDataRightsFlags::UserDataRightsDesignation;
    // Rows are appended in display order. CCPA gives portability, deletion and California rights;
    // GDPR gives portability, deletion and revocation; other designations stop after the first
    // two.
    entries.push_back(DataRightsLink("userDataPortability", DATA_PORTABILITY,
                                     &KivoUserDataRightsManager::StartPortabilityRequestFlow));
    entries.push_back(
        DataRightsLink("userDataDeleteMyData", DATA_DELETE, &KivoUserDataRightsManager::StartDeleteMyDataFlow));
    switch (KivoUserDataRightsFlags::currentUserDataRightsDesignation) {
        case Designation::CCPA:
            entries.push_back(DataRightsLink("californiaRights", DATA_CALIFORNIA,
                                             &KivoUserDataRightsManager::ShowCaliforniaRightsPopup));
            break;
        case Designation::GDPR:
            entries.push_back(
                DataRightsLink("userDataRevocation", DATA_REVOCATION, &KivoUserDataRightsManager::StartRevocationFlow));
            break;
        default:
            break;
    }
}

}  // namespace

void KivoUIManager::AddDataPrivacySettingsMenuEntries(std::vector<Shared<KivoListViewEntryModelBase>>& entries) {
    // This test is needed because AddDataRightsRows would still add its first two rows for NONE.
    if (KivoUserDataRightsFlags::currentUserDataRightsDesignation ==
        KivoUserDataRightsFlags::UserDataRightsDesignation::NONE)
        return;
    auto header = MakeShared<KivoListViewEntryModelHeader>();
    header->ID = "DataHeader";
    header->header = KivoLocalization::GetEnglishString(DATA_HEADER);
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // Without settings the section starts expanded.
    header->isCollapsed = settings && settings->dataHeaderCollapsed;
    // The settings are fetched again on each change, so the closure keeps no pointer to them.
    // Without settings the new state is not remembered.
    header->collapsibleStatusChanged = [](bool collapsed) {
        Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
        if (KivoUserSettings* s = manager ? manager->baseSettings() : nullptr) s->dataHeaderCollapsed = collapsed;
    };
    // The header goes in before the rows it heads, since the list follows the order of this
    // vector.
    entries.push_back(header);
    AddDataRightsRows(entries);
}

void KivoUIManager::ShowUserDataRightsSettings() {
    // Each row acts through this manager, so without it the menu would have nothing to do and is
    // not opened.
    if (!KivoUserDataRightsManager::instance()) return;
    std::vector<Shared<KivoListViewEntryModelBase>> entries;
    // No header row is added here; the same text serves as the menu's title.
    AddDataRightsRows(entries);
    KivoListViewController* menu = CreateSettingsMenu(
        KivoLocalization::GetEnglishString(DATA_HEADER), std::move(entries),
        [this, life = lifeToken()] {
            if (life->alive) DismissUserDataRightsSettings();
        },
        {}, true);
    userDataRightsSettings = menu;
    if (!menu) return;
    AddInteractionAnalyticsEventsToSettingsMenu(menu, "UserDataRights");
    // The legal list is popped directly. DismissLegalSettings would also reopen the settings menu
    // on a tablet, just as this list is about to take its place.
    if (isTablet() && legalSettings) PopView(legalSettings.get());
    PushView(menu);
}

// On a tablet this goes back one level, to the legal list, whose own dismissal leads back to the
// settings menu.
void KivoUIManager::DismissUserDataRightsSettings() {
    if (userDataRightsSettings) PopView(userDataRightsSettings.get());
    if (isTablet()) ShowLegalSettings();
}

KivoListViewController* KivoUIManager::CreateGooglePlayGameMenu(const std::string& title,
                                                                std::vector<Shared<KivoListViewEntryModelBase>> entries,
                                                                Action closeAction, const std::string& buttonText) {
    // Returns the menu without showing it; the caller pushes it. The true has it destroyed on
    // dismissal.
    return CreateSettingsMenu(title, std::move(entries), std::move(closeAction), buttonText, true);
}

KivoWinningDealsSettingMenuController* KivoUIManager::ShowWinningDealsSettingMenu(std::function<float()> getter,
                                                                                  std::function<void(float)> setter,
                                                                                  const Shared<Template>& screenAsset) {
    auto* menu = InstantiateMultiLayoutUI<KivoWinningDealsSettingMenuController>(screenAsset);
    if (!menu) return nullptr;
    // The accessors are set before the menu is shown, so it has a value to display from the start.
    menu->SetWinningDealsSettingAccessors(std::move(getter), std::move(setter));
    // Undoes the dismissal below: on a tablet the settings menu was removed to make room, so the
    // done button has to reopen it.
    menu->SetOnDoneButtonPressed([this] {
        if (isTablet()) ShowSettingsMenu();
    });
    if (isTablet()) DismissSettingsMenu();
    ShowView(menu);
    return menu;
}

KivoAnimationCollectionMenuController* KivoUIManager::ShowAnimationCollectionMenu(const Shared<Template>& screenAsset) {
    // Null can therefore mean that the menu is already open, not just that it could not be made.
    if (IsViewTypeDisplayed(KivoAnimationCollectionMenuController::StaticType())) return nullptr;
    // A template from the caller wins, and the lazy path is loaded only when none was given.
    auto* menu = InstantiateMultiLayoutUI<KivoAnimationCollectionMenuController>(
        screenAsset ? screenAsset : LoadLazy(&KivoLazyLoadingDefinitions::winningAnimationCollectionMenuPath));
    if (!menu) return nullptr;
    // The packs are handed over before the view is shown. Without a game logic or its animations
    // the menu still opens, but no packs are set.
    if (KivoGameLogic* logic = gameLogic(); logic && logic->winningAnimations)
        menu->SetAnimationCollectionPacks(logic->winningAnimations->Packs());
    menu->SetOnDoneButtonPressed([this] {
        if (isTablet()) ShowSettingsMenu();
    });
    if (isTablet()) DismissSettingsMenu();
    ShowView(menu);
    return menu;
}

// Unlike the two menus above, this one leaves the settings menu in place on a tablet and sets no
// done handler to reopen it.
KivoTextBlockMenuController* KivoUIManager::ShowTextBlockMenu(const std::string& title, const std::string& description,
                                                              const Shared<Template>& screenAsset) {
    auto* menu = InstantiateMultiLayoutUI<KivoTextBlockMenuController>(screenAsset);
    if (!menu) return nullptr;
    menu->PopulateText(title, description);
    ShowView(menu);
    return menu;
}
