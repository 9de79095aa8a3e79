/*
 * Installs a callback that renders a text through the rasterizer and converts the resulting
 * surface to an image once per serial, so a text whose serial is unchanged reuses its image.
 */
#include "engine/platform/sdl/CaptureTexts.h"

#include "engine/display/Text.h"
#include "engine/media/PixelImage.h"
#include "engine/media/PixelPainter.h"

#include <SDL2/SDL.h>
#include <map>
#include <memory>

namespace engine::sdl {

void useRasterizerForCaptures(TextRasterizer& rasterizer)
{
    // Converted surfaces by the rasterizer's serial; captures are rare, so a small cache does.
    auto converted = std::make_shared<std::map<std::uint64_t, std::shared_ptr<const PixelImage>>>();
    setTextPixelSource([&rasterizer, converted](const Text& text) -> std::shared_ptr<const PixelImage> {
        const TextRasterizer::Rendered& rendered = rasterizer.render(text.text(), text.style());
        if (!rendered.surface) return nullptr;
        if (auto it = converted->find(rendered.serial); it != converted->end()) return it->second;
        // Checked before inserting, so the map peaks at 65 images and the 66th new serial empties
        // it first. Images already handed out survive through their shared pointers.
        if (converted->size() > 64) converted->clear();
        return (*converted)[rendered.serial] = imageFromSurface(rendered.surface);
    });
}

void stopUsingRasterizerForCaptures()
{
    setTextPixelSource(nullptr);
}

} // namespace engine::sdl
