/*
 * Builds the rows of the settings menu and carries out what they do: changing options, opening
 * pickers and help pages, and reaching support. Each row pairs display text, fixed when the row is
 * built, with callbacks that run when it is used. Toggles read and write the live settings through
 * those callbacks, so a menu built ahead by PreCacheSettingsMenu still shows current values.
 * Closing the menu refreshes the crash-report keys, which include GetCustomerSupportInfoString.
 * OnBlockingViewDismissed sets hints, timer and button glow going again once no view is left over
 * the table.
 */
#include <string_view>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/hints/KivoHintManager.h"
#include "connected/support/KivoEmailCustomerServiceProvider.h"
#include "connected/support/KivoHelpshiftProvider.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "platform/DesktopDevice.h"
#include "platform/PlatformSettings.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {

// The query tells the social network's statistics where a visit to the maker's page came from.
constexpr std::string_view FACEBOOK_QUERY = "campaign_name=inhouse&site_id=facebook&creative_id=likeus";
constexpr std::string_view WARNING_IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Warning_";

// The cast keeps the hash's bits, so values from 0x80000000 up turn negative: 0xEB0DA747 is looked
// up as -351426745.
std::string Text(uint32_t hash) { return KivoLocalization::Get(LocKey::Game(int32_t(hash))); }

// Works for any row model with ID and name members. The label is translated here, once, so a
// change of language shows only in rows built afterwards.
template <class M>
Shared<M> Row(std::string id, uint32_t label) {
    auto row = MakeShared<M>();
    row->ID = std::move(id);
    row->name = Text(label);
    return row;
}

// The collapsed argument is only the starting state; later folding reaches the settings through
// onChanged, which the caller must make store it.
Shared<KivoListViewEntryModelHeader> Header(std::string id, uint32_t label, bool collapsed,
                                            std::function<void(bool)> onChanged) {
    auto header = MakeShared<KivoListViewEntryModelHeader>();
    header->ID = std::move(id);
    header->header = Text(label);
    header->isCollapsed = collapsed;
    header->collapsibleStatusChanged = std::move(onChanged);
    return header;
}

}  // namespace

