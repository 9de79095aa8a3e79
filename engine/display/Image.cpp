/*
 * Turns a picture, an optional effect and an optional mask into the pixels an image shows, and
 * hands them to the painter as a transformed quad. shownPixels() runs the effect first and the
 * mask on its result, both through the effect cache, so unchanged settings can reuse earlier work.
 * The source pixels are never written: masking works on a clone. Mask fields are also reachable by
 * name, and these names exist only while a mask is set.
 */
#include "engine/display/Image.h"

#include "engine/display/Tessellation.h"
#include "engine/display/Text.h"
#include "engine/media/Effects.h"
#include "engine/media/PixelImage.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::optional<double> maskProperty(const Mask* mask, std::string_view name)
{
    if (!mask) return std::nullopt;
    if (name == "maskX") return mask->maskX;
    if (name == "maskY") return mask->maskY;
    if (name == "maskScaleX") return mask->maskScaleX;
    if (name == "maskScaleY") return mask->maskScaleY;
    return std::nullopt;
}

bool setMaskProperty(Mask* mask, std::string_view name, double value)
{
    if (!mask) return false;
    double* field = name == "maskX"        ? &mask->maskX
                    : name == "maskY"      ? &mask->maskY
                    : name == "maskScaleX" ? &mask->maskScaleX
                    : name == "maskScaleY" ? &mask->maskScaleY
                                           : nullptr;
    if (field) *field = value;
    return field != nullptr;
}

std::unique_ptr<Mask> makeMask(std::shared_ptr<const PixelImage> image, MaskMode mode)
{
    if (!image) return nullptr;
    auto mask = std::make_unique<Mask>();
    mask->image = std::move(image);
    mask->mode = mode;
    return mask;
}

std::string maskKey(const Mask* mask)
{
    if (!mask || !mask->image) return {};
    char buffer[160];
    // The key holds all that changes the masked result. Seventeen significant digits tell any two
    // different doubles apart, so a slight move of the mask gets its own key.
    std::snprintf(buffer, sizeof buffer, "mask%llu/%d/%.17g/%.17g/%.17g/%.17g",
                  static_cast<unsigned long long>(mask->image->id()), static_cast<int>(mask->mode),
                  mask->maskX, mask->maskY, mask->maskScaleX, mask->maskScaleY);
    return buffer;
}

double maskValue(const PixelImage& m, bool useAlpha, double mx, double my)
{
    mx = std::floor(mx), my = std::floor(my);
    // Written as a negated test so that a NaN coordinate, which fails each comparison, counts as
    // outside.
    if (!(mx >= 0 && my >= 0 && mx < m.width() && my < m.height())) return 0;
    const std::uint8_t* mp = m.pixel(static_cast<int>(mx), static_cast<int>(my));
    const double a = mp[3] / 255.0;
    // The weights add up to 1, so opaque white gives 1 and opaque pure green 0.7152; a red pixel
    // with alpha 128 gives about 0.502 * 0.2126 = 0.107.
    return useAlpha ? a : a * (0.2126 * mp[0] + 0.7152 * mp[1] + 0.0722 * mp[2]) / 255.0;
}

std::shared_ptr<PixelImage> applyMask(const PixelImage& source, const Mask& mask)
{
    auto out = source.clone();
    const PixelImage& m = *mask.image;
    // Avoids dividing by zero. With 1e-9, pixels off the exact centre line land far outside the
    // mask picture and become transparent.
    const double sx = mask.maskScaleX != 0 ? mask.maskScaleX : 1e-9;
    const double sy = mask.maskScaleY != 0 ? mask.maskScaleY : 1e-9;
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x) {
            // Measures from the centre of the pixel to the shifted centre of the mask. For a
            // source 100 wide and a mask 50 wide at scale 2, x = 0 gives -49.5, then -24.75 + 25 =
            // 0.25, mask pixel 0; x = 99 gives 49.75, pixel 49.
            const double lx = x + 0.5 - out->width() / 2.0 - mask.maskX;
            const double ly = y + 0.5 - out->height() / 2.0 - mask.maskY;
            const double mx = std::floor(lx / sx + m.width() / 2.0),
                         my = std::floor(ly / sy + m.height() / 2.0);
            double factor = 0;
            if (mx >= 0 && my >= 0 && mx < m.width() && my < m.height()) {
                const std::uint8_t* mp = m.pixel(static_cast<int>(mx), static_cast<int>(my));
                const double a = mp[3] / 255.0;
                factor = mask.mode == MaskMode::alpha
                             ? a
                             : a * (0.2126 * mp[0] + 0.7152 * mp[1] + 0.0722 * mp[2]) / 255.0;
            }
            std::uint8_t* p = out->pixel(x, y);
            // Only alpha is scaled, and the colours stay as they were: alpha 200 with factor 0.5
            // becomes 100.
            p[3] = static_cast<std::uint8_t>(std::lround(p[3] * factor));
        }
    return out;
}

