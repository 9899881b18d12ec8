/*
 * Holds sounds as interleaved 16-bit samples and reads and writes them as WAV. ParseWav checks the
 * chunks and locates the samples; FromWav converts them, while LoadHeader uses the same walk on
 * the file's head to learn format and length without reading samples. A clip made by LoadHeader
 * normally starts unloaded, and LoadAudioData fills it later through a full Load of the remembered
 * path. Clips without a path cannot be unloaded, since nothing could bring their samples back.
 */
#include "engine/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Exception.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"

namespace {
// Byte by byte, so alignment and the machine's byte order do not matter. The cast keeps a top byte
// of 128 or more from overflowing a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void Fail(const std::string& name, const std::string& why) { throw ContentException(name + ": " + why); }

int16_t FromFloat(float v) {
    // Tested first because clamp passes NaN through and lround has no defined result for it.
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -1.0f, 1.0f);
    // Full scale is symmetric: -1 becomes -32767 and 0.5 becomes 16384.
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

namespace {
struct WavInfo {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataSize = 0;
    // Where the walk over the chunks stopped for want of bytes; the file's size when it saw them all.
    size_t walkedTo = 0;
};

// The format and where the samples lie. `bytes` may be the file's head only; `fileSize` is the
// whole file's, so that the samples need not be read to be counted.
WavInfo ParseWav(std::span<const uint8_t> bytes, size_t fileSize, const std::string& name) {
    // Needs fileSize to be at least bytes.size(); otherwise the subtraction for the available
    // bytes could wrap.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(name, "not a WAV file");
    WavInfo w;
    bool haveData = false;
    size_t pos = 12;
    w.walkedTo = fileSize;
    while (true) {
        if (pos + 8 > bytes.size()) {
            w.walkedTo = pos;
            break;
        }
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t bodyAt = pos + 8;
        // Counted against the whole file, so a data chunk reaching past the bytes at hand is still
        // measured in full.
        size_t available = fileSize - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The 16 bytes read below must really be in the buffer, not just in the file. With a
            // partial head this failure makes LoadHeader read more.
            if (size < 16 || size > available || bodyAt + 16 > bytes.size()) Fail(name, "bad format chunk");
            const uint8_t* f = chunk + 8;
            w.format = U16(f);
            w.channels = U16(f + 2);
            w.rate = U32(f + 4);
            w.bits = U16(f + 14);
            if (w.format == 0xFFFE && size >= 26 && bodyAt + 26 <= bytes.size())
                w.format = U16(f + 24);  // extensible: the sub-format's tag
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            haveData = true;
            w.dataAt = bodyAt;
            // A truncated file keeps what it has, whole frames only.
            w.dataSize = std::min<size_t>(size, available);
        }
        if (size > available) break;
        // Bodies are padded to even length: a 5-byte body takes 6. A 16-byte format chunk at 12
        // puts the next chunk at 36.
        pos = bodyAt + size + (size & 1);
    }
    // Checked after the walk, so the chunks may come in either order. Past these checks channels
    // and bytes per sample are nonzero, which the divisions in SampleCount need.
    if (!w.channels) Fail(name, "no format chunk");
    if (!haveData) Fail(name, "no data chunk");
    if (w.channels > 2) Fail(name, "more than two channels");
    if (w.rate == 0 || w.rate > 384000) Fail(name, "bad sample rate");
    bool isFloat = w.format == 3;
    if (w.format != 1 && !isFloat) Fail(name, "not PCM");
    if (isFloat && w.bits != 32) Fail(name, "float samples must be 32-bit");
    if (!isFloat && w.bits != 8 && w.bits != 16 && w.bits != 24 && w.bits != 32) Fail(name, "unsupported sample size");
    return w;
}

size_t SampleCount(const WavInfo& w) {
    // Drops partial samples, then partial frames: 11 bytes of 16-bit stereo hold 5 samples, of
    // which 4 are kept.
    size_t count = w.dataSize / (w.bits / 8);
    return count - count % w.channels;
}

std::string NameOf(const std::string& path) {
    // "sounds/door.open.wav" gives "door.open".
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    return name;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency) {
    frames_ = channels_ > 0 ? static_cast<int>(data_.size() / static_cast<size_t>(channels_)) : 0;
}

bool AudioClip::LoadAudioData() {
    // Only Loaded ends the call early, so a clip whose load failed is tried again on the next
    // call.
    if (loadState_ == AudioDataLoadState::Loaded) return true;
    if (file_.empty()) return false;
    try {
        Shared<AudioClip> fresh = Load(file_);
        // The samples are taken over without this clip's channel count and rate, so those must
        // still match. The length may differ and is copied below.
        if (fresh->channels_ != channels_ || fresh->frequency_ != frequency_)
            throw ContentException(file_ + ": changed on disk");
        data_ = std::move(fresh->data_);
        frames_ = fresh->frames_;
        loadState_ = AudioDataLoadState::Loaded;
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, "AudioClip::LoadAudioData");
        loadState_ = AudioDataLoadState::Failed;
        return false;
    }
}

