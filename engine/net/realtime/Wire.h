#pragma once

// The realtime service's wire format, shared by the relay (server/) and the game's client: one
// encoder and one decoder for every message. server/README.md describes the bytes.
//
//   std::vector<std::uint8_t> bytes = wire::encode(wire::RaiseEvent{2, false, {"1x1x1VS17"}});
//   std::string why;
//   if (auto message = wire::decode(bytes, &why)) std::visit(handler, *message);
//   else log("malformed: " + why);
//
// The decoder reads only within the given bytes, checks every count and length against the
// bounds below before it allocates, and refuses trailing bytes, so any input is safe to give it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine::wire {

constexpr std::uint16_t kProtocolVersion = 1;
constexpr std::size_t kMaxPacketBytes = 2048;
constexpr std::size_t kMaxTextBytes = 256; // text values, messages, addresses, application ids
constexpr std::size_t kMaxNameBytes = 64;  // actor and room names
constexpr std::size_t kMaxKeyBytes = 32;   // property keys, never empty
constexpr std::size_t kMaxProperties = 16; // per message and per room
constexpr std::size_t kMaxContent = 8;     // values in one event
constexpr std::size_t kMaxActors = 4;      // members of one room
constexpr std::size_t kMaxListedRooms = 64;
// What a room's properties may take, encoded: the answer to a join, with four actors of the
// longest names, must still fit one packet.
constexpr std::size_t kMaxRoomPropertiesBytes = 1536;

// Error codes of a Response; 0 is success.
enum ErrorCode : std::uint16_t
{
    kOk = 0,
    kWrongApplication = 32700, // application id, version or protocol not the relay's
    kServerFull = 32701,
    kTooManyRooms = 32702,
    kNotAllowedNow = 32703, // the operation does not fit the client's stage (e.g. raise outside a room)
    kTooManyProperties = 32704,
    kRateLimited = 32705,
    kCacheFull = 32706,
    kTooLarge = 32707,     // what the relay would store or send for it does not fit
    kAddressLimit = 32708, // too many connections, or rooms, from the client's address
    kNoRoomFound = 32760,
};

// null removes a property; numbers keep whether they were whole.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
using Properties = std::map<std::string, Value>;
using Content = std::vector<Value>;

enum class Op : std::uint8_t
{
    // client to relay
    hello = 0x01,
    createRoom = 0x02,
    joinRandom = 0x03,
    leaveRoom = 0x04,
    setProperties = 0x05,
    raiseEvent = 0x06,
    setRoomFlags = 0x07,
    // relay to client
    masterAddress = 0x81,
    welcome = 0x82,
    response = 0x83,
    roomJoined = 0x84,
    actorJoined = 0x85,
    actorLeft = 0x86,
    propertiesChanged = 0x87,
    event = 0x88,
    roomList = 0x89,
};

// The first message on every connection. A name-server hello asks for a master's address; a
// master hello enters the lobby.
struct Hello
{
    bool toNameServer = false;
    std::string appId, appVersion;
    std::string name;   // the actor's name (master)
    std::string region; // (name server)
    std::uint16_t protocol = kProtocolVersion;
    bool operator==(const Hello&) const = default;
};
struct CreateRoom
{
    std::string name;
    int maxPlayers = static_cast<int>(kMaxActors); // 1..4
    bool visible = true, open = true;
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRandom
{
    bool operator==(const JoinRandom&) const = default;
};
struct LeaveRoom
{
    bool operator==(const LeaveRoom&) const = default;
};
struct SetProperties
{
    Properties properties;
    bool operator==(const SetProperties&) const = default;
};
// Carries no sender: the relay stamps the sender's actor number itself.
struct RaiseEvent
{
    int code = 0; // 0..255
    bool cache = false;
    Content content;
    bool operator==(const RaiseEvent&) const = default;
};

// A member opens or closes the room to random joiners and shows or hides it in the room list.
struct SetRoomFlags
{
    bool visible = true, open = true;
    bool operator==(const SetRoomFlags&) const = default;
};

// An empty host means the host the name server was reached at.
struct MasterAddress
{
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const MasterAddress&) const = default;
};
struct Welcome
{
    bool operator==(const Welcome&) const = default;
};
struct Response
{
    Op op = Op::hello;
    int error = kOk;
    std::string message;
    bool operator==(const Response&) const = default;
};
struct ActorInfo
{
    int number = 0; // 1..
    std::string name;
    bool operator==(const ActorInfo&) const = default;
};
// The answer to a successful create or random join.
struct RoomJoined
{
    Op op = Op::createRoom;
    std::string name;
    int maxPlayers = static_cast<int>(kMaxActors);
    bool visible = true, open = true;
    int ownActor = 0;
    std::vector<ActorInfo> actors; // the own actor included
    Properties properties;
    bool operator==(const RoomJoined&) const = default;
};
struct ActorJoined
{
    ActorInfo actor;
    bool operator==(const ActorJoined&) const = default;
};
struct ActorLeft
{
    int number = 0;
    bool operator==(const ActorLeft&) const = default;
};
struct PropertiesChanged
{
    int byActor = 0;
    Properties properties;
    bool operator==(const PropertiesChanged&) const = default;
};
struct Event
{
    int code = 0;
    int sender = 0; // stamped by the relay
    Content content;
    bool operator==(const Event&) const = default;
};
struct RoomInfo
{
    std::string name;
    int players = 0, maxPlayers = 0;
    bool open = true;
    bool operator==(const RoomInfo&) const = default;
};
struct RoomList
{
    std::vector<RoomInfo> rooms;
    bool operator==(const RoomList&) const = default;
};

using Message = std::variant<Hello, CreateRoom, JoinRandom, LeaveRoom, SetProperties, RaiseEvent,
                             SetRoomFlags, MasterAddress, Welcome, Response, RoomJoined, ActorJoined,
                             ActorLeft, PropertiesChanged, Event, RoomList>;

// The bytes of one message; empty when the message breaks a bound (a too long text, too many
// properties, a number out of its range), so it is never sent.
std::vector<std::uint8_t> encode(const Message& message);

// The encoded size of the properties, however large.
std::size_t encodedSize(const Properties& properties);

// The message in the bytes, or nothing with the reason in `why` (for the log line).
std::optional<Message> decode(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

// The operation code that opens the message's bytes.
Op opOf(const Message& message);
// Whether the message is one a client may send to the relay.
bool isClientOperation(Op op);
// A short lower-case name for log lines ("raise event").
const char* opName(Op op);

} // namespace engine::wire
