#pragma once

// The battle's state as every copy of one battle must hold it, in named parts: each part is
// written as readable lines and hashed on its own, so two games whose hashes differ learn where.
//
//   const StateHash mine = hashBattleState(battle);          // every kStateHashEveryFrames frames
//   for (const std::string& part : differingParts(mine, theirs)) ...
//   const StateDump dump = dumpBattleState(battle);          // the same lines, for a desync file
//
// The hash is built from the dump's very lines, so whatever the dump shows the hash covers.
// Numbers are written exactly (shortest round-trip form), so any change of a bit shows.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class screenGame;

inline constexpr long long kStateHashEveryFrames = 24;

struct StatePart
{
    std::string name;
    std::uint64_t hash = 0;
};

struct StateHash
{
    long long frame = 0; // battleFrames when it was taken
    std::vector<StatePart> parts;
};

// Part name, then its lines.
using StateDump = std::vector<std::pair<std::string, std::vector<std::string>>>;

StateDump dumpBattleState(const screenGame& battle);
StateHash hashBattleState(const screenGame& battle);
StateHash hashOfDump(long long frame, const StateDump& dump);

// The names of the parts whose hashes differ, in the local order; a part only one side has
// counts as differing.
std::vector<std::string> differingParts(const StateHash& local, const StateHash& remote);

// The parts on one line, as a turn message carries them: "<part>=<hash>" joined by spaces. Read
// back for the frame it was sent for; nothing for a text of another form (a bad message).
std::string encodeStateHash(const StateHash& hash);
std::optional<StateHash> decodeStateHash(long long frame, const std::string& text);

// 16 lower-case hex digits, and back (false for anything else).
std::string hashText(std::uint64_t hash);
bool parseHashText(const std::string& text, std::uint64_t& hash);

} // namespace game
