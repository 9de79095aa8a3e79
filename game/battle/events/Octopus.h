#pragma once

// map44: an octopus in the overlay layer whose tentacles pulse for ever and whose pupil looks at
// the mouse pointer once one has been seen.

#include "engine/display/Group.h"
#include "game/battle/events/MapEvents.h"

namespace game {

struct Octopus : MapEvent
{
    // The eye's place in the world: the octopus at (950, 500), its eye 46 right and 220 up.
    static constexpr double kEyeX = 996, kEyeY = 280;
    std::weak_ptr<engine::Group> pupil;
};

// The pupil's step toward the pointer: d^0.35 units along the eye-to-pointer line, with the
// pointer and the eye in screen units.
void lookAtPointer(screenGame& battle, engine::Group& pupil);

} // namespace game
