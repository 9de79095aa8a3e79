/*
 * Runs a client's connection to the realtime service over ENet: name server, master, lobby, room.
 * service() drives it by starting connections, taking ENet's events and passing each decoded
 * message to the handle() overload for its type, which updates room_ and state_ and calls back.
 * The operations send a request, and its answer arrives in a later service() call. Handlers tied
 * to a stage test state_ first, since messages can arrive after the client has moved on. fail()
 * ends in the error state, while service() connects only from disconnected, so reset() comes
 * before another try.
 */
#include "engine/net/realtime/RealtimeClient.h"

#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <enet/enet.h>

namespace engine {

namespace {

// In seconds. After a Welcome, failures in a row take the base wait through 1, 2, 4, 8, 16 and
// then 30, before the random factor in fail().
constexpr double kFirstBackoff = 1, kLongestBackoff = 30;
// Enough to drain a busy room; the rest waits for the next service call.
constexpr int kEventsPerService = 1000;
constexpr enet_uint32 kTimeoutMinMs = 5000, kTimeoutMaxMs = 10000;

// The static runs enet_initialize() once, at the first call; a failure is remembered and not tried
// again.
bool enetReady()
{
    static const bool ok = enet_initialize() == 0;
    return ok;
}

// The clock used when the constructor is given none. A steady clock does not jump when the system
// time is changed, so waits and timeouts hold.
double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void say(const std::string& line)
{
    log("realtime: " + line);
}

// An op without a case of its own counts as connect, so an error answer to it makes
// handle(Response) end the connection.
RealtimeOperation operationOf(wire::Op op)
{
    switch (op) {
    case wire::Op::createRoom:
        return RealtimeOperation::createRoom;
    case wire::Op::joinRandom:
        return RealtimeOperation::joinRandom;
    case wire::Op::leaveRoom:
        return RealtimeOperation::leaveRoom;
    case wire::Op::setProperties:
        return RealtimeOperation::setProperties;
    case wire::Op::raiseEvent:
        return RealtimeOperation::raiseEvent;
    case wire::Op::setRoomFlags:
        return RealtimeOperation::setRoomFlags;
    default:
        return RealtimeOperation::connect;
    }
}

// An empty value (monostate) removes its key. In a full room a known key can still change and only
// new keys are ignored; a removal earlier in `changed` makes space for a key after it.
void applyProperties(wire::Properties& into, const wire::Properties& changed)
{
    for (const auto& [key, value] : changed) {
        if (std::holds_alternative<std::monostate>(value))
            into.erase(key);
        else if (into.size() < wire::kMaxProperties || into.count(key))
            into[key] = value;
        else
            say("room property " + key + " ignored: the room has too many");
    }
}

} // namespace

const char* stateName(RealtimeState state)
{
    switch (state) {
    case RealtimeState::disconnected:
        return "disconnected";
    case RealtimeState::connectingToNameServer:
        return "connecting to the name server";
    case RealtimeState::connectingToMaster:
        return "connecting to the master";
    case RealtimeState::joinedLobby:
        return "in the lobby";
    case RealtimeState::joining:
        return "joining";
    case RealtimeState::joinedRoom:
        return "in a room";
    case RealtimeState::leaving:
        return "leaving";
    case RealtimeState::error:
        return "error";
    }
    return "?";
}

// Every connection has a socket of its own. The name server and its master may share an address,
// and a late packet of the connection before (the name server's goodbye, sent once it has our
// acknowledgement) would otherwise reach the master connection's peer while it is connecting,
// which ENet cannot tell from the master's, and end it.
struct RealtimeClient::Enet
{
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;

