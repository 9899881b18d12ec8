/*
 * Runs background music as a state machine over two audio sources, one active and one spare. Play,
 * pause, stop and preview change the state at once or through a volume fade whose completion makes
 * the last change. While a song plays, each update checks how much of it is left; near its end the
 * sources swap roles and the next song is scheduled on the other. These paths share the fade
 * handles, so a command has to end or drop a running fade before it starts its own, or two fades
 * would drive one volume.
 */
#include "util/audio/KivoMusicManager.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenManager.h"

REFLECT(KivoMusicProviderBaseSO) {}

REFLECT(KivoMusicManager) {
    r.Field("musicProvider", &KivoMusicManager::musicProvider);
    r.Field("fadeTime", &KivoMusicManager::fadeTime);
    r.Field("previewFadeTime", &KivoMusicManager::previewFadeTime);
    r.Field("crossFadeTime", &KivoMusicManager::crossFadeTime);
    r.Field("musicSourceA", &KivoMusicManager::musicSourceA);
    r.Field("musicSourceB", &KivoMusicManager::musicSourceB);
    r.Field("loop", &KivoMusicManager::loop);
    // Registered as a property, so that a write goes through the setter and reaches the active
    // source.
    r.Property("musicVolume", &KivoMusicManager::musicVolume, &KivoMusicManager::setMusicVolume);
}

// Sources that were not configured are created on the manager's own node. Turning playOnEnable off
// keeps them silent until a command starts them. The first song is set later, on the first update.
void KivoMusicManager::OnCreated() {
    RegisterSingleton();
    currentState_ = MusicState::Stopped;
    if (!musicSourceA) musicSourceA = Ref<AudioSource>(node().AddComponent<AudioSource>());
    if (!musicSourceB) musicSourceB = Ref<AudioSource>(node().AddComponent<AudioSource>());
    musicSourceA->playOnEnable = false;
    musicSourceB->playOnEnable = false;
    activeMusicSource = musicSourceA;
    if (!musicProvider) KivoLogger::LogError("KivoMusicManager: No music provider set. You must set a music provider!");
}

void KivoMusicManager::setMusicVolume(float value) {
    _musicVolume = value;
    if (activeMusicSource) activeMusicSource->setVolume(AudibleVolume());
}

Ref<AudioSource> KivoMusicManager::OtherSource() const {
    return activeMusicSource == musicSourceA ? musicSourceB : musicSourceA;
}

// ---- fades

KivoMusicManager::Fade KivoMusicManager::StartFade(const Ref<AudioSource>& source, float from, float to, float duration,
                                                   float delay, Delegate<void()> onComplete) {
    if (!KivoTweenManager::instance()) {
        // Nothing would ever step the fade: land on its end value now.
        if (source) source->setVolume(to);
        // The completion runs before this returns, so state changes that wait for the end of a
        // fade still happen. The empty result then leaves the caller's handle empty, as after a
        // finished fade.
        onComplete();
        return {};
    }
    Fade fade = KivoAudioSourceVolumeTweener::GetPooledTween(from, to, source, duration, delay,
                                                             KivoITweener::TweenEasing::Linear, std::move(onComplete));
    fade->Start();
    return fade;
}

// The handle is emptied before Remove because the completion may clear or replace that same
// member; the local copy keeps the tween alive meanwhile.
void KivoMusicManager::EndFade(Fade& fade) {
    Fade f = std::move(fade);
    fade = {};
    if (f) f->Remove(true, true);
}

// Answers 0 when no fade is held. The value is read before Remove, as the tween comes from a pool
// and should not be relied on afterwards.
float KivoMusicManager::DropFade(Fade& fade) {
    Fade f = std::move(fade);
    fade = {};
    if (!f) return 0;
    float value = f->value();
    f->Remove(false, false);
    return value;
}

void KivoMusicManager::StopPreviewTimer() {
    if (previewFadeoutTimer) previewFadeoutTimer->Stop();
    previewFadeoutTimer = {};
}

