#pragma once

// Pictures of the GUI kit: a resource image in a holder group (newImage), placed and scaled,
// its anchors set on the picture itself.

#include "engine/display/Group.h"
#include "engine/display/Image.h"

#include <memory>
#include <string>

namespace game {

struct App;

// The holder at (x, y) in `parent`, scaled by `scale`; the picture's (anchorX, anchorY) point
// lies on the holder's origin. A missing picture leaves the holder empty.
std::shared_ptr<engine::Group> placeImage(App& app, engine::Group& parent, const std::string& path, double x,
                                          double y, double scale, double anchorX = 0.5, double anchorY = 0.5);

// The picture inside a holder; null while it has none.
std::shared_ptr<engine::Image> pictureOf(const engine::Group& holder);

} // namespace game
