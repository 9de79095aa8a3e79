/*
 * Turns the program's arguments into LaunchOptions, or into an error text and an empty result. One
 * pass over the arguments reads the flags and checks values on the spot. Checks that involve
 * several options, and the default directories, wait until the pass is over, so the order of the
 * flags does not affect them. The caller has to look at the help field before using the rest,
 * because a help request returns early with no defaults filled in.
 */
#include "game/shell/startup/CommandLine.h"

#include "game/lib/MapName.h"
#include "game/lib/NumberText.h"
#include "game/shell/profile/ProfileJson.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unistd.h>

namespace game {

namespace {

// A variable that is set but empty counts as unset. XDG_DATA_HOME comes first, then .local/share
// under HOME, and without either the path starts at the current directory.
std::filesystem::path defaultDocuments()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "ombrel-domains";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/ombrel-domains";
}

std::filesystem::path defaultResources()
{
    // The link /proc/self/exe leads to the running program, so the resources are found from
    // whatever directory it is started in. If the link can't be read, a path relative to the
    // current directory is used.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("resources") : exe.parent_path() / "resources";
}

// Succeeds only if the whole text is one number that fits the type. "12" passes; "12x", an empty
// text, a leading space or a leading plus sign do not.
template <class Number> bool parseNumber(const std::string& text, Number& out)
{
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

} // namespace

bool parseHostPort(const std::string& text, std::string& host, std::uint16_t& port)
{
    // Splits at the last colon, so a host that contains colons itself stays whole.
    const auto colon = text.rfind(':');
    // Parsed into a wider type than the port so that the range test sees the real number: 70000 is
    // refused here, where a cast to 16 bits would have turned it into 4464.
    unsigned n = 0;
    if (colon == std::string::npos || colon == 0 || !parseNumber(text.substr(colon + 1), n) || n < 1 ||
        n > 65535)
        return false;
    // The outputs are written only after the checks pass, so a refused text leaves the caller's
    // host and port as they were.
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(n);
    return true;
}

std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error)
{
    LaunchOptions o;
    // Searched before anything else, so help is given even when other arguments are wrong. It
    // matches any argument, including one meant as the value of another flag.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
        o.help = true;
        return o;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument and moves the loop index past it, so the loop does not read the
        // value as a flag. The value is taken as it is, even if it begins with dashes. Call it
        // once per flag.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (flag == "--headless")
            o.headless = true;
        else if (flag == "--simulator")
            o.simulator = true;
        else if (flag == "--autoplay")
            o.autoplay = true;
        else if (flag == "--resources" || flag == "--documents" || flag == "--screenshot" ||
                 flag == "--log" || flag == "--build" || flag == "--map" || flag == "--frames" ||
                 flag == "--seed" || flag == "--relay" || flag == "--asset-url" ||
                 flag == "--tint-cache-mb" || flag == "--community-url" || flag == "--record" ||
                 flag == "--replay") {
            // A flag given twice keeps its last value, since each branch simply assigns again.
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (flag == "--resources")
                o.resources = *v;
            else if (flag == "--documents")
                o.documents = *v;
            else if (flag == "--screenshot")
                o.screenshot = *v;
            else if (flag == "--log")
                o.log = *v;
            else if (flag == "--build")
                o.build = *v;
            else if (flag == "--record")
                o.record = *v;
            else if (flag == "--replay")
                o.replay = *v;
            else if (flag == "--map") {
                if (!isMapName(*v)) {
                    error = "--map takes a name like map37, not " + *v;
                    return std::nullopt;
                }
                o.map = *v;
            } else if (flag == "--relay") {
                std::string host;
                if (!parseHostPort(*v, host, o.relayPort)) {
                    error = "--relay takes HOST:PORT";
                    return std::nullopt;
                }
                o.relayHost = host;
            } else if (flag == "--frames") {
                // Zero passes on purpose, as it stands for running until the window closes.
                if (!parseNumber(*v, o.frames) || o.frames < 0) {
                    error = "--frames takes a positive whole number (0: until the window closes), not " + *v;
                    return std::nullopt;
                }
            } else if (flag == "--asset-url") {
                o.assetUrl = assetBaseAddress(*v);
                if (!o.assetUrl) {
                    error = "--asset-url takes an http:// or https:// address, not " + *v;
                    return std::nullopt;
                }
            } else if (flag == "--tint-cache-mb") {
                double mb = 0;
                if (!parseNumber(*v, mb) || !isTintCacheMegabytes(mb)) {
                    error = "--tint-cache-mb takes a number of megabytes from 0 to " +
                            formatNumber(kMaxTintCacheMb) + ", not " + *v;
                    return std::nullopt;
                }
                o.tintCacheMb = mb;
            } else if (flag == "--community-url") {
                o.communityUrl = webAddress(*v);
                if (!o.communityUrl) {
                    error = "--community-url takes an http:// or https:// address, not " + *v;
                    return std::nullopt;
                }
            } else if (!parseNumber(*v, o.seed)) {
                // Reached by elimination: --seed is the one flag in the list above without a
                // branch of its own. A flag added to that list without a branch would end up here
                // and be read as the seed.
                error = "--seed takes a whole number, not " + *v;
                return std::nullopt;
            }
        } else {
            error = "unknown option " + flag;
            return std::nullopt;
        }
    }
    // Done after the loop so that the conflict is found whichever of the two flags comes first.
    if (!o.replay.empty() && o.map) {
        error = "--replay plays the recorded battle's map; it takes no --map";
        return std::nullopt;
    }
    // The defaults must be in place before the map check below, which looks in both directories.
    if (o.resources.empty()) o.resources = defaultResources();
    if (o.documents.empty()) o.documents = defaultDocuments();
    if (o.map && !mapFileExists(o.documents, o.resources, *o.map)) {
        error = "--map " + *o.map + ": no such map, neither " + (o.documents / (*o.map + ".json")).string() +
                " nor " + (o.resources / "maps" / (*o.map + ".json")).string();
        return std::nullopt;
    }
    return o;
}

// Returns a string literal, so the caller must not free it. The defaults quoted in the text are
// typed by hand and have to be changed along with the code that sets them.
const char* usageText()
{
    return "usage: ombrel-domains [options]\n"
           "  --resources DIR        the game's resources (default: resources/ beside the program)\n"
           "  --documents DIR        profile, settings, edited maps and tinted copies\n"
           "                         (default: $XDG_DATA_HOME/ombrel-domains)\n"
           "  --headless             no window and no sound; every frame lasts 1/24 s\n"
           "  --frames N             run N frames, then quit (0: until the window closes)\n"
           "  --screenshot FILE      save a picture of the screen (PNG) when quitting\n"
           "  --seed N               seed of the game's random numbers\n"
           "  --simulator            report the run environment \"simulator\" (cheats on)\n"
           "  --build NAME           the build name (default android)\n"
           "  --map NAME             open the battle on that map after loading (map37 ...)\n"
           "  --autoplay             the computer plays the player's side too\n"
           "  --log FILE             also write the log to FILE\n"
           "  --relay HOST:PORT      the online service (default 127.0.0.1:5058)\n"
           "  --asset-url URL        where missing art is downloaded from (default: nowhere)\n"
           "  --tint-cache-mb MB     room for recoloured copies (default 256)\n"
           "  --community-url URL    the menu's community chat link\n"
           "  --record FILE          write each battle (seed, set-up, commands, state hashes) to FILE\n"
           "  --replay FILE          play a recorded battle again headless and say where it differs\n"
           "  --help, -h             print this and quit\n";
}

} // namespace game
