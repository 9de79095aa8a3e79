#pragma once

// What the end of a battle pays and records: the resources (energy on every outcome; gold, one
// diamond and spell charges on a win), the mission's stars, the record the profile keeps, and the
// commander look shown in a loot box. Everything here changes the profile in memory only;
// saving is the caller's step.
//
//   EndRewards paid = payRewards(app, win, domain, map_name);   // draws, then pays
//   stats.stars = battleStars(stats);
//   login_obj_add_map(app, map_name, battleRecord(stats));

#include "game/battle/world/BattleStats.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct App;

// A commander shown in its own colours on a loot box; nothing of it is stored.
struct CommanderLook
{
    std::string id;
    double hue = 0;        // degrees, 15 to 360
    double saturation = 0; // 0 to 20
};

struct EndRewards
{
    double gold = 0, diamonds = 0, energy = 0;
    // The names (texts) of the spells drawn, in draw order; a spell at its cap is listed too.
    std::vector<std::string> spellDraws;
    // At most one look, on a win.
    std::vector<CommanderLook> looks;

    // The resources paid, those above 0, in the order gold, diamonds, energy.
    std::vector<std::pair<std::string, double>> lines() const;
};

// Draws the reward (energy 0..2; on a win the domain's mission gold, one diamond and one or two
// spell draws), adds a charge for each spell drawn below its cap, then adds the resources to the
// profile. A map without a known domain pays gold as AI level 0.
EndRewards payRewards(App& app, bool win, const std::optional<std::string>& domain,
                      const std::string& map_name);

// The spell draws alone (each a random spell; after each, a random real above 0.6 ends them).
void drawSpells(App& app, int draws, EndRewards& into);

// 1, plus 1 without a squad lost to final damage, plus 1 without a hive lost.
int battleStars(const BattleStats& stats);

// The record as the profile keeps it: its fields by name, the per-side counters keyed "1".."4",
// the snapshots under "1", "2" ... each with its per-side maps keyed by side.
nlohmann::json battleRecord(const BattleStats& stats);

// A random commander among those the profile owns, in a random colour; none when it owns none.
std::optional<CommanderLook> drawCommanderLook(App& app);

} // namespace game
