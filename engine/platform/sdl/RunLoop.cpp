#include "engine/platform/sdl/RunLoop.h"

#include "engine/Log.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

namespace engine::sdl {

// Everything SDL that lives for one run(), released in reverse order.
struct RunLoop::Session
{
    bool sdl = false, ttf = false, img = false;
    std::shared_ptr<TextRasterizer> text;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    std::shared_ptr<RealClock> realClock;

    ~Session()
    {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (text) setDefaultTextMeasurer(nullptr);
        text.reset(); // fonts close before TTF_Quit
        if (img) IMG_Quit();
        if (ttf) TTF_Quit();
        if (sdl) SDL_Quit();
    }
};

RunLoop::RunLoop(RunOptions options) : options_(std::move(options)) {}

RunLoop::~RunLoop() = default;

int RunLoop::run(const std::function<void(Runtime&)>& entry)
{
    Session s;
    s.sdl = SDL_Init(options_.headless ? 0 : SDL_INIT_VIDEO) == 0;
    s.ttf = s.sdl && TTF_Init() == 0;
    s.img = s.ttf && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!s.img) {
        log(std::string("start: SDL failed: ") + SDL_GetError());
        return 1;
    }
    s.text = std::make_shared<TextRasterizer>();
    setDefaultTextMeasurer(s.text);

    std::shared_ptr<Clock> clock;
    if (options_.headless) {
        clock = std::make_shared<VirtualClock>();
    } else {
        s.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options_.width, options_.height, SDL_WINDOW_RESIZABLE);
        s.renderer = s.window ? SDL_CreateRenderer(s.window, -1, 0) : nullptr;
        if (!s.renderer) {
            log(std::string("start: no window: ") + SDL_GetError() + " (try --headless)");
            return 1;
        }
        s.painter = std::make_unique<SdlPainter>(s.renderer, *s.text);
        s.realClock = std::make_shared<RealClock>();
        clock = s.realClock;
    }
    runtime_ = std::make_unique<Runtime>(clock, options_.width, options_.height);
    quit_ = false;
    entry(*runtime_);

    if (options_.headless)
        runHeadless();
    else
        runWindowed(s);

    bool ok = true;
    if (!options_.screenshot.empty()) {
        SurfaceTarget target(static_cast<int>(runtime_->width()), static_cast<int>(runtime_->height()));
        target.render(runtime_->stage(), *s.text, options_.background);
        ok = target.valid() && target.savePng(options_.screenshot);
    }
    runtime_.reset(); // the game's objects go before SDL does
    return ok ? 0 : 1;
}

void RunLoop::runHeadless()
{
    for (long long n = 0; !quit_ && (options_.frames <= 0 || n < options_.frames); ++n) runtime_->step();
}

bool RunLoop::runWindowed(Session& s)
{
    SdlInput input(*runtime_);
    double nextFrame = s.realClock->milliseconds();
    for (long long n = 0; !quit_ && (options_.frames <= 0 || n < options_.frames); ++n) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!input.handle(event)) quit_ = true;
            if (event.type == SDL_WINDOWEVENT) {
                // Time while minimised does not count on the game's clock.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) s.realClock->pause();
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) s.realClock->resume();
            }
        }
        if (quit_) break;
        runtime_->step();
        s.painter->renderFrame(runtime_->stage(), options_.background);
        SDL_RenderPresent(s.renderer);

        nextFrame += kFrameMs;
        const double now = s.realClock->milliseconds();
        if (nextFrame > now)
            SDL_Delay(static_cast<Uint32>(nextFrame - now));
        else if (now - nextFrame > 4 * kFrameMs)
            nextFrame = now; // too far behind: do not race to catch up
    }
    return true;
}

} // namespace engine::sdl
