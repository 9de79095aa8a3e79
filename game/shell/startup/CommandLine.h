#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What the command line asks of a run.
struct LaunchOptions
{
    std::filesystem::path resources;
    std::filesystem::path documents;
    bool headless = false;
    long long frames = 0; // 0: until the window closes
    std::filesystem::path screenshot;
    std::uint64_t seed = 1;
    bool simulator = false;
    std::string build = "android";
    std::optional<std::string> map; // opens that battle after loading
    bool autoplay = false;
    std::filesystem::path log;
    std::optional<std::string> assetUrl;     // base address of downloadable art, ending in "/"
    std::optional<double> tintCacheMb;       // cap of the tinted copies, megabytes
    std::optional<std::string> communityUrl; // the menu's community chat link
    // The realtime service's name server; unset: the setting's default.
    std::optional<std::string> relayHost;
    std::uint16_t relayPort = 0;
    // Every battle of the run written to this file (the next ones beside it), and a recorded
    // battle played again headless.
    std::filesystem::path record, replay;
    bool help = false; // --help or -h: print the usage and do nothing else
};

// Parses the flags; unknown flags, missing or bad values, and a --map that names no map file of
// the two folders, and --replay with --map, fill `error` and give nothing. Folders left unset get their
// defaults. A help flag anywhere wins over everything else on the line, errors included.
std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);

const char* usageText();

// "HOST:PORT" with a host and a port of 1..65535 (the host may be a name or an address).
bool parseHostPort(const std::string& text, std::string& host, std::uint16_t& port);

} // namespace game
