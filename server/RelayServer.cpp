/*
 * Runs the relay's whole exchange with its clients on a single ENet host. RelayServer::service
 * pulls network events and passes them to Impl::onEvent, which opens, feeds or forgets a Session;
 * onReceive decodes a packet, checks it against the session's stage and budgets, and hands it to
 * the handle overload for its type. Sessions and rooms refer to each other by number, so a session
 * has to leave its room before it is erased. Housekeeping after the network events passes on held
 * events, ends silent connections and refreshes the lobby's room list. There is no locking, so
 * calls must come from one thread.
 */
#include "server/RelayServer.h"

#include "server/TokenBucket.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <enet/enet.h>
#include <map>
#include <set>
#include <unordered_map>

namespace relay {

namespace wire = engine::wire;

namespace {

// Milliseconds on a monotonic clock, so setting the system time cannot trip a timeout or refill a
// budget. The value means nothing by itself; compare it only with other results of this function.
double steadyMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

constexpr double kHousekeepingMs = 100;
// Least time between two room lists broadcast to the lobby; changes in between are merged into the
// next one.
constexpr double kRoomListMs = 500;
// Least time between two "sends too fast" lines for one session, so a flood does not flood the log
// as well.
constexpr double kDropLogMs = 1000;

// What a session may do next. A session in nameServer or closing has its messages ignored and
// takes no place in the client limits, but stays in the map until ENet reports the disconnect.
enum class Stage
{
    greeting,   // connected, no hello yet
    nameServer, // got its master's address; leaving
    lobby,
    room,
    closing, // refused; waiting for the disconnect
};

struct HeldEvent
{
    wire::RaiseEvent event;
    // Length of the packet as it arrived, so the same number is added to and taken from
    // Session::heldBytes.
    std::size_t bytes = 0;
};

// The relay's record of one connection. It is erased by forget, so a reference to it is dead once
// drop or forget returns.
struct Session
{
    // Key in Impl::sessions, also stored in the ENet peer's data. Numbering starts at 1, so a peer
    // whose data is null finds no session.
    std::uint32_t id = 0;
    ENetPeer* peer = nullptr;
    Stage stage = Stage::greeting;
    std::string name;
    // Key in Impl::rooms; 0 outside a room, since room numbers start at 1.
    std::uint64_t room = 0;
    int actor = 0;
    TokenBucket operations, events;
    double connectedAt = 0;
    double heardAt = 0; // the last message
    // Operations discarded since the last log line about them; reset when that line is written.
    int dropped = 0;
    // Far in the past, so the first excess is reported at once. Held events and dropped operations
    // share this timer.
    double dropLogAt = -1e18;
    // Events over the budget, oldest first, passed on as it refills.
    std::deque<HeldEvent> held;
    // Sum of the bytes of what is in held; change the two together.
    std::size_t heldBytes = 0;
};

// An event kept for later joiners, already encoded with its sender's actor number, so a replay
// sends the stored bytes unchanged.
struct CachedEvent
{
    int sender = 0;
    std::vector<std::uint8_t> packet;
};

struct Member
{
    int actor = 0;
    // Key in Impl::sessions. It must exist there for as long as the member is listed, because
    // othersIn and roomsOf look it up with at(), which throws on a missing key.
    std::uint32_t session = 0;
    std::string name;
};

struct Room
{
    std::string name;
    int maxPlayers = 4;
    bool visible = true, open = true;
    // Number for the next joiner; it only grows. If actors 1 and 2 are in and 1 leaves, the next
    // to join is 3, so a number is not given to two actors of the same room.
    int nextActor = 1;
    std::vector<Member> members; // joining order
    wire::Properties properties;
    std::vector<CachedEvent> cache; // raising order
};

std::string addressText(const ENetAddress& address)
{
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

// Once per process; ENet keeps no state that needs taking down on this platform.
bool enetReady()
{
    // The static initialiser runs on the first call; later calls return the same result, a failure
    // included.
    static const bool ok = enet_initialize() == 0;
    return ok;
}

} // namespace

struct RelayServer::Impl
{
    RelayOptions options;
    LogSink logSink;
    ENetHost* host = nullptr;
    std::uint16_t boundPort = 0;
    std::unordered_map<std::uint32_t, Session> sessions;
    std::map<std::uint64_t, Room> rooms; // by creation, oldest first
    // Holds a session's id exactly while its held queue is not empty. service shortens its wait by
    // this set, so an id left behind would keep the loop waking early.
    std::set<std::uint32_t> holding;     // sessions with held events
    std::uint32_t lastSession = 0;
    std::uint64_t lastRoom = 0;
    std::size_t nextMaster = 0;
    // Set when the lobby's list may have changed; housekeeping clears it when it next sends the
    // list.
    bool roomListDirty = false;
    double lastHousekeeping = 0, lastRoomList = 0;

