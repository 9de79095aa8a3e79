/*
 * Turns the arguments into options, binds the relay and stays in run() until SIGINT or SIGTERM
 * sets the flag both share. The exit status is 0 after help or a normal stop, 1 when start() fails
 * and 2 for bad arguments.
 */
#include "server/RelayServer.h"

#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int)
{
    stopRequested = true;
}

void printLine(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so a log going to a pipe is not held back in stdio's buffer.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(relay::relayUsage(), stdout);
        return 0;
    }
    std::string error;
    auto options = relay::parseRelayOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "ombrel-relay: %s\n%s", error.c_str(), relay::relayUsage());
        return 2;
    }
    relay::RelayServer server(std::move(*options), printLine);
    if (!server.start()) return 1;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    server.run(stopRequested);
    printLine("relay: stopped");
    return 0;
}
