#include "game/screens/lobby/screenLobby.h"

#include "engine/Log.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "game/online/OnlineSession.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TextButton.h"

#include <algorithm>

namespace game {

namespace {

// Both ends are allowed: handOver accepts an actor number from 1 to 8 as the battle side and
// refuses 0 or 9.
constexpr int kLowestSide = 1, kHighestSide = 8;

std::string shown(const std::optional<std::string>& value)
{
    return value ? *value : "nil";
}

std::string shown(bool value)
{
    return value ? "true" : "false";
}

// Taking the last child each time leaves the indexes of the others alone. The loop ends because
// removeSelf lowers numChildren.
void clear(engine::Group& view)
{
    while (view.numChildren()) view.child(view.numChildren() - 1)->removeSelf();
}

// "create" and "join" are shown only while the client is in the lobby, and react only then.
void reactOnlyWhileShown(const std::shared_ptr<TextButton>& button)
{
    std::weak_ptr<TextButton> weak = button;
    // The predicate is stored in the button's own record, so it holds the button weakly; a strong
    // pointer would let the button keep itself alive. A button that is gone counts as disabled.
    button->button->disabledWhen = [weak] {
        auto b = weak.lock();
        return !b || !b->isVisible;
    };
}

} // namespace

// The height comes from the child count after the new line was added, so the first line stands at
// 12 * sg and, with sg = 2, the third at 72. This works because the view holds nothing but lines
// and is emptied before each redraw.
std::shared_ptr<engine::Text> screenLobby::addLine(engine::Group& view, const std::string& text)
{
    const double sg = app_.scaleGraphics;
    auto line = view.add<engine::Text>(text, app_.fontMain, 12 * sg);
    line->y = static_cast<double>(view.numChildren()) * 12 * sg;
    return line;
}

// Adds an ordinary line and lays a button record over it. The hover handlers turn the text green
// and back to white; they hold the line weakly because the next updateRoom removes it.
void screenLobby::addClickableLine(const std::string& text, std::function<void()> action)
{
    auto line = addLine(*roomView, text);
    const double sg = app_.scaleGraphics;
    auto button = addButton(buttons, line);
    button->w = 50 * sg;
    button->h = 20 * sg;
    std::weak_ptr<engine::Text> weak = line;
    button->onOver = [weak] {
        if (auto l = weak.lock()) l->setFillColor(0, 1, 0);
    };
    button->onOut = [weak] {
        if (auto l = weak.lock()) l->setFillColor(1, 1, 1);
    };
    button->act = std::move(action);
}

void screenLobby::updateActor()
{
    if (!alive()) return;
    clear(*actorView);
    const engine::RealtimeClient* client = app_.client.get();
    if (!client) return;
    addLine(*actorView, "name: " + client->myActor().name);
    addLine(*actorView, "online: " + shown(client->isConnectedToMaster()));
    addLine(*actorView, "lobby: " + shown(client->isInLobby()));
    addLine(*actorView, "room: " + shown(client->isJoinedToRoom()));
    if (!app_.online.notice.empty()) addLine(*actorView, app_.online.notice);
    create_btn->isVisible = join_btn->isVisible = client->isInLobby();
}

void screenLobby::updateRoom()
{
    if (!alive()) return;
    // Clearing comes before the tests below, so leaving the room or losing the client empties the
    // view instead of keeping old lines.
    clear(*roomView);
    engine::RealtimeClient* client = app_.client.get();
    if (!client || !client->isJoinedToRoom()) return;
    const RoomFields& room = app_.online.room;
    // handOver may refuse. handedOver then stays false and the room is drawn as usual, so the
    // player still sees its state and can use "exit".
    if (room.state == "ready") {
        handOver();
        if (handedOver) return;
    }
    // Setting a property has already led to a nested updateRoom that drew the lines. Going on here
    // would append a second set below them.
    if (advanceRoom()) return;

    const engine::RealtimeRoom& r = client->myRoom();
    std::string names;
    for (const auto& [number, actor] : r.actors) {
        if (!names.empty()) names += ", ";
        // The mark "(+)" means that the actor has an entry in statuses, whatever its value. Two
        // actors A and B, of whom A has one, give "A(+), B".
        names += actor.name + (app_.online.statuses.count(number) ? "(+)" : "");
    }
    addLine(*roomView, "name: " + r.name);
    addLine(*roomView, "host: " + shown(room.host));
    addLine(*roomView, names);
    // The count is optional: before it is known, a room for four shows "nil/4".
    addLine(*roomView, (room.playerCount ? std::to_string(*room.playerCount) : "nil") + "/" +
                           std::to_string(r.maxPlayers));
    // An empty text still takes one place in the child count, which leaves a gap between the
    // members and the room's properties.
    addLine(*roomView, "");
    addLine(*roomView, "state: " + shown(room.state));
    addLine(*roomView, "domain: " + shown(room.domain));
    addLine(*roomView, "map: " + shown(room.map));
    if (!noMapReason.empty()) addLine(*roomView, noMapReason);

    App& app = app_;
    std::weak_ptr<screenLobby> weak = std::static_pointer_cast<screenLobby>(shared_from_this());
    const std::string* status = ownStatus(app);
    // "ready" is offered from two players on, and a missing count is taken as 0. Once the own
    // status is "ready" the line is left out of the next redraw.
    if (room.playerCount.value_or(0) > 1 && !(status && *status == "ready"))
        addClickableLine("ready", [&app, weak] {
            // The status is set before the redraw because updateRoom reads it: the redraw drops
            // this line, and on the creator's side it may also carry the room a step further.
            setOwnStatus(app, "ready");
            if (auto s = weak.lock()) {
                s->updateActor();
                s->updateRoom();
            }
        });
    // The lambda copies only the pointer, which stays valid because it points to a string literal.
    for (const char* domain : {"jungle", "toxic"})
        addClickableLine(domain, [&app, domain] { setRoomProperty(app, "domain", std::string(domain)); });
    addClickableLine("exit", [&app] {
        if (app.client) app.client->leaveRoom();
    });
}

bool screenLobby::advanceRoom()
{
    const RoomFields& room = app_.online.room;
    if (!room.state) return setRoomProperty(app_, "state", std::string("creating"));
    if (*room.state != "creating" || !isCreator(app_)) {
        noMapReason.clear();
        return false;
    }
    // The room closes before its map is picked. Once the relay has answered, nobody else gets in
    // and everyone who got in before is a member, so the map has a side for every actor number
    // the room can hold. It opens again while someone (a late joiner, say) is not ready.
    engine::RealtimeClient& client = *app_.client;
    if (client.roomFlagsPending()) return false;
    if (!allReady(app_)) {
        noMapReason.clear();
        if (!client.myRoom().open) client.setRoomFlags(true, true);
        return false;
    }
    if (client.myRoom().open) {
        client.setRoomFlags(false, false);
        return false;
    }
    std::set<int> actors;
    for (const auto& [number, actor] : app_.client->myRoomActors()) actors.insert(number);
    const std::vector<std::string> fit = mapsWithEverySide(app_, *room.domain, actors);
    // A map picked for fewer members may lack a side for one who joined since: it is picked again.
    if (room.map && std::find(fit.begin(), fit.end(), *room.map) != fit.end()) {
        // The battle's seed and every player's side go into the room before it is ready, so every
        // game builds the battle from them.
        if (const auto next = nextSetupProperty(app_, actors))
            return setRoomProperty(app_, next->first, next->second);
        return setRoomProperty(app_, "state", std::string("ready"));
    }
    if (fit.empty()) {
        if (noMapReason.empty())
            engine::log("lobby: no " + *room.domain + " map has a starting hive or squad for every player");
        noMapReason = "no " + *room.domain + " map has a side for every player";
        return false;
    }
    noMapReason.clear();
    const auto pick = static_cast<std::size_t>(app_.random.range(0, static_cast<long long>(fit.size()) - 1));
    return setRoomProperty(app_, "map", fit[pick]);
}

void screenLobby::handOver()
{
    // The switcher drops a switch asked for during another: the hand-over waits for an update after.
    if (handedOver || app_.changingscene) return;
    const int side = app_.client->myActor().number;
    const std::string* status = ownStatus(app_);
    const std::optional<std::string>& map = app_.online.room.map;
    // The map must have a side for this player too, whatever the room's creator decided.
    bool mapHasSide = false;
    if (map && app_.online.room.domain) {
        const auto fit = mapsWithEverySide(app_, *app_.online.room.domain, {side});
        mapHasSide = std::find(fit.begin(), fit.end(), *map) != fit.end();
    }
    if (side < kLowestSide || side > kHighestSide || !status || *status != "ready" || !mapHasSide) {
        const std::string why = "actor " + std::to_string(side) + ", status " + (status ? *status : "none") +
                                ", map " + shown(map) + (map && !mapHasSide ? " without a side for it" : "");
        if (why != refusal_)
            engine::log("lobby: the room is ready but this player is not (" + why + "): no battle is opened");
        refusal_ = why;
        return;
    }
    handedOver = true;
    const std::string battleMap = *map;
    setOwnStatus(app_, "loading");
    engine::log("lobby: the room is ready: the battle opens on " + battleMap + " as side " +
                std::to_string(side));
    show_game(app_, battleMap, side, true);
}

std::shared_ptr<ScreenObj> newScreenLobby(App& app, const ScreenParams*)
{
    auto screen = std::make_shared<screenLobby>(app);
    screen->name = "lobby";
    const double sg = app.scaleGraphics;
    const auto y = [&](int k) { return app.H - 140 * sg + k * 22 * sg; };

    auto back = screen->add<engine::Rect>(app.W, app.H);
    back->x = app.W / 2;
    back->y = app.H / 2;
    back->setFillColor(0.15f, 0.15f, 0.15f);
    add_hexes_background(app, *screen);
    screen->menu_btn = addBtn(
        app, *screen, 80 * sg, y(4), "menu", [&app] { show_menu(app); }, &screen->buttons);

    std::weak_ptr<screenLobby> weak = screen;
    makeLobbyClient(app, {[weak] {
                              if (auto s = weak.lock()) s->updateRoom();
                          },
                          [weak] {
                              if (auto s = weak.lock()) s->updateActor();
                          }});

    screen->connect_btn = addBtn(
        app, *screen, 80 * sg, y(0), "connect",
        [&app, weak] {
            startLobbyClient(app);
            if (auto s = weak.lock()) s->connect_btn->removeSelf();
        },
        &screen->buttons);
    screen->create_btn = addBtn(
        app, *screen, 80 * sg, y(1), "create",
        [&app, weak] {
            createRandomGame(app);
            if (auto s = weak.lock()) s->updateRoom();
        },
        &screen->buttons);
    screen->join_btn = addBtn(
        app, *screen, 80 * sg, y(2), "join",
        [&app] {
            if (app.client) app.client->joinRandomRoom();
        },
        &screen->buttons);
    for (const auto& button : {screen->create_btn, screen->join_btn}) {
        button->isVisible = false;
        reactOnlyWhileShown(button);
    }
    // A client kept from before is connected, or reconnects by itself.
    if (app.client && app.client->connectionWanted()) screen->connect_btn->removeSelf();

    screen->roomView = screen->add<engine::Group>();
    screen->roomView->x = app.W / 2;
    screen->roomView->y = 100 * sg;
    screen->actorView = screen->add<engine::Group>();
    screen->actorView->x = app.W / 2;
    screen->actorView->y = 10 * sg;
    // The client and its timer outlive the screen: nothing of its own to end.
    screen->removeAll = [] {};
    screen->updateActor();
    // Back in a room, its view is drawn once this switch is over, so a battle it is ready for opens.
    app.runtime->timers().start(
        0,
        [weak] {
            if (auto s = weak.lock()) s->updateRoom();
        },
        1, screen);
    inject(app, screen, screen->buttons);
    return screen;
}

} // namespace game
