#include "engine/platform/sdl/CaptureTexts.h"

#include "engine/display/Text.h"
#include "engine/media/PixelImage.h"
#include "engine/media/PixelPainter.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <map>
#include <memory>

namespace engine::sdl {

namespace {

std::shared_ptr<const PixelImage> toPixels(SDL_Surface* surface)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto image = std::make_shared<PixelImage>(rgba->w, rgba->h);
    if (SDL_LockSurface(rgba) == 0) {
        for (int row = 0; row < rgba->h; ++row)
            std::memcpy(image->pixel(0, row),
                        static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace

void useRasterizerForCaptures(TextRasterizer& rasterizer)
{
    // Converted surfaces by the rasterizer's serial; captures are rare, so a small cache does.
    auto converted = std::make_shared<std::map<std::uint64_t, std::shared_ptr<const PixelImage>>>();
    setTextPixelSource([&rasterizer, converted](const Text& text) -> std::shared_ptr<const PixelImage> {
        const TextRasterizer::Rendered& rendered = rasterizer.render(text.text(), text.style());
        if (!rendered.surface) return nullptr;
        if (auto it = converted->find(rendered.serial); it != converted->end()) return it->second;
        if (converted->size() > 64) converted->clear();
        return (*converted)[rendered.serial] = toPixels(rendered.surface);
    });
}

void stopUsingRasterizerForCaptures()
{
    setTextPixelSource(nullptr);
}

} // namespace engine::sdl
