/*
 * Registers under string names the fields of the event definition asset and of the plain value
 * types for the hub card's theme, its background picture and a music track. Registered names need
 * not match member names, and the code here only binds them; the defaults come from the member
 * initialisers in the headers.
 */
#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"

#include "engine/audio/AudioClip.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/hub/definitions/KivoMusicTrack.h"

REFLECT(KivoEventDefinitionSO) {
    r.Field("_definitionId", &KivoEventDefinitionSO::_definitionId);
    r.Field("eventName", &KivoEventDefinitionSO::eventName);
}

REFLECT_STRUCT(KivoEventHubBackgroundImageSettings) {
    using S = KivoEventHubBackgroundImageSettings;
    r.Field("backgroundImageType", &S::backgroundImageType);
    r.Field("preserveAspectRatio", &S::preserveAspectRatio);
    r.Field("pixelsPerUnitMultiplier", &S::pixelsPerUnitMultiplier);
}

REFLECT_STRUCT(KivoEventHubWidgetThemeDefinition) {
    r.Field("headerColor", &KivoEventHubWidgetThemeDefinition::headerColor);
    r.Field("footerColor", &KivoEventHubWidgetThemeDefinition::footerColor);
    // A nested value: its own members are the ones registered for
    // KivoEventHubBackgroundImageSettings.
    r.Field("backgroundImageSettings", &KivoEventHubWidgetThemeDefinition::backgroundImageSettings);
}

REFLECT_STRUCT(MusicTrack) {
    r.Field("audioClip", &MusicTrack::audioClip);
    r.Field("volume", &MusicTrack::volume);
}
