// The menus, pickers, popups, message boxes and toasts around the table, for `show` and the tour.
// Each opens the way the game's own button or prompt does.
#include "DriveShow.h"
#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "core/prompts/KivoTermsOfServiceUpdatePrompt.h"
#include "core/prompts/KivoThemeEvents.h"
#include "core/time/KivoEventPeriod.h"
#include "engine/ui/controls/InputField.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "platform/DesktopNicknameDialog.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderFTUEOverlayController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/KivoToolbarFTUEController.h"
#include "ui/nickname/KivoNicknamePopupController.h"
#include "ui/views/KivoToastVariants.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
// A toast stays up for a couple of seconds: the tour takes it soon after it has slid in.
constexpr const char* kToastSettle = R"({"_settle": 0.3})";
// A first start has its new goals ready as it opens: their toast comes while the seats come in.
constexpr const char* kOpeningToastSettle = R"({"_settle": 0.3, "_opening": true})";

CorvaneUIManager* Ui(DriveShowContext& c) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui) c.Fail("the app has no game UI manager");
    return ui;
}

CorvaneAvatarManager* Avatars() {
    Ref<TavoGameManager> game = KivoGameManagerBase::instance().As<TavoGameManager>();
    return game ? game->GetSubManager<CorvaneAvatarManager>() : nullptr;
}

/// Runs frames until a toast of `type` is on screen and done sliding in, as a picture wants it.
bool ToastShown(DriveShowContext& c, KivoToastManager::ToastType type, const char* what) {
    for (int frame = 0; frame < 8 * 60; ++frame) {
        KivoToastManager* toasts = KivoUIManager::instance() ? KivoUIManager::instance()->toastManager() : nullptr;
        if (!toasts) return c.Fail("the app has no toast manager");
        const KivoToastManager::ToastDisplayInfo* current = toasts->currentToastInfo();
        if (current && current->type == type && toasts->currentToastInstance() && !toasts->isToastTweeningIn())
            return true;
        c.frames(1);
    }
    return c.Fail(std::string(what) + " did not come on screen");
}

/// Opens through `open`, then answers whether a new view came on top.
template <class Open>
bool Pushed(DriveShowContext& c, CorvaneUIManager& ui, Open open, const char* what) {
    const KivoIPresentableUIView* before = ui.GetTopDisplayedView();
    open();
    c.frames(20);
    const KivoIPresentableUIView* after = ui.GetTopDisplayedView();
    return (after && after != before) || c.Fail(std::string(what) + " did not open");
}

#define CORVANE_SHOW_VIEW(NAME, AREA, WHAT, ...)                              \
    CORVANE_DRIVE_SHOW(NAME, AREA, "", kClosePages, [](DriveShowContext& c) { \
        CorvaneUIManager* ui = Ui(c);                                         \
        return ui && Pushed(                                                  \
                         c, *ui, [ui] { __VA_ARGS__; }, WHAT);                \
    })
}  // namespace

// The header's and toolbar's own menus.
CORVANE_SHOW_VIEW(playMenu, "core", "the play menu", ui->ShowPlayMenu());
CORVANE_SHOW_VIEW(settingsLegal, "core", "the legal settings", ui->ShowLegalSettings());
CORVANE_SHOW_VIEW(settingsDataRights, "core", "the data settings", ui->ShowUserDataRightsSettings());
CORVANE_SHOW_VIEW(dealForfeit, "core", "the forfeit prompt", ui->ShowDealForfeitPopup({}, false));
CORVANE_SHOW_VIEW(welcomeBack, "core", "the welcome-back popup", ui->ShowWelcomeBackPopup());
CORVANE_SHOW_VIEW(emoteStyle, "social", "the emote style popup", ui->ShowEmojiStylePopup());

// The toolbar's Help, once the deal has handed the user the table.
CORVANE_DRIVE_SHOW(help, "core", "", "wait 5\npages\nwait 12", [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    return ui && Pushed(
                     c, *ui, [ui] { ui->OnHelpButtonPressed(); }, "the help");
});