    void log(const std::string& line)
    {
        if (logSink) logSink("relay: " + line);
    }
    std::string who(const Session& s)
    {
        return "peer " + std::to_string(s.id) + " (" + addressText(s.peer->address) + ")";
    }

    // --- sending -------------------------------------------------------------------------------

    ENetPacket* packetOf(const wire::Message& message)
    {
        const auto bytes = wire::encode(message);
        // An empty encoding means the message could not be put in a packet. The null returned here
        // makes sendPacket do nothing.
        if (bytes.empty()) {
            log(std::string("internal: could not encode ") + wire::opName(wire::opOf(message)));
            return nullptr;
        }
        return enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    }
    // Queues one packet for several peers without copying it: ENet counts a reference for each
    // peer that accepts it and frees it after the last. Everything goes on channel 0 and is
    // reliable, so a peer receives messages in the order they were queued.
    void sendPacket(ENetPacket* packet, const std::vector<ENetPeer*>& peers)
    {
        if (!packet) return;
        for (ENetPeer* p : peers) enet_peer_send(p, 0, packet);
        // With no peers, or if ENet accepted it for none of them, nobody else owns the packet, so
        // it is freed here.
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }
    void send(Session& s, const wire::Message& message) { sendPacket(packetOf(message), {s.peer}); }
    void sendBytes(Session& s, const std::vector<std::uint8_t>& bytes)
    {
        sendPacket(enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE), {s.peer});
    }
    void respond(Session& s, wire::Op op, int error, std::string message = {})
    {
        send(s, wire::Response{op, error, std::move(message)});
    }
    std::vector<ENetPeer*> othersIn(const Room& room, std::uint32_t except)
    {
        std::vector<ENetPeer*> peers;
        for (const Member& m : room.members)
            if (m.session != except) peers.push_back(sessions.at(m.session).peer);
        return peers;
    }

    // --- connections ----------------------------------------------------------------------------

    static bool holdsAPlace(const Session& s)
    {
        return s.stage != Stage::closing && s.stage != Stage::nameServer;
    }
    std::size_t liveSessions() const
    {
        return static_cast<std::size_t>(std::count_if(sessions.begin(), sessions.end(),
                                                      [](const auto& e) { return holdsAPlace(e.second); }));
    }
    int sessionsFrom(enet_uint32 host) const
    {
        return static_cast<int>(std::count_if(sessions.begin(), sessions.end(), [&](const auto& e) {
            return holdsAPlace(e.second) && e.second.peer->address.host == host;
        }));
    }
    // Rooms with a member from that address.
    int roomsOf(enet_uint32 host) const
    {
        return static_cast<int>(std::count_if(rooms.begin(), rooms.end(), [&](const auto& e) {
            return std::any_of(e.second.members.begin(), e.second.members.end(), [&](const Member& m) {
                return sessions.at(m.session).peer->address.host == host;
            });
        }));
    }
    // ENet answers nobody once every peer slot is taken; a few are kept to refuse newcomers at
    // once, so a burst of arrivals is told the relay is full instead of waiting for nothing.
    bool slotsRunningOut() const
    {
        // With maxClients at 2000 the host has 4016 slots and spare is 251, so newcomers are
        // refused once more than 3765 slots are in use. The newcomer's own slot is already among
        // them.
        const std::size_t spare = std::max<std::size_t>(2, host->peerCount / 16);
        std::size_t used = 0;
        for (std::size_t i = 0; i < host->peerCount; ++i)
            if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) ++used;
        return used + spare > host->peerCount;
    }

