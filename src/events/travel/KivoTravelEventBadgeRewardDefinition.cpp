// The travel badge as the hub draws it, and the travel music, both read from the travel manager.
#include "events/travel/KivoTravelEventDefinition.h"
#include "events/travel/KivoTravelEventInstance.h"
#include "events/travel/KivoTravelEventsManager.h"

namespace {
// Callers hold the status by its interface. A null pointer or a status of another class both give
// null here, so one check in each getter covers the two cases.
const KivoTravelEventRewardsStatus* TravelStatus(const KivoIEventRewardsStatus* status) {
    return dynamic_cast<const KivoTravelEventRewardsStatus*>(status);
}

// Null while there is no manager or it has no config. The result is a plain pointer that owns
// nothing, so it is meant for use within the calling getter, not for keeping.
const KivoTravelEventsSagaMapBadgeNodeConfig* BadgeLooks() {
    Ref<KivoTravelEventsManager> manager = KivoTravelEventsManager::instance();
    return manager ? manager->sagaMapBadgeNodeConfig().get() : nullptr;
}
}  // namespace

Shared<Sprite> KivoTravelEventBadgeRewardDefinition::GetBadgeSprite(const KivoIEventDefinition& definition,
                                                                    const KivoIEventRewardsStatus* status) const {
    auto* travel = dynamic_cast<const KivoTravelEventDefinition*>(&definition);
    const KivoTravelEventRewardsStatus* record = TravelStatus(status);
    // The picture belongs to the event and the choice of picture to the status, so the definition,
    // the status and the assets are all needed; if one is absent there is no sprite.
    if (!travel || !record || !travel->travelEventAssets()) return {};
    return travel->travelEventAssets()->GetBadgeSpriteForStatus(record->badgeStatus);
}

Shared<Sprite> KivoTravelEventBadgeRewardDefinition::GetBadgeBorderSprite(const KivoIEventDefinition&,
                                                                          const KivoIEventRewardsStatus* status) const {
    const KivoTravelEventRewardsStatus* record = TravelStatus(status);
    const KivoTravelEventsSagaMapBadgeNodeConfig* looks = BadgeLooks();
    // The border comes from the config shared by all travel events, which is why the definition is
    // not used.
    return record && looks ? looks->GetBadgeBorderSpriteForStatus(record->badgeStatus) : nullptr;
}

Color KivoTravelEventBadgeRewardDefinition::GetBadgeColor(const KivoIEventDefinition&,
                                                          const KivoIEventRewardsStatus* status) const {
    const KivoTravelEventRewardsStatus* record = TravelStatus(status);
    const KivoTravelEventsSagaMapBadgeNodeConfig* looks = BadgeLooks();
    return record && looks ? looks->GetBadgeColorForStatus(record->badgeStatus, false) : Color::white();
}

Color KivoTravelEventBadgeRewardDefinition::GetBadgeBorderColor(const KivoIEventDefinition&,
                                                                const KivoIEventRewardsStatus* status) const {
    const KivoTravelEventRewardsStatus* record = TravelStatus(status);
    const KivoTravelEventsSagaMapBadgeNodeConfig* looks = BadgeLooks();
    return record && looks ? looks->GetBorderColorForStatus(record->badgeStatus) : Color::white();
}

const MusicTrack* KivoTravelEventsMusicProviderSO::currentTravelEventMapThemeMusic() const {
    // This check must stay first, because the next line uses the manager instance directly.
    if (!KivoTravelEventsManager::IsFeatureAvailable()) return nullptr;
    return KivoTravelEventsManager::instance()->GetMusicTrack();
}

Shared<AudioClip> KivoTravelEventsMusicProviderSO::GetNextSong() {
    const MusicTrack* track = currentTravelEventMapThemeMusic();
    // The track is asked for again on each call and not kept, so the clip follows what the manager
    // returns at that moment.
    return track ? track->audioClip : nullptr;
}

float KivoTravelEventsMusicProviderSO::GetNextVolume() {
    const MusicTrack* track = currentTravelEventMapThemeMusic();
    // Without a track the volume is 0, matching the null clip from GetNextSong.
    return track ? track->volume : 0.0f;
}
