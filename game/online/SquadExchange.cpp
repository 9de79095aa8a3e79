/*
 * Links a multiplayer battle's commands to the realtime client in both directions. connectOnline
 * installs a share function that raises "send" commands to the room, and an event callback that
 * hands incoming events to replayReceivedSend, which checks and schedules them; disconnectOnline
 * replaces both.
 */
#include "game/online/SquadExchange.h"

#include "engine/Log.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/screenGame.h"
#include "game/online/OnlineSession.h"
#include "game/shell/App.h"

namespace game {

bool replayReceivedSend(screenGame& battle, int code, const engine::wire::Content& content, int sender)
{
    if (code != EVENT_GAME_UNITSENT || !battle.multiplayer || battle.dead || content.size() != 1)
        return false;
    const auto* text = std::get_if<std::string>(&content.front());
    if (!text) {
        engine::log("online: send event of actor " + std::to_string(sender) + " is not a text; ignored");
        return false;
    }
    // The local side moves only by local input.
    if (sender == battle.player_gid) return false;
    // A text that arrives during frame 120 is scheduled for frame 121 under the sender's number.
    return scheduleCommand(battle, {battle.battleFrames + 1, sender, 0, "send", *text});
}

void connectOnline(screenGame& battle)
{
    App& app = battle.app();
    if (!battle.multiplayer || !app.client) return;
    battle.commands.share = [&app](const BattleCommand& command) {
        if (app.client && command.kind == "send")
            app.client->raiseEvent(EVENT_GAME_UNITSENT, {command.text}, false);
    };
    // The client keeps the callback, so a strong pointer in it would hold the battle alive after
    // its screen has gone.
    std::weak_ptr<screenGame> weak = std::static_pointer_cast<screenGame>(battle.shared_from_this());
    app.client->callbacks().onEvent = [weak](int code, const engine::wire::Content& content, int sender) {
        if (auto b = weak.lock(); b && !b->removed()) replayReceivedSend(*b, code, content, sender);
    };
}

void disconnectOnline(screenGame& battle)
{
    battle.commands.share = nullptr;
    App& app = battle.app();
    if (battle.multiplayer && app.client) app.client->callbacks().onEvent = [](int, const auto&, int) {};
}

} // namespace game
