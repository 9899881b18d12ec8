/*
 * Runs the profile page and the experience bar that carries the avatar button. The controller sets
 * up its layouts with one shared done action; a layout fills in its texts and statistics cards,
 * wires its buttons and then hands itself to its bar as data source. The bar asks the layout for
 * level and experience, and the profile manager for the flags behind badge and nudge. Managers are
 * looked up at each use and may be absent, in which case a step is skipped or a fixed value stands
 * in. Closing runs from the layout's done button through the controller, which dismisses itself
 * before calling the opener's action.
 */
#include "social/profile/TavoPlayerProfilePageController.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "goals/progression/KivoProgressionManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "social/profile/TavoPlayerProfileAudioHooks.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/reportcard/TavoReportCardManager.h"
#include "social/reportcard/TavoReportCardStatisticView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
constexpr LocKey::Kivo FALLBACK_TITLE{int32_t(0x4C2BAB9Bu)};
constexpr LocKey::Tavo BEEN_PLAYING_SINCE{int32_t(0x3887B8CDu)};
constexpr LocKey::Kivo NICKNAME_TITLE{int32_t(0xC9566D38u)};
constexpr LocKey::Game NICKNAME_BODY{int32_t(0xBA3AADC4u)};

// Null both when the manager does not exist and when progression is switched off, so callers need
// a single test before falling back to their fixed values.
KivoProgressionManager* Progression() {
    if (!KivoProgressionManager::IsInitialized() || !KivoProgressionManager::IsProgressionEnabled()) return nullptr;
    return KivoProgressionManager::instance().get();
}

TavoAvatarManager* Avatars() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    return gm ? gm->GetSubManager<TavoAvatarManager>() : nullptr;
}

void RefreshLeaguesHub() {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
        leagues->uiManager->RefreshHubUI(false, false);
}

// Clears the old listeners first, so a second Init does not stack actions on a button.
// InitForPlayerProfile relies on this to replace the action that Init has just bound.
void Rebind(Button* button, Delegate<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

bool IsActiveAndEnabled(const Behaviour* behaviour) { return behaviour && behaviour->isActiveAndEnabled(); }
}  // namespace

REFLECT(TavoPlayerProfileProgressionBarElements) {
    using E = TavoPlayerProfileProgressionBarElements;
    r.Field("avatarButton", &E::avatarButton);
    r.Field("avatarImage", &E::avatarImage);
    r.Field("avatarButtonBadge", &E::avatarButtonBadge);
    r.Field("nudgeAnimationClip", &E::nudgeAnimationClip);
    r.Field("idleAnimationClip", &E::idleAnimationClip);
    r.Field("avatarAnimationComponent", &E::avatarAnimationComponent);
}

REFLECT(TavoPlayerProfilePageElements) {
    using E = TavoPlayerProfilePageElements;
    r.Field("statisticsPageButton", &E::statisticsPageButton);
    r.Field("editNameButton", &E::editNameButton);
    r.Field("doneButton", &E::doneButton);
    r.Field("customizationsPageButton", &E::customizationsPageButton);
    r.Field("currentAvatarImage", &E::currentAvatarImage);
    r.Field("playerNameText", &E::playerNameText);
    r.Field("beenPlayingSinceText", &E::beenPlayingSinceText);
    r.Field("statisticPrefab", &E::statisticPrefab);
    r.Field("statisticsContainer", &E::statisticsContainer);
    r.Field("statisticsResetNotice", &E::statisticsResetNotice);
    r.Field("progressionBarElements", &E::progressionBarElements).Required();
    r.Field("isUninteractable", &E::isUninteractable);
}

REFLECT(TavoPlayerProfilePageController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using C = TavoPlayerProfilePageController;
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    // The registered names here lack the members' leading underscore.
    r.Field("dimmer", &C::_dimmer);
    r.Field("onlyDimTablet", &C::_onlyDimTablet);
    r.Field("clickingDimmerDismissesView", &C::_clickingDimmerDismissesView);
}

// ---------------------------------------------------------------- progression bar

void TavoPlayerProfileProgressionBarElements::Init(KivoIProgressionElementsDataSource* source) {
    KivoProgressionElements::Init(source);
    Rebind(avatarButton.get(), {this, &TavoPlayerProfileProgressionBarElements::OnAvatarButtonOpensProfile});
    // This only turns the badge on; hiding it is left to SetInteractable and
    // HandleScreenSizeChanged. The test fails until SetInteractable(true) has run, because
    // progressionHeaderInteractable starts out false.
    if (IsAbleToShowBadge()) SetBadgeVisible(true);
}