// Rows appear in the list in the order they are pushed. Many callbacks capture this, so the
// manager must outlive the rows; the UI manager is looked up when a callback runs, not held from
// build time.
std::vector<Shared<KivoListViewEntryModelBase>> CorvaneGameManager::CreateSettingsMenuEntries() {
    std::vector<Shared<KivoListViewEntryModelBase>> rows;
    // Returns the row it has just pushed. The list shares that object, so a caller can still set
    // an icon override or a long press on it afterwards.
    auto link = [&](std::string id, uint32_t label, int icon, std::function<void()> onSelected) {
        auto row = Row<KivoListViewEntryModelLink>(std::move(id), label);
        row->iconImageIndex = icon;
        row->onSelected = std::move(onSelected);
        rows.push_back(row);
        return row;
    };

    link("SETTINGS_CUSTOMIZE_BACKGROUND", 0xEB0DA747u, 2,
         [this] { ShowCustomizationFromSettings(CUSTOMIZATION_PAGE_BASIC, CUSTOMIZATION_TYPE_BACKGROUNDS); });
    link("SETTINGS_CUSTOMIZE_CARD_FACE", 0xE3402834u, 1,
         [this] { ShowCustomizationFromSettings(CUSTOMIZATION_PAGE_BASIC, CUSTOMIZATION_TYPE_CARD_FACE); });
    link("SETTINGS_CUSTOMIZE_CARD_BACK", 0x6FD87182u, 3,
         [this] { ShowCustomizationFromSettings(CUSTOMIZATION_PAGE_BASIC, CUSTOMIZATION_TYPE_CARD_BACK); });
    // The order of the tests matters: leagues is dereferenced only once IsLeaguesEnabled has held.
    // Without a badge to show, the row is left out, and it can appear only when the entries are
    // built again.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); TavoLeaguesManager::IsLeaguesEnabled() &&
                                                                      leagues->seasonsManager &&
                                                                      leagues->seasonsManager->HasAtLeastOneBadge()) {
        auto badges = link("SETTINGS_BADGE_COLLECTION", 0x7BBDA0C2u, 8, [] {
            if (TavoLeaguesManager* l = TavoLeaguesManager::Instance(); l && l->uiManager)
                l->uiManager->ShowSeasonsBadgeCollectionUI(0, false);
        });
        // The icon is replaced only when the options name one; otherwise the row keeps the index
        // given above.
        const KivoGameLogic* logic = gameLogicBase();
        if (logic && logic->playCustomizationOptions &&
            !logic->playCustomizationOptions->badgeSettingsMenuIconOverride.empty())
            badges->overriddenSettingsIcon =
                Resources::Load<Sprite>(logic->playCustomizationOptions->badgeSettingsMenuIconOverride);
    }
    link("MyAvatarPicker", 0xC9B6D153u, -1, [this] {
        if (auto* avatars = GetSubManager<CorvaneAvatarManager>()) avatars->ShowAvatarSelectorView(false, {}, {});
    });
    link("EmoteSelection", 0x9DB08FF3u, -1, [] {
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->ShowEmotePickerMenu("Settings", {});
    });
    // Without the asset-bundle manager there is no second style to swap to.
    if (TavoAssetBundleAssetManager::instance()) {
        auto style = Row<KivoListViewEntryModelToggleGroup>("LeaguesAvatarStyle", 0xA77F90B3u);
        // The position in this list is the value the two callbacks exchange: 0 is the first style
        // and 1 the modern one. Reordering the labels means changing both callbacks.
        style->multiSelectionOptions = {Text(0x1D672081u), Text(0x72E21DA9u)};
        style->description = Text(0x2E071C3Eu);
        // The manager is looked up again on each read, and if it has gone by then the row falls
        // back to choice 0.
        style->getSelection = [] {
            Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance();
            return bundles && bundles->IsUsingModernStyleAssets() ? 1 : 0;
        };
        style->setSelection = [this](int choice) { ReloadAvatarAssetsFromStyleSwap(choice == 1); };
        rows.push_back(style);
    }

    // This pointer serves only to read the starting fold states. The callbacks ask baseSettings
    // again, since they run long after this method has returned.
    KivoUserSettings* settings = baseSettings();
    rows.push_back(
        Header("Preferences", 0xB90E4248u, settings && settings->preferencesHeaderCollapsed, [this](bool collapsed) {
            if (KivoUserSettings* s = baseSettings()) s->preferencesHeaderCollapsed = collapsed;
        }));
    auto sounds = Row<KivoListViewEntryModelToggle>("Sounds", 0xB9F2FEBDu);
    // Missing settings read as sound off.
    sounds->getCheckBoxValue = [this] { return baseSettings() && baseSettings()->isAudioEnabled; };
    sounds->setCheckBoxValue = [this](bool on) { SetSoundOption(on); };
    rows.push_back(sounds);
    auto oneTap = Row<KivoListViewEntryModelToggle>("OneTapDiscard", 0x1F8E4A80u);
    oneTap->description = Text(0x7DA18C25u);
    oneTap->getCheckBoxValue = [this] { return gameSettings().isOneTapDiscardEnabled; };
    oneTap->setCheckBoxValue = [this](bool on) { SetOneTapDiscard(on); };
    rows.push_back(oneTap);
    auto orientation = Row<KivoListViewEntryModelToggleGroup>("Orientation", 0xC1A0B876u);
    // The labels must follow the order of KivoScreenOrientation, because the choice is cast to and
    // from that enum without a table.
    orientation->multiSelectionOptions = {Text(0x0853BB7Du), Text(0x257E2820u), Text(0x13D5F2E1u)};
    orientation->getSelection = [this] { return int(GetSupportedScreenOrientation()); };
    orientation->setSelection = [this](int choice) {
        // A choice outside the enum, such as -1, is dropped, so the cast below cannot produce an
        // unnamed orientation. Auto must remain the highest value for this test to hold.
        if (choice >= 0 && choice <= int(KivoScreenOrientation::Auto))
            SetSupportedScreenOrientation(KivoScreenOrientation(choice));
    };
    rows.push_back(orientation);

    rows.push_back(Header("HowToPlay", 0xAC533CC2u, gameSettings().rulesHeaderCollapsed,
                          [this](bool collapsed) { gameSettings().rulesHeaderCollapsed = collapsed; }));
    link("Terminology", 0x1612D1CFu, -1, [this] { ShowTerminologyFAQFromSettings(); });
    link("BasicRules", 0x70AE38A7u, -1, [this] { ShowBasicRulesFAQFromSettings(); });
    link("GeneralTips", 0x25C62A90u, -1, [this] { ShowGeneralTipsFAQFromSettings(); });

    rows.push_back(
        Header("Information", 0x3AA684BFu, settings && settings->informationHeaderCollapsed, [this](bool collapsed) {
            if (KivoUserSettings* s = baseSettings()) s->informationHeaderCollapsed = collapsed;
        }));
    auto support = link("Support", 0xE4C66F25u, -1, [this] { ShowHelpshiftFromSettings(); });
    // One row gives two routes to support: a tap opens the help pages, a long press starts an
    // email.
    support->onLongPressed = [this] { ShowCustomerSupportEmail(); };
    link(std::string(MORE_GAMES_SETTINGS_ENTRY_ID), 0x54445074u, -1, [this] { ShowMoreGamesPageFromSettings(); });
    link(std::string(FACEBOOK_SETTINGS_ENTRY_ID), 0xD47A7CF0u, -1, [this] { ShowLikeUsOnFacebookPageFromSettings(); });
    link("Legal", 0x22C3D723u, -1, [] {
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->ShowLegalSettings();
    });
    // Built by hand because Row looks its label up without arguments, while this text takes the
    // current year. The year is that of the build, so a menu kept over New Year shows the old one.
    auto copyright = MakeShared<KivoListViewEntryModelLink>();
    copyright->ID = "Copyright";
    copyright->name = KivoLocalization::Get(LocKey::Game(int32_t(0x3A30D997u)), KivoDateTime::Now().year());
    copyright->description = GetVersionDescriptionLabel();
    copyright->onSelected = [this] { ShowQuenbyWebpage(); };
    rows.push_back(copyright);

    // The UI manager receives the list itself and adds its entries to it, so this call stays after
    // the game's own rows if privacy is to come last.
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->AddDataPrivacySettingsMenuEntries(rows);
    return rows;
}

