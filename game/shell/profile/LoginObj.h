#pragma once

#include "game/shell/profile/StoredRecord.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game {

// The player profile. A default-built record is the new player.
struct LoginObj
{
    std::string domain = "jungle";
    std::string light = "l2";
    std::optional<std::string> heavy;
    int gid = 1;
    double hue = 0; // degrees
    double saturate = 1;
    std::string flag = "l2";
    double gold = 5000;
    double diamonds = 0;
    double energy = 100;
    double energymax = 100;
    // Clock time in whole seconds from which the next energy point counts.
    std::optional<double> energy_date;
    // Map name ("map" + N) to the statistics record of its last win; kept as the battle wrote it.
    std::map<std::string, StoredRecord> maps_stats;
    // Named whole-number counters; an absent counter reads 0.
    std::map<std::string, long long> items{{"commander_l2", 1}};
    bool option_zoom = false;
    bool option_lock = false;
    bool option_sent = false;
    // Fields of a stored profile this version does not know, written back unchanged.
    nlohmann::json unknown = nlohmann::json::object();
};

// "settings.json": the GUI scale and the settings of the installation.
struct SettingsObj
{
    // The GUI scale at the last save.
    std::optional<double> scale;
    // Base address of downloadable art, ending in "/"; none: no downloads.
    std::optional<std::string> asset_url;
    // Cap of the tinted copies in the documents folder, in megabytes.
    std::optional<double> tint_cache_mb;
    // The menu's community chat link (an http or https address); none: no link.
    std::optional<std::string> community_url;
    // The realtime service's name server, "HOST:PORT"; none: 127.0.0.1:5058.
    std::optional<std::string> relay;
    // Frames between an online battle's input and the frame every game applies it at (2..24).
    std::optional<int> input_delay;
    // Fields this version does not know, and values it cannot use, written back unchanged.
    nlohmann::json unknown = nlohmann::json::object();
};

// Settings given on the command line; each wins over its "settings.json" value.
struct SettingFlags
{
    std::optional<std::string> asset_url;
    std::optional<double> tint_cache_mb;
    std::optional<std::string> community_url;
    bool relay = false; // --relay was given: app.relay is set already
};

// What the resource operations tell the shown top bar; empty while no bar is shown.
struct ResourceHooks
{
    std::function<void(const std::string& kind)> blink;
    // Sets the bar's number of the kind (the new value, rounded down).
    std::function<void(const std::string& kind, double value)> showValue;
};

} // namespace game
