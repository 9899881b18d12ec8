/*
 * Rotates the promotion on the play menu's card and remembers its place between runs.
 * DoFirstUpdate relies on the loaded state: it resumes the saved promotion if that app is still
 * not installed, and otherwise assigns a new one. ReadyToShowPromotion decides whether the card
 * may appear, and UpdatePromotionUI fills it and marks the promotion as seen. That mark makes
 * OnNewGameStarted move on to the next promotion, so one that was never seen stays in place. The
 * counters behind the premium and partner turns change only when a promotion is assigned.
 */
#include "game/crosspromo/CorvaneCrossPromoPlayMenuManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoStatistics.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/scene/Reflect.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/crosspromo/CorvaneCrossPromoPlayButtonDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"

// Only the two promotion lists and the click operation are registered; the rotation's state
// travels through LoadMyData and SaveMyData.
REFLECT(CorvaneCrossPromoPlayMenuManager) {
    using M = CorvaneCrossPromoPlayMenuManager;
    r.OwnNode(false);
    r.Field("appPromoList", &M::appPromoList);
    r.Field("premiumPromoList", &M::premiumPromoList);
    r.Op("CrossPromoClickAction", &M::CrossPromoClickAction);
}

namespace {

CorvaneAvatarManager* Avatars() { return CorvaneAvatarManager::GameInstance(); }

// A missing manager, game logic or statistics object counts as no wins, which holds promotions
// back.
int NumGamesEverWon() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    KivoStatistics* statistics = gm && gm->gameLogic ? gm->gameLogic->statisticsBase() : nullptr;
    return statistics ? statistics->GetNumGamesEverWon() : 0;
}

// The fallback matters to the callers: a new promotion passes 0, while a redraw passes the stored
// id and so keeps the face it had.
int PartnersAvatarId(int otherwise) {
    CorvaneAvatarManager* avatars = Avatars();
    return avatars ? avatars->GetPartnersCurrAvatarId() : otherwise;
}

}  // namespace

CorvaneCrossPromoPlayMenuManager* CorvaneCrossPromoPlayMenuManager::gameInstance() {
    return dynamic_cast<CorvaneCrossPromoPlayMenuManager*>(instance().get());
}

void CorvaneCrossPromoPlayMenuManager::OnCreated() {
    KivoCrossPromoPlayMenuManager::OnCreated();
    // All promotions share this one handler, which takes no argument, so CrossPromoClickAction
    // acts on currentPromo.
    const Delegate<void()> click{this, &CorvaneCrossPromoPlayMenuManager::CrossPromoClickAction};
    for (const auto& asset : appPromoList)
        if (asset) asset->SetKivoCrossPromoPlayMenuButtonPromoObject(click);
    if (premiumPromoList) premiumPromoList->SetKivoCrossPromoPlayMenuButtonPromoObject(click);
}

bool CorvaneCrossPromoPlayMenuManager::IsInstalled(const CorvaneCrossPromoPlayButtonDataAsset& asset) {
    // A promotion never given its button counts as installed: there is nothing it could show.
    const auto& promo = asset.GetPromoPlayButton();
    return !promo || promo->IsPromoAppInstalled();
}

bool CorvaneCrossPromoPlayMenuManager::PremiumPromoAvailable() const {
    return premiumPromoList && !IsInstalled(*premiumPromoList);
}

// ---- saved state

void CorvaneCrossPromoPlayMenuManager::LoadMyData(KivoIStorageReader& reader) {
    // Only the type id of the promotion is stored; DoFirstUpdate turns it back into
    // currentSelection. On a first run every counter is 0, which makes the first app promotion a
    // partner one.
    currentPromoTypeId = reader.GetString(CURRENT_PROMOTION_TYPE_ID_KEY, "");
    currentPromoAvatarId = reader.GetInt(CURRENT_PROMOTION_AVATAR_ID_KEY, 0);
    currentPromoIsPartner = reader.GetBool(CURRENT_PROMOTION_IS_PARTNER_KEY, false);
    currentPromoHasBeenSeen = reader.GetBool(CURRENT_PROMOTION_WAS_SEEN_KEY, false);
    cyclesSinceLastVisiblePremiumPromo = reader.GetInt(CYCLES_SINCE_PREMIUM_KEY, 0);
    cyclesSinceLastVisiblePartnerPromo = reader.GetInt(CYCLES_SINCE_PARTNER_KEY, 0);
    gamesSinceLastVisibleCrossPromo = reader.GetInt(GAMES_SINCE_CROSS_PROMO_KEY, 0);
}

void CorvaneCrossPromoPlayMenuManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(CURRENT_PROMOTION_TYPE_ID_KEY, currentPromoTypeId);
    writer.SetInt(CURRENT_PROMOTION_AVATAR_ID_KEY, currentPromoAvatarId);
    writer.SetBool(CURRENT_PROMOTION_IS_PARTNER_KEY, currentPromoIsPartner);
    writer.SetBool(CURRENT_PROMOTION_WAS_SEEN_KEY, currentPromoHasBeenSeen);
    writer.SetInt(CYCLES_SINCE_PREMIUM_KEY, cyclesSinceLastVisiblePremiumPromo);
    writer.SetInt(CYCLES_SINCE_PARTNER_KEY, cyclesSinceLastVisiblePartnerPromo);
    writer.SetInt(GAMES_SINCE_CROSS_PROMO_KEY, gamesSinceLastVisibleCrossPromo);
}

// ---- rotation

void CorvaneCrossPromoPlayMenuManager::DoFirstUpdate() {
    KivoCrossPromoPlayMenuManager::DoFirstUpdate();
    currentSelection = GetPromoByTypeId(currentPromoTypeId);
    // The app may have been installed since the last run, in which case the saved promotion is
    // dropped.
    if (currentSelection && !IsInstalled(*currentSelection)) {
        currentPromo = currentSelection->GetPromoPlayButton();
        return;
    }
    AssignNewPromotion();
}

void CorvaneCrossPromoPlayMenuManager::AssignNewPromotion() {
    gamesSinceLastVisibleCrossPromo = 0;
    currentPromoAvatarId = 0;
    currentPromoIsPartner = false;
    currentPromoHasBeenSeen = false;

    // This has to come before currentPromoTypeId is overwritten, because the search continues from
    // the old id.
    Shared<CorvaneCrossPromoPlayButtonDataAsset> next = FindNextPromoConfig();
    if (!next) {
        currentSelection = {};
        currentPromo = {};
        currentPromoTypeId.clear();
        return;
    }
    currentSelection = next;
    currentPromo = next->GetPromoPlayButton();
    currentPromoTypeId = next->typeId;

    if (next->isPremiumPromo) {
        cyclesSinceLastVisiblePremiumPromo = 0;
    } else {
        // The counter is 0 only before the first app promotion, since it is raised right after
        // each reset. The values met on successive app turns are 0, 1, 2, 3, 4, 1, so the first
        // and the fifth show the partner, with three opponents between them. Premium turns leave
        // this counter alone.
        if (cyclesSinceLastVisiblePartnerPromo >= CYCLES_BEFORE_PARTNER || cyclesSinceLastVisiblePartnerPromo == 0) {
            currentPromoIsPartner = true;
            cyclesSinceLastVisiblePartnerPromo = 0;
        }
        ++cyclesSinceLastVisiblePremiumPromo;
        ++cyclesSinceLastVisiblePartnerPromo;
    }

    // The partner's face needs no configuration; for the others a missing configuration leaves the
    // avatar id at 0.
    if (currentPromoIsPartner) {
        currentPromoAvatarId = PartnersAvatarId(0);
    } else if (const TavoCrossPromoButtonAvatarConfig* config = next->PickRandomConfig()) {
        currentPromoAvatarId = config->avatarId;
    }
}

Shared<CorvaneCrossPromoPlayButtonDataAsset> CorvaneCrossPromoPlayMenuManager::FindNextPromoConfig() {
    // Each app promotion raises the counter by one and a premium one resets it, so with 2 as the
    // limit two app promotions pass before the premium one is due.
    if (cyclesSinceLastVisiblePremiumPromo >= CYCLES_BEFORE_PREMIUM && PremiumPromoAvailable()) return premiumPromoList;
    const int index = FindNextNotDownloadedGameIndex();
    if (index >= 0 && index < static_cast<int>(appPromoList.size()) && appPromoList[static_cast<size_t>(index)])
        return appPromoList[static_cast<size_t>(index)];
    // With no app promotion to offer, the premium one may appear before its turn; an empty answer
    // makes AssignNewPromotion clear the selection.
    return PremiumPromoAvailable() ? premiumPromoList : Shared<CorvaneCrossPromoPlayButtonDataAsset>();
}

// Searches forward from the entry after the current one and wraps round. With four entries and
// current 2 it tries 3, 0 and 1, then stops at 2 and answers 2. With current -1 it tries all four
// from 0 and answers -1 if none fits.
int CorvaneCrossPromoPlayMenuManager::FindNextNotDownloadedGameIndex() {
    const int count = static_cast<int>(appPromoList.size());
    if (count == 0) return -1;
    const int current = GetCycleOfAppPromoByTypeId(currentPromoTypeId);
    const int start = current < 0 ? 0 : (current + 1) % count;
    // With a single entry the next index wraps to the current one, (0 + 1) % 1 = 0, so there is
    // nothing to search.
    if (start == current) return current;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (index == current) break;
        const auto& asset = appPromoList[static_cast<size_t>(index)];
        if (asset && !IsInstalled(*asset)) return index;
    }
    return current;
}

