#pragma once

// One mission played headless from a stage's profile with the computer on the player's side too
// (as `--autoplay` plays it), to its end or to a cap of battle time.

#include <cstdint>
#include <filesystem>
#include <string>

namespace report {

struct BattleResult
{
    std::string result = "undecided"; // "win", "loss" or "undecided"
    double seconds = 0;               // battle time at the end (or at the cap)
    int hives = 0;                    // the player's hives at the end
    int peakHives = 0;                // the most the player held at once
    int mapHives = 0;                 // hives on the map
};

inline constexpr double kBattleCapSeconds = 20 * 60;

// `save` is the text of the profile ("save04.json") the battle starts from.
BattleResult playBattle(const std::filesystem::path& resources, const std::string& save,
                        const std::string& map, std::uint64_t seed, double capSeconds = kBattleCapSeconds);

// One line "<result> <seconds> <hives> <peak> <map hives>", and back; a line that does not read
// gives an undecided result with no time.
std::string resultLine(const BattleResult& r);
BattleResult parseResultLine(const std::string& line);

} // namespace report
