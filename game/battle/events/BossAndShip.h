#pragma once

// map36: a boss flies in; when it dies a ship brings reinforcements and a second boss, and when
// that one dies a last boss lands and turns its hive into a tesla hive.

#include "engine/display/Group.h"
#include "game/battle/events/MapEvents.h"

#include <optional>

namespace game {

struct BattleNode;
struct Squad;

struct BossAndShip : MapEvent
{
    std::weak_ptr<engine::Group> ship;
    // Battle time left until the ship's reinforcements come, once it is on its way.
    std::optional<double> reinforceInMs;
    // The bosses flown in so far, first to last.
    std::vector<std::weak_ptr<Squad>> bosses;
};

// A squad of side 2 that flies straight down from the top edge onto the node, takes it if it can
// and lands.
Squad& flyIn(screenGame& battle, BattleNode& node, const std::optional<std::string>& utype, double strength);

} // namespace game
