#pragma once

// The battle's inputs besides sends, each a battle command so every copy of an online battle (and
// a replay) applies it at the same frame:
//   "spell"   a cast (game/battle/spells/SpellCommand.h);
//   "quake"   "<gid>,<same>": the quake button's quake on the squads whose side passes the filter;
//   "upgrade" "<hive id>": the double touch that upgrades an own hive.
//
//   addPlayerCommandKinds(battle);             // installBattleHooks
//   issueCommand(battle, "upgrade", hive._id);

#include <string>

namespace game {

class screenGame;

void addPlayerCommandKinds(screenGame& battle);

std::string quakeText(int gid, bool same);

} // namespace game
