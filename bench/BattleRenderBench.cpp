// One frame of the map37 battle drawn with SDL's software renderer at 1280 x 720, as headless
// screenshots (and windows without a graphics card) draw it: the battle after ten seconds of
// autoplay, the runtime's step and the drawing of the whole stage. And one frame of the end screen
// after that autoplayed battle (its counts ended), drawn by the software renderer and by a GPU
// renderer (SDL's offscreen video, OpenGL through Mesa where there is no graphics card), waited
// for until the GPU has drawn it. And the first frame that shows the end overlay, its fonts not
// opened before.

#include "bench/AutoplayApp.h"
#include "engine/Log.h"
#include "engine/platform/sdl/CaptureTexts.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/end/EndOverlay.h"
#include "game/battle/end/ExperienceCount.h"
#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Runs `play(app, runtime, rasterizer)` on the started autoplayed map37 App at 1280 x 720 with the
// platform's fonts, in a documents folder of its own.
template <class Play> void withRenderedMap37(Play&& play)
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
        play(app, rt, *text);
        game::stopGame(app);
        engine::sdl::stopUsingRasterizerForCaptures();
        engine::setDefaultTextMeasurer(nullptr);
    }
    std::filesystem::remove_all(documents);
    IMG_Quit();
    TTF_Quit();
}

// Steps the autoplayed battle to its end screen with the counts ended; null when it does not end.
std::shared_ptr<game::EndOverlay> runToEndScreen(game::App& app, engine::Runtime& rt)
{
    for (int i = 0; i < 20000 && !app.battleDecided(); ++i) rt.step();
    game::ScreenObj* screen = app.director.getCurrHandler();
    const auto battle = screen && screen->numChildren()
                            ? std::dynamic_pointer_cast<game::screenGame>(screen->child(0))
                            : nullptr;
    if (!battle || !battle->end_mc) return nullptr;
    const std::shared_ptr<game::EndOverlay> overlay = battle->end_mc;
    for (int i = 0; i < 24 * 10 && !(overlay->fadedIn() && overlay->event_counter < 1); ++i) rt.step();
    return overlay;
}

// Times a step and a software-rendered 1280 x 720 frame per iteration; the untimed first frame
// decodes and uploads the pictures.
void timeSoftwareFrames(benchmark::State& state, engine::Runtime& rt, engine::sdl::TextRasterizer& text)
{
    engine::sdl::SurfaceTarget target(1280, 720);
    target.render(rt.stage(), text);
    for (auto _ : state) {
        rt.step();
        target.render(rt.stage(), text);
    }
    benchmark::DoNotOptimize(target.pixel(640, 360));
}

} // namespace

static void BM_SoftwareRenderedBattleFrame(benchmark::State& state)
{
    withRenderedMap37([&](game::App&, engine::Runtime& rt, engine::sdl::TextRasterizer& text) {
        for (int i = 0; i < 24 * 30; ++i) rt.step(); // start-up, loading and ten seconds of battle
        timeSoftwareFrames(state, rt, text);
    });
}
BENCHMARK(BM_SoftwareRenderedBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

// Argument 0: the software renderer; 1: a GPU renderer.
static void BM_EndScreenFrame(benchmark::State& state)
{
    const bool gpu = state.range(0) == 1;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (gpu) {
        // Over the test environment's dummy video driver.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no offscreen video");
            return;
        }
        window = SDL_CreateWindow("end", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer) {
            if (window) SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            state.SkipWithError("no GPU renderer");
            return;
        }
    }
    withRenderedMap37([&](game::App& app, engine::Runtime& rt, engine::sdl::TextRasterizer& text) {
        if (!runToEndScreen(app, rt)) {
            state.SkipWithError("the battle did not reach its end screen");
        } else if (gpu) {
            engine::sdl::SdlPainter painter(renderer, text);
            Uint32 pixel = 0;
            const SDL_Rect one{640, 360, 1, 1};
            const auto frame = [&] {
                rt.step();
                painter.renderFrame(rt.stage(), {0, 0, 0, 1});
                // Reading a pixel waits for the GPU's drawing.
                SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
                SDL_RenderPresent(renderer);
            };
            frame(); // the first frame uploads the pictures
            for (auto _ : state) frame();
            benchmark::DoNotOptimize(pixel);
        } else {
            timeSoftwareFrames(state, rt, text);
        }
    });
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (gpu) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_EndScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// Each round makes the overlay again over the ended battle with a new rasterizer (no font open, the
// battle's texts drawn once), runs its invisible frames untimed and times the drawing of the frame
// that shows it first, by the software renderer.
static void BM_EndOverlayFirstFrame(benchmark::State& state)
{
    withRenderedMap37([&](game::App& app, engine::Runtime& rt, engine::sdl::TextRasterizer&) {
        const std::shared_ptr<game::EndOverlay> ended = runToEndScreen(app, rt);
        if (!ended) {
            state.SkipWithError("the battle did not reach its end screen");
            return;
        }
        const auto battle = ended->battle();
        const double sg = app.scaleGraphics;
        engine::sdl::SurfaceTarget target(1280, 720);
        for (auto _ : state) {
            state.PauseTiming();
            battle->end_mc->removeSelf();
            auto text = std::make_shared<engine::sdl::TextRasterizer>();
            engine::setDefaultTextMeasurer(text);
            target.render(rt.stage(), *text);
            const auto overlay = battle->end_mc = game::makeEndOverlay(*battle);
            game::addExperienceCount(*battle, *overlay, "l2", 1, 1, rt.width() / 2,
                                     rt.height() / 2 - 20 * sg);
            for (int i = 0; i < 48 && overlay->alpha <= 0; ++i) {
                rt.step();
                if (overlay->alpha <= 0) target.render(rt.stage(), *text);
            }
            state.ResumeTiming();
            target.render(rt.stage(), *text);
        }
        benchmark::DoNotOptimize(target.pixel(640, 360));
    });
}
BENCHMARK(BM_EndOverlayFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
