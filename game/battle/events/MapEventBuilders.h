#pragma once

// One builder per scripted map, each in its own file. The registry (MapEvents.cpp) has checked the
// nodes a builder names before it runs. A builder returns the event it built.

#include <memory>
#include <numbers>
#include <string>

namespace game {

class screenGame;
struct MapEvent;

std::shared_ptr<MapEvent> buildMoltenMetal(screenGame& battle); // map21
std::shared_ptr<MapEvent> buildOctopus(screenGame& battle);     // map44
std::shared_ptr<MapEvent> buildFlyerOnHold(screenGame& battle); // map5
std::shared_ptr<MapEvent> buildVirus(screenGame& battle);       // map25
std::shared_ptr<MapEvent> buildBossAndShip(screenGame& battle); // map36
std::shared_ptr<MapEvent> buildFlames(screenGame& battle);      // map45
std::shared_ptr<MapEvent> buildHotelSign(screenGame& battle);   // map17
std::shared_ptr<MapEvent> buildFallingSign(screenGame& battle); // map19

// Shared by the builders: a radio line of the text key with a commander's face; a blast of the
// effect family ("blast_red_", "blast_blue_") with a random member 1..3 in the top effect layer.
void radioLine(screenGame& battle, const std::string& key, const std::string& face, double ms);
void addBlast(screenGame& battle, const std::string& family, double x, double y);
inline double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

} // namespace game
