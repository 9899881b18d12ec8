// Writing a card atlas of every face as a PNG, its rows as they stand (as the game saves one) and
// against their left neighbours (as it saves photos): the shipped faces laid on clear ground. And
// reading those faces, as the atlas is packed from them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/Texture.h"

namespace {

struct Atlas {
    int width = 2048, height = 1024;
    std::vector<uint8_t> rows;  // from the top down
};

const Atlas& EveryFace() {
    static const Atlas atlas = [] {
        Atlas a;
        a.rows.assign(size_t(a.width) * size_t(a.height) * 4, 0);
        std::vector<std::filesystem::path> files;
        for (const auto& e :
             std::filesystem::directory_iterator(CORVANE_SOURCE_DIR "/build/content/art/cards/2x/faces/bigindex"))
            if (e.path().extension() == ".png") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        int x = 0, y = 0, shelf = 0;
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            auto face = Texture::Decode(bytes);
            if (!face) continue;
            const int w = face->width(), h = face->height();
            if (x + w > a.width) x = 0, y += shelf + 1, shelf = 0;
            if (y + h > a.height) break;
            const auto& px = face->rawData();  // from the bottom up
            for (int row = 0; row < h; ++row)
                std::memcpy(a.rows.data() + (size_t(y + row) * size_t(a.width) + size_t(x)) * 4,
                            px.data() + size_t(h - 1 - row) * size_t(w) * 4, size_t(w) * 4);
            x += w + 1;
            shelf = std::max(shelf, h);
        }
        return a;
    }();
    return atlas;
}

void WriteACardAtlas(benchmark::State& state) {
    const Atlas& atlas = EveryFace();
    const bool leftFilter = state.range(0) != 0;
    size_t bytes = 0;
    for (auto _ : state) {
        auto png = Texture::EncodeRowsToPNG(atlas.rows, atlas.width, atlas.height, leftFilter);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["fileKB"] = double(bytes) / 1024;
}
BENCHMARK(WriteACardAtlas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading every face of a design once, as a card atlas does before it packs them.
void ReadEveryFace(benchmark::State& state) {
    std::vector<Shared<Texture>> faces;
    for (const auto& e :
         std::filesystem::directory_iterator(CORVANE_SOURCE_DIR "/build/content/art/cards/2x/faces/bigindex"))
        if (e.path().extension() == ".png") {
            std::ifstream in(e.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            if (auto face = Texture::DecodeOnDemand(bytes)) faces.push_back(face);
        }
    PixelBytes scratch;
    for (auto _ : state)
        for (const auto& face : faces) benchmark::DoNotOptimize(face->PixelsForOneRead(scratch).data());
    state.counters["faces"] = double(faces.size());
}
BENCHMARK(ReadEveryFace)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading the pieces' outline atlas whole, as the puzzle piece's award draws it: RGBA rows larger
// than the room the decoding keeps.
void ReadTheOutlineAtlas(benchmark::State& state) {
    std::ifstream in(CORVANE_SOURCE_DIR "/build/content/art/events/jigsaw/outline_atlas.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto atlas = Texture::DecodeOnDemand(bytes);
    if (!atlas) {
        state.SkipWithError("the outline atlas is not baked");
        return;
    }
    PixelBytes scratch;
    for (auto _ : state) benchmark::DoNotOptimize(atlas->PixelsForOneRead(scratch).data());
    state.counters["pixels"] = double(atlas->width()) * double(atlas->height());
}
BENCHMARK(ReadTheOutlineAtlas)->Unit(benchmark::kMillisecond);
