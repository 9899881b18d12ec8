/*
 * Turns hook plays into requests on pooled audio sources and follows each request until it
 * finishes or is stopped. PlayAudioHook creates the request and queues it in requestsToAdd;
 * DoUpdate moves it to activeRequests, counts down its delay and its loops, and completes it once
 * its source falls silent. OnRequestCompleted is the shared exit: it queues the removal, returns
 * the source to the pool and runs the callback. A hook with no requests left and no wish to stay
 * in memory then waits in pendingTimeouts until DoUpdate unloads its clip. Hooks are tracked by
 * address throughout, so they must stay in place while requests or timeouts refer to them.
 */
#include "util/audio/KivoAudioManager.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/loading/KivoLoadingScreenController.h"
#include "core/prompts/KivoUserSettings.h"

#include <algorithm>
#include <limits>

#include "core/logging/KivoLogger.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/ClickSound.h"
#include "util/audio/KivoCoreAudioHooks.h"

// The quoted names are the attribute names used in markup, so renaming one also means changing the
// data that sets it.
REFLECT_STRUCT(KivoAudioHook) {
    r.Field("_clip", &KivoAudioHook::_clip);
    r.Field("_reducedAudioClip", &KivoAudioHook::_reducedAudioClip);
    r.Field("_keepInMemory", &KivoAudioHook::_keepInMemory);
}

REFLECT(KivoAudioManager) { r.Field("audioUnloadTimeoutDuration", &KivoAudioManager::audioUnloadTimeoutDuration); }

// ---- hooks

namespace {
const KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->baseSettings() : nullptr;
}

bool ReducedAudioEnabled() {
    const KivoUserSettings* settings = Settings();
    // Without settings the answer is false, so the normal clip is used.
    return settings && settings->isReducedAudioEnabled;
}
}  // namespace

// There is no fallback between the two: with reduced audio on and no reduced clip set, this is
// null, and PlayAudioHook completes the play at once without sound.
const Shared<AudioClip>& KivoAudioHook::clip() const { return ReducedAudioEnabled() ? _reducedAudioClip : _clip; }

std::shared_ptr<KivoAudioRequest> KivoAudioHook::Play(Delegate<void()> onComplete, float delay, int timesToPlay,
                                                      float pitch) {
    auto manager = KivoAudioManager::instance();
    if (!manager) {
        // Callers may be waiting for the callback to go on, so it runs even though nothing can
        // play.
        onComplete();
        return nullptr;
    }
    return manager->PlayAudioHook(this, std::move(onComplete), delay, timesToPlay, pitch);
}

void KivoAudioHook::Preload(bool loadEvenIfSoundIsOff) {
    if (auto manager = KivoAudioManager::instance()) manager->PreloadAudioHook(this, loadEvenIfSoundIsOff);
}

void KivoAudioHook::LoadClip() {
    const auto& c = clip();
    // A clip still in Loading is left alone, so repeated preloads and plays do not ask for the
    // same data twice.
    if (c && c->loadState() != AudioDataLoadState::Loaded && c->loadState() != AudioDataLoadState::Loading)
        c->LoadAudioData();
}

void KivoAudioHook::UnloadClip() {
    if (const auto& c = clip()) c->UnloadAudioData();
}

bool KivoAudioHook::IsClipLoaded() const {
    const auto& c = clip();
    // Also true while the data is still loading, so it does not promise that the samples are
    // ready.
    return c && (c->loadState() == AudioDataLoadState::Loaded || c->loadState() == AudioDataLoadState::Loading);
}

std::shared_ptr<KivoAudioRequest> KivoAudioHookExtensions::PlayNullCheck(KivoAudioHook* hook,
                                                                         Delegate<void()> onComplete, float delay,
                                                                         int timesToPlay, float pitch) {
    if (!hook) return nullptr;
    return hook->Play(std::move(onComplete), delay, timesToPlay, pitch);
}

// ---- manager

bool KivoAudioManager::isAudioEnabled() {
    // Without the app's settings (a test, a tool) sound is on.
    const KivoUserSettings* settings = Settings();
    // A visible loading screen silences everything, whatever the settings say. Plays asked for
    // during that time are dropped, not postponed.
    return (!settings || settings->isAudioEnabled) && !KivoLoadingScreenController::isLoadingScreenVisible();
}

