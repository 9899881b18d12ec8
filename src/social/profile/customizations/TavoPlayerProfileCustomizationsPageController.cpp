/*
 * Builds the customisations page in every screen layout, keeps those layouts on the same tab, and
 * takes the page down when it is closed. InitTogglesAndPages sets up each layout, whose elements
 * decide which pickers to keep and whether a tab row is needed, and then has the shown row pick
 * the starting tab. Later tab changes go from one row to the controller, which repeats them on
 * every layout, so a rotation finds the same tab open. The layouts must be built and
 * startingTabOption set before InitTogglesAndPages runs. Closing goes from a button through
 * doneAction to the UI manager.
 */
#include "social/profile/customizations/TavoPlayerProfileCustomizationsPageController.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/controls/Button.h"
#include "social/emotes/picker/TavoCustomizeEmotePicker.h"
#include "social/profile/TavoPlayerProfileAudioHooks.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/customizations/TavoPlayerProfileOfflineAvatarCustomizationsPage.h"
#include "ui/avatars/TavoOnlineAvatarSelector.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"

namespace {
using Options = TavoPlayerProfileCustomizationsToggleMenuView::Options;
using Page = KivoCustomizePicker::CustomizationPage;
using Type = KivoCustomizePicker::CustomizationType;

TavoAvatarManager* Avatars() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    return gm ? gm->GetSubManager<TavoAvatarManager>() : nullptr;
}

// With no game manager or no game logic this is an empty Shared, and the pickers are still
// configured with it.
Shared<KivoCustomizationOptions> PlayCustomizationOptions() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    return logic ? logic->playCustomizationOptions : Shared<KivoCustomizationOptions>();
}

/// The embedded pickers build only the variant of the page layout that holds them.
void InitEmbedded(KivoIMultiLayoutUI& picker, const KivoLayout& pageLayout) {
    // Without a UI manager the page's own layout stands in as the supported one, so the picker
    // still gets a valid pointer.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    picker.Init(&pageLayout, ui ? &ui->supportedLayouts() : &pageLayout);
}

void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

REFLECT(TavoPlayerProfileCustomizationsPageElements) {
    using E = TavoPlayerProfileCustomizationsPageElements;
    r.Field("toggleMenuView", &E::toggleMenuView);
    r.Field("offlineAvatarsPageEmbeddedController", &E::offlineAvatarsPageEmbeddedController);
    r.Field("onlineAvatarsPageEmbeddedController", &E::onlineAvatarsPageEmbeddedController);
    r.Field("emotesPageEmbeddedController", &E::emotesPageEmbeddedController);
    r.Field("offlineAvatarFooterButtons", &E::offlineAvatarFooterButtons);
    r.Field("onlineAvatarFooterButtons", &E::onlineAvatarFooterButtons);
    r.Field("emotePickerFooterButtons", &E::emotePickerFooterButtons);
    r.Field("buttonsAbleToCloseCustomizationsPopup", &E::buttonsAbleToCloseCustomizationsPopup);
}

REFLECT(TavoPlayerProfileCustomizationsPageController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using C = TavoPlayerProfileCustomizationsPageController;
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("dimmer", &C::_dimmer);
    r.Field("onlyDimTablet", &C::_onlyDimTablet);
}

// ---------------------------------------------------------------- one layout

Node* TavoPlayerProfileCustomizationsPageElements::PageOf(Options option) const {
    // Options::None matches no branch and gives null, as does a kind whose picker is unset or has
    // been reset, so callers test the result before using it.
    Behaviour* page = nullptr;
    if (option == Options::OfflineAvatars) page = offlineAvatarsPageEmbeddedController.get();
    if (option == Options::OnlineAvatars) page = onlineAvatarsPageEmbeddedController.get();
    if (option == Options::Emotes) page = emotesPageEmbeddedController.get();
    return page ? &page->node() : nullptr;
}

// A kind needs both a picker in this layout and support in the app. With all three pickers placed
// and only online disabled, the list is OfflineAvatars, Emotes, so Emotes sits at index 1 although
// its enum value is 2.
TavoPlayerProfileCustomizationsToggleMenuView::ContentList
TavoPlayerProfileCustomizationsPageElements::AvailableContent() const {
    TavoPlayerProfileCustomizationsToggleMenuView::ContentList content;
    for (Options option : {Options::OfflineAvatars, Options::OnlineAvatars, Options::Emotes})
        if (Node* page = PageOf(option);
            page && TavoPlayerProfileCustomizationsToggleMenuView::IsContentTypeSupportedAndEnabled(option))
            content.emplace_back(option, page);
    return content;
}

