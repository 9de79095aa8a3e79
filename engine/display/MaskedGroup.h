#pragma once

// MaskedGroup: a group drawn through a mask picture. The mask's centre sits at the group's
// origin, moved by (maskX, maskY) and scaled by maskScaleX/Y in the group's own units; the
// picture's luminance (or alpha) times its alpha scales what the children draw, and outside
// the picture nothing shows. Painters without layers draw the children unmasked.
//
//   auto panel = parent.add<MaskedGroup>();
//   panel->setMask(files.load(resources / "image/gui/linear_break.png"));
//   panel->setProperty("maskScaleX", 2);

#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace engine {

class MaskedGroup : public Group
{
public:
    void setMask(std::shared_ptr<const PixelImage> image, MaskMode mode = MaskMode::luminance)
    {
        mask_ = makeMask(std::move(image), mode);
    }
    void clearMask() { mask_.reset(); }
    Mask* mask() { return mask_.get(); }

    std::optional<double> property(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;

private:
    std::unique_ptr<Mask> mask_;
};

} // namespace engine
