/*
 * Wraps a picture in a holder group: place and scale go on the holder, the anchors on the picture
 * inside, so moving the holder leaves them alone.
 */
#include "game/shell/gui/GuiImages.h"

#include "game/lib/ombrel.h"

namespace game {

std::shared_ptr<engine::Group> placeImage(App& app, engine::Group& parent, const std::string& path, double x,
                                          double y, double scale, double anchorX, double anchorY)
{
    auto holder = newImage(app, parent, path);
    holder->x = x;
    holder->y = y;
    holder->xScale = holder->yScale = scale;
    if (auto picture = pictureOf(*holder)) {
        picture->anchorX = anchorX;
        picture->anchorY = anchorY;
    }
    return holder;
}

std::shared_ptr<engine::Image> pictureOf(const engine::Group& holder)
{
    // Looks at direct children only and takes the first image; a picture nested in a deeper group
    // is not found.
    for (const auto& child : holder.children())
        if (auto picture = std::dynamic_pointer_cast<engine::Image>(child)) return picture;
    return nullptr;
}

} // namespace game
