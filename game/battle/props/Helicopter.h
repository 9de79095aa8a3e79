#pragma once

// The helicopter prop: it flies in from the left, lands on the record's place with its rotor
// slowing down, spins up again and takes off to the right, over and over until the battle ends.

#include <memory>

namespace engine {
class Group;
}

namespace game {

class screenGame;
struct MapProp;

// Adds the helicopter to the props layer and starts its cycle. The record's place is read at the
// start of every cycle, so a moved record is where it lands next.
std::shared_ptr<engine::Group> addHelicopter(screenGame& battle, const std::shared_ptr<MapProp>& record);

} // namespace game
