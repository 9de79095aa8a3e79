#include "engine/platform/sdl/RunLoop.h"

#include "engine/Log.h"
#include "engine/platform/sdl/CaptureTexts.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "engine/runtime/FrameTimes.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <initializer_list>
#include <vector>

namespace engine::sdl {

namespace {
double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

volatile std::sig_atomic_t continued = 0;
void onContinue(int)
{
    continued = 1;
}

volatile std::sig_atomic_t quitSignal = 0;
void onQuitSignal(int)
{
    quitSignal = 1;
}

// While alive, the signals run `handler`; the handlers before come back after. The flag the
// handler raises is lowered first.
class SignalWatch
{
public:
    SignalWatch(std::initializer_list<int> signals, void (*handler)(int), volatile std::sig_atomic_t& flag)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        flag = 0;
        for (const int signal : signals) {
            Installed& installed = installed_.emplace_back();
            installed.signal = signal;
            installed.ok = sigaction(signal, &action, &installed.previous) == 0;
        }
    }
    ~SignalWatch()
    {
        for (const Installed& installed : installed_)
            if (installed.ok) sigaction(installed.signal, &installed.previous, nullptr);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    struct Installed
    {
        int signal = 0;
        struct sigaction previous = {};
        bool ok = false;
    };
    std::vector<Installed> installed_;
};

// Marks points of the loop. After a stop, the span since the last mark (less what that span
// was expected to take, e.g. a requested delay) is dropped from the clock.
class StopDiscarder
{
public:
    explicit StopDiscarder(RealClock& clock) : clock_(clock), mark_(clock.milliseconds()) {}
    // Returns the milliseconds dropped.
    double mark(double expectedMs = 0)
    {
        double dropped = 0;
        if (continued) {
            continued = 0;
            dropped = std::max(0.0, clock_.milliseconds() - mark_ - expected_);
            clock_.discard(dropped);
        }
        mark_ = clock_.milliseconds();
        expected_ = expectedMs;
        return dropped;
    }

private:
    RealClock& clock_;
    double mark_, expected_ = 0;
};
} // namespace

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
        if (text) {
            setDefaultTextMeasurer(nullptr);
            stopUsingRasterizerForCaptures();
        }
        text.reset(); // fonts close before TTF_Quit
        if (img) IMG_Quit();
        if (ttf) TTF_Quit();
        if (sdl) SDL_Quit();
    }
};

RunLoop::RunLoop(RunOptions options) : options_(std::move(options)) {}

RunLoop::~RunLoop() = default;

std::size_t RunLoop::imageTextureBytes() const
{
    return painter_ ? painter_->imageTextureBytes() : 0;
}

int RunLoop::run(const std::function<void(Runtime&)>& entry, const std::function<void(Runtime&)>& leave)
{
    Session s;
    struct ForgetPainter
    {
        const SdlPainter*& painter;
        ~ForgetPainter() { painter = nullptr; }
    } forget{painter_}; // goes before the session
    s.sdl = SDL_Init(options_.headless ? 0 : SDL_INIT_VIDEO) == 0;
    s.ttf = s.sdl && TTF_Init() == 0;
    s.img = s.ttf && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!s.img) {
        log(std::string("start: SDL failed: ") + SDL_GetError());
        return 1;
    }
    s.text = std::make_shared<TextRasterizer>();
    setDefaultTextMeasurer(s.text);
    useRasterizerForCaptures(*s.text);

    std::shared_ptr<Clock> clock;
    if (options_.headless) {
        clock = std::make_shared<VirtualClock>();
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); // scaled texts stay smooth
        s.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options_.width, options_.height, SDL_WINDOW_RESIZABLE);
        s.renderer = s.window ? SDL_CreateRenderer(s.window, -1, 0) : nullptr;
        if (!s.renderer) {
            log(std::string("start: no window: ") + SDL_GetError() + " (try --headless)");
            return 1;
        }
        s.painter = std::make_unique<SdlPainter>(s.renderer, *s.text);
        s.painter->prepareInBackground = options_.prepareInBackground;
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(s.renderer, &info) == 0 && info.name)
            log(std::string("window renderer: ") + info.name);
        painter_ = s.painter.get();
        s.realClock = std::make_shared<RealClock>();
        clock = s.realClock;
    }
    runtime_ = std::make_unique<Runtime>(clock, options_.width, options_.height);
    runtime_->setEnvironment(options_.environment);
    // The system's browser, never a shell; headless runs open nothing.
    if (!options_.headless)
        runtime_->setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    quit_ = false;
    entry(*runtime_);

    if (options_.headless)
        runHeadless(*s.text);
    else
        runWindowed(s);

    bool ok = true;
    if (!options_.screenshot.empty()) {
        SurfaceTarget target(static_cast<int>(runtime_->width()), static_cast<int>(runtime_->height()));
        target.render(runtime_->stage(), *s.text, options_.background);
        ok = target.valid() && target.savePng(options_.screenshot);
    }
    if (leave) leave(*runtime_);
    runtime_.reset(); // the game's objects go before SDL does
    return ok ? 0 : 1;
}

