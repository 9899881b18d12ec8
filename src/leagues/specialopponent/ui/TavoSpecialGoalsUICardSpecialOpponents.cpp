/*
 * Drives the goals-screen card of the month's opponent. Init picks the definition and its archive,
 * and Populate and DoUpdate then read them, so Init has to run first. Whether archive_ is set is
 * the one test for unlocked: it switches the two lists of nodes, chooses what the body text is
 * built from and decides if the long widget is filled. The countdowns are refreshed from DoUpdate.
 */
#include "leagues/specialopponent/ui/TavoSpecialGoalsUICardSpecialOpponents.h"

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(TavoSpecialGoalsUICardSpecialOpponents) {
    using C = TavoSpecialGoalsUICardSpecialOpponents;
    r.Field("lockedSpecialOpponentWidget", &C::lockedSpecialOpponentWidget);
    r.Field("longSpecialOpponentWidget", &C::longSpecialOpponentWidget);
    r.Field("monthHeaderText", &C::monthHeaderText);
    r.Field("nameHeaderText", &C::nameHeaderText);
    r.Field("headerTimerText", &C::headerTimerText);
    r.Field("bodyText", &C::bodyText);
    r.Field("lockedLeagueName", &C::lockedLeagueName);
    r.Field("lockedLeagueBadge", &C::lockedLeagueBadge);
    r.Field("unlockedScreenOnlyItems", &C::unlockedScreenOnlyItems);
    r.Field("lockedScreenOnlyItems", &C::lockedScreenOnlyItems);
}

// DateTime::MaxValue stands for no expiry; DoUpdate tests for it before it writes a time.
DateTime TavoSpecialGoalsUICardSpecialOpponents::GetExpirationDate() const {
    return specialOpponentDefinition
               ? specialOpponentDefinition->CalculateLeaveDate(TavoSpecialOpponentSystemConfiguration::CurrentTime())
               : DateTime::MaxValue;
}

void TavoSpecialGoalsUICardSpecialOpponents::Init() {
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    specialOpponentDefinition = manager ? manager->GetDefinitionToBeShownInGoalsScreen() : nullptr;
    // Cleared before the early return, so a second Init that finds no definition can't leave the
    // card unlocked with an earlier opponent's archive.
    archive_ = nullptr;
    if (!specialOpponentDefinition) {
        KivoLogger::LogErrorFormatAsException("Special Opponent Definition is missing, unable to create goal screen.");
        return;
    }
    // The manager can't be null here, because a definition is only obtained through it.
    archive_ = manager->GetSpecialOpponentProgressArchiveById(specialOpponentDefinition->uniqueId());
    // Shown only: the opponent is met at the hub, not here.
    if (!archive_ && manager->isUserEligibleToUnlockSpecialOpponents())
        archive_ = specialOpponentDefinition->MakeProgressArchive();
}

void TavoSpecialGoalsUICardSpecialOpponents::Populate() {
    const bool unlocked = archive_ != nullptr;
    for (const auto& item : unlockedScreenOnlyItems)
        if (item) item->SetActive(unlocked);
    // A node in both lists ends up in the locked state, since this loop runs last.
    for (const auto& item : lockedScreenOnlyItems)
        if (item) item->SetActive(!unlocked);
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    // Written before the check on the definition, so the body gets its text even when there is no
    // opponent; a locked card passes null instead of the archive's configuration.
    if (bodyText && manager)
        bodyText->setText(manager->GetPopupBodyTextBasedOnSpecialOpponentRewards(
            unlocked ? archive_->specialOpponentConfig : nullptr));
    if (!specialOpponentDefinition) return;
    if (monthHeaderText)
        monthHeaderText->setText(
            KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_POPUP_TITLE"),
                                  KivoLocalization::GetMonthName(specialOpponentDefinition->month(), true)));
    if (nameHeaderText && specialOpponentDefinition->participantDefinition)
        nameHeaderText->setText(specialOpponentDefinition->participantDefinition->GetName());

    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // With no manager or no configuration the tier falls back to 0, and the badge and league name
    // are then looked up for tier 0.
    const int tier = manager && manager->specialOpponentConfigurations
                         ? manager->specialOpponentConfigurations->minimumLeaguesTierRequirement
                         : 0;
    if (lockedLeagueBadge && leagues) lockedLeagueBadge->SetUpLeagueBadgeIcon(leagues, tier, -1, true);
    // If no definition comes back for the tier, the label keeps the text it had.
    if (lockedLeagueName && leagues)
        if (Shared<TavoLeaguesTierDefinition> definition = leagues->GetLeagueTier(tier))
            lockedLeagueName->setText(definition->tierTitle.Get());

    // The long widget is filled only with an archive. The locked one is filled in both states,
    // with a null archive, so its content doesn't depend on unlocking.
    if (longSpecialOpponentWidget && unlocked) longSpecialOpponentWidget->Populate(specialOpponentDefinition, archive_);
    if (lockedSpecialOpponentWidget) lockedSpecialOpponentWidget->Populate(specialOpponentDefinition, nullptr);
}

void TavoSpecialGoalsUICardSpecialOpponents::DoUpdate(KivoTimeVals timeVals) {
    if (longSpecialOpponentWidget) longSpecialOpponentWidget->DoUpdate(timeVals);
    // The locked card counts down too, rather than show its caption with no time.
    if (lockedSpecialOpponentWidget) lockedSpecialOpponentWidget->DoUpdate(timeVals);
    // The widgets are updated above these returns, so their countdowns go on when the header label
    // is missing or hidden.
    if (!headerTimerText || !headerTimerText->node().activeInHierarchy()) return;
    const DateTime expiry = GetExpirationDate();
    if (expiry == DateTime::MaxValue) return;
    specialOpponentTimer.TryUpdateTimerWithServerTime(*headerTimerText, expiry, {}, true);
}

void TavoSpecialGoalsUICardSpecialOpponents::HandleScreenSizeChanged(const KivoLayout& layout) {
    TavoSpecialGoalsUICard::HandleScreenSizeChanged(layout);
    if (longSpecialOpponentWidget) longSpecialOpponentWidget->HandleScreenSizeChanged(layout);
    if (lockedSpecialOpponentWidget) lockedSpecialOpponentWidget->HandleScreenSizeChanged(layout);
}
