/*
 * Turns text into cached surfaces and answers size queries from the same cache. measure() goes
 * through render(), so measuring a text also renders it and marks it as used in the current frame.
 * endFrame() advances the frame count and evicts old entries. The cache owns the surfaces, so
 * callers must not free them.
 */
#include "engine/platform/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <cmath>

namespace engine::sdl {

TextRasterizer::~TextRasterizer()
{
    for (auto& [key, entry] : cache_) SDL_FreeSurface(entry.rendered.surface);
}

// The reference points into a map node, so later insertions leave it valid; it ends when
// endFrame() evicts the entry.
const TextRasterizer::Rendered& TextRasterizer::render(std::string_view text, const TextStyle& style)
{
    const int wrap = std::max(0, static_cast<int>(std::lround(style.wrapWidth)));
    // Size and wrap width are rounded for the key: sizes 23.6 and 24.4 both become 24 and share an
    // entry.
    Key key{style.font, static_cast<int>(std::lround(style.size)), wrap, static_cast<int>(style.align),
            std::string(text)};
    auto [it, inserted] = cache_.try_emplace(std::move(key));
    Entry& entry = it->second;
    entry.lastUsed = frame_;
    // A null result is cached as well, so a missing font is not looked up here again until the
    // entry is evicted.
    if (!inserted) return entry.rendered;

    TTF_Font* font = text.empty() ? nullptr : fonts_.font(style.font, style.size);
    if (font) {
        // Alignment is state of the TTF_Font, so it is set before each rendering.
        TTF_SetFontWrappedAlign(font, style.align == TextAlign::center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == TextAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_LEFT);
        const std::string owned(std::get<4>(it->first));
        // wrapLength 0 breaks at newlines only.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        entry.rendered = {s, ++lastSerial_};
    }
    return entry.rendered;
}

TextMetrics TextRasterizer::measure(std::string_view text, const TextStyle& style)
{
    const Rendered& r = render(text, style);
    double w = r.surface ? r.surface->w : 0, h = r.surface ? r.surface->h : 0;
    if (!r.surface) {
        // Keep one line's height for an empty text so anchored layout does not jump.
        if (TTF_Font* font = fonts_.font(style.font, style.size)) h = TTF_FontLineSkip(font);
    }
    // A wrapped text reports its box width: a 130 pixel surface with wrapWidth 200 measures 200.
    if (style.wrapWidth > 0) w = style.wrapWidth;
    return {w, h};
}

void TextRasterizer::endFrame()
{
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // With keepFrames_ 120, an entry last used in frame 0 survives frame 120 and goes at 121.
        if (frame_ - it->second.lastUsed > keepFrames_) {
            SDL_FreeSurface(it->second.rendered.surface);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::sdl
