/*
 * Builds the record of every side for a battle and answers skill lookups on it. makeGamePlayers
 * comes first, giving all sides computer defaults and then overlaying the player's;
 * setupDomainSides afterwards strengthens sides 2 and 3 in that same array.
 */
#include "game/battle/world/GamePlayers.h"

#include "game/shell/App.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void takeTint(GamePlayer& side, const GidStats& row)
{
    side.hue = row.hue;
    side.saturation = row.saturation;
}

// Levels up to 1 add nothing; level 4 adds (4 - 1) * 10 = 30 to both skills.
void addDamage(GamePlayer& side, double level)
{
    const double extra = std::max(0.0, level - 1) * 10;
    side.skills["dmg_light"] += extra;
    side.skills["dmg_heavy"] += extra;
}

} // namespace

bool isBattleSide(int side)
{
    return side >= 0 && side < kBattleSides;
}

GamePlayers makeGamePlayers(const App& app, bool ai, int player_gid, bool multiplayer)
{
    GamePlayers players;
    const Skills computer = commanders_calc_skills(app, true, 0);
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].ai = ai;
        players[i].skills = computer;
        // Sides without a colour row still get skills and the ai flag, but keep the default tint
        // and flag.
        if (i >= app.rules.gid_stats.size()) continue;
        const auto& row = app.rules.gid_stats[i];
        // Each side's pre-made tinted art must be the copy its hives and squads ask for, which
        // is its own colour row unless the domain set-up gives it another.
        takeTint(players[i], row);
        // Online every seat flies its own flag, the same on every player's game; no profile's.
        if (multiplayer && row.flag) players[i].flag = *row.flag;
    }
    // A player_gid outside the array throws here, and one without a colour row throws at the tint
    // below.
    GamePlayer& player = players.at(static_cast<std::size_t>(player_gid));
    const LoginObj& profile = app.login_obj;
    if (!multiplayer) {
        player.skills = commanders_calc_skills(app, false);
        player.light = profile.light;
        player.heavy = profile.heavy;
        player.flag = profile.flag.empty() ? "l2" : profile.flag;
    }
    player.ai = false;
    takeTint(player, app.rules.gid_stats.at(static_cast<std::size_t>(player_gid)));
    return players;
}

double setupDomainSides(const App& app, GamePlayers& players, const Domain& d, int wins)
{
    const Rules& rules = app.rules;
    // Every second win raises the level by one: ai_level 3 with 5 wins gives 3 + 2 = 5.
    const double level = d.ai_level + std::floor(wins / 2.0);
    GamePlayer& side2 = players[2];
    GamePlayer& side3 = players[3];

    const bool cidIsSide = d.cid && *d.cid >= 0 && *d.cid < static_cast<int>(rules.gid_stats.size());
    if (cidIsSide) {
        side2.cid = d.cid;
        takeTint(side2, rules.gid_stats[static_cast<std::size_t>(*d.cid)]);
    } else {
        takeTint(side2, rules.gid_stats[2]);
    }
    if (!d.light.empty()) side2.light = d.light;
    if (!d.heavy.empty()) side2.heavy = d.heavy;

    if (d.leader) {
        side2.flag = *d.leader;
        // Leader and sister skills are worked into the set the side already has, while a domain
        // without a leader replaces side 2's set and leaves side 3 alone.
        commanders_skills_add(rules, side2.skills, *d.leader, level);
        addDamage(side2, level);
        if (d.sister) {
            commanders_skills_add(rules, side2.skills, *d.sister, level);
            side3.flag = *d.sister;
            addDamage(side3, level);
            if (!d.light.empty()) side3.light = d.light;
            if (!d.heavy.empty()) side3.heavy = d.heavy;
            commanders_skills_add(rules, side3.skills, *d.leader, level);
            commanders_skills_add(rules, side3.skills, *d.sister, level);
            // Side 2 wears row 3 when cid is 3, so side 3 then takes row 2 and the two stay
            // distinguishable.
            takeTint(side3, rules.gid_stats[d.cid == 3 ? 2 : 3]);
        }
    } else {
        side2.skills = commanders_calc_skills(app, true, level);
    }
    if (d.flag) side2.flag = *d.flag;
    // Must follow the branches above, since one of them replaces the whole skill set. An absent
    // entry starts at 0, and a value already above the level is kept.
    double& barrier = side2.skills["barrier_home"];
    barrier = std::max(barrier, level);
    return level;
}

double getSkill(const GamePlayers& players, int side, const std::string& skill)
{
    if (!isBattleSide(side)) return 0;
    return skillOf(players[static_cast<std::size_t>(side)].skills, skill);
}

} // namespace game
