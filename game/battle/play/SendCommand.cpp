/*
 * Carries a send as text: issueSend writes squad, target and amount into a command, and applySend
 * parses it, finds both by id and calls sentUnit.
 */
#include "game/battle/play/SendCommand.h"

#include "engine/Log.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"

#include <string_view>

namespace game {

namespace {

constexpr std::string_view kSeparator = "VS";
constexpr char kAmountMark = '/';

std::string amountWord(SendAmount amount)
{
    return std::string(amount.full ? "full" : "half") + (amount.lock ? "+lock" : "");
}

// Tries the four words amountWord can write, so reading can't drift from writing; anything else
// gives nullopt.
std::optional<SendAmount> amountFrom(std::string_view word)
{
    for (const bool full : {false, true})
        for (const bool lock : {false, true})
            if (word == amountWord({full, lock})) return SendAmount{full, lock};
    return std::nullopt;
}

} // namespace

std::string sendText(const Squad& squad, const BattleNode& target, SendAmount amount)
{
    return squad._id + std::string(kSeparator) + target._id + kAmountMark + amountWord(amount);
}

// Splits at the first "VS" and the last '/', so a squad id must not contain "VS". In
// "u5VSh2/half+lock" these are at 2 and 6, giving "u5", "h2" and a locked half.
std::optional<SendOrder> parseSend(const std::string& text)
{
    const std::size_t at = text.find(kSeparator);
    const std::size_t mark = text.rfind(kAmountMark);
    if (at == std::string::npos || mark == std::string::npos || mark < at + kSeparator.size())
        return std::nullopt;
    const std::optional<SendAmount> amount = amountFrom(std::string_view(text).substr(mark + 1));
    if (!amount) return std::nullopt;
    const std::size_t targetAt = at + kSeparator.size();
    return SendOrder{text.substr(0, at), text.substr(targetAt, mark - targetAt), *amount};
}

// The sender's options are written in now, so a later change doesn't alter this order.
void issueSend(screenGame& b, Squad& squad, BattleNode& target)
{
    if (squad.dead || squad.hive.get() == &target) return;
    issueCommand(b, "send", sendText(squad, target, localSendAmount(b.app())));
}

void applySend(screenGame& b, const BattleCommand& command)
{
    const std::optional<SendOrder> order = parseSend(command.text);
    if (!order) {
        engine::log("battle: send \"" + command.text + "\" of side " + std::to_string(command.side) +
                    " is not <squad>VS<target>/<amount>; ignored");
        return;
    }
    // Squad and target are looked up only now, as either may have gone since the order was issued.
    Squad* squad = b.getUnitByID(order->squad);
    BattleNode* target = b.node(order->target);
    // A side moves only its own squads.
    if (!squad || !target || squad->gid != command.side) return;
    sentUnit(b, *squad, *target, order->amount);
}

} // namespace game