void TavoPlayerProfileProgressionBarElements::OnAvatarButtonOpensProfile() {
    // With the profile screen switched off the button still works, but leads to the avatar
    // selector and leaves the titles view as it is.
    if (!TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable()) {
        if (TavoAvatarManager* avatars = Avatars()) avatars->ShowAvatarSelectorView();
        return;
    }
    HideTitlesView(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const bool playMenuUp = ui && IsActiveAndEnabled(ui->playMenu.get());
    // A visible results screen wins over an active play menu, and without a UI manager playMenuUp
    // is false, so that case also reports the game end.
    const bool atGameEnd = (ui && ui->IsResultsUIShowing()) || !playMenuUp;
    if (Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance())
        profile->ShowPlayerProfilePage(atGameEnd ? "XP_Bar_Game_End" : "XP_Bar_Main_Menu", {}, false, false);
}

void TavoPlayerProfileProgressionBarElements::InitForPlayerProfile(KivoIProgressionElementsDataSource* source) {
    // Init has to come first: it binds the avatar button to open the profile, and the Rebind below
    // replaces that. The other way round, the button on the profile page would open the profile
    // again.
    Init(source);
    Rebind(avatarButton.get(), {this, &TavoPlayerProfileProgressionBarElements::OnAvatarButtonOpensCustomizations});
    // Must precede the badge test, which is false while the header is not interactable. It also
    // sets the badge from IsAbleToShowBadge alone, so the manager's extra flag has to be applied
    // afterwards.
    SetInteractable(true);
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    if (IsAbleToShowBadge() || (profile && profile->needsToSeeCustomizationsFromPlayerProfile)) SetBadgeVisible(true);
}

void TavoPlayerProfileProgressionBarElements::OnAvatarButtonOpensCustomizations() {
    HideTitlesView(false);
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    if (!profile) return;
    // The flag lives in the manager and so outlasts this page. Once it is cleared, a newly opened
    // page gets its badge from IsAbleToShowBadge alone.
    profile->needsToSeeCustomizationsFromPlayerProfile = false;
    profile->ShowCustomizationOptionsPage(TavoPlayerProfileManager::CustomizationsTab::None, true);
}

// Two reasons count: new cosmetics, or a user who has seen the highlights but not yet interacted
// with the profile. With highlights seen and no interaction the badge shows even without
// cosmetics; after the interaction only cosmetics bring it back.
bool TavoPlayerProfileProgressionBarElements::IsAbleToShowBadge() {
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    if (!progressionHeaderInteractable || !profile) return false;
    return profile->HasNewlyUnlockedCosmetics() ||
           (!profile->hasInteractedWithPlayerProfile && profile->hasSeenPlayerProfileGameHighlights);
}

// Narrower than the badge: the case of highlights seen without interaction gives a badge but no
// nudge.
bool TavoPlayerProfileProgressionBarElements::IsAbleToShowNudgeAnimation() {
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    return profile && profile->HasNewlyUnlockedCosmetics() && progressionHeaderInteractable;
}

void TavoPlayerProfileProgressionBarElements::SetInteractable(bool interactable) {
    KivoProgressionElements::SetInteractable(interactable);
    // Stored before the two tests below, since both read it and would otherwise answer for the
    // previous state.
    progressionHeaderInteractable = interactable;
    if (!avatarButtonBadge || !IsActiveAndEnabled(avatarButton.get())) return;
    SetBadgeVisible(IsAbleToShowBadge());
    // This call only starts the nudge. The change back to idle is made when ReloadViewData or
    // UpdateProgressionAnimationsFromRotation calls the same method with no nudge due.
    if (IsAbleToShowNudgeAnimation()) PlayAvatarButtonAnimationIfPossible();
}

// Brings the clip player into line with the current nudge state, so it can be called as often as
// the data reloads. Without a player or a nudge clip nothing is played, not even the idle clip.
void TavoPlayerProfileProgressionBarElements::PlayAvatarButtonAnimationIfPossible() {
    if (!avatarAnimationComponent || !nudgeAnimationClip) return;
    ClipPlayer& player = *avatarAnimationComponent;
    const std::string nudge = nudgeAnimationClip->name();
    // Clips are looked up by name and added on first use only.
    if (!player.state(nudge)) player.AddClip(nudgeAnimationClip);
    if (IsAbleToShowNudgeAnimation()) {
        // A nudge already running is left alone; otherwise each reload would start it from the
        // beginning.
        if (!player.IsPlaying(nudge)) player.Play(nudge);
        return;
    }
    player.Stop(nudge);
    // The idle clip is optional; without it the nudge is just stopped.
    if (idleAnimationClip) {
        if (!player.state(idleAnimationClip->name())) player.AddClip(idleAnimationClip);
        player.Play(idleAnimationClip->name());
    }
}

void TavoPlayerProfileProgressionBarElements::ReloadViewData() {
    KivoProgressionElements::ReloadViewData();
    PlayAvatarButtonAnimationIfPossible();
    TavoAvatarManager* avatars = Avatars();
    Shared<KivoAvatarDefinition> definition = avatars ? avatars->GetOfflineAvatarDefinition() : nullptr;
    // When the definition or its texture is missing, the picture already on the button stays.
    if (!avatarImage || !definition) return;
    Shared<Texture> texture = definition->GetAvatarAsset();
    // The sprite covers the whole texture with its pivot in the middle: a 256 by 128 texture gives
    // the rectangle 0, 0, 256, 128.
    if (texture)
        avatarImage->setSprite(Sprite::Create(texture, Rect(0, 0, float(texture->width()), float(texture->height())),
                                              Vector2(0.5f, 0.5f)));
}

void TavoPlayerProfileProgressionBarElements::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    SetBadgeVisible(IsAbleToShowBadge());
    KivoProgressionElements::HandleScreenSizeChanged(currentLayout);
}

