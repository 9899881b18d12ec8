#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class RenderTarget;
class Texture;

/// Plays a video into a render target. A video is a sequence of pictures: a content folder (or a
/// folder on disk) of PNG or JPEG frames, shown in name order at `frameRate`. `Prepare` reads the
/// frames; `prepareCompleted` (or `errorReceived`) follows in the next update. Time runs on the
/// unscaled clock, as a film does not slow with the game.
class VideoPlayer : public Behaviour {
    CORVANE_OBJECT(VideoPlayer, Behaviour)
  public:
    /// The folder of frames: a content path ("video/intro") or an absolute folder.
    std::string url;
    Shared<RenderTarget> targetTexture;
    float frameRate = 24;
    bool isLooping = true;
    bool playOnAwake = false;

    void Prepare();
    /// Plays from where it stands, preparing first when needed.
    void Play();
    void Pause();
    /// Back to the first frame, not playing; the frames stay prepared.
    void Stop();

    /// Prepared for the current `url` (a new address needs preparing again).
    bool isPrepared() const { return prepared_ && url == preparedUrl_; }
    bool isPlaying() const { return playing_; }
    /// Seconds into the video.
    double time() const { return time_; }
    /// Index of the frame shown, or -1 before any.
    int frame() const { return shown_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    /// Seconds of the whole video.
    double length() const;

    Multicast<void(VideoPlayer&)> prepareCompleted;
    /// A player whose folder holds no frame, or a frame that cannot be read.
    Multicast<void(VideoPlayer&, const std::string&)> errorReceived;
    /// The last frame was shown of a video that does not loop (it then stops there).
    Multicast<void(VideoPlayer&)> loopPointReached;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

  private:
    void LoadFrames();
    void ShowFrame(int index);

    std::vector<Shared<Texture>> frames_;
    std::string preparedUrl_;
    std::string error_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    double time_ = 0;
    int shown_ = -1;
};