// Sources are stopped before the provider unloads its clips, so that none is still playing from
// them. Fades are not touched here; callers deal with those themselves.
void KivoMusicManager::StopAndUnload(bool bothSources) {
    currentState_ = MusicState::Stopped;
    if (bothSources) {
        if (musicSourceA) musicSourceA->Stop();
        if (musicSourceB) musicSourceB->Stop();
    } else if (activeMusicSource) {
        activeMusicSource->Stop();
    }
    if (musicProvider) musicProvider->UnloadAllMusicClips();
}

// ---- songs

void KivoMusicManager::HandleNextSongSetup() {
    // Without a provider or a song the active source keeps the clip it has. If it has none,
    // PlayMusic does nothing.
    if (!musicProvider || !musicProvider->GetNextSong()) return;
    currentSong = musicProvider->GetNextSong();
    currentSongVolume = musicProvider->GetNextVolume();
    activeMusicSource->clip = currentSong;
    activeMusicSource->setVolume(AudibleVolume());
}

// Does nothing without a clip or when already in Playing, so startFromBeginning does not restart a
// song that is in full play.
void KivoMusicManager::PlayMusic(bool fadeIn, bool startFromBeginning) {
    if (!activeMusicSource || !activeMusicSource->clip || currentState_ == MusicState::Playing) return;
    AudioSource& source = *activeMusicSource;
    if (source.clip->loadState() != AudioDataLoadState::Loaded) source.clip->LoadAudioData();
    if (startFromBeginning) source.setTime(0);
    // A paused source resumes at its position. One still sounding, as in a fade-out or a preview,
    // is left running and just changes its volume below.
    if (currentState_ == MusicState::Paused)
        source.UnPause();
    else if (!source.isPlaying())
        source.Play();
    // Asking for full volume during a fade-in finishes that fade, and its completion sets Playing.
    if (currentState_ == MusicState::FadingIn && !fadeIn) EndFade(fadeTweener);
    StopPreviewTimer();
    float start = 0;
    // The new fade starts at the level the old one had reached: a fade-out caught at 0.3 rises
    // again from 0.3, without a jump to 0. Dropping it also discards its completion, which would
    // have paused or stopped the music.
    if (fadeTweener) start = DropFade(fadeTweener);
    if (fadeIn) {
        currentState_ = MusicState::FadingIn;
        fadeTweener = StartFade(activeMusicSource, start, AudibleVolume(), fadeTime, 0, {this, [this] {
                                                                                             fadeTweener = {};
                                                                                             currentState_ =
                                                                                                 MusicState::Playing;
                                                                                         }});
    } else {
        source.setVolume(AudibleVolume());
        currentState_ = MusicState::Playing;
    }
}

void KivoMusicManager::PauseMusic(bool fadeOut) {
    if (currentState_ == MusicState::Stopped || currentState_ == MusicState::Paused) return;
    // A preview timer left running would later start its own fade-out on music that has been
    // paused.
    StopPreviewTimer();
    float start = activeMusicSource ? AudibleVolume() : 0;
    if (crossFadeInTweener) {
        Fade in = std::move(crossFadeInTweener);
        crossFadeInTweener = {};
        float inValue = in->value();
        // Stays at its current level; the completion does no more than clear the handle. In a
        // cross-fade both sources sound, so both have to be silenced.
        in->Remove(false, true);
        if (!fadeOut) {
            EndFade(crossFadeOutTweener);
            if (currentState_ == MusicState::FadingOut) {
                EndFade(fadeTweener);
            } else {
                currentState_ = MusicState::Paused;
                activeMusicSource->Pause();
            }
            return;
        }
        Ref<AudioSource> previous = OtherSource();
        // The outgoing song continues down from where it stands. Halfway through a cross-fade at
        // volume 1, both songs are at 0.5 and each then fades from 0.5 to 0 over fadeTime.
        float outValue = crossFadeOutTweener ? DropFade(crossFadeOutTweener) : (previous ? previous->volume() : 0);
        crossFadeOutTweener =
            StartFade(previous, outValue, 0, fadeTime, 0, {this, [this] { crossFadeOutTweener = {}; }});
        if (currentState_ == MusicState::FadingOut) return;
        start = inValue;
    } else {
        if (currentState_ == MusicState::FadingOut) {
            // Ending the fade runs its completion now, which pauses or stops the music depending
            // on the command that began it. With fadeOut set, the running fade is simply left to
            // finish.
            if (!fadeOut) EndFade(fadeTweener);
            return;
        }
        if (!fadeOut) {
            currentState_ = MusicState::Paused;
            activeMusicSource->Pause();
            return;
        }
    }
    // A fade-in cut short at 0.3 falls from 0.3, not from the full volume.
    if (fadeTweener) start = DropFade(fadeTweener);
    currentState_ = MusicState::FadingOut;
    // The source pauses when the fade has ended, so the song can later resume from that position.
    fadeTweener = StartFade(activeMusicSource, start, 0, fadeTime, 0, {this, [this] {
                                                                           fadeTweener = {};
                                                                           currentState_ = MusicState::Paused;
                                                                           activeMusicSource->Pause();
                                                                       }});
}

