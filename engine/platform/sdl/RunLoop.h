#pragma once

// The program's loop, for the game's main():
//
//   engine::sdl::RunOptions options;          // fill from the command line
//   options.headless = true; options.frames = 60; options.screenshot = "shot.png";
//   engine::sdl::RunLoop loop(options);
//   return loop.run([&](engine::Runtime& rt) { /* the entry script: build the first screen */ });
//
// run(): starts SDL (video only with a window), SDL2_ttf and SDL2_image; installs the font
// backed text measurer; makes a RealClock in a window or a VirtualClock headless; builds the
// Runtime (with SDL_OpenURL as its link opener in a window); calls `entry` once; then runs frames — events,
// Runtime::step(), drawing — until `frames` frames ran (0 = no limit), the window closes or requestQuit() is
// called. A window is paced to 24 frames a second (time while minimised or while the process was stopped does
// not count on its clock); headless frames run back to back and are not drawn (only
// the screenshot is). At the end the stage is drawn with the software renderer and saved as
// PNG when `screenshot` is set. At the end of the frames the frame-time figures are logged: the
// work of each frame ("frame work: ...", headless the runtime's step, in a window step and drawing)
// and, in a window, the wall time from one frame's start to the next ("frame wall: ...") and the
// present, which waits for the display ("frame present: ...").
// Returns 0, or 1 when start-up or the screenshot failed.

#include "engine/display/Geometry.h"
#include "engine/runtime/Runtime.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine::sdl {

class SdlPainter;
class TextRasterizer;
} // namespace engine::sdl

namespace engine {
class PixelImage;
}

namespace engine::sdl {

struct RunOptions
{
    bool headless = false;
    long long frames = 0;
    std::filesystem::path screenshot;
    int width = 1280, height = 720;
    std::string title = "Ombrel Domains";
    Color background{0, 0, 0, 1};
    std::string environment = "device"; // Runtime::environment(); "simulator" with --simulator
    // In a window: makes an image's pixels off the game's thread; until they are ready the
    // window leaves the image out (see SdlPainter::prepareInBackground). Unset: decoded at once.
    std::function<void(const std::shared_ptr<const PixelImage>&)> prepareInBackground;
    // While the window is minimised no frames run (the game clock stands still); this is called
    // instead, about every 100 ms, for what must go on meanwhile (the online client's service).
    std::function<void()> whileMinimised;
};

class RunLoop
{
public:
    explicit RunLoop(RunOptions options);
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    ~RunLoop();

    // `leave`, when given, runs after the last frame and the screenshot, while the runtime still
    // exists, so the game can take down what refers to it.
    int run(const std::function<void(Runtime&)>& entry, const std::function<void(Runtime&)>& leave = {});
    // Ends the loop after the current frame.
    void requestQuit() { quit_ = true; }
    // Null outside run().
    Runtime* runtime() { return runtime_.get(); }
    const RunOptions& options() const { return options_; }
    // Bytes held by the window painter's image textures (0 headless or outside run()), for
    // the debug overlay.
    std::size_t imageTextureBytes() const;

private:
    struct Session;
    void runWindowed(Session& s);
    void runHeadless(TextRasterizer& text);

    RunOptions options_;
    std::unique_ptr<Runtime> runtime_;
    bool quit_ = false;
    const SdlPainter* painter_ = nullptr;
};

} // namespace engine::sdl
