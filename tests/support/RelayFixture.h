#pragma once

// A relay run in the test's own thread on a free loopback port, real clients of the game, and a
// raw ENet peer for bytes no client would send. pump() services all of them until a condition
// holds or about five seconds passed.

#include "engine/net/realtime/RealtimeClient.h"
#include "server/RelayServer.h"

#include <algorithm>
#include <chrono>
#include <enet/enet.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Every client of a test is on loopback: no per-address caps.
inline relay::RelayOptions loopbackRelayOptions()
{
    relay::RelayOptions o;
    o.port = 0;
    o.maxPeersPerAddress = 0;
    o.maxRoomsPerAddress = 0;
    return o;
}

inline relay::RelayOptions testRelayOptions()
{
    relay::RelayOptions o = loopbackRelayOptions();
    o.peerTimeoutMs = 800;
    o.helloTimeoutMs = 800;
    return o;
}

// For whole games on virtual clocks, which run many times faster than the wall clock, and their
// battles' turns with them: the relay's own timeouts and no event budget.
inline relay::RelayOptions fastGamesRelayOptions()
{
    relay::RelayOptions o = loopbackRelayOptions();
    o.eventsPerSecond = 1e6;
    o.eventBurst = 1e6;
    return o;
}

// The hello with which a peer enters the master's lobby.
inline engine::wire::Hello masterHello(const relay::RelayOptions& o, const std::string& name = "raw")
{
    engine::wire::Hello hello;
    hello.appId = o.appId;
    hello.appVersion = o.appVersion;
    hello.name = name;
    return hello;
}

