// One frame of the map37 battle drawn with SDL's software renderer at 1280 x 720, as headless
// screenshots (and windows without a graphics card) draw it: the battle after ten seconds of
// autoplay, the runtime's step and the drawing of the whole stage.

#include "bench/AutoplayApp.h"
#include "engine/Log.h"
#include "engine/platform/sdl/CaptureTexts.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "engine/runtime/Runtime.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

static void BM_SoftwareRenderedBattleFrame(benchmark::State& state)
{
    const engine::QuietLog quiet;
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    const auto documents =
        std::filesystem::temp_directory_path() / ("od-render-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(documents);
    std::filesystem::create_directories(documents);
    {
        auto text = std::make_shared<engine::sdl::TextRasterizer>();
        engine::setDefaultTextMeasurer(text);
        engine::sdl::useRasterizerForCaptures(*text);
        engine::Runtime rt(std::make_shared<engine::VirtualClock>(), 1280, 720);
        game::App app;
        bench::setUpAutoplayedMap37(app, rt, documents);
        game::registerScreens(app);
        game::startGame(app);
        for (int i = 0; i < 24 * 30; ++i) rt.step(); // start-up, loading and ten seconds of battle
        engine::sdl::SurfaceTarget target(1280, 720);
        target.render(rt.stage(), *text); // the first frame decodes and uploads the pictures
        for (auto _ : state) {
            rt.step();
            target.render(rt.stage(), *text);
        }
        benchmark::DoNotOptimize(target.pixel(640, 360));
        game::stopGame(app);
        engine::sdl::stopUsingRasterizerForCaptures();
        engine::setDefaultTextMeasurer(nullptr);
    }
    std::filesystem::remove_all(documents);
    IMG_Quit();
    TTF_Quit();
}
BENCHMARK(BM_SoftwareRenderedBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2);
