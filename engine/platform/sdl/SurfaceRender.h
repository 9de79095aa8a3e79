#pragma once

// Drawing the stage with SDL's software renderer onto an SDL_Surface: no window or display
// needed (the headless runs, --screenshot and the rendering tests use it).
//
//   SurfaceTarget target(1280, 720);
//   target.render(runtime.stage(), rasterizer);
//   Uint32 px = target.pixel(10, 10);  ...  target.savePng("shot.png");

#include "engine/display/DisplayObject.h"
#include "engine/platform/sdl/TextRasterizer.h"

#include <filesystem>
#include <memory>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::sdl {

class SdlPainter;

struct Rgba
{
    int r = 0, g = 0, b = 0, a = 0;
};

class SurfaceTarget
{
public:
    SurfaceTarget(int width, int height);
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;
    ~SurfaceTarget();

    bool valid() const { return surface_ && renderer_; }
    int width() const;
    int height() const;
    // Clears to `background` and draws the tree.
    void render(const DisplayObject& root, TextRasterizer& text, Color background = {0, 0, 0, 1});
    Rgba pixel(int x, int y) const;
    // Logs "screenshot: <file>" on success; false (logged) when the file cannot be written.
    bool savePng(const std::filesystem::path& file) const;
    SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
    TextRasterizer* painterText_ = nullptr;
};

} // namespace engine::sdl