void RunLoop::runHeadless(TextRasterizer& text)
{
    FrameTimes work;
    // A headless run reads no window events, where SDL turns these into a quit: it ends as a
    // closed window does.
    const SignalWatch signals({SIGTERM, SIGINT}, onQuitSignal, quitSignal);
    for (long long n = 0; !quit_ && (options_.frames <= 0 || n < options_.frames); ++n) {
        if (quitSignal) {
            log("headless run: ended by a signal");
            break;
        }
        const double start = nowMs();
        runtime_->step();
        text.endFrame(); // texts measured but never drawn still age out of the cache
        work.add(nowMs() - start);
    }
    log(work.summary("frame work", kFrameMs));
}

void RunLoop::runWindowed(Session& s)
{
    SdlInput input(*runtime_);
    // SIGCONT: the process runs again after a stop.
    const SignalWatch watch({SIGCONT}, onContinue, continued);
    StopDiscarder stops(*s.realClock);
    double nextFrame = s.realClock->milliseconds();
    auto mark = [&](double expectedMs = 0) { nextFrame -= stops.mark(expectedMs); };
    bool minimised = false;
    // Wall time from one frame's start to the next (pacing included), the work of each frame (its
    // step and drawing) and its present (the wait for the display to take the picture).
    FrameTimes wall, work, present;
    double lastStart = -1;
    for (long long n = 0; !quit_ && (options_.frames <= 0 || n < options_.frames);) {
        mark();
        SDL_Event event;
        // While minimised no frames run and the clock stands still; wait for events instead.
        while (minimised ? SDL_WaitEventTimeout(&event, 100) : SDL_PollEvent(&event)) {
            if (!input.handle(event)) quit_ = true;
            if (event.type != SDL_WINDOWEVENT) continue;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                minimised = true;
                s.realClock->pause();
            } else if (minimised && (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                                     event.window.event == SDL_WINDOWEVENT_SHOWN)) {
                minimised = false;
                s.realClock->resume();
                nextFrame = s.realClock->milliseconds();
            }
            if (quit_) break;
        }
        if (quit_) break;
        if (minimised) {
            lastStart = -1; // the time minimised is no frame's
            if (options_.whileMinimised) options_.whileMinimised();
            continue;
        }

        const double start = nowMs();
        if (lastStart >= 0) wall.add(start - lastStart);
        lastStart = start;
        runtime_->step();
        ++n;
        mark();
        s.painter->renderFrame(runtime_->stage(), options_.background);
        const double drawn = nowMs();
        work.add(drawn - start);
        SDL_RenderPresent(s.renderer);
        present.add(nowMs() - drawn);
        mark();

        nextFrame += kFrameMs;
        const double now = s.realClock->milliseconds();
        if (nextFrame > now) {
            const auto delay = static_cast<Uint32>(nextFrame - now);
            mark(delay);
            SDL_Delay(delay);
        } else if (now - nextFrame > 4 * kFrameMs) {
            nextFrame = now; // too far behind: do not race to catch up
        }
    }
    log(wall.summary("frame wall"));
    log(work.summary("frame work", kFrameMs));
    log(present.summary("frame present"));
}

} // namespace engine::sdl