    bool open()
    {
        // Closes what an earlier attempt left, so open() can be called at any stage without
        // leaking a host.
        drop();
        // A null address makes a host that only connects out; it has one peer, one channel and no
        // bandwidth limits.
        host = enet_host_create(nullptr, 1, 1, 0, 0);
        // No message of the protocol is longer; ENet refuses longer packets before they take memory.
        if (host) host->maximumPacketSize = wire::kMaxPacketBytes;
        return host != nullptr;
    }
    // The peer lives inside the host, so it is disconnected before the host is destroyed. Both
    // pointers end null, which makes a second call do nothing. ENet raises no event for this kind
    // of disconnect, so onDisconnected() does not run for a connection closed from this side.
    void drop()
    {
        if (peer) enet_peer_disconnect_now(peer, 0);
        peer = nullptr;
        if (host) enet_host_destroy(host);
        host = nullptr;
    }
};

RealtimeClient::RealtimeClient(RealtimeSettings settings, RealtimeCallbacks callbacks,
                               std::function<double()> nowSeconds)
    : settings_(std::move(settings)), callbacks_(std::move(callbacks)),
      clock_(nowSeconds ? std::move(nowSeconds) : steadySeconds), enet_(std::make_unique<Enet>())
{
    // Has to come before makeActor(), which stamps the actor with now(). That call also runs
    // onActorMade inside the constructor, so the callback cannot count on a finished client.
    zero_ = clock_();
    if (!enetReady()) say("the network layer did not start; online play is off");
    self_ = makeActor(0, "", true);
}

RealtimeClient::~RealtimeClient()
{
    enet_->drop();
}

double RealtimeClient::now() const
{
    return clock_() - zero_;
}

RealtimeActor RealtimeClient::makeActor(int number, const std::string& name, bool local)
{
    RealtimeActor actor{number, name, now(), local};
    if (callbacks_.onActorMade) callbacks_.onActorMade(actor);
    return actor;
}

// Setting the same state again calls nobody. The new state is stored before the callback runs, and
// the callback may change it again, so code that goes on after setState() may need to look at
// state_ once more.
void RealtimeClient::setState(RealtimeState state)
{
    if (state_ == state) return;
    state_ = state;
    if (callbacks_.onStateChange) callbacks_.onStateChange(state);
}

// Also drops the flag changes still waiting for an answer, as they belong to the room being left.
// self_ keeps its name and loses only its number.
void RealtimeClient::clearRoom()
{
    room_ = RealtimeRoom{};
    pendingFlags_.clear();
    self_.number = 0;
}

// --- connecting -------------------------------------------------------------------------------------

void RealtimeClient::connectToRegion(const std::string& region)
{
    // Nothing is sent here; a later service() call in the disconnected state starts the
    // connection.
    region_ = region;
    wanted_ = true;
}

// Goes to the master once handle(MasterAddress) has set toMaster_, else to the service address
// from the settings. It returns before the connection stands: ENet's connect event leads on to
// onConnected().
void RealtimeClient::startConnecting()
{
    const bool master = toMaster_;
    ENetAddress address{};
    const std::string& host = master ? masterHost_ : settings_.host;
    address.port = master ? masterPort_ : settings_.port;
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        fail(master ? "the master's address is not usable" : "the service address is not usable");
        return;
    }
    if (!enet_->open()) {
        fail("no network endpoint could be made");
        return;
    }
    enet_->peer = enet_host_connect(enet_->host, &address, 1, 0);
    if (!enet_->peer) {
        fail("no connection could be started");
        return;
    }
    // The 0 keeps ENet's default retry limit. With these bounds a peer that stops acknowledging is
    // given up after roughly 5 to 10 seconds.
    enet_peer_timeout(enet_->peer, 0, kTimeoutMinMs, kTimeoutMaxMs);
    setState(master ? RealtimeState::connectingToMaster : RealtimeState::connectingToNameServer);
}

// The one way out for every connection failure. The connection and room are gone before any
// callback runs; onError comes first, while state_ still names the stage that failed, and the
// change to error follows.
void RealtimeClient::fail(const std::string& why, int errorCode)
{
    say(why);
    enet_->drop();
    clearRoom();
    toMaster_ = false;
    // The random factor keeps clients that lost the service together from all returning together.
    // With backoff_ at 4 the wait is 2 to 6 seconds, and the next base is 8.
    nextAttemptAt_ = now() + backoff_ * std::uniform_real_distribution<double>(0.5, 1.5)(jitter_);
    backoff_ = std::min(backoff_ * 2, kLongestBackoff);
    if (callbacks_.onError) callbacks_.onError(errorCode, why);
    setState(RealtimeState::error);
}

// Leaves wanted_ and nextAttemptAt_ as they are, so after a failure service() connects again by
// itself once the wait is over.
void RealtimeClient::reset()
{
    enet_->drop();
    clearRoom();
    toMaster_ = false;
    setState(RealtimeState::disconnected);
}

// The name server and the master get the same greeting; toNameServer tells them which step this
// is. The answer is a MasterAddress from the first and a Welcome from the second.
void RealtimeClient::onConnected()
{
    wire::Hello hello;
    hello.toNameServer = !toMaster_;
    hello.appId = settings_.appId;
    hello.appVersion = settings_.appVersion;
    hello.name = self_.name;
    hello.region = region_;
    if (!sendMessage(hello)) fail("the greeting could not be sent");
}

