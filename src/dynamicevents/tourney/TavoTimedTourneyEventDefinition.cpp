/*
 * Registers by name the fields of the tournament's sounds, definition and daily schedule, and
 * answers a few questions from them. The schedule points at the definition, which in turn carries
 * the sound hooks and the prefabs that the instance and the manager open.
 */
#include "dynamicevents/tourney/TavoTimedTourneyEventDefinition.h"

#include "cardtable/logic/TavoUtil.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyVSView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoUIManagerBase.h"

// The list macro yields one Field call per sound with the member's name as its key, so vsFinal is
// registered as "vsFinal". Renaming a hook in the list therefore renames its key.
REFLECT_STRUCT(TavoTimedTourneyAudioHooks) {
#define TAVO_TTO_HOOK_REFLECT(name) r.Field(#name, &TavoTimedTourneyAudioHooks::name);
    TAVO_TIMED_TOURNEY_AUDIO_HOOKS(TAVO_TTO_HOOK_REFLECT)
#undef TAVO_TTO_HOOK_REFLECT
}

REFLECT(TavoTimedTourneyEventDefinition) {
    using D = TavoTimedTourneyEventDefinition;
    r.Field("_tournamentCustomizationId", &D::_tournamentCustomizationId);
    r.Field("qualifierDecal", &D::qualifierDecal);
    r.Field("finalDecal", &D::finalDecal);
    r.Field("decalAlpha", &D::decalAlpha);
    r.Field("eventScreenControllerPrefab", &D::eventScreenControllerPrefab);
    r.Field("eventStartPopupController", &D::eventStartPopupController);
    r.Field("eventStatsPopupController", &D::eventStatsPopupController);
    r.Field("eventBannerView", &D::eventBannerView);
    r.Field("eventVSViewsByLayout", &D::eventVSViewsByLayout);
    r.Field("tourneyAudioHooks", &D::tourneyAudioHooks);
}

REFLECT(TavoTimedTourneyScheduleDefinition) {
    using S = TavoTimedTourneyScheduleDefinition;
    r.Field("eventDefinition", &S::eventDefinition);
    // originalSchedule is inherited, so its address has the base class's member type; the cast
    // turns it into a member of S.
    r.Field("originalSchedule", static_cast<DayEventSchedule S::*>(&S::originalSchedule));
}

void TavoTimedTourneyAudioHooks::PlayIfSet(KivoAudioHook& hook) {
    if (hook._clip) KivoAudioHookExtensions::PlayNullCheck(&hook);
}

TavoTimedTourneyEventDefinition::TavoTimedTourneyEventDefinition() { minimumLeaguesTierRequirement = 1; }

std::string TavoTimedTourneyEventDefinition::GetTimerDisplay(TimeSpan timeLeft) const {
    return TavoUtil::GetTimeUntilCurrentEndFormattedText_DayHourMinFlexible(timeLeft);
}

Shared<Template> TavoTimedTourneyEventDefinition::GetVSViewPrefab() const {
    return KivoLayout::GetEligiblePrefabForLayout<TavoTimedTourneyVSView>(eventVSViewsByLayout,
                                                                          KivoUIManagerBase::currentLayout());
}

// An unknown entry point counts as coming from the leagues: "Game Flow" gives true, "Play Menu"
// false.
bool TavoTimedTourneyEventDefinition::DoesHubEntryPointReturnToLeaguesHub(std::string_view entryPoint) {
    return entryPoint != ENTRY_POINT_LOCATION_PLAY_MENU;
}
