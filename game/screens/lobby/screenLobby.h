#pragma once

// The online lobby ("src.screenLobby", opened by show_lobby): plain lines showing the own
// connection and the room, the "connect", "create", "join" and "menu" buttons, and the room's
// clickable lines ("ready", "jungle", "toxic", "exit"). Building it makes a new realtime client,
// or keeps the one that was asked to connect (game/online/OnlineSession.h); the client and its
// service timer outlive the screen.
//
// Every member runs the room's state machine in its own updateRoom: the first update sets
// `state` "creating"; once all are ready the creator picks a map with a side for every actor
// number and then sets `state` "ready"; every member then hands over to the battle once, with
// its own actor number as its side.

#include "game/shell/director/ScreenObj.h"

#include <memory>
#include <string>

namespace engine {
class Group;
class Text;
} // namespace engine

namespace game {

struct App;
class TextButton;

class screenLobby : public ScreenObj
{
public:
    explicit screenLobby(App& app) : app_(app) {}

    std::shared_ptr<TextButton> connect_btn, create_btn, join_btn, menu_btn;
    // Lines of plain text; the room's clickable lines are rebuilt by every updateRoom, and their
    // records leave `buttons` with their objects.
    std::shared_ptr<engine::Group> roomView, actorView;
    bool handedOver = false; // the battle opens once
    // Why the creator found no map to pick; shown under the room's lines while it holds.
    std::string noMapReason;

    void updateActor();
    void updateRoom();

private:
    bool alive() const { return !dead && !removed(); }
    // One step of the room's state machine; true when it set a property (whose change handler
    // has drawn the view already).
    bool advanceRoom();
    void handOver();
    std::shared_ptr<engine::Text> addLine(engine::Group& view, const std::string& text);
    void addClickableLine(const std::string& text, std::function<void()> action);

    App& app_;
    std::string refusal_; // why the hand-over was last refused, logged once
};

std::shared_ptr<ScreenObj> newScreenLobby(App& app, const ScreenParams* params);

} // namespace game
