// A store of 10,000 keys of every kind, as a large save holds: serialised and enciphered, then
// deciphered and read back. Each direction should stay within 10 ms. And a start's load of a data
// folder whose two copies are 4 MiB of noise, the most a copy is read up to, beside one with none.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoSaveLoadChain.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"

namespace {

// Keys and values shaped like the app's own: feature prefixes, record numbers and field names,
// mostly small numbers and flags, some dates and short texts.
// Answers the key of the 200th entry, a date.
std::string Fill(KivoPlayerPrefs& prefs, int count = 10000) {
    static const char* features[] = {"Goals", "Stats", "League", "Daily", "Event", "Deal", "Kivo", "Shop"};
    static const char* fields[] = {"Progress", "Wins", "Seen", "Score", "Start", "Name", "Count", "Level"};
    for (int i = 0; i < count; ++i) {
        std::string key = Format("{0}_{1}_{2}", features[i % 8], i / 8, fields[(i / 3) % 8]);
        switch (i % 20) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                prefs.SetInt(key, (i * 37) % 5000 - 100);
                break;
            case 7:
            case 8:
            case 9:
            case 10:
                prefs.SetBool(key, i % 3 == 0);
                break;
            case 11:
            case 12:
                prefs.SetFloat(key, static_cast<float>(i % 97) / 8.0f);
                break;
            case 13:
            case 14:
            case 15:
                prefs.SetLong(key, 5250082658427387904LL + i * 10000000LL);
                break;
            case 16:
            case 17:
                prefs.SetString(key, Format("player{0}", i % 1000));
                break;
            case 18:
                prefs.SetString(key, Format("1;{0}:3", i % 50));
                break;
            default:
                prefs.SetUInt(key, static_cast<uint32_t>(i) * 2654435761u);
                break;
        }
    }
    return Format("{0}_{1}_{2}", features[195 % 8], 195 / 8, fields[(195 / 3) % 8]);
}

void SetKey() { KivoPlayerPrefs::SetCipherKey("Bench8ky"); }

// A save cycle as the game runs it on a store of a laid game's size (1,600 entries): the store
// reset, written whole again with one entry near the start changed (a date written at every
// save), and serialised. Arg 0 empties the store first, arg 1 rewrites it in place.
void BM_SaveCycle1600(benchmark::State& state) {
    KivoPlayerPrefs prefs("bench");
    const std::string stamp = Fill(prefs, 1600);
    int64_t now = 5250082658427387904LL;
    for (auto _ : state) {
        if (state.range(0) == 0)
            prefs.DeleteAll();
        else
            prefs.ResetForRewrite();
        Fill(prefs, 1600);
        prefs.SetLong(stamp, now += 10000000);
        std::string text = prefs.Serialize();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveCycle1600)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same cycle in place, enciphered as well, with a second date far into the store: the cipher
// runs on from the first block that differs from the last save's text.
void BM_SaveAndEncipherCycle1600(benchmark::State& state) {
    SetKey();
    KivoPlayerPrefs prefs("bench");
    const std::string stamp = Fill(prefs, 1600);
    int64_t now = 5250082658427387904LL;
    for (auto _ : state) {
        prefs.ResetForRewrite();
        Fill(prefs, 1600);
        prefs.SetLong(stamp, now += 10000000);
        prefs.SetLong("Event_151_Start", now);  // the 1,213th entry
        std::string blob = prefs.SerializeAndEncrypt();
        benchmark::DoNotOptimize(blob);
    }
}
BENCHMARK(BM_SaveAndEncipherCycle1600)->Unit(benchmark::kMicrosecond);

// The second text of a new store of a laid game's size whose first change stands near its start:
// all the entries behind it are laid out again. The first text is made before the timing.
void BM_FirstChangeNearTheStart1600(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        KivoPlayerPrefs prefs("bench");
        Fill(prefs, 1600);
        (void)prefs.Serialize();
        prefs.SetInt("Goals_0_Progress", -1);
        state.ResumeTiming();
        std::string text = prefs.Serialize();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FirstChangeNearTheStart1600)->Unit(benchmark::kMicrosecond);

void BM_SerializeAndEncrypt10k(benchmark::State& state) {
    SetKey();
    KivoPlayerPrefs prefs("bench");
    Fill(prefs);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string blob = prefs.SerializeAndEncrypt();
        bytes = blob.size();
        benchmark::DoNotOptimize(blob);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeAndEncrypt10k)->Unit(benchmark::kMillisecond);

void BM_DecryptAndDeserialize10k(benchmark::State& state) {
    SetKey();
    KivoPlayerPrefs source("bench");
    Fill(source);
    std::string blob = source.SerializeAndEncrypt();
    KivoPlayerPrefs target("bench");
    for (auto _ : state) {
        target.DeleteAll();
        bool ok = target.DecryptAndDeserialize(blob);
        benchmark::DoNotOptimize(ok);
    }
    if (target.GetDictionary().size() != 10000) state.SkipWithError("the store did not read back whole");
}
BENCHMARK(BM_DecryptAndDeserialize10k)->Unit(benchmark::kMillisecond);

// The two directions split into text and cipher, to show where the time goes.
void BM_Serialize10k(benchmark::State& state) {
    SetKey();
    KivoPlayerPrefs prefs("bench");
    Fill(prefs);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.Serialize());
}
BENCHMARK(BM_Serialize10k)->Unit(benchmark::kMillisecond);

