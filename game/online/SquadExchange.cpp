/*
 * Carries squad sends between an online battle and the room. Connecting sets a hook that raises a
 * local send as text, and replaces the client's event callback with one that parses such text and
 * passes it on to sentUnit. The battle must already be owned by a shared pointer, because
 * connecting calls shared_from_this. Disconnecting clears the hook and leaves a callback that does
 * nothing.
 */
#include "game/online/SquadExchange.h"

#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/online/OnlineSession.h"
#include "game/shell/App.h"

namespace game {

namespace {

constexpr const char* kSeparator = "VS";

} // namespace

bool replayReceivedSend(screenGame& battle, int code, const engine::wire::Content& content, int sender)
{
    if (code != EVENT_GAME_UNITSENT || !battle.multiplayer || battle.dead || content.size() != 1)
        return false;
    const auto* text = std::get_if<std::string>(&content.front());
    const std::size_t at = text ? text->find(kSeparator) : std::string::npos;
    if (at == std::string::npos) return false;
    Squad* squad = battle.getUnitByID(text->substr(0, at));
    // With "12VS7" the separator is found at 2, so the squad is "12" and the target "7"; the 2
    // skipped here is the separator's length.
    BattleNode* target = battle.node(text->substr(at + 2));
    // Another player moves only its own squads; the local side moves only by local input.
    if (!squad || !target || squad->gid != sender || sender == battle.player_gid) return false;
    sentUnit(battle, *squad, *target);
    return true;
}

void connectOnline(screenGame& battle)
{
    App& app = battle.app();
    if (!battle.multiplayer || !app.client) return;
    battle.hooks.raiseUnitSent = [&app](const std::string& text) {
        if (app.client) app.client->raiseEvent(EVENT_GAME_UNITSENT, {text}, false);
    };
    // The callback is stored in the client, so it holds the battle weakly and does not prolong its
    // life.
    std::weak_ptr<screenGame> weak = std::static_pointer_cast<screenGame>(battle.shared_from_this());
    app.client->callbacks().onEvent = [weak](int code, const engine::wire::Content& content, int sender) {
        if (auto b = weak.lock(); b && !b->removed()) replayReceivedSend(*b, code, content, sender);
    };
}

void disconnectOnline(screenGame& battle)
{
    battle.hooks.raiseUnitSent = nullptr;
    App& app = battle.app();
    if (battle.multiplayer && app.client) app.client->callbacks().onEvent = [](int, const auto&, int) {};
}

} // namespace game
