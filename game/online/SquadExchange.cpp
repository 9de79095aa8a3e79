#include "game/online/SquadExchange.h"

#include "engine/Log.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/online/OnlineSession.h"
#include "game/shell/App.h"

#include <optional>
#include <string_view>

namespace game {

namespace {

constexpr const char* kSeparator = "VS";
constexpr char kAmountMark = '/';

std::string amountWord(SendAmount amount)
{
    return std::string(amount.full ? "full" : "half") + (amount.lock ? "+lock" : "");
}

std::optional<SendAmount> amountFrom(const std::string& word)
{
    for (const bool full : {false, true})
        for (const bool lock : {false, true})
            if (word == amountWord({full, lock})) return SendAmount{full, lock};
    return std::nullopt;
}

// The send as sentUnit raises it ("<squad id>VS<target id>"), and its amount.
std::string withAmount(const std::string& send, SendAmount amount)
{
    return send + kAmountMark + amountWord(amount);
}

} // namespace

bool replayReceivedSend(screenGame& battle, int code, const engine::wire::Content& content, int sender)
{
    if (code != EVENT_GAME_UNITSENT || !battle.multiplayer || battle.dead || content.size() != 1)
        return false;
    const auto* text = std::get_if<std::string>(&content.front());
    const std::size_t at = text ? text->find(kSeparator) : std::string::npos;
    const std::size_t mark = text ? text->rfind(kAmountMark) : std::string::npos;
    const std::optional<SendAmount> amount =
        mark != std::string::npos ? amountFrom(text->substr(mark + 1)) : std::nullopt;
    if (at == std::string::npos || mark < at || !amount) {
        engine::log("online: send event of actor " + std::to_string(sender) +
                    " is not <squad>VS<target>/<amount>; ignored");
        return false;
    }
    const std::size_t targetAt = at + std::string_view(kSeparator).size();
    Squad* squad = battle.getUnitByID(text->substr(0, at));
    BattleNode* target = battle.node(text->substr(targetAt, mark - targetAt));
    // Another player moves only its own squads; the local side moves only by local input.
    if (!squad || !target || squad->gid != sender || sender == battle.player_gid) return false;
    sentUnit(battle, *squad, *target, *amount);
    return true;
}

void connectOnline(screenGame& battle)
{
    App& app = battle.app();
    if (!battle.multiplayer || !app.client) return;
    // Only the local side's sends are raised ("<squad>VS<target>"), and those go by the
    // profile's send options.
    battle.hooks.raiseUnitSent = [&app](const std::string& text) {
        if (app.client)
            app.client->raiseEvent(EVENT_GAME_UNITSENT, {withAmount(text, localSendAmount(app))}, false);
    };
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