// Type ids have to be unique within the list: the first match is answered, so a duplicate further
// down would make the rotation continue from the wrong place.
int CorvaneCrossPromoPlayMenuManager::GetCycleOfAppPromoByTypeId(const std::string& typeId) const {
    for (size_t i = 0; i < appPromoList.size(); ++i)
        if (appPromoList[i] && appPromoList[i]->typeId == typeId) return static_cast<int>(i);
    return -1;
}

Shared<CorvaneCrossPromoPlayButtonDataAsset> CorvaneCrossPromoPlayMenuManager::GetPromoByTypeId(
    const std::string& typeId) const {
    // The premium promotion is tried first, so it wins if an app promotion has the same id.
    if (premiumPromoList && premiumPromoList->typeId == typeId) return premiumPromoList;
    const int index = GetCycleOfAppPromoByTypeId(typeId);
    return index < 0 ? Shared<CorvaneCrossPromoPlayButtonDataAsset>() : appPromoList[static_cast<size_t>(index)];
}

void CorvaneCrossPromoPlayMenuManager::OnNewGameStarted() {
    // The order matters: AssignNewPromotion sets the counter back to 0. A promotion assigned at
    // this start therefore waits for the next game start, which raises the counter to 1, the
    // minimum ReadyToShowPromotion accepts.
    ++gamesSinceLastVisibleCrossPromo;
    if (currentPromoHasBeenSeen) AssignNewPromotion();
}

// ---- showing

bool CorvaneCrossPromoPlayMenuManager::ReadyToShowPromotion() {
    // Checked again here because the app can be installed after the promotion was chosen.
    if (!currentSelection || IsInstalled(*currentSelection)) return false;
    if (NumGamesEverWon() < MIN_GAMES_WON_REQUIRED) return false;
    if (gamesSinceLastVisibleCrossPromo < MIN_GAMES_BETWEEN_PROMOTIONS) return false;
    return KivoCrossPromoPlayMenuManager::ReadyToShowPromotion();
}

void CorvaneCrossPromoPlayMenuManager::UpdatePromotionUI(KivoCrossPromoPlayMenuButtonUI& view) {
    // The promotion's fields are filled before the base class gets the view, so its update can
    // work with the current text, colours and face.
    if (currentSelection && currentPromo) {
        CorvaneCrossPromoPlayButtonDataAsset& asset = *currentSelection;
        KivoCrossPromoPlayMenuButtonPromo& promo = *currentPromo;
        // The partner may have changed face since the promotion was chosen.
        if (currentPromoIsPartner) currentPromoAvatarId = PartnersAvatarId(currentPromoAvatarId);
        promo.mainText = asset.GetDescriptionTextByAvatarId(currentPromoAvatarId);
        promo.overrideButtonText = asset.buttonText.Get();
        promo.backgroundColor = currentPromoIsPartner ? asset.alternativePartnerBackgroundColor : asset.backgroundColor;
        promo.downloadButtonColor = currentPromoIsPartner ? asset.alternativePartnerButtonColor : asset.buttonColor;
        CorvaneAvatarManager* avatars = Avatars();
        promo.secondaryIcon = avatars ? avatars->GetRelaxedAvatarForUniqueId(currentPromoAvatarId) : Shared<Sprite>();
    }
    KivoCrossPromoPlayMenuManager::UpdatePromotionUI(view);
    // The impression is reported once per promotion, however often the card is redrawn; the flag
    // is saved, so a promotion resumed after a restart is not counted again.
    if (!currentPromo || currentPromoHasBeenSeen) return;
    currentPromoHasBeenSeen = true;
    TrySendQNXImpressionEvent();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "Tavo_Shown", "Tavo_type", GetAvatarAnalyticsName());
}

// Launching the store page comes first, then the click is reported under the same avatar name that
// the impression used.
void CorvaneCrossPromoPlayMenuManager::CrossPromoClickAction() {
    if (!currentPromo) return;
    currentPromo->LaunchAppStorePage();
    TrySendQNXClickEvent();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "Tavo_Download", "Tavo_type",
                                   GetAvatarAnalyticsName());
}

std::string CorvaneCrossPromoPlayMenuManager::GetAvatarAnalyticsName() {
    if (!currentSelection) return "";
    std::optional<std::string> name = currentSelection->GetAnalyticsWithAvatarId(currentPromoAvatarId);
    // The generic partner name stands in for any avatar id without a name of its own, whether or
    // not the partner is shown.
    return name && !name->empty() ? *name : PARTNER_GENERIC_ANALYTICS_NAME;
}