namespace {
// Hooks a feature started, a window's coming and going aside: a click whose handlers start one has
// sounded, and the control's own sound stays out.
uint64_t g_handlerSounds = 0;

// Compares addresses, not clips: another hook with the same clip still counts as a handler's
// sound. Without the core hooks the answer is false.
bool IsWindowSound(const KivoAudioHook* hook) {
    Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance();
    return core &&
           (hook == &core->windowInSound || hook == &core->windowOutSound || hook == &core->windowOutSound_Genie);
}

// A control's click sound as a hook of its own, so it obeys the sound setting like every other sound
// and plays on a pooled source that outlives the window the click closes. Kept by clip, for good.
KivoAudioHook& ClickHookFor(const Shared<AudioClip>& clip) {
    static std::unordered_map<const AudioClip*, KivoAudioHook> hooks;
    // The clip fills both slots, so clicks sound the same with reduced audio on, and keepInMemory
    // keeps them out of the unload timeout. Each hook holds its clip, so the address used as key
    // cannot pass to another clip, and map growth does not move the hooks.
    auto [it, added] = hooks.try_emplace(clip.get(), clip, clip, true);
    return it->second;
}

void PlayClick(const Shared<AudioClip>& clip, float volume, float pitch) {
    Ref<KivoAudioManager> manager = KivoAudioManager::instance();
    if (!manager) return;
    // Counted like a handler's: a press made by another click's handler sounds for both.
    auto request = manager->PlayAudioHook(&ClickHookFor(clip), nullptr, 0, 1, pitch);
    // Set after the play, which never touches the volume itself. The request is null when sound is
    // off.
    if (request && request->usedAudioSource()) request->usedAudioSource()->setVolume(volume);
}
}  // namespace

void KivoAudioManager::OnCreated() {
    RegisterSingleton();
    // Gives ClickSound both the way to play a click and the running count, so that it can tell
    // whether a handler made a sound in between.
    ClickSound::SetRoute({PlayClick, [] { return g_handlerSounds; }});
    AudioSource::SetOpeningGate(&KivoAudioManager::isAudioEnabled);
    audioSourcePool.Init([this] { return MakeSource(); },
                         [](Ref<AudioSource>& s) {
                             if (s) Destroy(s.get());
                         },
                         [](Ref<AudioSource>& s) { CleanSource(*s); }, [](Ref<AudioSource>& s) { CleanSource(*s); });
}

// The sources sit on the manager's own node, so closing a window does not take a playing sound
// with it.
Ref<AudioSource> KivoAudioManager::MakeSource() {
    auto* source = node().AddComponent<AudioSource>();
    source->playOnEnable = false;
    return Ref<AudioSource>(source);
}

// Undoes what a play may have changed. Volume matters most: DoPlayRequest sets clip, loop and
// pitch but not volume, so a quiet click would otherwise lower the next sound on this source.
void KivoAudioManager::CleanSource(AudioSource& source) {
    source.Stop();
    source.clip = {};
    source.setVolume(1);
    source.setPitch(1);
    source.loop = false;
}

// Keeps a separate list of the map's keys, so DoUpdate can erase from the map while walking the
// list. Call it after adding to or erasing from pendingTimeouts.
void KivoAudioManager::RebuildPendingTimeoutKeys() {
    pendingTimeoutKeys.clear();
    for (auto& [hook, idle] : pendingTimeouts) pendingTimeoutKeys.push_back(hook);
}

bool KivoAudioManager::IsRemoving(const Request& request) const {
    return std::find(requestsToRemove.begin(), requestsToRemove.end(), request) != requestsToRemove.end();
}

KivoAudioManager::Request KivoAudioManager::PlayAudioHook(KivoAudioHook* hook, Delegate<void()> onComplete, float delay,
                                                          int timesToPlay, float pitch) {
    if (!isAudioEnabled() || !hook || !hook->clip()) {
        onComplete();
        return nullptr;
    }
    // Playing again cancels the idle countdown; otherwise the clip could be unloaded in the middle
    // of this play.
    if (pendingTimeouts.erase(hook)) RebuildPendingTimeoutKeys();
    if (!IsWindowSound(hook)) ++g_handlerSounds;
    Ref<AudioSource> source = audioSourcePool.Fetch();
    auto request = std::make_shared<KivoAudioRequest>(hook, source, timesToPlay, std::move(onComplete), delay, pitch);
    hookRequests[hook].push_back(request);
    // It joins activeRequests at the next DoUpdate, which lets callbacks start sounds while that
    // list is in use.
    requestsToAdd.push_back(request);
    // Without a delay the sound starts inside this call, not at the next update; DoUpdate starts
    // the delayed ones.
    if (delay <= 0) DoPlayRequest(request);
    return request;
}