void RealtimeClient::onDisconnected()
{
    // With the pointer cleared, the drop() inside fail() destroys the host without disconnecting
    // this peer a second time.
    enet_->peer = nullptr; // ENet has reset it already
    fail(state_ == RealtimeState::connectingToNameServer || state_ == RealtimeState::connectingToMaster
             ? "the service could not be reached"
             : "the connection to the service was lost");
}

// --- servicing --------------------------------------------------------------------------------------

void RealtimeClient::service()
{
    if (wanted_ && state_ == RealtimeState::disconnected && now() >= nextAttemptAt_ && enetReady())
        startConnecting();
    ENetEvent event;
    // A handler may close the connection and open the next one; the loop goes on with that one.
    for (int i = 0; i < kEventsPerService && enet_->host && enet_host_service(enet_->host, &event, 0) > 0;
         ++i) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            onConnected();
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            onPacket(event.packet->data, event.packet->dataLength);
            // A received packet belongs to the receiver, not to the host, so it is still there to
            // destroy when onPacket() has closed the connection it came on.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            onDisconnected();
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    // After the loop, so that an answer that has already arrived counts before the time limit is
    // tested.
    giveUpJoining();
}

// Called once the request has been sent; giveUpJoining() measures its time limit from here.
void RealtimeClient::startJoining(RealtimeOperation op)
{
    joiningOp_ = op;
    joiningSince_ = now();
    setState(RealtimeState::joining);
}

// Returns to the lobby without telling the service. An answer that still comes is dealt with in
// handle(Response), which ignores it, or in handle(RoomJoined), which leaves the room again.
void RealtimeClient::giveUpJoining()
{
    if (state_ != RealtimeState::joining || now() - joiningSince_ < kAnswerSeconds) return;
    say(std::string(joiningOp_ == RealtimeOperation::createRoom ? "create room" : "join random room") +
        ": no answer from the service; given up");
    setState(RealtimeState::joinedLobby);
    if (callbacks_.onOperationResponse) callbacks_.onOperationResponse(joiningOp_, kNoAnswer, "no answer");
}

// False when the message does not encode, there is no peer or ENet refuses the packet. The state
// is left alone, so each caller decides whether that ends the connection: onConnected() fails, the
// operations just return false.
bool RealtimeClient::sendMessage(const wire::Message& message)
{
    const auto bytes = wire::encode(message);
    if (bytes.empty()) {
        say(std::string(wire::opName(wire::opOf(message))) +
            " not sent: a value is too long or out of range");
        return false;
    }
    if (!enet_->peer) return false;
    // ENet copies the bytes into the packet, so `bytes` may go at the end of this function.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(enet_->peer, 0, packet) < 0) {
        // ENet owns the packet only after a successful send; a refused one has to be destroyed
        // here.
        enet_packet_destroy(packet);
        return false;
    }
    // Sends now instead of at the next service() call.
    enet_host_flush(enet_->host);
    return true;
}

void RealtimeClient::onPacket(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    auto message = wire::decode({data, size}, &why);
    if (!message) {
        fail("malformed message from the service (" + why + ")");
        return;
    }
    // Overload resolution picks the handler by message type. A type without an overload of its own
    // falls to the template below, which ends the connection.
    std::visit([&](const auto& m) { handle(m); }, *message);
}

template <class ClientOperation> void RealtimeClient::handle(const ClientOperation& m)
{
    fail(std::string("the service sent a client's ") + wire::opName(wire::opOf(m)));
}

void RealtimeClient::handle(const wire::MasterAddress& m)
{
    if (state_ != RealtimeState::connectingToNameServer) return;
    // An empty host means that the master shares the name server's address and differs only by
    // port.
    masterHost_ = m.host.empty() ? settings_.host : m.host;
    masterPort_ = m.port;
    enet_->drop();
    // Set before startConnecting(), which reads it to choose the address, and onConnected(), which
    // puts it into the greeting.
    toMaster_ = true;
    startConnecting();
}

void RealtimeClient::handle(const wire::Welcome&)
{
    if (state_ != RealtimeState::connectingToMaster) return;
    // Only a master's welcome resets the wait. If the name server answers but the master keeps
    // failing, the waits go on growing.
    backoff_ = kFirstBackoff;
    clearRoom();
    setState(RealtimeState::joinedLobby);
}

