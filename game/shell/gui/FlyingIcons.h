#pragma once

#include "engine/display/Geometry.h"

#include <string>

namespace game {

struct App;

// Ten icons of the kind fly in the main group from a screen point to the top bar's icon of the
// kind, each after its own random delay, on random easings; each is removed on arrival. Nothing
// flies while no top bar icon of the kind is shown.
void flyIcons(App& app, const std::string& kind, engine::Point from);

} // namespace game
