/*
 * Draws a display tree into an in-memory surface with SDL's software renderer, reads single pixels
 * back and saves the surface as a PNG. render() paints through an SdlPainter kept between calls,
 * and pixel() and savePng() read the same surface, so they see the last frame rendered. If the
 * surface or its renderer could not be made, render() does nothing.
 */
#include "engine/platform/sdl/SurfaceRender.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/platform/sdl/SdlPainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine::sdl {

namespace {
// An SDL_RWops that appends everything written to a string.
SDL_RWops* stringWriter(std::string& out)
{
    // Keeps a bare pointer to `out`, so the string must outlive the RWops.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL counts objects here, not bytes; a smaller number would signal a write error.
        return count;
    };
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    // Ignores the requested offset and reports the end, so the output must be written front to
    // back.
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}
} // namespace

SurfaceTarget::SurfaceTarget(int width, int height)
{
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!valid()) log(std::string("render: no software surface: ") + SDL_GetError());
}

SurfaceTarget::~SurfaceTarget()
{
    painter_.reset(); // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SurfaceTarget::width() const
{
    return surface_ ? surface_->w : 0;
}
int SurfaceTarget::height() const
{
    return surface_ ? surface_->h : 0;
}

void SurfaceTarget::render(const DisplayObject& root, TextRasterizer& text, Color background)
{
    if (!valid()) return;
    // The painter holds a reference to its rasterizer, so another one needs a new painter, which
    // starts with empty caches.
    if (!painter_ || painterText_ != &text) {
        painter_ = std::make_unique<SdlPainter>(renderer_, text);
        painterText_ = &text;
    }
    painter_->renderFrame(root, background);
    // SDL may queue draw commands; flushing puts them into the surface before it is read.
    SDL_RenderFlush(renderer_);
}

Rgba SurfaceTarget::pixel(int x, int y) const
{
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    // Pitch is in bytes: with a pitch of 5120, pixel (10, 2) starts at 2 * 5120 + 10 * 4 = 10280.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

bool SurfaceTarget::savePng(const std::filesystem::path& file) const
{
    // Encoded in memory, then written through the atomic writer.
    std::string png;
    SDL_RWops* rw = surface_ ? stringWriter(png) : nullptr;
    // The 1 makes SDL_image close `rw`, whose close callback frees it.
    if (!rw || IMG_SavePNG_RW(surface_, rw, 1) != 0 || png.empty()) {
        log("screenshot: cannot encode " + file.string() + ": " + IMG_GetError());
        return false;
    }
    if (std::string why; !writeFileAtomic(file, png, &why)) {
        log("screenshot: cannot write " + file.string() + ": " + why);
        return false;
    }
    log("screenshot: " + file.string());
    return true;
}

} // namespace engine::sdl