// The walkthroughs that point at the bars. No flow of the game opens them yet; they open here as a
// caller would: the toolbar's darkens the table down to the toolbar, the header's points at the
// settings button with a line of its caller's.
CORVANE_DRIVE_SHOW(toolbarWalkthrough, "core", "", kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    auto* view = ui->InstantiateMultiLayoutUI<KivoToolbarFTUEController>("ui/menus/ToolbarFTUE");
    if (!view) return c.Fail("the toolbar walkthrough did not load");
    view->SetScreenDarkeningHeight(ui->GetCanvasSize().y - (ui->toolBar ? ui->toolBar->GetHeight() : 0));
    return Pushed(
        c, *ui, [ui, view] { ui->ShowView(view); }, "the toolbar walkthrough");
});
CORVANE_DRIVE_SHOW(headerWalkthrough, "core", "", kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    KivoLazyLoadingDefinitions* defs = ui->prefabDefs();
    auto* view = defs ? ui->InstantiateMultiLayoutUI<KivoHeaderFTUEOverlayController>(
                            KivoLazyLoadingDefinitions::LoadTemplate(defs->ftueHeaderOverlayPath))
                      : nullptr;
    if (!view) return c.Fail("the header walkthrough did not load");
    view->SetText("Sounds, cards and the table's look are all in Settings.");
    view->SetDismissCallback({view, [view] {
                                  if (Ref<KivoUIManagerBase> shown = KivoUIManagerBase::instance())
                                      shown->DismissView(view);
                              }});
    c.frames(1);
    view->EnableSpecificOverlay(KivoHeaderFTUEOverlayElements::OverlayType::Settings);
    return Pushed(
        c, *ui, [ui, view] { ui->ShowView(view); }, "the header walkthrough");
});

// Message boxes.
CORVANE_SHOW_VIEW(networkNotAvailable, "core", "the offline message", ui->ShowNetworkNotAvailableMessageBox());
CORVANE_SHOW_VIEW(networkError, "core", "the network error message", ui->ShowGenericNetworkErrorMessageBox({}));
CORVANE_SHOW_VIEW(customisationReset, "customise", "the customisation reset message",
                  ui->ShowCustomizationOptionsReset(CorvaneGameManager::CUSTOMIZATION_TYPE_CARD_BACK));
CORVANE_SHOW_VIEW(orientationLockRemoved, "core", "the orientation message",
                  ui->ShowOrientationLockSettingRemovedPopup());
CORVANE_SHOW_VIEW(dontKeepActivities, "core", "the developer-option prompt",
                  ui->ShowDisableDontKeepActivitiesPrompt({}));

// The start-up prompts an existing user meets: updated terms, the privacy policy, a seasonal theme
// and the reminder that follows a closed theme offer.
#define CORVANE_SHOW_GAME_PROMPT(NAME, AREA, WHAT, ...)                       \
    CORVANE_DRIVE_SHOW(NAME, AREA, "", kClosePages, [](DriveShowContext& c) { \
        CorvaneUIManager* ui = Ui(c);                                         \
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();      \
        if (!ui) return false;                                                \
        if (!game) return c.Fail("the app has no game manager");              \
        return Pushed(                                                        \
            c, *ui, [&game] { __VA_ARGS__; }, WHAT);                          \
    })
CORVANE_SHOW_GAME_PROMPT(termsUpdate, "core", "the terms update prompt", game->termsOfServicePrompt->Show());
CORVANE_SHOW_GAME_PROMPT(privacyPolicy, "core", "the privacy policy prompt",
                         game->privacyPolicyPrompt->ShowPrivacyPolicyMessageBox({}));
CORVANE_SHOW_GAME_PROMPT(themeOffer, "customise", "the theme offer", {
    KivoThemeEvents& themes = *game->themeEventPrompts;
    if (!themes.eventPeriods.empty())
        themes.ShowThemeEventMessageboxForEventPeriod(*themes.eventPeriods.front(), nullptr);
});
CORVANE_SHOW_GAME_PROMPT(themeReminder, "customise", "the theme reminder",
                         game->themeEventPrompts->ShowCustomizationReminderMessagebox());

