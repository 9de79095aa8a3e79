#pragma once

// The game's client of the realtime service (ombrel-relay), on ENet, on the game's one thread.
//
//   engine::RealtimeClient client({host, port, appId, appVersion}, callbacks);
//   client.setActorName("Player 1712345678123");
//   client.connectToRegion("EU");                 // name server, then master, then the lobby
//   every 100 ms: client.service();              // all callbacks run from inside it
//   client.joinRandomRoom();                      // error 32760 when there is none
//   client.raiseEvent(1, {"ready"}, true);        // cached for later joiners
//
// Connection failures put the client in the error state; reset() then reconnects at a later
// service call, after a wait of 1 s after the first failure, doubling up to 30 s, and back to 1 s
// once the lobby was reached. Each wait is drawn from half to one and a half times that, so
// clients that failed together (a relay restarted) do not all come back at once. The service
// address and application id are never logged.

#include "engine/net/realtime/Application.h"
#include "engine/net/realtime/Wire.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {

struct RealtimeSettings
{
    std::string host = "127.0.0.1"; // the name server
    std::uint16_t port = 5058;
    std::string appId{kApplicationId};
    std::string appVersion;
};

// The error an operation reports when the relay gave no answer in time (the client's own).
inline constexpr int kNoAnswer = -1;

enum class RealtimeState
{
    disconnected,
    connectingToNameServer,
    connectingToMaster, // connected to the master once it welcomed us
    joinedLobby,
    joining, // a create or a random join is under way; given up after kAnswerSeconds
    joinedRoom,
    leaving,
    error,
};
const char* stateName(RealtimeState state);

struct RealtimeActor
{
    int number = 0; // 0 until the actor is in a room
    std::string name;
    double createdAt = 0; // the time source's seconds when the actor object was made
    bool local = false;
};

struct RealtimeRoomOptions
{
    bool visible = true, open = true;
    int maxPlayers = 4;
};

// The room the client is in; empty (no name, no properties) outside a room. Made anew for every
// room joined, so nothing of an earlier room carries over.
struct RealtimeRoom
{
    std::string name;
    int maxPlayers = 0;
    bool visible = true, open = true;
    wire::Properties properties;
    std::map<int, RealtimeActor> actors; // by actor number, the own actor included
    int playerCount() const { return static_cast<int>(actors.size()); }
};

enum class RealtimeOperation
{
    connect, // the hello to the name server or the master
    createRoom,
    joinRandom,
    leaveRoom,
    setProperties,
    raiseEvent,
    setRoomFlags,
};

struct RealtimeCallbacks
{
    // Every answer to an operation; errorCode 0 is success (a create or join answers once the
    // client is in the room).
    std::function<void(RealtimeOperation op, int errorCode, const std::string& message)> onOperationResponse;
    // An event of another actor of the room; the sender is the relay's stamp.
    std::function<void(int code, const wire::Content& content, int sender)> onEvent;
    std::function<void(RealtimeState state)> onStateChange;
    std::function<void()> onRoomList;
    // The room's property-change handler: run at once for a property set here, and for what
    // another member changed or what a joiner receives (only the changed properties).
    std::function<void(const wire::Properties& changed)> onRoomPropertiesChange;
    // After properties changed by another member were stored and handled.
    std::function<void()> onRoomPropertiesChanged;
    // The own actor joined a room: its actors and properties are there; cached events follow.
    std::function<void()> onJoinRoom;
    std::function<void(const RealtimeActor& actor)> onActorJoin;
    std::function<void(const RealtimeActor& actor)> onActorLeave;
    // Every actor object the client makes, the own one included.
    std::function<void(RealtimeActor& actor)> onActorMade;
    // An error the service or the connection reported (the state turns to error for the latter).
    std::function<void(int errorCode, const std::string& message)> onError;
};

class RealtimeClient
{
public:
    // nowSeconds: the time source (default: a steady clock); its zero is when the client was made.
    RealtimeClient(RealtimeSettings settings, RealtimeCallbacks callbacks,
                   std::function<double()> nowSeconds = {});
    // Tells the relay it is leaving, so it does not wait for a timeout.
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    RealtimeCallbacks& callbacks() { return callbacks_; }

