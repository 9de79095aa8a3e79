#pragma once

// Paints the display list through an SDL_Renderer (a window's, or a software renderer on a
// surface). Untextured triangles are batched into one SDL_RenderGeometry call until the blend
// mode changes or a text or image is drawn. Blends the renderer cannot draw (overlay always;
// screen where custom modes are refused; add and multiply of untextured geometry in the
// software renderer, which fills axis-aligned quads unblended) are drawn on the CPU over the
// pixels read back from the target.
//
// Fast paths of the software renderer, where SDL blends scaled copies pixel by pixel in a slow
// blitter: images drawn upright are copied from a copy scaled once to the size they are drawn at
// (sampled as SDL samples; kept while it is used), and opaque images drawn plainly are copied
// without blending. `fastPaths` off draws every image as textured triangles (for comparisons). Text textures
// are cached per rendered surface, image textures per PixelImage; both are dropped when unused for a while
// (endFrame), image textures also as soon as their image is gone.
//
//   SdlPainter painter(renderer, rasterizer);
//   painter.renderFrame(runtime.stage(), Color{0, 0, 0, 1});   // clear, draw, flush
//   SDL_RenderPresent(renderer);

#include "engine/display/Group.h"
#include "engine/display/Painter.h"
#include "engine/media/PixelPainter.h"
#include "engine/platform/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine::sdl {

class SdlPainter : public Painter
{
public:
    SdlPainter(SDL_Renderer* renderer, TextRasterizer& text, int keepFrames = 120);
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;
    ~SdlPainter() override;

    // Clears to `background`, draws the tree and flushes; then ages the caches.
    void renderFrame(const DisplayObject& root, Color background);

    void drawMesh(const Mesh& mesh, BlendMode blend) override;
    void drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend) override;
    void drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                   const ImageQuad& quad, Color tint, BlendMode blend) override;
    // Layers render into a target texture (one per layer of a frame, kept for the next frame) and
    // are masked in the mask's box: where the renderer blends with custom factors (a GPU's) by a
    // texture of the mask's values made once per place, so no frame waits for pixels read back;
    // elsewhere (the software renderer) read back and masked on the CPU. A layer drawn twice with the
    // same draws is kept as a picture and shown from it while its draws stay the same.
    bool beginLayer() override;
    void endLayer(const LayerMask& mask) override;
    bool keepsLayers() const override { return true; }
    bool showKeptLayer(const void* owner, std::uint64_t draws, const LayerMask& mask) override;
    void flush();

    // When set, images whose pixels are still to be decoded are handed to it (once each) and
    // left out until they are ready, so no frame waits for a decoder, and new textures are
    // uploaded a few megabytes a frame, the others left out until a later frame; unset, every
    // image is decoded and uploaded when first drawn.
    std::function<void(const std::shared_ptr<const PixelImage>&)> prepareInBackground;
    bool ready(const std::shared_ptr<const PixelImage>& image) override;

    // Bytes held by image textures, scaled copies included (for the debug overlay).
    std::size_t imageTextureBytes() const { return imageTextureBytes_; }
    bool fastPaths = true;