void TavoPlayerProfileProgressionBarElements::SetBadgeVisible(bool visible) {
    if (avatarButtonBadge) avatarButtonBadge->SetActive(visible);
}

// ---------------------------------------------------------------- page layout

void TavoPlayerProfilePageElements::Init(Action onDoneButtonClicked) {
    // Stored before the done button is bound, because OnDonePressed calls the action without
    // testing it.
    doneAction = std::move(onDoneButtonClicked);
    Rebind(statisticsPageButton.get(), {this, &TavoPlayerProfilePageElements::OnStatisticsPressed});
    Rebind(doneButton.get(), {this, &TavoPlayerProfilePageElements::OnDonePressed});
    Rebind(editNameButton.get(), {this, &TavoPlayerProfilePageElements::OnEditNamePressed});
    ShowBeenPlayingSince();
    UpdatePlayerName();
    FillStatisticsList();
    if (progressionBarElements) progressionBarElements->InitForPlayerProfile(this);
}

void TavoPlayerProfilePageElements::FillStatisticsList() {
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    TavoReportCardManager* reportCard = profile ? profile->reportCardManager.get() : nullptr;
    // A null manager means the report card is off, so the whole container is hidden rather than
    // left empty.
    if (!reportCard) {
        if (statisticsContainer) statisticsContainer->node().SetActive(false);
        return;
    }
    if (!statisticsContainer || !statisticPrefab) return;
    statisticsContainer->node().SetActive(true);
    // A scrolling container holds its cards in its content.
    Node* parent = &statisticsContainer->node();
    if (auto* scroll = parent->GetComponent<ScrollView>(); scroll && scroll->content) parent = &scroll->content->node();
    // Cards are added without removing earlier ones, so this must run once per page; a second run
    // would show each statistic twice.
    for (const Shared<TavoReportCardStatisticDefinition>& definition :
         reportCard->GetAllAcceptableDefinitionsForPlayerProfile()) {
        Node* card = Instantiate(statisticPrefab, parent);
        auto* view = card ? card->GetComponent<TavoReportCardStatisticView>() : nullptr;
        if (!view) continue;
        card->SetActive(true);
        view->Populate(*definition, false);
        // The increase is read while the page is being filled. ViewWillBeShown then tells the
        // report card that the increases were seen, so filling has to stay ahead of showing.
        if (definition->HasRecentlyIncreasedWeeklyBestRecords()) view->PlayCardAnimation(view->animProfileGleam);
    }
    // Puts the notice behind the cards just added, as far as they share a parent.
    if (statisticsResetNotice) statisticsResetNotice->transform().SetAsLastSibling();
}

