#pragma once

// PixelPainter: a Painter that rasterises into a PixelImage on the CPU, with no window or
// renderer. It draws meshes (per-vertex colours) and images (nearest pixel, any affine
// quad) with the four blend modes, and masked layers; texts are left to the platform's painters and skipped.
// Used to capture display objects into files and to test what the display kinds draw.

#include "engine/display/Painter.h"
#include "engine/media/PixelImage.h"

#include <memory>
#include <vector>

namespace engine {

class PixelPainter : public Painter
{
public:
    // `origin` is the content point that lands on the target's top-left pixel.
    explicit PixelPainter(PixelImage& target, Point origin = {});

    void drawMesh(const Mesh& mesh, BlendMode blend) override;
    void drawText(const Text&, const Affine&, double, BlendMode) override {}
    void drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                   const ImageQuad& quad, Color tint, BlendMode blend) override;
    bool beginLayer() override;
    void endLayer(const LayerMask& mask) override;

private:
    void blendPixel(int x, int y, const float* rgba, BlendMode blend);
    PixelImage* target_;
    Point origin_;
    std::vector<std::unique_ptr<PixelImage>> layers_;
    std::vector<PixelImage*> below_;
};

} // namespace engine
