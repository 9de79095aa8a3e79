#pragma once

// The computer sides' decision for a squad whose idle animation ended: whether to set off, and
// where to — by road to the hive of another side with the least path length, or, for light squads
// on air hives (or airborne ones), by air to the nearest such hive. No state of its own.
//
//   battle.hooks.unitDecision = [&battle](Squad& s) { return decideUnit(battle, s); };

#include "game/battle/BattleHooks.h"

namespace game {

class screenGame;
struct Squad;

UnitDecision decideUnit(screenGame& battle, Squad& squad);

} // namespace game