private:
    // Whether the renderer draws the blend itself (else drawOnCpu does).
    bool nativeBlend(BlendMode blend, bool textured) const;
    // Reads the target's pixels under `box` back, lets `draw` paint over them on the CPU and
    // puts them back.
    void drawOnCpu(const Bounds& box, const std::function<void(PixelPainter&)>& draw);
    SDL_Texture* textureFor(const TextRasterizer::Rendered& rendered);
    // Draws the texture's `uv` part (fractions) over the quad.
    void drawQuad(SDL_Texture* texture, const ImageQuad& quad, const SDL_FRect& uv, Color color,
                  BlendMode blend);
    void endFrame();
    // Destroys a texture (if any) whose bytes imageTextureBytes_ counts; true, for erase_if.
    bool dropTexture(SDL_Texture* texture, std::size_t countedBytes);

    SDL_Renderer* renderer_;
    TextRasterizer& text_;
    bool software_ = false;
    bool screenNative_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    BlendMode batchBlend_ = BlendMode::normal;
    struct CachedTexture
    {
        SDL_Texture* texture;
        long long lastUsed;
    };
    std::map<std::uint64_t, CachedTexture> textures_;
    struct ImageTexture
    {
        SDL_Texture* texture;
        std::weak_ptr<const PixelImage> image;
        long long lastUsed;
        std::size_t bytes;
        bool opaque; // every pixel's alpha is 255
        std::uint64_t id;
    };
    // The image's texture; `premultiply`: its colours times their alpha (for screen blending).
    ImageTexture* imageTexture(const std::shared_ptr<const PixelImage>& image, bool premultiply = false);
    std::map<std::uint64_t, ImageTexture> imageTextures_, premultipliedTextures_;
    // A region of an image scaled to a whole-pixel size.
    struct ScaledKey
    {
        std::uint64_t image;
        int x, y, w, h, width, height;
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct ScaledTexture
    {
        SDL_Texture* texture;
        long long lastUsed;
        std::size_t bytes;
    };
    SDL_Texture* scaledTexture(const PixelImage& image, const ScaledKey& key);
    // Draws an upright image region with the fast paths; false when the quad is not upright.
    bool drawUpright(const PixelImage& image, const ImageTexture& source, const ImageRegion& region,
                     const ImageQuad& quad, Color tint, BlendMode blend);
    std::map<ScaledKey, ScaledTexture> scaledTextures_;
    std::set<std::uint64_t> preparing_; // handed to prepareInBackground, not ready yet
    std::size_t uploadedThisFrame_ = 0;
    std::size_t imageTextureBytes_ = 0;
    struct Layer
    {
        SDL_Texture* target;
        SDL_Texture* below;
        const void* owner; // null: not to be kept
        std::uint64_t draws;
        std::size_t leftOut; // leftOut_ when the layer began
    };
    std::vector<Layer> layers_;
    // Layer targets of the output's size: those drawn last frame, to be taken again, and this frame's.
    std::vector<SDL_Texture*> spareTargets_, usedTargets_;
    bool layerNative_ = false;
    // Images left out of a frame so far (not decoded yet, or past the frame's uploads).
    std::size_t leftOut_ = 0;
    // A mask at its place over a layer's box.
    struct MaskKey
    {
        std::uint64_t image = 0;
        bool useAlpha = false;
        double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
        int x = 0, y = 0, w = 0, h = 0;
        auto operator<=>(const MaskKey&) const = default;
    };
    static MaskKey maskKey(const LayerMask& mask, const SDL_Rect& box);
    // The output's pixels the mask covers; empty when it covers none.
    SDL_Rect layerBox(const LayerMask& mask) const;
    // The mask's values over the box in the alpha channel.
    SDL_Texture* coverageTexture(const LayerMask& mask, const SDL_Rect& box);
    std::map<MaskKey, ScaledTexture> coverage_;
    // Reads the current target's box back and masks it on the CPU (straight colours).
    SDL_Texture* maskOnCpu(const LayerMask& mask, const SDL_Rect& box);
    SDL_Texture* copyOfBox(SDL_Texture* layer, const SDL_Rect& box);
    void drawLayerPicture(SDL_Texture* picture, const SDL_Rect& box);
    struct KeptLayer
    {
        std::uint64_t draws = 0;
        MaskKey mask;
        SDL_Texture* picture = nullptr; // once the same draws came twice
        std::size_t bytes = 0;
        long long lastUsed = 0;
    };
    std::map<const void*, KeptLayer> kept_;
    // Set by showKeptLayer for the layer that follows.
    const void* nextOwner_ = nullptr;
    std::uint64_t nextDraws_ = 0;
    long long frame_ = 0;
    int keepFrames_;
};

SDL_BlendMode toSdlBlend(BlendMode mode);

} // namespace engine::sdl