bool AudioClip::UnloadAudioData() {
    if (file_.empty() || loadState_ != AudioDataLoadState::Loaded) return false;
    // Zeroed after release so that the destructor does not release it a second time.
    if (deviceBuffer) {
        AudioMixer::DeviceReleaseBuffer(deviceBuffer);
        deviceBuffer = 0;
    }
    data_.clear();
    // clear() alone keeps the capacity; this asks for the memory back. frames_ stays, so the
    // length is still known.
    data_.shrink_to_fit();
    loadState_ = AudioDataLoadState::Unloaded;
    return true;
}

AudioClip::~AudioClip() {
    if (deviceBuffer) AudioMixer::DeviceReleaseBuffer(deviceBuffer);
}

Shared<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> interleaved, int channels, int frequency) {
    if (channels < 1 || channels > 2) throw ArgumentException("An audio clip has one or two channels");
    if (frequency <= 0) throw ArgumentException("An audio clip needs a positive sample rate");
    // Cuts an incomplete last frame: 7 stereo samples become 6.
    interleaved.resize(interleaved.size() - interleaved.size() % static_cast<size_t>(channels));
    return MakeShared<AudioClip>(std::move(name), std::move(interleaved), channels, frequency);
}

Shared<AudioClip> AudioClip::CreateFloat(std::string name, std::span<const float> interleaved, int channels,
                                         int frequency) {
    std::vector<int16_t> data(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) data[i] = FromFloat(interleaved[i]);
    return Create(std::move(name), std::move(data), channels, frequency);
}

Shared<AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw FileNotFoundException("Sound file not found: " + path);
    // Sounds load while the game plays: one read, not a byte at a time.
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw IOException("Sound file could not be read: " + path);
    std::string name = NameOf(path);
    try {
        Shared<AudioClip> clip = FromWav(bytes, name);
        // The path is what allows the samples to be unloaded and read again.
        clip->file_ = path;
        return clip;
    } catch (const ContentException& e) {
        // Fail puts the name and ": " in front; this swaps that for the full path, so "door: not
        // PCM" becomes "sounds/door.wav: not PCM".
        throw ContentException(path + ": " + e.message().substr(name.size() + 2));
    }
}

namespace {
// Most clips' chunks before the samples fit in a small first read; a longer head covers odd writers.
constexpr size_t kFirstRead = 4 * 1024;
constexpr size_t kLongHead = 64 * 1024;

// Reads exactly n bytes or answers false. pread may deliver less than asked or be interrupted,
// hence the loop; 0 means the file ended early.
bool ReadAt(int fd, uint8_t* to, size_t n, size_t at) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, to, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        at += static_cast<size_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}
}  // namespace

