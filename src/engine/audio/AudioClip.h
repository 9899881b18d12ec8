#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"

enum class AudioDataLoadState : uint8_t { Unloaded, Loading, Loaded, Failed };
ENUM_NAMES(AudioDataLoadState, Unloaded, Loading, Loaded, Failed)

/// Sound data in memory: interleaved 16-bit PCM, mono or stereo, any sample rate. Loaded from
/// WAV files (8, 16, 24 or 32-bit integer PCM or 32-bit float; converted to 16-bit) or made from
/// samples. Shared by every source that plays it; the mixer uploads it to the device once.
class AudioClip {
  public:
    /// Reads a WAV file. Throws FileNotFoundException, or ContentException naming the reason.
    static Shared<AudioClip> Load(const std::string& path);
    /// Reads only a WAV file's format: the clip is unloaded, and its samples are read when it is
    /// first played (LoadAudioData). Throws as Load does.
    static Shared<AudioClip> LoadHeader(const std::string& path);
    /// Parses WAV bytes; `name` is used in errors. Throws ContentException.
    static Shared<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name);
    /// A clip from 16-bit interleaved samples. Throws ArgumentException for 0 channels or rate.
    static Shared<AudioClip> Create(std::string name, std::vector<int16_t> interleaved, int channels, int frequency);
    /// A clip from floats in [-1, 1] (clamped), interleaved.
    static Shared<AudioClip> CreateFloat(std::string name, std::span<const float> interleaved, int channels,
                                         int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Sample frames (one sample per channel each); known even while the data is unloaded.
    int samples() const { return frames_; }
    /// Seconds.
    float length() const { return frequency_ ? static_cast<float>(samples()) / frequency_ : 0.0f; }
    /// The samples; empty while unloaded (GetData then copies nothing).
    const std::vector<int16_t>& data() const { return data_; }

    /// Clips read from a file can let go of their samples and read them again on demand; a clip
    /// made from samples is always loaded.
    AudioDataLoadState loadState() const { return loadState_; }
    bool LoadAudioData();
    bool UnloadAudioData();
    /// The file the samples came from; empty for a clip made from samples.
    const std::string& sourceFile() const { return file_; }
    /// Copies floats in [-1, 1] starting at frame `offsetFrames`; answers the frames copied.
    int GetData(std::span<float> out, int offsetFrames) const;
    /// Writes WAV bytes (16-bit PCM).
    std::vector<uint8_t> ToWav() const;

    /// The device buffer, 0 until the mixer uploads it (or with no device).
    uint32_t deviceBuffer = 0;

    AudioClip(std::string name, std::vector<int16_t> data, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

  private:
    std::string name_;
    std::vector<int16_t> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
    std::string file_;
    AudioDataLoadState loadState_ = AudioDataLoadState::Loaded;
};