KivoAudioManager::Request KivoAudioManager::PlayNextRandomAudioHook(std::vector<KivoAudioHook>& hooks,
                                                                    bool reshuffleOnRestart,
                                                                    Delegate<void()> onComplete, float delay,
                                                                    int timesToPlay) {
    // A null hook takes PlayAudioHook's early exit, so the callback still runs.
    if (hooks.empty()) return PlayAudioHook(nullptr, std::move(onComplete), delay, timesToPlay, 1);
    // The extensions' random walk answers a copy; a request needs the hook itself, so the manager keeps its own
    // shuffled order by the same rules.
    ShuffleState& state = shuffles_[&hooks];
    // A new cycle starts when the list's size has changed or the order is used up. The state is
    // keyed by the vector's address, so callers must pass the same vector each time to continue a
    // walk.
    if (state.order.size() != hooks.size() || state.next >= state.order.size()) {
        bool first = state.order.size() != hooks.size();
        if (first || reshuffleOnRestart) {
            const bool restart = !first;
            const size_t last = restart ? state.order.back() : 0;
            state.order.resize(hooks.size());
            for (size_t i = 0; i < hooks.size(); ++i) state.order[i] = i;
            Random& random = Random::shared();
            // Shuffles in place from the back. Example with three hooks: the old order 2,0,1 ended
            // on 1; if the shuffle gives 1,2,0, the swap of both ends below makes it 0,2,1, so
            // hook 1 is not heard twice running.
            for (size_t i = hooks.size(); i > 1; --i) std::swap(state.order[i - 1], state.order[random.Next(int(i))]);
            // The sound just heard must not open the next cycle.
            if (restart && state.order.front() == last) std::swap(state.order.front(), state.order.back());
        }
        // Without reshuffleOnRestart only this position is reset, and the same order repeats.
        state.next = 0;
    }
    // The position advances even when sound is off and nothing plays. The request keeps a pointer
    // into the vector, so the vector must not reallocate while it is pending.
    return PlayAudioHook(&hooks[state.order[state.next++]], std::move(onComplete), delay, timesToPlay, 1);
}

void KivoAudioManager::PreloadAudioHook(KivoAudioHook* hook, bool loadEvenIfSoundIsOff) {
    if (hook && (isAudioEnabled() || loadEvenIfSoundIsOff)) hook->LoadClip();
}

void KivoAudioManager::UnloadAudioHook(KivoAudioHook* hook) {
    if (hook) hook->UnloadClip();
}

void KivoAudioManager::DoPlayRequest(const Request& request) {
    KivoAudioHook* hook = request->requestedHook();
    AudioSource& source = *request->usedAudioSource();
    hook->LoadClip();
    // The clip is chosen at the start of the sound, so a delayed request follows the reduced-audio
    // setting of that moment.
    source.clip = hook->clip();
    source.loop = request->timesToPlay == KivoAudioRequest::INFINITE_LOOP || request->timesToPlay > 1;
    if (request->timesToPlay > 1 && source.clip)
        request->timeRemainingUntilLoopClear = source.clip->length() * (float(request->timesToPlay) - 0.5f);
    source.setPitch(request->pitch);
    source.Play();
}

