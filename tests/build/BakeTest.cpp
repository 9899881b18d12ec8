// The content baker: art and sound sources become PNG and WAV, only when they changed, and a
// broken source names its file and line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The exit code of the baker and everything it printed. The status is -1 if it could not be
// started or did not exit normally.
struct BakeResult {
    int status;
    std::string output;
};

class BakeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. The folder is cleared
        // first because a run that was killed may have left one under the same id.
        root = fs::temp_directory_path() / ("corvane-bake-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content");
    }
    void TearDown() override { fs::remove_all(root); }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before Bake() starts another process.
    void Write(const std::string& rel, const std::string& text) {
        auto path = root / "content" / rel;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    BakeResult Bake() {
        // Runs from inside root with relative folders, which is why messages name files as
        // "content/..." whatever the temporary path is. Error output is merged in, so the tests
        // find it in the same string.
        std::string cmd = "cd '" + root.string() +
                          "' && python3 '" CORVANE_SOURCE_DIR "/tools/bake/bake.py' --content content --out out 2>&1";
        std::string out;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::array<char, 512> buf{};
        while (pipe && std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
        // pclose waits for the baker to end and returns a wait status, which has to be unpacked
        // before it can be compared with an exit code.
        int status = pipe ? ::pclose(pipe) : -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
    // A file that is not there reads as an empty string, so callers check the size before looking
    // at offsets.
    std::string Read(const std::string& rel) {
        std::ifstream in(root / "out" / rel, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The first byte is the highest: 00 00 00 40 gives 64. The cast to uint8_t stops bytes above
    // 127 from being sign-extended, and at() throws if the file is too short.
    static uint32_t BigEndian(const std::string& s, size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(s.at(at + i));
        return v;
    }
    // Counts i down from 3 to 0, so the last byte ends up highest: 44 AC 00 00 gives 0xAC44, which
    // is 44100.
    static uint32_t LittleEndian(const std::string& s, size_t at) {
        uint32_t v = 0;
        for (size_t i = 4; i-- > 0;) v = v << 8 | static_cast<uint8_t>(s.at(at + i));
        return v;
    }
    fs::path root;
};

const char* kPanel =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 32\" data-border=\"8 4 8 4\">\n"
    "  <rect width=\"64\" height=\"32\" rx=\"8\" fill=\"#fff\"/>\n</svg>\n";
const char* kTap = "length 0.1\nloudness -20\ntone E5 decay=0.05\n";

}  // namespace

TEST_F(BakeFixture, BakesArtAndSoundsThenOnlyWhatChanged) {
    Write("art/kit/panel.svg", kPanel);
    Write("sounds/kit/tap.sound", kTap);
    auto first = Bake();
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("baked 2 of 2"), std::string::npos) << first.output;

    auto png = Read("art/kit/panel.png");
    // In a PNG the 8-byte signature and the 8 bytes of chunk length and type come before the width
    // at 16 and the height at 20, so these reads end at byte 24.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), 64u);
    EXPECT_EQ(BigEndian(png, 20), 32u);
    EXPECT_NE(Read("art/kit/panel.json").find("\"border\": [8.0, 4.0, 8.0, 4.0]"), std::string::npos);

    auto wav = Read("sounds/kit/tap.wav");
    // A plain WAV header takes 44 bytes, with the sample rate at 24 and the size of the sample
    // data at 40. The samples start at 44.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(LittleEndian(wav, 24), 44100u);
    EXPECT_EQ(LittleEndian(wav, 40), 4410u * 2);  // 0.1 s of 16-bit mono
    // The ends are faded to silence, so a sound never clicks as it starts or stops.
    EXPECT_EQ(wav[44], 0);
    EXPECT_EQ(wav[wav.size() - 1], 0);

    // Nothing changed since the first run, so both sources are counted but neither is baked.
    EXPECT_NE(Bake().output.find("baked 0 of 2"), std::string::npos);
    // One added line is enough to make the sound count as changed; the panel must stay untouched.
    Write("sounds/kit/tap.sound", std::string(kTap) + "# softer\n");
    EXPECT_NE(Bake().output.find("baked 1 of 2"), std::string::npos);
    // The source is the same as before, but its output is gone, so it has to be baked again.
    fs::remove(root / "out/art/kit/panel.png");
    EXPECT_NE(Bake().output.find("baked 1 of 2"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "out/art/kit/panel.png"));

    // Deleting a source must take its output along, or art that was removed would stay in the
    // build.
    fs::remove(root / "content/art/kit/panel.svg");
    EXPECT_EQ(Bake().status, 0);
    EXPECT_FALSE(fs::exists(root / "out/art/kit/panel.png"));
}

TEST_F(BakeFixture, ABrokenSourceGivesFileLineAndReason) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"sounds/a.sound", "length 0.2\n\ntone F5\n", "content/sounds/a.sound:3: 'F5' is not a note of the scale"},
        {"sounds/b.sound", "length 0.2\nnoise decy=0.1\n",
         "content/sounds/b.sound:2: unknown noise parameter 'decy=0.1'"},
        {"sounds/c.sound", "tone C5\n", "content/sounds/c.sound:1: the recipe has no length line"},
        {"sounds/d.sound", "length 0.2\ntone C5 at=0.5\n",
         "content/sounds/d.sound:2: at=0.5 starts after the sound ends"},
        {"sounds/e.sound", "length x\n", "content/sounds/e.sound:1: length must be a number, not 'x'"},
        {"art/f.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n<rect>\n</svg>\n",
         "content/art/f.svg:3: not well-formed XML"},
        {"art/g.svg",
         "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" "
         "data-border=\"8\"/>\n",
         "content/art/g.svg:2: data-border does not fit inside the drawing"},
    };
    // All the broken sources go into a single run, so the baker must report every one of them
    // instead of stopping at the first.
    for (const auto& c : cases) Write(c.file, c.text);
    Write("sounds/good.sound", kTap);
    auto run = Bake();
    EXPECT_EQ(run.status, 1);
    for (const auto& c : cases)
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.message << "\n" << run.output;
    // The good one still bakes beside the broken ones.
    EXPECT_TRUE(fs::exists(root / "out/sounds/good.wav"));
}
