/*
 * Draws a group's children into an offscreen layer and shows it through a mask, falling back to
 * plain group drawing when there is no mask or no layer.
 */
#include "engine/display/MaskedGroup.h"

#include "engine/display/DrawHash.h"
#include "engine/media/PixelImage.h"

namespace engine {

std::optional<double> MaskedGroup::property(std::string_view name) const
{
    if (auto v = maskProperty(mask_.get(), name)) return v;
    return Group::property(name);
}

bool MaskedGroup::setProperty(std::string_view name, double value)
{
    return setMaskProperty(mask_.get(), name, value) || Group::setProperty(name, value);
}

void MaskedGroup::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    if (!mask_) return Group::paint(painter, toContent, alpha);
    const Mask& m = *mask_;
    LayerMask layer;
    layer.image = m.image;
    layer.useAlpha = m.mode == MaskMode::alpha;
    // Maps mask pixels to group units with the picture's centre on (maskX, maskY): a 200-pixel
    // width at scale 2 and maskX 10 starts at -190, so pixel 100 lands on 10.
    const Affine place{m.maskScaleX,
                       0,
                       0,
                       m.maskScaleY,
                       m.maskX - m.maskScaleX * m.image->width() / 2.0,
                       m.maskY - m.maskScaleY * m.image->height() / 2.0};
    layer.maskToContent = toContent * place;
    if (painter.keepsLayers()) {
        // This first pass over the children only hashes their draws, so an unchanged layer can be
        // shown again without being redrawn.
        DrawHash draws(painter);
        Group::paint(draws, toContent, alpha);
        if (painter.showKeptLayer(this, draws.value(), layer)) return;
    }
    if (!painter.beginLayer()) return Group::paint(painter, toContent, alpha);
    Group::paint(painter, toContent, alpha);
    painter.endLayer(layer);
}

} // namespace engine