void RealtimeClient::handle(const wire::Response& m)
{
    const RealtimeOperation op = operationOf(m.op);
    if (m.error != wire::kOk)
        say(std::string(wire::opName(m.op)) + " failed: error " + std::to_string(m.error) +
            (m.message.empty() ? "" : " (" + m.message + ")"));
    if (op == RealtimeOperation::connect && m.error != wire::kOk) {
        // A refusal is reported twice: here as the answer to connect, then by fail() through
        // onError with the same code.
        if (callbacks_.onOperationResponse) callbacks_.onOperationResponse(op, m.error, m.message);
        fail("the service refused the connection", m.error);
        return;
    }
    if (op == RealtimeOperation::createRoom || op == RealtimeOperation::joinRandom) {
        // The answer to a create or join given up on: nothing more to do.
        if (state_ != RealtimeState::joining) return;
        // A join that works is answered by RoomJoined, which reports kOk itself; a Response to
        // either operation leads back to the lobby.
        setState(RealtimeState::joinedLobby);
    }
    if (op == RealtimeOperation::leaveRoom && state_ == RealtimeState::leaving && m.error == wire::kOk)
        setState(RealtimeState::joinedLobby);
    // Answers carry no flags, so they are matched to requests by order, oldest first. After
    // requests for (true, false) and (false, false), the first answer settles the first pair. A
    // failed one also takes its entry off, or later answers would be matched to the wrong pair.
    if (op == RealtimeOperation::setRoomFlags && !pendingFlags_.empty()) {
        const wire::SetRoomFlags flags = pendingFlags_.front();
        pendingFlags_.erase(pendingFlags_.begin());
        if (m.error == wire::kOk) {
            room_.visible = flags.visible;
            room_.open = flags.open;
        }
    }
    if (callbacks_.onOperationResponse) callbacks_.onOperationResponse(op, m.error, m.message);
}

void RealtimeClient::handle(const wire::RoomJoined& m)
{
    if (state_ != RealtimeState::joining) {
        // A join given up on went through after all: the relay counts us in that room.
        if (isInLobby()) {
            say("a room answered after its join was given up; leaving it");
            // The state stays joinedLobby, so the answer to this leave changes nothing and only
            // reaches onOperationResponse.
            sendMessage(wire::LeaveRoom{});
        }
        return;
    }
    room_ = RealtimeRoom{};
    room_.name = m.name;
    room_.maxPlayers = m.maxPlayers;
    room_.visible = m.visible;
    room_.open = m.open;
    // Set before the loop, because self_ is copied into the room there with its number.
    self_.number = m.ownActor;
    for (const wire::ActorInfo& a : m.actors) {
        // The local actor is reused, not made anew, so onActorMade does not run for it a second
        // time.
        if (a.number == m.ownActor)
            room_.actors[a.number] = self_;
        else if (!room_.actors.count(a.number))
            room_.actors[a.number] = makeActor(a.number, a.name, false);
    }
    // Puts the local actor in even when the service's list does not name it.
    room_.actors[self_.number] = self_;
    // The room is whole before anyone hears of it, so nothing is written into it unread.
    applyProperties(room_.properties, m.properties);
    setState(RealtimeState::joinedRoom);
    // The onStateChange callback may already have left the room or reset the client; the room's
    // callbacks must not follow then.
    if (state_ != RealtimeState::joinedRoom) return;
    if (!m.properties.empty() && callbacks_.onRoomPropertiesChange)
        callbacks_.onRoomPropertiesChange(m.properties);
    if (state_ != RealtimeState::joinedRoom) return; // a callback left or reset
    if (callbacks_.onJoinRoom) callbacks_.onJoinRoom();
    if (callbacks_.onOperationResponse) callbacks_.onOperationResponse(operationOf(m.op), wire::kOk, {});
}

void RealtimeClient::handle(const wire::ActorJoined& m)
{
    if (state_ != RealtimeState::joinedRoom) return;
    if (room_.actors.count(m.actor.number)) {
        say("actor " + std::to_string(m.actor.number) + " joined twice; ignored");
        return;
    }
    const RealtimeActor& actor = room_.actors[m.actor.number] =
        makeActor(m.actor.number, m.actor.name, false);
    if (callbacks_.onActorJoin) callbacks_.onActorJoin(actor);
}

void RealtimeClient::handle(const wire::ActorLeft& m)
{
    if (state_ != RealtimeState::joinedRoom) return;
    auto it = room_.actors.find(m.number);
    if (it == room_.actors.end() || it->second.local) return;
    // Copied before the erase, so the callback gets a whole actor while the room no longer lists
    // it.
    const RealtimeActor actor = it->second;
    room_.actors.erase(it);
    if (callbacks_.onActorLeave) callbacks_.onActorLeave(actor);
}

