/*
 * Runs the tab row: it labels and badges one tab per kind of content, and turns a chosen tab into
 * a page change. Init must succeed first, because it fills the tab list, the page and badge maps
 * and the link to the page controller that the other methods read. A user's choice goes from the
 * toggle group through HandleSubmenuToggleChanged to the controller, which calls
 * UpdateViewFromToggleChange on the row of every layout. The starting tab takes the same path from
 * the controller onwards, but skips the reload and the sound.
 */
#include "social/profile/customizations/TavoPlayerProfileCustomizationsToggleMenuView.h"

#include <algorithm>

#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "online/TavoOnlineGameManager.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/profile/TavoPlayerProfileAudioHooks.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsPageController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
using Options = TavoPlayerProfileCustomizationsToggleMenuView::Options;
constexpr Options TAB_ORDER[] = {Options::OfflineAvatars, Options::OnlineAvatars, Options::Emotes};
constexpr LocKey::Kivo OFFLINE_AVATARS_TAB{int32_t(0xC9B6D153u)};
constexpr LocKey::Kivo ONLINE_AVATARS_TAB{int32_t(0xC746C221u)};
constexpr LocKey::Kivo EMOTES_TAB{int32_t(0x9DB08FF3u)};

TavoAvatarManager* Avatars() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    return gm ? gm->GetSubManager<TavoAvatarManager>() : nullptr;
}

bool IsOnlineEnabled() { return TavoOnlineGameManager::IsOnlineEnabled(); }
}  // namespace

REFLECT(TavoPlayerProfileCustomizationsToggleMenuView) {
    using V = TavoPlayerProfileCustomizationsToggleMenuView;
    r.OwnNode(false);
    r.Field("toggleParent", &V::toggleParent);
    r.Field("customizationPageToggleGroup", &V::customizationPageToggleGroup).Required();
    r.Field("onlineAvatarFooterButtons", &V::onlineAvatarFooterButtons);
    r.Field("offlineAvatarFooterButtons", &V::offlineAvatarFooterButtons);
    r.Field("emotesFooterButtons", &V::emotesFooterButtons);
}

bool TavoPlayerProfileCustomizationsToggleMenuView::IsTab(Options option) const {
    return std::find(toggleTabs.begin(), toggleTabs.end(), option) != toggleTabs.end();
}

KivoBadge* TavoPlayerProfileCustomizationsToggleMenuView::BadgeOf(Options option) const {
    auto it = toggleContentBadges.find(option);
    return it == toggleContentBadges.end() ? nullptr : it->second.get();
}

// Options::None falls to the default and counts as unsupported, so a list containing it is refused
// by Init.
bool TavoPlayerProfileCustomizationsToggleMenuView::IsContentTypeSupportedAndEnabled(Options contentType) {
    switch (contentType) {
        case Options::OfflineAvatars:
            return true;
        case Options::OnlineAvatars:
            return IsOnlineEnabled();
        case Options::Emotes:
            return TavoEmoteManager::IsEmotesSupported();
        default:
            return false;
    }
}

std::string TavoPlayerProfileCustomizationsToggleMenuView::GetContentTypeTabName(Options contentType) {
    switch (contentType) {
        case Options::OfflineAvatars:
            return KivoLocalization::Get(OFFLINE_AVATARS_TAB);
        case Options::OnlineAvatars:
            return KivoLocalization::Get(ONLINE_AVATARS_TAB);
        case Options::Emotes:
            return KivoLocalization::Get(EMOTES_TAB);
        default:
            return {};
    }
}

void TavoPlayerProfileCustomizationsToggleMenuView::Init(TavoPlayerProfileCustomizationsPageController* controller,
                                                         const ContentList& toggleOptions, Options startingTabOption) {
    // Both checks come before any change, so a refused call leaves the row's tabs, badges and
    // controller link as they were.
    if (toggleOptions.empty()) {
        KivoLogger::LogError("Cannot Init Toggle With No Content");
        return;
    }
    for (const auto& [option, page] : toggleOptions) {
        if (!IsContentTypeSupportedAndEnabled(option)) {
            KivoLogger::LogError("Using toggle menu without supporting features, will result in errors.");
            return;
        }
    }
    playerProfileCustomizationsController = Ref<TavoPlayerProfileCustomizationsPageController>(controller);
    std::vector<std::string> names;
    // Stays 0 when the starting tab is None or not on offer. With OfflineAvatars and Emotes listed
    // and Emotes wanted, it becomes 1: a position in the list, not the enum value 2.
    int startIndex = 0;
    for (size_t i = 0; i < toggleOptions.size(); ++i) {
        names.push_back(GetContentTypeTabName(toggleOptions[i].first));
        if (toggleOptions[i].first == startingTabOption) startIndex = static_cast<int>(i);
    }
    customizationPageToggleGroup->Populate(names, startIndex);

    // Populate has to run first so the toggles exist to carry badges. toggleTabs keeps the same
    // order as the toggles, which is what lets an index be turned into a kind and back.
    toggleTabs.clear();
    toggleContentTypeParents.clear();
    toggleContentBadges.clear();
    for (size_t i = 0; i < toggleOptions.size(); ++i) {
        const auto& [option, page] = toggleOptions[i];
        toggleTabs.push_back(option);
        toggleContentTypeParents[option] = Ref<Node>(page);
        if (KivoToggle* toggle = customizationPageToggleGroup->GetToggleAtIndex(static_cast<int>(i)))
            toggleContentBadges[option] = Ref<KivoBadge>(KivoBadge::Attach(&toggle->node().transform(), false));
    }
    if (toggleParent) toggleParent->SetActive(true);
    // Set after Populate, so on a first Init no selection made while filling the row reaches this
    // view.
    customizationPageToggleGroup->onSelectionChanged = {
        this, &TavoPlayerProfileCustomizationsToggleMenuView::OnToggleGroupSelectionChanged};

    // A missing manager counts as nothing to badge, so that tab's badge is hidden. The result also
    // decides the starting tab when None was asked for.
    TavoAvatarManager* avatars = Avatars();
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    for (Options option : toggleTabs) {
        KivoBadge* badge = BadgeOf(option);
        if (!badge) continue;
        badge->SetContent(std::string_view());
        bool shown = false;
        if (option == Options::OfflineAvatars)
            shown = avatars && avatars->HasOfflineAvatarDefinitionsNeededToBeBadged();
        else if (option == Options::OnlineAvatars)
            shown = avatars && avatars->HasOnlineAvatarHatsNeededToBeBadged();
        else if (option == Options::Emotes)
            shown = emotes && emotes->HasEmoteDefinitionsNeededToBeBadged();
        badge->node().SetActive(shown);
    }
}

