#pragma once

// PixelPainter: a Painter that rasterises into a PixelImage on the CPU, with no window or
// renderer. It draws meshes (per-vertex colours) and images (nearest pixel, any affine
// quad) with the four blend modes, and masked layers; texts only when the platform has
// installed a text pixel source (else they are left out).
// Used to capture display objects into files and to test what the display kinds draw.

#include "engine/display/Painter.h"
#include "engine/media/PixelImage.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The pixels of a text as the platform renders it: white glyphs on transparent, the size of
// the rendered text; null when there is nothing to draw.
using TextPixelSource = std::function<std::shared_ptr<const PixelImage>(const Text&)>;
// The source every PixelPainter draws texts with; an empty one (the default) leaves them out.
void setTextPixelSource(TextPixelSource source);

class PixelPainter : public Painter
{
public:
    // `origin` is the content point that lands on the target's top-left pixel.
    explicit PixelPainter(PixelImage& target, Point origin = {});

    void drawMesh(const Mesh& mesh, BlendMode blend) override;
    void drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend) override;
    void drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                   const ImageQuad& quad, Color tint, BlendMode blend) override;
    bool beginLayer() override;
    void endLayer(const LayerMask& mask) override;

private:
    void blendPixel(int x, int y, const float* rgba, BlendMode blend);
    bool copyUnscaled(const PixelImage& image, const ImageRegion& region, const Affine& toTarget, Color tint,
                      BlendMode blend);
    PixelImage* target_;
    Point origin_;
    std::vector<std::unique_ptr<PixelImage>> layers_;
    std::vector<PixelImage*> below_;
};

} // namespace engine