void TavoPlayerProfilePageElements::ShowBeenPlayingSince() {
    if (!beenPlayingSinceText) return;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    DateTime installed = gm ? gm->freshInstallDateTime : DateTime::MinValue;
    // MinValue stands for an unknown install date, also when there is no game manager. Today is
    // used then, so the label does not show the earliest date the type can hold.
    if (installed == DateTime::MinValue) installed = DateTime::Now();
    beenPlayingSinceText->setText(KivoLocalization::Get(BEEN_PLAYING_SINCE,
                                                        KivoLocalization::GetMonthName(installed.month(), true),
                                                        installed.day(), installed.year()));
}

void TavoPlayerProfilePageElements::UpdatePlayerName() {
    if (!playerNameText) return;
    std::string name;
    // The leagues participant's name comes first, and the avatar manager is asked only if some
    // link in that chain is null. An empty leagues name does not fall through, and with neither
    // source the label is cleared.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
        leagues && leagues->humanPlayerParticipantData && leagues->humanPlayerParticipantData->participantDefinition)
        name = leagues->humanPlayerParticipantData->participantDefinition->GetName();
    else if (TavoAvatarManager* avatars = Avatars())
        name = avatars->GetUsersCurrentName();
    playerNameText->setText(name);
}

void TavoPlayerProfilePageElements::OnStatisticsPressed() {
    if (Ref<TavoUIManager> ui = TavoUIManager::TavoInstance()) ui->ShowStatisticsMenu();
}

void TavoPlayerProfilePageElements::OnDonePressed() {
    TavoPlayerProfileManager::PlayHook(&TavoPlayerProfileAudioHooks::doneButtonPressed);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    // On a tablet, a profile opened from the settings menu leads back to it. The menu is requested
    // before the action below dismisses the page.
    if (ui && ui->isTablet() && profile && profile->playerProfileWasOpenedFromSettingsMenu) ui->ShowSettingsMenu();
    // Works on a copy because the action dismisses the page, and ViewWasDismissed destroys the
    // node; the member could go away while its own call is still running.
    Action action = doneAction;
    action();
}

void TavoPlayerProfilePageElements::OnEditNamePressed() {
    TavoAvatarManager* avatars = Avatars();
    if (!avatars) return;
    // The answer may arrive after the page is gone, so the callback holds a Ref and tests it
    // instead of using a bare pointer.
    avatars->ShowNicknameInputMessageBox(KivoLocalization::Get(NICKNAME_TITLE), KivoLocalization::Get(NICKNAME_BODY),
                                         avatars->GetUsersCurrentName(),
                                         [page = Ref<TavoPlayerProfilePageElements>(this)](const std::string& text) {
                                             if (page) page->OnNicknameSubmitted(text);
                                         });
}

void TavoPlayerProfilePageElements::OnNicknameSubmitted(const std::string& text) {
    // Trimming comes before the empty test: "  Ace " is kept as "Ace", while three spaces become
    // empty and change nothing.
    const std::string name(Str::Trim(text));
    if (name.empty()) return;
    if (TavoAvatarManager* avatars = Avatars()) avatars->SetUsersCurrentName(name);
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
        leagues->uiManager->UpdateLeaguesAvatarUINickname(name);
    // The label takes the new name directly. UpdatePlayerName would ask the leagues participant
    // first, and this method does not write to that object itself.
    if (playerNameText) playerNameText->setText(name);
    RefreshLeaguesHub();
}

std::string TavoPlayerProfilePageElements::GetCurrentTitle() {
    if (KivoProgressionManager* model = Progression()) return model->GetPlayerTitleWithLevel(false);
    return KivoLocalization::Get(FALLBACK_TITLE);
}

// Without progression the fixed values fit together: 40 of 100 points at level 1, so the bar is
// drawn partly filled.
uint32_t TavoPlayerProfilePageElements::GetXpSinceLevel() {
    KivoProgressionManager* model = Progression();
    return model ? model->GetDeltaExpSinceLevel() : 40;
}

// Gives the threshold of the level after the current one, not the points still missing. At level 7
// it asks for level 8, and points already earned are not subtracted.
uint32_t TavoPlayerProfilePageElements::GetXpToNextLevel() {
    KivoProgressionManager* model = Progression();
    return model ? model->GetExpThresholdForLevel(model->GetDeltaCurrentLevel() + 1) : 100;
}