void TavoPlayerProfileCustomizationsToggleMenuView::InitUIToStartingTab(Options startingTabOption) {
    // This reads the badges, so it has to happen before the first tab change, which hides the
    // badge of the tab it opens.
    if (startingTabOption == Options::None) startingTabOption = GetTabStartingContentType();
    if (playerProfileCustomizationsController)
        playerProfileCustomizationsController->HandleSubmenuToggleChanged(startingTabOption);
}

Options TavoPlayerProfileCustomizationsToggleMenuView::GetTabStartingContentType() const {
    // TAB_ORDER breaks ties: with badges on both OnlineAvatars and Emotes, OnlineAvatars is
    // opened. A kind without a tab is passed over.
    for (Options option : TAB_ORDER) {
        KivoBadge* badge = IsTab(option) ? BadgeOf(option) : nullptr;
        if (badge && badge->isActiveAndEnabled()) return option;
    }
    return Options::OfflineAvatars;
}

void TavoPlayerProfileCustomizationsToggleMenuView::UpdateViewFromToggleChange(Options tabContentType) {
    for (const auto& [kind, page] : toggleContentTypeParents)
        if (page) page->SetActive(false);
    if (auto it = toggleContentTypeParents.find(tabContentType); it != toggleContentTypeParents.end() && it->second)
        it->second->SetActive(true);

    // Only the tab's own badge is hidden here. The tile badges inside the page have their own
    // step, ClearBadgesForPage, which runs when the user leaves the tab.
    if (KivoBadge* badge = BadgeOf(tabContentType)) badge->node().SetActive(false);
    if (TavoPlayerProfileCustomizationsPageController* page = playerProfileCustomizationsController.get()) {
        if (tabContentType == Options::OfflineAvatars) page->MarkAllOfflineAvatarRewardsAsSeen();
        if (tabContentType == Options::OnlineAvatars) page->MarkAllOnlineAvatarRewardsAsSeen();
        if (tabContentType == Options::Emotes) page->MarkAllEmoteRewardsAsSeen();
    }

    auto it = std::find(toggleTabs.begin(), toggleTabs.end(), tabContentType);
    if (it != toggleTabs.end()) {
        // Selecting the tab from code is not the user's choice.
        auto listener = customizationPageToggleGroup->onSelectionChanged;
        // If the selection below were reported, it would run HandleSubmenuToggleChanged again and
        // come back here through the controller, with another reload and sound. The saved listener
        // goes back right after.
        customizationPageToggleGroup->onSelectionChanged = {};
        customizationPageToggleGroup->SetToggleActive(static_cast<int>(it - toggleTabs.begin()));
        customizationPageToggleGroup->onSelectionChanged = listener;
    }

    if (offlineAvatarFooterButtons) offlineAvatarFooterButtons->SetActive(tabContentType == Options::OfflineAvatars);
    if (onlineAvatarFooterButtons) onlineAvatarFooterButtons->SetActive(tabContentType == Options::OnlineAvatars);
    if (emotesFooterButtons) emotesFooterButtons->SetActive(tabContentType == Options::Emotes);
}

void TavoPlayerProfileCustomizationsToggleMenuView::OnToggleGroupSelectionChanged(int index) {
    // An index that matches no tab is ignored. With OfflineAvatars and Emotes in the row, index 1
    // gives Emotes, while 2 or -1 does nothing.
    if (index < 0 || index >= static_cast<int>(toggleTabs.size())) return;
    HandleSubmenuToggleChanged(toggleTabs[static_cast<size_t>(index)]);
}

void TavoPlayerProfileCustomizationsToggleMenuView::HandleSubmenuToggleChanged(Options tabType) {
    Ref<TavoPlayerProfileCustomizationsPageController> page = playerProfileCustomizationsController;
    if (page) {
        // The tile badges must be cleared before the controller is called, because that call
        // overwrites lastSelectedTabOption with the new tab. Moving from Emotes to OfflineAvatars
        // clears the emote badges, reloads the avatar tiles and then switches.
        if (lastSelectedTabOption != Options::None) page->ClearBadgesForPage(lastSelectedTabOption);
        if (tabType == Options::Emotes) page->ReloadEmotePages();
        if (tabType == Options::OfflineAvatars) page->ReloadOfflineAvatarPages();
        page->HandleSubmenuToggleChanged(tabType);
    }
    // The hook runs even without a controller, and only on this path, so opening the page on its
    // starting tab does not trigger it.
    TavoPlayerProfileManager::PlayHook(&TavoPlayerProfileAudioHooks::playerProfileCustomizationsTabChange);
}