// Creates the menu ahead of use and leaves it hidden in ui->settingsMenu. Labels, fold states and
// the presence of optional rows are those of this moment; the toggles' values are read later,
// through their callbacks.
void CorvaneGameManager::PreCacheSettingsMenu() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui) return;
    KivoListViewController* menu = ui->CreateSettingsMenu(
        Text(0xCA7A6FEDu), CreateSettingsMenuEntries(), [this] { DismissSettingsMenu(); }, {}, false);
    if (!menu) return;
    ui->settingsMenu = Ref<KivoListViewController>(menu);
    menu->node().SetActive(false);
    menu->node().setName("SETTINGS_MENU");
}

void CorvaneGameManager::DismissSettingsMenu() {
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->DismissSettingsMenu(false);
    // Done after the menu closes because the crash-report text holds options that may just have
    // changed, the sound setting among them.
    UpdateFabricKeyValues();
}

void CorvaneGameManager::SetSoundOption(bool enabled) {
    if (KivoUserSettings* settings = baseSettings()) settings->isAudioEnabled = enabled;
    // Ads follow the switch directly, even when there is no settings object to store it in.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->SetAdAudioEnabled(enabled);
}

void CorvaneGameManager::SetOneTapDiscard(bool enabled) {
    gameSettings().isOneTapDiscardEnabled = enabled;
    // The event goes out on each call, whether or not the value differs from the one before.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SettingSelected", "SettingSelection",
                                   "SingleTapDiscard", "SettingSelectionValue", enabled ? "True" : "False");
    // Only switching on closes the alternative discard view; switching off leaves whatever is
    // showing.
    if (enabled)
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->DismissAltDiscardView();
}

void CorvaneGameManager::ShowCustomizationFromSettings(int32_t page, int32_t type) {
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->ShowThemesPickerMenu(page, type, {}, {}, {});
}

void CorvaneGameManager::ShowTerminologyFAQFromSettings() {
    ShowFAQPage("4620");
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "FAQBasicTerminology");
}

void CorvaneGameManager::ShowBasicRulesFAQFromSettings() {
    ShowFAQPage("4619");
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "FAQBasicRules");
}

void CorvaneGameManager::ShowGeneralTipsFAQFromSettings() {
    ShowFAQPage("4621");
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "FAQGeneralTips");
}

// Without the help provider no page opens, yet the callers above still log their event, so the
// counts are of taps and not of pages seen.
void CorvaneGameManager::ShowFAQPage(const std::string& publishID) {
    if (Ref<KivoHelpshiftProvider> support = KivoHelpshiftProvider::instance()) support->ShowFaqPage(publishID);
}