void TavoPlayerProfileCustomizationsPageElements::InitToggleAndPages(
    TavoPlayerProfileCustomizationsPageController* owner, Action onDoneButtonClicked, Options startingTabOption) {
    controller = Ref<TavoPlayerProfileCustomizationsPageController>(owner);
    // Taken before any page is destroyed. The list holds plain node pointers, so it must not be
    // read after the clean-up further down.
    const auto content = AvailableContent();
    // Clearing first keeps a repeated setup from stacking close handlers. The handler goes back on
    // at the very end, once the pages are ready.
    for (const Ref<Button>& button : buttonsAbleToCloseCustomizationsPopup)
        if (button) button->onClick.RemoveAllListeners();

    // Tabs are used only for two or more kinds. Every page present is hidden first, even one the
    // app does not support, because no tab would later hide it.
    if (content.size() > 1 && toggleMenuView) {
        for (Options option : {Options::OfflineAvatars, Options::OnlineAvatars, Options::Emotes})
            if (Node* page = PageOf(option)) page->SetActive(false);
        toggleMenuView->Init(owner, content, startingTabOption);
    } else if (toggleMenuView) {
        // The row is removed for zero or one kind. Resetting the reference matters because the
        // code below tells the two modes apart by testing toggleMenuView.
        Destroy(&toggleMenuView->node());
        toggleMenuView.reset();
    }
    // Logging does not stop the setup. With several kinds and no row, the loop below keeps the
    // first in tab order: given all three, OfflineAvatars stays and the other two pages are
    // destroyed.
    if (!toggleMenuView) {
        if (content.size() > 1)
            KivoLogger::LogError(
                "More than one content type implemented and configured within the player customizations menu when the "
                "toggle does not exist. When there is no toggle, there must only be one configured type of content.");
        else if (content.empty())
            KivoLogger::LogError(
                "No types of content type implemented and configured within the player customizations menu when the "
                "toggle does not exist. When there is no toggle, there must only be one configured type of content.");
    }

    for (const auto& [option, page] : content) {
        if (onlyValidContentWithoutToggle) break;
        if (option == Options::OfflineAvatars) InitOfflineAvatarsPage();
        if (option == Options::OnlineAvatars) InitOnlineAvatarsPage();
        if (option == Options::Emotes) InitEmotesPage();
        if (!toggleMenuView) {
            onlyValidContentWithoutToggle = Ref<Node>(page);
            onlyValidContentWithoutToggleContentType = option;
        }
    }

    // Null when a row exists or when there was no content, and then no page is destroyed.
    if (onlyValidContentWithoutToggle) {
        onlyValidContentWithoutToggle->SetActive(true);
        for (Options option : {Options::OfflineAvatars, Options::OnlineAvatars, Options::Emotes}) {
            Node* page = PageOf(option);
            if (!page || option == onlyValidContentWithoutToggleContentType) continue;
            Destroy(page);
        }
        // References to destroyed pickers are dropped so that ticking, resizing and the mark and
        // reload calls, which all test for null, skip them.
        if (onlyValidContentWithoutToggleContentType != Options::OfflineAvatars)
            offlineAvatarsPageEmbeddedController.reset();
        if (onlyValidContentWithoutToggleContentType != Options::OnlineAvatars)
            onlineAvatarsPageEmbeddedController.reset();
        if (onlyValidContentWithoutToggleContentType != Options::Emotes) emotesPageEmbeddedController.reset();
    }

    doneAction = std::move(onDoneButtonClicked);
    for (const Ref<Button>& button : buttonsAbleToCloseCustomizationsPopup)
        if (button)
            button->onClick.AddListener({this, &TavoPlayerProfileCustomizationsPageElements::OnCloseButtonPressed});
}

void TavoPlayerProfileCustomizationsPageElements::OnCloseButtonPressed() {
    TavoPlayerProfileManager::PlayHook(&TavoPlayerProfileAudioHooks::doneButtonPressed);
    // Running the action dismisses the page, and dismissal ends in its node being destroyed, so a
    // local copy is called instead of the member.
    Action action = doneAction;
    action();
}

