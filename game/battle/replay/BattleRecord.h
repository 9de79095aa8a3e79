#pragma once

// A battle as a file: what built it (map document, seed, side, the profile or the room's set-up),
// every command applied, the state hashes every kStateHashEveryFrames frames and the end. A replay
// builds the same battle from it and applies the same commands at the same frames.
//
//   const std::string text = writeBattleRecord(record);             // JSON
//   std::string why;
//   if (auto read = readBattleRecord(text, why)) replay(*read);
//   else log("replay: " + why);                                      // "not a battle record" ...
//
// Reading checks every field a replay goes by, since the file comes from outside: a map name
// that is a map name, a side of the battle, commands in the order of application, hashes of
// whole hashed frames.

#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/StateHash.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr int kBattleRecordVersion = 1;

struct BattleRecordEnd
{
    std::string result; // "win", "loss", "undecided" (the run ended first)
    long long frames = 0;
    double seconds = 0;
};

struct BattleRecord
{
    std::string build;                                     // the game version and compiler that played it
    std::string map;                                       // "map<N>"
    nlohmann::json mapDocument = nlohmann::json::object(); // the map file as the battle read it
    std::uint64_t seed = 0;                                // the battle's random source
    int side = 1;                                          // the player's side
    bool online = false;
    bool autoplay = false;
    // Single-player: the profile as the battle opened (sides, skills, spells follow it).
    nlohmann::json profile = nlohmann::json::object();
    // Online: the room's set-up, {"seed": N, "sides": {"<side>": "<set-up text>"}}.
    nlohmann::json room = nlohmann::json::object();
    std::vector<BattleCommand> commands; // in the order of application
    std::vector<StateHash> hashes;       // by frame
    std::optional<BattleRecordEnd> end;
};

// The build a record is compared against: the game version and the compiler.
std::string recordBuild(const std::string& version);

std::string writeBattleRecord(const BattleRecord& record);
// Nothing, with `why` set, for a text that is not a well-formed record of this version.
std::optional<BattleRecord> readBattleRecord(std::string_view text, std::string& why);

nlohmann::json commandsToJson(const std::vector<BattleCommand>& commands);

} // namespace game
