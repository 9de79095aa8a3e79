#pragma once

// The online battle's set-up, held by the room so that every game builds the same battle: the
// seed of the battle's random source ("seed") and each player's side ("side<N>": unit types,
// colours and skills, as JSON text). The room's creator writes them, one property an update,
// before it marks the room "ready"; every game reads them when its battle is built.
//
//   if (auto next = nextSetupProperty(app, actors)) setRoomProperty(app, next->first, next->second);
//   applyRoomSetup(battle);   // in an online battle's construction

#include "engine/net/realtime/Wire.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace game {

struct App;
struct Rules;
class screenGame;

struct SideSetup
{
    std::optional<std::string> light, heavy;
    double hue = 0, saturation = 0;
    std::map<std::string, double> skills; // on top of the level-0 computer skills (all 0)
};

// "side<N>" for N in 1..8, and back; none for any other key.
std::string sideSetupKey(int side);
std::optional<int> sideOfSetupKey(const std::string& key);

std::string sideSetupText(const SideSetup& setup);
// None, with the reason, for text that is not a set-up: a unit type the rules lack, a colour out
// of range, an unknown skill or a value that is not a finite number of sensible size.
std::optional<SideSetup> parseSideSetup(const std::string& text, const Rules& rules,
                                        std::string* why = nullptr);

// Fair for every side alike: the rules' own unit types and colours of the side, no skills.
SideSetup defaultSideSetup(int side);

// The creator's next property to write, or none once the seed and every actor's side are set.
std::optional<std::pair<std::string, engine::wire::Value>> nextSetupProperty(App& app,
                                                                             const std::set<int>& actors);

// Seeds the online battle and sets every side of the room's set-up (records and colour rows); a
// missing seed or side is logged and takes a fallback every game shares.
void applyRoomSetup(screenGame& battle);

} // namespace game