    void onConnect(ENetPeer* peer)
    {
        Session s;
        s.id = ++lastSession;
        s.peer = peer;
        s.connectedAt = s.heardAt = steadyMs();
        s.operations = TokenBucket(options.operationsPerSecond, options.operationBurst, s.connectedAt);
        s.events = TokenBucket(options.eventsPerSecond, options.eventBurst, s.connectedAt);
        // ENet hands back only the peer, so the session's number travels in its data pointer. A
        // number, unlike a pointer into the map, just finds nothing once the session is gone.
        peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.id));
        const auto limit = static_cast<enet_uint32>(options.peerTimeoutMs);
        // Minimum and maximum are the same, so the time without an acknowledgement decides the
        // timeout rather than the number of retries; 0 leaves ENet's default for the latter.
        enet_peer_timeout(peer, 0, limit, limit);
        // Both limits are checked before the newcomer is stored, so it does not count itself. With
        // a limit of 16 per address, the sixteenth connection is accepted and the seventeenth
        // refused.
        const bool full = liveSessions() >= static_cast<std::size_t>(options.maxClients) || slotsRunningOut();
        const bool crowded =
            options.maxPeersPerAddress > 0 && sessionsFrom(peer->address.host) >= options.maxPeersPerAddress;
        // A refused newcomer is stored too: refuse needs a session to answer through, and the
        // later disconnect event removes it.
        Session& stored = sessions.emplace(s.id, std::move(s)).first->second;
        if (full)
            refuse(stored, wire::Op::hello, wire::kServerFull, "the relay is full");
        else if (crowded)
            refuse(stored, wire::Op::hello, wire::kAddressLimit, "too many connections from its address");
    }

    // Answers with the error, then closes the connection once the answer is out.
    void refuse(Session& s, wire::Op op, int error, const std::string& why)
    {
        log("refused " + who(s) + ": " + why);
        respond(s, op, error, why);
        s.stage = Stage::closing;
        // Unlike a plain disconnect, this waits until the queued answer has been delivered. The
        // session stays in the map until the disconnect event reaches forget.
        enet_peer_disconnect_later(s.peer, 0);
    }

    // Drops a peer that broke the wire format; it leaves its room as if it had left.
    void drop(Session& s, const std::string& why)
    {
        log("dropped " + who(s) + ": " + why);
        // Copied first because forget erases the session, and the peer is still needed to
        // disconnect it.
        ENetPeer* peer = s.peer;
        forget(s);
        // ENet raises no disconnect event on this side for an immediate disconnect, which is why
        // forget has to be called by hand above. Callers must not touch the session afterwards.
        enet_peer_disconnect_now(peer, 0);
    }

    // The one way a session leaves the map, whether it was dropped or its connection ended. The
    // order matters: held events need the room, leaving needs the session's actor number, and
    // erasing comes last because it destroys s.
    void forget(Session& s)
    {
        // The others get every event it sent before they hear it left, the same on each of them.
        releaseHeld(s, true);
        if (s.stage == Stage::room) leaveRoom(s);
        s.peer->data = nullptr;
        sessions.erase(s.id);
    }

    Session* sessionOf(ENetPeer* peer)
    {
        const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
        auto it = sessions.find(id);
        return it == sessions.end() ? nullptr : &it->second;
    }

    void onReceive(ENetPeer* peer, const ENetPacket& packet)
    {
        Session* s = sessionOf(peer);
        // A closing peer may still have packets under way; they are ignored so that they cannot
        // change anything or start a second refusal.
        if (!s || s->stage == Stage::closing || s->stage == Stage::nameServer) return;
        s->heardAt = steadyMs();
        std::string why;
        auto message = wire::decode({packet.data, packet.dataLength}, &why);
        if (!message) {
            drop(*s, "malformed packet (" + why + ")");
            return;
        }
        const wire::Op op = wire::opOf(*message);
        if (!wire::isClientOperation(op)) {
            drop(*s, std::string("a client may not send ") + wire::opName(op));
            return;
        }
        if (s->stage == Stage::greeting) {
            if (const auto* hello = std::get_if<wire::Hello>(&*message))
                greet(*s, *hello);
            else
                drop(*s, std::string(wire::opName(op)) + " before hello");
            return;
        }
        // Events are measured against their own budget and skip the operations check below.
        if (auto* event = std::get_if<wire::RaiseEvent>(&*message))
            return relayOrHold(*s, *event, packet.dataLength);
        if (!withinRate(*s, op)) return;
        // Done after the rate check, so a leave that is discarded releases nothing. Without it the
        // session would reach the lobby with events still queued, and each would be answered with
        // an error instead of reaching the room.
        if (op == wire::Op::leaveRoom) releaseHeld(*s, true);
        std::visit([&](const auto& m) { handle(*s, m); }, *message);
    }

    // In the order sent, at the budget's pace; only a peer that outruns what may be held goes.
    void relayOrHold(Session& s, const wire::RaiseEvent& m, std::size_t bytes)
    {
        const double now = steadyMs();
        // An event may pass straight through only when nothing is waiting; otherwise it would
        // overtake older held events even though the budget allows it.
        if (s.held.empty() && s.events.take(now)) return handle(s, m);
        // Either limit is enough. With the defaults, the event that finds 480 already held goes
        // over; so does one of 1000 bytes when 65000 are held, since 66000 is above 65536.
        if (s.held.size() >= options.heldEventsPerPeer ||
            s.heldBytes + bytes > options.heldEventBytesPerPeer) {
            const std::string why = "sends events faster than they can be passed on (" +
                                    std::to_string(s.held.size()) + " held back)";
            // Emptied before drop, because forget would otherwise pass the whole backlog on to the
            // room at once.
            s.held.clear();
            s.heldBytes = 0;
            holding.erase(s.id);
            return drop(s, why);
        }
        if (now - s.dropLogAt >= kDropLogMs) {
            log(who(s) + " sends too fast: its events are held back to " +
                std::to_string(static_cast<int>(options.eventsPerSecond)) + " a second");
            s.dropLogAt = now;
        }
        s.held.push_back({m, bytes});
        s.heldBytes += bytes;
        holding.insert(s.id);
    }

    // `all`: whatever the budget says (the peer leaves or goes).
    void releaseHeld(Session& s, bool all)
    {
        const double now = steadyMs();
        // The order of the test matters: with all set, the budget is not charged, and with an
        // empty queue no token is taken.
        while (!s.held.empty() && (all || s.events.take(now))) {
            HeldEvent next = std::move(s.held.front());
            s.held.pop_front();
            s.heldBytes -= next.bytes;
            handle(s, next.event);
        }
        if (s.held.empty()) holding.erase(s.id);
    }

    void releaseHeld()
    {
        // Walks a copy, since releasing a session's last event erases its id from holding and
        // would invalidate the iterator.
        for (const std::uint32_t id : std::vector<std::uint32_t>(holding.begin(), holding.end()))
            if (auto it = sessions.find(id); it != sessions.end()) releaseHeld(it->second, false);
    }

    // Charges one operation to the budget. An excess operation is discarded, not queued, and the
    // client gets an error for at most one a second; the rest go unanswered, so a flood is not met
    // with a flood of replies.
    bool withinRate(Session& s, wire::Op op)
    {
        const double now = steadyMs();
        if (s.operations.take(now)) return true;
        ++s.dropped;
        if (now - s.dropLogAt >= kDropLogMs) {
            log(who(s) + " sends too fast: dropped " + std::to_string(s.dropped) + " operations");
            respond(s, op, wire::kRateLimited, "too many operations");
            s.dropLogAt = now;
            s.dropped = 0;
        }
        return false;
    }

    // --- operations -----------------------------------------------------------------------------

    void greet(Session& s, const wire::Hello& hello)
    {
        // The values a client sent are not logged: they are settings of the game.
        if (hello.protocol != wire::kProtocolVersion || hello.appId != options.appId ||
            hello.appVersion != options.appVersion) {
            refuse(s, wire::Op::hello, wire::kWrongApplication, "wrong application id, version or protocol");
            return;
        }
        if (hello.toNameServer) {
            // The empty host tells the client to use the host it already reached, so the relay
            // need not know its own public address.
            MasterEndpoint master{"", boundPort};
            // Takes the masters in turn: with three, clients are sent to 0, 1, 2, 0 and so on.
            if (!options.masters.empty()) master = options.masters[nextMaster++ % options.masters.size()];
            send(s, wire::MasterAddress{master.host, master.port});
            s.stage = Stage::nameServer;
            enet_peer_disconnect_later(s.peer, 0);
            return;
        }
        s.name = hello.name;
        s.stage = Stage::lobby;
        send(s, wire::Welcome{});
        send(s, roomList());
    }

    void handle(Session& s, const wire::Hello&)
    {
        respond(s, wire::Op::hello, wire::kNotAllowedNow, "hello again");
    }

    void handle(Session& s, const wire::CreateRoom& m)
    {
        if (s.stage != Stage::lobby)
            return respond(s, wire::Op::createRoom, wire::kNotAllowedNow, "not in the lobby");
        if (rooms.size() >= static_cast<std::size_t>(options.maxRooms))
            return respond(s, wire::Op::createRoom, wire::kTooManyRooms, "no more rooms");
        if (options.maxRoomsPerAddress > 0 && roomsOf(s.peer->address.host) >= options.maxRoomsPerAddress)
            return respond(s, wire::Op::createRoom, wire::kAddressLimit, "too many rooms from its address");
        // Numbers only grow, so the map's key order is also the order of creation, which
        // joinRandom and roomList rely on for "oldest first". The room is in the map before it has
        // a member; enter removes it again if the creator cannot get in.
        Room& room = rooms[++lastRoom];
        room.name = m.name;
        room.maxPlayers = m.maxPlayers;
        room.visible = m.visible;
        room.open = m.open;
        enter(s, lastRoom, room, wire::Op::createRoom);
    }

    void handle(Session& s, const wire::JoinRandom&)
    {
        if (s.stage != Stage::lobby)
            return respond(s, wire::Op::joinRandom, wire::kNotAllowedNow, "not in the lobby");
        // The oldest room with a free place, so rooms fill before new ones are played.
        for (auto& [id, room] : rooms)
            if (room.open && room.visible && room.members.size() < static_cast<std::size_t>(room.maxPlayers))
                return enter(s, id, room, wire::Op::joinRandom);
        respond(s, wire::Op::joinRandom, wire::kNoRoomFound, "no open room");
    }

    // Shared by creating and joining; op tells the client which request is being answered. Nothing
    // in the session or the member list changes until the answer is known to fit.
    void enter(Session& s, std::uint64_t id, Room& room, wire::Op op)
    {
        const Member self{room.nextActor, s.id, s.name};
        wire::RoomJoined joined{op,         room.name, room.maxPlayers, room.visible, room.open,
                                self.actor, {},        room.properties};
        for (const Member& m : room.members) joined.actors.push_back({m.actor, m.name});
        // The newcomer is in its own list, last, although it is not yet a member.
        joined.actors.push_back({self.actor, self.name});
        // A join is whole or not at all: a member who never got its answer would wait for good.
        const auto answer = wire::encode(joined);
        if (answer.empty()) {
            log(who(s) + " cannot enter room " + std::to_string(id) + ": its answer would not fit a packet");
            // Only a room just created is empty here. Left in the map, it would stay for good,
            // since rooms are otherwise removed when their last member leaves.
            if (room.members.empty()) rooms.erase(id);
            return respond(s, op, wire::kTooLarge, "the room does not fit an answer");
        }
        // Advanced only now, so a failed join uses up no number.
        ++room.nextActor;
        s.stage = Stage::room;
        s.room = id;
        s.actor = self.actor;
        sendPacket(packetOf(wire::ActorJoined{{self.actor, self.name}}), othersIn(room, s.id));
        room.members.push_back(self);
        sendBytes(s, answer);
        // Queued behind the answer on the same channel, so the client knows the room and its
        // actors before the first replayed event arrives.
        for (const CachedEvent& e : room.cache) sendBytes(s, e.packet);
        roomListDirty = true;
    }

    void handle(Session& s, const wire::LeaveRoom&)
    {
        if (s.stage != Stage::room)
            return respond(s, wire::Op::leaveRoom, wire::kNotAllowedNow, "not in a room");
        leaveRoom(s);
        respond(s, wire::Op::leaveRoom, wire::kOk);
        send(s, roomList());
    }

    // Takes the session out of its room and tells the others, without answering the session
    // itself, because it also runs for peers that are already gone. The caller sends any reply.
    void leaveRoom(Session& s)
    {
        auto it = rooms.find(s.room);
        s.stage = Stage::lobby;
        s.room = 0;
        if (it == rooms.end()) return;
        Room& room = it->second;
        std::erase_if(room.members, [&](const Member& m) { return m.session == s.id; });
        // Later joiners must not be sent events from an actor missing from their list. This needs
        // the actor number, which is therefore cleared only at the end.
        std::erase_if(room.cache, [&](const CachedEvent& e) { return e.sender == s.actor; });
        if (room.members.empty())
            rooms.erase(it);
        else
            sendPacket(packetOf(wire::ActorLeft{s.actor}), othersIn(room, s.id));
        s.actor = 0;
        roomListDirty = true;
    }

    // The session's room, or null after an error answer has been sent; callers just return on
    // null.
    Room* roomOf(Session& s, wire::Op op)
    {
        auto it = s.stage == Stage::room ? rooms.find(s.room) : rooms.end();
        if (it != rooms.end()) return &it->second;
        respond(s, op, wire::kNotAllowedNow, "not in a room");
        return nullptr;
    }

    void handle(Session& s, const wire::SetProperties& m)
    {
        Room* room = roomOf(s, wire::Op::setProperties);
        if (!room) return;
        // The change is tried on a copy, so a refused request leaves the room exactly as it was. A
        // value of monostate deletes its key: {a:1, b:2} changed by {a:none, c:3} becomes {b:2,
        // c:3}.
        wire::Properties merged = room->properties;
        for (const auto& [key, value] : m.properties) {
            if (std::holds_alternative<std::monostate>(value))
                merged.erase(key);
            else
                merged[key] = value;
        }
        if (merged.size() > wire::kMaxProperties)
            return respond(s, wire::Op::setProperties, wire::kTooManyProperties, "too many properties");
        // Stored only when every member can be told and every later joiner answered.
        const auto notice = wire::encode(wire::PropertiesChanged{s.actor, m.properties});
        if (notice.empty() || wire::encodedSize(merged) > wire::kMaxRoomPropertiesBytes)
            return respond(s, wire::Op::setProperties, wire::kTooLarge,
                           "the room's properties would not fit");
        room->properties = std::move(merged);
        // The others get the changes as sent, deletions included, not the merged set. The sender
        // gets just the confirmation below.
        sendPacket(enet_packet_create(notice.data(), notice.size(), ENET_PACKET_FLAG_RELIABLE),
                   othersIn(*room, s.id));
        respond(s, wire::Op::setProperties, wire::kOk);
    }

    // Relays an event to the other members and, if asked, keeps it for later joiners. Success is
    // not answered; only a failure is. The session may be in the lobby by the time this runs,
    // which roomOf turns into an error.
    void handle(Session& s, const wire::RaiseEvent& m)
    {
        Room* room = roomOf(s, wire::Op::raiseEvent);
        if (!room) return;
        // A full cache refuses the event altogether, so it is not relayed either. With the default
        // of 32, the sender's thirty-third cached event is turned down.
        if (m.cache && std::count_if(room->cache.begin(), room->cache.end(), [&](const CachedEvent& e) {
                           return e.sender == s.actor;
                       }) >= options.cachedEventsPerActor)
            return respond(s, wire::Op::raiseEvent, wire::kCacheFull, "too many cached events");
        // The sender is the relay's own record of who sent it, never anything the client said.
        const auto bytes = wire::encode(wire::Event{m.code, s.actor, m.content});
        if (bytes.empty()) {
            log(who(s) + " raised an event too large to relay");
            return respond(s, wire::Op::raiseEvent, wire::kTooLarge, "the event would not fit a packet");
        }
        sendPacket(enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE),
                   othersIn(*room, s.id));
        // Stored last, so an event that could not be encoded is never replayed.
        if (m.cache) room->cache.push_back({s.actor, bytes});
    }

    void handle(Session& s, const wire::SetRoomFlags& m)
    {
        Room* room = roomOf(s, wire::Op::setRoomFlags);
        if (!room) return;
        if (room->visible != m.visible) roomListDirty = true;
        room->visible = m.visible;
        room->open = m.open;
        respond(s, wire::Op::setRoomFlags, wire::kOk);
    }

    // Catches the message types without an overload of their own, since std::visit must be able to
    // call handle for each type in the variant. The overloads above win because a plain function
    // is preferred to a template.
    void handle(Session& s, const auto& m)
    {
        drop(s, std::string("a client may not send ") + wire::opName(wire::opOf(m)));
    }

    // --- lobby ----------------------------------------------------------------------------------

    wire::RoomList roomList() const
    {
        wire::RoomList list;
        std::size_t bytes = 2; // operation code and count
        for (const auto& [id, room] : rooms) {
            if (!room.visible) continue;
            // The oldest rooms that fit one packet: name, players, maximum and flags each.
            bytes += 2 + room.name.size() + 3;
            if (list.rooms.size() == wire::kMaxListedRooms || bytes > wire::kMaxPacketBytes) break;
            list.rooms.push_back(
                {room.name, static_cast<int>(room.members.size()), room.maxPlayers, room.open});
        }
        return list;
    }

    void housekeeping()
    {
        // Runs on each call, ahead of the time check, so held events follow their budget closely
        // and not in steps of 100 ms.
        releaseHeld();
        const double now = steadyMs();
        if (now - lastHousekeeping < kHousekeepingMs) return;
        lastHousekeeping = now;
        // Collected first because drop erases from sessions, which must not happen while the loop
        // walks it.
        std::vector<std::uint32_t> silent;
        for (auto& [id, s] : sessions)
            if (s.stage == Stage::greeting && now - s.connectedAt > options.helloTimeoutMs)
                silent.push_back(id);
        for (std::uint32_t id : silent) drop(sessions.at(id), "said no hello");
        for (auto& [id, s] : sessions)
            if (s.stage == Stage::lobby && now - s.heardAt > options.lobbyIdleTimeoutMs) {
                log("let go " + who(s) + ": idle in the lobby");
                s.stage = Stage::closing;
                // The session is only marked here and is erased by the later disconnect event, so
                // this loop may go on walking the map.
                enet_peer_disconnect_later(s.peer, 0);
            }

        if (roomListDirty && now - lastRoomList >= kRoomListMs) {
            // Cleared even when nobody is in the lobby: whoever enters it is sent a fresh list by
            // greet or by the leave handler.
            roomListDirty = false;
            lastRoomList = now;
            std::vector<ENetPeer*> lobby;
            for (auto& [id, s] : sessions)
                if (s.stage == Stage::lobby) lobby.push_back(s.peer);
            if (!lobby.empty()) sendPacket(packetOf(roomList()), lobby);
        }
    }

    void onEvent(ENetEvent& event)
    {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            onConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            onReceive(event.peer, *event.packet);
            // A received packet belongs to the caller. It is freed after onReceive, which reads
            // its data and length, and also when the peer was dropped meanwhile.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // Covers a client that closed, one that timed out, and the end of a delayed
            // disconnect. No session is found if it was already forgotten.
            if (Session* s = sessionOf(event.peer)) forget(*s);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
};