uint32_t TavoPlayerProfilePageElements::GetCurrentLevel() {
    KivoProgressionManager* model = Progression();
    return model ? model->GetDeltaCurrentLevel() : 1;
}

// Takes the level as given, without the step of one that GetXpToNextLevel adds.
uint32_t TavoPlayerProfilePageElements::GetXpForLevel(uint32_t level) {
    KivoProgressionManager* model = Progression();
    return model ? model->GetExpThresholdForLevel(level) : 100;
}

void TavoPlayerProfilePageElements::SetTitlePopupVisible(bool visible) {
    titlePopupVisible = visible;
    // Minus one means that no scroll position is kept, so hiding the titles forgets where the list
    // stood. Showing them leaves the position untouched.
    if (!visible) titlePopupScroll = -1;
}

// ---------------------------------------------------------------- controller

void TavoPlayerProfilePageController::Init(Action doneAction) {
    // All layouts are set up, not just the one on screen, because a change of screen size may
    // display another. The action is captured by value, as the layouts keep it long after Init has
    // returned.
    ForEachLayout([this, doneAction](TavoPlayerProfilePageElements& layout) {
        layout.Init({this, [this, doneAction] { DismissAndFinish(doneAction); }});
    });
    // The report cards make the panel taller than it was when the layout was fitted to the window; one
    // that now runs off its top and bottom, as in a squarer window, is fitted again at its full height.
    TavoPlayerProfilePageElements* shown = currentlyDisplayedElement();
    auto* panel = shown ? dynamic_cast<RectTransform*>(shown->GetPresentationTarget()) : nullptr;
    auto* layout = shown ? shown->node().transformAs<RectTransform>() : nullptr;
    if (!panel || !layout) return;
    // The cards were added only just now, so the panel's height is out of date until the rebuild;
    // measuring earlier would miss the overflow.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // The panel's height is in its own units and needs the layout's scale to compare with the
    // parent. At scale 0.8 a panel of 1000 takes 800 and fits in 900, while one of 1200 takes 960
    // and is fitted again.
    if (panel->rect().height * layout->localScale().y <= layout->parentRect().height) return;
    kivo_multilayout_detail::FitBoxToRoom(layout, panel);
}

// Takes the action by value and touches no member after DismissView, since dismissal leads to the
// destruction of this page. The opener's action runs last, with the hub already refreshed, and may
// be empty.
void TavoPlayerProfilePageController::DismissAndFinish(Action doneAction) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    RefreshLeaguesHub();
    if (doneAction) doneAction();
}

// Reloads the bars of hidden layouts too, so switching layout does not bring up old values.
void TavoPlayerProfilePageController::ReloadProgressionData() {
    ForEachLayout([](TavoPlayerProfilePageElements& layout) {
        if (auto* bar = layout.GetProgressionBarElement()) bar->ReloadViewData();
    });
}

void TavoPlayerProfilePageController::ViewWillBeShown() {
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    if (profile && profile->reportCardManager) profile->reportCardManager->MarkAsSeenIncreasedRecords();
}

void TavoPlayerProfilePageController::ViewWillBeDismissed() {
    // Goes through the manager because this page's own ReloadProgressionData reaches only its own
    // bars.
    if (Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance()) profile->ReloadProgressionData();
}

void TavoPlayerProfilePageController::ViewWasDismissed() { Destroy(&node()); }

// Follows the displayed layout, so the answer can change with the screen size; it is null while no
// layout is displayed. GetPresentationTarget works the same way.
KivoPresentationParams* TavoPlayerProfilePageController::GetPresentationParams() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* TavoPlayerProfilePageController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

void TavoPlayerProfilePageController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // Titles are closed in all layouts before the base class handles the new size, so a layout
    // going out of view does not keep them open. The bar's view and the layout's own flag are
    // separate and both need resetting.
    ForEachLayout([](TavoPlayerProfilePageElements& layout) {
        if (auto* bar = layout.GetProgressionBarElement()) bar->HideTitlesView(false);
        layout.SetTitlePopupVisible(false);
    });
    KivoMultiLayoutUI<TavoPlayerProfilePageElements>::HandleScreenSizeChanged(currentLayout);
}
