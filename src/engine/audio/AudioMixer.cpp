#include "engine/audio/AudioMixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

namespace {
struct MixerState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    double dsp = 0;
    float master = 1;
    bool paused = false;
    bool tried = false;  // opened once, or closed on purpose: no more automatic opening
    Vector3 listener;
    std::vector<AudioSource*> sources;
    std::vector<Ref<AudioSource>> stepping;  // room for each step's list, kept between frames
    // Device buffers and the clips holding them, so that closing the device can take them back.
    std::unordered_map<uint32_t, AudioClip*> buffers;
    bool closesAtExit = false;
    // A device that mixes nothing but silence still costs a thread's work every few milliseconds:
    // it is paused once nothing has sounded for a moment, and resumed before the next voice starts.
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    bool deviceIdle = false;
    double silentFor = 0;
    std::vector<std::string> started;
    uint64_t startCount = 0;
};
// Long enough for the device to play out the last voice's final buffer.
constexpr double kSilenceBeforeIdle = 0.5;
constexpr ALCint kMonoVoices = 48, kStereoVoices = 16;

// Never destroyed: clips cached in other statics still hand back their buffers at exit.
MixerState& M() {
    static MixerState* m = new MixerState;
    return *m;
}

bool On() { return M().context != nullptr; }

void Wake() {
    auto& m = M();
    if (!m.deviceIdle) return;
    m.deviceIdle = false;
    m.silentFor = 0;
    if (m.resumeDevice && m.device) m.resumeDevice(m.device);
}

float Gain(const AudioSource& s, float scale = 1) {
    return s.mute ? 0.0f : std::max(0.0f, s.volume() * scale * M().master);
}

ALuint BufferFor(AudioClip& clip) {
    if (clip.deviceBuffer) return clip.deviceBuffer;
    if (clip.data().empty() && !clip.LoadAudioData()) return 0;
    if (clip.data().empty()) return 0;
    ALuint b = 0;
    alGetError();  // an earlier call's error is not this one's
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR || !b) return 0;
    const auto& d = clip.data();
    alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, d.data(),
                 static_cast<ALsizei>(d.size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    clip.deviceBuffer = b;
    M().buffers[b] = &clip;
    return b;
}

// A new device voice, or 0 when the device has none left. Voices are few: one that failed to
// start must go back at once, or the device runs out of them for the rest of the run.
ALuint NewVoice() {
    ALuint v = 0;
    alGetError();  // an earlier call's error is not this one's
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) return 0;
    return v;
}

void PlaceVoice(ALuint voice, const AudioSource& s) {
    if (s.spatialBlend <= 0) {
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0, 0, 0);
        return;
    }
    Vector3 p = s.transform().position();
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(voice, AL_POSITION, p.x, p.y, p.z);
    alSourcef(voice, AL_REFERENCE_DISTANCE, s.minDistance);
    alSourcef(voice, AL_MAX_DISTANCE, s.maxDistance);
}

const bool registered = [] {
    StaticReset::Register([] { AudioMixer::Reset(); });
    return true;
}();

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device the sound libraries would print a screenful of their own errors; the one
// warning below says all the user needs. A log level the user set stays theirs.
void QuietSoundLibraries() {
    static const bool done = [] {
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // The ALSA library is loaded by the sound library's backend; loaded here first, it is the
        // same instance, and its error handler can be set without linking it.
        if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            if (auto set = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler")))
                set(&SilentAlsaError);
        }
        return true;
    }();
    (void)done;
}

// Under a sanitizer the blocks are laid out by its own allocator, not as looked for below.
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_SYSTEM_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define CORVANE_SYSTEM_ALLOCATOR 0
#endif
#endif
#ifndef CORVANE_SYSTEM_ALLOCATOR
#define CORVANE_SYSTEM_ALLOCATOR 1
#endif

using Ranges = std::vector<std::pair<uintptr_t, uintptr_t>>;

// The address ranges of the process's mappings, in order.
Ranges Mappings() {
    Ranges out;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long begin = 0, end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &begin, &end) == 2) out.emplace_back(begin, end);
    }
    return out;
}

[[maybe_unused]] uintptr_t WordAt(uintptr_t address) {
    uintptr_t w = 0;
    std::memcpy(&w, reinterpret_cast<const void*>(address), sizeof w);
    return w;
}

[[maybe_unused]] bool PageIsZero(uintptr_t page, size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(page);
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size - 1) == 0;
}

