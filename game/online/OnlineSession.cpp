#include "game/online/OnlineSession.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/map/MapDocument.h"
#include "game/online/ClientService.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace game {

namespace {

namespace wire = engine::wire;

constexpr std::size_t kMaxHostBytes = 64;
// Over a minute of three other players' turns.
constexpr std::size_t kMostHeldTurns = 4096;
constexpr long long kMaxPlayerCount = 16;

void say(const std::string& line)
{
    engine::log("lobby: " + line);
}

bool isMapOfDomain(const Rules& rules, const std::string& map, const std::string& domain)
{
    const Domain* d = findDomain(rules, domain);
    // The name check must come before std::stoi, which throws on text without a number. The digits
    // after the three-letter prefix are the map's number, so "map12" looks for 12 in the domain's
    // list.
    if (!d || !isMapName(map)) return false;
    const int n = std::stoi(map.substr(3));
    return std::find(d->maps.begin(), d->maps.end(), n) != d->maps.end();
}

// Whether a text may stand in the field of that key. Keys come in order, so a domain changed
// together with the map is there before the map is checked against it.
bool takesText(const RoomFields& room, const std::string& key, const std::string& text, const Rules& rules)
{
    if (key == "state") return text == "creating" || text == "ready";
    if (key == "domain") return isOnlineDomain(text);
    if (key == "map") return room.domain && isMapOfDomain(rules, text, *room.domain);
    // Only "host" is left here; a text of exactly 64 bytes still fits.
    return text.size() <= kMaxHostBytes;
}

// One property: true when it was taken, removed by null, is not one that is copied, or was
// reported already.
bool copyOne(RoomFields& room, const std::string& key, const wire::Value& value, const Rules& rules)
{
    const bool removed = std::holds_alternative<std::monostate>(value);
    if (key == "seed") {
        const auto* n = std::get_if<std::int64_t>(&value);
        if (removed)
            room.seed.reset();
        else if (n)
            room.seed = *n;
        else
            return false;
        return true;
    }
    // A side's set-up that is not taken is reported here, with why.
    if (const std::optional<int> side = sideOfSetupKey(key)) {
        const auto* text = std::get_if<std::string>(&value);
        std::string why = "not a text";
        if (removed)
            room.sides.erase(*side);
        else if (const std::optional<SideSetup> setup =
                     text ? parseSideSetup(*text, rules, &why) : std::nullopt)
            room.sides[*side] = *setup;
        else
            say("room property " + key + " is not a side's set-up (" + why + "); ignored");
        return true;
    }
    if (key == "playerCount") {
        const auto* n = std::get_if<std::int64_t>(&value);
        if (removed)
            room.playerCount.reset();
        else if (n && *n >= 0 && *n <= kMaxPlayerCount)
            room.playerCount = *n;
        else
            return false;
        return true;
    }
    std::optional<std::string>* field = key == "state"    ? &room.state
                                        : key == "domain" ? &room.domain
                                        : key == "map"    ? &room.map
                                        : key == "host"   ? &room.host
                                                          : nullptr;
    if (!field) return true;
    const auto* text = std::get_if<std::string>(&value);
    if (removed)
        field->reset();
    else if (text && takesText(room, key, *text, rules))
        *field = *text;
    else
        return false;
    return true;
}

void copyRoomFields(RoomFields& room, const wire::Properties& changed, const Rules& rules, bool sayRefused)
{
    for (const auto& [key, value] : changed)
        if (!copyOne(room, key, value, rules) && sayRefused)
            say("room property " + key + " has a value that is not taken; ignored");
    if (room.map && !(room.domain && isMapOfDomain(rules, *room.map, *room.domain))) {
        if (sayRefused) say("room map " + *room.map + " is not a map of the room's new domain; dropped");
        room.map.reset();
    }
}

void refreshViews(App& app)
{
    // Copies: a view may replace the session's views (a hand-over, a new lobby).
    const LobbyViews views = app.online.views;
    if (views.updateRoom) views.updateRoom();
    if (views.updateActor) views.updateActor();
}

void updatePlayerCount(App& app)
{
    // Each joined client writes the count it sees, on its own join and whenever an actor joins or
    // leaves; allReady reads it back from the mirrored room.
    if (app.client && app.client->isJoinedToRoom())
        setRoomProperty(app, "playerCount", static_cast<std::int64_t>(app.client->myRoom().playerCount()));
}

void onPlayerState(App& app, const wire::Content& content, int sender)
{
    // The pointer stays null for empty content or a first value that is not text, so the checks
    // below never touch a missing element.
    const auto* status = content.empty() ? nullptr : std::get_if<std::string>(&content.front());
    if (content.size() != 1 || !status || (*status != "ready" && *status != "loading")) {
        say("status event of actor " + std::to_string(sender) + " is not a known status; ignored");
        return;
    }
    app.online.statuses[sender] = *status;
}

engine::RealtimeCallbacks lobbyCallbacks(App& app)
{
    engine::RealtimeCallbacks c;
    c.onOperationResponse = [&app](engine::RealtimeOperation op, int error, const std::string&) {
        // The client has logged the failure already.
        if (op == engine::RealtimeOperation::joinRandom && error == wire::kNoRoomFound) createRandomGame(app);
        if (error != wire::kOk) app.online.notice = relayNotice(op, error);
        refreshViews(app);
    };
    c.onError = [&app](int error, const std::string&) {
        app.online.notice = relayNotice(engine::RealtimeOperation::connect, error);
    };
    c.onEvent = [&app](int code, const wire::Content& content, int sender) {
        if (code == EVENT_PLAYER_STATE) onPlayerState(app, content, sender);
        if (code == EVENT_GAME_TURN) holdTurn(app, sender, content);
        refreshViews(app);
    };
    c.onStateChange = [&app](engine::RealtimeState state) {
        // Every change enters or leaves a room, or happens outside one: no room value survives it.
        app.online.room = {};
        app.online.statuses.clear();
        app.online.heldTurns.clear();
        if (state == engine::RealtimeState::joinedLobby || state == engine::RealtimeState::joinedRoom)
            app.online.notice.clear();
        // A joiner reads the room it entered before its views may write anything into it. Quietly:
        // the property handler gets the same properties next and says what it does not take.
        if (state == engine::RealtimeState::joinedRoom && app.client)
            copyRoomFields(app.online.room, app.client->myRoom().properties, app.rules, false);
        if (state == engine::RealtimeState::error && app.client) app.client->reset();
        refreshViews(app);
    };
    c.onRoomList = [&app] { refreshViews(app); };
    c.onRoomPropertiesChanged = [&app] { refreshViews(app); };
    c.onRoomPropertiesChange = [&app](const wire::Properties& changed) {
        copyRoomProperties(app.online.room, changed, app.rules);
        if (const auto update = app.online.views.updateRoom) update();
    };
    c.onJoinRoom = [&app] { updatePlayerCount(app); };
    c.onActorJoin = [&app](const engine::RealtimeActor&) { updatePlayerCount(app); };
    c.onActorLeave = [&app](const engine::RealtimeActor& actor) {
        app.online.statuses.erase(actor.number);
        updatePlayerCount(app);
    };
    return c;
}

} // namespace