void KivoAudioManager::DoUpdate(KivoTimeVals timeVals) {
    const float dt = timeVals.deltaRealTime();

    bool removedAny = false;
    for (KivoAudioHook* hook : pendingTimeoutKeys) {
        auto it = pendingTimeouts.find(hook);
        if (it == pendingTimeouts.end()) continue;
        it->second += dt;
        if (it->second > audioUnloadTimeoutDuration) {
            UnloadAudioHook(hook);
            pendingTimeouts.erase(it);
            removedAny = true;
        }
    }
    // Done after the walk, since rebuilding inside it would change the list being walked.
    if (removedAny) RebuildPendingTimeoutKeys();

    // Additions go before removals: a request played and stopped between two updates is in both
    // lists, and the other order would leave it in activeRequests.
    for (auto& r : requestsToAdd)
        if (std::find(activeRequests.begin(), activeRequests.end(), r) == activeRequests.end())
            activeRequests.push_back(r);
    requestsToAdd.clear();
    for (auto& r : requestsToRemove) std::erase(activeRequests, r);
    requestsToRemove.clear();

    // Callbacks may start or stop sounds; the walk runs over a copy of the list.
    std::vector<Request> walk = activeRequests;
    for (auto& request : walk) {
        // A request stopped earlier in this walk (by another one's callback) is done already.
        if (request->isDisposed() || IsRemoving(request)) continue;
        try {
            if (request->remainingDelay > 0) {
                request->remainingDelay -= dt;
                // With 0.05 s left and 0.02 s frames, the rest goes 0.03, 0.01, -0.01, and the
                // sound starts in the third update.
                if (request->remainingDelay > 0) continue;
                DoPlayRequest(request);
            }
            AudioSource& source = *request->usedAudioSource();
            if (request->timesToPlay > 1) {
                request->timeRemainingUntilLoopClear -= dt;
                // denorm_min is the smallest positive float, so this means zero or less.
                if (request->timeRemainingUntilLoopClear < std::numeric_limits<float>::denorm_min()) {
                    source.loop = false;
                    // Leaves the counted-loop branch, so later updates wait for the source to fall
                    // silent and then complete the request.
                    request->timesToPlay = 0;
                }
                continue;
            }
            if (!source.isPlaying()) OnRequestCompleted(request, true);
        } catch (const std::exception& e) {
            KivoLogger::LogError(KivoLogger::TypeNameOf(e) + ": " + e.what());
            // Complete it quietly: its source must stop and return, or a loop would sound on.
            try {
                if (auto& s = request->usedAudioSource(); s && s->isPlaying()) s->Stop();
            } catch (const std::exception&) {
            }
            // If the exception came from the callback, the request is already queued for removal
            // and this does nothing. Otherwise it is cleaned up without its callback.
            OnRequestCompleted(request, false);
            if (!IsRemoving(request)) requestsToRemove.push_back(request);
        }
    }
}

void KivoAudioManager::OnRequestCompleted(const Request& request, bool callComplete) {
    // Makes completion happen once, even when a stop and a natural end meet in the same frame.
    if (!request || request->isDisposed() || IsRemoving(request)) return;
    KivoAudioHook* hook = request->requestedHook();
    Ref<AudioSource> source = request->usedAudioSource();
    Delegate<void()> callback = request->onAudioHookPlayed();

    // Mark it done before the callback, which may stop or play sounds itself.
    requestsToRemove.push_back(request);
    if (auto it = hookRequests.find(hook); it != hookRequests.end()) {
        std::erase(it->second, request);
        // Overlapping plays of one hook share this list, so the idle countdown begins only when
        // the last of them ends.
        if (it->second.empty()) {
            hookRequests.erase(it);
            if (!hook->keepInMemory()) {
                pendingTimeouts[hook] = 0;
                RebuildPendingTimeoutKeys();
            }
        }
    }
    if (source) audioSourcePool.Return(source);
    request->Dispose();
    // Runs last, when the source is back in the pool and the hook's state is settled. Playing the
    // same hook from here simply cancels the countdown begun above.
    if (callComplete) callback();
}

void KivoAudioManager::StopRequest(const Request& request, bool callComplete) {
    if (!request) return;
    // A request still waiting for its delay has nothing to stop, but is completed all the same.
    if (auto& source = request->usedAudioSource(); source && source->isPlaying()) source->Stop();
    OnRequestCompleted(request, callComplete);
}

void KivoAudioManager::StopRequestsForAudioHook(KivoAudioHook* hook, bool callComplete) {
    // Over copies: stopping changes both lists, and a callback may add new requests.
    for (auto list : {requestsToAdd, activeRequests})
        for (auto& r : list)
            if (r->requestedHook() == hook) StopRequest(r, callComplete);
}

void KivoAudioManager::StopAllAudio(bool callComplete) {
    // requestsToAdd holds what was played since the last update, so both lists are needed. Sounds
    // that a callback starts during the loop are not in the copies and keep playing.
    for (auto list : {requestsToAdd, activeRequests})
        for (auto& r : list) StopRequest(r, callComplete);
}