// A context of the sound library makes room for 256 voices whatever number it is asked for, and
// zeroes all of it: some 7 MB resident for voices a card table never sounds. The room is a block
// mapped on its own, a table of 256 pointers to evenly spaced voices at its start. The pages of
// voices still all zero go back to the kernel, which hands a voice that starts later fresh zero
// pages; no voice sounds before the context is made current, so nothing writes them meanwhile.
size_t LetGoOfSilentVoices(const Ranges& before) {
    [[maybe_unused]] constexpr size_t kVoices = 256;
    [[maybe_unused]] constexpr uintptr_t kMapped = 2, kFlags = 7;  // the allocator's chunk header: size and flags
    size_t released = 0;
#if CORVANE_SYSTEM_ALLOCATOR
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long begin = 0, end = 0, offset = 0, inode = 0;
        char perms[5] = {}, dev[16] = {};
        int tail = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %4s %lx %15s %lu%n", &begin, &end, perms, &offset, dev, &inode, &tail) <
            6)
            continue;
        if (std::string_view(perms) != "rw-p" || inode != 0 ||
            line.find_first_not_of(' ', static_cast<size_t>(tail)) != std::string::npos)
            continue;
        // What is new of it: a block mapped since may have joined an older neighbour.
        uintptr_t start = begin, stop = end;
        for (auto [b, e] : before) {
            if (b <= start && start < e)
                start = e;
            else if (b > start && b < stop)
                stop = b;
        }
        if (stop <= start || stop - start < kVoices * page) continue;
        const uintptr_t size = WordAt(start + sizeof(uintptr_t));
        if (!(size & kMapped) || (size & ~kFlags) > stop - start) continue;
        const uintptr_t table = start + 2 * sizeof(uintptr_t), first = WordAt(table);
        const uintptr_t stride = WordAt(table + sizeof(uintptr_t)) - first;
        if (first != table + kVoices * sizeof(uintptr_t) || stride < page || stride > (1u << 20)) continue;
        bool evenly = true;
        for (size_t i = 2; i < kVoices && evenly; ++i)
            evenly = WordAt(table + i * sizeof(uintptr_t)) == first + i * stride;
        const uintptr_t voicesEnd = first + kVoices * stride;
        if (!evenly || voicesEnd > start + (size & ~kFlags)) continue;
        uintptr_t run = 0;
        auto letGo = [&](uintptr_t upTo) {
            if (run && upTo > run && ::madvise(reinterpret_cast<void*>(run), upTo - run, MADV_DONTNEED) == 0)
                released += upTo - run;
            run = 0;
        };
        const uintptr_t last = voicesEnd / page * page;
        for (uintptr_t p = (first + page - 1) / page * page; p < last; p += page) {
            if (PageIsZero(p, page)) {
                if (!run) run = p;
            } else {
                letGo(p);
            }
        }
        letGo(last);
    }
#else
    (void)before;
#endif
    return released;
}
}  // namespace

bool AudioMixer::Open() {
    auto& m = M();
    m.tried = true;
    if (m.context) return true;
    QuietSoundLibraries();
    m.device = alcOpenDevice(nullptr);
    if (!m.device) {
        Log::Warning("No sound device; sound is silent");
        return false;
    }
    // Each voice the device can mix costs it tens of kilobytes, all of them allocated at once; a
    // source holds one only while it sounds, and a card table never sounds dozens at once. No
    // sound goes through an effect, so the voices need no sends to one.
    const ALCint attributes[] = {
        ALC_MONO_SOURCES, kMonoVoices, ALC_STEREO_SOURCES, kStereoVoices, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    const Ranges mapped = Mappings();
    m.context = alcCreateContext(m.device, attributes);
    if (m.context) LetGoOfSilentVoices(mapped);
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        Log::Warning("Sound device would not start; sound is silent");
        if (m.context) alcDestroyContext(m.context);
        alcCloseDevice(m.device);
        m.context = nullptr;
        m.device = nullptr;
        return false;
    }
    alListener3f(AL_POSITION, m.listener.x, m.listener.y, m.listener.z);
    alListenerf(AL_GAIN, 1.0f);
    m.deviceIdle = false;
    m.silentFor = 0;
    m.pauseDevice = nullptr;
    m.resumeDevice = nullptr;
    if (alcIsExtensionPresent(m.device, "ALC_SOFT_pause_device")) {
        m.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(m.device, "alcDevicePauseSOFT"));
        m.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(m.device, "alcDeviceResumeSOFT"));
        if (!m.pauseDevice || !m.resumeDevice) m.pauseDevice = nullptr, m.resumeDevice = nullptr;
    }
    // An open device at exit is reported by the library as a leak.
    if (!m.closesAtExit) {
        m.closesAtExit = true;
        std::atexit([] { AudioMixer::Close(); });
    }
    return true;
}