void BM_Encrypt10k(benchmark::State& state) {
    SetKey();
    KivoPlayerPrefs prefs("bench");
    Fill(prefs);
    std::string text = prefs.Serialize();
    for (auto _ : state) benchmark::DoNotOptimize(KivoPlayerPrefs::Encrypt(text));
}
BENCHMARK(BM_Encrypt10k)->Unit(benchmark::kMillisecond);

void BM_Decrypt10k(benchmark::State& state) {
    SetKey();
    KivoPlayerPrefs prefs("bench");
    Fill(prefs);
    std::string blob = prefs.SerializeAndEncrypt();
    for (auto _ : state) benchmark::DoNotOptimize(KivoPlayerPrefs::Decrypt(blob));
}
BENCHMARK(BM_Decrypt10k)->Unit(benchmark::kMillisecond);

void BM_Deserialize10k(benchmark::State& state) {
    SetKey();
    KivoPlayerPrefs source("bench");
    Fill(source);
    std::string text = source.Serialize();
    KivoPlayerPrefs target("bench");
    for (auto _ : state) {
        target.DeleteAll();
        target.Deserialize(text);
    }
}
BENCHMARK(BM_Deserialize10k)->Unit(benchmark::kMillisecond);

/// A data folder of its own, as the app's, with its preference store.
class DataFolder {
  public:
    DataFolder()
        : root_(std::filesystem::temp_directory_path() / ("corvane-bench-load-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        files_ = std::make_unique<Files>(root_.string());
        Files::SetCurrent(files_.get());
        PreferenceStore::Reset();
    }
    ~DataFolder() {
        PreferenceStore::Reset();
        Files::SetCurrent(nullptr);
        files_.reset();
        std::filesystem::remove_all(root_);
    }
    std::string dir() const { return root_.string(); }
    /// Both copies as `text`, nothing set aside, the preferences as a fresh start finds them.
    void Lay(const std::string& text) {
        std::filesystem::remove_all(root_ / KivoFileSaveLoad::SET_ASIDE_FOLDER);
        for (const std::string& path : {KivoFileSaveLoad::GetFilePathA(dir()), KivoFileSaveLoad::GetFilePathB(dir())}) {
            if (text.empty())
                std::filesystem::remove(path);
            else
                std::ofstream(path, std::ios::binary) << text;
        }
        PreferenceStore::instance().DeleteAll();
        PreferenceStore::instance().Save();
        PreferenceStore::Reset();
    }

  private:
    std::filesystem::path root_;
    std::unique_ptr<Files> files_;
};

/// Arg 0: no copies; 1: both copies 4 MiB of random bytes; 2: both 4 MiB of random Base64 text.
/// The memory it takes is the process's peak, one argument a run: `/usr/bin/time -f %M
/// bench-core --benchmark_filter='LoadDataFolder/1$'` against `/0$`, less the 4 MiB of noise kept here.
void BM_LoadDataFolder(benchmark::State& state) {
    SetKey();
    DataFolder folder;
    std::string noise;
    if (state.range(0) > 0) {
        static const char base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::mt19937 random(38);
        noise.resize(4u << 20);
        for (char& c : noise) c = state.range(0) == 1 ? char(random() & 0xff) : base64[random() % 64];
    }
    // What the load reports of the noise is not timed on a terminal.
    const int quiet = Log::AddSink([](const LogEntry&) {});
    for (auto _ : state) {
        state.PauseTiming();
        folder.Lay(noise);
        state.ResumeTiming();
        KivoPlayerPrefs prefs(folder.dir());
        prefs.LoadPrefs();
        benchmark::DoNotOptimize(prefs.GetDictionary().size());
    }
    Log::RemoveSink(quiet);
}
BENCHMARK(BM_LoadDataFolder)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
