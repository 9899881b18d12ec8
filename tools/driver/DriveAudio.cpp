/*
 * Reports what the audio mixer is doing, as JSON and as a count of voices. Read first works out
 * which named hook each source plays for, then lists the sources that are playing, paused or
 * carrying one-shots, and ends with totals and the music and sound settings. The audio manager,
 * music manager and game are each tested for null, and a default stands in for what they would
 * have given.
 */
#include "DriveAudio.h"

#include <string>
#include <unordered_map>

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/audio/KivoMusicManager.h"

namespace {
// Climbs to the root and puts each parent in front, so a node C under B under A reads "A/B/C".
std::string PathOf(const Node& node) {
    std::string path = node.name();
    for (const Node* n = node.parent(); n; n = n->parent()) path = n->name() + "/" + path;
    return path;
}

// Scheduled is tested before playing because a source can be both, as SoundingVoices allows for;
// the other order would report a waiting clip as playing. A source listed only for its one-shots
// reads "stopped".
const char* StateOf(const AudioSource& s) {
    if (s.isPaused()) return "paused";
    if (s.isScheduled()) return "scheduled";
    if (s.isPlaying()) return "playing";
    return "stopped";
}
}  // namespace

int DriveAudio::SoundingVoices() {
    int n = 0;
    // The bool adds 0 or 1: a playing source with two one-shots counts 3, a scheduled one without
    // any counts 0.
    for (const AudioSource* s : AudioMixer::sources()) n += (s->isPlaying() && !s->isScheduled()) + s->activeOneShots();
    return n;
}

void DriveAudio::Read(nlohmann::ordered_json& out) {
    // The framework's named sounds by the source each plays on; a feature's own group goes unnamed.
    std::unordered_map<const AudioSource*, std::string> hookOf;
    Ref<KivoAudioManager> manager = KivoAudioManager::instance();
    if (Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance(); core && manager) {
        // Turned round to hook-to-name, since the requests are keyed by hook. When two names share
        // a hook, emplace keeps the first one met.
        std::unordered_map<const KivoAudioHook*, std::string> names;
        for (const auto& [name, hook] : core->AllHooks()) names.emplace(hook, name);
        for (const auto& [hook, live] : manager->hookRequests)
            if (auto it = names.find(hook); it != names.end())
                for (const auto& request : live)
                    if (request->usedAudioSource()) hookOf[request->usedAudioSource().get()] = it->second;
    }
    auto list = nlohmann::ordered_json::array();
    for (const AudioSource* s : AudioMixer::sources()) {
        if (!s->isPlaying() && !s->isPaused() && s->activeOneShots() == 0) continue;
        nlohmann::ordered_json v;
        v["clip"] = s->clip ? s->clip->name() : std::string();
        if (auto it = hookOf.find(s); it != hookOf.end()) v["hook"] = it->second;
        v["state"] = StateOf(*s);
        v["loop"] = s->loop;
        // What reaches the ear: a muted source or a silent master is heard at nothing.
        v["volume"] = s->mute ? 0.0f : s->volume() * AudioMixer::masterVolume();
        v["oneShots"] = s->activeOneShots();
        v["node"] = PathOf(s->node());
        list.push_back(std::move(v));
    }
    out["sounding"] = SoundingVoices();
    // Counts the mixer's whole list, including the idle sources skipped above, so it can exceed
    // the number of rows in "voices".
    out["sources"] = static_cast<int>(AudioMixer::sources().size());
    out["voices"] = std::move(list);
    // What started since the last reading: two of one tap is a doubled sound.
    out["started"] = AudioMixer::TakeStarted();
    out["mixerPaused"] = AudioMixer::paused();
    size_t requests = 0;
    if (manager)
        for (const auto& [hook, live] : manager->hookRequests) requests += live.size();
    out["requests"] = static_cast<int>(requests);
    Ref<KivoMusicManager> music = KivoMusicManager::instance();
    out["music"] = music ? EnumName(music->currentState()) : "none";
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    const KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // Without a game or its settings, sound is reported as on.
    out["soundOn"] = !settings || settings->isAudioEnabled;
}
