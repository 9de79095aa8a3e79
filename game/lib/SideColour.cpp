#include "game/lib/SideColour.h"

#include "engine/media/Effects.h"

namespace game {

engine::Color sideColour(double hue, double saturation)
{
    // The tint cache's two passes, in its order.
    const auto turn = engine::makeEffect("hue", {{"angle", hue}});
    const auto saturate = engine::makeEffect("saturate", {{"intensity", saturation}});
    return engine::effectColour(engine::effectColour(kArtTeamColour, turn.get()), saturate.get());
}

} // namespace game