class TestRelay
{
public:
    explicit TestRelay(relay::RelayOptions options = testRelayOptions())
        : options_(options), server_(options, [this](std::string_view line) { lines_.emplace_back(line); })
    {
        started_ = server_.start();
    }
    bool started() const { return started_; }
    relay::RelayServer& server() { return server_; }
    const relay::RelayOptions& options() const { return options_; }
    std::uint16_t port() const { return server_.port(); }
    const std::vector<std::string>& lines() const { return lines_; }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    std::size_t logged(const std::string& text) const
    {
        return static_cast<std::size_t>(
            std::count_if(lines_.begin(), lines_.end(),
                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

private:
    relay::RelayOptions options_;
    // Declared before server_, so it exists before the server can log and is destroyed after it;
    // the log callback writes here.
    std::vector<std::string> lines_;
    relay::RelayServer server_;
    bool started_ = false;
};

struct ReceivedEvent
{
    int code = 0;
    engine::wire::Content content;
    int sender = 0;
};

struct OperationResult
{
    engine::RealtimeOperation op;
    int error = 0;
};

// A game's client with every callback recorded.
class TestClient
{
public:
    // The callbacks capture `this`, so a TestClient must stay at its address once built. Tests
    // keep it behind a unique_ptr for that reason.
    TestClient(std::uint16_t port, const std::string& name, const relay::RelayOptions& relayOptions,
               std::function<double()> clock = {})
    {
        engine::RealtimeSettings settings{"127.0.0.1", port, relayOptions.appId, relayOptions.appVersion};
        engine::RealtimeCallbacks c;
        c.onEvent = [this](int code, const engine::wire::Content& content, int sender) {
            events.push_back({code, content, sender});
        };
        c.onOperationResponse = [this](engine::RealtimeOperation op, int error, const std::string&) {
            responses.push_back({op, error});
        };
        c.onRoomPropertiesChange = [this](const engine::wire::Properties& p) {
            propertyChanges.push_back(p);
        };
        c.onActorJoin = [this](const engine::RealtimeActor& a) { joined.push_back(a.number); };
        c.onActorLeave = [this](const engine::RealtimeActor& a) { left.push_back(a.number); };
        c.onJoinRoom = [this] { ++roomsJoined; };
        c.onError = [this](int code, const std::string&) { errors.push_back(code); };
        client = std::make_unique<engine::RealtimeClient>(settings, c, std::move(clock));
        client->setActorName(name);
    }

    engine::RealtimeClient& operator*() { return *client; }
    engine::RealtimeClient* operator->() { return client.get(); }
    bool hasError(int code) const { return std::find(errors.begin(), errors.end(), code) != errors.end(); }
    // Looks through all responses since the client was made, so an earlier matching answer also
    // counts. A test that waits for a second identical answer has to compare counts itself.
    bool answered(engine::RealtimeOperation op, int error) const
    {
        return std::any_of(responses.begin(), responses.end(),
                           [&](const OperationResult& r) { return r.op == op && r.error == error; });
    }
    std::size_t eventsWithCode(int code) const
    {
        return static_cast<std::size_t>(std::count_if(
            events.begin(), events.end(), [&](const ReceivedEvent& e) { return e.code == code; }));
    }

    std::unique_ptr<engine::RealtimeClient> client;
    std::vector<ReceivedEvent> events;
    std::vector<OperationResult> responses;
    std::vector<engine::wire::Properties> propertyChanges;
    std::vector<int> joined, left, errors;
    int roomsJoined = 0;
};

// An ENet peer that sends whatever bytes it is given and keeps what it receives.
class RawPeer
{
public:
    explicit RawPeer(std::uint16_t port)
    {
        enet_initialize();
        host_ = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        // This only starts the handshake. `connected` turns true when service() sees the connect
        // event, so wait for that before sending.
        if (host_) peer_ = enet_host_connect(host_, &address, 1, 0);
    }
    ~RawPeer()
    {
        // Sends the disconnect at once without waiting for a reply, as nothing services this host
        // afterwards.
        if (host_ && connected) enet_peer_disconnect_now(peer_, 0);
        if (host_) enet_host_destroy(host_);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void send(const std::vector<std::uint8_t>& bytes)
    {
        // ENet copies the bytes into the packet, so the vector may go away after the call. Sending
        // only queues the packet; the flush puts it on the wire without waiting for the next
        // service().
        enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host_);
    }
    void send(const engine::wire::Message& message) { send(engine::wire::encode(message)); }
    // Gone without a word: the relay must notice by itself.
    void vanish()
    {
        // Destroying the host resets the peer without notifying the other side. The null host_
        // then makes service() and the destructor skip it, while everConnected keeps its value.
        enet_host_destroy(host_);
        host_ = nullptr;
        connected = false;
    }
    void service()
    {
        if (!host_) return;
        ENetEvent e;
        // A timeout of 0 takes what is pending and never blocks, which matters because the relay
        // shares this thread.
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true, everConnected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) connected = false;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // Bytes that do not decode are dropped, so they do not show up in count() or
                // last().
                if (auto m = engine::wire::decode({e.packet->data, e.packet->dataLength}))
                    received.push_back(*m);
                // A received packet belongs to the receiver, and decoding has to read its data
                // before this frees it.
                enet_packet_destroy(e.packet);
            }
        }
    }
    template <class M> std::size_t count() const
    {
        return static_cast<std::size_t>(std::count_if(
            received.begin(), received.end(), [](const auto& m) { return std::holds_alternative<M>(m); }));
    }
    // Searches from the newest message back and gives null if there is none of that type. The
    // pointer leads into `received`, so use it before the next service(), which may make the
    // vector grow and move its elements.
    template <class M> const M* last() const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (auto* m = std::get_if<M>(&*it)) return m;
        return nullptr;
    }

    bool connected = false, everConnected = false;
    std::vector<engine::wire::Message> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

// Services the relay, the clients and the raw peers until `done` holds (true) or about five
// seconds passed (false).
class Pump
{
public:
    explicit Pump(TestRelay& relay) : relays_{&relay} {}
    Pump& add(TestRelay& r)
    {
        relays_.push_back(&r);
        return *this;
    }
    void remove(TestRelay& r) { std::erase(relays_, &r); }
    Pump& add(TestClient& c)
    {
        clients_.push_back(&c);
        return *this;
    }
    Pump& add(RawPeer& p)
    {
        raws_.push_back(&p);
        return *this;
    }
    void once()
    {
        // Relays go first, so what a client sends while being serviced is read by a relay in the
        // next round at the earliest.
        for (TestRelay* r : relays_) r->server().service(0);
        for (TestClient* c : clients_) c->client->service();
        for (RawPeer* p : raws_) p->service();
    }
    // The condition is tested after a round, so even one that already holds costs a round of
    // servicing. With `seconds` at 0 the loop does not run and the result is false.
    bool until(const std::function<bool()>& done, double seconds = 5)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            once();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Services for a while: for checks that something did NOT arrive.
    void settle(double seconds = 0.2)
    {
        // The condition never holds, so until() runs for the full time and its false result means
        // nothing here.
        until([] { return false; }, seconds);
    }

private:
    std::vector<TestRelay*> relays_;
    std::vector<TestClient*> clients_;
    std::vector<RawPeer*> raws_;
};

} // namespace testsupport
