#pragma once

// The relay service: name server and master in one process, on ENet.
//
//   relay::RelayServer server(options, [](std::string_view line) { ... });
//   if (!server.start()) return 1;          // logged why
//   while (!stop) server.service(50);       // or server.run(stop)
//
// The name server answers a hello with the address of a master (this process unless other
// masters were given). The master keeps the lobby and the rooms: rooms of up to four actors,
// custom properties, events relayed to the other members with the sender's actor number stamped
// by the relay, and cached events replayed to later joiners until their sender leaves.
// A client that breaks the wire format is dropped with a log line; one that vanishes leaves its
// room as if it had left. Single-threaded: everything runs inside service().

#include "engine/net/realtime/Wire.h"
#include "server/RelayOptions.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace relay {

using LogSink = std::function<void(std::string_view line)>;

// A room as the relay holds it (for tests and the benchmark).
struct RoomSnapshot
{
    std::string name;
    int maxPlayers = 0;
    bool visible = true, open = true;
    std::vector<int> actors; // in joining order
    int nextActor = 1;
    engine::wire::Properties properties;
    std::size_t cachedEvents = 0;
};

class RelayServer
{
public:
    RelayServer(RelayOptions options, LogSink log);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // Binds the address; false (and a log line) when it cannot.
    bool start();
    // The bound port (the one chosen when the options asked for 0).
    std::uint16_t port() const;

    // Handles everything that arrived, waiting up to `timeoutMs` for the first, then sends.
    void service(int timeoutMs);
    void run(const std::atomic<bool>& stop);

    std::size_t clientCount() const;
    std::vector<RoomSnapshot> rooms() const; // oldest first

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace relay
