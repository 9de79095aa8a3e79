#pragma once

#include "game/shell/rules/Progression.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct App;
struct Domain;

// A side's record in one battle. Sides are 0 (neutral) to 8.
struct GamePlayer
{
    std::string flag = "rnd"; // "image/flags/<flag>.png"
    double hue = 0, saturation = 0;
    bool ai = true;
    double uuid = 1; // the side's counter for squad ids
    Skills skills;
    std::optional<std::string> light, heavy;
    // The side whose colours this side's hives and squads wear instead of its own.
    std::optional<int> cid;
};

inline constexpr int kBattleSides = 9;
using GamePlayers = std::array<GamePlayer, kBattleSides>;

bool isBattleSide(int side);

// Every side at its defaults (level-0 computer skills, `ai` as given), then the player's side
// from the profile. Online, the player's side keeps the defaults (the room's set-up follows) and
// every side flies its seat's flag: every player's game must make the same battle for every side.
GamePlayers makeGamePlayers(const App& app, bool ai, int player_gid, bool multiplayer = false);

// Strengthens the computer sides 2 and 3 from the domain, `wins` being the maps of that domain
// the player has won. Returns the computer sides' level.
double setupDomainSides(const App& app, GamePlayers& players, const Domain& domain, int wins);

// The side's value of the skill, 0 when absent or for a side out of range.
double getSkill(const GamePlayers& players, int side, const std::string& skill);

} // namespace game