void holdTurn(App& app, int sender, const wire::Content& content)
{
    if (app.online.heldTurns.size() < kMostHeldTurns) app.online.heldTurns.push_back({sender, content});
}

std::string relayNotice(engine::RealtimeOperation op, int error)
{
    switch (error) {
    case engine::kNoAnswer:
        return "no answer from the relay in " +
               std::to_string(static_cast<int>(engine::RealtimeClient::kAnswerSeconds)) + " s: try again";
    case 0:
        return "no connection to the relay: trying again";
    case wire::kServerFull:
        return "the relay is full: trying again";
    case wire::kWrongApplication:
        return "the relay serves another version of the game";
    case wire::kTooManyRooms:
        return "the relay has no place for another room";
    case wire::kNoRoomFound:
        return "no open room: making one";
    case wire::kAddressLimit:
        return "too many players or rooms from this address";
    case wire::kTooLarge:
        return "the relay refused: too large";
    case wire::kRateLimited:
        return "too many requests: the relay dropped some";
    default:
        return std::string(op == engine::RealtimeOperation::connect ? "the relay refused the connection"
                                                                    : "the relay refused") +
               " (error " + std::to_string(error) + ")";
    }
}

void copyRoomProperties(RoomFields& room, const wire::Properties& changed, const Rules& rules)
{
    copyRoomFields(room, changed, rules, true);
}