void TavoPlayerProfileCustomizationsPageElements::InitOfflineAvatarsPage() {
    // The picker is used without a null check because the setup loop calls this only for kinds in
    // AvailableContent, which requires the page to exist. The other two setup methods rely on the
    // same rule.
    TavoPlayerProfileOfflineAvatarCustomizationsPageController* picker = offlineAvatarsPageEmbeddedController.get();
    SetActive(offlineAvatarFooterButtons, true);
    InitEmbedded(*picker, _layoutType);
    picker->Init(this, controller.get());
    picker->Configure(Page::SingleExtension, PlayCustomizationOptions(), Type::Extension);
}

void TavoPlayerProfileCustomizationsPageElements::InitOnlineAvatarsPage() {
    TavoOnlineAvatarSelectorController* builder = onlineAvatarsPageEmbeddedController.get();
    SetActive(onlineAvatarFooterButtons, true);
    InitEmbedded(*builder, _layoutType);
    TavoAvatarManager* avatars = Avatars();
    // Without an avatar manager the builder is left initialised with its footer showing, but it is
    // not presented here.
    if (!avatars) return;
    avatars->selector = Ref<TavoOnlineAvatarSelectorController>(avatars->GetOrCreateAvatarSelectorController(builder));
    builder->ViewWillBeShown();
    avatars->ShowOnlineAvatarSelectorView({}, {}, builder, false);
}

void TavoPlayerProfileCustomizationsPageElements::InitEmotesPage() {
    TavoCustomizeEmotePickerController* picker = emotesPageEmbeddedController.get();
    SetActive(emotePickerFooterButtons, true);
    InitEmbedded(*picker, _layoutType);
    picker->Init(static_cast<Behaviour*>(this));
    picker->Configure(Page::SingleExtension, PlayCustomizationOptions(), Type::Extension);
}

void TavoPlayerProfileCustomizationsPageElements::ClearBadgesForPage(Options option) {
    if (option == Options::OfflineAvatars && offlineAvatarsPageEmbeddedController)
        offlineAvatarsPageEmbeddedController->ClearAllOfflineAvatarBadges();
    if (option == Options::OnlineAvatars && onlineAvatarsPageEmbeddedController)
        onlineAvatarsPageEmbeddedController->ClearAllHatBadges();
    if (option == Options::Emotes && emotesPageEmbeddedController)
        emotesPageEmbeddedController->ClearAllEmoteRewardBadges();
}

void TavoPlayerProfileCustomizationsPageElements::UpdateEmbeddedPages(KivoTimeVals timeVals) {
    if (offlineAvatarsPageEmbeddedController) offlineAvatarsPageEmbeddedController->DoUpdate(timeVals);
    if (onlineAvatarsPageEmbeddedController) onlineAvatarsPageEmbeddedController->DoUpdate(timeVals);
    if (emotesPageEmbeddedController) emotesPageEmbeddedController->DoUpdate(timeVals);
}

void TavoPlayerProfileCustomizationsPageElements::HandleScreenSizeChangedForPages(const KivoLayout& currentLayout) {
    if (offlineAvatarsPageEmbeddedController)
        offlineAvatarsPageEmbeddedController->HandleScreenSizeChanged(currentLayout);
    if (onlineAvatarsPageEmbeddedController)
        onlineAvatarsPageEmbeddedController->HandleScreenSizeChanged(currentLayout);
    if (emotesPageEmbeddedController) emotesPageEmbeddedController->HandleScreenSizeChanged(currentLayout);
}

// ---------------------------------------------------------------- the page

void TavoPlayerProfileCustomizationsPageController::InitTogglesAndPages() {
    // Every layout is set up, not just the one on screen, since a rotation may bring another
    // forward and tab changes are repeated on all of them.
    ForEachLayout([this](Elements& layout) {
        layout.InitToggleAndPages(this, {this, &TavoPlayerProfileCustomizationsPageController::Dismiss},
                                  startingTabOption);
    });
    // This follows the loop because choosing the tab updates every layout's row, and each needs
    // its tabs and badges by then. A layout without a row has already shown its single page.
    if (Elements* shown = currentlyDisplayedElement(); shown && shown->toggleMenuView)
        shown->toggleMenuView->InitUIToStartingTab(startingTabOption);
}

