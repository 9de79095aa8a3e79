#pragma once

// The battle's statistics record `battle_stats` (the screen's `stats`). The per-side counters
// hold the sides 1 to 4; counting for any other side does nothing.

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace game {

// One snapshot of the sides' strength: side (0 neutral) -> amount of its squads, its hives, its
// squads plus hives. A side is present only when something was counted for it.
struct BattleSnapshot
{
    std::map<int, double> nanos, hives, items;
};

struct BattleStats
{
    double timer = 0;
    double squads_kills = 0, squads_lost = 0, units_kills = 0, units_lost = 0;
    double hives_taken = 0, hives_lost = 0;
    std::array<double, 4> killed{}, lost{}, squads{}, population{};
    std::optional<bool> win;
    std::optional<int> stars;
    std::optional<bool> ended;
    // The snapshots kept, one per second of unpaused battle until the end.
    std::vector<BattleSnapshot> snapshots;

    // Adds to entry `side` (1..4) of a per-side counter; other sides are not counted.
    static void add(std::array<double, 4>& counter, int side, double amount)
    {
        if (side >= 1 && side <= 4) counter[static_cast<std::size_t>(side - 1)] += amount;
    }
    static double of(const std::array<double, 4>& counter, int side)
    {
        return side >= 1 && side <= 4 ? counter[static_cast<std::size_t>(side - 1)] : 0;
    }
};

} // namespace game