RelayServer::RelayServer(RelayOptions options, LogSink log) : impl_(std::make_unique<Impl>())
{
    impl_->options = std::move(options);
    impl_->logSink = std::move(log);
}

RelayServer::~RelayServer()
{
    if (impl_->host) {
        // Tells the clients at once rather than leaving them to time out. It must come before the
        // host is destroyed, which frees the peers.
        for (auto& [id, s] : impl_->sessions) enet_peer_disconnect_now(s.peer, 0);
        enet_host_destroy(impl_->host);
    }
}

bool RelayServer::start()
{
    Impl& d = *impl_;
    if (!enetReady()) {
        d.log("cannot start: ENet did not initialise");
        return false;
    }
    ENetAddress address{};
    address.port = d.options.port;
    if (enet_address_set_host(&address, d.options.bind.c_str()) != 0) {
        d.log("cannot start: unknown address " + d.options.bind);
        return false;
    }
    // Room for every client's short name-server connection beside its master connection, and a
    // few more, so those over the limit can be told why they are refused.
    const std::size_t peers =
        std::min<std::size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID, 2 * d.options.maxClients + 16);
    // One channel, which keeps all messages to a peer in a single order, and no bandwidth limit
    // either way.
    d.host = enet_host_create(&address, peers, 1, 0, 0);
    if (!d.host) {
        d.log("cannot start: " + d.options.bind + ":" + std::to_string(d.options.port) + " cannot be bound");
        return false;
    }
    // No message of the protocol is longer; ENet refuses longer packets before they take memory.
    d.host->maximumPacketSize = wire::kMaxPacketBytes;
    d.host->maximumWaitingData = d.options.waitingBytesPerPeer;
    ENetAddress bound{};
    // Asks the socket for its port, since a requested port of 0 is replaced by one the system
    // picks. The name server hands this port out when no masters are configured.
    enet_socket_get_address(d.host->socket, &bound);
    d.boundPort = bound.port;
    const bool self = d.options.masters.empty();
    d.log("serving on " + d.options.bind + ":" + std::to_string(d.boundPort) +
          (self ? " (name server and master)"
                : " (name server handing out " + std::to_string(d.options.masters.size()) +
                      " masters; master)"));
    return true;
}

