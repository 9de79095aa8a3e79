// Cost of making one tinted copy (hue pass, PNG, saturate pass, PNG) of a square sheet image
// of the given side, and of drawing a sprite frame with a fill effect from the warm cache.

#include "engine/Log.h"
#include "engine/display/Image.h"
#include "engine/media/Capture.h"
#include "engine/media/Effects.h"
#include "engine/media/PixelImage.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A sheet-like picture: opaque stripes of colour with transparent gaps.
std::shared_ptr<engine::PixelImage> stripes(int side)
{
    auto image = std::make_shared<engine::PixelImage>(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = image->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7), p[1] = static_cast<std::uint8_t>(y * 3), p[2] = 90;
            p[3] = (x / 16) % 3 ? 255 : 0;
        }
    return image;
}

void BM_CreateImageShader(benchmark::State& state)
{
    engine::QuietLog quiet;
    const fs::path root = fs::temp_directory_path() / ("od-bench-tint-" + std::to_string(::getpid()));
    game::App app;
    app.resourcesDir = root / "res";
    app.documentsDir = root / "docs";
    engine::savePng(*stripes(static_cast<int>(state.range(0))), app.resourcesDir / "image/sheet.png");
    double hue = 0;
    for (auto _ : state) {
        hue += 1; // a new copy every time
        benchmark::DoNotOptimize(game::createImageShader(app, "image/sheet.png", hue, 0.5));
    }
    fs::remove_all(root);
}
BENCHMARK(BM_CreateImageShader)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_EffectFromWarmCache(benchmark::State& state)
{
    auto image = std::make_shared<engine::Image>(stripes(static_cast<int>(state.range(0))));
    image->fillEffect = engine::makeEffect("filter.hue", {{"angle", 40}});
    benchmark::DoNotOptimize(image->shown());
    for (auto _ : state) benchmark::DoNotOptimize(image->shown());
}
BENCHMARK(BM_EffectFromWarmCache)->Arg(256)->Arg(2048);

} // namespace
