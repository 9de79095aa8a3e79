#pragma once

// What the game keeps beside the realtime client for the lobby: the player's name for the run,
// the room's custom properties copied as typed fields, and the actors' statuses.
//
//   makeLobbyClient(app, {.updateRoom = ..., .updateActor = ...});   // each time the lobby opens
//   startLobbyClient(app);                                           // the "connect" button
//   createRandomGame(app);                                           // a room named playerName
//   setOwnStatus(app, "ready");                                      // raised to the room, cached
//
// Only `state`, `domain`, `map`, `playerCount`, `host` and the battle's set-up (`seed`,
// `side<N>`) are copied, each only with a value of its type; every other property stays in the client's own
// map and is never read. The fields and statuses are emptied whenever the client enters or leaves a room, so
// nothing of an earlier room carries over.

#include "engine/net/realtime/RealtimeClient.h"
#include "engine/net/realtime/Wire.h"
#include "game/online/RoomSetup.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

struct App;
struct Rules;

// Event codes of the room.
inline constexpr int EVENT_PLAYER_STATE = 1;
inline constexpr int EVENT_GAME_UNITSENT = 2;
inline constexpr int EVENT_GAME_CLASH = 3; // reserved: never raised, never handled
inline constexpr int EVENT_GAME_TURN = 4;  // an online battle's turn (game/online/Lockstep.h)

struct HeldTurn
{
    int sender = 0;
    engine::wire::Content content;
};

// The domains a room may play.
inline bool isOnlineDomain(const std::string& domain)
{
    return domain == "jungle" || domain == "toxic";
}

struct RoomFields
{
    std::optional<std::string> state;  // "creating", "ready"
    std::optional<std::string> domain; // "jungle", "toxic"
    std::optional<std::string> map;    // "map<N>", N one of the domain's maps
    std::optional<long long> playerCount;
    std::optional<std::string> host;
    // The battle's set-up (game/online/RoomSetup.h): its seed and each player's side.
    std::optional<std::int64_t> seed;
    std::map<int, SideSetup> sides;
};

// The lobby screen's views; each does nothing once the screen is gone.
struct LobbyViews
{
    std::function<void()> updateRoom, updateActor;
};

struct OnlineSession
{
    // "Player " + whole seconds + three random digits, made the first time the lobby opens.
    std::string playerName;
    RoomFields room;
    // Actor number to status ("ready", "loading"); an actor without one has not marked ready.
    std::map<int, std::string> statuses;
    LobbyViews views;
    // What the relay last refused or failed to answer, for the lobby's line; emptied when the
    // client enters the lobby or a room.
    std::string notice;
    // Turns of a battle that a faster player's game began before this one's battle took over the
    // client's events; the battle takes them. Emptied when the client enters or leaves a room.
    std::vector<HeldTurn> heldTurns;
};

// Keeps a turn that came while no battle takes them (game/online/Lockstep.h).
void holdTurn(App& app, int sender, const engine::wire::Content& content);

// The lobby's line for an operation's error (or kNoAnswer) or a failed connection (code 0).
std::string relayNotice(engine::RealtimeOperation op, int error);

// Stores the changed properties that are copied and of the right type into the fields; a wrong
// value is logged and leaves its field as it was, null removes it. A map is taken only as one of
// the room's domain's maps, and dropped when the domain changes to one it is not of.
void copyRoomProperties(RoomFields& room, const engine::wire::Properties& changed, const Rules& rules);

// The map names of the domain ("map<N>" for its `maps`) that have a starting hive or squad for
// every one of the actor numbers, in the domain's order.
std::vector<std::string> mapsWithEverySide(App& app, const std::string& domain, const std::set<int>& actors);

// The client set-up. A client asked to connect is kept, with the lobby's callbacks back, and
// leaves a room whose battle this game has opened. Otherwise the previous client goes (saying
// goodbye), a new one is made with the game's callbacks, and the name is set; nothing is sent
// until startLobbyClient.
void makeLobbyClient(App& app, LobbyViews views);
// Connects to region "EU" and starts the one service timer.
void startLobbyClient(App& app);
void createRandomGame(App& app);
// The own actor's status, raised as EVENT_PLAYER_STATE and cached in the room.
void setOwnStatus(App& app, const std::string& status);
const std::string* ownStatus(const App& app);
// The member whose name is the room's (rooms are named after their creator).
bool isCreator(const App& app);
// More than one player, a domain, and a status for every actor of the room.
bool allReady(const App& app);
// Sets a room property; true when it was sent (its change handler has run).
bool setRoomProperty(App& app, const std::string& key, const engine::wire::Value& value);

} // namespace game