void TavoPlayerProfileCustomizationsPageController::Dismiss() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
}

void TavoPlayerProfileCustomizationsPageController::ForEachLayoutToggleMenu(
    const std::function<void(TavoPlayerProfileCustomizationsToggleMenuView&)>& action) {
    ForEachLayout([&action](Elements& layout) {
        if (layout.toggleMenuView) action(*layout.toggleMenuView);
    });
}

void TavoPlayerProfileCustomizationsPageController::HandleSubmenuToggleChanged(Options option) {
    // The row the user touched is updated along with the others. SetLastKnownTab runs last for
    // each, so the next change knows which tab is being left, whichever layout is showing by then.
    ForEachLayoutToggleMenu([option](TavoPlayerProfileCustomizationsToggleMenuView& menu) {
        menu.UpdateViewFromToggleChange(option);
        menu.SetLastKnownTab(option);
    });
}

void TavoPlayerProfileCustomizationsPageController::ClearBadgesForPage(Options option) {
    ForEachLayout([option](Elements& layout) { layout.ClearBadgesForPage(option); });
}

void TavoPlayerProfileCustomizationsPageController::MarkAllOfflineAvatarRewardsAsSeen() {
    // Every row calls this from UpdateViewFromToggleChange, and each call visits every layout.
    // With two layouts that both have a row and this picker, one tab change makes 2 x 2 = 4 calls,
    // so the picker's method must tolerate repeats. The online and emote versions work the same
    // way.
    ForEachLayout([](Elements& layout) {
        if (layout.offlineAvatarsPageEmbeddedController)
            layout.offlineAvatarsPageEmbeddedController->MarkAllOfflineAvatarRewardsAsSeen();
    });
}

void TavoPlayerProfileCustomizationsPageController::MarkAllOnlineAvatarRewardsAsSeen() {
    ForEachLayout([](Elements& layout) {
        if (layout.onlineAvatarsPageEmbeddedController)
            layout.onlineAvatarsPageEmbeddedController->MarkAllHatRewardsAsSeen();
    });
}

void TavoPlayerProfileCustomizationsPageController::MarkAllEmoteRewardsAsSeen() {
    ForEachLayout([](Elements& layout) {
        if (layout.emotesPageEmbeddedController) layout.emotesPageEmbeddedController->MarkEmoteRewardsAsSeen();
    });
}

void TavoPlayerProfileCustomizationsPageController::ReloadOfflineAvatarPages() {
    ForEachLayout([](Elements& layout) {
        if (layout.offlineAvatarsPageEmbeddedController)
            layout.offlineAvatarsPageEmbeddedController->ReloadContentForType();
    });
}

void TavoPlayerProfileCustomizationsPageController::ReloadEmotePages() {
    ForEachLayout([](Elements& layout) {
        if (layout.emotesPageEmbeddedController) layout.emotesPageEmbeddedController->ReloadContentForType();
    });
}

void TavoPlayerProfileCustomizationsPageController::DoUpdate(KivoTimeVals timeVals) {
    // Only the layout on screen is ticked; pickers in hidden layouts get no updates from here
    // until theirs is shown.
    if (Elements* shown = currentlyDisplayedElement()) shown->UpdateEmbeddedPages(timeVals);
}

void TavoPlayerProfileCustomizationsPageController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<Elements>::HandleScreenSizeChanged(currentLayout);
    ForEachLayout([&currentLayout](Elements& layout) { layout.HandleScreenSizeChangedForPages(currentLayout); });
}

void TavoPlayerProfileCustomizationsPageController::ViewWillBeDismissed() {
    // The return to the profile happens only if the page was opened from there, and it starts
    // before this page is destroyed, while its fields can still be read.
    if (!viewShownFromProfileScreen) return;
    if (Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance())
        profile->ShowPlayerProfilePage("", {}, true, false);
}

void TavoPlayerProfileCustomizationsPageController::ViewWasDismissed() { Destroy(&node()); }

// The presentation settings belong to the layout on screen, as does the target below, so both are
// null while no layout is displayed.
KivoPresentationParams* TavoPlayerProfileCustomizationsPageController::GetPresentationParams() {
    Elements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* TavoPlayerProfileCustomizationsPageController::GetPresentationTarget() {
    Elements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}
