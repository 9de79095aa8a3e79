// Cost of flames: N emitters of the shipped flame file at full rate (every one at its cap of
// live particles), advanced by one frame and drawn by the software renderer at 1280 x 720.

#include "engine/Random.h"
#include "engine/display/Rect.h"
#include "engine/particles/EmitterLoader.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/runtime/Clock.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Flames
{
    ImageFiles images;
    Random seeds{1};
    EmitterLoader loader{OD_RESOURCES, images, seeds};
    Stage stage;
    sdl::TextRasterizer text;
    sdl::SurfaceTarget target{1280, 720};

    explicit Flames(int count)
    {
        auto ground = stage.add<Rect>(1280, 720);
        ground->x = 640;
        ground->y = 360;
        ground->setFillColor(0.1f, 0.1f, 0.15f);
        for (int i = 0; i < count; ++i) {
            auto flame = loader.newEmitter("big_orange_flame.json");
            flame->x = 120 + (i % 5) * 260;
            flame->y = 260 + (i / 5) * 300;
            stage.insert(flame);
        }
        for (int i = 0; i < 48; ++i) loader.advance(kFrameMs); // two seconds: every flame is full
    }

    std::size_t liveParticles() const
    {
        std::size_t n = 0;
        for (const auto& child : stage.children())
            if (auto* e = dynamic_cast<const ParticleEmitter*>(child.get())) n += e->particles().size();
        return n;
    }
};

void BM_FlameEmittersFrame(benchmark::State& state)
{
    Flames flames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        flames.loader.advance(kFrameMs);
        flames.target.render(flames.stage, flames.text);
    }
    state.counters["particles"] = static_cast<double>(flames.liveParticles());
    benchmark::DoNotOptimize(flames.target.pixel(640, 360));
}

void BM_FlameEmittersStep(benchmark::State& state)
{
    Flames flames(static_cast<int>(state.range(0)));
    for (auto _ : state) flames.loader.advance(kFrameMs);
    state.counters["particles"] = static_cast<double>(flames.liveParticles());
}

} // namespace

BENCHMARK(BM_FlameEmittersFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlameEmittersStep)->Arg(10)->Unit(benchmark::kMicrosecond);