// Lists the domain's maps on which every given actor number owns at least one unit. Maps whose
// document is not found are skipped, and an unknown domain gives an empty list.
std::vector<std::string> mapsWithEverySide(App& app, const std::string& domain, const std::set<int>& actors)
{
    std::vector<std::string> fit;
    const Domain* d = findDomain(app.rules, domain);
    if (!d) return fit;
    for (int n : d->maps) {
        const std::string name = "map" + std::to_string(n);
        const FoundMap found = findMapDocument(app, name);
        if (!found.found) continue;
        std::set<std::string> nodes;
        for (const MapNodeRecord& node : found.doc.nodes) nodes.insert(node.id);
        std::set<int> sides;
        // A unit counts for its side only when its point is one of the map's nodes.
        for (const MapUnit& unit : found.doc.units)
            if (nodes.count(unit.point_id)) sides.insert(unit.gid);
        // std::includes needs both ranges sorted, which std::set provides. Sides {1, 2, 3} fit
        // actors {1, 3}, while sides {1, 2} do not; an empty actor set fits each map found.
        if (std::includes(sides.begin(), sides.end(), actors.begin(), actors.end())) fit.push_back(name);
    }
    return fit;
}

void makeLobbyClient(App& app, LobbyViews views)
{
    app.relay.appVersion = app.options.optionsVersion;
    if (app.online.playerName.empty()) {
        // Not the game's seeded source: two games started alike in the same second still differ.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03u", std::random_device{}() % 1000);
        app.online.playerName =
            "Player " + std::to_string(static_cast<long long>(app.clockSeconds())) + digits;
    }
    // A client asked to connect stays: back in the lobby from a battle or the menu, the player is
    // still connected and still in its room. The battle had taken the client's events over.
    if (app.client && app.client->connectionWanted()) {
        app.client->callbacks() = lobbyCallbacks(app);
        // A room plays one battle: once this game has opened it, the room is done.
        if (const std::string* status = ownStatus(app); status && *status == "loading")
            app.client->leaveRoom();
        app.online.views = std::move(views);
        return;
    }
    // The old client says goodbye before the new one exists; its callbacks go with it.
    app.client.reset();
    app.online.room = {};
    app.online.statuses.clear();
    app.online.notice.clear();
    app.online.views = std::move(views);
    // The client's time is the game's system timer, as every other time of the game.
    std::function<double()> clock;
    if (engine::Runtime* rt = app.runtime) clock = [rt] { return rt->systemTimer() / 1000; };
    app.client = std::make_unique<engine::RealtimeClient>(app.relay, lobbyCallbacks(app), std::move(clock));
    app.client->setActorName(app.online.playerName);
}

void startLobbyClient(App& app)
{
    if (!app.client) return;
    app.client->connectToRegion("EU");
    startClientService(app);
}

void createRandomGame(App& app)
{
    // The room takes the player's name, which is what isCreator compares.
    if (app.client) app.client->createRoom(app.online.playerName, {true, true, 4});
}

void setOwnStatus(App& app, const std::string& status)
{
    if (!app.client || !app.client->isJoinedToRoom()) return;
    // Recorded here directly, so ownStatus has it without waiting for an event to come back.
    app.online.statuses[app.client->myActor().number] = status;
    app.client->raiseEvent(EVENT_PLAYER_STATE, {status}, true);
}

// The pointer leads into app.online.statuses and is valid only until that entry is erased or the
// map is cleared, as each state change does. Null means no client or no status yet.
const std::string* ownStatus(const App& app)
{
    if (!app.client) return nullptr;
    const auto it = app.online.statuses.find(app.client->myActor().number);
    return it == app.online.statuses.end() ? nullptr : &it->second;
}

bool isCreator(const App& app)
{
    // This holds only while playerName stays the one the room was created with.
    return app.client && app.client->isJoinedToRoom() && app.client->myRoom().name == app.online.playerName;
}

bool allReady(const App& app)
{
    if (!app.client || !app.client->isJoinedToRoom()) return false;
    const RoomFields& room = app.online.room;
    // A missing count is treated as 0, so at least two players and a chosen domain are required.
    if (room.playerCount.value_or(0) <= 1 || !room.domain) return false;
    // Any recorded status is enough, "loading" as well as "ready"; one actor without an entry
    // makes the answer false.
    for (const auto& [number, actor] : app.client->myRoomActors())
        if (!app.online.statuses.count(number)) return false;
    return true;
}

bool setRoomProperty(App& app, const std::string& key, const wire::Value& value)
{
    return app.client && app.client->setRoomProperty(key, value);
}

} // namespace game
