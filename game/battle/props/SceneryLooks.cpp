/*
 * Puts a picture's holder group in its place and recolours it through its children.
 */
#include "game/battle/props/SceneryLooks.h"

#include "engine/display/Group.h"
#include "game/lib/ombrel.h"

namespace game {

std::shared_ptr<engine::Group> addPicture(App& app, engine::Group& group, const std::string& path, double x,
                                          double y)
{
    auto picture = newImage(app, group, path);
    picture->x = x;
    picture->y = y;
    return picture;
}

void blendPicture(engine::Group& picture, engine::BlendMode blend, std::optional<engine::Color> tint)
{
    // The look is set on the children, not on the holder, so an empty holder simply passes through
    // the loop unchanged.
    for (const auto& pixels : picture.children()) {
        pixels->blendMode = blend;
        if (tint) pixels->fillColor = *tint;
    }
}

} // namespace game