// Progression.
// The "title" variant: the first level that brings a new title, with the line that names it.
CORVANE_DRIVE_SHOW_VARIANTS(levelUp, "progression", "", kClosePages, {"title"}, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    uint32_t level = 2;
    std::string reward;
    if (c.variant == "title") {
        Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
        if (!progression) return c.Fail("the app has no progression manager");
        for (uint32_t l = 2; l <= 100 && reward.empty(); ++l)
            if (std::optional<std::string> text = progression->GetRewardTextForPlayerLevel(l, l - 1)) {
                level = l;
                reward = *text;
            }
        if (reward.empty()) return c.Fail("no level brings a new title");
    }
    return Pushed(
        c, *ui, [ui, level, reward] { ui->ShowLevelUpDialog(level, reward); }, "the level-up popup");
});
// The picker comes with the first level whose title is worded two ways: the player is levelled up to it.
CORVANE_DRIVE_SHOW(genderPicker, "progression", "", kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    if (!progression) return c.Fail("the app has no progression");
    for (int guard = 0;
         guard < 200 && progression->TitlesForLevelAreGenderNeutral(progression->GetPlayerLevel()) != false; ++guard)
        progression->AddExpToPlayer(progression->GetRemainingExpThresholdForNextPlayerLevel(), false, true);
    if (progression->TitlesForLevelAreGenderNeutral(progression->GetPlayerLevel()) != false)
        return c.Fail("no level has a title worded two ways");
    return Pushed(
        c, *ui, [ui] { ui->ShowGenderPickerDialog(); }, "the gender picker");
});
CORVANE_SHOW_VIEW(goalsTutorial, "goals", "the goals tutorial", ui->ShowGoalsTutorialPopup());
CORVANE_SHOW_VIEW(achievementsTutorial, "goals", "the achievements tutorial", ui->ShowGoalsAchievementsTutorialPopup());

// The player and their looks.
// "refused": Update pressed on the empty field, so the warning line speaks.
CORVANE_DRIVE_SHOW_VARIANTS(nickname, "social", "", kClosePages, ({"refused"}), [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    KivoNicknamePopupController* popup = nullptr;
    if (!Pushed(
            c, *ui, [&] { popup = ui->ShowNicknameUpdate(); }, "the nickname popup"))
        return false;
    if (c.variant == "refused") {
        if (!popup) return c.Fail("the nickname popup did not open");
        popup->setNickname("");
        popup->UpdateStoredNickname();
        c.frames(10);
    }
    return true;
});
// The desktop's own nickname dialog, as a leaderboard's Nickname button opens it where no dialog
// program is installed. "typed": a long name typed into it, letters beyond ASCII among them.
CORVANE_DRIVE_SHOW_VARIANTS(nicknameDialog, "social", "", kClosePages, ({"typed"}), [](DriveShowContext& c) {
    KivoNicknameConfig::Show({}, {}, {}, "NAME_PROMPT_DESCRIPTION", {});
    c.frames(2);
    Ref<DesktopNicknameDialog> dialog = DesktopNicknameDialog::Current();
    if (!dialog)
        return c.Fail("the desktop's dialog program took the ask (run with a PATH without zenity and kdialog)");
    if (c.variant == "typed" && dialog->field)
        dialog->field->Type("Ma\u0142gorzata \u00c9lodie-Fran\u00e7oise \u738b\u5c0f\u660e \u0421\u0430\u0448\u0430");
    c.frames(30);
    return true;
});
CORVANE_SHOW_VIEW(emotePicker, "social", "the emote picker", ui->ShowEmotePickerMenu("Settings", {}));

