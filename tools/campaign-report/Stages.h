#pragma once

// The campaign as a player meets it: the domains in the order the world map opens them, each
// domain's missions in its own order, and at each mission the profile the player arrives with.
// Every earlier mission has been won once with 2 stars through the battle's own end (rewards,
// experience, record, the way out that grants a domain's leader), and between battles the player
// spends as PlainPlayer.h says.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace report {

struct Stage
{
    int number = 0; // 1, 2, ... in campaign order
    std::string domain;
    std::string map;  // "map11"
    std::string save; // the text of "save04.json" on arriving
    // The chosen commanders with their levels on arriving, "l2 3, h1 1".
    std::string commanders;
};

// The stages of the campaign from a new profile, on the resources folder given: the first
// `count`, or with `wanted` those of the maps named ("map11"), the walk ending at the last of
// them. Throws std::runtime_error when a mission's battle does not open.
std::vector<Stage> walkCampaign(const std::filesystem::path& resources,
                                std::size_t count = std::numeric_limits<std::size_t>::max(),
                                const std::set<std::string>& wanted = {});

} // namespace report
