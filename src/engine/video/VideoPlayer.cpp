/*
 * Plays a sequence of still images as a video, copying each one to the target texture when its
 * time comes. Play and Prepare only set flags; a later OnUpdate loads all the frames, shows the
 * first, raises prepareCompleted and starts playback if it is still wanted. After that, OnUpdate
 * advances time_ by unscaled time and turns it into a frame index. A failed load leaves no frames,
 * and its message goes to the log and to errorReceived.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/host/EngineLoop.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"

REFLECT(VideoPlayer) {
    r.Field("url", &VideoPlayer::url);
    r.Field("targetTexture", &VideoPlayer::targetTexture);
    r.Field("frameRate", &VideoPlayer::frameRate);
    r.Field("isLooping", &VideoPlayer::isLooping);
    r.Field("playOnAwake", &VideoPlayer::playOnAwake);
    r.Op("Play", &VideoPlayer::Play);
    r.Op("Pause", &VideoPlayer::Pause);
    r.Op("Stop", &VideoPlayer::Stop);
}

// In seconds: 48 frames at a rate of 24 last 2. A rate of zero or less gives 0 and avoids the
// division.
double VideoPlayer::length() const { return frameRate > 0 ? static_cast<double>(frames_.size()) / frameRate : 0.0; }

void VideoPlayer::Prepare() {
    if (isPrepared() || preparing_) return;
    prepared_ = false;
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (isPrepared()) {
        playing_ = true;
        return;
    }
    // Remembers the request until the frames are loaded; Pause, Stop or disabling before then
    // withdraws it.
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    time_ = 0;
    if (isPrepared()) ShowFrame(0);
}

void VideoPlayer::OnEnabled() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisabled() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::LoadFrames() {
    frames_.clear();
    error_.clear();
    shown_ = -1;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (url.empty()) {
        error_ = "No video address";
    } else if (fs::path(url).is_absolute()) {
        std::vector<fs::path> files;
        // A missing folder is not reported here: the list stays empty and the check at the end
        // sets the error.
        if (fs::is_directory(url, ec)) {
            for (auto& entry : fs::directory_iterator(url, ec)) {
                std::string ext = Str::ToLowerInvariant(entry.path().extension().string());
                if (entry.is_regular_file(ec) && (ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
                    files.push_back(entry.path());
            }
        }
        // Directory iteration has no set order, so the sorted paths decide the playing order. The
        // comparison is by text, which puts frame10.png before frame2.png unless the numbers have
        // leading zeros.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            Shared<Texture> t;
            try {
                t = Texture::Load(f.string());
            } catch (const std::exception& e) {
                error_ = "Cannot read video frame " + f.string() + ": " + e.what();
                break;
            }
            if (!t) {
                error_ = "Cannot read video frame " + f.string();
                break;
            }
            frames_.push_back(t);
        }
    } else {
        for (auto& path : Resources::ListPaths(url, AssetTypeOf<Texture>())) {
            auto t = Resources::Load<Texture>(path);
            if (!t) {
                error_ = "Cannot read video frame " + path;
                break;
            }
            frames_.push_back(t);
        }
    }
    if (error_.empty() && frames_.empty()) error_ = "No video frames in " + url;
    // One unreadable image discards those already loaded, so a partial sequence is not played.
    if (!error_.empty()) frames_.clear();
}

void VideoPlayer::ShowFrame(int index) {
    if (index < 0 || index >= frameCount()) return;
    // A target whose buffers were released has lost the frame it showed.
    if (index == shown_ && (!targetTexture || targetTexture->IsCreated())) return;
    shown_ = index;
    if (targetTexture && Graphics::hasContext()) {
        RenderTarget::Blit(frames_[static_cast<size_t>(index)], targetTexture);
        Graphics::SetDirty();
    }
}

void VideoPlayer::OnUpdate() {
    // Frames fall due on the video's clock, not when something else changes.
    if (playing_ || preparing_) EngineLoop::instance().StayAwake();
    if (preparing_) {
        preparing_ = false;
        preparedUrl_ = url;
        LoadFrames();
        if (!error_.empty()) {
            playWhenPrepared_ = false;
            Log::Warning("VideoPlayer: " + error_);
            errorReceived(*this, error_);
            return;
        }
        prepared_ = true;
        time_ = 0;
        ShowFrame(0);
        prepareCompleted(*this);
        // Handlers of prepareCompleted have run by now and may have called Pause or Stop, which
        // clear the flag, so it is read only here.
        if (playWhenPrepared_ && isPrepared()) playing_ = true;
        playWhenPrepared_ = false;
        // The first frame stands for the whole of this update.
        return;
    }
    if (!playing_ || !isPrepared() || frameRate <= 0) return;
    time_ += Time::unscaledDeltaTime();
    double len = length();
    if (time_ >= len) {
        if (isLooping) {
            // Keeps the overshoot so that loops stay in time: 2.1 seconds into a 2 second video
            // continues at 0.1. A stall longer than several loops wraps the same way.
            time_ = std::fmod(time_, len);
        } else {
            time_ = len;
            playing_ = false;
            ShowFrame(frameCount() - 1);
            // Playback has already stopped on the last frame when handlers hear of the end. The
            // looping branch wraps without raising this.
            loopPointReached(*this);
            return;
        }
    }
    // Half a second at a rate of 24 is frame 12. The upper limit covers rounding just before the
    // end, and ShowFrame skips a frame that is already showing.
    ShowFrame(std::min(frameCount() - 1, static_cast<int>(std::floor(time_ * frameRate))));
}
