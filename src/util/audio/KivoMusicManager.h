#pragma once
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class AudioClip;
class AudioSource;
class KivoTimerBase;

/// Where the music manager's songs come from (each feature that plays music installs one).
class KivoMusicProviderBaseSO : public DataAsset {
    CORVANE_OBJECT(KivoMusicProviderBaseSO, DataAsset)
  public:
    virtual Shared<AudioClip> GetNextSong() = 0;
    virtual float GetNextVolume() { return 1.0f; }
    /// True when the list would have to start again.
    virtual bool NoSongsLeftBeforeLooping() = 0;
    virtual void UnloadAllMusicClips() = 0;
};

enum class MusicState { Stopped = 0, FadingIn = 1, Playing = 2, FadingOut = 3, Paused = 4, Previewing = 5 };
ENUM_NAMES(MusicState, Stopped, FadingIn, Playing, FadingOut, Paused, Previewing)

/// Background music on two sources, so that one song hands over to the next on the audio clock,
/// without a gap or with a cross-fade. Plays, pauses, stops and previews can fade.
class KivoMusicManager : public KivoSingletonManagerBehaviour<KivoMusicManager> {
    CORVANE_OBJECT(KivoMusicManager, KivoSingletonManagerBehaviour<KivoMusicManager>)
  public:
    /// A running volume fade of one source (linear, on game time).
    struct Fade {
        Ref<AudioSource> source;
        float from = 0, to = 0, duration = 0, elapsed = 0, delay = 0;
        Delegate<void()> onComplete;
        bool running = false;
        float value() const;
    };

    MusicState currentState() const { return currentState_; }
    bool isPlaying() const {
        return currentState_ == MusicState::FadingIn || currentState_ == MusicState::Playing ||
               currentState_ == MusicState::Previewing;
    }

    Shared<KivoMusicProviderBaseSO> musicProvider;
    float fadeTime = 0.5f;
    float previewFadeTime = 0.25f;
    float crossFadeTime = 0.0f;
    Shared<AudioClip> currentSong;
    float currentSongVolume = 1.0f;
    Ref<AudioSource> musicSourceA;
    Ref<AudioSource> musicSourceB;
    Ref<AudioSource> activeMusicSource;
    bool musicSourceTransitionScheduled = false;
    Fade fadeTweener;
    Fade crossFadeInTweener;
    Fade crossFadeOutTweener;
    Shared<KivoTimerBase> previewFadeoutTimer;
    bool loop = true;
    float _musicVolume = 1.0f;

    float musicVolume() const { return _musicVolume; }
    void setMusicVolume(float value);

    void PlayMusic(bool fadeIn, bool startFromBeginning);
    void PauseMusic(bool fadeOut);
    void StopMusic(bool fadeOut);
    void PreviewMusic(float seconds);
    void LoadMusicProvider(Shared<KivoMusicProviderBaseSO> provider) { musicProvider = std::move(provider); }
    virtual void HandleNextSongSetup();

    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override { HandleNextSongSetup(); }
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

  protected:
    void OnCreated() override;

  private:
    float AudibleVolume() const { return currentSongVolume * _musicVolume; }
    Ref<AudioSource> OtherSource() const;
    void StartFade(Fade& fade, const Ref<AudioSource>& source, float from, float to, float duration, float delay,
                   Delegate<void()> onComplete);
    /// Sets the end value and calls the completion.
    void EndFade(Fade& fade);
    /// Stops where it stands; answers its value.
    float DropFade(Fade& fade);
    void StepFade(Fade& fade, float dt);
    void StopPreviewTimer();
    void StopAndUnload(bool bothSources);
    void CheckSongHandOver();
    MusicState currentState_ = MusicState::Stopped;
    bool previewWasStopped_ = false;
    Shared<KivoTimerBase> handOverTimer_;
};