void RealtimeClient::handle(const wire::PropertiesChanged& m)
{
    if (state_ != RealtimeState::joinedRoom) return;
    applyProperties(room_.properties, m.properties);
    // The callback gets the changes as they were sent, including a key that applyProperties()
    // ignored because the room was full.
    if (callbacks_.onRoomPropertiesChange) callbacks_.onRoomPropertiesChange(m.properties);
    if (state_ == RealtimeState::joinedRoom && callbacks_.onRoomPropertiesChanged)
        callbacks_.onRoomPropertiesChanged();
}

void RealtimeClient::handle(const wire::Event& m)
{
    if (state_ != RealtimeState::joinedRoom) return;
    // Events under our own number or from an actor the room does not list never reach onEvent.
    if (m.sender == self_.number || !room_.actors.count(m.sender)) {
        say("event " + std::to_string(m.code) + " from actor " + std::to_string(m.sender) +
            ", who is not another member; ignored");
        return;
    }
    if (callbacks_.onEvent) callbacks_.onEvent(m.code, m.content, m.sender);
}

void RealtimeClient::handle(const wire::RoomList& m)
{
    // The new list replaces the old one whole, in whatever state the client is.
    roomList_ = m.rooms;
    if (callbacks_.onRoomList) callbacks_.onRoomList();
}

// --- operations -------------------------------------------------------------------------------------

bool RealtimeClient::createRoom(const std::string& name, const RealtimeRoomOptions& options)
{
    if (!isInLobby()) {
        say("create room refused: not in the lobby");
        return false;
    }
    // A wish for 0 players becomes 1, and one above kMaxActors becomes kMaxActors.
    const int most = std::clamp(options.maxPlayers, 1, static_cast<int>(wire::kMaxActors));
    // Sent before the state changes: when sending fails the client is still in the lobby and can
    // try again at once.
    if (!sendMessage(wire::CreateRoom{name, most, options.visible, options.open})) return false;
    startJoining(RealtimeOperation::createRoom);
    return true;
}

bool RealtimeClient::joinRandomRoom()
{
    if (!isInLobby()) {
        say("join random room refused: not in the lobby");
        return false;
    }
    if (!sendMessage(wire::JoinRandom{})) return false;
    startJoining(RealtimeOperation::joinRandom);
    return true;
}

bool RealtimeClient::leaveRoom()
{
    if (!isJoinedToRoom() || !sendMessage(wire::LeaveRoom{})) return false;
    // The room is given up before the service answers. Events and changes still on their way are
    // then dropped by the state tests in their handlers.
    clearRoom();
    setState(RealtimeState::leaving);
    return true;
}

bool RealtimeClient::setRoomProperty(const std::string& key, const wire::Value& value)
{
    if (!isJoinedToRoom()) return false;
    const bool removing = std::holds_alternative<std::monostate>(value);
    // Only a new key can hit this limit; replacing or removing one is possible in a full room.
    if (!removing && !room_.properties.count(key) && room_.properties.size() >= wire::kMaxProperties) {
        say("room property " + key.substr(0, wire::kMaxKeyBytes) + " not set: the room has too many");
        return false;
    }
    // The change is tried on a copy, so a refusal for size or a failed send leaves the room as it
    // was.
    wire::Properties merged = room_.properties;
    applyProperties(merged, {{key, value}});
    if (wire::encodedSize(merged) > wire::kMaxRoomPropertiesBytes) {
        say("room property " + key.substr(0, wire::kMaxKeyBytes) +
            " not set: the room's properties would be too large");
        return false;
    }
    if (!sendMessage(wire::SetProperties{{{key, value}}})) return false;
    // The local room changes at once, without waiting for an answer. Only onRoomPropertiesChange
    // follows; onRoomPropertiesChanged is kept for changes that come from the service.
    room_.properties = std::move(merged);
    if (callbacks_.onRoomPropertiesChange) callbacks_.onRoomPropertiesChange({{key, value}});
    return true;
}

bool RealtimeClient::raiseEvent(int code, const wire::Content& content, bool cache)
{
    return isJoinedToRoom() && sendMessage(wire::RaiseEvent{code, cache, content});
}

bool RealtimeClient::setRoomFlags(bool visible, bool open)
{
    if (!isJoinedToRoom() || !sendMessage(wire::SetRoomFlags{visible, open})) return false;
    // Queued only after a successful send, so each entry has a request behind it. room_ keeps its
    // old flags until handle(Response) sees kOk.
    pendingFlags_.push_back({visible, open});
    return true;
}

} // namespace engine