void KivoMusicManager::StopMusic(bool fadeOut) {
    if (currentState_ == MusicState::Stopped) return;
    // Paused music is already silent and a fade-out may be cut short, so both stop at once. A
    // fading stop during a fade-out goes on to the code below instead.
    if (currentState_ == MusicState::Paused || (currentState_ == MusicState::FadingOut && !fadeOut)) {
        if (fadeTweener) {
            // Its completion would pause; the stop below wins.
            Fade f = std::move(fadeTweener);
            fadeTweener = {};
            f->Remove(true, false);
        }
        StopAndUnload(false);
        return;
    }
    StopPreviewTimer();
    float start = AudibleVolume();
    if (crossFadeInTweener) {
        Fade in = std::move(crossFadeInTweener);
        crossFadeInTweener = {};
        float inValue = in->value();
        in->Remove(false, true);
        if (!fadeOut) {
            EndFade(crossFadeOutTweener);
            // Both sources may be sounding in the middle of a cross-fade, so both are stopped.
            StopAndUnload(true);
            return;
        }
        Ref<AudioSource> previous = OtherSource();
        float outValue = crossFadeOutTweener ? DropFade(crossFadeOutTweener) : (previous ? previous->volume() : 0);
        crossFadeOutTweener =
            StartFade(previous, outValue, 0, fadeTime, 0, {this, [this] { crossFadeOutTweener = {}; }});
        start = inValue;
    } else if (!fadeOut) {
        if (fadeTweener) DropFade(fadeTweener);
        // A hand-over without cross-fade can have the old song ending on one source while the next
        // is scheduled on the other, so both are stopped here too.
        StopAndUnload(true);
        return;
    }
    // Takes over a fade-out begun by PauseMusic at its current level. Its completion is dropped,
    // and the new one stops and unloads instead of pausing.
    if (fadeTweener) start = DropFade(fadeTweener);
    currentState_ = MusicState::FadingOut;
    fadeTweener = StartFade(activeMusicSource, start, 0, fadeTime, 0, {this, [this] {
                                                                           fadeTweener = {};
                                                                           StopAndUnload(false);
                                                                       }});
}

// Fades the current song in, holds it for the given seconds and fades it out, then returns to
// Stopped or Paused. A preview begun during a fade-out ends in Paused.
void KivoMusicManager::PreviewMusic(float seconds) {
    if (currentState_ != MusicState::Stopped && currentState_ != MusicState::FadingOut &&
        currentState_ != MusicState::Paused) {
        KivoLogger::LogError("Cannot preview music unless music has been stopped or paused");
        return;
    }
    if (!currentSong) return;
    previewWasStopped_ = currentState_ == MusicState::Stopped;
    if (previewWasStopped_) {
        currentSong->LoadAudioData();
        activeMusicSource->clip = currentSong;
        activeMusicSource->Play();
    } else {
        activeMusicSource->UnPause();
    }
    currentState_ = MusicState::Previewing;
    // Drops a running fade-out without its completion, which would otherwise pause or stop the
    // source during the preview.
    float start = fadeTweener ? DropFade(fadeTweener) : 0;
    fadeTweener = StartFade(activeMusicSource, start, AudibleVolume(), previewFadeTime, 0, nullptr);

    StopPreviewTimer();
    // The time includes the fade-in: with 0.25 and 10 seconds the timer ends at 10.25, after 10
    // seconds at full volume, and the fade-out then takes another 0.25. The state stays Previewing
    // until that fade completes.
    auto timer = MakeShared<KivoCountdownTimer>(
        previewFadeTime + seconds,
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                   previewFadeoutTimer = {};
                                                   if (fadeTweener) DropFade(fadeTweener);
                                                   fadeTweener = StartFade(
                                                       activeMusicSource, activeMusicSource->volume(), 0,
                                                       previewFadeTime, 0, {this, [this] {
                                                                                fadeTweener = {};
                                                                                if (previewWasStopped_) {
                                                                                    StopAndUnload(false);
                                                                                } else {
                                                                                    activeMusicSource->Pause();
                                                                                    currentState_ = MusicState::Paused;
                                                                                }
                                                                            }});
                                               }});
    previewFadeoutTimer = timer;
    timer->Start();
}