void AudioMixer::Close() {
    auto& m = M();
    m.tried = true;
    for (AudioSource* s : m.sources) DeviceRelease(s);
    // Buffers die with the device: the clips make new ones when it opens again.
    for (auto& [buffer, clip] : m.buffers) {
        if (m.context) {
            ALuint b = buffer;
            alDeleteBuffers(1, &b);
        }
        clip->deviceBuffer = 0;
    }
    m.buffers.clear();
    if (m.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
    m.context = nullptr;
    m.device = nullptr;
    m.deviceIdle = false;
    m.pauseDevice = nullptr;
    m.resumeDevice = nullptr;
}

bool AudioMixer::hasDevice() { return On(); }

void AudioMixer::Update(double deltaSeconds) {
    auto& m = M();
    if (!m.tried) Open();
    if (m.paused || deltaSeconds <= 0) return;
    m.dsp += deltaSeconds;
    // A step changes only its own source, so one that is stopped or paused with no one-shots as
    // the step begins has nothing to do in it: most sources of a scene rest. The others are walked
    // from a copy, each skipped once it is destroyed.
    auto& list = m.stepping;
    list.clear();
    // Silence is counted from the first step that begins with nothing sounding.
    bool sounded = false;
    for (AudioSource* s : m.sources) {
        const bool playing = s->state_ == AudioSource::State::Playing;
        const bool shots = !s->oneShots_.empty();
        sounded = sounded || playing || shots;
        if (playing || shots || s->state_ == AudioSource::State::Scheduled) list.emplace_back(s);
    }
    for (auto& s : list)
        if (s) s->Advance(deltaSeconds, m.dsp);
    list.clear();
    if (!On() || !m.pauseDevice || m.deviceIdle) return;
    m.silentFor = sounded || AnySounding() ? 0 : m.silentFor + deltaSeconds;
    if (m.silentFor >= kSilenceBeforeIdle) {
        m.pauseDevice(m.device);
        m.deviceIdle = true;
    }
}

bool AudioMixer::deviceIdle() { return M().deviceIdle; }

bool AudioMixer::AnySounding() {
    for (AudioSource* s : M().sources)
        if (s->state_ == AudioSource::State::Playing || !s->oneShots_.empty()) return true;
    return false;
}

double AudioMixer::SecondsUntilNextChange() {
    auto& m = M();
    if (m.paused) return std::numeric_limits<double>::infinity();
    double next = std::numeric_limits<double>::infinity();
    // The device goes quiet a moment after the last sound: a frame must come then to pause it.
    if (On() && m.pauseDevice && !m.deviceIdle && !AnySounding())
        next = std::max(0.0, kSilenceBeforeIdle - m.silentFor);
    for (AudioSource* s : m.sources) next = std::min(next, s->SecondsUntilNextChange(m.dsp));
    return next;
}

double AudioMixer::dspTime() { return M().dsp; }
float AudioMixer::masterVolume() { return M().master; }

void AudioMixer::setMasterVolume(float volume) {
    if (!(volume == volume)) return;  // NaN
    M().master = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* s : M().sources) DeviceApply(s);
}

bool AudioMixer::paused() { return M().paused; }

void AudioMixer::setPaused(bool paused) {
    auto& m = M();
    if (m.paused == paused) return;
    m.paused = paused;
    if (!On()) return;
    if (!paused) Wake();
    for (AudioSource* s : m.sources) {
        if (s->deviceSource && s->state_ == AudioSource::State::Playing) {
            if (paused)
                alSourcePause(s->deviceSource);
            else
                alSourcePlay(s->deviceSource);
        }
        for (uint32_t v : s->deviceOneShots) {
            if (paused)
                alSourcePause(v);
            else
                alSourcePlay(v);
        }
    }
}

Vector3 AudioMixer::listenerPosition() { return M().listener; }

void AudioMixer::setListenerPosition(Vector3 p) {
    M().listener = p;
    if (On()) alListener3f(AL_POSITION, p.x, p.y, p.z);
}

const std::vector<AudioSource*>& AudioMixer::sources() { return M().sources; }

void AudioMixer::Reset() {
    auto& m = M();
    for (AudioSource* s : m.sources) DeviceRelease(s);
    m.sources.clear();
    m.dsp = 0;
    m.master = 1;
    m.paused = false;
    m.listener = {};
    m.started.clear();
}

std::vector<std::string> AudioMixer::TakeStarted() { return std::exchange(M().started, {}); }