std::shared_ptr<const PixelImage> shownPixels(const std::shared_ptr<const PixelImage>& source,
                                              const FillEffect* effect, const Mask* mask)
{
    if (!source) return nullptr;
    std::shared_ptr<const PixelImage> result = source;
    if (effect) {
        // When the cache gives no picture for the effect, the source stays in use and the mask
        // still applies.
        if (auto applied = effectCache().apply(source, *effect)) result = applied;
    }
    if (mask && mask->image) {
        const std::shared_ptr<const PixelImage> input = result;
        // The key starts with the id of the picture after the effect, so the mask is cached per
        // input. A mask in motion makes a new key, and a new pass over the pixels, for each new
        // position.
        result = effectCache().get(std::to_string(input->id()) + "|" + maskKey(mask), [&] {
            return std::shared_ptr<const PixelImage>(applyMask(*input, *mask));
        });
    }
    return result;
}

void paintRegion(Painter& painter, const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                 const Bounds& box, const Affine& toContent, Color tint, BlendMode blend)
{
    if (!image || region.width <= 0 || region.height <= 0 || box.isEmpty()) return;
    ImageQuad quad;
    // Corners run around the box: top left, top right, bottom right, bottom left. They are moved
    // one by one, so rotation and skew survive, which a transformed Bounds would lose.
    quad.corners[0] = toContent.apply(Point{box.xMin, box.yMin});
    quad.corners[1] = toContent.apply(Point{box.xMax, box.yMin});
    quad.corners[2] = toContent.apply(Point{box.xMax, box.yMax});
    quad.corners[3] = toContent.apply(Point{box.xMin, box.yMax});
    painter.drawImage(image, region, quad, tint, blend);
}

ImageQuad textQuad(const Text& text, double w, double h, const Affine& toContent)
{
    const Bounds box = text.localBounds();
    // Slack is the width the lines leave free: a box of 200 with lines of 120 leaves 80, so
    // centred text starts 40 in and right-aligned text 80 in.
    const double slack = box.width() - w;
    const double left = box.xMin + (text.align() == TextAlign::center  ? slack / 2
                                    : text.align() == TextAlign::right ? slack
                                                                       : 0);
    ImageQuad quad;
    quad.corners[0] = toContent.apply(Point{left, box.yMin});
    quad.corners[1] = toContent.apply(Point{left + w, box.yMin});
    quad.corners[2] = toContent.apply(Point{left + w, box.yMin + h});
    quad.corners[3] = toContent.apply(Point{left, box.yMin + h});
    return quad;
}

Image::Image(std::shared_ptr<const PixelImage> pixels) : pixels_(std::move(pixels)) {}

std::shared_ptr<const PixelImage> Image::shown() const
{
    return shownPixels(pixels_, fillEffect.get(), mask_.get());
}

void Image::setMask(std::shared_ptr<const PixelImage> image, MaskMode mode)
{
    // A null image yields a null mask, so such a call acts like clearMask().
    mask_ = makeMask(std::move(image), mode);
}

Bounds Image::localBounds() const
{
    if (!pixels_) return anchoredBox(0, 0, anchorX, anchorY);
    return anchoredBox(pixels_->width(), pixels_->height(), anchorX, anchorY);
}

std::optional<double> Image::property(std::string_view name) const
{
    if (auto v = maskProperty(mask_.get(), name)) return v;
    return DisplayObject::property(name);
}

bool Image::setProperty(std::string_view name, double value)
{
    // Mask names are tried first; without a mask they fall through to the base class, which
    // refuses them.
    return setMaskProperty(mask_.get(), name, value) || DisplayObject::setProperty(name, value);
}

void Image::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    // Both pictures must be ready before shown() works on their pixels. Until then nothing is
    // drawn, and the mask is not asked about before the picture itself is ready.
    if (!pixels_ || !painter.ready(pixels_) || (mask_ && mask_->image && !painter.ready(mask_->image)))
        return;
    const auto image = shown();
    if (!image) return;
    // The region spans the processed pixels while the box comes from the original ones, so the
    // image keeps its place and size whatever was applied.
    paintRegion(painter, image, {0, 0, image->width(), image->height()}, localBounds(), toContent,
                withAlpha(fillColor, alpha), blendMode);
}

} // namespace engine
