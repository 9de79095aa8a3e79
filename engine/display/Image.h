#pragma once

// Image: a PixelImage shown at its natural size (width x height pixels = units), placed by
// its anchors (default: centred on x, y), its colours multiplied by fillColor (white). A fillEffect (see
// engine/media/Effects.h) and a mask are applied to the pixels on the CPU and cached, so a still image costs
// them once.
//
// Mask: the mask picture's luminance (or alpha) times its alpha scales the image's alpha.
// Its centre sits at the centre of the image box, moved by (maskX, maskY) and scaled by
// maskScaleX/Y, all in the image's own units; outside the mask picture nothing shows.
//
//   auto flag = group->add<Image>(files.load(resources / "image/flags/l2.png"));
//   flag->fillEffect = makeEffect("brightness", {{"intensity", 0.3}});   // engine/media/Effects.h
//   flag->setMask(files.load(resources / "image/masks/rect.png"));

#include "engine/display/DisplayObject.h"

#include <memory>

namespace engine {

class PixelImage;

enum class MaskMode
{
    luminance,
    alpha
};

struct Mask
{
    std::shared_ptr<const PixelImage> image;
    MaskMode mode = MaskMode::luminance;
    double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;
};

// The mask's value at mask pixel coordinates (mx, my): luminance (or alpha) times alpha,
// 0 outside the picture.
double maskValue(const PixelImage& mask, bool useAlpha, double mx, double my);

// The mask's numeric properties by name ("maskX", "maskY", "maskScaleX", "maskScaleY"), for
// the kinds that carry a mask; none / false for other names or no mask.
std::optional<double> maskProperty(const Mask* mask, std::string_view name);
bool setMaskProperty(Mask* mask, std::string_view name, double value);
// A new mask of the picture, or null for no picture.
std::unique_ptr<Mask> makeMask(std::shared_ptr<const PixelImage> image, MaskMode mode);

// The key of a mask for pixel caches ("" for none).
std::string maskKey(const Mask* mask);
// `source` with the mask applied, the mask centred on the source's centre.
std::shared_ptr<PixelImage> applyMask(const PixelImage& source, const Mask& mask);
// The source with the effect and the mask applied, through the effect cache; the source
// itself when there is neither (or the effect is unknown).
std::shared_ptr<const PixelImage> shownPixels(const std::shared_ptr<const PixelImage>& source,
                                              const FillEffect* effect, const Mask* mask);
// Paints `region` of the image over `box` (local units) with the transform.
void paintRegion(Painter& painter, const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                 const Bounds& box, const Affine& toContent, Color tint, BlendMode blend);

class Text;
// Where a text's rendered lines (w x h) land: at the top of its box, placed across by the
// alignment (the box is wider with a wrap width).
ImageQuad textQuad(const Text& text, double w, double h, const Affine& toContent);

class Image : public DisplayObject
{
public:
    explicit Image(std::shared_ptr<const PixelImage> pixels);

    const std::shared_ptr<const PixelImage>& pixels() const { return pixels_; }
    // The pixels as drawn, effect and mask applied.
    std::shared_ptr<const PixelImage> shown() const;

    void setMask(std::shared_ptr<const PixelImage> image, MaskMode mode = MaskMode::luminance);
    void clearMask() { mask_.reset(); }
    Mask* mask() { return mask_.get(); }

    Bounds localBounds() const override;
    std::optional<double> property(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;

private:
    std::shared_ptr<const PixelImage> pixels_;
    std::unique_ptr<Mask> mask_;
};

} // namespace engine
