#include "engine/display/MaskedGroup.h"

#include "engine/media/PixelImage.h"

namespace engine {

void MaskedGroup::setMask(std::shared_ptr<const PixelImage> image, MaskMode mode)
{
    mask_ = std::move(image);
    maskMode = mode;
}

std::optional<double> MaskedGroup::property(std::string_view name) const
{
    if (name == "maskX") return maskX;
    if (name == "maskY") return maskY;
    if (name == "maskScaleX") return maskScaleX;
    if (name == "maskScaleY") return maskScaleY;
    return Group::property(name);
}

bool MaskedGroup::setProperty(std::string_view name, double value)
{
    double* field = name == "maskX"        ? &maskX
                    : name == "maskY"      ? &maskY
                    : name == "maskScaleX" ? &maskScaleX
                    : name == "maskScaleY" ? &maskScaleY
                                           : nullptr;
    if (!field) return Group::setProperty(name, value);
    *field = value;
    return true;
}

void MaskedGroup::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    if (!mask_ || !painter.beginLayer()) return Group::paint(painter, toContent, alpha);
    Group::paint(painter, toContent, alpha);
    LayerMask layer;
    layer.image = mask_;
    layer.useAlpha = maskMode == MaskMode::alpha;
    const Affine place{maskScaleX,
                       0,
                       0,
                       maskScaleY,
                       maskX - maskScaleX * mask_->width() / 2.0,
                       maskY - maskScaleY * mask_->height() / 2.0};
    layer.maskToContent = toContent * place;
    painter.endLayer(layer);
}

} // namespace engine