CORVANE_DRIVE_SHOW(progression, "progression", "", kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    ui->ShowProgressionUI(true);
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW_VARIANTS(customisePicker, "customise", "", kClosePages, ({"faces", "backs"}),
                            [](DriveShowContext& c) {
                                CorvaneUIManager* ui = Ui(c);
                                if (!ui) return false;
                                const int type = c.variant == "faces" ? CorvaneGameManager::CUSTOMIZATION_TYPE_CARD_FACE
                                                 : c.variant == "backs"
                                                     ? CorvaneGameManager::CUSTOMIZATION_TYPE_CARD_BACK
                                                     : CorvaneGameManager::CUSTOMIZATION_TYPE_BACKGROUNDS;
                                return ui->ShowThemesPickerMenu(CorvaneGameManager::CUSTOMIZATION_PAGE_BASIC, type, {},
                                                                {}, {}) != nullptr ||
                                       c.Fail("the customise picker did not open");
                            });

CORVANE_DRIVE_SHOW_VARIANTS(avatarSelector, "social", "", kClosePages, ({"partner"}), [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    CorvaneAvatarManager* avatars = Avatars();
    if (!ui || !avatars) return ui ? c.Fail("the app has no avatar manager") : false;
    return Pushed(
        c, *ui, [&] { avatars->ShowAvatarSelectorView(c.variant == "partner", {}, {}); }, "the avatar selector");
});

// Opened from the settings; "newGame": as the game opens it before a deal, with its line under the avatars.
CORVANE_DRIVE_SHOW_VARIANTS(teamAvatarPicker, "social", "", kClosePages, {"newGame"}, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    CorvaneAvatarManager* avatars = Avatars();
    if (!ui || !avatars) return ui ? c.Fail("the app has no avatar manager") : false;
    return avatars->ShowTeamAvatarPickerView(c.variant != "newGame", {}) != nullptr ||
           c.Fail("the team avatar picker did not open");
});

CORVANE_DRIVE_SHOW(profile, "social", "", kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    Ref<TavoPlayerProfileManager> profiles = TavoPlayerProfileManager::instance();
    if (!ui || !profiles) return ui ? c.Fail("the app has no player profiles") : false;
    return Pushed(
        c, *ui, [&] { profiles->ShowPlayerProfilePage("LeaguesHub", {}, false, false); }, "the profile page");
});

// Toasts slide in over the table and leave by themselves; the picture is taken while one stands.
CORVANE_DRIVE_SHOW(dealNumberToast, "core", kToastSettle, kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    ui->ShowDealNumberToast(1234);
    return ToastShown(c, KivoToastManager::ToastType::DealInfo, "the deal number");
});

CORVANE_DRIVE_SHOW(newGoalsToast, "goals", kOpeningToastSettle, kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) return c.Fail("the app has no goals manager");
    goals->ShowNewGoalsToast({});
    return ToastShown(c, KivoToastManager::ToastType::NewGoals, "the new goals' toast");
});

// A daily goal's progress and a finished achievement, as the goals announce them in play.
CORVANE_DRIVE_SHOW(goalProgressToast, "goals", kToastSettle, kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    ui->EnqueueToast(KivoUIManager::ToastType::GoalProgress,
                     std::make_shared<KivoGoalProgressToastConfig>(
                         KivoLocalization::Get(LocKey::KivoKey("GOALS_PROGRESS_TOAST")), 2, nullptr, 4.0f));
    return ToastShown(c, KivoToastManager::ToastType::GoalProgress, "the goal's progress toast");
});

CORVANE_DRIVE_SHOW(achievementToast, "goals", kToastSettle, kClosePages, [](DriveShowContext& c) {
    CorvaneUIManager* ui = Ui(c);
    if (!ui) return false;
    ui->EnqueueToast(KivoUIManager::ToastType::Achievements,
                     std::make_shared<KivoToastConfig>(
                         KivoLocalization::Get(LocKey::KivoKey("ACHIEVEMENTS_TOAST_TEXT")), ToastImages::None, 4.0f));
    return ToastShown(c, KivoToastManager::ToastType::Achievements, "the achievement's toast");
});