void CorvaneGameManager::ShowFAQSection(const std::string& section) {
    if (Ref<KivoHelpshiftProvider> support = KivoHelpshiftProvider::instance()) support->ShowFaqSection(section);
}

void CorvaneGameManager::ShowCustomerSupportEmail() {
    // Logged before the provider is looked up, so the click counts even when no email can be
    // started.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "Support_Click", "Type", "EMail");
    if (Ref<KivoEmailCustomerServiceProvider> email = KivoEmailCustomerServiceProvider::instance()) email->ContactUs();
}

void CorvaneGameManager::ShowMoreGamesPageFromSettings() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "MoreGames");
    ShowMoreGamesStorePage();
}

// Opens the configured page in the browser, with a warning in the log if that fails. An address
// with a scheme gets a question mark and the query appended, so it must be configured without a
// query of its own.
void CorvaneGameManager::ShowLikeUsOnFacebookPageFromSettings() {
    // The page's address is configuration, so that a build can point it elsewhere.
    const std::string page = PlatformSettings::current().root()["social"].GetString("pageUrl");
    if (page.empty()) {
        KivoLogger::LogWarning("No social page is configured (social.pageUrl)");
        return;
    }
    // A page without a scheme is one of the shipped pages, which takes no query.
    const std::string url = page.find("://") == std::string::npos ? DesktopDevice::ShippedPageUrl(page)
                                                                  : Format("{0}?{1}", page, FACEBOOK_QUERY);
    // An empty result from ShippedPageUrl must not reach OpenUrl, which the order of this test
    // ensures. The warning then names the configured page, as there is no address to print.
    if (url.empty() || !DesktopDevice::OpenUrl(url))
        KivoLogger::LogWarning(Format("No browser could open {0}", url.empty() ? page : url));
}

void CorvaneGameManager::ShowHowToPlay(int startPageNumber) {
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->ShowTutorialView(startPageNumber, false);
}

void CorvaneGameManager::ShowGameCenterAuthenticationError() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // This covers a missing UI manager too: box is null whenever ui is, so ui can be used below
    // without another test.
    if (!box) return;
    box->SetTitle(Text(0x57818515u))
        .SetMainText(Text(0x197B259Eu))
        .SetButton1(KivoLocalization::Get(LocKey::Kivo(int32_t(0x1E02AAE0u))), {},
                    KivoMessageBoxController::ButtonColor::Blue)
        .SetImage(WARNING_IMAGE);
    // Shown last, once title, text, button and image are set.
    ui->ShowMessageBox(box);
}

// Runs after each blocking view closes. The base class goes first, and the game's own steps wait
// until the table is clear.
void CorvaneGameManager::OnBlockingViewDismissed() {
    TavoGameManager::OnBlockingViewDismissed();
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    // With several views stacked, only the closing of the last one gets past here; each earlier
    // one stops at this line.
    if (ui && ui->WillAnyViewBeShowing()) return;
    if (!gameLogic) return;
    // The glow is checked before the test for a game in progress, so it can start between games as
    // well.
    if (ui && gameLogic->ShouldGlowPlayButton()) ui->StartPlayButtonGlow();
    if (gameLogic->IsGameInProgress()) {
        gameLogic->OnBlockingViewDismissed();
        if (gameLogic->hintManager) gameLogic->hintManager->ScheduleAutoHints();
        // The same adjustment OnResume makes, here for the time the table was covered.
        gameLogic->AdjustGameplayTimerForResumedFocus();
    }
}

// Gives one key=value line for each item, ending in a line break so that further text can follow.
// Ad lines whose value is empty are left out, while missing settings are reported as sound off.
std::string CorvaneGameManager::GetCustomerSupportInfoString() const {
    const KivoUserSettings* settings = baseSettings();
    std::string text = "Sounds=" + BoolToOnOff(settings && settings->isAudioEnabled) + "\n";
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        std::string version = ads->GetAdControlVersion();
        if (!version.empty()) text += "AdControl=" + version + "\n";
        // No recorded ad network is turned into an empty string, which the next line then skips.
        std::string nets = ads->GetLastAdNets().value_or(std::string());
        if (!nets.empty()) text += "Ad net=" + nets + "\n";
    }
    return text;
}
