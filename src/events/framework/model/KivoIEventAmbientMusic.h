#pragma once

class MusicTrack;

/// An event with music of its own on its pages: the map screens and the music manager ask it for
/// the track and tell it when to play, stop or pause.
class KivoIEventAmbientMusic {
  public:
    virtual ~KivoIEventAmbientMusic() = default;
    /// None when the event has no track now.
    virtual const MusicTrack* GetMusicTrack() const = 0;
    virtual void LoadMusicProviderIfAny() = 0;
    virtual void SetupAdditionalLogicForNextMusicTrack() = 0;
    virtual void HandlePlayMusic() = 0;
    virtual void HandleStopMusic() = 0;
    virtual void HandlePauseMusic() = 0;
};
