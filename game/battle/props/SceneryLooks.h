#pragma once

// Pictures of the scenery and the scripted maps: a picture file in its own holder group (empty while
// the art is missing), blended or tinted as a whole.

#include "engine/display/Geometry.h"
#include "engine/display/Painter.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Group;
}

namespace game {

struct App;

// The picture centred on (x, y) of the group.
std::shared_ptr<engine::Group> addPicture(App& app, engine::Group& group, const std::string& path,
                                          double x = 0, double y = 0);
// Blends the picture's pixels with what lies below, tinted by the colour when one is given.
void blendPicture(engine::Group& picture, engine::BlendMode blend,
                  std::optional<engine::Color> tint = std::nullopt);

} // namespace game
