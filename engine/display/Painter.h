#pragma once

// The drawing back end the display list paints through. Shapes tessellate themselves into
// triangles in content coordinates (see Tessellation.h); the platform turns them into
// SDL_RenderGeometry calls and draws texts with its fonts. Images and sprites hand over a
// region of a PixelImage (effects and masks already applied) and the four corners it covers.

#include "engine/display/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class PixelImage;
class Text;

// With straight-alpha source s (alpha a) over destination d, per colour channel:
// add d + s a; multiply d (s a + 1 - a); screen 1 - (1 - d)(1 - s a); overlay mixes d towards
// 2 s d (d < 0.5) or 1 - 2 (1 - s)(1 - d) by a. Renderers that lack a mode draw it on the CPU.
enum class BlendMode
{
    normal,
    add,
    multiply,
    screen,
    overlay
};

struct Vertex
{
    float x = 0, y = 0;
    Color color;
};

// Triangles: every three indices into `vertices` make one.
struct Mesh
{
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void clear()
    {
        vertices.clear();
        indices.clear();
    }
};

// A rectangle of an image, in pixels.
struct ImageRegion
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a region lands, in content coordinates: its top-left, top-right, bottom-right and
// bottom-left corners.
struct ImageQuad
{
    Point corners[4];
};

// A mask over a layer: each content point takes the luminance (or alpha) times the alpha
// of the mask pixel that `maskToContent` maps onto it; outside the mask nothing shows.
struct LayerMask
{
    std::shared_ptr<const PixelImage> image;
    bool useAlpha = false;
    Affine maskToContent;
};

class Painter
{
public:
    virtual ~Painter() = default;
    virtual void drawMesh(const Mesh& mesh, BlendMode blend) = 0;
    // `toContent` maps the text's local coordinates (its measured box, see Text) to content.
    virtual void drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend) = 0;
    // `tint` multiplies the image's colours and alpha (the object's fill colour with its
    // alpha folded in). The image is shared so a painter may keep a texture for it while it lives.
    virtual void drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                           const ImageQuad& quad, Color tint, BlendMode blend)
    {
        (void)image, (void)region, (void)quad, (void)tint, (void)blend;
    }

    // Whether the image's pixels may be drawn now. A painter that must not wait for pixels still
    // being decoded (a window's) answers false for those, has them made in the background and
    // draws the image once they are there; others make them now and answer true.
    virtual bool ready(const std::shared_ptr<const PixelImage>& image)
    {
        (void)image;
        return true;
    }

    // Layers: after beginLayer() returns true, drawing goes to an offscreen layer until
    // endLayer(), which shows the layer through the mask. A painter without layers returns
    // false and its caller draws straight through, unmasked.
    virtual bool beginLayer() { return false; }
    virtual void endLayer(const LayerMask& mask) { (void)mask; }

    // Kept layers: a painter that keeps pictures of layers answers keepsLayers(). The layer's owner
    // then hashes its draws (DrawHash) first and calls showKeptLayer, which shows the picture kept for
    // the same owner, draws and mask and answers true; or answers false, and the owner's next layer
    // (beginLayer .. endLayer) is drawn and may be kept.
    virtual bool keepsLayers() const { return false; }
    virtual bool showKeptLayer(const void* owner, std::uint64_t draws, const LayerMask& mask)
    {
        (void)owner, (void)draws, (void)mask;
        return false;
    }

    // A mesh the shapes fill and hand back through drawMesh, reused to avoid allocations.
    Mesh& scratch()
    {
        scratch_.clear();
        return scratch_;
    }

private:
    Mesh scratch_;
};

} // namespace engine