    // Through the name server to its master; the client enters the lobby by itself.
    void connectToRegion(const std::string& region);
    // Sends what is pending and delivers everything that arrived to the callbacks.
    void service();

    bool isConnectedToMaster() const
    {
        return state_ == RealtimeState::joinedLobby || state_ == RealtimeState::joining;
    }
    bool isInLobby() const { return state_ == RealtimeState::joinedLobby; }
    bool isJoinedToRoom() const { return state_ == RealtimeState::joinedRoom; }
    RealtimeState state() const { return state_; }
    // Asked to connect: from then on it stays connected, or reconnects by itself.
    bool connectionWanted() const { return wanted_; }

    // A create or join unanswered for this long is given up: back in the lobby, with kNoAnswer.
    static constexpr double kAnswerSeconds = 10;

    // Each returns false (and logs) when the client is not where the operation needs it.
    bool createRoom(const std::string& name, const RealtimeRoomOptions& options);
    bool joinRandomRoom();
    bool leaveRoom();
    // Stores the value (null removes it), sends it and runs the property handler with it.
    bool setRoomProperty(const std::string& key, const wire::Value& value);
    // Reliably to the other actors of the room; cached: also to later joiners until we leave.
    bool raiseEvent(int code, const wire::Content& content, bool cache);
    // Opens or closes the room to random joiners and shows or hides it in the room list. The
    // room's flags change once the relay has answered: from then on nobody else gets in, and
    // every joiner that got in before is a member already.
    bool setRoomFlags(bool visible, bool open);
    bool roomFlagsPending() const { return !pendingFlags_.empty(); }

    const RealtimeRoom& myRoom() const { return room_; }
    const std::map<int, RealtimeActor>& myRoomActors() const { return room_.actors; }
    const RealtimeActor& myActor() const { return self_; }
    void setActorName(const std::string& name) { self_.name = name; }
    const std::vector<wire::RoomInfo>& roomList() const { return roomList_; }

    // Drops every connection; reconnects at a later service call if a connection was asked for.
    void reset();
    // Seconds since the client was made.
    double now() const;
    // When the next connection attempt may start (time source seconds), and the middle of the
    // wait after the next failure.
    double nextAttemptAt() const { return nextAttemptAt_; }
    double backoffSeconds() const { return backoff_; }
    // The random source of the waits (tests seed it).
    void seedJitter(std::uint32_t seed) { jitter_.seed(seed); }

private:
    struct Enet;

    void setState(RealtimeState state);
    void startConnecting();
    void fail(const std::string& why, int errorCode = 0);
    bool sendMessage(const wire::Message& message);
    void onPacket(const std::uint8_t* data, std::size_t size);
    void onConnected();
    void onDisconnected();
    void handle(const wire::MasterAddress& m);
    void handle(const wire::Welcome& m);
    void handle(const wire::Response& m);
    void handle(const wire::RoomJoined& m);
    void handle(const wire::ActorJoined& m);
    void handle(const wire::ActorLeft& m);
    void handle(const wire::PropertiesChanged& m);
    void handle(const wire::Event& m);
    void handle(const wire::RoomList& m);
    template <class ClientOperation> void handle(const ClientOperation& m);
    RealtimeActor makeActor(int number, const std::string& name, bool local);
    void clearRoom();
    void startJoining(RealtimeOperation op);
    void giveUpJoining();

    RealtimeSettings settings_;
    RealtimeCallbacks callbacks_;
    std::function<double()> clock_;
    double zero_ = 0;
    std::unique_ptr<Enet> enet_;

    RealtimeState state_ = RealtimeState::disconnected;
    std::string region_;
    bool wanted_ = false; // a connection was asked for
    bool toMaster_ = false;
    std::string masterHost_;
    std::uint16_t masterPort_ = 0;
    double backoff_ = 1, nextAttemptAt_ = 0;
    std::minstd_rand jitter_{std::random_device{}()};
    RealtimeOperation joiningOp_ = RealtimeOperation::joinRandom;
    double joiningSince_ = 0;

    RealtimeActor self_;
    RealtimeRoom room_;
    std::vector<wire::SetRoomFlags> pendingFlags_; // sent, not answered yet, oldest first
    std::vector<wire::RoomInfo> roomList_;
};

} // namespace engine
