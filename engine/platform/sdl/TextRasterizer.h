#pragma once

// Renders texts to white-on-transparent surfaces with SDL2_ttf (colour is applied when drawn)
// and caches them per (font, size, wrap width, alignment, text). It is also the text measurer
// of the display list (install it with setDefaultTextMeasurer), so layout and drawing agree.
// Entries unused for `keepFrames` calls of endFrame() are dropped, so changing counters do not
// pile up surfaces.

#include "engine/display/TextMeasurer.h"
#include "engine/platform/sdl/FontCache.h"

#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Surface;

namespace engine::sdl {

class TextRasterizer : public TextMeasurer
{
public:
    explicit TextRasterizer(int keepFrames = 120) : keepFrames_(keepFrames) {}
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;
    ~TextRasterizer() override;

    struct Rendered
    {
        SDL_Surface* surface = nullptr; // null for empty text or a missing font
        std::uint64_t serial = 0;       // unique per rendered surface (texture caches key on it)
    };
    const Rendered& render(std::string_view text, const TextStyle& style);
    TextMetrics measure(std::string_view text, const TextStyle& style) override;
    void endFrame();
    FontCache& fonts() { return fonts_; }
    std::size_t cachedCount() const { return cache_.size(); }

private:
    using Key = std::tuple<std::string, int, int, int, std::string>;
    struct Entry
    {
        Rendered rendered;
        long long lastUsed = 0;
    };
    FontCache fonts_;
    std::map<Key, Entry> cache_;
    long long frame_ = 0;
    int keepFrames_;
    std::uint64_t lastSerial_ = 0;
};

} // namespace engine::sdl
