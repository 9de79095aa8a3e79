#pragma once

#include "engine/net/realtime/Application.h"
#include "engine/net/realtime/Wire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relay {

struct MasterEndpoint
{
    std::string host; // empty: the host the name server was reached at
    std::uint16_t port = 0;
};

// What the relay was started with. The application id and version are the game's; a client
// that says otherwise is refused.
struct RelayOptions
{
    std::string bind = "127.0.0.1";
    std::uint16_t port = 5058; // 0: any free port (tests)
    int maxRooms = 500;
    int maxClients = 2000;
    std::string appId{engine::kApplicationId};
    std::string appVersion{engine::kApplicationVersion};
    // The masters the name server hands out in turn; empty: this process.
    std::vector<MasterEndpoint> masters;
    // Operations a client may send per second, and how many it may send at once after a pause.
    double operationsPerSecond = 20;
    double operationBurst = 40;
    // Events have their own budget: an online battle sends a turn every two frames (12 a second)
    // and a lost turn stalls the room, so a peer may send more of them, and a long burst of them
    // after its connection hiccuped.
    double eventsPerSecond = 30;
    double eventBurst = 240;
    // Events beyond the budget are held back and passed on as the budget refills, never dropped:
    // a lost turn would stall the room for good. A peer with more held than this is dropped from
    // the relay instead, which the room sees as its leaving.
    std::size_t heldEventsPerPeer = 480;
    std::size_t heldEventBytesPerPeer = 64 * 1024;
    // What the relay holds of one peer's packets before they are handled (fragments waiting for
    // the rest, packets waiting for an earlier one). Beyond it ENet takes none of the peer's
    // packets, and does not acknowledge them, so a flooding sender slows down and sends again
    // later, while the others' packets are read at once.
    std::size_t waitingBytesPerPeer = 4 * engine::wire::kMaxPacketBytes;
    int cachedEventsPerActor = 32;
    // A peer that answers nothing for this long has vanished.
    int peerTimeoutMs = 10000;
    // A connection that has not said hello within this long is dropped.
    int helloTimeoutMs = 10000;
    // Per address (the host, whatever the port): connections at once and rooms it is in. 0: no
    // limit (tests, whose every client is on loopback).
    int maxPeersPerAddress = 16;
    int maxRoomsPerAddress = 4;
    // A peer in the lobby (in no room) that has sent nothing for this long is let go.
    int lobbyIdleTimeoutMs = 5 * 60 * 1000;
};

// The command line of ombrel-relay; nothing (and `error` set) on a bad or unknown flag.
std::optional<RelayOptions> parseRelayOptions(const std::vector<std::string>& args, std::string& error);
const char* relayUsage();

} // namespace relay