// ---- hand-over

void KivoMusicManager::DoUpdate(KivoTimeVals) { CheckSongHandOver(); }

void KivoMusicManager::CheckSongHandOver() {
    // Hand-overs start in Playing alone, not during fades or previews. The scheduled flag keeps
    // later updates from fetching another song while one hand-over is under way.
    if (currentState_ != MusicState::Playing || musicSourceTransitionScheduled || !activeMusicSource) return;
    AudioSource& active = *activeMusicSource;
    // Seconds left, from sample counts: 4410 samples at 44100 per second give 0.1. Without a clip
    // it stays 0, which passes the test below, so the provider is asked again.
    float remaining = 0;
    if (active.clip && active.clip->frequency() > 0)
        remaining = float(active.clip->samples() - active.timeSamples()) / float(active.clip->frequency());
    // The extra quarter second gives room to load and schedule the next song before the old one
    // ends. A source that has stopped playing also qualifies.
    if (!(remaining < crossFadeTime + 0.25f || !active.isPlaying())) return;
    if (!musicProvider) return;

    musicSourceTransitionScheduled = true;
    // Asked before GetNextSong, so the answer describes the list as it was before the next song is
    // fetched.
    bool lastSong = !loop && musicProvider->NoSongsLeftBeforeLooping();
    Shared<AudioClip> next = musicProvider->GetNextSong();
    float nextVolume = musicProvider->GetNextVolume();
    Ref<AudioSource> previous = activeMusicSource;
    // From here on volume, pause and stop act on the incoming source, while the outgoing one plays
    // its tail under the local reference.
    activeMusicSource = OtherSource();
    currentSong = next;
    currentSongVolume = nextVolume;
    activeMusicSource->clip = next;
    if (next) next->LoadAudioData();
    activeMusicSource->setTime(0);

    // The flag clears just after the old song's end, so the next check measures the new song. For
    // a last song the state stays Playing until its tail has run out.
    auto timer = MakeShared<KivoCountdownTimer>(
        remaining + 0.05f, KivoTimerBase::OnTimerCompleteCallback{this, [this, lastSong](KivoTimerBase&) {
                                                                      musicSourceTransitionScheduled = false;
                                                                      if (lastSong) currentState_ = MusicState::Stopped;
                                                                  }});
    handOverTimer_ = timer;
    timer->Start();
    // Without a timer manager the hand-over stays scheduled; the app always has one.

    if (lastSong || !next) return;
    // With 2.2 seconds left and a cross-fade of 2, the next song and both fades wait 0.2 seconds.
    // With 1 second left the difference is negative and they start at once. Without a cross-fade
    // the delay is all the time left, so the songs meet end to start.
    float delay = std::max(0.0f, remaining - crossFadeTime);
    if (crossFadeTime > 0) {
        EndFade(crossFadeOutTweener);
        crossFadeOutTweener = StartFade(previous, previous->volume(), 0, crossFadeTime, delay,
                                        {this, [this] { crossFadeOutTweener = {}; }});
        EndFade(crossFadeInTweener);
        // Silent before it starts, so the incoming song is not heard at full volume before its
        // fade begins.
        activeMusicSource->setVolume(0);
        crossFadeInTweener = StartFade(activeMusicSource, 0, AudibleVolume(), crossFadeTime, delay,
                                       {this, [this] { crossFadeInTweener = {}; }});
    } else {
        activeMusicSource->setVolume(AudibleVolume());
    }
    activeMusicSource->PlayScheduled(AudioMixer::dspTime() + delay);
}
