#pragma once

// The battle's frame listener: one call per platform frame drives squads, hives, the fog over
// rooms, the removal of dead squads, the effect layers, the timed parts of other subsystems, the
// statistics snapshots with the win and loss test, and keyboard scrolling.
//
//   battleFrame(battle);        // installed as the screen's frame hook at the end of loading
//   endGame(battle, true);      // once; later calls do nothing and give false

#include <string>
#include <vector>

namespace game {

class screenGame;
struct Squad;

void battleFrame(screenGame& battle);

// Ends the battle once through the end hook (the end of battle); false, doing nothing, when it has
// already ended.
bool endGame(screenGame& battle, bool win);
// The record's `win`, `stars` 0 and `ended`, a log line and the outcome for the exit line.
void markBattleEnded(screenGame& battle, bool win);
bool battleEnded(const screenGame& battle);

// The light tags of a room whose lights are these node ids: "l<id>" for each, and
// "l<a>x<b>" / "l<b>x<a>" for each pair joined by a road.
std::vector<std::string> roomLightTags(const screenGame& battle, const std::vector<std::string>& lights);
// The tag a squad lights: "l<node>" standing on a node without a target, "l<target>x<node>" under
// way; empty when it has no node.
std::string squadLightTag(const Squad& squad);

// Publishes the battle's map, frames, seconds and result on the App for the exit line.
void recordOutcome(screenGame& battle);

} // namespace game
