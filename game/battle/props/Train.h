#pragma once

// The train prop: an engine with four wagons in a row behind it, all wheels on the record's y. It
// runs along its line at 8 units per 20 ms and, once far enough past an edge, re-enters from either
// side with a new draw of wagons.

#include <memory>

namespace engine {
class Random;
}

namespace game {

class screenGame;
struct Mover;

// Adds the train to the props layer and the movers list.
std::shared_ptr<Mover> addTrain(screenGame& battle, double x, double y);
// True (and re-entered) once the train is `w` past the left or right edge of the world.
bool reenterTrainPastEdge(Mover& train, engine::Random& random);
// The wagons drawn anew: from the last wagon forward each is dropped with probability 1/2 until
// one stays; `w` = 300 + 600 j for the last wagon j kept, 2700 when none is.
void drawWagons(Mover& train, engine::Random& random);

} // namespace game