std::uint16_t RelayServer::port() const
{
    return impl_->boundPort;
}

void RelayServer::service(int timeoutMs)
{
    Impl& d = *impl_;
    if (!d.host) return;
    ENetEvent event;
    // Held events go on within a few milliseconds of their budget's refill.
    constexpr int kHoldingWaitMs = 5;
    if (!d.holding.empty()) timeoutMs = std::min(timeoutMs, kHoldingWaitMs);
    // Only this call waits, and a negative timeout counts as 0. The loop below takes what has
    // already arrived without waiting again.
    int got = enet_host_service(d.host, &event, static_cast<enet_uint32>(std::max(0, timeoutMs)));
    while (got > 0) {
        d.onEvent(event);
        got = enet_host_check_events(d.host, &event);
    }
    d.housekeeping();
    // Sends what the handlers and housekeeping queued now; otherwise it would wait for the next
    // call to service.
    enet_host_flush(d.host);
}

void RelayServer::run(const std::atomic<bool>& stop)
{
    while (!stop.load()) service(20);
}

// Connections that count towards maxClients, those yet to say hello included; refused and
// redirected ones are left out.
std::size_t RelayServer::clientCount() const
{
    return impl_->liveSessions();
}

// Builds copies, so the result stays valid and unchanged while the server goes on.
std::vector<RoomSnapshot> RelayServer::rooms() const
{
    std::vector<RoomSnapshot> out;
    for (const auto& [id, room] : impl_->rooms) {
        RoomSnapshot r{room.name, room.maxPlayers, room.visible,    room.open,
                       {},        room.nextActor,  room.properties, room.cache.size()};
        for (const Member& m : room.members) r.actors.push_back(m.actor);
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace relay
