/*
 * Turns the relay's argument list into a RelayOptions. The list is read left to right as pairs of
 * flag and value, numbers going through parseInt and master addresses through parseEndpoint, which
 * uses parseInt for the port. The first mistake fills the error text and ends the parse with no
 * options. A repeated flag overwrites its earlier value, except --master, which adds one more
 * endpoint each time.
 */
#include "server/RelayOptions.h"

#include <algorithm>
#include <charconv>

namespace relay {

namespace {

// True only when the whole text is one decimal number within lo..hi. "12x" fails because parsing
// stops before the end; empty text, a leading space or plus sign, and a number too big for long
// long fail too. A number merely out of range is still written to out, so use out only after true.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out)
{
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// Splits at the last colon, so a host may contain colons itself: "::1:5055" gives host "::1" and
// port 5055. The test for a missing colon must come before the substr, since npos + 1 wraps to 0
// and the whole text would be read as the port.
std::optional<MasterEndpoint> parseEndpoint(const std::string& text)
{
    const auto colon = text.rfind(':');
    long long port = 0;
    if (colon == std::string::npos || colon == 0 || !parseInt(text.substr(colon + 1), 1, 65535, port))
        return std::nullopt;
    return MasterEndpoint{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

} // namespace

std::optional<RelayOptions> parseRelayOptions(const std::vector<std::string>& args, std::string& error)
{
    RelayOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // A new flag needs an entry here and a branch below: the final else takes whatever passed
        // this check as --master.
        static const std::vector<std::string> known = {"--port",
                                                       "--bind",
                                                       "--max-rooms",
                                                       "--max-clients",
                                                       "--max-peers-per-address",
                                                       "--max-rooms-per-address",
                                                       "--lobby-idle-seconds",
                                                       "--app-id",
                                                       "--app-version",
                                                       "--master"};
        if (std::find(known.begin(), known.end(), flag) == known.end()) {
            error = "unknown option " + flag;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // The value is consumed whatever it looks like, so "--bind --port" binds to the text
        // "--port".
        const std::string& v = args[++i];
        long long n = 0;
        auto number = [&](long long lo, long long hi) {
            if (parseInt(v, lo, hi, n)) return true;
            error = flag + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", not " + v;
            return false;
        };
        if (flag == "--port") {
            if (!number(0, 65535)) return std::nullopt;
            o.port = static_cast<std::uint16_t>(n);
        } else if (flag == "--bind") {
            o.bind = v;
        } else if (flag == "--max-rooms") {
            if (!number(1, 100000)) return std::nullopt;
            o.maxRooms = static_cast<int>(n);
        } else if (flag == "--max-clients") {
            // ENet numbers at most 4095 peers; a few are kept to refuse the ones over the limit.
            if (!number(1, 4000)) return std::nullopt;
            o.maxClients = static_cast<int>(n);
        } else if (flag == "--max-peers-per-address") {
            if (!number(0, 4000)) return std::nullopt;
            o.maxPeersPerAddress = static_cast<int>(n);
        } else if (flag == "--max-rooms-per-address") {
            if (!number(0, 100000)) return std::nullopt;
            o.maxRoomsPerAddress = static_cast<int>(n);
        } else if (flag == "--lobby-idle-seconds") {
            if (!number(1, 86400)) return std::nullopt;
            // The upper limit keeps the product within a 32-bit int: 86400 seconds become 86400000
            // ms.
            o.lobbyIdleTimeoutMs = static_cast<int>(n) * 1000;
        } else if (flag == "--app-id") {
            o.appId = v;
        } else if (flag == "--app-version") {
            o.appVersion = v;
        } else {
            auto endpoint = parseEndpoint(v);
            if (!endpoint) {
                error = "--master takes HOST:PORT, not " + v;
                return std::nullopt;
            }
            o.masters.push_back(*endpoint);
        }
    }
    return o;
}

// Written by hand, apart from the list of known flags, so a change to the flags has to be made
// here as well.
const char* relayUsage()
{
    return "usage: ombrel-relay [--port N] [--bind ADDRESS] [--max-rooms N] [--max-clients N]\n"
           "                    [--max-peers-per-address N] [--max-rooms-per-address N]\n"
           "                    [--lobby-idle-seconds S] [--app-id ID] [--app-version V]\n"
           "                    [--master HOST:PORT]...\n"
           "  One process is the name server and the master. Each --master is a master the name\n"
           "  server hands out in turn instead of itself.\n";
}

} // namespace relay
