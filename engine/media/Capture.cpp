/*
 * Draws one object into a new image the size of its local box, and can save that image as a PNG.
 */
#include "engine/media/Capture.h"

#include "engine/media/PixelPainter.h"

#include <cmath>

namespace engine {

std::shared_ptr<PixelImage> captureObject(const DisplayObject& object)
{
    const Bounds box = object.localBounds();
    // Half a unit is the least that lround() turns into a pixel, so the image is at least 1 x 1.
    if (box.isEmpty() || box.width() < 0.5 || box.height() < 0.5) return nullptr;
    const Affine own = object.localTransform();
    // A transform that flattens the object, such as a zero scale, has no inverse to undo it with.
    if (std::fabs(own.determinant()) < 1e-12) return nullptr;
    auto target = std::make_shared<PixelImage>(static_cast<int>(std::lround(box.width())),
                                               static_cast<int>(std::lround(box.height())));
    PixelPainter painter(*target, Point{box.xMin, box.yMin});
    // render() applies the object's own transform; undo it so the local box maps 1:1.
    object.render(painter, own.inverse(), 1);
    return target;
}

bool captureToPng(const DisplayObject& object, const std::filesystem::path& file)
{
    auto pixels = captureObject(object);
    return pixels && savePng(*pixels, file);
}

} // namespace engine
