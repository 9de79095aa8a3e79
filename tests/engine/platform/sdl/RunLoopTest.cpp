/*
 * Drives RunLoop::run from start to return, headless on virtual time and through a window on the
 * real clock, and checks its return code, the frames it ran and what it left behind. The callback
 * given to run gets the Runtime, and frame listeners added there act from inside the loop: they
 * count frames, ask to quit, raise signals or push window events. Results come out through locals
 * captured by reference, declared before the run and read after it.
 */
#include "engine/platform/sdl/RunLoop.h"

#include "engine/display/Rect.h"

#include <SDL2/SDL_image.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

TEST(RunLoopTest, HeadlessRunsTheFramesOnVirtualTimeAndSavesTheScreenshot)
{
    const auto shot =
        std::filesystem::temp_directory_path() / ("od-runloop-" + std::to_string(::getpid()) + ".png");
    sdl::RunOptions options;
    options.headless = true;
    options.frames = 48;
    options.width = 200;
    options.height = 100;
    options.screenshot = shot;

    int entries = 0;
    long long frames = 0;
    double lastTime = 0;
    sdl::RunLoop loop(options);
    const int rc = loop.run([&](Runtime& rt) {
        ++entries;
        auto r = rt.stage().add<Rect>(50, 50);
        r->x = 50;
        r->y = 50;
        r->setFillColor(0, 0, 1);
        // r is captured by value: it is a local of the enter callback, which has returned by the
        // time the frames run, so a reference to it would dangle.
        rt.addFrameListener([&, r](const FrameEvent& e) {
            ++frames;
            lastTime = e.time;
            r->x = 150; // the screenshot shows the last frame's state
        });
    });
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(frames, 48);
    // Virtual time moves a fixed step a frame: 48 steps of 1000/24 ms end at 2000, however long
    // the frames really took.
    EXPECT_DOUBLE_EQ(lastTime, 2000);
    EXPECT_EQ(loop.runtime(), nullptr);

    SDL_Surface* png = IMG_Load(shot.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 200);
    EXPECT_EQ(png->h, 100);
    // A loaded PNG may come in another pixel layout; the conversion fixes it at four bytes a
    // pixel, which the offsets below count on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [&](int x, int y) {
        Uint8 r, g, b, a;
        Uint32 v;
        SDL_memcpy(&v, static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
        SDL_GetRGBA(v, rgba->format, &r, &g, &b, &a);
        return std::array<int, 3>{r, g, b};
    };
    // The listener moved the rect from x 50 to 150, so blue there and black at the old place show
    // that the picture was taken after the frames, not of the stage as first built.
    EXPECT_EQ(pixel(150, 50), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(pixel(50, 50), (std::array<int, 3>{0, 0, 0}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    std::filesystem::remove(shot);
}

TEST(RunLoopTest, RequestQuitEndsAnUnboundedHeadlessRun)
{
    sdl::RunOptions options;
    options.headless = true; // frames = 0: no limit
    sdl::RunLoop loop(options);
    long long frames = 0;
    ASSERT_EQ(loop.run([&](Runtime& rt) {
        rt.addFrameListener([&](const FrameEvent&) {
            // Asked for in the middle of a frame; the count stays at 10 only if no further frame
            // starts.
            if (++frames == 10) loop.requestQuit();
        });
    }),
              0);
    EXPECT_EQ(frames, 10);
}

TEST(RunLoopTest, UnwritableScreenshotFailsTheRun)
{
    sdl::RunOptions options;
    options.headless = true;
    options.frames = 1;
    // /proc takes no new directories, even from root, so the save fails whether or not the parent
    // folder is created first.
    options.screenshot = "/proc/no-such-dir/shot.png";
    sdl::RunLoop loop(options);
    EXPECT_EQ(loop.run([](Runtime&) {}), 1);
}

TEST(RunLoopTest, WindowClockLeavesOutTheTimeTheProcessWasStopped)
{
    // The dummy video driver still gives a window and a renderer, so the real-time path runs.
    sdl::RunOptions options;
    options.frames = 4;
    options.width = 64;
    options.height = 64;
    options.environment = "simulator";
    sdl::RunLoop loop(options);
    std::string environment;
    double clockAtEnd = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const int rc = loop.run([&](Runtime& rt) {
        environment = rt.environment();
        rt.addFrameListener([&](const FrameEvent& e) {
            clockAtEnd = rt.systemTimer();
            if (e.frame != 1) return;
            // As if stopped (SIGSTOP) for 400 ms and continued.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // The process is never really stopped: the sleep makes the gap and the signal marks it
            // as a stop.
            std::raise(SIGCONT);
        });
    });
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    ASSERT_EQ(rc, 0) << "no window with the dummy driver?";
    EXPECT_EQ(environment, "simulator");
    // wall holds the whole 400 ms sleep, and 50 ms of it are left as slack: with a wall time of
    // 600 ms the clock may read at most 250.
    EXPECT_LE(clockAtEnd, wall - 350) << "the stopped span should not count on the game clock";
    EXPECT_GT(clockAtEnd, 0);
}

namespace {
// SDL_PushEvent copies the event and may be called from any thread, so a local will do and the
// restorer thread below can use this too.
void pushWindowEvent(Uint8 which)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    SDL_PushEvent(&event);
}
} // namespace

// A minimised window runs no frames, but what must not wait for the window (the online client)
// is still called, about every 100 ms.
TEST(RunLoopTest, MinimisedWindowRunsNoFramesButKeepsCallingWhileMinimised)
{
    sdl::RunOptions options;
    options.frames = 6;
    options.width = 64;
    options.height = 64;
    // -1 tells a run that never reached the fourth call from one that had run no frames by then.
    long long framesRun = 0, framesWhenRestored = -1;
    int calls = 0;
    options.whileMinimised = [&] {
        if (++calls == 4) {
            framesWhenRestored = framesRun;
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        }
    };
    sdl::RunLoop loop(options);
    std::thread restorer;
    const auto wallStart = std::chrono::steady_clock::now();
    const int rc = loop.run([&](Runtime& rt) {
        rt.addFrameListener([&](const FrameEvent& e) {
            ++framesRun;
            if (e.frame != 1) return;
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            // Should the calls never come, the window is restored all the same and the run ends.
            restorer = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
            });
        });
    });
    // Joined ahead of the assertions: a failed ASSERT leaves the test at once, and destroying a
    // thread that is still joinable ends the process.
    restorer.join();
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    ASSERT_EQ(rc, 0) << "no window with the dummy driver?";
    EXPECT_EQ(calls, 4) << "called only while minimised";
    EXPECT_EQ(framesWhenRestored, 2) << "no frame ran while minimised";
    EXPECT_EQ(framesRun, 6) << "frames go on once restored";
    EXPECT_GE(wall, 250) << "the calls wait for events about 100 ms at a time, they do not spin";
}

TEST(RunLoopTest, TermAndInterruptEndAnUnboundedHeadlessRunAsAClosedWindowDoes)
{
    // Each signal gets a fresh loop, so the second pass also shows that a run can follow one that
    // a signal ended.
    for (const int signal : {SIGTERM, SIGINT}) {
        sdl::RunOptions options;
        options.headless = true; // frames = 0: no limit
        sdl::RunLoop loop(options);
        long long frames = 0;
        bool left = false;
        ASSERT_EQ(loop.run(
                      [&](Runtime& rt) {
                          rt.addFrameListener([&, signal](const FrameEvent&) {
                              if (++frames == 5) std::raise(signal);
                              if (frames == 1000) loop.requestQuit(); // the signal went unheard
                          });
                      },
                      [&](Runtime&) { left = true; }),
                  0);
        EXPECT_EQ(frames, 5) << "signal " << signal;
        EXPECT_TRUE(left) << "the run's leave step (the game saves there) runs after a signal too";
        // The handlers are the previous ones again after the run.
        struct sigaction now = {};
        // With a null new action sigaction only reads the current handler.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}