uint64_t AudioMixer::startCount() { return M().startCount; }

void AudioMixer::NoteStarted(const AudioClip& clip) {
    ++M().startCount;
    auto& started = M().started;
    if (started.size() >= 256) started.erase(started.begin());
    started.push_back(clip.name());
}

void AudioMixer::Register(AudioSource* s) {
    auto& list = M().sources;
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

void AudioMixer::Unregister(AudioSource* s) {
    DeviceRelease(s);
    std::erase(M().sources, s);
}

uint32_t AudioMixer::DeviceSourceFor(AudioSource* s) {
    if (!On()) return 0;
    if (!s->deviceSource) {
        ALuint v = NewVoice();
        if (!v) return 0;
        s->deviceSource = v;
    }
    return s->deviceSource;
}

void AudioMixer::DeviceRelease(AudioSource* s) {
    if (!On()) {
        s->deviceSource = 0;
        s->deviceOneShots.clear();
        return;
    }
    if (s->deviceSource) {
        ALuint v = s->deviceSource;
        alSourceStop(v);
        alDeleteSources(1, &v);
        s->deviceSource = 0;
    }
    for (uint32_t v : s->deviceOneShots) DeviceStopVoice(v);
    s->deviceOneShots.clear();
}

void AudioMixer::DeviceStart(AudioSource* s, float offsetSeconds) {
    if (!On() || !s->clip) return;
    ALuint buffer = BufferFor(*s->clip);
    if (!buffer) {
        // Nothing of this clip can sound; the clip before it must not play on in its place.
        DeviceStop(s);
        return;
    }
    ALuint v = DeviceSourceFor(s);
    if (!v) return;
    Wake();
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
    alSourcef(v, AL_GAIN, Gain(*s));
    alSourcef(v, AL_PITCH, s->pitch());
    PlaceVoice(v, *s);
    alSourcef(v, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
    if (!M().paused) alSourcePlay(v);
}

void AudioMixer::DeviceStop(AudioSource* s) {
    // A stopped source gives its voice back; it takes one again when it next plays.
    if (!On() || !s->deviceSource) return;
    ALuint v = s->deviceSource;
    alSourceStop(v);
    alDeleteSources(1, &v);
    s->deviceSource = 0;
}

void AudioMixer::DevicePause(AudioSource* s, bool pause) {
    if (!On() || !s->deviceSource) return;
    if (pause) {
        alSourcePause(s->deviceSource);
    } else if (!M().paused) {
        Wake();
        alSourcePlay(s->deviceSource);
    }
}

void AudioMixer::DeviceApply(AudioSource* s) {
    if (!On()) return;
    if (s->deviceSource) {
        alSourcef(s->deviceSource, AL_GAIN, Gain(*s));
        alSourcef(s->deviceSource, AL_PITCH, s->pitch());
        alSourcei(s->deviceSource, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        PlaceVoice(s->deviceSource, *s);
    }
}

uint32_t AudioMixer::DeviceStartOneShot(AudioSource* s, const AudioClip& clip, float volume) {
    if (!On()) return 0;
    ALuint buffer = BufferFor(const_cast<AudioClip&>(clip));
    if (!buffer) return 0;
    ALuint v = NewVoice();
    if (!v) return 0;
    Wake();
    alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v, AL_GAIN, Gain(*s, volume));
    alSourcef(v, AL_PITCH, s->pitch());
    PlaceVoice(v, *s);
    if (!M().paused) alSourcePlay(v);
    return v;
}

void AudioMixer::DeviceStopVoice(uint32_t voice) {
    if (!On() || !voice) return;
    ALuint v = voice;
    alSourceStop(v);
    alDeleteSources(1, &v);
}

void AudioMixer::DeviceReleaseBuffer(uint32_t buffer) {
    if (!buffer) return;
    M().buffers.erase(buffer);
    if (!On()) return;
    // The device refuses to delete a buffer that a voice still holds, even a stopped one, and the
    // buffer would then stay for the rest of the run.
    auto letGo = [buffer](ALuint voice) {
        ALint held = 0;
        alGetSourcei(voice, AL_BUFFER, &held);
        if (static_cast<uint32_t>(held) != buffer) return;
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
    };
    for (AudioSource* s : M().sources) {
        if (s->deviceSource) letGo(s->deviceSource);
        for (uint32_t v : s->deviceOneShots) letGo(v);
    }
    ALuint b = buffer;
    alGetError();  // an earlier call's error is not this one's
    alDeleteBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) Log::Warning("A sound buffer could not be freed");
}
