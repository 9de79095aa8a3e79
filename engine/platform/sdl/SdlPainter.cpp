/*
 * Draws one frame of the display tree through an SDL renderer. Meshes gather in one batch while
 * text, images and layers go out at once, so each of those flushes the batch first to keep the
 * painting order. Blends the renderer cannot do are read back, drawn by the CPU painter and copied
 * back. Masked layers go to a target texture of their own between beginLayer() and endLayer(), and
 * showKeptLayer() may replace that whole pass with a stored picture. The texture caches share the
 * frame counter and byte counts, which endFrame() uses to drop what has gone unused.
 */
#include "engine/platform/sdl/SdlPainter.h"

#include "engine/display/Image.h"
#include "engine/display/Tessellation.h"
#include "engine/display/Text.h"
#include "engine/media/Effects.h"
#include "engine/media/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine::sdl {

namespace {
// Textures made in one frame of a window, at least one however large.
constexpr std::size_t kUploadBytesPerFrame = 4u << 20;

// Clamping comes before the scaling, since a colour above 1 would otherwise wrap in the 8-bit
// cast. 0.5 gives 127.5, which rounds to 128.
Uint8 channel(float v)
{
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
SDL_Color toSdl(Color c)
{
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
// Blend modes whose source factor is ONE apply no alpha themselves, so the colour must carry it
// already: red 1 at alpha 0.25 becomes red 0.25, alpha still 0.25.
Color premultiplied(Color c)
{
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Multiplies what is drawn over by the source's alpha: a layer's pixels by its mask.
SDL_BlendMode multiplyByAlpha()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

// A layer drawn over transparent black holds premultiplied colours.
SDL_BlendMode premultipliedOver()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
} // namespace

// Overlay falls through to plain blending here, so callers ask nativeBlend() first and take the
// CPU path when it says no. For screen, a source of 0.5 over 0.5 gives 0.5 + 0.5 * (1 - 0.5) =
// 0.75.
SDL_BlendMode toSdlBlend(BlendMode mode)
{
    switch (mode) {
    case BlendMode::add:
        return SDL_BLENDMODE_ADD;
    case BlendMode::multiply:
        return SDL_BLENDMODE_MUL;
    case BlendMode::screen:
        // SDL has no screen mode built in: 1 - (1 - src)(1 - dst) = src + dst(1 - src). The
        // factors see no alpha, so the source comes premultiplied (drawImage, drawMesh): with
        // src = a s that is dst + a (screen - dst), the picture's opacity as the CPU blends it.
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::normal:
    case BlendMode::overlay: // drawn on the CPU
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, TextRasterizer& text, int keepFrames)
    : renderer_(renderer), text_(text), keepFrames_(keepFrames)
{
    // The renderer's abilities are tested once here, and the drawing methods choose their paths by
    // these flags.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // SDL_SetTextureBlendMode fails for a custom mode the renderer does not support, so a
    // throwaway 1x1 texture shows which ones work.
    if (SDL_Texture* probe =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        screenNative_ = SDL_SetTextureBlendMode(probe, toSdlBlend(BlendMode::screen)) == 0;
        // A native layer needs all three: a target to draw into, the multiply that applies the
        // mask and the premultiplied blend that puts the result down. If one is lacking,
        // endLayer() masks on the CPU.
        layerNative_ = SDL_RenderTargetSupported(renderer_) &&
                       SDL_SetTextureBlendMode(probe, multiplyByAlpha()) == 0 &&
                       SDL_SetTextureBlendMode(probe, premultipliedOver()) == 0;
        SDL_DestroyTexture(probe);
    }
}

// Tells whether SDL can draw this blend itself; false sends the caller to drawOnCpu(). `textured`
// matters only for add and multiply: on the software renderer these are left to SDL for textures
// but not for bare geometry.
bool SdlPainter::nativeBlend(BlendMode blend, bool textured) const
{
    switch (blend) {
    case BlendMode::normal:
        return true;
    case BlendMode::add:
    case BlendMode::multiply:
        return textured || !software_;
    case BlendMode::screen:
        return screenNative_;
    case BlendMode::overlay:
        break;
    }
    return false;
}

// Reads back what is already drawn under `box`, lets `draw` blend onto it in memory and puts the
// result in its place. Callers must flush() first: batched meshes are not yet in the pixels read,
// and would land on top of the result later. When the read or the texture fails, the drawing is
// left out.
void SdlPainter::drawOnCpu(const Bounds& box, const std::function<void(PixelPainter&)>& draw)
{
    int w = 0, h = 0;
    if (box.isEmpty() || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    // The box is widened to whole pixels with one spare at the right and bottom, then cut to the
    // output: x from 10.2 to 12.5 gives 10 up to but not including 14, a width of 4.
    const int x0 = std::max(0, static_cast<int>(std::floor(box.xMin)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.yMin)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(box.xMax)) + 1);
    const int y1 = std::min(h, static_cast<int>(std::ceil(box.yMax)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    PixelImage pixels(rect.w, rect.h);
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, pixels.data().data(), rect.w * 4) != 0)
        return;
    // The pixels start at (x0, y0) of the output, so the CPU painter gets that corner and `draw`
    // can go on using content coordinates.
    PixelPainter cpu(pixels, Point{static_cast<double>(x0), static_cast<double>(y0)});
    draw(cpu);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, rect.w, rect.h);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, pixels.data().data(), rect.w * 4);
    // The pixels already contain the background they were blended with, so they replace it;
    // blending again would apply it twice.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, texture, nullptr, &rect);
    SDL_DestroyTexture(texture);
}

// The textures belong to the renderer, so the painter must be destroyed before it. Layers still
// open need nothing extra: their targets are in usedTargets_.
SdlPainter::~SdlPainter()
{
    for (auto& [serial, cached] : textures_) SDL_DestroyTexture(cached.texture);
    for (auto& [id, cached] : imageTextures_) SDL_DestroyTexture(cached.texture);
    for (auto& [id, cached] : premultipliedTextures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : scaledTextures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : coverage_) SDL_DestroyTexture(cached.texture);
    for (auto& [owner, kept] : kept_)
        if (kept.picture) SDL_DestroyTexture(kept.picture);
    for (SDL_Texture* target : spareTargets_) SDL_DestroyTexture(target);
    for (SDL_Texture* target : usedTargets_) SDL_DestroyTexture(target);
}

// Meshes drawn last may still sit in the batch, hence the flush() before endFrame() ages the
// caches. Presenting is left to the caller.
void SdlPainter::renderFrame(const DisplayObject& root, Color background)
{
    const SDL_Color bg = toSdl(background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    root.render(*this, Affine{}, 1.0);
    flush();
    endFrame();
}

// Adds the mesh to the batch instead of drawing it, so neighbouring meshes with the same blend
// share one SDL call. A change of blend flushes first, because a batch is drawn with a single
// mode.
void SdlPainter::drawMesh(const Mesh& mesh, BlendMode blend)
{
    if (!nativeBlend(blend, false)) {
        flush();
        Bounds box;
        for (const Vertex& v : mesh.vertices) box.add(Point{v.x, v.y});
        drawOnCpu(box, [&](PixelPainter& cpu) { cpu.drawMesh(mesh, blend); });
        return;
    }
    if (blend != batchBlend_) {
        flush();
        batchBlend_ = blend;
    }
    // Mesh indices count from the mesh's own first vertex and are shifted to its place in the
    // batch: with 4 vertices waiting, the triangle 0, 1, 2 becomes 4, 5, 6.
    const int base = static_cast<int>(vertices_.size());
    const bool screen = blend == BlendMode::screen;
    for (const Vertex& v : mesh.vertices)
        vertices_.push_back({{v.x, v.y}, toSdl(screen ? premultiplied(v.color) : v.color), {0, 0}});
    for (int i : mesh.indices) indices_.push_back(base + i);
}

// Draws the waiting meshes and empties the batch. It must run before anything that draws directly,
// reads pixels or switches the render target; otherwise the meshes would come out in the wrong
// order or on the wrong target.
void SdlPainter::flush()
{
    if (indices_.empty()) return;
    // Untextured geometry takes the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, toSdlBlend(batchBlend_));
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

// Glyph textures are found by the serial of the rasterized text, so an unchanged text uploads
// once. A failed creation is not stored and is tried again at the next draw. These textures are
// not counted in imageTextureBytes_, which is why endFrame() drops them with 0 bytes.
SDL_Texture* SdlPainter::textureFor(const TextRasterizer::Rendered& rendered)
{
    if (const auto it = textures_.find(rendered.serial); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, rendered.surface);
    if (texture) textures_[rendered.serial] = {texture, frame_};
    return texture;
}

void SdlPainter::drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend)
{
    const TextRasterizer::Rendered& rendered = text_.render(text.text(), text.style());
    if (!rendered.surface) return;
    const ImageQuad quad = textQuad(text, rendered.surface->w, rendered.surface->h, toContent);
    const Color colour = withAlpha(effectColour(text.fillColor, text.fillEffect.get()), alpha);
    // Screen-blended glyphs take the image path, which premultiplies them.
    if (!nativeBlend(blend, true) || blend == BlendMode::screen) {
        if (const auto glyphs = imageFromSurface(rendered.surface)) {
            flush();
            drawImage(glyphs, {0, 0, glyphs->width(), glyphs->height()}, quad, colour, blend);
        }
        return;
    }
    SDL_Texture* texture = textureFor(rendered);
    if (!texture) return;
    flush();
    drawQuad(texture, quad, {0, 0, 1, 1}, colour, blend);
}

// Corners run round the quad from the one that takes the top left of `uv`, and two triangles share
// the diagonal from corner 0 to corner 2. Any rotation, skew or flip therefore lies in the corner
// positions alone. `uv` is in fractions of the texture: 64 pixels from x = 32 in a texture 128
// wide run from 0.25 to 0.75.
void SdlPainter::drawQuad(SDL_Texture* texture, const ImageQuad& quad, const SDL_FRect& uv, Color color,
                          BlendMode blend)
{
    const float u[4] = {uv.x, uv.x + uv.w, uv.x + uv.w, uv.x}, v[4] = {uv.y, uv.y, uv.y + uv.h, uv.y + uv.h};
    const SDL_Color c = toSdl(color);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {
            {static_cast<float>(quad.corners[i].x), static_cast<float>(quad.corners[i].y)}, c, {u[i], v[i]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(texture, toSdlBlend(blend));
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

// Finds or uploads the texture of a whole image. Straight and premultiplied pixels live in
// separate caches, so an image drawn both normally and with screen has two textures, each counted
// in the byte totals. Returns null when SDL cannot create the texture.
SdlPainter::ImageTexture* SdlPainter::imageTexture(const std::shared_ptr<const PixelImage>& image,
                                                   bool premultiply)
{
    auto& cache = premultiply ? premultipliedTextures_ : imageTextures_;
    if (const auto it = cache.find(image->id()); it != cache.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image->width(), image->height());
    if (!texture) return nullptr;
    const std::vector<std::uint8_t>& pixels = image->data();
    if (premultiply) {
        std::vector<std::uint8_t> scaled(pixels);
        // Adding 127 before the division rounds to nearest: 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. The alpha byte stays as it is.
        for (std::size_t i = 0; i + 3 < scaled.size(); i += 4)
            for (std::size_t k = 0; k < 3; ++k)
                scaled[i + k] = static_cast<std::uint8_t>((scaled[i + k] * scaled[i + 3] + 127) / 255);
        SDL_UpdateTexture(texture, nullptr, scaled.data(), image->width() * 4);
    } else {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), image->width() * 4);
    }
    // One pixel with alpha below 255 ends the scan. drawUpright() uses the flag to copy fully
    // opaque images without blending.
    bool opaque = true;
    for (std::size_t i = 3; opaque && i < pixels.size(); i += 4) opaque = pixels[i] == 255;
    imageTextureBytes_ += image->bytes();
    uploadedThisFrame_ += image->bytes();
    return &(cache[image->id()] = {texture, image, frame_, image->bytes(), opaque, image->id()});
}

// Keeps a copy of an image region already scaled to its size on screen, so later draws at that
// size are plain copies. The key holds image, region and target size; an image whose size is
// animated makes a new copy for each new whole-pixel size. Returns null when the texture cannot be
// made, and drawUpright() then reports that it did not draw.
SDL_Texture* SdlPainter::scaledTexture(const PixelImage& image, const ScaledKey& key)
{
    if (const auto it = scaledTextures_.find(key); it != scaledTextures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // Nearest pixels, sampled where SDL's scaling blits sample them (16.16 steps from the middle of
    // the first pixel), so the copy shows what a scaled draw would.
    PixelImage scaled(key.width, key.height);
    // Shifted in 64 bits, since a size of 65536 or more would overflow 32. Shrinking 100 pixels to
    // 50 gives a step of 2.0 starting at 1.0, which takes pixels 1, 3, 5 up to 99; stretching 2 to
    // 4 takes 0, 0, 1, 1.
    const auto stepX = static_cast<std::uint32_t>((static_cast<std::uint64_t>(key.w) << 16) / key.width);
    const auto stepY = static_cast<std::uint32_t>((static_cast<std::uint64_t>(key.h) << 16) / key.height);
    const std::uint8_t* source = image.data().data();
    std::uint8_t* out = scaled.data().data();
    std::uint32_t posY = stepY / 2;
    for (int y = 0; y < key.height; ++y, posY += stepY) {
        const std::uint8_t* row =
            source + (static_cast<std::size_t>(key.y + (posY >> 16)) * image.width() + key.x) * 4;
        std::uint32_t posX = stepX / 2;
        for (int x = 0; x < key.width; ++x, posX += stepX, out += 4)
            std::memcpy(out, row + (posX >> 16) * 4, 4);
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, key.width, key.height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, scaled.data().data(), key.width * 4);
    scaledTextures_[key] = {texture, frame_, scaled.bytes()};
    imageTextureBytes_ += scaled.bytes();
    uploadedThisFrame_ += scaled.bytes();
    return texture;
}

// Draws an axis-aligned quad as a rectangle copy. True means the image is dealt with, even when
// nothing was drawn; false means nothing was drawn and the caller must draw the quad as triangles.
bool SdlPainter::drawUpright(const PixelImage& image, const ImageTexture& source, const ImageRegion& region,
                             const ImageQuad& quad, Color tint, BlendMode blend)
{
    // Upright and unflipped: SDL draws these quads as a copy of the region to the rectangle whose
    // corner and size are the quad's, each cut to whole pixels. Flipped ones it draws as triangles.
    const Point* c = quad.corners;
    // Corners must be top left, top right, bottom right, bottom left. The comparisons are exact,
    // so even a slight rotation goes to the triangles.
    if (!(c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[1].x > c[0].x &&
          c[3].y > c[0].y))
        return false;
    const double w = c[1].x - c[0].x, h = c[3].y - c[0].y;
    // The bounds keep the casts to int below within range and limit the scaled copy to 16384
    // pixels a side.
    if (std::fabs(c[0].x) > 1 << 20 || std::fabs(c[0].y) > 1 << 20 || w > 1 << 14 || h > 1 << 14)
        return false;
    // The casts cut towards zero: a quad at x = 10.7 and 20.9 wide covers 20 pixels from 10. One
    // 0.6 wide has width 0 and is not drawn.
    const SDL_Rect to{static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(w),
                      static_cast<int>(h)};
    if (to.w <= 0 || to.h <= 0) return true; // nothing to see
    const SDL_Rect from{region.x, region.y, region.width, region.height};
    // A region reaching past the image would make the scaled copy read outside its pixels.
    if (from.x < 0 || from.y < 0 || from.x + from.w > image.width() || from.y + from.h > image.height())
        return false;
    SDL_Texture* texture = source.texture;
    const SDL_Rect* part = &from;
    if (to.w != from.w || to.h != from.h) {
        const ScaledKey key{source.id, from.x, from.y, from.w, from.h, to.w, to.h};
        // A new scaled copy counts as an upload: past this frame's share it waits for the next.
        if (prepareInBackground && uploadedThisFrame_ > 0 && !scaledTextures_.count(key) &&
            uploadedThisFrame_ + static_cast<std::size_t>(to.w) * to.h * 4 > kUploadBytesPerFrame) {
            // Counted as left out, so that endLayer() does not keep a picture of a layer lacking
            // this image. Returning true stops the caller from drawing it as triangles instead.
            ++leftOut_;
            return true;
        }
        texture = scaledTexture(image, key);
        if (!texture) return false;
        // The scaled copy holds just the region, so the whole texture is drawn.
        part = nullptr;
    }
    const SDL_Color colour = toSdl(tint);
    // With no transparency in the image or the tint, normal blending would yield the source
    // itself, so the pixels are copied without reading what lies below.
    const bool plain = blend == BlendMode::normal && source.opaque && colour.a == 255;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : toSdlBlend(blend));
    // The texture is cached and shared by draws with different tints, so both modulations are set
    // on every draw.
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_RenderCopy(renderer_, texture, part, &to);
    return true;
}

// Tells whether the image can be drawn in this frame without holding it up. An uploaded image
// passes at once, and without prepareInBackground so does any other. Otherwise its pixels must be
// prepared and its upload must fit the frame's share. Each false adds to leftOut_, by which
// endLayer() knows that a layer is incomplete.
bool SdlPainter::ready(const std::shared_ptr<const PixelImage>& image)
{
    // Asked for while a kept layer shows it: its texture stays for the layer's next drawing.
    if (const auto it = imageTextures_.find(image->id()); it != imageTextures_.end()) {
        it->second.lastUsed = frame_;
        return true;
    }
    if (!prepareInBackground) return true;
    if (!image->prepared()) {
        // An image is asked for on each frame until it is ready; the set makes sure its
        // preparation is requested just once.
        if (preparing_.insert(image->id()).second) prepareInBackground(image);
        ++leftOut_;
        return false;
    }
    if (!preparing_.empty()) preparing_.erase(image->id());
    // The first upload of a frame passes whatever its size, or an image above 4 MiB would never
    // appear. After 3 MiB, one of 1 MiB still fits and one of 2 MiB waits; endFrame() starts the
    // count again.
    if (uploadedThisFrame_ == 0 || uploadedThisFrame_ + image->bytes() <= kUploadBytesPerFrame) return true;
    ++leftOut_;
    return false;
}

// Takes one of three ways: the CPU painter for blends SDL lacks, a rectangle copy for upright
// quads on the software renderer, or a textured quad.
void SdlPainter::drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                           const ImageQuad& quad, Color tint, BlendMode blend)
{
    if (!image || region.width <= 0 || region.height <= 0) return;
    if (!nativeBlend(blend, true)) {
        flush();
        Bounds box;
        for (const Point& corner : quad.corners) box.add(corner);
        drawOnCpu(box, [&](PixelPainter& cpu) { cpu.drawImage(image, region, quad, tint, blend); });
        return;
    }
    const bool screen = blend == BlendMode::screen;
    ImageTexture* texture = imageTexture(image, screen);
    if (!texture) return;
    flush();
    if (!screen && fastPaths && software_ && drawUpright(*image, *texture, region, quad, tint, blend)) return;
    const float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    // For screen both factors are premultiplied, the texture by its own alpha and the tint by the
    // tint's; their product is then premultiplied by the combined alpha, as that blend mode
    // expects.
    drawQuad(texture->texture, quad, {region.x / w, region.y / h, region.width / w, region.height / h},
             screen ? premultiplied(tint) : tint, blend);
}

// Gives the part of the output the mask can touch: the box round its four transformed corners, one
// pixel wider on each side and cut to the output. Corners from x = 10.4 to 50.2 give 9 to 52. The
// box is empty without a mask image, with a mask off the output, or with a transform that cannot
// be inverted, which the masking steps rely on.
SDL_Rect SdlPainter::layerBox(const LayerMask& mask) const
{
    int w = 0, h = 0;
    if (!mask.image || std::fabs(mask.maskToContent.determinant()) < 1e-12 ||
        SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return {0, 0, 0, 0};
    Bounds corners;
    for (const Point c :
         {Point{0, 0}, Point{static_cast<double>(mask.image->width()), 0},
          Point{0, static_cast<double>(mask.image->height())},
          Point{static_cast<double>(mask.image->width()), static_cast<double>(mask.image->height())}})
        corners.add(mask.maskToContent.apply(c));
    // Clamped before the cast: a far-off mask must not overflow an int.
    const auto edge = [](double v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    const int x0 = edge(std::floor(corners.xMin) - 1, w), y0 = edge(std::floor(corners.yMin) - 1, h);
    const int x1 = edge(std::ceil(corners.xMax) + 1, w), y1 = edge(std::ceil(corners.yMax) + 1, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Holds all that the mask's values on screen depend on. Numbers are compared exactly, so a mask
// moved by a fraction of a pixel gets a new key, and its coverage and kept picture are made anew.
SdlPainter::MaskKey SdlPainter::maskKey(const LayerMask& mask, const SDL_Rect& box)
{
    const Affine& m = mask.maskToContent;
    return {mask.image ? mask.image->id() : 0,
            mask.useAlpha,
            m.a,
            m.b,
            m.c,
            m.d,
            m.tx,
            m.ty,
            box.x,
            box.y,
            box.w,
            box.h};
}

void SdlPainter::drawLayerPicture(SDL_Texture* picture, const SDL_Rect& box)
{
    // Native layers hold premultiplied colours, those masked on the CPU straight ones.
    SDL_SetTextureBlendMode(picture, layerNative_ ? premultipliedOver() : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, picture, nullptr, &box);
}

// Call this before beginLayer(). On true the stored picture has been drawn and the layer's content
// can be skipped; on false the owner and draws are noted for the beginLayer() that follows.
// `draws` must change whenever the content does, as it is what tells an old picture from a current
// one.
bool SdlPainter::showKeptLayer(const void* owner, std::uint64_t draws, const LayerMask& mask)
{
    flush();
    const SDL_Rect box = layerBox(mask);
    const MaskKey key = maskKey(mask, box);
    const auto it = kept_.find(owner);
    if (it != kept_.end() && it->second.picture && it->second.draws == draws && it->second.mask == key) {
        it->second.lastUsed = frame_;
        // The mask's values stay for the layer's next drawing.
        if (const auto coverage = coverage_.find(key); coverage != coverage_.end())
            coverage->second.lastUsed = frame_;
        drawLayerPicture(it->second.picture, box);
        return true;
    }
    nextOwner_ = owner;
    nextDraws_ = draws;
    return false;
}

// Redirects drawing to a cleared target the size of the output, so content coordinates stay the
// same inside a layer. Layers may nest: each remembers the target below it. Only a true result may
// be paired with endLayer(); after a false one, endLayer() would close the layer outside this one.
bool SdlPainter::beginLayer()
{
    flush();
    // Taken out at once, even if the layer then fails to open, so that a later or nested layer is
    // not kept under this owner.
    const void* owner = std::exchange(nextOwner_, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // A target drawn from earlier in this frame is not reused: clearing it would wait for that draw.
    SDL_Texture* target = nullptr;
    while (!target && !spareTargets_.empty()) {
        target = spareTargets_.back();
        spareTargets_.pop_back();
        int tw = 0, th = 0;
        // After a change of the output size the old targets no longer fit and are destroyed as
        // they turn up.
        if (SDL_QueryTexture(target, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h) {
            SDL_DestroyTexture(target);
            target = nullptr;
        }
    }
    if (!target)
        target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    usedTargets_.push_back(target);
    SDL_Texture* below = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) != 0) return false;
    // leftOut_ is noted as it stands now; if it has grown by endLayer(), an image inside the layer
    // was missing.
    layers_.push_back({target, below, owner, nextDraws_, leftOut_});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return true;
}

// Makes a texture whose alpha is the mask's value at each pixel of the box; drawn over the layer,
// it multiplies the layer by these values. Its colour bytes do not matter, as the blend mode uses
// alpha alone. It is cached by mask and box, so a layer with changing content under a still mask
// computes the values once.
SDL_Texture* SdlPainter::coverageTexture(const LayerMask& mask, const SDL_Rect& box)
{
    const MaskKey key = maskKey(mask, box);
    if (const auto it = coverage_.find(key); it != coverage_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    PixelImage values(box.w, box.h);
    std::uint8_t* out = values.data().data();
    const Affine toMask = mask.maskToContent.inverse();
    const auto valueAt = [&](double mx, double my) {
        return static_cast<std::uint8_t>(std::lround(255 * maskValue(*mask.image, mask.useAlpha, mx, my)));
    };
    if (toMask.b == 0 && toMask.c == 0) {
        // Upright: each box column falls in one mask column and each row in one mask row, so the
        // values are looked up from one per mask pixel.
        const PixelImage& m = *mask.image;
        // The extra last entry stays 0 and stands for everything outside the mask: a 4 by 3 mask
        // has 13 entries, with entry 12 the outside one.
        std::vector<std::uint8_t> table(static_cast<std::size_t>(m.width()) * m.height() + 1, 0);
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                table[static_cast<std::size_t>(y) * m.width() + x] = valueAt(x, y);
        const std::size_t outside = table.size() - 1;
        const auto index = [](double v, int size) {
            v = std::floor(v);
            return v >= 0 && v < size ? static_cast<int>(v) : -1;
        };
        std::vector<int> columns(static_cast<std::size_t>(box.w));
        for (int x = 0; x < box.w; ++x)
            columns[x] = index(toMask.a * (box.x + x + 0.5) + toMask.tx, m.width());
        for (int y = 0; y < box.h; ++y) {
            const int row = index(toMask.d * (box.y + y + 0.5) + toMask.ty, m.height());
            for (int x = 0; x < box.w; ++x, out += 4)
                out[3] =
                    table[row < 0 || columns[x] < 0 ? outside
                                                    : static_cast<std::size_t>(row) * m.width() + columns[x]];
        }
    } else {
        for (int y = 0; y < box.h; ++y)
            for (int x = 0; x < box.w; ++x, out += 4) {
                const Point p = toMask.apply(Point{box.x + x + 0.5, box.y + y + 0.5});
                out[3] = valueAt(p.x, p.y);
            }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, values.data().data(), box.w * 4);
    SDL_SetTextureBlendMode(texture, multiplyByAlpha());
    coverage_[key] = {texture, frame_, values.bytes()};
    imageTextureBytes_ += values.bytes();
    return texture;
}

// Does the masking where the renderer cannot. It reads the current render target, so it must run
// while the layer is still the target. The result has straight colours and is not cached here: the
// caller owns the texture, or gets null on failure.
SDL_Texture* SdlPainter::maskOnCpu(const LayerMask& mask, const SDL_Rect& box)
{
    PixelImage pixels(box.w, box.h);
    if (SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGBA32, pixels.data().data(), box.w * 4) != 0)
        return nullptr;
    // The layer was drawn over transparent black, so its colours came out premultiplied.
    const Affine toMask = mask.maskToContent.inverse();
    for (int y = 0; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            // Also keeps the division below from dividing by zero.
            if (p[3] == 0) continue;
            // Colours are divided by the layer's alpha before the mask changes it: 64 at alpha 128
            // returns to 127. The limit of 255 catches colours that rounding left slightly above
            // their alpha.
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::min(255, p[k] * 255 / p[3]));
            const Point m = toMask.apply(Point{box.x + x + 0.5, box.y + y + 0.5});
            p[3] = static_cast<std::uint8_t>(
                std::lround(p[3] * maskValue(*mask.image, mask.useAlpha, m.x, m.y)));
        }
    SDL_Texture* shown =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
    if (shown) SDL_UpdateTexture(shown, nullptr, pixels.data().data(), box.w * 4);
    return shown;
}

// Copies the masked part of a layer to a texture of its own, as the layer's target is cleared for
// reuse. On success the copy is left as the render target, so the caller must set the target it
// wants next.
SDL_Texture* SdlPainter::copyOfBox(SDL_Texture* layer, const SDL_Rect& box)
{
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
    if (!copy) return nullptr;
    if (SDL_SetRenderTarget(renderer_, copy) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    // Without blending, colour and alpha arrive unchanged.
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, layer, &box, nullptr);
    return copy;
}

// Masks the innermost open layer, returns to the target below and draws the result there. On the
// way it may store the picture for showKeptLayer(). Does nothing when no layer is open.
void SdlPainter::endLayer(const LayerMask& mask)
{
    if (layers_.empty()) return;
    flush();
    const Layer layer = layers_.back();
    layers_.pop_back();
    // Outside the mask nothing of the layer shows, so only the mask's box is masked and drawn.
    const SDL_Rect box = layerBox(mask);
    if (box.w <= 0 || box.h <= 0) {
        SDL_SetRenderTarget(renderer_, layer.below);
        return;
    }
    // A picture is kept once the same draws come a second time, every image of them drawn.
    const MaskKey key = maskKey(mask, box);
    // With unchanged draws and mask, the first frame only records them, the second stores the
    // picture, and from the third showKeptLayer() finds it. If an image was left out, the picture
    // is not stored and the next drawing tries again.
    KeptLayer* kept = layer.owner ? &kept_[layer.owner] : nullptr;
    const bool keep = kept && kept->draws == layer.draws && kept->mask == key && leftOut_ == layer.leftOut;
    if (kept) {
        // The old picture goes in either case: it is out of date or about to be replaced. Its
        // pointer is cleared because endFrame() and the destructor would otherwise destroy it
        // again.
        dropTexture(kept->picture, kept->bytes);
        kept->picture = nullptr;
        kept->draws = layer.draws;
        kept->mask = key;
        kept->lastUsed = frame_;
    }
    SDL_Texture* picture = nullptr;
    if (layerNative_) {
        // The coverage goes onto the layer while that is still the render target; the copy to keep
        // is taken afterwards, so it is already masked.
        if (SDL_Texture* coverage = coverageTexture(mask, box))
            SDL_RenderCopy(renderer_, coverage, nullptr, &box);
        if (keep) picture = copyOfBox(layer.target, box);
        SDL_SetRenderTarget(renderer_, layer.below);
        // Set here on each pass, since copyOfBox() turns the layer's blending off and a reused
        // target may still have that mode.
        SDL_SetTextureBlendMode(layer.target, premultipliedOver());
        SDL_RenderCopy(renderer_, layer.target, &box, &box);
    } else {
        picture = maskOnCpu(mask, box);
        SDL_SetRenderTarget(renderer_, layer.below);
        if (picture) drawLayerPicture(picture, box);
    }
    if (!picture) return;
    if (!keep) {
        SDL_DestroyTexture(picture);
        return;
    }
    kept->picture = picture;
    kept->bytes = static_cast<std::size_t>(box.w) * box.h * 4;
    imageTextureBytes_ += kept->bytes;
}

// Returns true in all cases so that it can end the conditions in endFrame(): it runs only once the
// tests before it have chosen the entry for removal. For a null texture the bytes are not
// subtracted, as a kept layer without a picture added none.
bool SdlPainter::dropTexture(SDL_Texture* texture, std::size_t countedBytes)
{
    if (texture) {
        SDL_DestroyTexture(texture);
        imageTextureBytes_ -= countedBytes;
    }
    return true;
}

// Closes the frame for the caches. The counter advances first, so with keepFrames_ at 2 a texture
// last used in frame 10 survives the end of frame 11 and goes at the end of frame 12.
void SdlPainter::endFrame()
{
    ++frame_;
    uploadedThisFrame_ = 0;
    // Targets kept for as many layers as this frame drew.
    for (SDL_Texture* target : spareTargets_) SDL_DestroyTexture(target);
    // The targets used in this frame become the spares of the next; those left unused were
    // destroyed just above.
    spareTargets_.swap(usedTargets_);
    usedTargets_.clear();
    const auto old = [this](long long lastUsed) { return frame_ - lastUsed > keepFrames_; };
    // A texture also goes as soon as its image no longer exists, however recently it was drawn.
    for (auto* cache : {&imageTextures_, &premultipliedTextures_})
        std::erase_if(*cache, [&](const auto& e) {
            return (e.second.image.expired() || old(e.second.lastUsed)) &&
                   dropTexture(e.second.texture, e.second.bytes);
        });
    // Must follow the image caches: a scaled copy is dropped together with the texture of the
    // image it came from.
    std::erase_if(scaledTextures_, [&](const auto& e) {
        return (!imageTextures_.count(e.first.image) || old(e.second.lastUsed)) &&
               dropTexture(e.second.texture, e.second.bytes);
    });
    std::erase_if(kept_, [&](const auto& e) {
        return old(e.second.lastUsed) && dropTexture(e.second.picture, e.second.bytes);
    });
    std::erase_if(coverage_, [&](const auto& e) {
        return old(e.second.lastUsed) && dropTexture(e.second.texture, e.second.bytes);
    });
    std::erase_if(textures_,
                  [&](const auto& e) { return old(e.second.lastUsed) && dropTexture(e.second.texture, 0); });
    text_.endFrame();
}

} // namespace engine::sdl