Shared<AudioClip> AudioClip::LoadHeader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileNotFoundException("Sound file not found: " + path);
    // Closes the descriptor on every way out, exceptions included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw IOException("Sound file could not be read: " + path);
    const size_t fileSize = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    const size_t longHead = std::min(fileSize, kLongHead);
    std::string name = NameOf(path);

    // The first read answers when the walk over it sees all that the long head would show.
    uint8_t first[kFirstRead];
    const size_t firstSize = std::min(fileSize, kFirstRead);
    if (!ReadAt(fd, first, firstSize, 0)) throw IOException("Sound file could not be read: " + path);
    std::optional<WavInfo> found;
    try {
        WavInfo w = ParseWav({first, firstSize}, fileSize, name);
        // Accepted only if no further chunk header fits in the long head, as a later chunk could
        // still change the result. A 1 MB data chunk passes at once; a 10000-byte one in a
        // 12000-byte file leads to the second read.
        if (w.walkedTo + 8 > longHead) found = w;
    } catch (const ContentException& e) {
        // An error is final only if the whole file was seen; otherwise it may just mean the head
        // was too short.
        if (firstSize == fileSize) throw ContentException(path + ": " + e.message().substr(name.size() + 2));
    }
    if (!found) {
        std::vector<uint8_t> head(longHead);
        if (!ReadAt(fd, head.data(), head.size(), 0)) throw IOException("Sound file could not be read: " + path);
        try {
            found = ParseWav(head, fileSize, name);
        } catch (const ContentException& e) {
            if (head.size() == fileSize) throw ContentException(path + ": " + e.message().substr(name.size() + 2));
            // The clip returned here already has its samples, unlike the one built below.
            return Load(path);  // the format lies beyond the head: read it all
        }
    }
    const WavInfo& w = *found;
    // Built directly with no samples, so the constructor counts 0 frames; the real length is set
    // from the header next.
    auto clip = MakeShared<AudioClip>(std::move(name), std::vector<int16_t>{}, w.channels, static_cast<int>(w.rate));
    clip->frames_ = static_cast<int>(SampleCount(w) / w.channels);
    clip->file_ = path;
    clip->loadState_ = AudioDataLoadState::Unloaded;
    return clip;
}

Shared<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name) {
    const WavInfo w = ParseWav(bytes, bytes.size(), name);
    const bool isFloat = w.format == 3;
    const size_t bytesPerSample = w.bits / 8;
    const size_t count = SampleCount(w);
    const uint8_t* data = bytes.data() + w.dataAt;
    std::vector<int16_t> samples(count);
    // The common case, little-endian 16-bit samples, is the clip's own layout: one copy.
    if (!isFloat && w.bits == 16 && std::endian::native == std::endian::little) {
        // With no samples the vector's pointer may be null, which memcpy must not be given even
        // for zero bytes.
        if (count) std::memcpy(samples.data(), data, count * sizeof(int16_t));
        return Create(std::move(name), std::move(samples), w.channels, static_cast<int>(w.rate));
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        int16_t s = 0;
        if (isFloat) {
            float f;
            // Copied because p need not be aligned for a float.
            std::memcpy(&f, p, 4);
            s = FromFloat(f);
        } else if (w.bits == 8) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            s = static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        } else if (w.bits == 16) {
            s = static_cast<int16_t>(U16(p));
        } else if (w.bits == 24) {
            // Keeps the upper two of three bytes: 56 34 12 in hex becomes 0x1234. The 32-bit case
            // below skips two bytes in the same way.
            s = static_cast<int16_t>(U16(p + 1));
        } else {
            s = static_cast<int16_t>(U16(p + 2));
        }
        samples[i] = s;
    }
    return Create(std::move(name), std::move(samples), w.channels, static_cast<int>(w.rate));
}

int AudioClip::GetData(std::span<float> out, int offsetFrames) const {
    if (offsetFrames < 0 || offsetFrames >= samples()) return 0;
    size_t start = static_cast<size_t>(offsetFrames) * static_cast<size_t>(channels_);
    size_t n = std::min(out.size() - out.size() % static_cast<size_t>(channels_), data_.size() - start);
    // Dividing by 32768 maps the lowest sample to exactly -1 and the highest to just under 1.
    for (size_t i = 0; i < n; ++i) out[i] = data_[start + i] / 32768.0f;
    return static_cast<int>(n / static_cast<size_t>(channels_));
}

std::vector<uint8_t> AudioClip::ToWav() const {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(data_.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out the first 8 bytes of the 44-byte header: 100 stereo frames are 400 data
    // bytes, giving 436 here and a file of 444.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels_));
    PutU32(out, static_cast<uint32_t>(frequency_));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, static_cast<uint32_t>(frequency_ * channels_ * 2));
    PutU16(out, static_cast<uint16_t>(channels_ * 2));
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (int16_t s : data_) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

namespace {
// The flag exists so that its initialiser runs during static initialisation and registers the
// loader without an explicit call.
const bool wavLoader = [] {
    // Content names every sound it may play; most are never played in a run, so a clip's samples
    // are read when it is first played.
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const Resources::Request& r) {
        Shared<AudioClip> clip = AudioClip::LoadHeader(r.file);
        return clip;
    });
    return true;
}();
}  // namespace
