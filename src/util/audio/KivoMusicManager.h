#pragma once
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class AudioClip;
class AudioSource;
class KivoTimerBase;
class KivoAudioSourceVolumeTweener;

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
    using Fade = Shared<KivoAudioSourceVolumeTweener>;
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
    /// A linear fade that runs once on game time; without a tween manager it lands at once.
    Fade StartFade(const Ref<AudioSource>& source, float from, float to, float duration, float delay,
                   Delegate<void()> onComplete);
    /// Removes it at its end value, with its completion.
    static void EndFade(Fade& fade);
    /// Removes it where it stands, without completion; answers its value.
    static float DropFade(Fade& fade);
    void StopPreviewTimer();
    void StopAndUnload(bool bothSources);
    void CheckSongHandOver();
    MusicState currentState_ = MusicState::Stopped;
    bool previewWasStopped_ = false;
    Shared<KivoTimerBase> handOverTimer_;
};
